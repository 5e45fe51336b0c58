#pragma once
// The skinned check box and radio button: the skin's tick bitmap at the left,
// the caption drawn by the parent (WM_DRAWITEM) or by the control itself.
#include <windows.h>

#include "shell/controls/SkinnedControl.h"

class SkinnedCheck : public SkinnedControl {
  public:
    // 0 normal, 1 hot, 2 pressed, 3 disabled.
    int State() const;
    bool Ticked() const;
    bool IsRadio() const;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnPaint() override;

  private:
    void PaintTo(HDC dc);
};
