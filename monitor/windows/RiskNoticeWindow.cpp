#include "windows/RiskNoticeWindow.h"

#include <algorithm>

#include "kernel/GbkWide.h"
#include "model/FieldText.h"
#include "shell/page/DialogTemplates.h"
#include "shell/skin/Skin.h"

namespace {

constexpr int kListId = 1133;
constexpr int kColumns = 4;
const wchar_t* const kColumnNames[kColumns] = {L"触发时间", L"账号", L"名称", L"内容"};
const int kColumnWidths[kColumns] = {76, 92, 92, 450};

const wchar_t* ColumnName(int column) {
    return column >= 0 && column < kColumns ? kColumnNames[column] : L"";
}

const DLGTEMPLATE* NoticeTemplate() {
    static const InMemoryTemplate notice(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                             WS_MAXIMIZEBOX | WS_CLIPCHILDREN | DS_CENTER |
                                             DS_SETFONT,
                                         0, 420, 200, L"风控通知");
    return notice.Get();
}

}  // namespace

std::wstring RiskNoticeWindow::Table::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount()) {
        return L"";
    }
    const RiskRecord& record = notices[static_cast<size_t>(row)];
    switch (column) {
        case 0:
            return WideFromGbk(FieldText(record.time).c_str());
        case 1:
            return WideFromGbk(FieldText(record.accountKey).c_str());
        case 2:
            return WideFromGbk(FieldText(record.accountName).c_str());
        case 3:
            return WideFromGbk(FieldText(record.text).c_str());
        default:
            return L"";
    }
}

RiskNoticeWindow::RiskNoticeWindow() : model_(table_, kColumns, ColumnName) {}

RiskNoticeWindow::~RiskNoticeWindow() {
    Close();  // while the list and the rows are still there
}

bool RiskNoticeWindow::Ensure() {
    return hwnd != nullptr || CreateModeless(NoticeTemplate(), nullptr);
}

void RiskNoticeWindow::ShowNotice(const RiskRecord& record) {
    table_.notices.insert(table_.notices.begin(), record);
    if (!Ensure()) {
        return;
    }
    list_->SetRowCount(table_.RowCount());
    InvalidateRect(list_->Handle(), nullptr, FALSE);
    // On top of the program's windows, leaving the keys where the user is.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void RiskNoticeWindow::ShowOnDemand() {
    if (Ensure()) {
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
    }
}

bool RiskNoticeWindow::OnInitDialog() {
    HWND control = CreateWindowExW(
        0, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_OWNERDATA |
            LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
        0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(kListId), GetModuleHandleW(nullptr), nullptr);
    for (int column = 0; column < kColumns; ++column) {
        LVCOLUMNW item = {};
        item.mask = LVCF_TEXT | LVCF_WIDTH;
        item.cx = kColumnWidths[column];
        item.pszText = const_cast<wchar_t*>(kColumnNames[column]);
        SendMessageW(control, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
    }
    bars_.Create(hwnd, control);
    list_ = std::make_unique<SkinList>(bars_.Horizontal(), bars_.Vertical());
    list_->Attach(control);
    list_->SetRowCount(table_.RowCount());
    const Skin& skin = CurrentSkin();
    SendMessageW(control, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(skin.colours.listRow1));
    if (HFONT font = skin.text.Get()) {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Wide enough for the four columns.
    RECT window;
    GetWindowRect(hwnd, &window);
    const int width = std::max<int>(window.right - window.left, 76 + 92 + 92 + 450 + 60);
    const int height = std::max<int>(window.bottom - window.top, 260);
    SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    return false;
}

void RiskNoticeWindow::Layout() {
    if (list_ == nullptr) {
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    // Margins of 11 pixels left, top and bottom, 10 at the right.
    const RECT area{11, 11, std::max<LONG>(11, client.right - 10),
                    std::max<LONG>(11, client.bottom - 11)};
    bars_.Place(area);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void RiskNoticeWindow::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    const Skin& skin = CurrentSkin();
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, skin.backGroundBrush.Get());
    // A one-pixel frame just around the list and its bars.
    RECT frame{10, 10, std::max<LONG>(12, client.right - 9),
               std::max<LONG>(12, client.bottom - 10)};
    HBRUSH border = CreateSolidBrush(skin.colours.listBorder);
    FrameRect(dc, &frame, border);
    DeleteObject(border);
    EndPaint(hwnd, &paint);
}

bool RiskNoticeWindow::OnCommand(int id, int /*code*/, HWND /*control*/) {
    // The close box, Enter and Escape hide the window; it lives on.
    if (id == IDOK || id == IDCANCEL) {
        ShowWindow(hwnd, SW_HIDE);
        return true;
    }
    return false;
}

bool RiskNoticeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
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
        case WM_DRAWITEM:
            if (list_ != nullptr && wParam == kListId) {
                list_->DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), &model_);
                *result = TRUE;
                return true;
            }
            break;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (list_ == nullptr || header->hwndFrom != list_->Handle()) {
                break;
            }
            if (header->code == LVN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
                if ((info->item.mask & LVIF_TEXT) != 0 && info->item.cchTextMax > 0) {
                    const std::wstring text = model_.Cell(info->item.iItem, info->item.iSubItem);
                    lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
                }
            } else if (header->code == LVN_KEYDOWN) {
                // The list has the keys: Enter and Escape close the window as in a dialog.
                const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
                if (key == VK_RETURN || key == VK_ESCAPE) {
                    ShowWindow(hwnd, SW_HIDE);
                }
            }
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
            *result = TRUE;
            return true;
        }
        default:
            break;
    }
    return Dialog::OnMessage(message, wParam, lParam, result);
}
