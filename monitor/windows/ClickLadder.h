#pragma once
// The click-price ladder (kind 6): every price of the contract between its
// limits, one row per tick, the five best bid and ask volumes beside their
// prices; a double click in the buy or sell column trades at that row's
// price. The ladder keeps the last price in view (居中) but never moves while
// the pointer rests on it or a button is held, so a click lands on the price
// the user saw.
#include <memory>
#include <vector>

#include "shell/list/ListScrollBars.h"
#include "shell/list/SkinList.h"
#include "windows/LadderModel.h"
#include "windows/OrderPanelCore.h"

class ClickLadder : public OrderPanelCore {
  public:
    static constexpr int kCommandCentre = 37;

    ClickLadder(PageHost& host, PageNode& node, const WindowSettings& settings,
                TradingKernel& kernel);
    ~ClickLadder() override;

    void BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) override;
    void OnContextCommand(HWND clicked, int command) override;
    void OnQuoteChanged(int bits, const ContractRecord& contract) override;
    void OnMaxVolumeAnswer(const MaxVolumeEvent& answer) override;
    void OnOpenableChanged() override;

    const LadderState& State() const { return state_; }

  protected:
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    void CreateOwnControls() override;
    void PlaceOwnControls() override;
    void OnContractChanged() override;
    void ResetOwn() override;
    void TakeSelection(const ContractSelection& selection) override;
    PanelControl OwnControlOf(HWND focused) const override;
    HWND OwnControl(PanelControl control) const override;
    std::wstring OpenablePriceText() const override;
    void FlushQuotePaint() override;

  private:
    void Layout();
    void Rebuild();
    void Centre();
    void FollowLastPrice();
    void ToggleCentre();
    void RepaintRow(int row);
    void RepaintRows(const std::vector<int>& rows);
    void DrawRow(const DRAWITEMSTRUCT& item);
    void OnDoubleClick(int row, int column);
    void OnHotCell(int row, int column);
    void OnButton(int row, bool down);

    ListScrollBars bars_;  // before the list, which keeps pointers to them
    std::unique_ptr<SkinList> list_;
    LadderState state_;
    LadderCentring centring_;
    SkinnedCheck centre_;
    char armed_ = 0;
    int hotRow_ = -1;
    int hotColumn_ = -1;
    int32_t pressPrice_ = 0;
    std::vector<int> pendingRows_;  // rows quotes changed since the last paint
    bool pendingCentre_ = false;
    bool pressed_ = false;
};
