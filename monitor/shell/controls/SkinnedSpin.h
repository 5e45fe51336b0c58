#pragma once
// The skinned up-down control: the skin's spin bitmap stretched over it,
// chosen by the pressed half, the pointer and the enabled state.
#include <windows.h>

#include "shell/controls/SkinnedControl.h"

class SkinnedSpin : public SkinnedControl {
  public:
    // 0 normal, 1 upper half pressed, 2 lower half pressed or pointer over it, 5 disabled.
    int State() const;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnPaint() override;

  private:
    void PaintTo(HDC dc);
    int HalfAt(int y) const;

    int pressedHalf_ = 0;  // 0 none, 1 upper, 2 lower
    int pointerHalf_ = 0;
};
