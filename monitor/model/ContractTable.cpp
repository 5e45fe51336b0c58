/*
 * Turns bridge contract events into ContractRecords and installs a whole table into an account.
 * InstallContractTable sorts the records (combinations last, then by product class, exchange rank
 * and instrument) and takes ownership. It then builds the instrument index, forms product groups
 * from runs of equal product names, and finally points each combination at its leg contracts.
 * Indexing and legs depend on the final positions, so they come after the sort. If any step fails,
 * the account is left with an empty table.
 */
#include "model/ContractTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr char kCombinationClass = '3';

template <std::size_t N, std::size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
    // Copies the smaller of the two sizes and always sets the target's last byte to a terminator,
    // so a source that fills the target loses its last byte.
    constexpr std::size_t n = N < M ? N : M;
    std::memcpy(to, from, n);
    to[N - 1] = '\0';
}

// Legs of a combination "SP a&b": the text between the first blank and the
// first "&" after it, and the text after the first "&".
void SplitLegs(const char* instrument, std::size_t size, char (&leg1)[16], char (&leg2)[16]) {
    std::memset(leg1, 0, sizeof leg1);
    std::memset(leg2, 0, sizeof leg2);
    const std::size_t length = strnlen(instrument, size);
    const char* end = instrument + length;
    // For "SP a&b", leg2 is "b", the text after the first "&" anywhere. leg1 is "a", the text
    // between the blank and the first "&" after it. Without a blank, leg1 stays empty; without any
    // "&", both stay empty.
    const char* ampersand = std::find(instrument, end, '&');
    if (ampersand != end) {
        const std::size_t n = std::min<std::size_t>(end - ampersand - 1, sizeof leg2 - 1);
        std::memcpy(leg2, ampersand + 1, n);
    }
    const char* blank = std::find(instrument, end, ' ');
    if (blank != end) {
        const char* afterBlank = std::find(blank + 1, end, '&');
        if (afterBlank != end) {
            const std::size_t n = std::min<std::size_t>(afterBlank - blank - 1, sizeof leg1 - 1);
            std::memcpy(leg1, blank + 1, n);
        }
    }
}

int32_t PriceDecimals(double tick) {
    // Example: a tick of 0.2 gives 1 decimal, 0.005 gives 3, and 5 gives 0.
    if (tick < 0.001) {
        return 4;
    }
    if (tick < 0.01) {
        return 3;
    }
    if (tick < 0.1) {
        return 2;
    }
    if (tick < 1) {
        return 1;
    }
    return 0;
}

// Twelve reals: long-by-money, long-per-lot, short-by-money, short-per-lot,
// each for hedge '1', '2', '3'.
void FillRates(const double (&rates)[12], const char (&instrument)[32], RateBlock (&blocks)[3]) {
    // Example: hedge '2' (h = 1) takes rates[1], rates[4], rates[7] and rates[10].
    for (int h = 0; h < 3; ++h) {
        RateBlock& block = blocks[h];
        std::memcpy(block.instrument, instrument, sizeof block.instrument);
        block.hedge = static_cast<char>('1' + h);
        block.longByMoney = rates[h];
        block.longPerLot = rates[3 + h];
        block.shortByMoney = rates[6 + h];
        block.shortPerLot = rates[9 + h];
    }
}

bool IsCombination(const ContractRecord& c) {
    return c.productClass == kCombinationClass;
}

}  // namespace

void BuildContractRecord(const ContractEvent& event, ContractRecord* out) {
    // Zeroing first leaves the quote, commission and leg fields empty, apart from the instrument
    // names copied in below.
    std::memset(static_cast<void*>(out), 0, sizeof *out);
    CopyText(out->exchange, event.exchange);
    CopyText(out->instrument, event.instrument);
    CopyText(out->exchangeInstrument, event.exchangeInstrument);
    CopyText(out->productName, event.productName);
    CopyText(out->productId, event.productId);
    SplitLegs(out->instrument, sizeof out->instrument, out->leg1, out->leg2);
    out->productClass = event.productClass;
    out->secondClass = event.secondClass;
    out->volumeMultiple = event.volumeMultiple;
    out->attribute1 = event.maxMarketOrderVolume;
    out->attribute2 = event.minMarketOrderVolume;
    out->attribute3 = event.maxLimitOrderVolume;
    out->attribute4 = event.minLimitOrderVolume;
    out->priceTick = event.priceTick;
    out->priceDecimals = PriceDecimals(event.priceTick);
    FillRates(event.contractMargins, out->instrument, out->contractMargins);
    FillRates(event.accountMargins, out->instrument, out->accountMargins);
    std::memcpy(out->commission.instrument, out->instrument, sizeof out->instrument);
    std::memcpy(out->quote.instrument, out->instrument, sizeof out->instrument);
}

bool ContractBefore(const ContractRecord& a, int rankA, const ContractRecord& b, int rankB) {
    // Any non-combination comes before any combination, whatever the other's class.
    if (IsCombination(a) != IsCombination(b)) {
        return IsCombination(b);
    }
    if (a.productClass != b.productClass) {
        return static_cast<unsigned char>(a.productClass) <
               static_cast<unsigned char>(b.productClass);
    }
    const bool knownA = rankA >= 0;
    const bool knownB = rankB >= 0;
    // A contract whose exchange has a rank (0 or more) comes before one without a rank.
    if (knownA != knownB) {
        return knownA;
    }
    if (knownA && rankA != rankB) {
        return rankA < rankB;
    }
    // Final ties use a case-sensitive byte order of instrument names, unlike the index, which
    // folds letter case.
    return std::strncmp(a.instrument, b.instrument, sizeof a.instrument) < 0;
}

namespace {

bool SortTable(ContractRecord* table, int count, ExchangeRankFn rank) {
    // One rank per contract, asked once per distinct exchange.
    std::unique_ptr<int[]> ranks(new (std::nothrow) int[static_cast<std::size_t>(count)]);
    std::unique_ptr<int[]> order(new (std::nothrow) int[static_cast<std::size_t>(count)]);
    std::unique_ptr<ContractRecord[]> sorted(new (std::nothrow)
                                                 ContractRecord[static_cast<std::size_t>(count)]);
    if (ranks == nullptr || order == nullptr || sorted == nullptr) {
        return false;
    }
    // One byte longer than the field, so a full-length exchange code still ends in a terminator
    // when rank() reads it.
    char lastExchange[sizeof table[0].exchange + 1] = {};
    int lastRank = -1;
    bool haveLast = false;
    for (int i = 0; i < count; ++i) {
        // rank is asked only when the exchange differs from the previous record's, that is, once
        // per run of equal exchanges in input order.
        if (!haveLast || std::strncmp(lastExchange, table[i].exchange, sizeof table[i].exchange)) {
            std::memcpy(lastExchange, table[i].exchange, sizeof table[i].exchange);
            lastRank = rank != nullptr ? rank(lastExchange) : -1;
            haveLast = true;
        }
        ranks[i] = lastRank;
        order[i] = i;
    }
    // Sorting indices keeps each rank paired with its record; stable_sort keeps input order for
    // complete ties.
    std::stable_sort(order.get(), order.get() + count, [&](int a, int b) {
        return ContractBefore(table[a], ranks[a], table[b], ranks[b]);
    });
    for (int i = 0; i < count; ++i) {
        sorted[i] = table[order[i]];
    }
    // The sorted copy overwrites the caller's table, which InstallContractTable then adopts.
    std::memcpy(static_cast<void*>(table), sorted.get(),
                sizeof(ContractRecord) * static_cast<std::size_t>(count));
    return true;
}

bool RebuildProducts(AccountNode& account) {
    account.products.Clear();
    ProductGroup* group = nullptr;
    for (int i = 0; i < account.contractCount; ++i) {
        const ContractRecord& contract = account.contracts[i];
        // A new group starts whenever the product name differs from the previous contract's, so
        // one name split up by other contracts in the sort yields two groups.
        if (group == nullptr || std::strncmp(group->productName, contract.productName,
                                             sizeof contract.productName) != 0) {
            group = account.products.AppendZeroed();
            if (group == nullptr) {
                return false;
            }
            CopyText(group->exchange, contract.exchange);
            CopyText(group->productName, contract.productName);
            std::memcpy(group->productId, contract.productId, sizeof contract.productId);
            group->productClass = contract.productClass;
            // firstIndex and lastIndex form an inclusive range of table positions.
            group->firstIndex = i;
        }
        group->lastIndex = i;
    }
    return true;
}

void ResolveLegs(AccountNode& account) {
    for (int i = 0; i < account.contractCount; ++i) {
        ContractRecord& contract = account.contracts[i];
        contract.leg1Contract.slot = 0;
        contract.leg2Contract.slot = 0;
        if (IsCombination(contract)) {
            // An empty or unknown leg name gives a null pointer through FindContract.
            contract.leg1Contract.contract = FindContract(account, contract.leg1);
            contract.leg2Contract.contract = FindContract(account, contract.leg2);
        }
    }
}

}  // namespace

bool InstallContractTable(AccountNode& account, std::unique_ptr<ContractRecord[]> table, int count,
                          ExchangeRankFn rank) {
    // Everything derived from the old table is dropped first, so empty input leaves an empty table
    // and still returns true.
    account.contractIndex.Clear();
    account.products.Clear();
    account.contracts.reset();
    account.contractCount = 0;
    if (count <= 0 || table == nullptr) {
        return true;
    }
    // On failure, the unique_ptr frees the caller's table and the account stays empty.
    if (!SortTable(table.get(), count, rank)) {
        return false;
    }
    account.contracts = std::move(table);
    account.contractCount = count;
    // The index and products are built on the table at its final address; if either fails, all of
    // it is undone.
    if (!account.contractIndex.Build(account.contracts.get(), count) || !RebuildProducts(account)) {
        account.contractIndex.Clear();
        account.products.Clear();
        account.contracts.reset();
        account.contractCount = 0;
        return false;
    }
    // Legs come last because FindContract needs the finished index.
    ResolveLegs(account);
    return true;
}
