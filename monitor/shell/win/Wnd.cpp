// The window base: the thunks between user32 and the objects.
#include "shell/win/Wnd.h"

#include <exception>

#include "shell/win/WindowObjects.h"

namespace {

// The object pointer lives outside the window (WindowObjects), so that
// subclassed standard controls keep their GWLP_USERDATA for their own use.
int failureCount = 0;

}  // namespace

// Each call counts once and writes one debugger line made of three strings: a fixed prefix, the
// text it was given, and a newline.
void ReportWindowFailure(const char* where) {
    ++failureCount;
    OutputDebugStringA("Kestrel: unexpected failure in window handler: ");
    OutputDebugStringA(where);
    OutputDebugStringA("\n");
}

int WindowFailureCount() {
    return failureCount;
}

Wnd::~Wnd() {
    Destroy();
}

// The object is unhooked before destruction: the original procedure of a subclassed control goes
// back and the table entry is removed, so the destroy messages never reach this object's handlers.
void Wnd::Destroy() {
    if (hwnd == nullptr) {
        return;
    }
    HWND window = hwnd;
    Forget();
    if (IsWindow(window)) {
        DestroyWindow(window);
    }
}

void Wnd::Forget() {
    if (hwnd == nullptr) {
        return;
    }
    DetachWindowObject(hwnd, WindowSlot::kWnd);
    if (original != nullptr) {
        // Restoring the saved procedure hands the control back to its own code; original is
        // cleared so it cannot be restored twice.
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        original = nullptr;
    }
    hwnd = nullptr;
}

bool Wnd::RegisterClass(const wchar_t* className, UINT classStyle, HBRUSH background,
                        HCURSOR cursor) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = cursor != nullptr ? cursor : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    // Registering the same class a second time fails with ERROR_CLASS_ALREADY_EXISTS, which counts
    // as success here.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Wnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x,
                 int y, int width, int height, HWND parent, UINT_PTR menuOrId) {
    if (hwnd != nullptr) {
        return false;
    }
    // this is passed as the creation parameter. WindowProc reads it at WM_NCCREATE and sets hwnd
    // before CreateWindowExW returns.
    HWND window =
        CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(menuOrId), GetModuleHandleW(nullptr), this);
    // Comparing with hwnd proves the object was attached during creation. A class whose procedure
    // is not WindowProc never sets hwnd, so this returns false even though a window exists.
    return window != nullptr && window == hwnd;
}

bool Wnd::Subclass(HWND existing) {
    // A window already owned by another Wnd is refused, because a second owner would overwrite the
    // table entry.
    if (hwnd != nullptr || existing == nullptr ||
        WindowObject(existing, WindowSlot::kWnd) != nullptr) {
        return false;
    }
    hwnd = existing;
    // The object is attached before the procedure is swapped, so the first message through
    // SubclassProc already finds it.
    AttachWindowObject(existing, WindowSlot::kWnd, this);
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(existing, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    return original != nullptr;
}

Wnd* Wnd::FromHandle(HWND window) {
    return static_cast<Wnd*>(WindowObject(window, WindowSlot::kWnd));
}

LRESULT Wnd::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (original != nullptr) {
        return CallWindowProcW(original, hwnd, message, wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Wnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_CREATE:
            // When OnCreate declines, the message is left unhandled and DefaultProc answers
            // WM_CREATE.
            if (!OnCreate()) {
                return false;
            }
            *result = 0;
            return true;
        case WM_PAINT:
            *result = 0;
            return OnPaint();
        case WM_SIZE:
            *result = 0;
            return OnSize(LOWORD(lParam), HIWORD(lParam));
        case WM_COMMAND:
            *result = 0;
            return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        case WM_NOTIFY:
            *result = 0;
            // OnNotify may replace the preset 0 with its own result.
            return OnNotify(reinterpret_cast<NMHDR*>(lParam), result);
        case WM_TIMER:
            *result = 0;
            return OnTimer(wParam);
        case WM_DESTROY:
            OnDestroy();
            // OnDestroy runs for its side effects; the message still goes on to DefaultProc.
            return false;
        default:
            return false;
    }
}

LRESULT Wnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle is copied because Forget during WM_NCDESTROY clears hwnd while the platform calls
    // below still need it.
    HWND window = hwnd;
    LRESULT result = 0;
    bool handled = false;
    try {
        handled = OnMessage(message, wParam, lParam, &result);
    } catch (const std::exception& failure) {
        ReportWindowFailure(failure.what());
        handled = false;
    } catch (...) {
        ReportWindowFailure("unknown");
        handled = false;
    }
    if (message == WM_NCDESTROY) {
        // The last message: the platform's handling first, then the object
        // lets go of the handle it no longer has.
        WNDPROC previous = original;
        Forget();
        // previous is read before Forget, because Forget clears original and puts the old
        // procedure back.
        if (previous != nullptr) {
            return CallWindowProcW(previous, window, message, wParam, lParam);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return handled ? result : DefaultProc(message, wParam, lParam);
}

LRESULT CALLBACK Wnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries lpCreateParams. Any message before it finds no
    // object and goes to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        Wnd* object = static_cast<Wnd*>(create->lpCreateParams);
        // A window of this class created with a null parameter never gets an object and is handled
        // by DefWindowProcW throughout.
        if (object != nullptr) {
            object->hwnd = window;
            AttachWindowObject(window, WindowSlot::kWnd, object);
        }
    }
    Wnd* object = FromHandle(window);
    if (object == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return object->Dispatch(message, wParam, lParam);
}

LRESULT CALLBACK Wnd::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Wnd* object = FromHandle(window);
    if (object == nullptr) {
        // Unhooked while a message was on its way: nothing left to forward to
        // but the class procedure.
        return CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC)),
                               window, message, wParam, lParam);
    }
    return object->Dispatch(message, wParam, lParam);
}
