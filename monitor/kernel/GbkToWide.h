#pragma once
// GBK byte text (code page 936) to UTF-16 for message boxes.
#include <string>

// Null gives an empty text; bytes that are not GBK become replacement characters.
std::wstring WideFromGbk(const char* text);
