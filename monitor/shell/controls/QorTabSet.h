#pragma once
// "QorTabSet": a row of tabs (the page tabs and the tab rows of windows).
// It keeps the items, the selected and the hot one, lays them out, tells its
// parent about selections (WM_NOTIFY -551 / -552) and asks the parent to draw
// it (WM_DRAWITEM with its id); DrawBottomTabSet / DrawTopTabSet do that.
#include <windows.h>

#include <vector>

#include "WindowMessages.h"
#include "shell/win/Wnd.h"

class QorTabSet : public Wnd {
  public:
    static constexpr int kCaptionLength = 31;

    bool Create(HWND parent, int id, const RECT& rect);

    void AddItem(const wchar_t* caption);
    void Clear();
    // Selects the item; with notify, sends -551 when it changed and -552
    // when it was selected already.
    void Select(int index, bool notify);
    int PreferredWidth();
    // The item's rectangle, full height; false when there is no such item.
    bool ItemRect(int index, RECT* rect);

    // 0: each item as wide as its caption in TextSmall plus 30 pixels.
    void SetFixedWidth(int width);
    void SetMargin(int pixels);
    void SetRightAligned(bool right);

    int Count() const { return static_cast<int>(items_.size()); }
    const wchar_t* Caption(int index) const { return items_[index].caption; }
    int Selected() const { return selected_; }
    int Hot() const { return hot_; }
    int ItemAt(int x);
    // The item drawn as under the mouse (-1 none); the mouse sets it too.
    void SetHot(int index);

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnPaint() override;
    bool OnSize(int width, int height) override;

  private:
    struct Item {
        wchar_t caption[kCaptionLength + 1];
        int width;  // 0: not measured yet
    };
    int ItemWidth(int index);
    void PaintTo(HDC dc);
    void Notify(UINT code);

    std::vector<Item> items_;
    int fixedWidth_ = 0;
    int margin_ = 0;
    bool rightAligned_ = false;
    int selected_ = -1;
    int hot_ = -1;
    int width_ = 0;
    int height_ = 0;
    bool tracking_ = false;
};

// Drawing of a tab set by its parent (in WM_DRAWITEM). Bottom style: the page
// tabs (pageTabs: StatusBar.bmp behind, a drop-down mark on the first item)
// and the tabs inside windows; top style: the tab row of list windows.
void DrawBottomTabSet(QorTabSet& tabs, HDC dc, const RECT& client, bool pageTabs);
void DrawTopTabSet(QorTabSet& tabs, HDC dc, const RECT& client);
