#pragma once
// A GBK text cut to a number of bytes without splitting a character: a byte
// from 0x81 to 0xFE leads a two-byte character, any other byte stands alone.
// Plain C++.
#include <cstddef>
#include <string>

// The length of the longest run of whole characters at the start of the text
// that fits in maxBytes. A lead byte at the very end, without its second
// byte, is left out.
size_t GbkPrefixLength(const std::string& text, size_t maxBytes);
