#pragma once
// The fixed-size text fields of the records: read up to their zero or their
// end (a field filled to the last byte has no zero), and wide texts copied
// into fixed arrays, cut to fit.
#include <cstddef>
#include <cwchar>
#include <string>

template <size_t N>
std::string FieldText(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') {
        ++length;
    }
    return std::string(field, length);
}

// An ASCII text (contract codes, times, numbers) made wide as it is.
inline std::wstring AsciiWide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

template <size_t N>
void CopyWide(wchar_t (&target)[N], const wchar_t* text) {
    std::wcsncpy(target, text, N - 1);
    target[N - 1] = L'\0';
}
