/*
 * A modal dialog built from an in-memory template that shows the task engine's progress. On init
 * it creates a read-only multiline log and one push button. It then registers itself as the desk's
 * batch log and posts itself a message, so that the first pass over the tasks runs inside the
 * modal loop. The desk reports lines through AddLine and the end of the run through TasksEnded.
 * The button or Escape either aborts through the desk while tasks remain or closes the window.
 * Both OnDestroy and the destructor clear the desk's pointer to the window, and UseBatchTaskWindow
 * installs an opener that runs a fresh window on each call.
 */
#include "windows/BatchTaskWindow.h"

#include <cstdio>

#include "WindowMessages.h"
#include "shell/page/DialogTemplates.h"

std::wstring BatchLineStamp(const SYSTEMTIME& time) {
    // Month, day and time fields are zero-padded to two digits, milliseconds to three and the year
    // is not padded; a four-digit year makes 26 characters, well inside the 48.
    wchar_t stamp[48];
    swprintf(stamp, sizeof stamp / sizeof stamp[0], L"<%u-%02u-%02u %02u:%02u:%02u.%03u> ",
             time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
             time.wMilliseconds);
    return stamp;
}

BatchTaskWindow::~BatchTaskWindow() {
    desk_.SetBatchLog(nullptr);
}

INT_PTR BatchTaskWindow::Run(HWND owner) {
    // The static template is built once and reused by every run.
    static const InMemoryTemplate batch(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT, 0, 300, 180,
        L"批量任务");
    // The result is the value passed to End, 1 on every path shown here.
    return RunModal(batch.Get(), owner);
}

bool BatchTaskWindow::OnInitDialog() {
    RECT client;
    GetClientRect(hwnd, &client);
    // The dialog's own font (DS_SETFONT) is given to both children.
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    // The log takes the client area less an 8-pixel margin, leaving 44 pixels at the bottom for
    // the centred 80-by-26 button.
    HWND log = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 8, 8,
        client.right - 16, client.bottom - 52, hwnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBatchLogId)), GetModuleHandleW(nullptr),
        nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"中止",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                  (client.right - 80) / 2, client.bottom - 36, 80, 26, hwnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBatchButtonId)),
                                  GetModuleHandleW(nullptr), nullptr);
    SendMessageW(log, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(log, EM_SETLIMITTEXT, 0, 0);  // no limit: a long chase logs every second
    // Registration comes after the controls exist, because AddLine writes into the log control.
    desk_.SetBatchLog(this);
    // The first pass runs once the window shows.
    PostMessageW(hwnd, kKernelNotifyMessage, kNotifyRunTasks, 0);
    return true;
}

bool BatchTaskWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    // The notification code travels in the low word of wParam.
    if (message == kKernelNotifyMessage && LOWORD(wParam) == kNotifyRunTasks) {
        // When a run is asked for with no tasks, the window ends at once with 1.
        if (desk_.Tasks().Tasks().empty()) {
            TasksEnded(true);
        } else {
            desk_.Tasks().RunTasks();
        }
        *result = TRUE;
        return true;
    }
    return Dialog::OnMessage(message, wParam, lParam, result);
}

bool BatchTaskWindow::OnCommand(int id, int, HWND) {
    // The button's id is 1, the same as IDOK, so Enter on the default button takes this path, and
    // IDCANCEL covers Escape and the close box.
    if (id != kBatchButtonId && id != IDCANCEL)
        return false;
    if (!desk_.Tasks().Tasks().empty()) {
        desk_.AbortTasks();  // asks first; closes the window on Yes
    } else {
        // Once no tasks remain, the button or Escape simply closes the window.
        End(1);
    }
    return true;
}

void BatchTaskWindow::OnDestroy() {
    // This clears the desk's pointer as soon as the window goes, ahead of the destructor doing it
    // again.
    desk_.SetBatchLog(nullptr);
}

void BatchTaskWindow::AddLine(const std::wstring& text) {
    // After the window has ended, lines are dropped.
    if (hwnd == nullptr)
        return;
    // Every line starts with a line break, so the log opens with an empty line; empty text adds a
    // blank line with no stamp.
    std::wstring line = L"\r\n";
    if (!text.empty()) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        line += BatchLineStamp(now) + text;
    }
    HWND log = Item(kBatchLogId);
    // Putting the caret at the end and replacing the empty selection appends the line without
    // setting the whole text again; EM_SCROLLCARET keeps the end in view.
    const int end = GetWindowTextLengthW(log);
    SendMessageW(log, EM_SETSEL, end, end);
    SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageW(log, EM_SCROLLCARET, 0, 0);
}

void BatchTaskWindow::TasksEnded(bool close) {
    if (hwnd == nullptr)
        return;
    // False leaves the window open with the button relabelled, and a later click closes it once
    // the engine holds no tasks.
    if (close) {
        End(1);
    } else {
        SetDlgItemTextW(hwnd, kBatchButtonId, L"确定");
    }
}

void UseBatchTaskWindow(OrderDesk& desk, HWND (*owner)()) {
    // The opener captures the desk by reference and the owner getter by value, so the desk must
    // outlive every call. Each call runs a new modal window on the stack and returns when it ends;
    // a null getter gives the window no owner.
    desk.SetBatchWindowOpener([&desk, owner] {
        BatchTaskWindow window(desk);
        window.Run(owner != nullptr ? owner() : nullptr);
    });
}
