#pragma once
// The funds dialog of the main menu's "资金状况": the selected account's funds
// in the skin's fixed font, written anew whenever the kernel reports that the
// account's funds changed (the answer to the query started before it opened).
#include "shell/win/Dialog.h"

struct AccountNode;

class FundsDialog : public Dialog {
  public:
    explicit FundsDialog(const AccountNode& account) : account_(account) {}

    void Run(HWND owner);
    // KernelNotify 15 (a sub-account's funds) or 16 (a main account's) with
    // the account's index.
    void OnFundsChanged(int code, int index);

  protected:
    bool OnInitDialog() override;

  private:
    const AccountNode& account_;
};
