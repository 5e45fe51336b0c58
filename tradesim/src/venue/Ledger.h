#pragma once
// Positions and funds of every sub-account, kept from the trades: position
// details by open trade (today's and earlier ones, close-today where the
// exchange keeps them apart), combination legs, margins, the amounts frozen by
// working orders, commission, close profit and position profit marked to the
// last price. A main account is the sum of its sub-accounts. Not thread-safe.
#include <map>
#include <string>
#include <vector>

#include "venue/Contract.h"

namespace tradesim {
namespace venue {

// One open trade of a sub-account (a position detail).
struct Detail {
    std::string instrument;
    char direction = '0';  // kBuy: a long position
    char hedge = '1';
    int volume = 0;  // still open
    double openPrice = 0;
    std::string openDate;  // yyyymmdd
    std::string tradeId;
    char tradeType = '0';     // kTradeCombinationLeg for a leg of a combination
    std::string combination;  // the combination this detail is a leg of, or empty
    std::string combTradeId;  // pairs the two legs
    int legId = 0;            // 0 first leg, 1 second leg
    int closeVolume = 0;
    double closeProfitByTrade = 0;
    double closeProfitByDate = 0;
    double closeAmount = 0;
    // Filled in by the ledger when it hands details out.
    double margin = 0;
    double positionProfitByTrade = 0;
    double positionProfitByDate = 0;
};

// One row of the position answer: an instrument, side and hedge, split into
// today's and earlier positions where the exchange keeps them apart. Rows come
// in the order their details were booked.
struct PositionRow {
    std::string exchange;
    std::string instrument;
    char side = '0';  // kBuy long, kSell short
    char hedge = '1';
    char date = '1';  // kTodayPosition for today's row of a split exchange, else kHistoryPosition
    int volume = 0;
    int todayVolume = 0;
    int frozen = 0;  // held by working close orders
    double openAverage = 0;
    double positionAverage = 0;  // today's at the open price, earlier ones at the settlement
    double margin = 0;
    double positionProfit = 0;
    double preSettlement = 0;
    int multiplier = 1;
    double rateByMoney = 0;
    double rateByVolume = 0;
};

struct Funds {
    double preBalance = 0;
    double deposit = 0;
    double withdraw = 0;
    double closeProfit = 0;
    double commission = 0;
    double positionProfit = 0;
    double margin = 0;
    double frozenMargin = 0;
    double frozenCommission = 0;
    double balance = 0;  // equity
    double available = 0;
    double riskDegree = 0;  // margin / equity
};

// The trading parameters the funds follow: margin price ('1' settlement,
// '2' last, '3' average, other: the order's price), which position profit
// counts as available ('1' all, '2' a loss only, '3' a gain only, other none),
// and whether a close profit counts ('0' yes, other: a loss only).
struct FundsRules {
    char marginPriceType = '1';
    char algorithm = '1';
    char availIncludeCloseProfit = '0';
};

// A working order as far as funds and positions care.
struct WorkingOrder {
    std::string instrument;
    char direction = '0';
    char offset = '0';
    char hedge = '1';
    double price = 0;  // the limit price, or the opposite price of a market order
    int remaining = 0;
};

// A trade to book: an open or a close of one instrument (a combination books
// one trade per leg, with combination and combTradeId set).
struct TradeBooking {
    std::string instrument;
    char direction = '0';
    char offset = '0';
    char hedge = '1';
    double price = 0;
    int volume = 0;
    std::string tradeId;
    char tradeType = '0';
    std::string combination;
    std::string combTradeId;
    int legId = 0;
    bool commissionGiven = false;  // a correction may name its own commission
    double commission = 0;
};

struct Booked {
    double commission = 0;
    double closeProfit = 0;  // by date
};

class Ledger {
  public:
    Ledger(const ContractTable& contracts, std::string tradingDay, FundsRules rules);

    bool AddAccount(const std::string& number, const std::string& mainAccount, double preBalance);
    bool HasAccount(const std::string& number) const;
    std::string MainAccountOf(const std::string& number) const;
    // Sub-accounts of a main account, in the order they were added.
    std::vector<std::string> SubAccounts(const std::string& mainAccount) const;
    bool IsMainAccount(const std::string& code) const;
    // Every sub-account, in the order added.
    const std::vector<std::string>& Accounts() const { return accountOrder_; }

    // A position held as the day starts.
    bool AddDetail(const std::string& account, const Detail& detail);
    // Last and average prices for position profits and margins.
    void SetPrice(const std::string& instrument, double last, double average);
    // The working orders of an account (frozen funds and positions).
    void SetWorking(const std::string& account, const std::vector<WorkingOrder>& orders);

    // Lots of the given position side (kBuy long) that a close order with this
    // offset may still close, after the working close orders. For a
    // combination instrument: the combination positions of that side.
    int Closable(const std::string& account, const std::string& instrument, char side, char hedge,
                 char offset) const;
    // Margin and commission that an order would freeze.
    double FrozenMargin(const WorkingOrder& order) const;
    double FrozenCommission(const WorkingOrder& order) const;

    // Books a trade. False (nothing booked) when the account is unknown or a
    // close finds too few positions.
    bool Book(const std::string& account, const TradeBooking& trade, Booked* booked);
    bool Deposit(const std::string& account, double amount);
    // False when the amount exceeds what is available.
    bool Withdraw(const std::string& account, double amount);

    // Sub-account or main account (by its code).
    Funds FundsOf(const std::string& account) const;
    std::vector<PositionRow> Positions(const std::string& account) const;
    // In booking order (a main account: sub-account after sub-account).
    std::vector<Detail> Details(const std::string& account) const;
    // Open combination legs.
    std::vector<Detail> CombinedDetails(const std::string& account) const;
    // Forgets the sub-account's fully closed details but the newest `keep`
    // (the detail query lists today's closed ones; nothing else reads them).
    void ForgetClosedDetails(const std::string& account, size_t keep);

    const std::string& TradingDay() const { return tradingDay_; }
    const ContractTable& Contracts() const { return contracts_; }

  private:
    struct Account {
        std::string mainAccount;
        double preBalance = 0;
        double deposit = 0;
        double withdraw = 0;
        double closeProfit = 0;
        double commission = 0;
        std::vector<Detail> details;  // in booking order
        std::vector<WorkingOrder> working;
    };
    struct Prices {
        double last = 0;
        double average = 0;
    };

    const Account* Find(const std::string& number) const;
    Account* Find(const std::string& number);
    bool IsToday(const Detail& detail) const { return detail.openDate == tradingDay_; }
    double Settlement(const Contract& contract) const;
    double LastPrice(const Contract& contract) const;
    double MarginPrice(const Contract& contract, double orderPrice) const;
    // The detail with margin and profits filled in.
    Detail Marked(const Account& account, const Detail& detail) const;
    bool BearsMargin(const Account& account, const Detail& detail) const;
    // Whether a close with this offset may take the detail.
    bool CloseTakes(const Contract& contract, char offset, const Detail& detail) const;
    int FrozenClose(const Account& account, const std::string& instrument, char side, char hedge,
                    const Contract& contract, bool today) const;
    Funds SubFunds(const Account& account) const;
    std::vector<PositionRow> SubPositions(const Account& account) const;
    // Indexes of details, oldest first.
    std::vector<size_t> Oldest(const Account& account) const;
    // Closes the trade's lots; the commission follows the lots taken: today's
    // at the close-today rates, earlier ones at the close rates.
    bool BookClose(Account& account, const Contract& contract, const TradeBooking& trade,
                   double* closeProfit, double* commission);
    void MovePartnerToPlain(Account& account, const Detail& leg, int volume);

    const ContractTable& contracts_;
    std::string tradingDay_;
    FundsRules rules_;
    std::map<std::string, Account> accounts_;
    std::vector<std::string> accountOrder_;
    std::map<std::string, Prices> prices_;
};

// Equity, available funds and risk degree from the other members.
void CompleteFunds(const FundsRules& rules, Funds* funds);

}  // namespace venue
}  // namespace tradesim
