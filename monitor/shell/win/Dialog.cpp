// The dialog base: the thunk between user32 and the dialog objects.
#include "shell/win/Dialog.h"

#include <exception>

#include "shell/win/WindowObjects.h"
#include "shell/win/Wnd.h"

// Close first unhooks the object, so the messages that EndDialog or DestroyWindow send during
// destruction reach no virtual handler of a half-destroyed object.
Dialog::~Dialog() {
    Close();
}

void Dialog::Close() {
    if (hwnd == nullptr) {
        return;
    }
    // Forget clears hwnd and the table entries, so the handle and the mode are copied first. Once
    // the entries are gone, DialogProc finds no object and answers FALSE to the closing messages.
    HWND window = hwnd;
    const bool wasModal = modal;
    Forget();
    // The platform may already have destroyed the window, and then there is nothing left to end.
    if (IsWindow(window)) {
        if (wasModal) {
            // A modal dialog closed this way returns IDCANCEL to the caller of RunModal.
            EndDialog(window, IDCANCEL);
        } else {
            DestroyWindow(window);
        }
    }
}

void Dialog::Forget() {
    if (hwnd != nullptr) {
        DetachWindowObject(hwnd, WindowSlot::kDialog);
        DetachWindowObject(hwnd, WindowSlot::kModeless);
        hwnd = nullptr;
    }
}

INT_PTR Dialog::RunModal(HINSTANCE instance, int templateId, HWND parent) {
    // One object holds one window at a time. A second run while the dialog is open returns -1, the
    // same value DialogBoxParamW gives when it cannot make the dialog.
    if (hwnd != nullptr) {
        return -1;
    }
    // This must be set before the call, because DialogProc reads it at WM_INITDIALOG to decide
    // whether the window also goes into the kModeless slot.
    modal = true;
    // The object pointer travels as the init parameter and comes back as lParam of WM_INITDIALOG.
    // The call blocks until End or Close calls EndDialog.
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), parent, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

// The in-memory template is resolved against the executable's own module handle.
INT_PTR Dialog::RunModal(const DLGTEMPLATE* dialogTemplate, HWND parent) {
    if (hwnd != nullptr) {
        return -1;
    }
    modal = true;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, parent, DialogProc,
                                   reinterpret_cast<LPARAM>(this));
}

// By the time creation returns, WM_INITDIALOG has already set hwnd and attached the object.
bool Dialog::CreateModeless(HINSTANCE instance, int templateId, HWND parent) {
    if (hwnd != nullptr) {
        return false;
    }
    modal = false;
    return CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), parent, DialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

bool Dialog::CreateModeless(const DLGTEMPLATE* dialogTemplate, HWND parent) {
    if (hwnd != nullptr) {
        return false;
    }
    modal = false;
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, parent, DialogProc,
                                      reinterpret_cast<LPARAM>(this)) != nullptr;
}

// The table entries stay in place here. They are removed by Forget when WM_NCDESTROY reaches
// DialogProc, which happens inside DestroyWindow, or later for a modal dialog once EndDialog lets
// the dialog loop finish.
void Dialog::End(INT_PTR code) {
    if (hwnd == nullptr) {
        return;
    }
    if (modal) {
        EndDialog(hwnd, code);
    } else {
        DestroyWindow(hwnd);
    }
}

bool Dialog::IsModelessMessage(MSG* message) {
    HWND top = message->hwnd;
    // Climbs from the window that got the message past every WS_CHILD ancestor. Only a top window
    // found in the kModeless slot is offered to IsDialogMessageW, so plain windows and modal
    // dialogs pass through untouched.
    while (top != nullptr && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD) != 0) {
        top = GetParent(top);
    }
    return top != nullptr && WindowObject(top, WindowSlot::kModeless) != nullptr &&
           IsDialogMessageW(top, message);
}

bool Dialog::OnCommand(int id, int /*code*/, HWND /*control*/) {
    // Enter and Escape end a dialog unless a derived class says otherwise.
    if (id == IDOK || id == IDCANCEL) {
        End(id);
        return true;
    }
    return false;
}

bool Dialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        // TRUE lets the dialog manager set the default focus.
        case WM_INITDIALOG:
            *result = OnInitDialog() ? TRUE : FALSE;
            return true;
        case WM_COMMAND:
            *result = TRUE;
            return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        case WM_NOTIFY: {
            LRESULT notifyResult = 0;
            if (!OnNotify(reinterpret_cast<NMHDR*>(lParam), &notifyResult)) {
                return false;
            }
            // A dialog procedure cannot return a WM_NOTIFY value directly. The value goes into
            // DWLP_MSGRESULT, and TRUE marks the message as handled.
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, notifyResult);
            *result = TRUE;
            return true;
        }
        case WM_TIMER:
            *result = TRUE;
            return OnTimer(wParam);
        case WM_DESTROY:
            OnDestroy();
            // OnDestroy runs for its side effects only; the dialog manager still gets the message.
            return false;
        default:
            return false;
    }
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This is the first point at which the object is known. Messages sent earlier find no table
    // entry and get FALSE below.
    if (message == WM_INITDIALOG) {
        Dialog* object = reinterpret_cast<Dialog*>(lParam);
        if (object == nullptr) {
            return FALSE;
        }
        object->hwnd = window;
        AttachWindowObject(window, WindowSlot::kDialog, object);
        if (!object->modal) {
            // Only modeless dialogs go into this slot, which is the one IsModelessMessage checks.
            AttachWindowObject(window, WindowSlot::kModeless, object);
        }
    }
    Dialog* object = static_cast<Dialog*>(WindowObject(window, WindowSlot::kDialog));
    if (object == nullptr) {
        return FALSE;
    }
    INT_PTR result = FALSE;
    bool handled = false;
    try {
        handled = object->OnMessage(message, wParam, lParam, &result);
    } catch (const std::exception& failure) {
        ReportWindowFailure(failure.what());
        handled = false;
    } catch (...) {
        ReportWindowFailure("unknown");
        handled = false;
    }
    // WM_NCDESTROY is the last message the window receives. After OnMessage has seen it, the
    // object is unhooked and hwnd is null, so a later Close or the destructor does nothing.
    if (message == WM_NCDESTROY) {
        object->Forget();
        return FALSE;
    }
    return handled ? result : FALSE;
}
