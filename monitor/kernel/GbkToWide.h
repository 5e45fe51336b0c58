#pragma once
// GBK byte text (code page 936) to UTF-16 for message boxes.
#include <string>

// A whole zero-terminated GBK text (null gives an empty one) as UTF-16.
std::wstring WideFromGbk(const char* text);
