/*
 * POSIX versions of the log file calls, with plain file descriptors as handles: creating a path's
 * parent directories, opening a regular file for reading and appending, reading from offset zero,
 * appending every byte and flushing data to the device.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "LogFile.h"

namespace tallylog {

// Calls mkdir on each prefix that ends at a '/' and then on the parent itself, so "a/b/f" makes
// "a" and then "a/b"; a name with no '/', or only a leading one, needs nothing.
bool CreateParentDirectories(const char* path) {
    const std::string full(path);
    std::size_t end = full.find_last_of('/');
    if (end == std::string::npos || end == 0) {
        return true;
    }
    for (std::size_t at = 1; at <= end; ++at) {
        if (at != end && full[at] != '/') {
            continue;
        }
        const std::string directory = full.substr(0, at);
        if (mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat info;
    // EEXIST is also returned when a file has that name, so the parent must be confirmed as a
    // directory.
    return stat(full.substr(0, end).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool OpenForAppend(const char* path, FileHandle* file) {
    int fd = open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    // Only regular files are accepted; any other kind is closed here rather than returned.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    *file = fd;
    return true;
}

void CloseFile(FileHandle file) {
    close(file);
}

bool FileSize(FileHandle file, std::uint64_t* size) {
    struct stat info;
    if (fstat(file, &info) != 0) {
        return false;
    }
    *size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

long ReadFileStart(FileHandle file, unsigned char* buffer, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        // pread at offset done leaves the descriptor's position alone; got == 0 means the file
        // ended, and the count read so far is returned.
        ssize_t got = pread(file, buffer + done, length - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

bool AppendAll(FileHandle file, const unsigned char* data, std::size_t length) {
    while (length > 0) {
        ssize_t put = write(file, data, length);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data += put;
        length -= static_cast<std::size_t>(put);
    }
    return true;
}

bool FlushToDevice(FileHandle file) {
    return fdatasync(file) == 0;
}

}  // namespace tallylog
