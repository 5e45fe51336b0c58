#pragma once
// Text conversion between UTF-8 (data files, sources, terminals) and GBK (every
// text on the wire).
#include <string>

#include "GbkText.h"

namespace tradesim {

// False when the input is not valid UTF-8 or holds a character GBK lacks.
bool Utf8ToGbk(const std::string& utf8, std::string* gbk);
bool GbkToUtf8(const std::string& gbk, std::string* utf8);

// For texts known to convert (literals of this program): the GBK form, or an
// empty text when the conversion fails.
std::string Gbk(const std::string& utf8);
std::string Utf8(const std::string& gbk);

// The longest prefix of a GBK text of at most maxBytes bytes that does not cut
// a double-byte character.
inline std::string GbkPrefix(const std::string& text, size_t maxBytes) {
    return text.substr(0, gbk::PrefixLength(text, maxBytes));
}

}  // namespace tradesim
