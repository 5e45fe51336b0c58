#pragma once
// The settlement statements of the selected account ("结算单查询"): query a
// daily or monthly statement, read it, save it as text and print it. While
// open, the kernel hands it the statements that arrive.
#include <windows.h>

#include "kernel/StatementReceiver.h"
#include "shell/win/Dialog.h"

class TradingKernel;

class SettlementDialog : public Dialog, public StatementReceiver {
  public:
    explicit SettlementDialog(TradingKernel& kernel);
    ~SettlementDialog() override;

    void Run(HWND owner);

    void ShowStatementFile(const char* path) override;
    void ShowStatementFailure(const char* message) override;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    bool Daily() const;
    void ShowKind();
    void Query();
    void SaveAs();
    void Print();
    int PickedDate() const;
    int PickedMonth() const;

    TradingKernel& kernel_;
    int textMargin_ = 0;
};
