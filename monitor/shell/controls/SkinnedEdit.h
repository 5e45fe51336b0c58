#pragma once
// The skinned edit field: a two-pixel frame (EditBorder outside, the Edit
// colour inside; three with the wide flag), the Edit background through its
// parent (SkinControlColour), an input mode, and an optional notification of
// left-button presses to the parent (WM_NOTIFY code -20).
#include <windows.h>

#include "shell/controls/EditInput.h"
#include "shell/controls/SkinnedControl.h"

constexpr UINT kEditPressed = static_cast<UINT>(-20);

class SkinnedEdit : public SkinnedControl {
  public:
    bool Attach(HWND edit, int inputFlags = 0, bool widerInnerFrame = false,
                bool notifyPress = false);
    void SetInputFlags(int flags) { inputFlags_ = flags; }

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  private:
    void PaintFrame();
    int FrameWidth() const { return widerInnerFrame_ ? 3 : 2; }

    int inputFlags_ = 0;
    bool widerInnerFrame_ = false;
    bool notifyPress_ = false;
};
