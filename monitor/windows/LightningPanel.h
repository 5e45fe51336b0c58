#pragma once
// The lightning order panel (kind 5): the contract's five-level book with its
// limits, a price edit with the price words, and the buy and sell faces that
// show the price they would trade at. A click on a price takes it, a double
// click (DblclkToOrder) trades at it.
#include "windows/OrderBook.h"
#include "windows/OrderPanelCore.h"

class LightningPanel : public OrderPanelCore {
  public:
    LightningPanel(PageHost& host, PageNode& node, const WindowSettings& settings,
                   TradingKernel& kernel);

    void OnQuoteChanged(int bits, const ContractRecord& contract) override;
    void OnMaxVolumeAnswer(const MaxVolumeEvent& answer) override;
    void OnOpenableChanged() override;

    const Book& Cells() const { return book_; }

  protected:
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    void CreateOwnControls() override;
    void PlaceOwnControls() override;
    void OnContractChanged() override;
    void ResetOwn() override;
    void TakeSelection(const ContractSelection& selection) override;
    void ShowOwnSelector() override;
    PanelControl OwnControlOf(HWND focused) const override;
    HWND OwnControl(PanelControl control) const override;
    std::wstring OpenablePriceText() const override;
    void FlushQuotePaint() override;

  private:
    std::wstring PriceText() const;
    void SetPriceText(const std::wstring& text);
    void Refresh();
    void InvalidateCell(int cell);
    void PaintBook(HDC dc);
    void DrawFace(const DRAWITEMSTRUCT& item);
    // The cell (0..11) or maximum label (100 sell, 101 buy) under a point, or -1.
    int HitTest(POINT point) const;
    void Trade(char direction);

    SkinnedEdit priceEdit_;
    SkinnedSpin priceSpin_;
    SkinnedButton buy_;
    SkinnedButton sell_;
    Book book_;
    RECT priceRects_[kBookCells] = {};
    RECT volumeRects_[kBookCells] = {};
    int hot_ = -1;
    bool tracking_ = false;
    std::wstring buyPrice_;
    std::wstring sellPrice_;
};
