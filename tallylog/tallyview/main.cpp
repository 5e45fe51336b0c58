// tallyview: prints a trade log as text, one record a line (see LineFormat.h).
//   tallyview [-u] FILE      -u: texts in UTF-8 instead of the file's GBK
// A record cut short at the end of the file is reported and skipped; damaged
// bytes inside the file are reported and the records after them still printed.
// Exit code: 0 read (a torn last record included), 1 unreadable or not a log,
// 2 usage, 3 damage inside the file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LineFormat.h"
#include "LogScan.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

bool ReadWholeFile(const char* path, std::vector<unsigned char>* data) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        data->insert(data->end(), buffer, buffer + got);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tallylog;
    TextOutput output = TextOutput::kGbk;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0) {
            output = TextOutput::kUtf8;
        } else if (path == nullptr && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (path == nullptr) {
        std::fprintf(stderr, "usage: tallyview [-u] FILE\n");
        return 2;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif

    std::vector<unsigned char> data;
    if (!ReadWholeFile(path, &data)) {
        std::fprintf(stderr, "tallyview: %s: cannot read\n", path);
        return 1;
    }
    const LogScan scan = ScanLog(data.data(), data.size());
    if (!scan.isLog) {
        std::fprintf(stderr, "tallyview: %s: not a trade log\n", path);
        return 1;
    }
    for (const Record& record : scan.records) {
        const std::string line = FormatRecordLine(record, output);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    for (const DamagedRange& range : scan.damaged) {
        std::fprintf(stderr, "tallyview: %s: %zu damaged bytes at offset %zu skipped\n", path,
                     range.length, range.offset);
    }
    if (scan.tornTail.length > 0) {
        std::fprintf(stderr, "tallyview: %s: torn last record (%zu bytes at offset %zu) ignored\n",
                     path, scan.tornTail.length, scan.tornTail.offset);
    }
    std::fflush(stdout);
    return scan.damaged.empty() ? 0 : 3;
}
