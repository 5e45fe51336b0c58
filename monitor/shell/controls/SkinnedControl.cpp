// Hot tracking and quiet redraws of the skinned standard controls.
#include "shell/controls/SkinnedControl.h"

#include "shell/skin/Skin.h"

// Runs before the control's own key handling. When the dialog asks which input the control wants
// (WM_GETDLGCODE, lParam the pending message or null), a key the filter wants adds
// DLGC_WANTMESSAGE to the platform's answer, so the dialog hands that key to the control instead
// of moving the focus. The WM_KEYDOWN that follows then goes to `handle`, and a consumed key never
// reaches the platform.
bool SkinnedControl::FilterKey(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_GETDLGCODE) {
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        if (keyFilter_.wants && key != nullptr && key->message == WM_KEYDOWN &&
            keyFilter_.wants(static_cast<UINT>(key->wParam))) {
            *result = DefaultProc(message, wParam, lParam) | DLGC_WANTMESSAGE;
            return true;
        }
    } else if (message == WM_KEYDOWN && keyFilter_.handle &&
               keyFilter_.handle(static_cast<UINT>(wParam))) {
        *result = 0;
        return true;
    }
    return false;
}

bool SkinnedControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (FilterKey(message, wParam, lParam, result)) {
        return true;
    }
    // Mouse moves and leaves return false, so the platform still handles them after the hot flag
    // changes.
    switch (message) {
        case WM_MOUSEMOVE:
            // Leave tracking is asked for only on the move that makes the control hot;
            // WM_MOUSELEAVE ends that tracking, and the next move asks again.
            if (!hot_) {
                hot_ = true;
                TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&track);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return false;
        case WM_MOUSELEAVE:
            hot_ = false;
            InvalidateRect(hwnd, nullptr, FALSE);
            return false;
        case WM_SETTEXT:
        case WM_ENABLE: {
            // With redrawing off, the platform's handling of the new text or enabled state paints
            // nothing. RDW_FRAME with RDW_UPDATENOW then repaints the frame and client at once
            // with the skinned drawing.
            SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
            *result = DefaultProc(message, wParam, lParam);
            SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            return true;
        }
        default:
            return Wnd::OnMessage(message, wParam, lParam, result);
    }
}

LRESULT SkinnedControl::DefaultThenRepaint(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefaultProc(message, wParam, lParam);
    // The repaint is skipped when hwnd is null.
    if (hwnd != nullptr) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    return result;
}

HFONT SkinnedControl::ControlFont() const {
    // WM_GETFONT answers null for a control that still uses the system font.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    return font != nullptr ? font : CurrentSkin().text.Get();
}

// Edits and list boxes get the Edit background with list text; statics, buttons and dialogs get
// the skin background. The brush belongs to the skin and is returned as the message result.
bool SkinControlColour(UINT message, WPARAM wParam, LRESULT* result) {
    const Skin& skin = CurrentSkin();
    HDC dc = reinterpret_cast<HDC>(wParam);
    switch (message) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            SetTextColor(dc, skin.colours.listText);
            SetBkColor(dc, skin.colours.edit);
            *result = reinterpret_cast<LRESULT>(skin.editBrush.Get());
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
            SetTextColor(dc, skin.colours.buttonText);
            SetBkColor(dc, skin.colours.backGround);
            *result = reinterpret_cast<LRESULT>(skin.backGroundBrush.Get());
            return true;
        default:
            return false;
    }
}
