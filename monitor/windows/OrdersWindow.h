#pragma once
// The orders window (kind 3): the current account's orders newest first, on
// the tab 可撤 only those that can still be cancelled, on 当日委托 all of the
// day's. The administrator cancels one order (double click), the selected
// ones, those of a side or all, and re-prices the selected ones at the
// opposite or the queue price through cancel-and-replace tasks. Nothing is
// cancelled for a main account.
#include "shell/list/TableWindow.h"
#include "windows/ActionButtons.h"
#include "windows/InkedTableModel.h"
#include "windows/OrderTable.h"

class OrdersWindow : public TableWindow {
  public:
    OrdersWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                 TradingKernel& kernel);
    ~OrdersWindow() override;

    void OnOrdersChanged(int index) override;
    void ApplyFonts() override;
    void BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) override;
    void OnContextCommand(HWND clicked, int command) override;

    const OrderTable& Table() const { return table_; }

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void FillModel() override;
    void OnRowClick(int row) override;
    void OnRowDoubleClick(int row) override;
    void OnTabChanged(int tab) override;
    void LayoutControls(const RECT& client, int tabLeft, RECT* listArea) override;

  private:
    const RecordList<OrderRecord>* Orders() const;
    // The refusal for a main account; true when the account may cancel.
    bool MayCancel();
    void Refill();
    // Cancels one order by hand; false (after telling) when the bridge refused.
    bool CancelOne(const OrderRecord& order);
    void CancelSelected();
    void CancelSide(CancelSide side);
    void Reprice(bool queuePrice);
    void FocusList();
    int Box(const wchar_t* text, const wchar_t* caption, UINT flags);

    OrderTable table_;
    InkedTableModel<OrderTable> model_;
    ActionButtons buttons_;
};
