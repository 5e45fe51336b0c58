#pragma once
// The trade details window (kind 4): the current account's positions, the
// day's orders and the day's trades on three tabs, and the window from which
// the administrator acts on a main account through its sub-accounts: a main
// account's position opens the pop-up of the sub-accounts holding it (column
// "明细"), cancelling a main account's order cancels the sub-account orders
// it copies, and 强平 / 全部强平 close at the limit price the positions of
// the account or of the main account's sub-accounts.
#include "shell/controls/SkinnedButton.h"
#include "shell/controls/SkinnedCheck.h"
#include "shell/list/TableWindow.h"
#include "windows/InkedTableModel.h"
#include "windows/OrderTable.h"
#include "windows/PositionTable.h"
#include "windows/TradeTable.h"

class TradeDetailsWindow : public TableWindow {
  public:
    TradeDetailsWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                       TradingKernel& kernel);
    ~TradeDetailsWindow() override;

    void OnOrdersChanged(int index) override;
    void OnTradesChanged(int index) override;
    void OnPositionsChanged(int change, int index) override;
    void OnLocatePosition(int index) override;
    void OnQuoteChanged(int bits, const ContractRecord& contract) override;
    void ApplyFonts() override;
    void BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) override;
    void OnContextCommand(HWND clicked, int command) override;

    const OrderTable& Orders() const { return orderTable_; }
    const TradeTable& Trades() const { return tradeTable_; }
    const PositionTable& Positions() const { return positionTable_; }

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    void FillModel() override;
    void OnCellClick(int row, int column) override;
    void OnRowDoubleClick(int row) override;
    void OnTabChanged(int tab) override;
    void LayoutControls(const RECT& client, int tabLeft, RECT* listArea) override;
    std::wstring ExportName(int list) const override;

  private:
    // The positions list: column 12 reads "点击查看" while a main account is shown.
    class PositionsModel : public InkedTableModel<PositionTable> {
      public:
        PositionsModel(const PositionTable& table, const bool& mainShown);
        std::wstring Cell(int row, int column) const override;

      private:
        const bool& mainShown_;
    };

    bool IsMain() const;
    const ContractRecord* Contract(const char* instrument) const;
    // The tables anew from the account's lists; the Fill* below also show them.
    void FillOrderTable();
    void FillTradeTable();
    void FillPositionTable();
    void FillOrders();
    void FillTrades();
    void FillPositions();
    // The lists' place and the controls of the tab.
    void ShowTab(int tab);
    void FocusList();

    // Cancelling.
    void CancelSelected();
    void CancelAll();
    // A main account's orders by their sub-account copies; the outcome as
    // for the selected orders.
    void CancelCopies(const std::vector<int>& mainOrders, bool confirmed);

    // Force close of the selected (all false) or of all positions.
    void ForceClose(bool all);

    OrderTable orderTable_;
    InkedTableModel<OrderTable> orderModel_;
    TradeTable tradeTable_;
    InkedTableModel<TradeTable> tradeModel_;
    PositionTable positionTable_;
    bool mainShown_ = false;
    PositionsModel positionModel_;
    int tradeList_ = -1;
    int positionList_ = -1;
    SkinnedButton buttons_[4];
    SkinnedCheck radios_[4];
};
