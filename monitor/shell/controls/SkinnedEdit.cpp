// The skinned edit field: frame, input modes and the press notification.
#include "shell/controls/SkinnedEdit.h"

#include <string>

#include "shell/skin/Skin.h"

// The flags are stored before subclassing, so the first messages the subclass sees already use
// them.
bool SkinnedEdit::Attach(HWND edit, int inputFlags, bool widerInnerFrame, bool notifyPress) {
    inputFlags_ = inputFlags;
    widerInnerFrame_ = widerInnerFrame;
    notifyPress_ = notifyPress;
    if (!SkinnedControl::Attach(edit)) {
        return false;
    }
    // Our frame replaces the platform's border.
    SetWindowLongW(edit, GWL_STYLE, GetWindowLongW(edit, GWL_STYLE) & ~WS_BORDER);
    SetWindowLongW(edit, GWL_EXSTYLE, GetWindowLongW(edit, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    // SWP_FRAMECHANGED makes the control recompute its non-client area at once, so the
    // WM_NCCALCSIZE below applies the skinned frame width.
    SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

void SkinnedEdit::PaintFrame() {
    const Skin& skin = CurrentSkin();
    HDC dc = GetWindowDC(hwnd);
    if (dc == nullptr) {
        return;
    }
    RECT window;
    GetWindowRect(hwnd, &window);
    // A window DC's origin is the window's top-left corner, so the frame starts at 0,0.
    RECT frame = {0, 0, window.right - window.left, window.bottom - window.top};
    Brush border(CreateSolidBrush(skin.colours.editBorder));
    FrameRect(dc, &frame, border.Get());
    // One EditBorder ring outside, then FrameWidth()-1 rings in the Edit colour: one inner ring
    // for width 2, two for width 3.
    for (int i = 1; i < FrameWidth(); ++i) {
        InflateRect(&frame, -1, -1);
        FrameRect(dc, &frame, skin.editBrush.Get());
    }
    ReleaseDC(hwnd, dc);
}

bool SkinnedEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_NCCALCSIZE: {
            RECT* rect = reinterpret_cast<RECT*>(lParam);  // first of the rectangles either way
            // Reserves FrameWidth() pixels on every side, for the rings that PaintFrame draws
            // there.
            InflateRect(rect, -FrameWidth(), -FrameWidth());
            *result = 0;
            return true;
        }
        case WM_NCPAINT:
            // The platform's non-client drawing is skipped entirely.
            PaintFrame();
            *result = 0;
            return true;
        case WM_CHAR: {
            wchar_t text[256] = {};
            // Only the first 255 characters reach the check; with the selection they let
            // AcceptEditChar judge the text as it would be after the key.
            GetWindowTextW(hwnd, text, 256);
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            if (!AcceptEditChar(inputFlags_, static_cast<wchar_t>(wParam), text,
                                static_cast<int>(start), static_cast<int>(end))) {
                *result = 0;
                return true;  // swallowed
            }
            // An accepted character goes on to the platform.
            return false;
        }
        case WM_LBUTTONDOWN:
            if (notifyPress_) {
                NMHDR header = {};
                header.hwndFrom = hwnd;
                header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
                header.code = kEditPressed;
                // The parent gets the notification synchronously, before the press itself is
                // handled.
                SendMessageW(GetParent(hwnd), WM_NOTIFY, header.idFrom,
                             reinterpret_cast<LPARAM>(&header));
            }
            return SkinnedControl::OnMessage(message, wParam, lParam, result);
        default:
            return SkinnedControl::OnMessage(message, wParam, lParam, result);
    }
}
