#pragma once
// The live trading day of the desk: order returns, trade returns, quotes and
// transfers applied to the accounts' records, with the recomputations they
// call for and the KernelNotify messages that tell the windows. The kernel's
// event handler resolves the account, writes the trade log, shows the boxes
// and plays the sounds; everything here runs without a window.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/AnswersToCome.h"
#include "ledger/LedgerContext.h"
#include "ledger/OrderRules.h"
#include "ledger/PendingOrders.h"
#include "model/MessageSink.h"

// A trade as the kernel keeps it: the instrument spelt as in the account's
// table, close-today booked as close where the exchange has no close-today,
// and its commission charged.
void NormalizeTrade(const LedgerContext& context, const AccountNode& account, TradeRecord* trade);

// What the live day reads of the kernel.
struct LiveDesk {
    RecordList<AccountNode*>* subAccounts = nullptr;
    RecordList<AccountNode*>* mainAccounts = nullptr;
    AccountNode* const* selected = nullptr;  // the kernel's selectedAccount
};

class LiveDay {
  public:
    LiveDay(LedgerContext& context, MessageSink& sink, LiveDesk desk)
        : context_(context), sink_(sink), desk_(desk) {}

    // An order return of the account (record: the incoming record, left
    // holding the stored order). A fill return's trade is applied as a trade
    // return. The caller plays the sound of the change and shows the task
    // engine the order.
    OrderReturn OnOrderReturn(AccountNode& account, OrderRecord* record, uint32_t tick);

    // A trade return of the account; false when the trade could not be stored.
    // A trade already held (the same instrument, trade number and direction)
    // is not booked again, whichever path brings it.
    bool OnTradeReturn(AccountNode& account, const TradeRecord& record);

    // Tells which answers of a load or refresh are still to come for an
    // account (none when not set).
    void SetAnswersToCome(std::function<AnswersToCome(const AccountNode&)> answersToCome) {
        answersToCome_ = std::move(answersToCome);
    }

    // A quote: stored in the desk's contract; when pushed, profits of the
    // accounts holding the instrument and KernelNotify 28 for the contract and
    // the combinations it is a leg of. The changed contract, or null.
    ContractRecord* OnQuote(const QuoteRecord& quote, bool pushed);

    // A deposit (or withdrawal) of amount with the new priority capital and
    // initial investment.
    void OnTransfer(AccountNode& account, const TransferEvent& transfer, bool deposit);

    // Rates of the instrument answered for the account (the margin rates of
    // one hedge, or the commission rates), already stored in its contract:
    // what was charged or held with the rates known before (none, for records
    // loaded before the rates) is charged again at once, and the funds follow.
    void OnRates(AccountNode& account, const char* instrument, bool margins, char hedge);

    // Margins, frozen amounts and funds of the account, its closes charged
    // again by the lots they took (ChargeClosesByLots); KernelNotify 15 or 16.
    // The account's pending orders are found again by a scan of its orders
    // (the kernel calls this after loading or refreshing them).
    void RecomputeAccount(AccountNode& account, int notifyValue);
    // KernelNotify 15 (sub-account) or 16 (main account) for the account.
    void NotifyFunds(const AccountNode& account, int notifyValue);

    // Which accounts hold which instruments, from scratch; InvalidateHolders
    // has it done at the next pushed quote (after a load or refresh).
    void RebuildHolders();
    // (also after the accounts were released: the index holds their nodes).
    // The kept lists of pending orders go too: each account's is found again
    // by a scan at its next event.
    void InvalidateHolders() {
        holdersValid_ = false;
        holders_.clear();
        combinationTable_ = nullptr;
        pending_.clear();
    }

    // The account's pending orders as kept up (tests compare them with a scan).
    const PendingOrders& PendingOf(AccountNode& account);

  private:
    bool IsSelected(const AccountNode& account) const {
        return desk_.selected != nullptr && *desk_.selected == &account;
    }
    AccountNode* Desk() const;
    // For a main account's copy of a trade: the sub-account of this desk whose
    // trade it is (its own return comes first), or null.
    const AccountNode* CopiedFrom(const AccountNode& main, const TradeRecord& trade) const;
    void UpdateHolder(AccountNode& account, const char* instrument);
    void QuoteCombinations(const ContractRecord& leg);
    PendingOrders& KeptPending(AccountNode& account);
    // RecomputeAccount over the kept-up pending orders.
    void RecomputeKept(AccountNode& account, PendingOrders& pending);

    LedgerContext& context_;
    MessageSink& sink_;
    LiveDesk desk_;
    std::function<AnswersToCome(const AccountNode&)> answersToCome_;
    // The last trade a sub-account stored (the main account's copy follows
    // it), with that sub-account's index and number: the nodes may be released
    // and made again by a new login.
    int lastTradeIndex_ = -1;
    int32_t lastTradeAccountId_ = 0;
    TradeRecord lastTrade_{};
    // An account with a position in an instrument, with the volume multiple
    // of its contract (looked up once: a quote then reaches the holders
    // without a lookup in each one's contract table).
    struct Holder {
        AccountNode* account;
        int multiple;
        bool operator==(const AccountNode* other) const { return account == other; }
    };
    Holder HolderOf(AccountNode& account, const char* instrument) const;
    // instrument -> accounts with a position in it
    std::unordered_map<std::string, std::vector<Holder>> holders_;
    bool holdersValid_ = false;
    // leg instrument -> indices of the combinations in the desk's table
    std::unordered_map<std::string, std::vector<int>> combinationsOfLeg_;
    // account -> its pending orders, kept up by the order returns
    std::unordered_map<const AccountNode*, PendingOrders> pending_;
    const ContractRecord* combinationTable_ = nullptr;
    int combinationTableCount_ = 0;
};
