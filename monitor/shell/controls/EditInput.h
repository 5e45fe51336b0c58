#pragma once
// Which characters a skinned edit field accepts in its input modes. Plain
// logic: the field passes the character, its text and the selection.
#include <string>

enum EditInputFlag {
    kEditDecimal = 2,
    kEditSignedInteger = 4,
    kEditPositiveInteger = 8,
    kEditDigits = 16,
};

// Whether a typed character is taken. Backspace always is; with no input
// flag every character is. selectionStart/End: the caret or selection.
bool AcceptEditChar(int flags, wchar_t typed, const std::wstring& text, int selectionStart,
                    int selectionEnd);
