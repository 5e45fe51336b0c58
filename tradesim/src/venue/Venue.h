#pragma once
// The trading venue: quotes, matching, positions and funds of every
// sub-account behind one lock. Each operation returns the records to push and
// to whom; the caller sends them in the order given. Times are the venue's
// clock as hh:mm:ss, supplied by the caller.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "venue/Contract.h"
#include "venue/Ledger.h"
#include "venue/MatchingEngine.h"
#include "venue/QuoteWalk.h"
#include "venue/RecordText.h"
#include "venue/RiskWatch.h"
#include "venue/SessionSchedule.h"
#include "venue/Trade.h"

namespace tradesim {
namespace venue {

// A pushed record and its audience.
struct Push {
    enum Audience {
        kAccount,      // the sessions that manage the sub-account
        kMainAccount,  // the sessions that manage a sub-account of the main account
        kEveryone,     // every logged-in session
        kSession,      // one session (a reply that comes as a notice)
    };
    Audience audience = kEveryone;
    std::string account;  // sub-account number or main-account code
    int session = 0;
    std::string record;
};

// A position held as the day starts. Today's positions come with the order
// and the trade that opened them.
struct StartPosition {
    std::string account;
    Detail detail;  // openDate empty or the trading day: opened today
};

// An order of the day as it stands when the simulator starts; its traded lots
// trade at its limit price.
struct StartOrder {
    OrderTicket ticket;
    char status = '1';
    int traded = 0;
    std::string time;
    std::string cancelTime;
    std::string statusText;  // GBK; empty: the status's own text
};

// A deposit or withdrawal booked before the day's trading.
struct StartTransfer {
    std::string account;
    bool deposit = true;
    double amount = 0;
};

struct VenueSetup {
    std::string tradingDay;  // yyyymmdd
    FundsRules rules;
    std::vector<Contract> contracts;  // a combination after its legs
    struct AccountSetup {
        std::string number;
        std::string mainAccount;
        double preBalance = 0;
    };
    std::vector<AccountSetup> accounts;
    std::vector<StartTransfer> transfers;
    std::vector<StartPosition> positions;
    std::vector<StartOrder> orders;  // after the positions, in the order entered
    std::vector<double> riskThresholds;
    std::vector<SessionChange> sessions;
    uint32_t seed = 1;
    // Finished orders (and their trades) kept per sub-account for the queries;
    // 0 keeps the whole day. A bound keeps a long, busy run in constant memory.
    size_t keepFinishedOrders = 0;
};

// A position correction: a virtual trade booked as if it had traded.
struct PatchTicket {
    std::string account;
    std::string instrument;
    char direction = '0';
    char offset = '0';
    char hedge = '1';
    double price = 0;
    int volume = 0;
    std::string orderRef;
    std::string userId;
    double baseCommission = 0;  // both 0: the commission is computed
    double extraCommission = 0;
};

// What an operation did: a refusal for the answer (errorId 0: accepted) and
// the records to push.
struct Outcome {
    int errorId = 0;
    std::string errorText;  // GBK
    std::vector<Push> pushes;
    std::string orderSysId;  // an accepted order's system number and broker sequence
    int orderSequence = 0;
    bool Accepted() const { return errorId == 0; }
};

// Filters of the trade and order queries (empty: any).
struct ListFilter {
    std::string exchange;
    std::string instrument;
    std::string id;  // trade id or order system number
    std::string timeFrom;
    std::string timeTo;
};

class Venue {
  public:
    explicit Venue(const VenueSetup& setup);
    Venue(const Venue&) = delete;
    Venue& operator=(const Venue&) = delete;

    // Orders of sub-accounts.
    Outcome Insert(const OrderTicket& ticket, const std::string& time);
    // An unknown order is refused in the answer; an order that already traded
    // or was cancelled is accepted and refused by a failed-cancel notice to
    // the session.
    Outcome Cancel(const CancelTicket& ticket, int session, const std::string& time);
    Outcome Patch(const PatchTicket& ticket, const std::string& time);
    // The largest volume the account could enter now (0 when none).
    int MaxVolume(const std::string& account, const std::string& instrument, char direction,
                  char offset, char hedge) const;

    // The clock moved on: quotes step, queued orders that the book crosses
    // trade, risk thresholds are checked, session changes fall due.
    std::vector<Push> Tick(const std::string& time);

    // Administration.
    Outcome SetPrice(const std::string& instrument, double price, const std::string& time);
    Outcome Deposit(const std::string& account, double amount, const std::string& time);
    Outcome Withdraw(const std::string& account, double amount, const std::string& time);
    Outcome PushRisk(const std::string& account, const std::string& message,
                     const std::string& time);
    std::vector<Push> PushNotice(const std::string& message, const std::string& time);
    // A risk-control notice about one account: a trading notice that names it.
    Outcome PushAlert(const std::string& account, const std::string& message,
                      const std::string& time);
    // The status of every exchange with trading sessions at time, for one
    // session (told at its login).
    std::vector<Push> StatusesAt(const std::string& time) const;
    // target: an exchange (all its instruments) or one instrument.
    Outcome PushStatus(const std::string& target, char status, const std::string& time);

    // Notices on demand, for tests of the clients (VenueNotices.cpp): an
    // order's or a trade's notice again as it stands now, a failed-cancel
    // notice about an order (to the sessions of its account), and a transfer
    // notice of any trade code that moves no money.
    Outcome RepeatOrderNotice(const std::string& sysId);
    Outcome RepeatTradeNotice(const std::string& tradeId);
    Outcome PushFailedCancel(const std::string& sysId, int errorId, const std::string& text);
    Outcome PushTransferNotice(const std::string& account, int tradeCode, double amount,
                               const std::string& time);

    // Steering for tests (VenueSteering.cpp). A put quote is held still;
    // queued orders it crosses trade.
    Outcome SetQuote(const std::string& instrument, const SteeredQuote& quote,
                     const std::string& time);
    Outcome HoldQuote(const std::string& instrument, bool held);
    // Held, the instrument's limit orders queue untraded until FillOrder;
    // released, the ones the book crosses trade.
    Outcome HoldOrders(const std::string& instrument, bool held, const std::string& time);
    // Trades lots (0: the rest) of a working order at its own price.
    Outcome FillOrder(const std::string& sysId, int lots, const std::string& time);
    // The next count cancels (of any order), or every cancel of the order
    // sysId, are refused with text (GBK; empty: a default). count 0 and an
    // empty sysId end the refusals.
    void RefuseCancels(int count, const std::string& sysId, const std::string& text);

    // Answers (head.account names a sub-account or, with head.mainAccount, a
    // main account). An unknown account gives an empty list.
    std::vector<std::string> FundsAnswer(const AnswerHead& head) const;
    std::vector<std::string> QuoteAnswer(const AnswerHead& head,
                                         const std::string& instrument) const;
    std::vector<std::string> PositionAnswer(const AnswerHead& head,
                                            const std::string& instrument) const;
    std::vector<std::string> DetailAnswer(const AnswerHead& head,
                                          const std::string& instrument) const;
    std::vector<std::string> CombinedDetailAnswer(const AnswerHead& head,
                                                  const std::string& combination) const;
    std::vector<std::string> TradeAnswer(const AnswerHead& head, const ListFilter& filter) const;
    std::vector<std::string> OrderAnswer(const AnswerHead& head, const ListFilter& filter) const;

    // Reading the state (copies).
    bool GetQuote(const std::string& instrument, Quote* quote) const;
    Funds FundsOf(const std::string& account) const;
    std::vector<PositionRow> PositionsOf(const std::string& account) const;
    std::vector<Detail> DetailsOf(const std::string& account) const;
    std::vector<Trade> TradesOf(const std::string& account) const;
    std::vector<Order> OrdersOf(const std::string& account) const;
    bool HasSubAccount(const std::string& number) const;
    bool HasMainAccount(const std::string& code) const;
    std::string MainAccountOf(const std::string& number) const;
    const std::string& TradingDay() const { return tradingDay_; }
    // What of the setup could not be booked (a close without positions, a
    // withdrawal beyond the funds, an unknown account or instrument).
    const std::vector<std::string>& SetupFaults() const { return setupFaults_; }

  private:
    void SetUpTransfers(const std::vector<StartTransfer>& transfers);
    void SetUpPositions(const std::vector<StartPosition>& positions);
    void SetUpOrders(const std::vector<StartOrder>& orders);
    // Books lots of a start order as one trade at the order's price.
    bool BookStartTrade(const Order& order, const Detail& opened, int volume,
                        const std::string& time);
    void Check(const OrderTicket& ticket, Outcome* outcome) const;
    void Apply(const std::vector<OrderEvent>& events, std::vector<Push>* pushes);
    void BookFill(const Order& order, const Fill& fill, std::vector<Push>* pushes);
    void PushOrder(const Order& order, std::vector<Push>* pushes) const;
    void PushTrade(const Trade& trade, std::vector<Push>* pushes) const;
    void PushTransfer(const std::string& account, int tradeCode, double amount,
                      const std::string& time, std::vector<Push>* pushes);
    void RefreshWorking(const std::string& account);
    void RefreshPrices();
    void CheckRisk(const std::string& account, const std::string& time, std::vector<Push>* pushes);
    std::string NextTradeId();
    void Record(const Trade& trade);
    // Applies the history bound to one sub-account.
    void ForgetOldOrders(const std::string& account);
    // A sub-account itself, or the sub-accounts of a main account.
    std::vector<std::string> AccountsOf(const std::string& account) const;
    // The sub-accounts an answer covers.
    std::vector<std::string> Covered(const AnswerHead& head) const;
    static bool InWindow(const std::string& time, const ListFilter& filter);

    // True, with the refusal in *outcome, when a steered refusal takes this cancel.
    bool RefusedCancel(const Order& order, Outcome* outcome);

    mutable std::mutex mutex_;
    std::string tradingDay_;
    int cancelsToRefuse_ = 0;
    std::set<std::string> ordersNotToCancel_;
    std::string cancelRefusal_;
    ContractTable contracts_;
    QuoteWalk quotes_;
    MatchingEngine engine_;
    Ledger ledger_;
    RiskWatch risk_;
    SessionSchedule sessions_;
    std::map<long, Trade> trades_;  // by booking serial: the day's order
    std::map<std::string, std::vector<long>> tradesByAccount_;
    long nextTradeSerial_ = 1;
    size_t keepFinishedOrders_ = 0;
    int nextTradeId_ = 200001;
    int nextSerial_ = 1;
    int nextNotice_ = 1;
    std::vector<std::string> setupFaults_;
};

}  // namespace venue
}  // namespace tradesim
