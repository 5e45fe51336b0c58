// The kernel's hidden window: receives the bridge's events and the timers.
#include "kernel/TradingKernel.h"

namespace {

constexpr const wchar_t* kKernelWindowClass = L"QorKernel";

}  // namespace

// A class already registered is accepted, so Create can run again in the same process. The
// kernel's pointer is passed as the creation parameter that WindowProc stores.
bool TradingKernel::Create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = kKernelWindowClass;
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        createState = kCreateNoWindow;
        return false;
    }
    // A zero-sized popup without WS_VISIBLE stays hidden; it exists only to receive timer and
    // bridge messages.
    window = CreateWindowExW(0, kKernelWindowClass, kKernelWindowClass, WS_POPUP, 0, 0, 0, 0,
                             nullptr, nullptr, instance, this);
    if (window == nullptr) {
        createState = kCreateNoWindow;
        return false;
    }
    return true;
}

LRESULT CALLBACK TradingKernel::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is where the creation parameter first arrives. Messages before it find no kernel
    // and go straight to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    TradingKernel* kernel =
        reinterpret_cast<TradingKernel*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (kernel != nullptr) {
        switch (message) {
            case WM_TIMER:
                kernel->OnTimer(wParam);
                return 0;
            case kBridgeEventMessage:
                // The low word holds the event kind. The high word is the channel read as a signed
                // short, so 0xFFFF arrives as -1. The queued kind drains the bridge's queue
                // instead.
                if (LOWORD(wParam) == BRIDGE_EV_QUEUED) {
                    kernel->TakeQueuedEvents();
                } else {
                    kernel->OnBridgeEvent(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                                          lParam);
                }
                return 0;
            default:
                break;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
