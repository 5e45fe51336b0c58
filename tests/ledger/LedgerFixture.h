/*
 * Builds a one-account test market whose contract array doubles as the quote table, plus helpers
 * that fill contract rates and quotes and build orders, trades and position details with fixed
 * defaults. TableMarket owns the account; Add appends a contract and rebuilds the account's index,
 * after which Get, QuoteContract and QuoteTable all reach the same records. A rate or quote
 * changed through a reference from Add or Get is therefore what every market lookup returns, with
 * no copy to keep in step.
 */
#pragma once
// A small desk for the ledger tests: one contract table serving as the
// account's and the desk's, SHFE keeping today's positions apart, and one
// account with its own lists.
#include <cstdio>
#include <cstring>

#include "ledger/LedgerContext.h"

// The account under test is also the desk: its table gives the quotes.
class TableMarket : public LedgerMarket {
  public:
    // Capacity of the array allocated below; Add does not check it, so a fixture must add at most
    // this many contracts.
    static constexpr int kSlots = 32;
    TableMarket() {
        account.id = 1001;
        // The trailing () value-initializes every slot, so rates, quotes and text fields a test
        // never sets read as zero or empty.
        account.contracts.reset(new ContractRecord[kSlots]());
    }
    ContractRecord& Add(const char* exchange, const char* instrument, int multiple) {
        // Post-increment hands out the next free slot and counts it in one step.
        ContractRecord& contract = account.contracts[account.contractCount++];
        std::snprintf(contract.exchange, sizeof contract.exchange, "%s", exchange);
        std::snprintf(contract.instrument, sizeof contract.instrument, "%s", instrument);
        // Each contract is its own product unless a test overwrites this, as SingleSideTest does
        // to group IF2601 and IF2603 under "IF".
        std::snprintf(contract.productName, sizeof contract.productName, "%s", instrument);
        contract.volumeMultiple = multiple;
        contract.productClass = '1';
        // Rebuilt after every add so the new contract is found by instrument; the returned
        // reference stays valid because the array is allocated once and never moved.
        account.contractIndex.Build(account.contracts.get(), account.contractCount);
        return contract;
    }
    // Dereferences the lookup without a check, so the instrument must already have been added.
    ContractRecord& Get(const char* instrument) { return *FindContract(account, instrument); }
    const ContractRecord* QuoteContract(const char* instrument) const override {
        return FindContract(account, instrument);
    }
    bool DistinguishesCloseToday(const ContractRecord& contract) const override {
        return std::strcmp(contract.exchange, "SHFE") == 0;
    }
    const ContractRecord* QuoteTable(int* count) const override {
        *count = sharesTable ? account.contractCount : 0;
        // With sharesTable false the market reports an empty table: count 0 and a null pointer.
        return sharesTable ? account.contracts.get() : nullptr;
    }

    AccountNode account;
    // Tells callers which table the quotes come from (they may remember contracts in it).
    bool sharesTable = true;
};

// Sets the account margin rates of one hedge (both sides alike).
inline void SetMargin(ContractRecord& contract, char hedge, double byMoney, double perLot) {
    // Hedge '1' maps to slot 0, '2' to slot 1, and so on; any other hedge character indexes
    // outside the rate array.
    RateBlock& rates = contract.accountMargins[hedge - '1'];
    rates.longByMoney = rates.shortByMoney = byMoney;
    rates.longPerLot = rates.shortPerLot = perLot;
}

inline void SetCommission(ContractRecord& contract, double openByMoney, double closeByMoney,
                          double closeTodayByMoney, double perLot = 0) {
    contract.commission.openByMoney = openByMoney;
    contract.commission.closeByMoney = closeByMoney;
    contract.commission.closeTodayByMoney = closeTodayByMoney;
    // The per-lot charge, 0 unless given, applies alike to open, close and close-today, while the
    // by-money rates differ per offset.
    contract.commission.openPerLot = contract.commission.closePerLot =
        contract.commission.closeTodayPerLot = perLot;
}

inline void SetQuote(ContractRecord& contract, double preSettlement, double last, double average) {
    // Quotes are stored as thousandths in int32_t and the cast truncates: 3880 becomes 3880000,
    // while 100.0013 would become 100001.
    contract.quote.preSettlement = static_cast<int32_t>(preSettlement * 1000);
    contract.quote.last = static_cast<int32_t>(last * 1000);
    contract.quote.average = static_cast<int32_t>(average * 1000);
}

// The trade date set on every test context; details opened on kYesterday count as holdings from an
// earlier day.
constexpr int32_t kToday = 20261214;
constexpr int32_t kYesterday = 20261211;

// Hedge and submit status are fixed; status defaults to '3', which the funds tests treat as still
// working, so the order freezes amounts.
inline OrderRecord MakeOrder(const char* instrument, char direction, char offset, int total,
                             int traded, double price, char status = '3') {
    OrderRecord order{};
    std::snprintf(order.instrument, sizeof order.instrument, "%s", instrument);
    order.direction = direction;
    order.offset = offset;
    order.hedge = '1';
    order.orderStatus = status;
    order.submitStatus = '3';
    order.totalVolume = total;
    order.tradedVolume = traded;
    order.limitPrice = price;
    return order;
}

inline TradeRecord MakeTrade(const char* instrument, char direction, char offset, int volume,
                             double price, const char* tradeId = "1") {
    TradeRecord trade{};
    trade.account.kind = '0';
    // Key "1001" and kind '0' match the id TableMarket gives its account.
    std::snprintf(trade.account.key, sizeof trade.account.key, "1001");
    std::snprintf(trade.instrument, sizeof trade.instrument, "%s", instrument);
    std::snprintf(trade.tradeId, sizeof trade.tradeId, "%s", tradeId);
    trade.direction = direction;
    trade.offset = offset;
    trade.hedge = '1';
    trade.tradeType = '0';
    trade.volume = volume;
    trade.price = price;
    return trade;
}

inline PositionDetailRecord MakeDetail(const char* instrument, char side, int volume,
                                       double openPrice, int32_t openDate, const char* tradeId) {
    PositionDetailRecord detail{};
    std::snprintf(detail.instrument, sizeof detail.instrument, "%s", instrument);
    std::snprintf(detail.tradeId, sizeof detail.tradeId, "%s", tradeId);
    detail.direction = side;
    detail.hedge = '1';
    detail.tradeType = '0';
    detail.volume = volume;
    detail.openPrice = openPrice;
    detail.openDate = openDate;
    return detail;
}
