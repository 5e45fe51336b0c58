#include "GbkToWide.h"

#include <cstring>

#include "KernelText.h"

std::wstring WideFromGbk(const char* text) {
    return text != nullptr ? FromGbk(text, std::strlen(text)) : std::wstring();
}
