// The skinned up-down control.
#include "shell/controls/SkinnedSpin.h"

#include <windowsx.h>

#include "shell/controls/ControlPainting.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

// Example for a client 20 pixels high: y 9 is the upper half (1), y 10 the lower (2), and y 20 or
// -1 is outside (0).
int SkinnedSpin::HalfAt(int y) const {
    RECT client;
    GetClientRect(hwnd, &client);
    if (y < 0 || y >= client.bottom) {
        return 0;
    }
    return y < client.bottom / 2 ? 1 : 2;
}

// The result indexes the skin's spin bitmaps. During a press, the pressed half shows only while
// the pointer stays on it, so dragging off shows the normal picture.
int SkinnedSpin::State() const {
    if (!IsWindowEnabled(hwnd)) {
        return 5;
    }
    if (pressedHalf_ != 0) {
        return pointerHalf_ == pressedHalf_ ? pressedHalf_ : 0;
    }
    return Hot() ? 2 : 0;
}

void SkinnedSpin::PaintTo(HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    StretchBitmap(dc, CurrentSkin().bitmaps.spin[State()].Get(), client);
}

bool SkinnedSpin::OnPaint() {
    PaintBuffered(hwnd, [this](HDC dc) { PaintTo(dc); });
    return true;
}

bool SkinnedSpin::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (HandleSelfDrawnMessage(message, wParam, result, [this](HDC dc) { PaintTo(dc); })) {
        return true;
    }
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // DefaultThenRepaint lets the platform start the press, then repaints at once with the
            // pressed bitmap.
            pressedHalf_ = HalfAt(GET_Y_LPARAM(lParam));
            pointerHalf_ = pressedHalf_;
            *result = DefaultThenRepaint(message, wParam, lParam);
            return true;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            // Losing the capture ends a press just like releasing the button does.
            pressedHalf_ = 0;
            *result = DefaultThenRepaint(message, wParam, lParam);
            return true;
        case WM_MOUSEMOVE: {
            const int half = HalfAt(GET_Y_LPARAM(lParam));
            const POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT client;
            GetClientRect(hwnd, &client);
            // While the button is held the pointer can be outside the client area; it counts as
            // over no half there.
            pointerHalf_ = PtInRect(&client, at) ? half : 0;
            // Only a press changes the picture as the pointer moves; plain hovering is handled by
            // the base's hot flag.
            if (pressedHalf_ != 0) {
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return SkinnedControl::OnMessage(message, wParam, lParam, result);
        }
        default:
            return SkinnedControl::OnMessage(message, wParam, lParam, result);
    }
}
