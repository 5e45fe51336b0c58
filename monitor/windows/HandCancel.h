#pragma once
// Cancelling orders by hand from a list window, as every orders list does
// it: the question unless "DirectCancelOrder" is on, the manual cancel
// through the order desk, the bridge's refusal told at once ("撤单出错
// (%i)。 "), and the texts of a partly refused cancel of the selected orders.
#include <windows.h>

#include <vector>

#include "model/AccountNode.h"

class TradingKernel;

// 撤单 with no order selected while the list has some.
extern const wchar_t kCancelNoSelection[];

class HandCancel {
  public:
    HandCancel(TradingKernel& kernel, HWND owner) : kernel_(kernel), owner_(owner) {}

    // "撤销选中的委托？  " unless the settings say cancel at once; true to go on.
    bool Confirm() const;
    // One order; false after telling when the bridge refused it.
    bool One(const OrderRecord& order) const;

    // What cancelling a selection came to; Tell shows the partly refused text.
    struct Outcome {
        int cancelled = 0;
        int refused = 0;       // not cancellable, or nothing the service could name
        bool stopped = false;  // the bridge refused one: the rest were left
    };
    // The orders (indices into the account's orders) in the order given,
    // stopping at the bridge's first refusal.
    Outcome Orders(const RecordList<OrderRecord>& orders, const std::vector<int>& indices) const;
    void Tell(const Outcome& outcome) const;

  private:
    TradingKernel& kernel_;
    HWND owner_;
};
