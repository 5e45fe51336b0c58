#pragma once
// The skinned push button. It asks its parent to draw it (WM_DRAWITEM with
// the state in itemData) and draws itself with DrawSkinnedButton when the
// parent does not; then the focus rectangle.
#include <windows.h>

#include "shell/controls/SkinnedControl.h"

enum SkinButtonState {
    kButtonNormal = 0,
    kButtonHot = 1,
    kButtonPressed = 2,
    kButtonDisabled = 3,
    kButtonDefault = 4,
};

class SkinnedButton : public SkinnedControl {
  public:
    int State() const;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnPaint() override;

  private:
    void PaintTo(HDC dc);
};

// A button face: horizontal parts when at least as wide as high, else
// vertical parts with the caption one character a line.
void DrawSkinnedButton(HDC dc, const RECT& rect, int state, const wchar_t* caption, HFONT font);
