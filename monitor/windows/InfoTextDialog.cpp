/*
 * Runs the modal text viewer. Run loads the rich-edit library before the dialog is created.
 * OnInitDialog takes the view's place from the template, fills the view with the file's GBK text
 * turned into wide characters, and asks for link notices. WM_SIZE then lays out the view and the
 * two buttons, and Paint draws the background and a frame around the view. A click on a detected
 * address reaches OnNotify, which passes the address to the browser. The dialog ends only through
 * the two buttons or the close box.
 */
#include "windows/InfoTextDialog.h"

#include <windows.h>
// after windows.h
#include <richedit.h>

#include <cstdio>
#include <new>

#include "kernel/GbkWide.h"
#include "res/resource.h"
#include "shell/DialogLook.h"

namespace {

// Addresses of 512 characters or more are refused; the buffer holds one more for the zero.
constexpr int kLinkLimit = 512;

}  // namespace

// kInfoNotice and any unknown kind fall to the default caption.
const wchar_t* InfoTextCaption(int kind) {
    switch (kind) {
        case kInfoCustomer:
            return L"客户信息";
        case kInfoStatement:
            return L"结算单确认";
        default:
            return L"提示";
    }
}

std::string InfoTextContent(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::string();
    }
    // A readable empty file still gives "\r\n"; only a file that cannot be opened gives "".
    std::string text = "\r\n";
    char block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        text.append(block, got);
    }
    std::fclose(file);
    return text;
}

INT_PTR InfoTextDialog::Run(HWND parent) {
    LoadLibraryW(L"Msftedit.dll");  // registers the rich-text view's class
    const INT_PTR result = RunModal(GetModuleHandleW(nullptr), IDD_INFOTEXT, parent);
    // Any result other than IDOK, including a failure of RunModal, is reported as IDCANCEL.
    return result == IDOK ? IDOK : IDCANCEL;
}

bool InfoTextDialog::OnInitDialog() {
    HWND view = Item(IDC_INFO_TEXT);
    // Converts the view's screen rectangle to client coordinates; its left and top from the
    // template become the margin and top that Layout keeps.
    GetWindowRect(view, &viewRect_);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&viewRect_), 2);
    margin_ = viewRect_.left;
    top_ = viewRect_.top;
    RECT client;
    GetClientRect(hwnd, &client);
    // Posted rather than sent, so the first layout runs from the queue after initialisation has
    // finished.
    PostMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));

    SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(FixedTextFont()), FALSE);
    SendMessageW(view, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(12, 12));
    SendMessageW(view, EM_AUTOURLDETECT, TRUE, 0);
    // Only ENM_LINK is asked for, so EN_LINK is the only notice OnNotify needs to handle.
    SendMessageW(view, EM_SETEVENTMASK, 0, ENM_LINK);
    SendMessageW(view, EM_SETTARGETDEVICE, 0, 1);  // no word wrap
    SetWindowTextW(hwnd, InfoTextCaption(kind_));
    SetWindowTextW(view, WideFromGbk(InfoTextContent(path_)).c_str());
    confirm_.Attach(Item(IDOK));
    quit_.Attach(Item(IDCANCEL));
    // The reader starts at the top of the text, nothing selected.
    SetFocus(view);
    SendMessageW(view, EM_SETSEL, 0, 0);
    SendMessageW(view, EM_SCROLLCARET, 0, 0);
    // False, because the focus was set above and should stay on the view.
    return false;
}

bool InfoTextDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_SIZE:
            Layout(LOWORD(lParam), HIWORD(lParam));
            *result = TRUE;
            return true;
        // Nothing is erased, because Paint fills the whole client area itself.
        case WM_ERASEBKGND:
            *result = TRUE;
            return true;
        case WM_PAINT:
            Paint();
            *result = TRUE;
            return true;
        // The close box ends the dialog the same way as 退出.
        case WM_CLOSE:
            End(IDCANCEL);
            *result = TRUE;
            return true;
        default:
            return Dialog::OnMessage(message, wParam, lParam, result);
    }
}

bool InfoTextDialog::OnCommand(int id, int /*code*/, HWND /*control*/) {
    // Tested before the IDCANCEL branch so that such a command never reaches End.
    if (IsEscapeCancel(id)) {
        return true;  // Escape never closes the dialog
    }
    if (id == IDOK || id == IDCANCEL) {
        End(id);
        return true;
    }
    return false;
}

bool InfoTextDialog::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom != IDC_INFO_TEXT || header->code != EN_LINK) {
        return false;
    }
    const ENLINK* link = reinterpret_cast<const ENLINK*>(header);
    // Only a left press opens the address; other mouse messages over a link are still reported as
    // handled.
    if (link->msg == WM_LBUTTONDOWN) {
        OpenLink(header->hwndFrom, link->chrg);
    }
    *result = 0;
    return true;
}

void InfoTextDialog::OpenLink(HWND view, const CHARRANGE& range) {
    // Counted in characters: a 600-character address is refused before anything is copied.
    const LONG length = range.cpMax - range.cpMin;
    if (length >= kLinkLimit) {
        MessageBoxW(hwnd, L"链接地址太长。  ", L"错误", MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return;
    }
    wchar_t address[kLinkLimit + 1] = {};
    TEXTRANGEW textRange = {range, address};
    // The buffer was zeroed and is longer than the range, so the text copied is always terminated.
    SendMessageW(view, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&textRange));
    if (!OpenInBrowser(address)) {
        // This box is owned by the dialog's parent, not by the dialog.
        MessageBoxW(GetParent(hwnd), L"无法启动浏览器。  ", L"错误",
                    MB_OK | MB_ICONERROR | MB_TOPMOST);
    }
}

void InfoTextDialog::Layout(int width, int height) {
    RECT button;
    GetWindowRect(Item(IDOK), &button);
    const int bw = button.right - button.left;
    const int bh = button.bottom - button.top;
    // Example: width 600, height 400, margin 10, top 10, button height 24 gives a view from
    // (10,10) to (590,356), leaving the bottom margin and the button row below it.
    viewRect_ = {margin_, top_, width - margin_, height - 2 * margin_ - bh};
    MoveWindow(Item(IDC_INFO_TEXT), viewRect_.left, viewRect_.top, viewRect_.right - viewRect_.left,
               viewRect_.bottom - viewRect_.top, TRUE);
    const int y = height - margin_ - bh;
    // The two buttons are centred with a 4-pixel gap: width 600 and button width 80 put 确认 at x
    // 218 to 298 and 退出 at 302.
    MoveWindow(Item(IDOK), (width - 2 * bw - 4) / 2, y, bw, bh, TRUE);
    MoveWindow(Item(IDCANCEL), (width + 4) / 2, y, bw, bh, TRUE);
    // The whole client area is repainted, so the frame drawn by Paint follows the view to its new
    // place.
    InvalidateRect(hwnd, nullptr, TRUE);
}

void InfoTextDialog::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, DialogBackgroundBrush());
    RECT frame = viewRect_;
    // The frame lies one pixel outside the view, on the dialog's own surface; its brush is created
    // and deleted on each paint.
    InflateRect(&frame, 1, 1);
    HBRUSH border = CreateSolidBrush(ListBorderColor());
    FrameRect(dc, &frame, border);
    DeleteObject(border);
    EndPaint(hwnd, &paint);
}
