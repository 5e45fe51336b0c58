/*
 * A list window that is created once and afterwards only hidden: the close box, Enter, Escape,
 * IDOK and IDCANCEL all call ShowWindow(SW_HIDE), so pane_ and its list survive until the
 * destructor. OnInitDialog creates the pane and applies the skin's background colour and font.
 * WM_SIZE and SizeAtLeast both run Layout, which insets the list inside the one-pixel frame that
 * Paint draws. Cell text is pulled from the model on each LVN_GETDISPINFOW. Owner-drawn rows go to
 * the list's DrawRow, and row clicks reach the derived class through OnRowClick.
 */
#include "windows/ListPopup.h"

#include <algorithm>

#include "shell/skin/Skin.h"

namespace {

constexpr int kListId = 1133;

}  // namespace

ListPopup::ListPopup(TableModel& model, const ColumnLayoutKey& columns)
    : pane_(model, columns, kListId, false) {}

ListPopup::~ListPopup() {
    Close();  // while the list is still there
}

bool ListPopup::OnInitDialog() {
    // The pane must exist before the lines below, which all reach it through pane_.Handle() and
    // pane_.List().
    pane_.Create(hwnd, true);
    pane_.List()->RestoreDefaults();  // the columns' own widths
    const Skin& skin = CurrentSkin();
    SendMessageW(pane_.Handle(), LVM_SETBKCOLOR, 0, static_cast<LPARAM>(skin.colours.listRow1));
    if (HFONT font = skin.text.Get()) {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(pane_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    pane_.ShowRows(-1);
    pane_.EndSetUp();
    Layout();
    return false;
}

void ListPopup::SizeAtLeast(int width, int height, const POINT* place) {
    RECT window;
    GetWindowRect(hwnd, &window);
    // Each side only grows. For example, a 300×200 window asked for 250×400 becomes 300×400.
    width = std::max<int>(window.right - window.left, width);
    height = std::max<int>(window.bottom - window.top, height);
    // With a null place the 0,0 position is passed but ignored, because SWP_NOMOVE is added.
    // Layout is called explicitly afterwards.
    SetWindowPos(hwnd, nullptr, place != nullptr ? place->x : 0, place != nullptr ? place->y : 0,
                 width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (place != nullptr ? 0 : SWP_NOMOVE));
    Layout();
}

void ListPopup::Layout() {
    // Layout can be reached before the pane has made its list, for example by an early WM_SIZE. It
    // does nothing until the list exists.
    if (pane_.List() == nullptr) {
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    // Margins of 11 pixels left, top and bottom, 10 at the right.
    const RECT area{11, 11, std::max<LONG>(11, client.right - 10),
                    std::max<LONG>(11, client.bottom - 11)};
    // The max against 11 keeps the rectangle from inverting. In a 15-pixel-wide client, right is
    // max(11, 5) = 11, which gives an empty area instead of a negative width.
    pane_.Place(area);
    // Invalidates the whole client with erasing, so Paint redraws the frame at its new place.
    InvalidateRect(hwnd, nullptr, TRUE);
}

void ListPopup::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    const Skin& skin = CurrentSkin();
    RECT client;
    GetClientRect(hwnd, &client);
    // Paint fills the background itself. WM_ERASEBKGND is answered without drawing, so the client
    // is filled only once per paint.
    FillRect(dc, &client, skin.backGroundBrush.Get());
    // A one-pixel frame just around the list and its bars.
    RECT frame{10, 10, std::max<LONG>(12, client.right - 9),
               std::max<LONG>(12, client.bottom - 10)};
    // The brush is created and deleted on every paint and is read from CurrentSkin each time, so a
    // new listBorder colour shows on the next repaint.
    HBRUSH border = CreateSolidBrush(skin.colours.listBorder);
    FrameRect(dc, &frame, border);
    DeleteObject(border);
    EndPaint(hwnd, &paint);
}

bool ListPopup::OnCommand(int id, int /*code*/, HWND /*control*/) {
    // The close box, Enter and Escape hide the window; it lives on.
    if (id == IDOK || id == IDCANCEL) {
        ShowWindow(hwnd, SW_HIDE);
        return true;
    }
    return false;
}

bool ListPopup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_SIZE:
            Layout();
            break;
        case WM_PAINT:
            Paint();
            *result = TRUE;
            return true;
        case WM_ERASEBKGND:
            *result = TRUE;
            return true;
        case WM_CLOSE:
            ShowWindow(hwnd, SW_HIDE);
            *result = TRUE;
            return true;
        case WM_KEYDOWN:
            // The main window's loop does not translate this window's keys.
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                ShowWindow(hwnd, SW_HIDE);
                *result = TRUE;
                return true;
            }
            break;
        case WM_DRAWITEM: {
            // Only items of pane_'s own list are drawn here. Owner-draw messages from any other
            // control fall through to Dialog::OnMessage.
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (pane_.List() != nullptr && draw->hwndItem == pane_.Handle()) {
                pane_.List()->DrawRow(*draw, &pane_.Model());
                *result = TRUE;
                return true;
            }
            break;
        }
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (pane_.List() == nullptr || header->hwndFrom != pane_.Handle()) {
                break;
            }
            if (header->code == LVN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
                // lstrcpynW copies at most cchTextMax - 1 characters plus the terminator, so long
                // cell text is cut to the list's buffer. A buffer of size 0 is skipped.
                if ((info->item.mask & LVIF_TEXT) != 0 && info->item.cchTextMax > 0) {
                    const std::wstring text =
                        pane_.Model().Cell(info->item.iItem, info->item.iSubItem);
                    lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
                }
            } else if (header->code == static_cast<UINT>(kListHotCellNotify)) {
                // A custom notification that names the hovered cell, so the pane can show that
                // cell's whole text in the tip.
                const auto* cell = reinterpret_cast<const ListCellNotify*>(lParam);
                pane_.ShowCellTip(cell->item, cell->subItem);
            } else if (header->code == static_cast<UINT>(NM_CLICK)) {
                // The NMITEMACTIVATE item index is passed on unchanged. For a click that hits no
                // row, the list view reports -1.
                OnRowClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
            } else if (header->code == LVN_KEYDOWN) {
                // The list has the keys: Enter and Escape close the window as in a dialog.
                const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
                if (key == VK_RETURN || key == VK_ESCAPE) {
                    ShowWindow(hwnd, SW_HIDE);
                }
            }
            // Every notification from pane_'s list ends here with message result 0, stored through
            // DWLP_MSGRESULT, while the handler itself reports the message as handled.
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
            *result = TRUE;
            return true;
        }
        default:
            break;
    }
    return Dialog::OnMessage(message, wParam, lParam, result);
}
