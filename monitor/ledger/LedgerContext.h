#pragma once
// What the live computations of an account work on besides its node: the
// desk's quotes and the exchanges' close-today rule (LedgerMarket) and the
// day's rules (LedgerContext). Nothing here needs a window, so the
// computations are tested and measured directly.
#include <cstdint>
#include <cstring>

#include "BridgeAbi.h"
#include "model/AccountNode.h"

// The three trading-parameter codes (QueryTradingParams or param.ini).
struct TradingParams {
    char marginPriceBasis = '1';    // '1' pre-settlement, '2' last, '3' average, other: own price
    char floatingProfitRule = '1';  // '1' all, '2' only a loss, '3' only a gain, other: none
    char closeProfitRule = '0';     // '0' a gain counts as available, other: it does not
};

// The desk around the account: an account's own contract table gives its
// rates, the desk's (the first sub-account's) the quotes.
class LedgerMarket {
  public:
    virtual ~LedgerMarket() = default;
    // The desk's contract carrying the current quote; null when unknown.
    virtual const ContractRecord* QuoteContract(const char* instrument) const = 0;
    // The exchange keeps today's positions apart from earlier ones.
    virtual bool DistinguishesCloseToday(const ContractRecord& contract) const = 0;
    // The table QuoteContract answers from, with its length, so that callers
    // may remember contracts in it while it stays; null when not one table.
    virtual const ContractRecord* QuoteTable(int* count) const {
        *count = 0;
        return nullptr;
    }
    // The desk's sub-accounts, by which a main account's single-side products
    // are charged as the service charges them; null: by the main account's own
    // positions.
    virtual const RecordList<AccountNode*>* SubAccounts() const { return nullptr; }
};

struct LedgerContext {
    const LedgerMarket* market = nullptr;
    TradingParams params;
    int32_t riskMethod = 1;  // 2: equity / margin; other: margin / equity
    int32_t tradeDate = 0;   // yyyymmdd
    // Trade-system type 0: the kernel keeps the details from the trades itself.
    bool keepsDetails = true;
    // The bridge offers QueryMarginRate: the rate tables are complete and the
    // margins and frozen amounts are recomputed; otherwise the service's stay.
    bool recomputesMargins = true;
};

// Code values.
constexpr char kBuy = '0';
constexpr char kSell = '1';
constexpr char kOpen = '0';
constexpr char kClose = '1';
constexpr char kCloseToday = '3';
constexpr char kLong = '2';
constexpr char kShort = '3';
constexpr char kCombinationClass = '3';
constexpr char kCombinationLeg = '4';
constexpr char kDateKindAll = 0;
constexpr char kDateKindEarlier = 1;
constexpr char kDateKindToday = 2;

// Rate block index of a hedge code ('1', '2', '3'); -1 for any other.
inline int HedgeIndex(char hedge) {
    return hedge >= '1' && hedge <= '3' ? hedge - '1' : -1;
}
// +1 for a long side, -1 for a short one.
inline double SideSign(char side) {
    return side == kLong ? 1.0 : -1.0;
}
// The position side a trade or order of this direction opens.
inline char OpenedSide(char direction) {
    return direction == kBuy ? kLong : kShort;
}
// The position side a trade or order of this direction closes.
inline char ClosedSide(char direction) {
    return direction == kBuy ? kShort : kLong;
}
inline bool SameText(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}
// A quote price (x 1000) as a price.
inline double QuotePrice(int32_t thousandths) {
    return thousandths / 1000.0;
}
inline bool IsPending(const OrderRecord& order) {
    return order.orderStatus == '1' || order.orderStatus == '3';
}
