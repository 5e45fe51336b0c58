#pragma once
#include <cstddef>
#include <string>

namespace tallylog {

// Converts one GBK character (one or two bytes) to UTF-8; false when the bytes
// are not a GBK character.
bool GbkCharToUtf8(const char* bytes, std::size_t length, std::string* out);

}  // namespace tallylog
