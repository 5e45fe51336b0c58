/*
 * Builds the low-disk warning text and measures free space: the extended query first, then the
 * cluster counts of the volume's root.
 */
#include "shell/DiskSpace.h"

#include <windows.h>

std::wstring LowDiskSpaceText(const std::wstring& userRoot) {
    return userRoot.substr(0, 2) + L"盘剩余空间小于50M，Kestrel可能无法正常运行。  ";
}

bool QueryFreeDiskSpace(const std::string& directory, uint64_t* freeBytes) {
    ULARGE_INTEGER available = {};
    if (GetDiskFreeSpaceExA(directory.c_str(), &available, nullptr, nullptr)) {
        *freeBytes = available.QuadPart;
        return true;
    }
    // The older query of the volume's root, for a platform without the extended one.
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    const std::string root = directory.substr(0, 3);
    if (!GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &clusters)) {
        return false;
    }
    *freeBytes = uint64_t{sectorsPerCluster} * bytesPerSector * freeClusters;
    return true;
}
