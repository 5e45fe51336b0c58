#pragma once
// The few file-system operations the library needs, per platform.
namespace frontplatform {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

bool PathExists(const char* path);
// Creates one directory; true when it exists afterwards.
bool MakeDirectory(const char* path);

}  // namespace frontplatform
