#pragma once
// Ctrl+F4, which the menu shows beside "关闭窗口", closes the page's active
// window. The main window runs in the dialog manager's loop, which knows no
// accelerators, and the key goes to whichever control has the focus: a
// message filter of the thread sees it first and sends the menu's command.
#include <windows.h>

// Whether the message is the key (Ctrl held, not a repeat of a held key).
bool IsCloseWindowKey(const MSG& message, bool controlDown);

class CloseWindowKey {
  public:
    CloseWindowKey() = default;
    CloseWindowKey(const CloseWindowKey&) = delete;
    CloseWindowKey& operator=(const CloseWindowKey&) = delete;
    ~CloseWindowKey() { Remove(); }

    // From now on the key in the main window or in a window it owns (a
    // detached pane) posts the command to the main window, unless a box or
    // dialog holds the main window disabled. One main window per thread.
    void Install(HWND mainWindow, int command);
    void Remove();

  private:
    bool installed_ = false;
};
