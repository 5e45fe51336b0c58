/*
 * Sends Ctrl+F4 to the main window as its close-window command through a message filter hook on
 * the current thread. Filter gets no context, so Install keeps the target window and command in
 * file-scope variables before hooking, and Remove unhooks and clears them. Only key messages from
 * the dialog manager's loop whose root owner is the enabled target are taken.
 */
#include "shell/CloseWindowKey.h"

namespace {

// The hook's procedure has no context of its own.
HHOOK hook = nullptr;
HWND target = nullptr;
int targetCommand = 0;

LRESULT CALLBACK Filter(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message != nullptr && target != nullptr &&
        IsCloseWindowKey(*message, GetKeyState(VK_CONTROL) < 0) && IsWindowEnabled(target) &&
        message->hwnd != nullptr && GetAncestor(message->hwnd, GA_ROOTOWNER) == target) {
        PostMessageW(target, WM_COMMAND, static_cast<WPARAM>(targetCommand), 0);
        return TRUE;  // taken: the focused control never sees it
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

bool IsCloseWindowKey(const MSG& message, bool controlDown) {
    // Bit 30 of a key message's lParam is set when the key was already down, so holding Ctrl+F4
    // posts the command only once.
    const bool repeat = (message.lParam & (1 << 30)) != 0;
    return message.message == WM_KEYDOWN && message.wParam == VK_F4 && controlDown && !repeat;
}

void CloseWindowKey::Install(HWND mainWindow, int command) {
    // Any earlier hook is removed first, so a second Install replaces it and never leaves two
    // filters.
    Remove();
    target = mainWindow;
    targetCommand = command;
    hook = SetWindowsHookExW(WH_MSGFILTER, Filter, nullptr, GetCurrentThreadId());
    installed_ = hook != nullptr;
}

void CloseWindowKey::Remove() {
    if (!installed_) {
        return;
    }
    UnhookWindowsHookEx(hook);
    hook = nullptr;
    target = nullptr;
    installed_ = false;
}
