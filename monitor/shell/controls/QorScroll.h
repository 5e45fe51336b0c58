#pragma once
// "QorScroll": the skinned scroll bar of the lists. It posts the platform's
// scroll codes to its target (WM_HSCROLL / WM_VSCROLL) on clicks, repeats them
// while the button is held, and scrolls the target directly (LVM_SCROLL) while
// the thumb is dragged. Mode 2 is the corner square between two bars.
#include <windows.h>

#include "shell/controls/ScrollGeometry.h"
#include "shell/win/Wnd.h"

class QorScroll : public Wnd {
  public:
    enum Mode { kHorizontal = 0, kVertical = 1, kCorner = 2 };

    static constexpr UINT_PTR kRepeatTimer = 1;
    static constexpr UINT kRepeatMs = 100;
    static constexpr DWORD kRepeatDelayMs = 500;

    bool Create(HWND parent, HWND target, Mode mode, const RECT& rect, int id = 0);

    // Stores the values when any differs, recomputes the regions and repaints.
    // Returns whether "page < maximum - minimum" changed (show or hide the bar).
    bool SetScrollState(const ScrollState& state);

    const ScrollState& State() const { return state_; }
    const ScrollRegions& Regions() const { return regions_; }
    int PressedRegion() const { return pressedRegion_; }
    Mode GetMode() const { return mode_; }

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnPaint() override;
    bool OnSize(int width, int height) override;
    bool OnTimer(UINT_PTR id) override;

  private:
    void Recompute();
    int Along(LPARAM lParam) const;
    int Length() const { return mode_ == kHorizontal ? width_ : height_; }
    void PostCode(int code);
    void OnButtonDown(LPARAM lParam);
    void OnDrag(LPARAM lParam);
    void OnButtonUp();
    int TargetRowHeight() const;
    void ShowMenu(LPARAM lParam);
    void PaintBar(HDC dc);

    HWND target_ = nullptr;
    Mode mode_ = kVertical;
    ScrollState state_;
    ScrollRegions regions_;
    int width_ = 0;
    int height_ = 0;
    int pressedRegion_ = kRegionNone;
    int pressPosition_ = 0;
    int pressCoordinate_ = 0;
    int appliedDelta_ = 0;
    int repeatCode_ = -1;
    UINT_PTR repeatTimer_ = 0;
    DWORD pressTick_ = 0;
};
