/*
 * Creates a scratch directory for one test, named from the process id and a process-wide atomic
 * counter, so parallel test processes and several objects in one process never share a name. The
 * destructor deletes the directory and everything in it. ReadBytes and WriteBytes move whole files
 * as raw bytes, so tests can inspect log files or plant damage in them.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed at the end.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define QOR_GETPID _getpid
#else
#include <unistd.h>
#define QOR_GETPID getpid
#endif

class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tallylog-test-" + std::to_string(QOR_GETPID()) + "-" + std::to_string(counter++));
        // Clears anything left by an earlier run whose process had the same id. Both calls here
        // throw on failure, so a directory that cannot be made fails the test at once.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed delete from throwing out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    // A path below the directory as a narrow string for the C interface.
    std::string Sub(const std::string& relative) const { return (path_ / relative).string(); }

  private:
    std::filesystem::path path_;
};

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, the same as an empty file.
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes,
                       bool append) {
    // append adds to the end of an existing file; otherwise the file is truncated first, so it
    // holds exactly these bytes.
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
