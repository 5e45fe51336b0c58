/*
 * Copies a caller's flow path into a caller-owned buffer, ends it with a separator, and creates
 * any directories along it that are missing. CreateDirectoryChain walks the normalized path and
 * creates each missing prefix in turn.
 */
#include "api/FlowDirectory.h"

#include <cstring>

#include "platform/Files.h"

namespace frontapi {

namespace {

constexpr size_t kMaxCreatablePath = 1022;

// Creates every prefix directory of path, left to right.
void CreateDirectoryChain(const char* path) {
    size_t length = std::strlen(path);
    if (length > kMaxCreatablePath || frontplatform::PathExists(path)) {
        return;
    }
    char prefix[kMaxCreatablePath + 1];
    // Starting at index 1 skips a leading separator, so an absolute path never tries to create an
    // empty prefix; the last component is created too, because the path now ends in a separator.
    for (size_t i = 1; i < length; ++i) {
        if (path[i] == frontplatform::kPathSeparator || path[i] == '/') {
            std::memcpy(prefix, path, i);
            prefix[i] = '\0';
            if (!frontplatform::PathExists(prefix)) {
                frontplatform::MakeDirectory(prefix);
            }
        }
    }
}

}  // namespace

void PrepareFlowDirectory(const char* path, char* out, size_t outCapacity) {
    // Room is needed for kMaxFlowPath characters, the appended separator and the terminator. A
    // smaller buffer gets an empty string if it has any room.
    if (outCapacity < kMaxFlowPath + 2) {
        if (outCapacity > 0) {
            out[0] = '\0';
        }
        return;
    }
    size_t length = path ? strnlen(path, kMaxFlowPath) : 0;
    if (length == 0) {
        // The current directory, rather than the root of the file system.
        out[0] = '.';
        length = 1;
    } else {
        std::memcpy(out, path, length);
    }
    char last = out[length - 1];
    if (last != frontplatform::kPathSeparator && last != '/') {
        out[length++] = frontplatform::kPathSeparator;
    }
    out[length] = '\0';
    CreateDirectoryChain(out);
}

}  // namespace frontapi
