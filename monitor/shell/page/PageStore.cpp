/*
 * Implements the disk page store with C stdio. A read loads a whole file up to a size cap. A write
 * goes to the path's temporary sibling, is pushed through stdio and the system cache to the disk,
 * and only then replaces the target. A failed write leaves the old file in place and removes the
 * temporary. Exists and Remove are single calls on the path.
 */
#include "shell/page/PageStore.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Page files are small; anything larger is not read whole.
constexpr long kMaxReadSize = 4L << 20;

// The written bytes are on the disk, not only in the system's cache.
bool FlushToDisk(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Replaces target by source in one step.
bool MoveOver(const std::string& source, const std::string& target) {
#ifdef _WIN32
    return MoveFileExA(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(source.c_str(), target.c_str()) == 0;
#endif
}

}  // namespace

bool DiskPageStore::Read(const std::string& path, std::string& bytes) const {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // The size comes from a seek to the end. A failed ftell (-1) or a file over 4 MiB fails the
    // read, and the position must return to the start before reading.
    ok = ok && size >= 0 && size <= kMaxReadSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        // An empty file succeeds without calling fread.
        ok = size == 0 || std::fread(&bytes[0], 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

bool DiskPageStore::WriteContent(std::FILE* file, const std::string& bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool DiskPageStore::Write(const std::string& path, const std::string& bytes) {
    const std::string temporary = TemporaryOf(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool ok = WriteContent(file, bytes) && std::fflush(file) == 0 && FlushToDisk(file);
    // fclose runs even after a failed write, so the handle is always released, and a failing
    // fclose also fails the write.
    ok = std::fclose(file) == 0 && ok;
    if (!ok || !MoveOver(temporary, path)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool DiskPageStore::Exists(const std::string& path) const {
    // A file that exists but cannot be opened for reading counts as absent.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::fclose(file);
    return true;
}

bool DiskPageStore::Remove(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}
