#pragma once
// The start-up's warning when the volume of the user directory is nearly full.
#include <cstdint>
#include <string>

constexpr uint64_t kLowDiskSpaceBytes = 52428800;  // 50 MB

// True when the free space calls for the warning.
inline bool IsDiskSpaceLow(uint64_t freeBytes) {
    return freeBytes < kLowDiskSpaceBytes;
}

// The warning text: the first two characters of userRoot (its drive) and the notice.
std::wstring LowDiskSpaceText(const std::wstring& userRoot);

// Free bytes available to the caller on the volume of directory; false when the
// platform cannot tell.
bool QueryFreeDiskSpace(const std::string& directory, uint64_t* freeBytes);
