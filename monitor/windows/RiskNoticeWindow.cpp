/*
 * Keeps the risk notices in a vector, newest first, and shows them in a modeless pop-up built from
 * an in-memory dialog template. ShowNotice inserts the notice before making the window, so the
 * notice is kept even if creation fails. Ensure creates the window only while hwnd is null and
 * reuses it afterwards. OnInitDialog sizes the pop-up to fit the four column widths and centres it
 * on the screen.
 */
#include "windows/RiskNoticeWindow.h"

#include <algorithm>

#include "kernel/GbkWide.h"
#include "model/FieldText.h"
#include "shell/page/DialogTemplates.h"

namespace {

constexpr int kColumns = 4;
const wchar_t* const kColumnNames[kColumns] = {L"触发时间", L"账号", L"名称", L"内容"};
// Never read nor written: the notices' columns keep their own widths.
const ColumnLayoutKey kNoticeColumns = {"RiskNotice", "RiskNotice", kColumns, "76|92|92|450"};

const wchar_t* ColumnName(int column) {
    // A column outside 0..3 gets an empty name.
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
    // A row outside the vector reads as empty text, and so does any column past 3.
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

RiskNoticeWindow::RiskNoticeWindow()
    : ListPopup(model_, kNoticeColumns), model_(table_, kColumns, ColumnName) {}

RiskNoticeWindow::~RiskNoticeWindow() {
    Close();  // while the rows are still there
}

bool RiskNoticeWindow::Ensure() {
    // The window is created without an owner the first time. Later calls find hwnd set and return
    // true at once.
    return hwnd != nullptr || CreateModeless(NoticeTemplate(), nullptr);
}

void RiskNoticeWindow::ShowNotice(const RiskRecord& record) {
    table_.notices.insert(table_.notices.begin(), record);
    if (!Ensure()) {
        return;
    }
    // The list is told the new count and repainted whole, because inserting at the front shifted
    // every earlier notice down one row.
    Pane().List()->SetRowCount(table_.RowCount());
    InvalidateRect(Pane().Handle(), nullptr, FALSE);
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
    ListPopup::OnInitDialog();
    // Wide enough for the four columns, in the middle of the screen.
    const int width = 76 + 92 + 92 + 450 + 60;
    const int height = 260;
    RECT window;
    GetWindowRect(hwnd, &window);
    // The centre uses the larger of the current size and the wanted size. For example, with a
    // 770-wide window on a 1920-wide screen, x is (1920 - 770) / 2 = 575.
    const POINT centre{
        (GetSystemMetrics(SM_CXSCREEN) - std::max<int>(window.right - window.left, width)) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - std::max<int>(window.bottom - window.top, height)) / 2};
    SizeAtLeast(width, height, &centre);
    return false;
}
