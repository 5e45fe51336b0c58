/*
 * Implements PathExists with stat and MakeDirectory with mkdir (mode 0755), and counts a path that
 * already exists as success.
 */
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/Files.h"

namespace frontplatform {

bool PathExists(const char* path) {
    struct stat st {};
    return stat(path, &st) == 0;
}

bool MakeDirectory(const char* path) {
    return mkdir(path, 0755) == 0 || PathExists(path);
}

}  // namespace frontplatform
