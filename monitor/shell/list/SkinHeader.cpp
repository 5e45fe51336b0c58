/*
 * Paints a list's header control itself and runs its right-click menu, acting on the owning
 * SkinList for column commands. Every paint goes through Paint: WM_PAINT through an off-screen
 * buffer, WM_PRINTCLIENT straight into the given context. HDM_LAYOUT is answered with the skin's
 * small row height, which also fixes where the list's rows begin. A column is hidden by giving it
 * zero width; Paint skips such columns and so does the list's autosize.
 */
#include "shell/list/SkinHeader.h"

#include <commctrl.h>

#include "shell/list/SkinList.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"
#include "shell/win/DoubleBuffer.h"

void SkinHeader::Paint(HDC dc) {
    const Skin& skin = CurrentSkin();
    RECT client;
    GetClientRect(hwnd, &client);
    HBITMAP background =
        style == 1 ? skin.bitmaps.listHeaderB.Get() : skin.bitmaps.listHeader.Get();
    // When the skin has no header bitmap, the background falls back to the system button face
    // colour.
    if (background != nullptr) {
        TileBitmap(dc, background, client);
    } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    }
    HGDIOBJ oldFont = SelectObject(dc, skin.textSmall.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style == 1 ? skin.colours.headerTextB : skin.colours.headerText);
    const Pen pen(
        CreatePen(PS_SOLID, 1, style == 1 ? skin.colours.headerColB : skin.colours.headerCol));
    HGDIOBJ oldPen = SelectObject(dc, pen.Get());
    // Each item is drawn at the rectangle the header reports for it, so dragged columns appear at
    // their display positions.
    const int count = static_cast<int>(SendMessageW(hwnd, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item;
        SendMessageW(hwnd, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
        if (item.right <= item.left) {
            continue;  // a hidden column
        }
        // Captions longer than 127 characters are cut by this buffer.
        wchar_t text[128] = {};
        HDITEMW info = {};
        info.mask = HDI_TEXT | HDI_FORMAT;
        info.pszText = text;
        info.cchTextMax = 128;
        SendMessageW(hwnd, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        const UINT align = (info.fmt & HDF_JUSTIFYMASK) == HDF_CENTER  ? DT_CENTER
                           : (info.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
                                                                       : DT_LEFT;
        RECT inner = {item.left + 6, item.top, item.right - 6, item.bottom};
        DrawTextW(dc, text, -1, &inner,
                  align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The divider is a 1-pixel line on the item's right edge, inset 5 pixels from the top and
        // 4 from the bottom.
        MoveToEx(dc, item.right - 1, item.top + 5, nullptr);
        LineTo(dc, item.right - 1, item.bottom - 4);
    }
    // The old pen and font go back into dc before the pen object is released at the end of the
    // function.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
}

void SkinHeader::RunCommand(int command, int column) {
    switch (command) {
        case kAutosize:
            list.AutosizeColumns();
            break;
        case kRestore:
            list.RestoreDefaults();
            break;
        case kHide:
            if (column >= 0) {
                // A width of 0 sent through the list control is the hidden state. The header is
                // repainted so the caption and its divider disappear.
                SendMessageW(list.Handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), 0);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            break;
        // This also covers 0, which the menu returns when it is dismissed without a choice.
        default:
            break;
    }
}

void SkinHeader::ShowMenu(POINT screen) {
    HDHITTESTINFO hit = {};
    hit.pt = screen;
    // HDM_HITTEST works in client coordinates. It returns the column index, or -1 when the point
    // is on no item.
    ScreenToClient(hwnd, &hit.pt);
    const int column =
        static_cast<int>(SendMessageW(hwnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // The hide command is offered only when the click lands on a caption or a divider.
    const bool onColumn = column >= 0 && (hit.flags & (HHT_ONHEADER | HHT_ONDIVIDER)) != 0;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kAutosize, L"自动调整列宽 (&A)");
    AppendMenuW(menu, MF_STRING, kRestore, L"恢复默认 (&D)");
    if (onColumn) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kHide, L"隐藏该列 (&H)");
    }
    // TPM_RETURNCMD makes the call return the chosen command, or 0 for none, instead of posting
    // WM_COMMAND. That lets the command run here after the menu is destroyed.
    const int command =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
    RunCommand(command, onColumn ? column : -1);
}

bool SkinHeader::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        // Paint covers the whole client area, so erasing first would only add flicker.
        case WM_ERASEBKGND:
            *result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            RECT client;
            GetClientRect(hwnd, &client);
            {
                DoubleBuffer buffer(dc, client);  // copied to the window when it ends
                Paint(buffer.Get());
            }
            EndPaint(hwnd, &paint);
            *result = 0;
            return true;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            *result = 0;
            return true;
        case HDM_LAYOUT: {
            *result = DefaultProc(message, wParam, lParam);
            // The default handler computes the header's position first; only the height and the
            // top of the rows' area are replaced afterwards. Example: a header at y=0 with a small
            // row height of 20 leaves the rows starting at y=20.
            HDLAYOUT* layout = reinterpret_cast<HDLAYOUT*>(lParam);
            const int height = CurrentSkin().metrics.listRowHeightSmall;
            layout->pwpos->cy = height;
            layout->prc->top = layout->pwpos->y + height;
            return true;
        }
        case WM_CONTEXTMENU: {
            // WM_CONTEXTMENU carries screen coordinates. The short casts keep negative values that
            // occur on monitors left of or above the primary one.
            POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ShowMenu(screen);
            *result = 0;
            return true;
        }
        case WM_RBUTTONUP: {
            // WM_RBUTTONUP carries client coordinates, so they are converted to screen coordinates
            // before the menu is placed.
            POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(hwnd, &screen);
            ShowMenu(screen);
            *result = 0;
            return true;
        }
        default:
            return Wnd::OnMessage(message, wParam, lParam, result);
    }
}
