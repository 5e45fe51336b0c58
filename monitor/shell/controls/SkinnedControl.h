#pragma once
// The common part of the skinned standard controls: a subclassed control
// that keeps a hot flag while the pointer is over it and redraws itself on
// text and enable changes with redrawing suspended, so that the platform's
// own drawing never flickers through.
#include <windows.h>

#include <functional>

#include "shell/win/Wnd.h"

class SkinnedControl : public Wnd {
  public:
    bool Attach(HWND control) { return Subclass(control); }
    bool Hot() const { return hot_; }

    // A parent that moves the focus with the keys sees them before the
    // control and the dialog do: `wants` says which keys it takes (the
    // dialog then leaves them to the control), `handle` acts on one and
    // returns whether it was consumed.
    struct KeyFilter {
        std::function<bool(UINT key)> wants;
        std::function<bool(UINT key)> handle;
    };
    void SetKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

  protected:
    // Handles hot tracking and the quiet redraws; the rest goes to the base.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The key filter's part: true when it took the message. Controls that
    // handle keys themselves call it first.
    bool FilterKey(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Calls the platform's handling, then repaints with our drawing.
    LRESULT DefaultThenRepaint(UINT message, WPARAM wParam, LPARAM lParam);
    // The font the control was given (WM_SETFONT), else the skin's text font.
    HFONT ControlFont() const;

  private:
    bool hot_ = false;
    KeyFilter keyFilter_;
};

// For parents of skinned controls (WM_CTLCOLOR...): text and background
// colours and brushes of the skin. Returns whether it handled the message.
bool SkinControlColour(UINT message, WPARAM wParam, LRESULT* result);
