#pragma once
// The buttons of the trading lists: up to four along the top, left of the
// tab row, and three tall ones down the right edge below it. The top ones
// keep their order from the left, 4 pixels apart, and stop at the first one
// that would reach the tab row; the side ones share the height below the tab
// row (none, the last alone, the first two, or all three).
#include <windows.h>

#include <string>

#include "shell/controls/SkinnedButton.h"

class ActionButtons {
  public:
    static constexpr int kTop = 4;
    static constexpr int kSide = 3;

    // Creates the buttons with their ids and captions (a null caption: the
    // top button is labelled later).
    void Create(HWND parent, const int (&topIds)[kTop], const wchar_t* const (&topCaptions)[kTop],
                const int (&sideIds)[kSide], const wchar_t* const (&sideCaptions)[kSide]);

    // True when the caption changed (and with it the button's width).
    bool SetTop(int index, const std::wstring& caption, bool enabled);
    std::wstring TopText(int index) const;
    bool TopEnabled(int index) const;
    void SetFont(HFONT font);

    // Places the buttons in the client area whose tab row starts at tabLeft
    // and is tabHeight high (or hides them all); the list takes what is left
    // of listArea.
    void Place(const RECT& client, int tabLeft, int tabHeight, bool shown, RECT* listArea);

  private:
    HWND Top(int index) const { return top_[index].Handle(); }
    int TopWidth(int index) const;

    SkinnedButton top_[kTop];
    SkinnedButton side_[kSide];
    HFONT font_ = nullptr;
};
