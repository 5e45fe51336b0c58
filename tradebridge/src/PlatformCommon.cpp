// The parts of Platform.h that the C++ library covers on both platforms.
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "Platform.h"

namespace tradebridge {

namespace {

// Shared by every thread: fetch_add gives each temporary name attempt in the process a distinct
// serial.
std::atomic<uint32_t> tempCounter{0};

// Opens a file that must not exist yet.
std::FILE* CreateNew(const std::string& path) {
    std::error_code error;
    // fopen with "wb" would truncate an existing file, so a taken name is refused and the caller
    // draws another.
    if (std::filesystem::exists(path, error)) {
        return nullptr;
    }
    return std::fopen(path.c_str(), "wb");
}

bool WriteAll(std::FILE* file, const std::string& content) {
    // Empty content skips fwrite. The file is closed in every case, and a failed close fails the
    // write too.
    const bool written =
        content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string WriteTempFile(const std::string& prefix, const std::string& content,
                          size_t maxPathLength) {
    const std::string current = std::string(".") + PathSeparator();
    // The temporary directory comes first and the current directory is the fallback; an empty
    // TempDirectory is skipped.
    const std::string directories[2] = {TempDirectory(), current};
    for (const std::string& directory : directories) {
        if (directory.empty()) {
            continue;
        }
        for (int attempt = 0; attempt < 16; ++attempt) {
            char unique[24];
            const uint32_t serial = tempCounter.fetch_add(1) + 1;
            // Eight hex digits: bits 4 to 19 of the tick, then the low 16 bits of the serial. Tick
            // 0x12345 with serial 3 gives "12340003".
            std::snprintf(unique, sizeof unique, "%04x%04x", (TickCount() >> 4) & 0xffffu,
                          serial & 0xffffu);
            const std::string path = directory + prefix + unique + ".tmp";
            // The length is the same for every attempt in one directory, so one failed check is
            // enough to move to the next directory.
            if (path.size() > maxPathLength) {
                break;  // try the next, shorter directory
            }
            std::FILE* file = CreateNew(path);
            if (file == nullptr) {
                continue;
            }
            if (WriteAll(file, content)) {
                return path;
            }
            // A failed write removes the partial file and gives up on this directory rather than
            // trying another name.
            std::remove(path.c_str());
            break;
        }
    }
    return std::string();
}

bool ReplaceFileContent(const std::string& path, const std::string& content) {
    // The ".new" file sits beside the target, so the rename stays within one directory.
    const std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr || !WriteAll(file, content)) {
        std::remove(temporary.c_str());
        return false;
    }
    if (!RenameReplacing(temporary, path)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool MakeDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // An error still counts as success when the path turns out to be a directory.
    return !error || std::filesystem::is_directory(path, error);
}

}  // namespace tradebridge
