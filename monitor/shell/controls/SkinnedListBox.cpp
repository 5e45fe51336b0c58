// The skinned list box frame.
#include "shell/controls/SkinnedListBox.h"

#include "shell/skin/Skin.h"

bool SkinnedListBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_NCPAINT) {
        return SkinnedControl::OnMessage(message, wParam, lParam, result);
    }
    *result = DefaultProc(message, wParam, lParam);  // the scroll bar, if any
    HDC dc = GetWindowDC(hwnd);
    if (dc != nullptr) {
        RECT window;
        GetWindowRect(hwnd, &window);
        RECT frame = {0, 0, window.right - window.left, window.bottom - window.top};
        Brush border(CreateSolidBrush(CurrentSkin().colours.listBorder));
        FrameRect(dc, &frame, border.Get());
        ReleaseDC(hwnd, dc);
    }
    return true;
}
