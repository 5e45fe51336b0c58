/*
 * Makes the exit decision through the callbacks in parts, so the main window only supplies the
 * boxes and the page.
 */
#include "shell/ExitQuestion.h"

const wchar_t kSavePageQuestion[] = L"是否保存当前页面？  ";
const wchar_t kExitQuestion[] = L"退出Kestrel？  ";

bool ConfirmExit(bool autoExit, const ExitQuestionParts& parts) {
    if (autoExit) {
        return true;
    }
    if (parts.pageHasFile()) {
        return parts.ask(kExitQuestion, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) == IDYES;
    }
    // MB_DEFBUTTON2 makes No the default, so Enter exits without saving.
    const int answer =
        parts.ask(kSavePageQuestion, MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION | MB_TOPMOST);
    if (answer == IDNO) {
        return true;
    }
    if (answer != IDYES) {
        return false;  // cancelled
    }
    // With a blank window no save is tried: the user is told, and the window stays open.
    if (parts.hasBlankWindow()) {
        parts.refuseBlankWindows();
        return false;
    }
    parts.saveAs();
    return true;
}
