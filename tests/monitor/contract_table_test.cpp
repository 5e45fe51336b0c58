// An account's contract table: the record built from the contract event, the
// order of the table, the product groups and the legs of the combinations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/ContractTable.h"

namespace {

// The whole array is zeroed and at most N-1 bytes are copied, so the text ends inside the array
// even when it is cut.
template <std::size_t N>
void SetText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

// productName and productId get the same value, so grouping by either sees the same products.
ContractEvent Event(const char* exchange, const char* instrument, const char* product,
                    char productClass, double tick) {
    ContractEvent e = {};
    SetText(e.exchange, exchange);
    SetText(e.instrument, instrument);
    SetText(e.productName, product);
    SetText(e.productId, product);
    e.productClass = productClass;
    e.priceTick = tick;
    return e;
}

// The exchange rank passed to the table code: the listed exchanges get 0 to 4 in list order, and
// any other exchange gets -1.
int Rank(const char* exchange) {
    const char* known[] = {"SHFE", "DCE", "CZCE", "CFFEX", "INE"};
    for (int i = 0; i < 5; ++i) {
        if (std::strcmp(known[i], exchange) == 0) {
            return i;
        }
    }
    return -1;
}

// Installs the events' records as the account's table.
void Install(AccountNode& account, const std::vector<ContractEvent>& events) {
    // Records are built in the events' order. InstallContractTable then sorts them, groups the
    // products and resolves the legs.
    std::unique_ptr<ContractRecord[]> table(new ContractRecord[events.size()]);
    for (std::size_t i = 0; i < events.size(); ++i) {
        BuildContractRecord(events[i], &table[i]);
    }
    ASSERT_TRUE(
        InstallContractTable(account, std::move(table), static_cast<int>(events.size()), Rank));
}

}  // namespace

TEST(ContractTable, RecordFromTheEvent) {
    ContractEvent e = Event("DCE", "SP m2409&m2501", "pair", '3', 0.5);
    SetText(e.exchangeInstrument, "SP m2409&m2501");
    e.secondClass = '1';
    e.volumeMultiple = 10;
    e.maxMarketOrderVolume = 1;
    e.minMarketOrderVolume = 2;
    e.maxLimitOrderVolume = 3;
    e.minLimitOrderVolume = 4;
    // The twelve margins of each kind fill three hedge blocks of four. Block h gets [h], [3+h],
    // [6+h] and [9+h] as long by money, long per lot, short by money and short per lot. For h=1:
    // 101, 104, 107, 110.
    for (int i = 0; i < 12; ++i) {
        e.accountMargins[i] = 100 + i;
        e.contractMargins[i] = 200 + i;
    }
    ContractRecord c;
    std::memset(&c, 0x5A, sizeof c);  // every byte the build does not set must be zero
    BuildContractRecord(e, &c);
    EXPECT_STREQ("m2409", c.leg1);
    EXPECT_STREQ("m2501", c.leg2);
    EXPECT_EQ('3', c.productClass);
    EXPECT_EQ('1', c.secondClass);
    EXPECT_EQ(10, c.volumeMultiple);
    // The four order-volume limits land in attribute1 to attribute4 in the order max market, min
    // market, max limit, min limit.
    EXPECT_EQ(1, c.attribute1);
    EXPECT_EQ(2, c.attribute2);
    EXPECT_EQ(3, c.attribute3);
    EXPECT_EQ(4, c.attribute4);
    EXPECT_EQ(0, c.defaultOpenVolume);
    EXPECT_EQ(0, c.defaultCloseVolume);
    // A tick of 0.5 gives one price decimal.
    EXPECT_EQ(1, c.priceDecimals);
    for (int h = 0; h < 3; ++h) {
        const RateBlock& a = c.accountMargins[h];
        // Blocks 0 to 2 get hedge codes '1' to '3', and each carries the instrument name.
        EXPECT_EQ('1' + h, a.hedge);
        EXPECT_STREQ("SP m2409&m2501", a.instrument);
        EXPECT_EQ(100 + h, a.longByMoney);
        EXPECT_EQ(103 + h, a.longPerLot);
        EXPECT_EQ(106 + h, a.shortByMoney);
        EXPECT_EQ(109 + h, a.shortPerLot);
        EXPECT_EQ(200 + h, c.contractMargins[h].longByMoney);
        EXPECT_EQ(209 + h, c.contractMargins[h].shortPerLot);
    }
    EXPECT_EQ(0, c.commission.openByMoney);
    EXPECT_EQ(0, c.leg1Contract.slot);
    EXPECT_EQ(0, c.quote.last);
    EXPECT_EQ(0, c.reserved1[0]);
}

TEST(ContractTable, LegsAndDecimals) {
    struct Case {
        const char* instrument;
        const char* leg1;
        const char* leg2;
    };
    // Legs split at the first "&" after "SP ": "SP a&b&c" gives "a" and "b&c". Without the blank,
    // leg1 stays empty but the text after "&" is still taken. With no "&", both stay empty.
    const Case cases[] = {
        {"SP m2409&m2501", "m2409", "m2501"},
        {"cu2405", "", ""},
        {"SPmissing&blank", "", "blank"},  // no blank before the "&"
        {"SP a&b&c", "a", "b&c"},
        {"SP nothing", "", ""},
    };
    for (const Case& c : cases) {
        ContractRecord record;
        BuildContractRecord(Event("DCE", c.instrument, "p", '1', 1), &record);
        EXPECT_STREQ(c.leg1, record.leg1) << c.instrument;
        EXPECT_STREQ(c.leg2, record.leg2) << c.instrument;
    }
    // Decimals follow the tick's digits: 0.0002 gives 4, 0.005 gives 3, 0.05 gives 2, and 5 gives
    // 0.
    const struct {
        double tick;
        int decimals;
    } ticks[] = {{0.0002, 4}, {0.001, 3}, {0.005, 3}, {0.01, 2}, {0.05, 2},
                 {0.1, 1},    {0.2, 1},   {1, 0},     {5, 0}};
    for (const auto& t : ticks) {
        ContractRecord record;
        BuildContractRecord(Event("DCE", "x", "p", '1', t.tick), &record);
        EXPECT_EQ(t.decimals, record.priceDecimals) << t.tick;
    }
}

TEST(ContractTable, Order) {
    ContractRecord a;
    ContractRecord b;
    struct Case {
        ContractEvent first, second;
        bool before;
    };
    // Keys in turn: combinations go last, then class code, then exchange rank (unknown exchanges
    // after known ones), then the instrument bytewise. Equal records are not before each other, so
    // the order is strict.
    const Case cases[] = {
        // Combinations after every other class, even a higher one.
        {Event("DCE", "m2409", "m", '1', 1), Event("DCE", "SP a&b", "s", '3', 1), true},
        {Event("DCE", "SP a&b", "s", '3', 1), Event("DCE", "zz", "z", '8', 1), false},
        // Other classes by class code before exchange and instrument.
        {Event("CZCE", "zz", "z", '1', 1), Event("SHFE", "aa", "a", '2', 1), true},
        // Known exchanges by rank, before unknown ones.
        {Event("SHFE", "zz", "z", '1', 1), Event("DCE", "aa", "a", '1', 1), true},
        {Event("XXX", "aa", "a", '1', 1), Event("CFFEX", "zz", "z", '1', 1), false},
        // Then the instrument, byte-wise (upper case first).
        {Event("DCE", "Zz", "z", '1', 1), Event("DCE", "aa", "a", '1', 1), true},
        {Event("DCE", "aa", "a", '1', 1), Event("DCE", "aa", "a", '1', 1), false},
    };
    for (const Case& c : cases) {
        BuildContractRecord(c.first, &a);
        BuildContractRecord(c.second, &b);
        // Ranks are passed in separately, so the comparison itself does no exchange lookup.
        EXPECT_EQ(c.before, ContractBefore(a, Rank(a.exchange), b, Rank(b.exchange)))
            << a.instrument << " / " << b.instrument;
    }
}

TEST(ContractTable, ProductGroupsAndLegs) {
    AccountNode account;
    // The events are installed out of order so that sorting and grouping are both exercised.
    Install(
        account,
        {Event("DCE", "SP m2409&x9999", "pair2", '3', 1), Event("DCE", "m2501", "meal", '1', 1),
         Event("SHFE", "cu2405", "copper", '1', 10), Event("DCE", "SP m2409&m2501", "pair", '3', 1),
         Event("DCE", "m2409", "meal", '1', 1)});
    ASSERT_EQ(5, account.contractCount);
    // cu2405 comes first because SHFE ranks before DCE. The combinations come last even though
    // they are DCE.
    const char* order[] = {"cu2405", "m2409", "m2501", "SP m2409&m2501", "SP m2409&x9999"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(order[i], account.contracts[i].instrument) << i;
    }
    ASSERT_EQ(4, account.products.Size());
    const struct {
        const char* name;
        int first, last;
    } groups[] = {{"copper", 0, 0}, {"meal", 1, 2}, {"pair", 3, 3}, {"pair2", 4, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(groups[i].name, account.products[i].productName);
        EXPECT_EQ(groups[i].first, account.products[i].firstIndex);
        EXPECT_EQ(groups[i].last, account.products[i].lastIndex);
    }
    // Legs resolve to addresses inside the account's own table, so they hold only while that table
    // stays installed.
    EXPECT_EQ(&account.contracts[1], account.contracts[3].leg1Contract.contract);
    EXPECT_EQ(&account.contracts[2], account.contracts[3].leg2Contract.contract);
    // A leg the table does not hold stays unresolved; the other still resolves.
    EXPECT_EQ(&account.contracts[1], account.contracts[4].leg1Contract.contract);
    EXPECT_EQ(nullptr, account.contracts[4].leg2Contract.contract);
    EXPECT_EQ(nullptr, account.contracts[0].leg1Contract.contract);
    // The lookup ignores case: "M2501" finds m2501.
    EXPECT_EQ(&account.contracts[2], FindContract(account, "M2501"));
}

TEST(ContractTable, ASecondTableReplacesTheFirst) {
    AccountNode account;
    Install(account,
            {Event("DCE", "m2409", "meal", '1', 1), Event("DCE", "m2501", "meal", '1', 1)});
    // The second install replaces the first table, its product groups and its lookups.
    Install(account, {Event("SHFE", "cu2405", "copper", '1', 10)});
    ASSERT_EQ(1, account.contractCount);
    EXPECT_EQ(1, account.products.Size());
    EXPECT_EQ(nullptr, FindContract(account, "m2409"));
    EXPECT_NE(nullptr, FindContract(account, "cu2405"));
}
