#pragma once
// The dialog base: a dialog built from a template (a resource or one in
// memory), modal or modeless. The static procedure stores the object at
// WM_INITDIALOG and forwards to the virtual OnMessage; nothing thrown by a
// handler unwinds through user32.
#include <windows.h>

class Dialog {
  public:
    Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    // Unhooks the object, then destroys a modeless dialog that is still open.
    // A derived dialog whose members are windows or are read by its handlers
    // calls Close first in its own destructor: by the time this one runs, its
    // members are gone while the window could still reach its handlers.
    virtual ~Dialog();

    // Runs the dialog modally; returns the code given to End, or -1 when the
    // dialog could not be made.
    INT_PTR RunModal(HINSTANCE instance, int templateId, HWND parent);
    INT_PTR RunModal(const DLGTEMPLATE* dialogTemplate, HWND parent);

    // Creates the dialog modeless; the caller's message loop must pass its
    // messages through IsDialogMessage (see IsModelessMessage).
    bool CreateModeless(HINSTANCE instance, int templateId, HWND parent);
    bool CreateModeless(const DLGTEMPLATE* dialogTemplate, HWND parent);

    // Ends a modal dialog with the code, or destroys a modeless one.
    void End(INT_PTR code);
    // Unhooks the object and closes the dialog if it is still open.
    void Close();

    HWND Handle() const { return hwnd; }
    HWND Item(int id) const { return GetDlgItem(hwnd, id); }
    bool IsModal() const { return modal; }

    // For a message loop with modeless dialogs: whether one of them took the message.
    static bool IsModelessMessage(MSG* message);

  protected:
    // Returns true and sets *result when it handled the message (the value a
    // dialog procedure returns; SetWindowLongPtr(DWLP_MSGRESULT) for others).
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);

    // Named handlers; each returns whether it handled the message.
    // OnInitDialog returns whether the platform should set the focus.
    virtual bool OnInitDialog() { return true; }
    virtual bool OnCommand(int id, int code, HWND control);
    virtual bool OnNotify(NMHDR* /*header*/, LRESULT* /*result*/) { return false; }
    virtual bool OnTimer(UINT_PTR /*id*/) { return false; }
    virtual void OnDestroy() {}

    HWND hwnd = nullptr;

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Forget();

    bool modal = false;
};
