#pragma once
#include <cstddef>

namespace frontapi {

// Longest flow path kept from the caller (a separator is appended after it).
constexpr size_t kMaxFlowPath = 258;

// Copies the caller's flow path into out (at most kMaxFlowPath characters),
// makes it end in the path separator, and creates the directory chain when
// the path does not exist yet. An empty path means the current directory.
void PrepareFlowDirectory(const char* path, char* out, size_t outCapacity);

}  // namespace frontapi
