#pragma once
// The platform's file operations the writer needs. Implementations live in
// posix/ and win/. Paths are GBK byte strings (code page 936 on Windows).
#include <cstddef>
#include <cstdint>

namespace tallylog {

#ifdef _WIN32
using FileHandle = void*;
#else
using FileHandle = int;
#endif

// Creates every missing directory above the file named by path.
bool CreateParentDirectories(const char* path);

// Opens the file for reading and appending, creating it when missing.
bool OpenForAppend(const char* path, FileHandle* file);
void CloseFile(FileHandle file);
bool FileSize(FileHandle file, std::uint64_t* size);
// Reads up to length bytes from the start of the file; returns the count, -1 on error.
long ReadFileStart(FileHandle file, unsigned char* buffer, std::size_t length);
// Appends all bytes at the end of the file (one system write when possible).
bool AppendAll(FileHandle file, const unsigned char* data, std::size_t length);
// Flushes the file's data to the device.
bool FlushToDevice(FileHandle file);

}  // namespace tallylog
