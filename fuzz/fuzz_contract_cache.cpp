// A contract cache file of any bytes, read back as the load reads it and made
// the account's contract table. The first input byte chooses the count of
// contracts the load expects (the file's own count, one less or one more) and
// whether the kernel's trade date is the file's; the rest is the file. A file
// of the wrong length is refused and marked for deletion, one of another day
// refused; an accepted file gives its records with every text ending inside
// its array. The table built from them is sorted, its product groups cover it
// in runs of one product, every instrument is found by the index, and a
// combination's legs point at contracts of the leg's instrument.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Check.h"
#include "kernel/ContractCacheFile.h"
#include "model/AccountNode.h"
#include "model/ContractIndex.h"
#include "model/ContractTable.h"

namespace {

using fuzzsupport::Expect;

int Rank(const char* exchange) {
    static const char* const kKnown[] = {"SHFE", "DCE", "CZCE", "CFFEX"};
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(exchange, kKnown[i]) == 0) {
            return i;
        }
    }
    return -1;
}

template <std::size_t N>
void ExpectText(const char (&text)[N], const char* what) {
    Expect(std::memchr(text, '\0', N) != nullptr, what);
}

void ExpectTexts(const ContractRecord& c) {
    ExpectText(c.exchange, "exchange not terminated");
    ExpectText(c.instrument, "instrument not terminated");
    ExpectText(c.exchangeInstrument, "exchange instrument not terminated");
    ExpectText(c.productName, "product name not terminated");
    ExpectText(c.productId, "product id not terminated");
    ExpectText(c.leg1, "leg 1 not terminated");
    ExpectText(c.leg2, "leg 2 not terminated");
    for (int h = 0; h < 3; ++h) {
        ExpectText(c.contractMargins[h].instrument, "margin block not terminated");
        ExpectText(c.accountMargins[h].instrument, "margin block not terminated");
    }
    ExpectText(c.commission.instrument, "commission block not terminated");
    ExpectText(c.quote.instrument, "quote not terminated");
}

// The leg points at a contract of its instrument, or there is none.
void ExpectLeg(const AccountNode& account, const char* leg, std::size_t size,
               const ContractRef& ref) {
    const std::size_t length = strnlen(leg, size);
    const ContractRecord* table = account.contracts.get();
    if (ref.contract == nullptr) {
        for (int i = 0; length > 0 && i < account.contractCount; ++i) {
            Expect(CompareInstrumentNoCase(table[i].instrument, leg, length + 1) != 0,
                   "a leg whose contract is listed is not resolved");
        }
        return;
    }
    Expect(ref.contract >= table && ref.contract < table + account.contractCount,
           "a leg points outside the table");
    Expect(CompareInstrumentNoCase(ref.contract->instrument, leg, length + 1) == 0,
           "a leg points at another instrument");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t choice = data[0];
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    const int own =
        file.size() >= 4 ? static_cast<int>((file.size() - 4) / sizeof(ContractRecord)) : 0;
    const int count = own + (choice % 3) - 1;
    int32_t fileDate = 0;
    if (file.size() >= 4) {
        std::memcpy(&fileDate, file.data(), sizeof fileDate);
    }
    const bool otherDay = (choice & 0x80) != 0;
    const int32_t tradeDate =
        otherDay ? static_cast<int32_t>(static_cast<uint32_t>(fileDate) ^ 1u) : fileDate;

    std::unique_ptr<ContractRecord[]> table;
    bool wrongLength = false;
    const ContractCacheRead read =
        DecodeContractCache(file, count, tradeDate, &table, &wrongLength);
    if (count < 1) {
        Expect(read == ContractCacheRead::Unreadable && table == nullptr, "no contracts read");
        return 0;
    }
    const bool sized = file.size() == 4 + sizeof(ContractRecord) * static_cast<std::size_t>(count);
    Expect(wrongLength == !sized, "wrong length not marked for deletion");
    if (!sized || otherDay) {
        Expect(read == ContractCacheRead::Unreadable && table == nullptr,
               "a file of the wrong length or day accepted");
        return 0;
    }
    Expect(read == ContractCacheRead::Read && table != nullptr, "a good cache refused");

    // The records are the file's, texts ended and legs' references cleared.
    for (int i = 0; i < count; ++i) {
        const ContractRecord& c = table[i];
        ExpectTexts(c);
        Expect(c.leg1Contract.slot == 0 && c.leg2Contract.slot == 0, "a reference read from disk");
        const char* raw = file.data() + 4 + sizeof(ContractRecord) * static_cast<std::size_t>(i);
        Expect(std::memcmp(&c.volumeMultiple, raw + offsetof(ContractRecord, volumeMultiple),
                           offsetof(ContractRecord, leg1Contract) -
                               offsetof(ContractRecord, volumeMultiple)) == 0,
               "numbers changed by reading");
        Expect(std::memcmp(c.instrument, raw + offsetof(ContractRecord, instrument),
                           strnlen(c.instrument, sizeof c.instrument)) == 0,
               "instrument changed by reading");
    }
    std::vector<ContractRecord> unsorted(table.get(), table.get() + count);

    AccountNode account;
    Expect(InstallContractTable(account, std::move(table), count, Rank), "table not installed");
    Expect(account.contractCount == count, "table size");
    const ContractRecord* c = account.contracts.get();

    // A permutation of the records read, in the table's order.
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        bool found = false;
        for (int j = 0; j < count && !found; ++j) {
            if (!taken[static_cast<std::size_t>(j)] &&
                std::memcmp(c[i].instrument, unsorted[static_cast<std::size_t>(j)].instrument,
                            offsetof(ContractRecord, leg1Contract) -
                                offsetof(ContractRecord, instrument)) == 0) {
                taken[static_cast<std::size_t>(j)] = true;
                found = true;
            }
        }
        Expect(found, "the table is not the records read");
        if (i > 0) {
            Expect(!ContractBefore(c[i], Rank(c[i].exchange), c[i - 1], Rank(c[i - 1].exchange)),
                   "table not sorted");
        }
    }

    // Product groups: consecutive runs of one product name covering the table.
    const int groups = account.products.Size();
    Expect(groups >= 1, "no product group");
    int next = 0;
    for (int g = 0; g < groups; ++g) {
        const ProductGroup& group = account.products[g];
        Expect(group.firstIndex == next && group.lastIndex >= group.firstIndex &&
                   group.lastIndex < count,
               "product groups do not cover the table in order");
        for (int i = group.firstIndex; i <= group.lastIndex; ++i) {
            Expect(std::strncmp(c[i].productName, c[group.firstIndex].productName,
                                sizeof c[i].productName) == 0,
                   "two products in one group");
        }
        ExpectText(group.productName, "group product name not terminated");
        next = group.lastIndex + 1;
    }
    Expect(next == count, "product groups end before the table");

    for (int i = 0; i < count; ++i) {
        if (c[i].instrument[0] != '\0') {
            const ContractRecord* found = FindContract(account, c[i].instrument);
            Expect(found != nullptr, "an instrument of the table is not found");
            Expect(CompareInstrumentNoCase(found->instrument, c[i].instrument,
                                           sizeof c[i].instrument) == 0,
                   "the index finds another instrument");
        }
        if (c[i].productClass == '3') {
            ExpectLeg(account, c[i].leg1, sizeof c[i].leg1, c[i].leg1Contract);
            ExpectLeg(account, c[i].leg2, sizeof c[i].leg2, c[i].leg2Contract);
        } else {
            Expect(c[i].leg1Contract.slot == 0 && c[i].leg2Contract.slot == 0,
                   "legs of a contract that is no combination");
        }
    }
    return 0;
}
