/*
 * Implements PathExists with GetFileAttributesA and MakeDirectory with CreateDirectoryA, and
 * counts a path that already exists as success.
 */
#include <windows.h>

#include "platform/Files.h"

namespace frontplatform {

bool PathExists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool MakeDirectory(const char* path) {
    return CreateDirectoryA(path, nullptr) != 0 || PathExists(path);
}

}  // namespace frontplatform
