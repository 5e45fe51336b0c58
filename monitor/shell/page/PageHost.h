#pragma once
// What a page window asks of the page that holds it: where its requests go,
// to be made the active window, and to have the page painted again around it
// once it is laid out. The page frame is the host; the windows know no more
// of it.
#include <windows.h>

class PageWindow;

class PageHost {
  public:
    // The window that takes the posted requests (split, close, detach, kind).
    virtual HWND Handle() const = 0;
    virtual void Activate(PageWindow* window) = 0;
    // After the window's first layout: the borders and the other windows.
    virtual void WindowLaidOut(PageWindow* window) = 0;

  protected:
    ~PageHost() = default;
};
