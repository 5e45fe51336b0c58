// The popup-menu hook and the menu frame.
#include "shell/controls/MenuHook.h"

#include "shell/skin/Skin.h"

namespace {

// Window properties kept on each hooked menu window: the procedure it had before and the width
// last set, so no list of menus is needed.
constexpr const wchar_t* kOriginalProperty = L"QorMenuProc";
constexpr const wchar_t* kWidenedProperty = L"QorMenuWide";
constexpr int kExtraWidth = 5;
constexpr int kSideBarInset = 3;
constexpr int kSideBarWidth = 5;

HHOOK hook = nullptr;

using GradientFillFunction = BOOL(WINAPI*)(HDC, TRIVERTEX*, ULONG, void*, ULONG, ULONG);

// GradientFill is looked up once, on the first call, from msimg32.dll; the library is kept loaded
// so the pointer stays usable, and nullptr means the plain fill is used.
GradientFillFunction Gradient() {
    static bool looked = false;
    static GradientFillFunction function = nullptr;
    if (!looked) {
        looked = true;
        HMODULE library = LoadLibraryW(L"msimg32.dll");
        if (library != nullptr) {
            function = reinterpret_cast<GradientFillFunction>(
                reinterpret_cast<void*>(GetProcAddress(library, "GradientFill")));
        }
    }
    return function;
}

LRESULT CALLBACK MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Menu windows without the stored procedure, such as after WM_NCDESTROY removed it, go to the
    // default procedure.
    WNDPROC original = reinterpret_cast<WNDPROC>(GetPropW(window, kOriginalProperty));
    if (original == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_WINDOWPOSCHANGING: {
            WINDOWPOS* position = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!(position->flags & SWP_NOSIZE)) {
                // Widen once per size the menu asks for.
                const int asked = position->cx;
                if (reinterpret_cast<INT_PTR>(GetPropW(window, kWidenedProperty)) !=
                    asked + kExtraWidth) {
                    position->cx = asked + kExtraWidth;
                    SetPropW(window, kWidenedProperty,
                             reinterpret_cast<HANDLE>(static_cast<INT_PTR>(position->cx)));
                }
            }
            break;
        }
        case WM_NCCALCSIZE: {
            // The original computes the client area first; moving its left edge 5 pixels right
            // leaves a strip of frame for the side bar, matching the 5 pixels added in
            // WM_WINDOWPOSCHANGING.
            const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
            RECT* rect = reinterpret_cast<RECT*>(lParam);
            rect->left += kExtraWidth;
            return result;
        }
        case WM_NCPAINT: {
            // The menu's own frame is drawn first and then painted over.
            const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
            HDC dc = GetWindowDC(window);
            if (dc != nullptr) {
                RECT rect;
                GetWindowRect(window, &rect);
                // Only the frame: the client area keeps the menu's own drawing.
                RECT client;
                GetClientRect(window, &client);
                // The client rectangle goes to screen coordinates and then relative to the
                // window's top-left, the coordinates of the window DC that PaintMenuFrame draws
                // on.
                MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
                OffsetRect(&client, -rect.left, -rect.top);
                ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
                PaintMenuFrame(dc, rect.right - rect.left, rect.bottom - rect.top);
                ReleaseDC(window, dc);
            }
            return result;
        }
        case WM_NCDESTROY: {
            // The properties are removed and the original procedure restored before forwarding, so
            // the last message runs on the original and nothing later reaches MenuWindowProc.
            RemovePropW(window, kOriginalProperty);
            RemovePropW(window, kWidenedProperty);
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            return CallWindowProcW(original, window, message, wParam, lParam);
        }
        default:
            break;
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

// A window-creation hook rather than one on every sent message: the latter
// runs for each message the thread sends, which under Wine costs three server
// round trips a message, all day long.
LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // "#32768" is the system class of popup menu windows; the property check keeps a window
        // from being subclassed twice.
        if (lstrcmpW(name, L"#32768") == 0 && GetPropW(window, kOriginalProperty) == nullptr) {
            const LONG_PTR original =
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MenuWindowProc));
            SetPropW(window, kOriginalProperty, reinterpret_cast<HANDLE>(original));
        }
    }
    // The hook only subclasses; creation goes on unchanged for every window.
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

// Drawing order: white fill, a 1-pixel border in the dark colour, then the side bar at x 3 to 8
// from y 3 to height - 3.
void PaintMenuFrame(HDC dc, int width, int height) {
    const Skin& skin = CurrentSkin();
    const COLORREF dark = skin.colours.menuSideBarDark;
    const COLORREF light = skin.colours.menuSideBarLight;
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Brush border(CreateSolidBrush(dark));
    FrameRect(dc, &all, border.Get());
    RECT bar = {kSideBarInset, kSideBarInset, kSideBarInset + kSideBarWidth,
                height - kSideBarInset};
    GradientFillFunction gradient = Gradient();
    // Equal colours, no GradientFill, or a window 6 or fewer pixels tall (a bar with no height)
    // give a solid bar in the dark colour.
    if (dark == light || gradient == nullptr || bar.bottom <= bar.top) {
        FillRect(dc, &bar, border.Get());
        return;
    }
    TRIVERTEX corners[2] = {};
    corners[0].x = bar.left;
    corners[0].y = bar.top;
    // TRIVERTEX channels are 16-bit, so each 8-bit value is shifted into the high byte, e.g. 0xC0
    // becomes 0xC000.
    corners[0].Red = static_cast<COLOR16>(GetRValue(dark) << 8);
    corners[0].Green = static_cast<COLOR16>(GetGValue(dark) << 8);
    corners[0].Blue = static_cast<COLOR16>(GetBValue(dark) << 8);
    corners[1].x = bar.right;
    corners[1].y = bar.bottom;
    corners[1].Red = static_cast<COLOR16>(GetRValue(light) << 8);
    corners[1].Green = static_cast<COLOR16>(GetGValue(light) << 8);
    corners[1].Blue = static_cast<COLOR16>(GetBValue(light) << 8);
    // Vertices 0 and 1 are the bar's top-left and bottom-right corners; GRADIENT_FILL_RECT_V
    // blends from the top (dark) down to the bottom (light).
    GRADIENT_RECT rect = {0, 1};
    gradient(dc, corners, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

bool InstallMenuHook() {
    if (hook == nullptr) {
        // A CBT hook on this thread only, so menus of other threads are untouched; calling again
        // after success keeps the one hook.
        hook = SetWindowsHookExW(WH_CBT, HookProc, nullptr, GetCurrentThreadId());
    }
    return hook != nullptr;
}

void RemoveMenuHook() {
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
}
