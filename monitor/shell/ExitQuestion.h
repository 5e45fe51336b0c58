#pragma once
// What closing the main window asks before it ends: a page that was never
// saved is offered to be saved (yes, no or cancel), any other page asks
// whether to exit. The boxes and the page are reached through the callbacks,
// so that the decision runs without a window.
#include <windows.h>

#include <functional>

struct ExitQuestionParts {
    // Shows a question box (text, MessageBox flags) and returns the answer.
    std::function<int(const wchar_t* text, UINT flags)> ask;
    // The current page has a file (false for a page never saved).
    std::function<bool()> pageHasFile;
    // A window of the page is still blank.
    std::function<bool()> hasBlankWindow;
    // Tells the user to give the blank windows their content first.
    std::function<void()> refuseBlankWindows;
    // Saves the page under a new name; its outcome does not stop the exit.
    std::function<void()> saveAs;
};

extern const wchar_t kSavePageQuestion[];
extern const wchar_t kExitQuestion[];

// Whether the main window may end; asks nothing when it exits by itself.
bool ConfirmExit(bool autoExit, const ExitQuestionParts& parts);
