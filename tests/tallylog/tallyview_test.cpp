// The reader program on real log files: one line per record, a torn last record
// tolerated, damage inside reported, other files refused.
#include <gtest/gtest.h>

#include <cstdio>

#include "RecordFormat.h"
#include "TempDir.h"
#include "tallylog.h"

#ifdef _WIN32
#include <windows.h>
#define QOR_POPEN _popen
#define QOR_POPEN_READ "rb"
#define QOR_PCLOSE _pclose
#else
#include <sys/wait.h>
#define QOR_POPEN popen
#define QOR_POPEN_READ "r"
#define QOR_PCLOSE pclose
#endif

namespace {

// On Windows the program is looked for next to the test executable; elsewhere its path comes from
// the QOR_TALLYVIEW_BIN macro set by the build.
std::string TallyviewPath() {
#ifdef _WIN32
    // The test build puts tallyview.exe next to this program.
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path(self);
    return path.substr(0, path.find_last_of('\\') + 1) + "tallyview.exe";
#else
    return QOR_TALLYVIEW_BIN;
#endif
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// stdout is read through the pipe. stderr is redirected to a file in dir and read back after the
// program ends. exitCode stays -1 if popen fails or, outside Windows, if the program did not exit
// normally.
ProgramRun RunTallyview(const std::string& arguments, const TempDir& dir) {
    const std::string errPath = dir.Sub("stderr.txt");
    std::string command = "\"" + TallyviewPath() + "\" " + arguments + " 2>\"" + errPath + "\"";
#ifdef _WIN32
    command = "\"" + command + "\"";  // cmd /c strips the outer quotes
#endif
    ProgramRun run;
    FILE* pipe = QOR_POPEN(command.c_str(), QOR_POPEN_READ);
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t got;
    // Reads until end of stream, so out holds everything the program printed.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, got);
    }
    int status = QOR_PCLOSE(pipe);
#ifdef _WIN32
    run.exitCode = status;
#else
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    const std::vector<unsigned char> err = ReadBytes(errPath);
    run.err.assign(err.begin(), err.end());
    return run;
}

// Splits on '\n' and keeps a last line that has no newline. A final newline adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The part of a line after the time stamp.
std::string AfterTime(const std::string& line) {
    // The time stamp, as in 2024-01-31 09:30:01.123, is 23 characters and is followed by a tab at
    // index 23, so the rest starts at 24. Shorter lines give an empty string.
    return line.size() > 24 ? line.substr(24) : std::string();
}

class Tallyview : public ::testing::Test {
  protected:
    // The second record's text holds a tab and a newline, so the output shows whether they are
    // escaped.
    std::string WriteLog() {
        const std::string path = dir.Sub("20240131.qhl");
        TallyLogHandle log = nullptr;
        EXPECT_EQ(0, Open(path.c_str(), 1, &log));
        EXPECT_EQ(0, Log(log, 3002, "0|1.4.20", 0, 0));
        const char* texts[2] = {"1||", "\xd6\xd0\xce\xc4\tline\nbreak"};  // 中文
        EXPECT_EQ(0, Logs(log, 3012, texts, 2, 0, 0));
        Close(log);
        return path;
    }
    TempDir dir;
};

}  // namespace

TEST_F(Tallyview, PrintsOneLinePerRecord) {
    const std::string path = WriteLog();
    const ProgramRun run = RunTallyview("\"" + path + "\"", dir);
    EXPECT_EQ(0, run.exitCode) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(2u, lines.size()) << run.out;
    EXPECT_EQ("3002\t0|1.4.20", AfterTime(lines[0]));
    // The tab and newline inside the text come out as \t and \n, which keeps the record on one
    // line.
    EXPECT_EQ("3012\t1||\t\xd6\xd0\xce\xc4\\tline\\nbreak", AfterTime(lines[1]));
    EXPECT_EQ(' ', lines[0][10]);
    EXPECT_EQ('\t', lines[0][23]);

    const ProgramRun utf8 = RunTallyview("-u \"" + path + "\"", dir);
    EXPECT_EQ(0, utf8.exitCode);
    ASSERT_EQ(2u, Lines(utf8.out).size());
    EXPECT_EQ("3012\t1||\t\xe4\xb8\xad\xe6\x96\x87\\tline\\nbreak", AfterTime(Lines(utf8.out)[1]));
}

TEST_F(Tallyview, ToleratesATornLastRecord) {
    const std::string path = WriteLog();
    tallylog::Record torn;
    torn.code = 3013;
    torn.texts = {"42|\xca\xd6\xb6\xaf"};
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(tallylog::EncodeRecord(torn, &bytes));
    // Dropping the last three bytes leaves a torn last record. The program still exits with 0,
    // prints both whole records and notes the tear on stderr.
    bytes.resize(bytes.size() - 3);
    WriteBytes(path, bytes, true);

    const ProgramRun run = RunTallyview("\"" + path + "\"", dir);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(2u, Lines(run.out).size());
    EXPECT_NE(std::string::npos, run.err.find("torn last record")) << run.err;
}

TEST_F(Tallyview, ReportsDamageInsideAndPrintsWhatFollows) {
    const std::string path = WriteLog();
    std::vector<unsigned char> bytes = ReadBytes(path);
    // One flipped bit makes the first record unreadable. The program prints the record after it
    // and exits with 3.
    bytes[tallylog::kHeaderSize + 10] ^= 0x01;  // inside the first record
    WriteBytes(path, bytes, false);

    const ProgramRun run = RunTallyview("\"" + path + "\"", dir);
    EXPECT_EQ(3, run.exitCode);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("3012", AfterTime(lines[0]).substr(0, 4));
    EXPECT_NE(std::string::npos, run.err.find("damaged bytes")) << run.err;
}

TEST_F(Tallyview, RefusesFilesThatAreNotLogsAndBadUsage) {
    const std::string other = dir.Sub("other.txt");
    WriteBytes(
        other,
        {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ',', ' ', 'x', 'y', 'z', '!'},
        false);
    // A file that is not a log and a missing file both give exit code 1, and no arguments at all
    // gives 2.
    EXPECT_EQ(1, RunTallyview("\"" + other + "\"", dir).exitCode);
    EXPECT_EQ(1, RunTallyview("\"" + dir.Sub("missing.qhl") + "\"", dir).exitCode);
    EXPECT_EQ(2, RunTallyview("", dir).exitCode);
}
