#pragma once
// The window base: one object owns one HWND. The static procedure stores the
// object at WM_NCCREATE and forwards every message to the virtual OnMessage,
// which decodes it and calls the named handlers. Nothing thrown by a handler
// unwinds through user32: the procedure catches it and reports it.
#include <windows.h>

class Wnd {
  public:
    Wnd() = default;
    Wnd(const Wnd&) = delete;
    Wnd& operator=(const Wnd&) = delete;
    // Unhooks the object first, then destroys the window, so that no virtual
    // handler runs on a half-destroyed object. A derived window whose members
    // are windows or are read by its handlers calls Destroy first in its own
    // destructor: by the time this one runs, its members are gone.
    virtual ~Wnd();

    // Registers a window class whose procedure is this base's (once per
    // process; registering again is not a failure).
    static bool RegisterClass(const wchar_t* className, UINT classStyle = CS_DBLCLKS,
                              HBRUSH background = nullptr, HCURSOR cursor = nullptr);

    // Creates the window of a class registered through RegisterClass.
    bool Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x,
                int y, int width, int height, HWND parent, UINT_PTR menuOrId = 0);

    // Takes over an existing window (a standard control) by subclassing it:
    // its messages reach OnMessage first, the rest go to its own procedure.
    bool Subclass(HWND existing);

    void Destroy();

    HWND Handle() const { return hwnd; }
    int ControlId() const { return GetDlgCtrlID(hwnd); }

    // The object stored in a window created or subclassed by this base.
    static Wnd* FromHandle(HWND window);

  protected:
    // Decodes a message; returns true and sets *result when it was handled.
    // Derived classes handle their own messages and call the base for the rest.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Named handlers; each returns whether it handled the message.
    virtual bool OnCreate() { return false; }
    virtual bool OnPaint() { return false; }
    virtual bool OnSize(int /*width*/, int /*height*/) { return false; }
    virtual bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
    virtual bool OnNotify(NMHDR* /*header*/, LRESULT* /*result*/) { return false; }
    virtual bool OnTimer(UINT_PTR /*id*/) { return false; }
    virtual void OnDestroy() {}

    // The platform's handling of a message (the original procedure of a
    // subclassed control, else DefWindowProc).
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd = nullptr;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void Forget();

    WNDPROC original = nullptr;  // set for subclassed controls
};

// Called when a handler threw: writes the failure to the debugger output and
// counts it, so that tests can see it.
void ReportWindowFailure(const char* where);
int WindowFailureCount();
