#pragma once
// The three "QorScroll" controls that stand in for a list's own scroll bars:
// vertical and horizontal bars mirroring the list (SkinList passes them its
// scroll state) and the corner square shown when both are needed. Place
// frames the list in an area the way every list window does: the list fills
// it, narrowed by ScrollWidth on the right while the vertical range exceeds a
// page and shortened by ScrollWidth at the bottom while the horizontal one
// does; the bars take those strips; bars that are not needed are hidden.
#include <windows.h>

#include "shell/controls/QorScroll.h"

class ListScrollBars {
  public:
    // Creates the bars, hidden, as children of owner scrolling the list control.
    bool Create(HWND owner, HWND list);

    QorScroll* Horizontal() { return &horizontal; }
    QorScroll* Vertical() { return &vertical; }
    const QorScroll& Corner() const { return corner; }

    // Moves the list and the bars into area (owner's client coordinates).
    void Place(const RECT& area);
    // The bars out of sight, with the list they serve.
    void Hide();

  private:
    HWND list = nullptr;
    QorScroll horizontal;
    QorScroll vertical;
    QorScroll corner;
};
