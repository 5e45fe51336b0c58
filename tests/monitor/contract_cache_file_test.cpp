// The contract cache file's bytes read back: refused for a wrong length (and
// then deleted) or another day, and a damaged record's texts ended inside
// their arrays. The byte rules run natively and under Wine; the file's
// reading runs under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "kernel/ContractCacheFile.h"

#ifdef _WIN32
#include "KernelTestSupport.h"
#include "kernel/ContractCache.h"
#endif

namespace {

// The day written in the cache's first four bytes. A file stamped with another day is refused.
constexpr int32_t kDate = 20240131;

// Raw bytes of one record: zeroed, then an instrument name, volumeMultiple 10 and a nonzero leg
// slot that decoding must clear.
std::string RecordBytes(const char* instrument) {
    ContractRecord record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    std::strncpy(record.instrument, instrument, sizeof record.instrument - 1);
    record.volumeMultiple = 10;
    record.leg1Contract.slot = 0x1234;  // a pointer of the program that wrote it
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A record whose every byte is set: no text of it ends in its array.
std::string DamagedRecordBytes() {
    return std::string(sizeof(ContractRecord), '\xff');
}

std::string CacheBytes(int32_t date, const std::string& records) {
    // Layout: the date in four native-order bytes, then the records back to back, so
    // ContractCacheSize(n) is 4 + n * sizeof(ContractRecord).
    return std::string(reinterpret_cast<const char*>(&date), sizeof date) + records;
}

template <std::size_t N>
bool Ended(const char (&text)[N]) {
    // A text counts as ended when a zero byte lies anywhere inside its array.
    return std::memchr(text, '\0', N) != nullptr;
}

void ExpectTextsEnded(const ContractRecord& c) {
    EXPECT_TRUE(Ended(c.exchange));
    EXPECT_TRUE(Ended(c.instrument));
    EXPECT_TRUE(Ended(c.exchangeInstrument));
    EXPECT_TRUE(Ended(c.productName));
    EXPECT_TRUE(Ended(c.productId));
    EXPECT_TRUE(Ended(c.leg1));
    EXPECT_TRUE(Ended(c.leg2));
    for (int h = 0; h < 3; ++h) {
        EXPECT_TRUE(Ended(c.contractMargins[h].instrument));
        EXPECT_TRUE(Ended(c.accountMargins[h].instrument));
    }
    EXPECT_TRUE(Ended(c.commission.instrument));
    EXPECT_TRUE(Ended(c.quote.instrument));
}

}  // namespace

TEST(ContractCacheFile, RefusedForLengthCountAndDay) {
    const std::string two = CacheBytes(kDate, RecordBytes("rb2405") + RecordBytes("m2405"));
    struct Case {
        const char* what;
        std::string bytes;
        int count;
        int32_t date;
        ContractCacheRead read;
        bool wrongLength;
    };
    // Only a length of exactly 4 + count * sizeof(ContractRecord) is read, and any other length
    // sets wrongLength. A file of the right length that is stamped with another day, or that holds
    // zero contracts, is refused without wrongLength.
    const Case cases[] = {
        {"whole", two, 2, kDate, ContractCacheRead::Read, false},
        {"one byte short", two.substr(0, two.size() - 1), 2, kDate, ContractCacheRead::Unreadable,
         true},
        {"one byte more", two + '\0', 2, kDate, ContractCacheRead::Unreadable, true},
        {"a record more than counted", two, 1, kDate, ContractCacheRead::Unreadable, true},
        {"a record less than counted", two, 3, kDate, ContractCacheRead::Unreadable, true},
        {"another day", two, 2, kDate - 1, ContractCacheRead::Unreadable, false},
        {"no contracts", CacheBytes(kDate, ""), 0, kDate, ContractCacheRead::Unreadable, false},
        {"empty file", "", 1, kDate, ContractCacheRead::Unreadable, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ContractRecord[]> table;
        // wrongLength starts as the opposite of the expected value, so the check shows that
        // decoding set it on every path.
        bool wrongLength = !c.wrongLength;
        EXPECT_EQ(DecodeContractCache(c.bytes, c.count, c.date, &table, &wrongLength), c.read)
            << c.what;
        EXPECT_EQ(wrongLength, c.wrongLength) << c.what;
        // The table is allocated only when the read succeeds.
        EXPECT_EQ(table != nullptr, c.read == ContractCacheRead::Read) << c.what;
    }
    EXPECT_EQ(ContractCacheSize(0), 0u);
    EXPECT_EQ(ContractCacheSize(2), 4u + 2 * sizeof(ContractRecord));
}

TEST(ContractCacheFile, RecordsAsWrittenWithTextsEndedAndNoReferences) {
    std::unique_ptr<ContractRecord[]> table;
    bool wrongLength = true;
    ASSERT_EQ(DecodeContractCache(CacheBytes(kDate, RecordBytes("rb2405") + DamagedRecordBytes()),
                                  2, kDate, &table, &wrongLength),
              ContractCacheRead::Read);
    EXPECT_FALSE(wrongLength);
    EXPECT_STREQ(table[0].instrument, "rb2405");
    EXPECT_EQ(table[0].volumeMultiple, 10);
    // The slot left by the program that wrote the file is zeroed on reading.
    EXPECT_EQ(table[0].leg1Contract.slot, 0u);
    ExpectTextsEnded(table[1]);
    // A damaged text is cut at the last byte of its array and keeps size - 1 characters.
    EXPECT_EQ(std::strlen(table[1].instrument), sizeof table[1].instrument - 1);
    EXPECT_EQ(table[1].volumeMultiple, -1);  // numbers stay as stored
}

#ifdef _WIN32
// A cache file damaged on disk is read with every text ended.
TEST(ContractCacheFile, DamagedFileReadWithTextsEnded) {
    // ReadContractCache reads the file from disk and then applies the same byte rules.
    ScratchDir dir;
    const std::string path = dir.File("Contract01001.dat");
    WriteTextFile(path, CacheBytes(kDate, DamagedRecordBytes() + DamagedRecordBytes()));
    std::unique_ptr<ContractRecord[]> table;
    ASSERT_EQ(ReadContractCache(path, 2, kDate, &table), ContractCacheRead::Read);
    ExpectTextsEnded(table[0]);
    ExpectTextsEnded(table[1]);
}
#endif
