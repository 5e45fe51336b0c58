#pragma once
// The sub-account monitor (kind 7) and the main-account window (kind 8): a
// table window over an AccountTable. A funds change repaints the account's
// row and the totals row; rows move only on the ten-second re-sort of the
// exchange clock. A row click chooses the kernel's current account.
#include "shell/list/TableWindow.h"
#include "windows/AccountTable.h"

class AccountWindow : public TableWindow {
  public:
    AccountWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                  TradingKernel& kernel);
    ~AccountWindow() override;

    void OnSubAccountChanged(int index, LPARAM flag) override;
    void OnMainAccountChanged(int index, LPARAM flag) override;
    void OnSelectSubAccount(int32_t number) override;
    void OnClockTick(int32_t hhmmss) override;

    const AccountTable& Table() const { return table_; }

  protected:
    void FillModel() override;
    int SelectedRow() const override;
    void BeforeCellText(int row) override;
    void OnRowClick(int row) override;

  private:
    bool IsMain() const { return table_.Kind() == AccountTableKind::MainAccounts; }
    const RecordList<AccountNode*>& Accounts() const;
    void AccountChanged(int index);
    // Sums the totals row over the whole desk if a change came since.
    void RefreshTotals();

    AccountTable table_;
    bool totalsStale_ = false;
};
