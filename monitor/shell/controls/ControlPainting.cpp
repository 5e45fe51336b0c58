// Painting shared by the self-drawn controls.
#include "shell/controls/ControlPainting.h"

#include "shell/win/DoubleBuffer.h"
#include "shell/win/Gdi.h"

// The PaintDc is made before the buffer, so by destruction order the buffer goes first and the
// paint context after it. The paint routine draws only into the buffer's context, in client
// coordinates.
void PaintBuffered(HWND control, const ControlPaint& paint) {
    PaintDc dc(control);
    RECT client;
    GetClientRect(control, &client);
    DoubleBuffer buffer(dc.Get(), client);
    paint(buffer.Get());
}

bool HandleSelfDrawnMessage(UINT message, WPARAM wParam, LRESULT* result,
                            const ControlPaint& paint) {
    switch (message) {
        // Returning 1 reports the background as erased, so the system never clears the control
        // before the buffered WM_PAINT covers the whole client area.
        case WM_ERASEBKGND:
            *result = 1;
            return true;
        case WM_PRINTCLIENT:
            paint(reinterpret_cast<HDC>(wParam));
            *result = 0;
            return true;
        default:
            return false;
    }
}

// itemData carries the control's state rather than list data; a parent that handles WM_DRAWITEM
// returns nonzero, and any other reply leaves the drawing to the caller.
bool ParentDrawsItem(HWND control, HDC dc, const RECT& area, int state) {
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hwndItem = control;
    draw.hDC = dc;
    draw.rcItem = area;
    draw.itemData = static_cast<ULONG_PTR>(state);
    return SendMessageW(GetParent(control), WM_DRAWITEM, draw.CtlID,
                        reinterpret_cast<LPARAM>(&draw)) != 0;
}
