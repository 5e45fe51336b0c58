/*
 * Implements the base page window: a modeless child dialog bound to one page node. It shows its
 * kind's title and paints a hint for the blank kind (kind 0). Its context menu, clicks and close
 * become host calls or messages posted to the frame. Each window takes a sequence number from a
 * counter shared by all windows. Page requests go through PostToFrame with this pointer as lParam,
 * so the frame acts after the current handler returns. The first kWindowLaidOut message is
 * reported to the host once.
 */
#include "shell/page/PageWindow.h"

#include "shell/page/DialogTemplates.h"
#include "shell/page/PageHost.h"
#include "shell/page/WindowKinds.h"
#include "shell/skin/Skin.h"

namespace {

// Shared by all windows: each constructor takes the current value and advances it by 16, so the
// first three windows get 1, 17 and 33.
int32_t nextSequence = 1;

}  // namespace

PageWindow::PageWindow(PageHost& host, PageNode& node, const WindowSettings& settings)
    : node(&node), host(host), settings(settings), sequence(nextSequence) {
    nextSequence += 16;
}

PageWindow::~PageWindow() {
    Close();  // before the members go
}

bool PageWindow::Create() {
    if (!CreateModeless(ChildWindowTemplate(), host.Handle())) {
        return false;
    }
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(hwnd, SW_SHOWNA);
    return true;
}

bool PageWindow::OnInitDialog() {
    SetWindowTextW(hwnd, KindInfo(settings.kind).title);
    // A node loaded as detached is marked docked here, and the frame is asked, after this handler,
    // to detach it, with the saved rectangle's address as wParam.
    if (node->detached) {
        node->detached = 0;
        PostMessageW(host.Handle(), kFrameDetachOrDock,
                     reinterpret_cast<WPARAM>(&node->detachedRect), reinterpret_cast<LPARAM>(this));
    }
    return false;
}

void PageWindow::SaveLayoutToNode() {
    RECT rect = {};
    // Only a detached window stores its screen rectangle; a docked one resets the node's rectangle
    // to all zeros.
    if (node->detached && GetWindowRect(hwnd, &rect)) {
        node->detachedRect = {rect.left, rect.top, rect.right, rect.bottom};
    } else {
        node->detachedRect = PageRect();
    }
}

void PageWindow::ApplyFonts() {
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PageWindow::BuildContextMenu(HMENU menu, HWND /*clicked*/, POINT /*screenPoint*/) {
    // Detached windows get no page submenu.
    if (node->detached) {
        return;
    }
    HMENU bring = CreatePopupMenu();
    int kinds = 0;
    const WindowKind* order = BringMenuOrder(&kinds);
    for (int i = 0; i < kinds; ++i) {
        const WindowKindInfo& info = KindInfo(order[i]);
        AppendMenuW(bring, MF_STRING, static_cast<UINT_PTR>(info.bringCommand), info.bringCaption);
    }
    HMENU split = CreatePopupMenu();
    AppendMenuW(split, MF_STRING, kMenuSplitTopBottom, L"横切 (&H)");
    AppendMenuW(split, MF_STRING, kMenuSplitLeftRight, L"竖切 (&V)");
    HMENU page = CreatePopupMenu();
    AppendMenuW(page, MF_POPUP, reinterpret_cast<UINT_PTR>(bring), L"引入 (&I)");
    AppendMenuW(page, MF_POPUP, reinterpret_cast<UINT_PTR>(split), L"切分窗口 (&D)");
    AppendMenuW(page, MF_STRING, kMenuDetach, L"弹出窗口 (&U)");
    AppendMenuW(page, MF_STRING, kMenuClose, L"关闭窗口 (&C)");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(page), L"页面设置 (&P)");
}

void PageWindow::OnContextCommand(HWND /*clicked*/, int command) {
    // A positive kind means a bring command and is sent as an offset from kFrameChangeKindBase. A
    // dismissed menu returns 0, which matches none of the page commands.
    const int32_t kind = KindOfBringCommand(command);
    if (kind > 0) {
        PostToFrame(static_cast<UINT>(kFrameChangeKindBase + kind));
    } else if (command == kMenuSplitTopBottom) {
        PostToFrame(kFrameSplitTopBottom);
    } else if (command == kMenuSplitLeftRight) {
        PostToFrame(kFrameSplitLeftRight);
    } else if (command == kMenuDetach) {
        PostToFrame(kFrameDetachOrDock);
    } else if (command == kMenuClose) {
        PostToFrame(kFrameCloseWindow);
    }
}

void PageWindow::Activate() {
    if (!active) {
        host.Activate(this);
    }
}

void PageWindow::PostToFrame(UINT message, WPARAM wParam) {
    PostMessageW(host.Handle(), message, wParam, reinterpret_cast<LPARAM>(this));
}

bool PageWindow::OnCommand(int id, int /*code*/, HWND /*control*/) {
    return id == IDOK || id == IDCANCEL;  // Enter and Escape never close a window
}

void PageWindow::PaintBlank(HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    const COLORREF fill = CurrentSkin().colours.splitter;
    // The ink is the fill inverted in each RGB channel: a fill of 0x00C0C0C0 gives 0x003F3F3F.
    const COLORREF ink = ~fill & 0xFFFFFF;
    const Brush brush(CreateSolidBrush(fill));
    FillRect(dc, &client, brush.Get());
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    if (font == nullptr) {
        font = CurrentSkin().text.Get();
    }
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    const wchar_t* hint = L"点击鼠标右键，在弹出的菜单中指定窗口内容。";
    // The text box starts at (15, 15). Its right edge is client.right - 30 up to a client width of
    // 180 and 150 beyond that, so a client 120 wide wraps at 90. DT_CALCRECT resizes the box to
    // the wrapped text before the second call draws it, and the border sits 5 pixels outside the
    // box.
    RECT text = {15, 15, client.right <= 180 ? client.right - 30 : 150, 40};
    DrawTextW(dc, hint, -1, &text, DT_WORDBREAK | DT_CALCRECT);
    DrawTextW(dc, hint, -1, &text, DT_WORDBREAK);
    RECT border = {text.left - 5, text.top - 5, text.right + 5, text.bottom + 5};
    const Brush frameBrush(CreateSolidBrush(ink));
    FrameRect(dc, &border, frameBrush.Get());
    // The previously selected font is put back so the DC is returned as it came.
    if (oldFont != nullptr) {
        SelectObject(dc, oldFont);
    }
}

bool PageWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_CONTEXTMENU: {
            POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // A keyboard-opened menu reports (-1, -1), and the menu then opens at the window's
            // client origin in screen coordinates.
            if (point.x == -1 && point.y == -1) {
                point = {0, 0};
                ClientToScreen(hwnd, &point);
            }
            HMENU menu = CreatePopupMenu();
            BuildContextMenu(menu, reinterpret_cast<HWND>(wParam), point);
            // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, so the menu is
            // destroyed before the command goes through the virtual OnContextCommand.
            const int command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL,
                                               point.x, point.y, 0, hwnd, nullptr);
            DestroyMenu(menu);
            OnContextCommand(reinterpret_cast<HWND>(wParam), command);
            *result = TRUE;
            return true;
        }
        case WM_LBUTTONDOWN:
            if (active) {
                SetFocus(hwnd);
            } else {
                host.Activate(this);
            }
            *result = TRUE;
            return true;
        case WM_ERASEBKGND:
            // The blank kind skips erasing because its paint fills the whole client area.
            if (settings.kind == 0) {
                *result = TRUE;
                return true;
            }
            return false;
        case WM_PRINTCLIENT:
            if (settings.kind == 0) {
                PaintBlank(reinterpret_cast<HDC>(wParam));
                *result = TRUE;
                return true;
            }
            return false;
        case WM_PAINT:
            if (settings.kind == 0) {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(hwnd, &paint);
                PaintBlank(dc);
                EndPaint(hwnd, &paint);
                *result = TRUE;
                return true;
            }
            return false;
        case WM_PARENTNOTIFY:
            // A click on one of its controls (a list, a tab set covers the
            // window's own surface) activates the window as a click on it would.
            if (LOWORD(wParam) == WM_LBUTTONDOWN && !active) {
                host.Activate(this);
            }
            return false;
        case kWindowLaidOut:
            // Only the first such message reaches the host.
            if (!laidOut) {
                laidOut = true;
                host.WindowLaidOut(this);
            }
            *result = TRUE;
            return true;
        case WM_CLOSE:
            // WM_CLOSE is always handled here and never reaches the base handler; a docked window
            // only saves its columns.
            SaveColumnLayout();
            if (node->detached) {
                PostToFrame(kFrameDetachOrDock);  // a floating window docks instead of closing
            }
            *result = TRUE;
            return true;
        default:
            return Dialog::OnMessage(message, wParam, lParam, result);
    }
}
