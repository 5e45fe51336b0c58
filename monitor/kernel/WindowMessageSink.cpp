/*
 * Turns the kernel's notifications, sounds and message boxes into platform calls aimed at the
 * stored top window. Notifications are dropped while no top window is set, and a startup failure's
 * box has no owner and stays on top.
 */
#include <windows.h>
// after windows.h, which it builds on
#include <mmsystem.h>

#include "kernel/WindowMessageSink.h"

namespace {

// code fills the low 16 bits of the wParam and hi the high 16 bits; larger values are cut to 16
// bits.
WPARAM NotifyParam(int code, int hi) {
    return MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(hi));
}

}  // namespace

// Returns only after the window has handled the message, so data may point at something that lives
// only for this call. PostNotify returns at once and the window reads data later.
void WindowMessageSink::SendNotify(int code, int hi, intptr_t data) {
    if (topWindow_ != nullptr) {
        SendMessageW(static_cast<HWND>(topWindow_), kKernelNotifyMessage, NotifyParam(code, hi),
                     static_cast<LPARAM>(data));
    }
}

void WindowMessageSink::PostNotify(int code, int hi, intptr_t data) {
    if (topWindow_ != nullptr) {
        PostMessageW(static_cast<HWND>(topWindow_), kKernelNotifyMessage, NotifyParam(code, hi),
                     static_cast<LPARAM>(data));
    }
}

void WindowMessageSink::PlaySoundFile(const char* path) {
    PlaySoundA(path, nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

void WindowMessageSink::ShowMessage(const wchar_t* text, BoxKind kind, bool startupFailure) {
    const wchar_t* caption = L"错误";
    UINT style = MB_OK;
    switch (kind) {
        case BoxKind::Error:
            style |= MB_ICONERROR;
            break;
        case BoxKind::ErrorTopmost:
            style |= MB_ICONERROR | MB_TOPMOST;
            break;
        case BoxKind::Notice:
            caption = L"提示";
            style |= MB_ICONINFORMATION;
            break;
        case BoxKind::NoticeWarn:
            caption = L"提示";
            style |= MB_ICONWARNING;
            break;
        case BoxKind::Warning:
            caption = L"警告";
            style |= MB_ICONWARNING;
            break;
    }
    HWND owner = static_cast<HWND>(topWindow_);
    if (startupFailure) {
        style |= MB_TOPMOST;
        owner = nullptr;
    }
    MessageBoxW(owner, text, caption, style);
}
