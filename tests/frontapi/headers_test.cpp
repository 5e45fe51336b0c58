// Binary layout of the public headers: record sizes and offsets (x86-64 and
// 64-bit Windows) and the virtual slot order of both interface classes. Clients
// compiled against the published interface depend on every one of these.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "ThostFtdcTraderApi.h"

namespace {

// One row of a size table: the record's short name, kept so a failure inside the shared loop still
// says which record broke; the sizeof value taken when the row is built; and the byte count the
// interface requires.
struct SizeCase {
    const char* record;
    std::size_t actual;
    std::size_t expected;
};

// The static_assert rejects any record that gains a constructor, a virtual function or mixed
// member access. For such a type sizeof alone no longer describes its memory image, and offsetof
// is no longer guaranteed to work on it. Every record listed in a size table passes through here.
template <typename Record>
constexpr std::size_t RecordSize() {
    static_assert(std::is_trivial_v<Record> && std::is_standard_layout_v<Record>,
                  "records must stay plain structs");
    return sizeof(Record);
}

// Instantiates RecordSize for each record type, so every row of a size table is also checked at
// compile time for being a plain struct. A record that fails stops the build rather than failing a
// test.
template <typename Record>
SizeCase Size(const char* record, std::size_t expected) {
    return SizeCase{record, RecordSize<Record>(), expected};
}

// Pastes the CThostFtdc prefix onto the short name and stringizes that name. SIZE(ExchangeField,
// 41) therefore compares sizeof(CThostFtdcExchangeField) with 41 and labels any failure
// "ExchangeField".
#define SIZE(name, bytes) Size<CThostFtdc##name>(#name, bytes)

// Uses EXPECT rather than ASSERT, so every mismatched record is reported in one run instead of the
// loop stopping at the first.
void ExpectSizes(const std::vector<SizeCase>& cases) {
    for (const SizeCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.record;
    }
}

// The sizes include trailing padding. Because sizeof is always a multiple of a record's alignment,
// an odd size such as UserLogoutField's 27 means that record has alignment 1.
// DepthMarketDataField's 392 is a multiple of 8, so the expected value must match the compiler's
// rounding as well as the members.
TEST(HeaderLayout, PublishedRecordsKeepTheirSize) {
    ExpectSizes({
        SIZE(AccountregisterField, 248),
        SIZE(BrokerTradingAlgosField, 54),
        SIZE(BrokerTradingParamsField, 27),
        SIZE(CFMMCTradingAccountKeyField, 64),
        SIZE(CancelAccountField, 880),
        SIZE(ChangeAccountField, 884),
        SIZE(ContractBankField, 121),
        SIZE(DepthMarketDataField, 392),
        SIZE(EWarrantOffsetField, 80),
        SIZE(ErrorConditionalOrderField, 664),
        SIZE(ExchangeField, 41),
        SIZE(InputOrderActionField, 152),
        SIZE(InputOrderField, 184),
        SIZE(InstrumentField, 232),
        SIZE(InstrumentStatusField, 100),
        SIZE(InvestorField, 396),
        SIZE(NoticeField, 514),
        SIZE(NotifyQueryAccountField, 632),
        SIZE(OpenAccountField, 880),
        SIZE(OrderActionField, 344),
        SIZE(ParkedOrderActionField, 256),
        SIZE(ParkedOrderField, 296),
        SIZE(QryAccountregisterField, 28),
        SIZE(QryBrokerTradingAlgosField, 51),
        SIZE(QryCFMMCTradingAccountKeyField, 24),
        SIZE(QryContractBankField, 20),
        SIZE(QryDepthMarketDataField, 31),
        SIZE(QryEWarrantOffsetField, 64),
        SIZE(QryExchangeField, 9),
        SIZE(QryInvestorField, 24),
        SIZE(QryNoticeField, 11),
        SIZE(QryParkedOrderActionField, 64),
        SIZE(QryParkedOrderField, 64),
        SIZE(QrySettlementInfoConfirmField, 24),
        SIZE(QryTradingCodeField, 45),
        SIZE(QryTradingNoticeField, 24),
        SIZE(QryTransferBankField, 9),
        SIZE(QryTransferSerialField, 28),
        SIZE(RemoveParkedOrderActionField, 37),
        SIZE(RemoveParkedOrderField, 37),
        SIZE(ReqAuthenticateField, 55),
        SIZE(ReqQueryAccountField, 524),
        SIZE(ReqRepealField, 744),
        SIZE(ReqTransferField, 704),
        SIZE(ReqUserLoginField, 188),
        SIZE(RspAuthenticateField, 38),
        SIZE(RspInfoField, 88),
        SIZE(RspRepealField, 832),
        SIZE(RspTransferField, 792),
        SIZE(RspUserLoginField, 148),
        SIZE(SettlementInfoConfirmField, 42),
        SIZE(TradingCodeField, 52),
        SIZE(TradingNoticeField, 564),
        SIZE(TransferBankField, 116),
        SIZE(TransferSerialField, 416),
        SIZE(UserLogoutField, 27),
    });
}

// Records with an added member; some keep their size because the member fills
// former padding (their offsets are checked below).
TEST(HeaderLayout, VariantRecordSizes) {
    // Each trailing comment gives a second count for comparison. An odd record rises by exactly
    // the bytes added, as in QryBrokerTradingParamsField going from 24 to 25. An 8-aligned record
    // rounds up by a whole step, as in OrderField going from 576 to 584. Where both numbers match,
    // the addition fits inside existing padding. QryInstrumentField and TradingNoticeInfoField
    // grow by more than that, and their full member offsets are checked further down.
    ExpectSizes({
        SIZE(InstrumentCommissionRateField, 112),         // published 104
        SIZE(InstrumentMarginRateField, 104),             // published 104
        SIZE(InvestorPositionCombineDetailField, 208),    // published 208
        SIZE(InvestorPositionDetailField, 264),           // published 264
        SIZE(InvestorPositionField, 304),                 // published 304
        SIZE(OrderField, 584),                            // published 576
        SIZE(QryBrokerTradingParamsField, 25),            // published 24
        SIZE(QryInstrumentCommissionRateField, 56),       // published 55
        SIZE(QryInstrumentField, 116),                    // published 102
        SIZE(QryInstrumentMarginRateField, 57),           // published 56
        SIZE(QryInvestorPositionCombineDetailField, 56),  // published 55
        SIZE(QryInvestorPositionDetailField, 56),         // published 55
        SIZE(QryInvestorPositionField, 56),               // published 55
        SIZE(QryOrderField, 104),                         // published 103
        SIZE(QrySettlementInfoField, 34),                 // published 33
        SIZE(QryTradeField, 104),                         // published 103
        SIZE(QryTradingAccountField, 25),                 // published 24
        SIZE(QueryMaxOrderVolumeField, 64),               // published 64
        SIZE(SettlementInfoField, 552),                   // published 548
        SIZE(TradeField, 328),                            // published 320
        SIZE(TradingAccountField, 256),                   // published 248
        SIZE(TradingAccountPasswordUpdateField, 107),     // published 106
        SIZE(TradingNoticeInfoField, 556),                // published 540
        SIZE(UserPasswordUpdateField, 110),               // published 109
    });
}

// Sizes of the records specific to this service; their member offsets are checked further down.
TEST(HeaderLayout, ServiceRecordSizes) {
    ExpectSizes({
        SIZE(InputPatchOrderField, 128),
        SIZE(GroupField, 101),
        SIZE(GroupAccountField, 192),
        SIZE(MainAccountField, 95),
        SIZE(RiskRecordField, 400),
        SIZE(ContractField, 472),
        SIZE(TransferNoticeField, 96),
    });
}

struct FlagCase {
    const char* record;
    // Offset of BrokerID as measured with offsetof.
    std::size_t brokerId;
    std::size_t accountFlag;
    std::size_t next;  // offset of the member that follows AccountFlag
    // Offset at which BrokerID is required to sit.
    std::size_t expectedBrokerId;
};

FlagCase Flag(const char* record, std::size_t brokerId, std::size_t accountFlag, std::size_t next,
              std::size_t expectedBrokerId) {
    return FlagCase{record, brokerId, accountFlag, next, expectedBrokerId};
}

// The second argument names the member that must begin exactly where AccountFlag ends. The third
// is BrokerID's required offset. offsetof is applied to records that also appear in
// VariantRecordSizes, where RecordSize has checked that they are standard layout.
#define FLAGGED(name, nextMember, brokerIdAt)                                                  \
    Flag(#name, offsetof(CThostFtdc##name, BrokerID), offsetof(CThostFtdc##name, AccountFlag), \
         offsetof(CThostFtdc##name, nextMember), brokerIdAt)

// AccountFlag sits right after BrokerID, which stays where it was published, and
// the published member after BrokerID follows AccountFlag without a gap.
TEST(HeaderLayout, AccountFlagFollowsBrokerId) {
    // Each row reads like this: for InstrumentCommissionRateField, BrokerID must be at 32,
    // AccountFlag at 32 + sizeof(TThostFtdcBrokerIDType), and InvestorID right behind AccountFlag.
    // The following member is usually InvestorID. TradingAccountField and
    // TradingAccountPasswordUpdateField use AccountID, and UserPasswordUpdateField uses UserID.
    const FlagCase cases[] = {
        FLAGGED(InstrumentCommissionRateField, InvestorID, 32),
        FLAGGED(InstrumentMarginRateField, InvestorID, 32),
        FLAGGED(InvestorPositionCombineDetailField, InvestorID, 32),
        FLAGGED(InvestorPositionDetailField, InvestorID, 31),
        FLAGGED(InvestorPositionField, InvestorID, 31),
        FLAGGED(OrderField, InvestorID, 0),
        FLAGGED(QryBrokerTradingParamsField, InvestorID, 0),
        FLAGGED(QryInstrumentCommissionRateField, InvestorID, 0),
        FLAGGED(QryInstrumentMarginRateField, InvestorID, 0),
        FLAGGED(QryInvestorPositionCombineDetailField, InvestorID, 0),
        FLAGGED(QryInvestorPositionDetailField, InvestorID, 0),
        FLAGGED(QryInvestorPositionField, InvestorID, 0),
        FLAGGED(QryOrderField, InvestorID, 0),
        FLAGGED(QrySettlementInfoField, InvestorID, 0),
        FLAGGED(QryTradeField, InvestorID, 0),
        FLAGGED(QryTradingAccountField, InvestorID, 0),
        FLAGGED(QueryMaxOrderVolumeField, InvestorID, 0),
        FLAGGED(SettlementInfoField, InvestorID, 16),
        FLAGGED(TradeField, InvestorID, 0),
        FLAGGED(TradingAccountField, AccountID, 0),
        FLAGGED(TradingAccountPasswordUpdateField, AccountID, 0),
        FLAGGED(UserPasswordUpdateField, UserID, 0),
    };
    // Runs three checks per record. A wrong row reports all the checks it fails, because none of
    // them is fatal.
    for (const FlagCase& c : cases) {
        EXPECT_EQ(c.brokerId, c.expectedBrokerId) << c.record;
        // Requires zero padding between BrokerID and AccountFlag. RiskRecordField's expected
        // offsets show the same pattern concretely: BrokerID at 0, AccountFlag at 11, InvestorID
        // at 12.
        EXPECT_EQ(c.accountFlag, c.brokerId + sizeof(TThostFtdcBrokerIDType)) << c.record;
        // Requires the following member to start at the byte right after AccountFlag. If
        // AccountFlag were moved or widened, this check would fail even when the record's total
        // size still matched.
        EXPECT_EQ(c.next, c.accountFlag + sizeof(TThostFtdcAccountFlagType)) << c.record;
    }
}

// One expected member offset. Both names are kept so a failure prints as Record::Member.
struct OffsetCase {
    const char* record;
    const char* member;
    std::size_t actual;
    std::size_t expected;
};

OffsetCase Offset(const char* record, const char* member, std::size_t actual,
                  std::size_t expected) {
    return OffsetCase{record, member, actual, expected};
}

// Stringizes both the record's short name and the member name. OFFSET(QryInstrumentField,
// InvestorID, 1) compares offsetof(CThostFtdcQryInstrumentField, InvestorID) with 1.
#define OFFSET(name, member, at) Offset(#name, #member, offsetof(CThostFtdc##name, member), at)

// Member offsets of the records whose layout this service defines or changes.
TEST(HeaderLayout, ServiceRecordOffsets) {
    // Consecutive rows fix each member's start and, by difference, the room left for it plus any
    // padding. For example, QryInstrumentField has AccountFlag at 0, InvestorID at 1 and
    // InstrumentID at 14, leaving 13 bytes for InvestorID. Aligned members show gaps: in
    // InputPatchOrderField, Price starts at 96 although CombHedgeFlag starts at 90. Changing any
    // member therefore means re-deriving every later row for that record.
    const OffsetCase cases[] = {
        OFFSET(QryInstrumentField, AccountFlag, 0),
        OFFSET(QryInstrumentField, InvestorID, 1),
        OFFSET(QryInstrumentField, InstrumentID, 14),
        OFFSET(QryInstrumentField, ExchangeID, 45),
        OFFSET(QryInstrumentField, ExchangeInstID, 54),
        OFFSET(QryInstrumentField, ProductID, 85),
        OFFSET(TradingNoticeInfoField, BrokerID, 0),
        OFFSET(TradingNoticeInfoField, InvestorID, 11),
        OFFSET(TradingNoticeInfoField, SenderID, 24),
        OFFSET(TradingNoticeInfoField, SendTime, 37),
        OFFSET(TradingNoticeInfoField, FieldContent, 46),
        OFFSET(TradingNoticeInfoField, SequenceSeries, 548),
        OFFSET(TradingNoticeInfoField, SequenceNo, 552),
        OFFSET(InputPatchOrderField, BrokerID, 0),
        OFFSET(InputPatchOrderField, InvestorID, 11),
        OFFSET(InputPatchOrderField, InstrumentID, 24),
        OFFSET(InputPatchOrderField, OrderRef, 55),
        OFFSET(InputPatchOrderField, UserID, 68),
        OFFSET(InputPatchOrderField, Direction, 84),
        OFFSET(InputPatchOrderField, CombOffsetFlag, 85),
        OFFSET(InputPatchOrderField, CombHedgeFlag, 90),
        OFFSET(InputPatchOrderField, Price, 96),
        OFFSET(InputPatchOrderField, Volume, 104),
        OFFSET(InputPatchOrderField, ExtraParam, 108),
        OFFSET(InputPatchOrderField, BaseCommission, 112),
        OFFSET(InputPatchOrderField, ExtraCommission, 120),
        OFFSET(GroupAccountField, AccountFlag, 0),
        OFFSET(GroupAccountField, InvestorID, 1),
        OFFSET(GroupAccountField, InvestorName, 14),
        OFFSET(GroupAccountField, GroupID, 95),
        OFFSET(GroupAccountField, MainAccountID, 115),
        OFFSET(GroupAccountField, Remark, 128),
        OFFSET(MainAccountField, AccountFlag, 0),
        OFFSET(MainAccountField, AccountID, 1),
        OFFSET(MainAccountField, AccountName, 14),
        OFFSET(RiskRecordField, BrokerID, 0),
        OFFSET(RiskRecordField, AccountFlag, 11),
        OFFSET(RiskRecordField, InvestorID, 12),
        OFFSET(RiskRecordField, InstrumentID, 25),
        OFFSET(RiskRecordField, UserID, 56),
        OFFSET(RiskRecordField, OrderPriceType, 72),
        OFFSET(RiskRecordField, Direction, 73),
        OFFSET(RiskRecordField, CombOffsetFlag, 74),
        OFFSET(RiskRecordField, CombHedgeFlag, 79),
        OFFSET(RiskRecordField, LimitPrice, 88),
        OFFSET(RiskRecordField, Volume, 96),
        OFFSET(RiskRecordField, ExchangeID, 100),
        OFFSET(RiskRecordField, Stamp1, 109),
        OFFSET(RiskRecordField, Stamp2, 118),
        OFFSET(RiskRecordField, Stamp3, 127),
        OFFSET(RiskRecordField, RiskMessage, 136),
        OFFSET(ContractField, AccountFlag, 0),
        OFFSET(ContractField, InvestorID, 1),
        OFFSET(ContractField, InstrumentID, 14),
        OFFSET(ContractField, ExchangeID, 45),
        OFFSET(ContractField, InstrumentName, 54),
        OFFSET(ContractField, ExchangeInstID, 75),
        OFFSET(ContractField, ProductID, 106),
        OFFSET(ContractField, ProductClass, 137),
        OFFSET(ContractField, DeliveryYear, 140),
        OFFSET(ContractField, DeliveryMonth, 144),
        OFFSET(ContractField, MaxMarketOrderVolume, 148),
        OFFSET(ContractField, MinMarketOrderVolume, 152),
        OFFSET(ContractField, MaxLimitOrderVolume, 156),
        OFFSET(ContractField, MinLimitOrderVolume, 160),
        OFFSET(ContractField, VolumeMultiple, 164),
        OFFSET(ContractField, PriceTick, 168),
        OFFSET(ContractField, CreateDate, 176),
        OFFSET(ContractField, OpenDate, 185),
        OFFSET(ContractField, ExpireDate, 194),
        OFFSET(ContractField, StartDelivDate, 203),
        OFFSET(ContractField, EndDelivDate, 212),
        OFFSET(ContractField, InstLifePhase, 221),
        OFFSET(ContractField, IsTrading, 224),
        OFFSET(ContractField, PositionType, 228),
        OFFSET(ContractField, PositionDateType, 229),
        OFFSET(ContractField, MaxMarginSideAlgorithm, 230),
        OFFSET(ContractField, MarginRates, 232),
        OFFSET(ContractField, RateBlockB, 328),
        OFFSET(ContractField, RateList, 424),
        OFFSET(TransferNoticeField, AccountFlag, 0),
        OFFSET(TransferNoticeField, TradeCode, 1),
        OFFSET(TransferNoticeField, Info1, 8),
        OFFSET(TransferNoticeField, Info2, 17),
        OFFSET(TransferNoticeField, Info3, 26),
        OFFSET(TransferNoticeField, AccountID, 35),
        OFFSET(TransferNoticeField, Reserved, 48),
        OFFSET(TransferNoticeField, CurrencyID, 64),
        OFFSET(TransferNoticeField, Amount1, 72),
        OFFSET(TransferNoticeField, Amount2, 80),
        OFFSET(TransferNoticeField, Amount3, 88),
    };
    // Non-fatal per member, so a shifted member and everything after it are all listed in one run.
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.record << "::" << c.member;
    }
}

// Fixed at compile time: the resume type has the size of int, and its three enumerators keep the
// values 0, 1 and 2. Code built against the header then agrees with the library on both the size
// and the meaning of these values.
static_assert(sizeof(THOST_TE_RESUME_TYPE) == sizeof(int));
static_assert(THOST_TERT_RESTART == 0 && THOST_TERT_RESUME == 1 && THOST_TERT_QUICK == 2);

// On the Itanium C++ ABI (g++ on Linux and mingw-w64 alike) a pointer to a
// virtual member function holds 1 + the byte offset of its slot in the first
// word; a non-virtual one holds an even function address.
template <typename MemberFunction>
std::ptrdiff_t VirtualSlot(MemberFunction function) {
    // An Itanium member-function pointer is two words: the function word and a this-adjustment.
    // The assert stops the build on an ABI whose member pointers have another shape, where the
    // decoding below would be meaningless.
    static_assert(sizeof(function) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
    // Copies the first word out with memcpy. The member pointer has no portable conversion to an
    // integer, so this is the way to read its bits.
    std::ptrdiff_t word = 0;
    std::memcpy(&word, &function, sizeof word);
    // An even word is a plain function address, meaning the function is not virtual. Returning -1
    // never equals any expected slot of 0 or more, so ExpectSlots reports the function.
    if ((word & 1) == 0) {
        return -1;
    }
    // Strips the odd marker and divides by the pointer size. On a 64-bit target, slot 3 is stored
    // as 1 + 3 * 8 = 25, and (25 - 1) / 8 gives back 3.
    return (word - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// One function's decoded slot next to the slot the table says it must occupy.
struct SlotCase {
    const char* name;
    std::ptrdiff_t actual;
    std::ptrdiff_t expected;
};

// Checks the table before the code. Row i must expect slot i, so a skipped, repeated or reordered
// row is caught. The ASSERT ends only this helper, not the calling test, and it stops the
// comparison for the remaining rows.
void ExpectSlots(const std::vector<SlotCase>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The table lists every slot once, in order.
        ASSERT_EQ(cases[i].expected, static_cast<std::ptrdiff_t>(i)) << cases[i].name;
        // Compares the slot decoded from the class with the slot listed in the table.
        EXPECT_EQ(cases[i].actual, cases[i].expected) << cases[i].name;
    }
}

// Deduces the member-pointer type from the address passed in. If a listed name were overloaded,
// deduction would fail and the build would stop, so every function in the tables must have a
// single declaration.
template <typename MemberFunction>
SlotCase Slot(const char* name, MemberFunction function, std::ptrdiff_t expected) {
    return SlotCase{name, VirtualSlot(function), expected};
}

// Takes the address through the interface class itself, so the slot is the one in that class's own
// virtual table.
#define API_SLOT(name, slot) Slot(#name, &CThostFtdcTraderApi::name, slot)
#define SPI_SLOT(name, slot) Slot(#name, &CThostFtdcTraderSpi::name, slot)

// Slots 0 to 55 in declaration order. Any function inserted, removed or moved shifts every later
// slot, and clients built against the old order would then call the wrong function.
TEST(HeaderSlots, TraderApiOperationsInSlotOrder) {
    const std::vector<SlotCase> cases = {
        API_SLOT(Release, 0),
        API_SLOT(Init, 1),
        API_SLOT(Join, 2),
        API_SLOT(GetTradingDay, 3),
        API_SLOT(RegisterFront, 4),
        API_SLOT(RegisterNameServer, 5),
        API_SLOT(RegisterSpi, 6),
        API_SLOT(SubscribePrivateTopic, 7),
        API_SLOT(SubscribePublicTopic, 8),
        API_SLOT(ReqAuthenticate, 9),
        API_SLOT(ReqUserLogin, 10),
        API_SLOT(ReqUserLogout, 11),
        API_SLOT(ReqUserPasswordUpdate, 12),
        API_SLOT(ReqTradingAccountPasswordUpdate, 13),
        API_SLOT(ReqOrderInsert, 14),
        API_SLOT(ReqOrderPatch, 15),
        API_SLOT(ReqParkedOrderInsert, 16),
        API_SLOT(ReqParkedOrderAction, 17),
        API_SLOT(ReqOrderAction, 18),
        API_SLOT(ReqQueryMaxOrderVolume, 19),
        API_SLOT(ReqSettlementInfoConfirm, 20),
        API_SLOT(ReqRemoveParkedOrder, 21),
        API_SLOT(ReqRemoveParkedOrderAction, 22),
        API_SLOT(ReqQryGroups, 23),
        API_SLOT(ReqQryGroupAccounts, 24),
        API_SLOT(ReqQryMainAccounts, 25),
        API_SLOT(ReqQryOrder, 26),
        API_SLOT(ReqQryTrade, 27),
        API_SLOT(ReqQryInvestorPosition, 28),
        API_SLOT(ReqQryTradingAccount, 29),
        API_SLOT(ReqQryInvestor, 30),
        API_SLOT(ReqQryTradingCode, 31),
        API_SLOT(ReqQryInstrumentMarginRate, 32),
        API_SLOT(ReqQryInstrumentCommissionRate, 33),
        API_SLOT(ReqQryExchange, 34),
        API_SLOT(ReqQryInstrument, 35),
        API_SLOT(ReqQryDepthMarketData, 36),
        API_SLOT(ReqQrySettlementInfo, 37),
        API_SLOT(ReqQryTransferBank, 38),
        API_SLOT(ReqQryInvestorPositionDetail, 39),
        API_SLOT(ReqQryNotice, 40),
        API_SLOT(ReqQrySettlementInfoConfirm, 41),
        API_SLOT(ReqQryInvestorPositionCombineDetail, 42),
        API_SLOT(ReqQryCFMMCTradingAccountKey, 43),
        API_SLOT(ReqQryEWarrantOffset, 44),
        API_SLOT(ReqQryTransferSerial, 45),
        API_SLOT(ReqQryAccountregister, 46),
        API_SLOT(ReqQryContractBank, 47),
        API_SLOT(ReqQryParkedOrder, 48),
        API_SLOT(ReqQryParkedOrderAction, 49),
        API_SLOT(ReqQryTradingNotice, 50),
        API_SLOT(ReqQryBrokerTradingParams, 51),
        API_SLOT(ReqQryBrokerTradingAlgos, 52),
        API_SLOT(ReqFromBankToFutureByFuture, 53),
        API_SLOT(ReqFromFutureToBankByFuture, 54),
        API_SLOT(ReqQueryBankAccountMoneyByFuture, 55),
    };
    // Together with ExpectSlots' row check, this fixes the table at exactly slots 0 to 55.
    EXPECT_EQ(cases.size(), 56u);
    ExpectSlots(cases);
}

// Callback slots 0 to 78. The library calls these through the client's object, so this order must
// match what the library was built with.
TEST(HeaderSlots, TraderSpiCallbacksInSlotOrder) {
    const std::vector<SlotCase> cases = {
        SPI_SLOT(OnFrontConnected, 0),
        SPI_SLOT(OnFrontDisconnected, 1),
        SPI_SLOT(OnHeartBeatWarning, 2),
        SPI_SLOT(OnRspAuthenticate, 3),
        SPI_SLOT(OnRspUserLogin, 4),
        SPI_SLOT(OnRspUserLogout, 5),
        SPI_SLOT(OnRspUserPasswordUpdate, 6),
        SPI_SLOT(OnRspTradingAccountPasswordUpdate, 7),
        SPI_SLOT(OnRspOrderInsert, 8),
        SPI_SLOT(OnRspOrderPatch, 9),
        SPI_SLOT(OnRspParkedOrderInsert, 10),
        SPI_SLOT(OnRspParkedOrderAction, 11),
        SPI_SLOT(OnRspOrderAction, 12),
        SPI_SLOT(OnRspQueryMaxOrderVolume, 13),
        SPI_SLOT(OnRspSettlementInfoConfirm, 14),
        SPI_SLOT(OnRspRemoveParkedOrder, 15),
        SPI_SLOT(OnRspRemoveParkedOrderAction, 16),
        SPI_SLOT(OnRspQryGroups, 17),
        SPI_SLOT(OnRspQryGroupAccounts, 18),
        SPI_SLOT(OnRspQryMainAccounts, 19),
        SPI_SLOT(OnRspQryOrder, 20),
        SPI_SLOT(OnRspQryTrade, 21),
        SPI_SLOT(OnRspQryInvestorPosition, 22),
        SPI_SLOT(OnRspQryTradingAccount, 23),
        SPI_SLOT(OnRspQryInvestor, 24),
        SPI_SLOT(OnRspQryTradingCode, 25),
        SPI_SLOT(OnRspQryInstrumentMarginRate, 26),
        SPI_SLOT(OnRspQryInstrumentCommissionRate, 27),
        SPI_SLOT(OnRspQryExchange, 28),
        SPI_SLOT(OnRspQryInstrument, 29),
        SPI_SLOT(OnRspQryDepthMarketData, 30),
        SPI_SLOT(OnRspQrySettlementInfo, 31),
        SPI_SLOT(OnRspQryTransferBank, 32),
        SPI_SLOT(OnRspQryInvestorPositionDetail, 33),
        SPI_SLOT(OnRspQryNotice, 34),
        SPI_SLOT(OnRspQrySettlementInfoConfirm, 35),
        SPI_SLOT(OnRspQryInvestorPositionCombineDetail, 36),
        SPI_SLOT(OnRspQryCFMMCTradingAccountKey, 37),
        SPI_SLOT(OnRspQryEWarrantOffset, 38),
        SPI_SLOT(OnRspQryTransferSerial, 39),
        SPI_SLOT(OnRspQryAccountregister, 40),
        SPI_SLOT(OnRspError, 41),
        SPI_SLOT(OnRtnOrder, 42),
        SPI_SLOT(OnRtnTrade, 43),
        SPI_SLOT(OnErrRtnOrderInsert, 44),
        SPI_SLOT(OnErrRtnOrderAction, 45),
        SPI_SLOT(OnRtnRiskRecord, 46),
        SPI_SLOT(OnRtnInstrumentStatus, 47),
        SPI_SLOT(OnRtnTradingNotice, 48),
        SPI_SLOT(OnRtnGroupAccount, 49),
        SPI_SLOT(OnRtnErrorConditionalOrder, 50),
        SPI_SLOT(OnRspQryContractBank, 51),
        SPI_SLOT(OnRspQryParkedOrder, 52),
        SPI_SLOT(OnRspQryParkedOrderAction, 53),
        SPI_SLOT(OnRspQryTradingNotice, 54),
        SPI_SLOT(OnRspQryBrokerTradingParams, 55),
        SPI_SLOT(OnRspQryBrokerTradingAlgos, 56),
        SPI_SLOT(OnRtnFromBankToFutureByBank, 57),
        SPI_SLOT(OnRtnFromFutureToBankByBank, 58),
        SPI_SLOT(OnRtnRepealFromBankToFutureByBank, 59),
        SPI_SLOT(OnRtnRepealFromFutureToBankByBank, 60),
        SPI_SLOT(OnRtnFromBankToFutureByFuture, 61),
        SPI_SLOT(OnRtnFromFutureToBankByFuture, 62),
        SPI_SLOT(OnRtnRepealFromBankToFutureByFutureManual, 63),
        SPI_SLOT(OnRtnRepealFromFutureToBankByFutureManual, 64),
        SPI_SLOT(OnRtnQueryBankBalanceByFuture, 65),
        SPI_SLOT(OnErrRtnBankToFutureByFuture, 66),
        SPI_SLOT(OnErrRtnFutureToBankByFuture, 67),
        SPI_SLOT(OnErrRtnRepealBankToFutureByFutureManual, 68),
        SPI_SLOT(OnErrRtnRepealFutureToBankByFutureManual, 69),
        SPI_SLOT(OnErrRtnQueryBankBalanceByFuture, 70),
        SPI_SLOT(OnRtnRepealFromBankToFutureByFuture, 71),
        SPI_SLOT(OnRtnRepealFromFutureToBankByFuture, 72),
        SPI_SLOT(OnRspFromBankToFutureByFuture, 73),
        SPI_SLOT(OnRspFromFutureToBankByFuture, 74),
        SPI_SLOT(OnRspQueryBankAccountMoneyByFuture, 75),
        SPI_SLOT(OnRtnOpenAccountByBank, 76),
        SPI_SLOT(OnRtnCancelAccountByBank, 77),
        SPI_SLOT(OnRtnChangeAccountByBank, 78),
    };
    // Fixes the table at exactly 79 rows, slots 0 to 78.
    EXPECT_EQ(cases.size(), 79u);
    ExpectSlots(cases);
}

// A virtual function added by a derived class takes the first slot after the
// base's: this shows that no virtual function is missing from the tables above.
// The API's destructor (slot 56) takes two slots on this ABI (complete and
// deleting destructor); the callback class declares none.
struct ApiProbe : CThostFtdcTraderApi {
    virtual void FirstDerivedSlot() {}
};
// The same probe for the callback class.
struct SpiProbe : CThostFtdcTraderSpi {
    virtual void FirstDerivedSlot() {}
};

TEST(HeaderSlots, NoFurtherVirtualFunctions) {
    // 58 comes from the 56 listed functions in slots 0 to 55, plus the two destructor entries in
    // slots 56 and 57.
    EXPECT_EQ(VirtualSlot(&ApiProbe::FirstDerivedSlot), 58);
    // 79 is the slot right after the last listed callback. No destructor entries lie between,
    // which matches the callback class having no virtual destructor.
    EXPECT_EQ(VirtualSlot(&SpiProbe::FirstDerivedSlot), 79);
}

// Shapes of the two classes and signatures of the added functions. The API
// object is destroyed through Release only.
static_assert(std::is_abstract_v<CThostFtdcTraderApi>);
// The destructor is virtual, so the slot count above includes its two entries.
static_assert(std::has_virtual_destructor_v<CThostFtdcTraderApi>);
// Despite that, the class is not destructible from here, so its destructor cannot be reached by
// client code. An API object therefore cannot be deleted or destroyed directly and goes away
// through Release.
static_assert(!std::is_destructible_v<CThostFtdcTraderApi>);
// Every callback has a default body; no destructor is declared.
static_assert(!std::is_abstract_v<CThostFtdcTraderSpi>);
// Checked alongside SpiProbe's slot 79: the callback class has no destructor entries in its
// virtual table.
static_assert(!std::has_virtual_destructor_v<CThostFtdcTraderSpi>);

// Taking the address gives a plain function pointer, which proves CreateFtdcTraderApi is a static
// member. It takes a const char* and returns the new API object.
static_assert(std::is_same_v<decltype(&CThostFtdcTraderApi::CreateFtdcTraderApi),
                             CThostFtdcTraderApi* (*)(const char*)>);
// Pins the exact parameter list, so a changed parameter type or count breaks the build rather than
// the binary interface.
static_assert(std::is_same_v<decltype(&CThostFtdcTraderApi::ReqOrderPatch),
                             int (CThostFtdcTraderApi::*)(CThostFtdcInputPatchOrderField*, int)>);
// ReqQryGroups, ReqQryGroupAccounts and ReqQryMainAccounts each take a single int and no query
// record.
static_assert(std::is_same_v<decltype(&CThostFtdcTraderApi::ReqQryGroups),
                             int (CThostFtdcTraderApi::*)(int)>);
static_assert(std::is_same_v<decltype(&CThostFtdcTraderApi::ReqQryGroupAccounts),
                             int (CThostFtdcTraderApi::*)(int)>);
static_assert(std::is_same_v<decltype(&CThostFtdcTraderApi::ReqQryMainAccounts),
                             int (CThostFtdcTraderApi::*)(int)>);
// Response callbacks share one shape: the result record, the response info, an int and a bool.
static_assert(std::is_same_v<decltype(&CThostFtdcTraderSpi::OnRspOrderPatch),
                             void (CThostFtdcTraderSpi::*)(CThostFtdcInputPatchOrderField*,
                                                           CThostFtdcRspInfoField*, int, bool)>);
static_assert(std::is_same_v<decltype(&CThostFtdcTraderSpi::OnRspQryGroups),
                             void (CThostFtdcTraderSpi::*)(CThostFtdcGroupField*,
                                                           CThostFtdcRspInfoField*, int, bool)>);
static_assert(std::is_same_v<decltype(&CThostFtdcTraderSpi::OnRspQryGroupAccounts),
                             void (CThostFtdcTraderSpi::*)(CThostFtdcGroupAccountField*,
                                                           CThostFtdcRspInfoField*, int, bool)>);
static_assert(std::is_same_v<decltype(&CThostFtdcTraderSpi::OnRspQryMainAccounts),
                             void (CThostFtdcTraderSpi::*)(CThostFtdcMainAccountField*,
                                                           CThostFtdcRspInfoField*, int, bool)>);
// Return callbacks take only the record pointer.
static_assert(std::is_same_v<decltype(&CThostFtdcTraderSpi::OnRtnRiskRecord),
                             void (CThostFtdcTraderSpi::*)(CThostFtdcRiskRecordField*)>);
static_assert(std::is_same_v<decltype(&CThostFtdcTraderSpi::OnRtnGroupAccount),
                             void (CThostFtdcTraderSpi::*)(CThostFtdcGroupAccountField*)>);

}  // namespace
