#pragma once
// The skinned list box: its one-pixel frame in the skin's ListBorder colour.
#include <windows.h>

#include "shell/controls/SkinnedControl.h"

class SkinnedListBox : public SkinnedControl {
  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
