#pragma once
// The skinned header of a SkinList: the ListHeader bitmap tiled, captions in
// the skin's small font with a divider after each, the skin's row height,
// and a menu to autosize, restore or hide columns.
#include <windows.h>

#include "shell/win/Wnd.h"

class SkinList;

class SkinHeader : public Wnd {
  public:
    explicit SkinHeader(SkinList& list) : list(list) {}
    int style = 0;  // 0 normal, 1 style "B"

    // Header menu commands.
    static constexpr int kAutosize = 1;
    static constexpr int kRestore = 2;
    static constexpr int kHide = 3;
    // Runs a header menu command (column: the clicked one, -1 none).
    void RunCommand(int command, int column);

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  private:
    void Paint(HDC dc);
    void ShowMenu(POINT screen);

    SkinList& list;
};
