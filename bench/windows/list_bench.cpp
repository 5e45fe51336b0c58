// The skinned virtual list under Wine: time to fill it with N rows, to paint a
// full visible page, and to repaint one changed row. The owner answers the
// cells on demand from a table, as the window kinds do.
//   list_bench.exe PROGRAM_DIR [rows...]   (default 1000 5000)
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "WindowBench.h"
#include "shell/list/SkinList.h"
#include "shell/skin/Skin.h"
#include "shell/win/Wnd.h"

namespace {

using windowbench::Now;
using windowbench::Pump;

// Twelve report columns; every row vector built below holds exactly this many strings, so any
// subitem index the list asks for falls inside a row.
constexpr int kColumns = 12;

// The list's parent: it answers each text request from rows and counts them, and it hands
// owner-draw requests to the attached SkinList.
class BenchOwner : public Wnd {
  public:
    std::vector<std::vector<std::wstring>> rows;
    SkinList* list = nullptr;
    long long requests = 0;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_NOTIFY &&
            reinterpret_cast<const NMHDR*>(lParam)->code == LVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            ++requests;
            // The returned pointer points into the row's own wstring, which lives while rows is
            // left unchanged. Indexes are used as given, so rows must hold at least as many rows
            // as SetRowCount announced.
            info->item.pszText = const_cast<wchar_t*>(rows[static_cast<size_t>(info->item.iItem)]
                                                          [static_cast<size_t>(info->item.iSubItem)]
                                                              .c_str());
            *result = 0;
            return true;
        }
        // When list is null (before the attach, or after Run clears it), drawing goes to the
        // default handling.
        if (message == WM_DRAWITEM && list != nullptr) {
            list->DrawRow(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            *result = TRUE;
            return true;
        }
        return Wnd::OnMessage(message, wParam, lParam, result);
    }
};

void Run(int rowCount) {
    BenchOwner owner;
    Wnd::RegisterClass(L"QorListBench");
    owner.Create(L"QorListBench", L"list bench", WS_POPUP | WS_VISIBLE, 0, 0, 0, 1000, 700,
                 nullptr);
    HWND control = CreateWindowExW(
        0, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
        0, 0, 1000, 700, owner.Handle(), reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr),
        nullptr);
    for (int i = 0; i < kColumns; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 80;
        // pszText points into caption, which outlives the synchronous insert that copies it.
        std::wstring caption = L"列" + std::to_wstring(i);
        column.pszText = &caption[0];
        SendMessageW(control, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&column));
    }
    SkinList list;
    list.Attach(control);
    owner.list = &list;
    for (int r = 0; r < rowCount; ++r) {
        std::vector<std::wstring> row;
        for (int c = 0; c < kColumns; ++c) {
            // Cell text example: row 3, column 2 gives "302.25".
            row.push_back(std::to_wstring(r * 100 + c) + L".25");
        }
        owner.rows.push_back(std::move(row));
    }
    // Creation messages are dispatched first, so the fill timing does not include them.
    Pump();

    double start = Now();
    // Owner-data list: only the count is set, and UpdateWindow forces the first visible page to
    // paint inside the timing.
    list.SetRowCount(rowCount);
    UpdateWindow(control);
    const double fill = Now() - start;

    const int pages = 50;
    // Reset, so that cellsPerPage counts only these repaints; 1,200 requests over 50 pages would
    // report 24.
    owner.requests = 0;
    start = Now();
    for (int i = 0; i < pages; ++i) {
        // No background erase, so each pass times the row paint.
        InvalidateRect(control, nullptr, FALSE);
        UpdateWindow(control);
    }
    const double page = (Now() - start) / pages;
    const long long cellsPerPage = owner.requests / pages;

    const int changes = 500;
    start = Now();
    for (int i = 0; i < changes; ++i) {
        // Rows 0 to 9 stay on the first visible page, so each redraw paints.
        const int row = i % 10;
        SendMessageW(control, LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
        UpdateWindow(control);
    }
    const double one = (Now() - start) / changes;
    std::printf("rows %5d: fill %.2f ms, full page %.3f ms (%lld cells), one row %.3f ms\n",
                rowCount, fill, page, cellsPerPage, one);
    // Cleared before list, which was declared later, is destroyed ahead of owner.
    owner.list = nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (!windowbench::StartInProgramDirectory(argc, argv, "list_bench PROGRAM_DIR [rows...]")) {
        return 2;
    }
    // With the directory alone, the defaults run; each further argument is a row count.
    if (argc == 2) {
        Run(1000);
        Run(5000);
    }
    for (int i = 2; i < argc; ++i) {
        Run(static_cast<int>(std::wcstol(argv[i], nullptr, 10)));
    }
    return 0;
}
