// Reads what a window of another program shows, as a screen reader would:
//   window_probe TITLE            the window's rectangle "left top right bottom"
//   window_probe TITLE ID         the text of its child control ID (UTF-8)
//   window_probe TITLE ID checked 1 when the control is checked, else 0
//   window_probe TITLE ID enabled 1 when the control is enabled, else 0
//   window_probe TITLE ID cell ROW COLUMN   the text of a list view's cell
//   window_probe TITLE ID rows    the number of rows of a list view
//   window_probe TITLE ID center  the control's centre in the window's client area
//   window_probe TITLE ID corner  the control's top left corner there
//   window_probe TITLE ID view    an edit's first visible line and its selection
//                                 "LINE START END"
//   window_probe TITLE ID screen  the control's rectangle on the screen "left top right bottom"
//   window_probe TITLE ID item N  the centre of a tab's item N on the screen
//   window_probe TITLE ID row N   the centre of a list view's row N on the screen
//   window_probe TITLE ID cellat N C  the centre of the cell of row N, column C on the screen
//   window_probe TITLE ID selected  the selected tab (-1 none)
//   window_probe TITLE ID colwidth N  the width of a list view's column N
//   window_probe TITLE ID top     the index of a list view's first visible row
//   window_probe TITLE vbar       the position of the window's vertical "QorScroll" bar
//   window_probe TITLE parent     the title of the window's parent, "-" for a top-level window
//   window_probe TITLE topmost    1 when the window stays on top, else 0
//   window_probe TITLE book N     an order panel's book cell N (0..11 prices, 12..23
//                                 volumes, 24 and 25 the buy and sell faces' prices):
//                                 "TEXT" on the first line, its centre on the screen
//                                 "X Y" on the second
//   window_probe --menu           exits with 0 while a popup menu is shown
// The control is the window's own child with that ID, else the first visible
// descendant with it.
// The window is the first visible top-level window with that title, else the
// first visible child dialog with it (a page's window). Exits with 1 when the
// window or the control does not exist.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "WindowMessages.h"

namespace {

std::string Utf8(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
    return bytes;
}

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    if (IsWindowVisible(window) && std::wstring(title) == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

struct ChildSearch {
    int id;
    HWND visible;
    HWND any;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM data) {
    ChildSearch* search = reinterpret_cast<ChildSearch*>(data);
    if (GetDlgCtrlID(child) == search->id) {
        if (search->any == nullptr) {
            search->any = child;
        }
        if (search->visible == nullptr && IsWindowVisible(child)) {
            search->visible = child;
        }
    }
    return TRUE;
}

// Child dialogs only (a page's windows), not controls that show the same text.
BOOL CALLBACK VisitDescendant(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (search->found == nullptr && std::wstring(name) == L"#32770") {
        Visit(window, data);
    }
    return search->found == nullptr;
}

BOOL CALLBACK VisitTopLevelChildren(HWND window, LPARAM data) {
    EnumChildWindows(window, VisitDescendant, data);
    return reinterpret_cast<Search*>(data)->found == nullptr;
}

// The first visible "QorScroll" child that is taller than wide.
BOOL CALLBACK VisitVerticalBar(HWND child, LPARAM data) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    RECT rect;
    GetWindowRect(child, &rect);
    if (std::wstring(name) == L"QorScroll" && IsWindowVisible(child) &&
        rect.bottom - rect.top > rect.right - rect.left) {
        *reinterpret_cast<HWND*>(data) = child;
        return FALSE;
    }
    return TRUE;
}

// A tab's item rectangle (TCM_GETITEMRECT) or a list view's row rectangle
// (LVM_GETITEMRECT), asked in another process's memory, on the screen.
bool ReadItemRect(HWND tabs, int item, RECT* rect, UINT message = TCM_GETITEMRECT,
                  int subItem = 0) {
    DWORD processId = 0;
    GetWindowThreadProcessId(tabs, &processId);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) {
        return false;
    }
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    bool ok = false;
    if (remote != nullptr) {
        // What a list view is asked for (and of which column, for a cell).
        const RECT bounds = {LVIR_BOUNDS, subItem, 0, 0};
        ok = WriteProcessMemory(process, remote, &bounds, sizeof bounds, nullptr) &&
             SendMessageW(tabs, message, item, reinterpret_cast<LPARAM>(remote)) &&
             ReadProcessMemory(process, remote, rect, sizeof *rect, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    if (ok) {
        MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(rect), 2);
    }
    return ok;
}

// A list view cell of another process: the item record and the text buffer
// live in that process's memory.
bool ReadCell(HWND list, int row, int column, std::wstring* text) {
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) {
        return false;
    }
    const SIZE_T textBytes = 512 * sizeof(wchar_t);
    char* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + textBytes, MEM_COMMIT, PAGE_READWRITE));
    bool ok = false;
    if (remote != nullptr) {
        LVITEMW item = {};
        item.iSubItem = column;
        item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
        item.cchTextMax = 512;
        wchar_t buffer[512] = {};
        ok = WriteProcessMemory(process, remote, &item, sizeof item, nullptr) &&
             SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote)) >= 0 &&
             ReadProcessMemory(process, remote + sizeof(LVITEMW), buffer, textBytes - 2, nullptr);
        *text = buffer;
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

// An order panel's book cell, answered into that process's memory.
bool ReadBookCell(HWND panel, int cell, BookCellReading* reading) {
    DWORD processId = 0;
    GetWindowThreadProcessId(panel, &processId);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) {
        return false;
    }
    void* remote = VirtualAllocEx(process, nullptr, sizeof *reading, MEM_COMMIT, PAGE_READWRITE);
    bool ok = false;
    if (remote != nullptr) {
        ok = SendMessageW(panel, kPanelBookCell, static_cast<WPARAM>(cell),
                          reinterpret_cast<LPARAM>(remote)) == 1 &&
             ReadProcessMemory(process, remote, reading, sizeof *reading, nullptr);
        reading->text[31] = 0;
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr, "usage: window_probe TITLE [ID [checked|enabled|view|rows|cell ROW COLUMN]]\n");
        return 2;
    }
    if (std::wstring(argv[1]) == L"--menu") {
        HWND menu = FindWindowW(L"#32768", nullptr);
        return menu != nullptr && IsWindowVisible(menu) ? 0 : 1;
    }
    Search search = {argv[1], nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        EnumWindows(VisitTopLevelChildren, reinterpret_cast<LPARAM>(&search));
    }
    HWND window = search.found;
    if (window == nullptr) {
        return 1;
    }
    if (argc == 3 && std::wstring(argv[2]) == L"parent") {
        HWND parent =
            (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(window) : nullptr;
        wchar_t title[512] = {};
        if (parent != nullptr) {
            GetWindowTextW(parent, title, 512);
        }
        std::printf("%s\n", parent != nullptr ? Utf8(title).c_str() : "-");
        return 0;
    }
    if (argc == 3 && std::wstring(argv[2]) == L"vbar") {
        HWND bar = nullptr;
        EnumChildWindows(window, VisitVerticalBar, reinterpret_cast<LPARAM>(&bar));
        if (bar == nullptr) {
            return 1;
        }
        std::printf("%d\n", static_cast<int>(SendMessageW(bar, SBM_GETPOS, 0, 0)));
        return 0;
    }
    if (argc == 3 && std::wstring(argv[2]) == L"topmost") {
        std::printf("%d\n", (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? 1 : 0);
        return 0;
    }
    if (argc == 4 && std::wstring(argv[2]) == L"book") {
        BookCellReading reading = {};
        if (!ReadBookCell(window, static_cast<int>(std::wcstol(argv[3], nullptr, 10)), &reading)) {
            return 1;
        }
        POINT centre = {(reading.left + reading.right) / 2, (reading.top + reading.bottom) / 2};
        ClientToScreen(window, &centre);
        std::printf("%s\n%ld %ld\n", Utf8(reading.text).c_str(), centre.x, centre.y);
        return 0;
    }
    if (argc == 2) {
        RECT rect;
        GetWindowRect(window, &rect);
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return 0;
    }
    ChildSearch child = {static_cast<int>(std::wcstol(argv[2], nullptr, 10)), nullptr, nullptr};
    EnumChildWindows(window, VisitChild, reinterpret_cast<LPARAM>(&child));
    // A direct child with the ID comes first (pages may reuse the dialog's IDs).
    HWND control = GetDlgItem(window, child.id);
    if (control == nullptr || !IsWindowVisible(control)) {
        control = child.visible != nullptr ? child.visible : child.any;
    }
    if (control == nullptr) {
        return 1;
    }
    if (argc > 3 && std::wstring(argv[3]) == L"checked") {
        std::printf("%d\n", SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return 0;
    }
    if (argc > 3 && std::wstring(argv[3]) == L"enabled") {
        std::printf("%d\n", IsWindowEnabled(control) ? 1 : 0);
        return 0;
    }
    if (argc > 3 && std::wstring(argv[3]) == L"center") {
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        return 0;
    }
    if (argc > 3 && std::wstring(argv[3]) == L"corner") {
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("%ld %ld\n", rect.left, rect.top);
        return 0;
    }
    if (argc > 3 && std::wstring(argv[3]) == L"view") {
        const LRESULT line = SendMessageW(control, EM_GETFIRSTVISIBLELINE, 0, 0);
        const LRESULT selection = SendMessageW(control, EM_GETSEL, 0, 0);
        std::printf("%d %d %d\n", static_cast<int>(line), static_cast<int>(LOWORD(selection)),
                    static_cast<int>(HIWORD(selection)));
        return 0;
    }
    if (argc > 3 && std::wstring(argv[3]) == L"screen") {
        RECT rect;
        GetWindowRect(control, &rect);
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return 0;
    }
    if (argc > 4 && std::wstring(argv[3]) == L"item") {
        RECT rect;
        if (!ReadItemRect(control, std::wcstol(argv[4], nullptr, 10), &rect)) {
            return 1;
        }
        std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        return 0;
    }
    if (argc > 4 && std::wstring(argv[3]) == L"row") {
        RECT rect;
        if (!ReadItemRect(control, std::wcstol(argv[4], nullptr, 10), &rect, LVM_GETITEMRECT)) {
            return 1;
        }
        // Left of the middle: a narrow list still shows that part of the row.
        std::printf("%ld %ld\n", rect.left + 20, (rect.top + rect.bottom) / 2);
        return 0;
    }
    if (argc > 5 && std::wstring(argv[3]) == L"cellat") {
        RECT rect;
        if (!ReadItemRect(control, std::wcstol(argv[4], nullptr, 10), &rect, LVM_GETSUBITEMRECT,
                          static_cast<int>(std::wcstol(argv[5], nullptr, 10)))) {
            return 1;
        }
        std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        return 0;
    }
    if (argc > 3 && std::wstring(argv[3]) == L"selected") {
        std::printf("%d\n", static_cast<int>(SendMessageW(control, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    if (argc > 4 && std::wstring(argv[3]) == L"colwidth") {
        std::printf("%d\n", static_cast<int>(SendMessageW(control, LVM_GETCOLUMNWIDTH,
                                                          std::wcstol(argv[4], nullptr, 10), 0)));
        return 0;
    }
    if (argc > 3 && std::wstring(argv[3]) == L"top") {
        std::printf("%d\n", static_cast<int>(SendMessageW(control, LVM_GETTOPINDEX, 0, 0)));
        return 0;
    }
    if (argc > 3 && std::wstring(argv[3]) == L"rows") {
        std::printf("%d\n", static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0)));
        return 0;
    }
    if (argc > 5 && std::wstring(argv[3]) == L"cell") {
        std::wstring cell;
        if (!ReadCell(control, std::wcstol(argv[4], nullptr, 10), std::wcstol(argv[5], nullptr, 10),
                      &cell)) {
            return 1;
        }
        std::printf("%s\n", Utf8(cell).c_str());
        return 0;
    }
    wchar_t text[2048] = {};
    SendMessageW(control, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
    std::printf("%s\n", Utf8(text).c_str());
    return 0;
}
