// What the bridge needs from the operating system, implemented in posix/ and
// win/: the millisecond tick count, the local time, temporary files, atomic
// file replacement and host name resolution.
#pragma once

#include <cstdint>
#include <string>

namespace tradebridge {

// Milliseconds since an arbitrary start, wrapping at 2^32 (GetTickCount).
uint32_t TickCount();

// Local wall-clock time as "hh:mm:ss".
std::string LocalTimeText();

// The platform's path separator.
char PathSeparator();

// Directory for temporary files, ending in the separator; empty when unknown.
std::string TempDirectory();

// Creates a new file holding content, named prefix + a unique part + ".tmp",
// in the temporary directory, or in the current directory when that path
// would be longer than maxPathLength characters. Returns the path; empty
// when no such file could be written.
std::string WriteTempFile(const std::string& prefix, const std::string& content,
                          size_t maxPathLength);

// Writes content to path through a temporary file in the same directory
// that then replaces it, so a reader never sees half a file.
bool ReplaceFileContent(const std::string& path, const std::string& content);

// Renames from to to, replacing an existing file.
bool RenameReplacing(const std::string& from, const std::string& to);

// Creates every missing directory of path (ending in a separator or not).
bool MakeDirectories(const std::string& path);

// Dotted IPv4 address of a host name; empty when it cannot be resolved.
std::string ResolveHostAddress(const std::string& host);

}  // namespace tradebridge
