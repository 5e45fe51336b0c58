// Reads what a window of another program shows, as a screen reader would:
//   window_probe TITLE            the window's rectangle "left top right bottom"
//   window_probe TITLE ID         the text of its child control ID (UTF-8)
//   window_probe TITLE ID checked 1 when the control is checked, else 0
//   window_probe TITLE ID enabled 1 when the control is enabled, else 0
// The window is the first visible top-level window with that title. Exits
// with 1 when the window or the control does not exist.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_probe TITLE [ID [checked|enabled]]\n");
        return 2;
    }
    Search search = {argv[1], nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    HWND window = search.found;
    if (window == nullptr) {
        return 1;
    }
    if (argc == 2) {
        RECT rect;
        GetWindowRect(window, &rect);
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return 0;
    }
    HWND control = GetDlgItem(window, std::wcstol(argv[2], nullptr, 10));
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
    wchar_t text[2048] = {};
    SendMessageW(control, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
    std::printf("%s\n", Utf8(text).c_str());
    return 0;
}
