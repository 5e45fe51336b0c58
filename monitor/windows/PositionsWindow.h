#pragma once
// The positions window (kind 2): the current account's positions, and the
// quick close: four buttons closing a fixed number of lots, 30 %, 50 % or
// 100 % of the selected position (relabelled from the selection), and three
// closing all long, all short or all positions. Every close becomes tasks of
// the task engine. A click announces the contract to the order panels, a
// double click also the closing side and lots. Nothing is closed for a main
// account.
#include "shell/list/TableWindow.h"
#include "windows/ActionButtons.h"
#include "windows/InkedTableModel.h"
#include "windows/PositionTable.h"

class PositionsWindow : public TableWindow {
  public:
    PositionsWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                    TradingKernel& kernel);
    ~PositionsWindow() override;

    void OnPositionsChanged(int change, int index) override;
    void OnLocatePosition(int index) override;
    void OnQuoteChanged(int bits, const ContractRecord& contract) override;
    void ApplyFonts() override;
    void BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) override;
    void OnContextCommand(HWND clicked, int command) override;

    const PositionTable& Table() const { return table_; }

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void FillModel() override;
    void OnRowClick(int row) override;
    void OnRowDoubleClick(int row) override;
    void OnTabChanged(int tab) override;
    void OnSelectionChanged() override;
    void LayoutControls(const RECT& client, int tabLeft, RECT* listArea) override;

  private:
    const RecordList<PositionRecord>* Positions() const;
    const ContractRecord* Contract(const char* instrument) const;
    void Refill();
    // The quick-close buttons' texts for the selection, then their places.
    void Relabel();
    // The refusal for a main account; true when the account may close.
    bool MayClose();
    void QuickClose(int limit);
    void CloseSide(CancelSide side);
    void Run(const CloseTasks& close);
    void Announce(int row, bool withClose);

    PositionTable table_;
    InkedTableModel<PositionTable> model_;
    ActionButtons buttons_;
    bool buttonsShown_ = false;  // as last placed: shown while there is an account
};
