#pragma once
// "QorStatusBar": the right part of the main window's bottom bar: the clocks
// of the four exchanges and the trading and quote connection icons, with a
// tooltip over each box.
#include <windows.h>

#include "shell/controls/ETip.h"
#include "shell/controls/StatusSource.h"
#include "shell/win/Wnd.h"

class QorStatusBar : public Wnd {
  public:
    static constexpr int kBoxes = 6;  // clocks 1..4, trading icon, quote icon

    ~QorStatusBar() override { Destroy(); }  // before its own tooltip goes

    // tip: the main window's shared tooltip (null: the bar keeps its own).
    bool Create(HWND parent, const RECT& rect, const StatusSource* source, ETip* tip, int id = 0);

    void RepaintAll();
    void RepaintClocks();

    // Box i in client coordinates (fixed offsets from the right edge).
    RECT BoxRect(int box) const;
    int Hovered() const { return hovered_; }
    // The clock text colour of exchange 0..3 now.
    COLORREF ClockColour(int exchange) const;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnPaint() override;
    bool OnSize(int width, int height) override;

  private:
    void MeasureBoxes();
    void PaintTo(HDC dc);
    int BoxAt(POINT point) const;
    void ShowBoxTip(int box);

    const StatusSource* source_ = nullptr;
    ETip ownTip_;
    ETip* tip_ = nullptr;
    int offsets_[kBoxes + 1] = {};  // distance of each box's left edge from the right edge
    int width_ = 0;
    int height_ = 0;
    int hovered_ = -1;
    bool tracking_ = false;
};
