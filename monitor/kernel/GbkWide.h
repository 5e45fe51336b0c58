#pragma once
// The program's one conversion between its byte texts and UTF-16: settings,
// skins, bridge records and the kernel's texts are GBK (code page 936),
// window texts and message boxes UTF-16.
#include <cstddef>
#include <string>

constexpr unsigned int kGbkCodePage = 936;

// size bytes of GBK, zeros included, as UTF-16.
std::wstring WideFromGbk(const char* text, std::size_t size);
// size UTF-16 characters, zeros included, as GBK.
std::string GbkFromWide(const wchar_t* text, std::size_t size);

// A whole zero-terminated GBK text (null gives an empty one).
std::wstring WideFromGbk(const char* text);
// All bytes of the string.
inline std::wstring WideFromGbk(const std::string& text) {
    return WideFromGbk(text.data(), text.size());
}
// A GBK text of at most size bytes, ended earlier by a zero (a record's field).
std::wstring FromGbk(const char* text, std::size_t size);

// A zero-terminated UTF-16 text.
std::string ToGbk(const wchar_t* text);
// All characters of the string.
inline std::string GbkFromWide(const std::wstring& text) {
    return GbkFromWide(text.data(), text.size());
}
