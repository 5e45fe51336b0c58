/*
 * Null-safe conversion of a whole zero-terminated GBK text to UTF-16.
 */
#include "kernel/GbkToWide.h"

#include <cstring>

#include "kernel/KernelText.h"

std::wstring WideFromGbk(const char* text) {
    return text != nullptr ? FromGbk(text, std::strlen(text)) : std::wstring();
}
