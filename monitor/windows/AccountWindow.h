#pragma once
// The sub-account monitor (kind 7) and the main-account window (kind 8): one
// virtual list over an AccountTable. A funds change repaints the account's
// row and the totals row; rows move only on the ten-second re-sort of the
// exchange clock. A row click chooses the kernel's current account.
#include <memory>
#include <string>
#include <vector>

#include "shell/controls/ETip.h"
#include "shell/controls/QorTabSet.h"
#include "shell/list/ListScrollBars.h"
#include "shell/list/SkinList.h"
#include "shell/page/PageWindow.h"
#include "windows/AccountTable.h"

class TradingKernel;

class AccountWindow : public PageWindow {
  public:
    static constexpr int kListId = 1133;
    static constexpr int kTabSetId = 1024;

    AccountWindow(PageFrame& frame, PageNode& node, const WindowSettings& settings,
                  TradingKernel& kernel);
    ~AccountWindow() override;

    void SaveLayoutToNode() override;
    void ApplyFonts() override;
    void BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) override;
    void OnContextCommand(HWND clicked, int command) override;
    void SaveColumnLayout() override;
    void LoadColumnLayout() override;
    void OnSubAccountChanged(int index, LPARAM flag) override;
    void OnMainAccountChanged(int index, LPARAM flag) override;
    void OnSelectSubAccount(LPARAM number) override;
    void OnClockTick(LPARAM hhmmss) override;

    const AccountTable& Table() const { return table_; }
    SkinList* List() const { return list_.get(); }
    ListScrollBars& ScrollBars() { return bars_; }
    QorTabSet& Tabs() { return tabs_; }
    // The tooltip that shows a cut-off cell's whole text, shared by the lists.
    static ETip& CellTip();
    // What a click on the column's header does.
    void SortBy(int column) { OnHeaderClick(column); }

  protected:
    bool OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

  private:
    bool IsMain() const { return table_.Kind() == AccountTableKind::MainAccounts; }
    const RecordList<AccountNode*>& Accounts() const;
    void Fill();
    void AccountChanged(int index);
    void RepaintRow(int row);
    // Sums the totals row over the whole desk if a change came since.
    void RefreshTotals();
    void RefreshHeaders();
    void RepaintAfterSort();
    void OnHeaderClick(int column);
    void OnRowClick(int row);
    void OnHotCell(int row, int column);
    void Layout();
    ColumnLayoutFiles LayoutFiles() const;
    ColumnLayoutKey LayoutKey() const;
    int32_t& StateField(int index);

    TradingKernel& kernel_;
    AccountTable table_;
    ListScrollBars bars_;  // before the list, which keeps pointers to them
    std::unique_ptr<SkinList> list_;
    QorTabSet tabs_;
    bool layoutLoaded_ = false;
    bool totalsStale_ = false;
    std::vector<std::wstring> headers_;  // the header texts the list shows
};
