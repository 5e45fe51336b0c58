#pragma once
// "ETip": the small tooltip window of cells and the status bar. A transparent
// child of its owner, shown without activation; it never swallows a click.
#include <windows.h>

#include <string>

#include "shell/win/Wnd.h"

class ETip : public Wnd {
  public:
    enum Mode { kOneLine = 0, kLines = 1 };  // kLines: lines separated by "\n"
    static constexpr size_t kMaxText = 1023;

    // Shows the text at the position (the owner's client coordinates). Made on
    // first use, re-parented when the owner changes; an empty text hides it.
    void ShowTip(POINT position, const wchar_t* text, HWND owner, bool hideOnHover,
                 Mode mode = kOneLine);
    void Hide();
    bool Visible() const { return hwnd != nullptr && IsWindowVisible(hwnd); }
    const std::wstring& Text() const { return text_; }

    // The size the text needs in the skin font.
    SIZE Measure(HDC dc) const;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnPaint() override;

  private:
    void PaintTo(HDC dc);

    std::wstring text_;
    Mode mode_ = kOneLine;
    bool hideOnHover_ = false;
};
