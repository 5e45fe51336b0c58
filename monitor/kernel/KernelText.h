#pragma once
// The kernel's texts: written here as UTF-16, handed to the windows as GBK
// in KernelNotify 0/1 and shown as UTF-16 in message boxes (the conversions
// are kernel/GbkWide.h).
#include <cstring>
#include <string>

// printf into GBK: the format is given as UTF-16 and converted first; the
// arguments are GBK texts and numbers. GBK never uses '%' as a trail byte.
std::string FormatGbk(const wchar_t* format, ...);

// A record's text field as a string: up to its first zero, or all of it.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
