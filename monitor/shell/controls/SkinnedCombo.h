#pragma once
// The skinned combo box: after the platform's drawing, the skin's frame
// (EditBorder, then the Edit colour) and the drop-down button bitmap; the
// mouse wheel can be turned off per box.
#include <windows.h>

#include "shell/controls/SkinnedControl.h"

class SkinnedCombo : public SkinnedControl {
  public:
    bool Attach(HWND combo, bool wheelDisabled = false);
    // 0 normal, 1 hot, 2 pressed (dropped), 3 disabled.
    int ButtonState() const;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  private:
    void PaintOver(HDC dc);

    bool wheelDisabled_ = false;
};
