// The input modes of the skinned edit field.
#include "shell/controls/EditInput.h"

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// '-' only at position 0 and only when the text does not begin with one yet.
bool AcceptMinus(const std::wstring& text, int selectionStart) {
    return selectionStart == 0 && (text.empty() || text[0] != L'-');
}

}  // namespace

bool AcceptEditChar(int flags, wchar_t typed, const std::wstring& text, int selectionStart,
                    int selectionEnd) {
    if (typed == L'\b') {
        return true;
    }
    if (flags & kEditDigits) {
        return IsDigit(typed);
    }
    if (flags & kEditPositiveInteger) {
        if (typed >= L'1' && typed <= L'9') {
            return true;
        }
        // No leading zero: not at the start of an empty selection at position 0.
        return typed == L'0' && !(selectionStart == 0 && selectionEnd == 0);
    }
    if (flags & kEditSignedInteger) {
        return IsDigit(typed) || (typed == L'-' && AcceptMinus(text, selectionStart));
    }
    if (flags & kEditDecimal) {
        if (IsDigit(typed)) {
            return true;
        }
        if (typed == L'.') {
            return text.find(L'.') == std::wstring::npos;
        }
        return typed == L'-' && AcceptMinus(text, selectionStart);
    }
    return true;
}
