/*
 * Keeps an account's positions, position details and combination positions in step with the
 * position and trade returns it receives. Position returns are converted by BuildPosition and
 * split by TodayPart into earlier and today's records where the exchange keeps today's positions
 * apart. Trades go through ApplyTradeToPositions, which opens or closes details when the context
 * keeps them, books close profits and commission, and then adjusts the touched position's volume
 * and averages. Positions and details are read as sorted by instrument, so most lookups find an
 * instrument's run with RunStart and stop at its end. Margins, frozen close volumes and profits
 * are then recomputed from details, pending orders and quotes.
 */
#include "ledger/PositionRules.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ledger/MarginRules.h"
#include "ledger/SortedInsert.h"
#include "model/RecordSort.h"

namespace {

// An opening trade counts for the side OpenedSide maps its direction to.
bool TradeOpensSide(const TradeRecord& trade, char side) {
    return trade.offset == kOpen && OpenedSide(trade.direction) == side;
}

// A missing contract or a non-positive multiple counts as 1, so products and divisions by it stay
// defined.
int Multiple(const ContractRecord* contract) {
    return contract != nullptr && contract->volumeMultiple > 0 ? contract->volumeMultiple : 1;
}

// A detail is today's when it was opened on the context's trade date.
bool IsToday(const LedgerContext& context, const PositionDetailRecord& detail) {
    return detail.openDate == context.tradeDate;
}

double PreSettlementOf(const LedgerContext& context, const char* instrument) {
    // Taken from the market's quote contract; 0 when the instrument has no quote, which callers
    // treat as unknown.
    const ContractRecord* quoted = context.market->QuoteContract(instrument);
    return quoted != nullptr ? QuotePrice(quoted->quote.preSettlement) : 0;
}

// Last price, or the pre-settlement price before the first trade; 0 when neither.
bool Distinguishes(const LedgerContext& context, const ContractRecord* contract) {
    // Whether the exchange keeps today's positions apart for the contract; false without a
    // contract.
    return contract != nullptr && context.market->DistinguishesCloseToday(*contract);
}

// Copies a zero-terminated text into a field, cut to the field's width.
void CopyField(char* to, size_t size, const char* from) {
    // At most size-1 bytes are copied and the rest is zero-filled, so the field is always
    // terminated; size must be at least 1. Example: size 4 and "ABCDE" give "ABC" and a zero.
    const size_t length = strnlen(from, size - 1);
    std::memcpy(to, from, length);
    std::memset(to + length, 0, size - length);
}

// First index of a run of records of the instrument in a list sorted by it.
template <typename T>
int RunStart(const RecordList<T>& list, const char* instrument) {
    // Binary search over [low, high): ends at the first record whose instrument is not less than
    // the text by strcmp, or at Size() when none is; callers then walk forward while the
    // instrument matches.
    int low = 0;
    int high = list.Size();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (std::strcmp(list[middle].instrument, instrument) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

bool IsCombinationInstrument(const char* instrument) {
    // Instruments starting with one of these prefixes are treated as combinations, whose positions
    // ConvertPosition skips.
    for (const char* prefix : {"SP ", "SPC ", "SPD ", "IPS "}) {
        if (std::strncmp(instrument, prefix, std::strlen(prefix)) == 0) {
            return true;
        }
    }
    return false;
}

// Position record of steps 1-2 of the conversion: averages by the value kind.
PositionRecord BuildPosition(const ContractRecord* contract, const PositionEvent& event) {
    // Value kind 0 or any unlisted kind keeps value56 and value64 as the open and holding
    // averages.
    PositionRecord record{};
    CopyField(record.instrument, sizeof record.instrument,
              contract != nullptr ? contract->instrument : event.instrument);
    record.direction = event.direction;
    record.hedge = event.hedge;
    record.dateKind = kDateKindAll;
    record.volume = event.volume;
    double open = event.value56;
    double holding = event.value64;
    // Lots are volume times multiple, e.g. 3 lots of multiple 10 give 30; total values are divided
    // by it to get per-unit prices.
    const double lots = static_cast<double>(event.volume) * Multiple(contract);
    switch (event.valueKind) {
        // Kind 1: both values are totals averaged over the lots; without a contract both averages
        // are 0.
        case 1:
            open = contract != nullptr ? event.value56 / lots : 0;
            holding = contract != nullptr ? event.value64 / lots : 0;
            break;
        // Kind 2: value72 is a price and value64 a total offset spread over the lots, subtracted
        // for a long and added for a short. Example: long, value72 100, value64 60 over 30 lots
        // gives 98; 0 when value72 is 0 or the contract is unknown.
        case 2:
            if (contract == nullptr || event.value72 == 0) {
                holding = 0;
            } else {
                holding = event.direction == kLong ? event.value72 - event.value64 / lots
                                                   : event.value72 + event.value64 / lots;
            }
            break;
        // Kind 3: the holding average is the open average moved by (value72 - value64) per lot,
        // the direction of the move given by SideSign of the side.
        case 3:
            holding =
                contract != nullptr
                    ? (event.value72 - event.value64) / (SideSign(event.direction) * lots) + open
                    : 0;
            break;
        default:
            break;
    }
    // The working averages and the at-receipt copies both start at the returned values.
    record.openAverage = record.openAverageAtReceipt = open;
    record.holdingAverage = record.holdingAverageAtReceipt = holding;
    return record;
}

// Average of the volume left after taking away today's share.
double EarlierAverage(double average, int volume, const TodayShare& today) {
    // When today's lots cover the whole volume there is no earlier part, and the average is
    // returned as it is, which also avoids dividing by zero.
    if (today.volume >= volume) {
        return average;
    }
    // Takes today's amount out of the total. Example: 10 lots at 100 with 4 today at 110 gives
    // (1000 - 440) / 6 = 93.33.
    return (average * volume - today.volume * today.average) / (volume - today.volume);
}

int AppendSorted(RecordList<PositionRecord>& positions, const PositionRecord& record) {
    // A failed append returns -1; otherwise SettleLast moves the new record into its sorted place
    // and returns that index.
    if (positions.Append(record) < 0) {
        return -1;
    }
    return SettleLast(positions, PositionBefore);
}

}  // namespace

// Mode 1 counts the day's close-today trades of the side as closing today's lots; any other mode
// treats the held volume as coming from earlier lots first, so what was opened beyond it was
// closed. Example: openings of 5 and 3 with a position of 6 in mode 0 give closed 2.
TodayShare TodayPart(const RecordList<TradeRecord>& trades, const char* instrument, char side,
                     char hedge, int mode, int positionVolume) {
    // The day's trades of every instrument are scanned: the flags and the
    // instrument's first letter are compared before the whole text.
    auto sameInstrument = [instrument](const TradeRecord& trade) {
        return trade.instrument[0] == instrument[0] && SameText(trade.instrument, instrument);
    };
    // The opening trades found are kept in the list's order for the second step.
    std::vector<const TradeRecord*> openings;
    int opened = 0;
    int closed = 0;
    for (const TradeRecord& trade : trades) {
        // Another hedge is neither an opening nor a closing of this position.
        if (trade.hedge != hedge) {
            continue;
        }
        if (TradeOpensSide(trade, side)) {
            if (sameInstrument(trade)) {
                opened += trade.volume;
                openings.push_back(&trade);
            }
        } else if (mode == 1 && trade.offset == kCloseToday &&
                   ClosedSide(trade.direction) == side && sameInstrument(trade)) {
            closed += trade.volume;
        }
    }
    TodayShare share;
    // No opening today gives the default share.
    if (opened == 0) {
        return share;
    }
    if (mode != 1) {
        // Never negative: holding more than was opened today means none of today's lots were
        // closed.
        closed = std::max(0, opened - positionVolume);
    }
    // First in, first out: the earliest opening trades are the closed ones.
    double amount = 0;
    for (const TradeRecord* trade : openings) {
        // Example: closed 4 against openings of 3 and 5 takes 3 then 1, leaving 0 and 4 lots at
        // their own prices.
        const int consumed = std::min(closed, trade->volume);
        closed -= consumed;
        const int left = trade->volume - consumed;
        share.volume += left;
        amount += left * trade->price;
    }
    // The average stays at its default when every opening was closed.
    if (share.volume > 0) {
        share.average = amount / share.volume;
    }
    return share;
}

bool ConvertPosition(const LedgerContext& context, AccountNode& account,
                     const PositionEvent& event) {
    // One byte longer than the event's field and zeroed, so a text filling the whole field is
    // still terminated for the prefix check.
    char instrument[sizeof event.instrument + 1] = {};
    std::memcpy(instrument, event.instrument, sizeof event.instrument);
    // Empty positions and combination positions store nothing and count as stored.
    if (event.volume < 1 || IsCombinationInstrument(instrument)) {
        return true;
    }
    PositionEvent named = event;
    std::memcpy(named.instrument, instrument, sizeof named.instrument);
    // The event's own field is cut one byte shorter so lookups read a terminated text.
    named.instrument[sizeof named.instrument - 1] = 0;
    const ContractRecord* contract = FindContract(account, named.instrument);
    PositionRecord record = BuildPosition(contract, named);
    const bool sided = event.direction == kLong || event.direction == kShort;
    bool stored = true;
    // Where today's positions are kept apart, one return becomes two records: the earlier one gets
    // the lots left after today's and an average with today's share taken out, today's gets the
    // trades' average.
    if (sided && Distinguishes(context, contract)) {
        const TodayShare today = TodayPart(account.trades, record.instrument, record.direction,
                                           record.hedge, 1, record.volume);
        PositionRecord earlier = record;
        earlier.dateKind = kDateKindEarlier;
        earlier.volume = record.volume - today.volume;
        // Each part is stored only when it holds at least one lot; a failed append makes the
        // result false, but the other part is still tried.
        if (earlier.volume >= 1) {
            earlier.openAverage = earlier.openAverageAtReceipt =
                EarlierAverage(record.openAverage, record.volume, today);
            earlier.holdingAverage = earlier.holdingAverageAtReceipt =
                EarlierAverage(record.holdingAverage, record.volume, today);
            stored = account.positions.Append(earlier) >= 0 && stored;
        }
        if (today.volume >= 1) {
            PositionRecord todays = record;
            todays.dateKind = kDateKindToday;
            todays.volume = today.volume;
            todays.openAverage = todays.holdingAverage = today.average;
            todays.openAverageAtReceipt = todays.holdingAverageAtReceipt = today.average;
            stored = account.positions.Append(todays) >= 0 && stored;
        }
        return stored;
    }
    // Otherwise one all-dates record; only its at-receipt averages leave out today's lots, so
    // later closes can recombine the earlier part with the trades'.
    const TodayShare today = TodayPart(account.trades, record.instrument, record.direction,
                                       record.hedge, 0, record.volume);
    record.openAverageAtReceipt = EarlierAverage(record.openAverage, record.volume, today);
    record.holdingAverageAtReceipt = EarlierAverage(record.holdingAverage, record.volume, today);
    return account.positions.Append(record) >= 0;
}

int ApplySinglePosition(const LedgerContext& context, AccountNode& account,
                        const PositionEvent& event) {
    PositionEvent named = event;
    named.instrument[sizeof named.instrument - 1] = 0;
    const ContractRecord* contract = FindContract(account, named.instrument);
    const PositionRecord record = BuildPosition(contract, named);
    // The returned volume must equal the sum over every held record of the position, else the
    // answer is stale and nothing but the refresh flags changes.
    int sum = 0;
    for (const PositionRecord& position : account.positions) {
        if (position.direction == record.direction && position.hedge == record.hedge &&
            SameText(position.instrument, record.instrument)) {
            sum += position.volume;
        }
    }
    if (sum != event.volume) {
        // A trade came after the question: the position is asked again.
        for (PositionRecord& position : account.positions) {
            if (position.needsRefresh != 0 && position.direction == record.direction &&
                position.hedge == record.hedge &&
                SameText(position.instrument, record.instrument)) {
                position.needsRefresh = 1;
            }
        }
        return -1;
    }
    // The same rule as ConvertPosition, so the records it made are the ones that receive the
    // answer.
    const bool split = (record.direction == kLong || record.direction == kShort) &&
                       Distinguishes(context, contract);
    const TodayShare today = TodayPart(account.trades, record.instrument, record.direction,
                                       record.hedge, split ? 1 : 0, record.volume);
    const double earlierOpen = EarlierAverage(record.openAverage, record.volume, today);
    const double earlierHolding = EarlierAverage(record.holdingAverage, record.volume, today);
    // The answer is about every record of the position: today's, whose
    // averages come from the trades, is answered as much as the earlier one.
    int answered = -1;
    for (int i = 0; i < account.positions.Size(); ++i) {
        PositionRecord& position = account.positions[i];
        if (position.direction != record.direction || position.hedge != record.hedge ||
            !SameText(position.instrument, record.instrument)) {
            continue;
        }
        // Every matching record has its refresh flag cleared, including today's and records after
        // the answered one.
        position.needsRefresh = 0;
        // With a split the answer goes to the earlier record (neither all-dates nor today's),
        // otherwise to the all-dates record; only the first such record takes it.
        const bool kindMatches =
            split ? position.dateKind != kDateKindAll && position.dateKind != kDateKindToday
                  : position.dateKind == kDateKindAll;
        if (!kindMatches || answered >= 0) {
            continue;
        }
        // The all-dates record takes the returned averages as working values; in both cases the
        // at-receipt values leave out today's share.
        position.openAverage = split ? earlierOpen : record.openAverage;
        position.holdingAverage = split ? earlierHolding : record.holdingAverage;
        position.openAverageAtReceipt = earlierOpen;
        position.holdingAverageAtReceipt = earlierHolding;
        answered = i;
    }
    return answered;
}

void RefreshPositionMargins(const LedgerContext& context, AccountNode& account,
                            const char* instrument) {
    // Both lists are sorted by instrument: each position sums the run of its
    // instrument's details only.
    const int first = instrument != nullptr ? RunStart(account.positions, instrument) : 0;
    for (int i = first; i < account.positions.Size(); ++i) {
        PositionRecord& position = account.positions[i];
        if (instrument != nullptr && !SameText(position.instrument, instrument)) {
            break;
        }
        // The margin is the sum of details' margins, rounded to the cent, over details with lots,
        // not exempt, of the same direction and hedge.
        double sum = 0;
        for (int d = RunStart(account.details, position.instrument); d < account.details.Size();
             ++d) {
            const PositionDetailRecord& detail = account.details[d];
            if (!SameText(detail.instrument, position.instrument)) {
                break;
            }
            if (detail.volume <= 0 || detail.marginExempt != 0 ||
                detail.direction != position.direction || detail.hedge != position.hedge) {
                continue;
            }
            // An all-dates record takes details of any date, a today's record only today's, any
            // other kind only earlier ones.
            if (position.dateKind == kDateKindAll ||
                (position.dateKind == kDateKindToday) == IsToday(context, detail)) {
                sum += detail.margin;
            }
        }
        position.margin = Cents(sum);
    }
}

void CloseProfitsFromDetails(AccountNode& account) {
    // For account id 0 the details' close profits are added to the funds and then zeroed, so each
    // amount is added once; for any other account the funds are replaced by the rounded sums the
    // details still carry.
    double byDate = 0;
    double byTrade = 0;
    for (PositionDetailRecord& detail : account.details) {
        byDate += detail.closeProfitByDate;
        byTrade += detail.closeProfitByTrade;
        if (account.id == 0) {
            detail.closeProfitByDate = 0;
            detail.closeProfitByTrade = 0;
        }
    }
    if (account.id == 0) {
        account.funds.closeProfit += byDate;
        account.funds.closeProfitByTrade += byTrade;
    } else {
        account.funds.closeProfit = Cents(byDate);
        account.funds.closeProfitByTrade = Cents(byTrade);
    }
}

namespace {

// Margin of one lot by the exchange's rates at the pre-settlement price: decides
// which leg of a combination bears the margin.
double ExchangeMarginPerLot(const LedgerContext& context, const AccountNode& account,
                            const char* instrument, char side, char hedge) {
    const ContractRecord* contract = FindContract(account, instrument);
    const int block = HedgeIndex(hedge);
    // A missing contract or an unknown hedge block gives 0.
    if (contract == nullptr || block < 0) {
        return 0;
    }
    const RateBlock& rates = contract->contractMargins[block];
    const double price = PreSettlementOf(context, instrument);
    // Example: pre-settlement 100, multiple 10, 0.1 by money and 5 per lot give 105.
    return side == kLong
               ? price * contract->volumeMultiple * rates.longByMoney + rates.longPerLot
               : price * contract->volumeMultiple * rates.shortByMoney + rates.shortPerLot;
}

bool IsPartner(const PositionDetailRecord& a, const PositionDetailRecord& b) {
    // A partner is another detail that is a combination leg of the same combination, on the
    // opposite direction and in another instrument.
    if (&a == &b || b.tradeType != kCombinationLeg || a.direction == b.direction ||
        !SameText(a.combination, b.combination) || SameText(a.instrument, b.instrument)) {
        return false;
    }
    // Legs traded here carry their order's system number; the legs of the
    // service's combination details name each other's instrument instead.
    if (std::strncmp(a.secondLeg, b.secondLeg, sizeof a.secondLeg) == 0) {
        return true;
    }
    // The second match needs the same open date and each leg's secondLeg naming the other's
    // instrument.
    return a.openDate == b.openDate &&
           std::strncmp(a.secondLeg, b.instrument, sizeof a.secondLeg) == 0 &&
           std::strncmp(b.secondLeg, a.instrument, sizeof b.secondLeg) == 0;
}

// The account holds (or held) the detail: the same opening trade.
bool HoldsDetail(const AccountNode& account, const PositionDetailRecord& detail) {
    // Matched by open date, direction, hedge and trade number within the instrument's run; volume
    // is not checked, so a detail closed to zero still counts as held.
    for (int i = RunStart(account.details, detail.instrument); i < account.details.Size(); ++i) {
        const PositionDetailRecord& own = account.details[i];
        if (!SameText(own.instrument, detail.instrument)) {
            break;
        }
        if (own.openDate == detail.openDate && own.direction == detail.direction &&
            own.hedge == detail.hedge && SameText(own.tradeId, detail.tradeId)) {
            return true;
        }
    }
    return false;
}

// owner: for a main account's copy of a sub-account's close, the partner that
// sub-account holds is taken first (the main account holds every sub-account's
// pairs of the same combination and day).
PositionDetailRecord* FindPartner(AccountNode& account, const PositionDetailRecord& leg,
                                  const AccountNode* owner = nullptr) {
    // With an owner, a partner the owner also holds is preferred; otherwise, or when there is
    // none, the first partner in list order.
    if (owner != nullptr) {
        for (PositionDetailRecord& other : account.details) {
            if (IsPartner(leg, other) && HoldsDetail(*owner, other)) {
                return &other;
            }
        }
    }
    for (PositionDetailRecord& other : account.details) {
        if (IsPartner(leg, other)) {
            return &other;
        }
    }
    return nullptr;
}

// Exempt flags of a leg pair: the leg with the larger exchange margin bears it
// (the first leg on a tie).
void SetExempt(const LedgerContext& context, const AccountNode& account, PositionDetailRecord* leg,
               PositionDetailRecord* partner) {
    const double own =
        ExchangeMarginPerLot(context, account, leg->instrument, leg->direction, leg->hedge);
    const double other = ExchangeMarginPerLot(context, account, partner->instrument,
                                              partner->direction, partner->hedge);
    // Exactly one leg of the pair is exempt. Example: 800 against 600 makes this leg bear it; on
    // 700 against 700 the leg whose legId is not greater bears it.
    const bool legBears = own > other || (own == other && leg->legId <= partner->legId);
    leg->marginExempt = legBears ? 0 : 1;
    partner->marginExempt = legBears ? 1 : 0;
}

// partnerInstrument receives the instrument of the other leg when the new
// detail is a combination leg whose pair is complete: which leg bears the
// margin may have moved to it.
bool OpenDetail(const LedgerContext& context, AccountNode& account, const TradeRecord& trade,
                char* partnerInstrument) {
    // Starts zeroed, so close amounts, exemption and combination fields are empty unless set
    // below.
    PositionDetailRecord detail{};
    detail.account = trade.account;
    std::memcpy(detail.instrument, trade.instrument, sizeof trade.instrument);
    detail.instrument[sizeof detail.instrument - 1] = 0;
    detail.direction = OpenedSide(trade.direction);
    detail.hedge = trade.hedge;
    detail.tradeType = trade.tradeType;
    detail.openDate = context.tradeDate;
    std::memcpy(detail.tradeId, trade.tradeId, sizeof detail.tradeId);
    detail.volume = trade.volume;
    detail.openPrice = trade.price;
    if (trade.tradeType == kCombinationLeg) {
        // The leg belongs to the combination of the order it came from; the
        // order's system number pairs it with the other leg.
        if (const OrderRecord* order = FindOrder(account, trade.orderNumber)) {
            const ContractRecord* combination = FindContract(account, order->instrument);
            CopyField(detail.combination, sizeof detail.combination, order->instrument);
            CopyField(detail.secondLeg, sizeof detail.secondLeg, order->orderSysId);
            // 1 when this trade's instrument is the combination's second leg, else 0, also when
            // the combination contract is unknown.
            detail.legId = combination != nullptr && SameText(combination->leg2, trade.instrument);
        }
    }
    // Margin is set before the append so the stored copy carries it.
    DetailMargin(context, account, &detail);
    if (account.details.Append(detail) < 0) {
        return false;
    }
    // The index SettleLast returns is used because the appended detail moves from the end into
    // sorted order.
    PositionDetailRecord& stored = account.details[SettleLast(account.details, DetailBefore)];
    // When the order was not found the combination stays empty and no pairing is tried.
    if (stored.combination[0] != 0) {
        if (PositionDetailRecord* partner = FindPartner(account, stored)) {
            SetExempt(context, account, &stored, partner);
            std::memcpy(partnerInstrument, partner->instrument, sizeof partner->instrument);
        }
    }
    return true;
}

// Moves volume of the partner leg of a closed combination leg to a plain
// detail; partnerInstrument receives the partner's instrument. False when
// the plain detail could not be stored.
bool MovePartnerToPlain(const LedgerContext& context, AccountNode& account,
                        const PositionDetailRecord& leg, int volume, char* partnerInstrument,
                        const AccountNode* owner) {
    PositionDetailRecord* partner = FindPartner(account, leg, owner);
    // Without a partner nothing moves and the close still counts as stored.
    if (partner == nullptr) {
        return true;
    }
    // At most the partner's lots move; the partner keeps the remainder and its margin is
    // recomputed.
    const int moved = std::min(volume, partner->volume);
    partner->volume -= moved;
    DetailMargin(context, account, partner);
    // The plain copy is taken now; partner is not used after the append below, which may move the
    // list's block.
    PositionDetailRecord plain = *partner;
    std::memcpy(partnerInstrument, partner->instrument, sizeof partner->instrument);
    // A plain detail from the same opening trade (date, side, hedge, instrument, trade number)
    // takes the moved lots instead of a new record.
    for (PositionDetailRecord& existing : account.details) {
        if (existing.tradeType != kCombinationLeg && existing.openDate == plain.openDate &&
            existing.direction == plain.direction && existing.hedge == plain.hedge &&
            SameText(existing.instrument, plain.instrument) &&
            std::strncmp(existing.tradeId, plain.tradeId, sizeof plain.tradeId) == 0) {
            existing.volume += moved;
            DetailMargin(context, account, &existing);
            return true;
        }
    }
    // Otherwise a new plain detail: combination fields, exemption and close amounts are reset so
    // it carries only the moved lots.
    plain.tradeType = '0';
    std::memset(plain.combination, 0, sizeof plain.combination);
    std::memset(plain.secondLeg, 0, sizeof plain.secondLeg);
    plain.legId = 0;
    plain.combinationFlag = 0;
    plain.marginExempt = 0;
    plain.volume = moved;
    plain.closedVolume = 0;
    plain.closeProfitByDate = plain.closeProfitByTrade = plain.closedAmount = 0;
    DetailMargin(context, account, &plain);
    if (account.details.Append(plain) < 0) {
        return false;
    }
    SettleLast(account.details, DetailBefore);
    return true;
}

// The ordering numbers of the day's opening trades of the side: today's
// details are closed in the order their trades arrived, which their trade
// numbers need not follow (numbers of different lengths).
class OpeningOrder {
  public:
    // Keeps pointers into the account's trades, so it is used only while that list is not changed.
    OpeningOrder(const AccountNode& account, const char* instrument, char side, char hedge) {
        for (const TradeRecord& trade : account.trades) {
            if (TradeOpensSide(trade, side) && trade.hedge == hedge &&
                SameText(trade.instrument, instrument)) {
                openings_.push_back(&trade);
            }
        }
    }
    // Today's detail opened by an unknown trade comes after the known ones.
    int64_t Rank(const PositionDetailRecord& detail) const {
        // The sequence of the first opening trade with the same trade number.
        for (const TradeRecord* trade : openings_) {
            if (std::strncmp(trade->tradeId, detail.tradeId, sizeof trade->tradeId) == 0) {
                return trade->sequence;
            }
        }
        return INT64_MAX;
    }

  private:
    std::vector<const TradeRecord*> openings_;
};

// Consumes details by a closing trade, *left lots of it, as the service
// closes them: plain details first, combination legs in a second round, each
// round the oldest open date first and one day's details in the order they
// were opened. todayOnly: close-today; skipToday: a close where the exchange
// keeps today's positions apart. only: just the details that account holds.
// *todayLots grows by the lots taken from today's details.
bool TakeDetails(const LedgerContext& context, AccountNode& account, const TradeRecord& trade,
                 const ContractRecord* contract, char* partnerInstrument, const AccountNode* only,
                 int* leftOver, int* todayLots) {
    // Close-today takes only today's details; where the exchange keeps today apart, any other
    // close skips them.
    const bool todayOnly = trade.offset == kCloseToday;
    const bool skipToday = !todayOnly && Distinguishes(context, contract);
    const char side = ClosedSide(trade.direction);
    const double multiple = Multiple(contract);
    const double preSettlement = PreSettlementOf(context, trade.instrument);
    const OpeningOrder opening(account, trade.instrument, side, trade.hedge);
    int& left = *leftOver;
    bool stored = true;
    // Round 0 takes plain details and round 1 combination legs; both stop once the trade's lots
    // are used up.
    for (int round = 0; round < 2 && left > 0; ++round) {
        while (left > 0) {
            // The next detail to close; a partner's plain detail may have moved
            // the list, so the instrument's run is searched again each time.
            int next = -1;
            int64_t nextRank = 0;
            for (int i = RunStart(account.details, trade.instrument); i < account.details.Size();
                 ++i) {
                const PositionDetailRecord& detail = account.details[i];
                if (!SameText(detail.instrument, trade.instrument)) {
                    break;
                }
                const bool today = IsToday(context, detail);
                // A detail qualifies only with lots left, the closed side and hedge, the round's
                // trade type, the date filters and, with only, being held by that account.
                if (detail.volume <= 0 || detail.direction != side || detail.hedge != trade.hedge ||
                    (detail.tradeType == kCombinationLeg) != (round == 1) ||
                    (todayOnly && !today) || (skipToday && today) ||
                    (only != nullptr && !HoldsDetail(*only, detail))) {
                    continue;
                }
                // Earlier days' details keep the list's order (their trade numbers).
                const int64_t rank = today ? opening.Rank(detail) : 0;
                // Oldest open date first, then the lowest rank on the same date; earlier days'
                // details all rank 0, so the first in list order wins.
                if (next < 0 || detail.openDate < account.details[next].openDate ||
                    (detail.openDate == account.details[next].openDate && rank < nextRank)) {
                    next = i;
                    nextRank = rank;
                }
            }
            if (next < 0) {
                break;
            }
            PositionDetailRecord& detail = account.details[next];
            const bool today = IsToday(context, detail);
            // Takes at most the detail's lots. Example: 5 left against a detail of 3 takes 3 and
            // leaves 2 for the next detail.
            const int n = std::min(left, detail.volume);
            const double scale = n * multiple * SideSign(side);
            // Example: closed at 105 after opening at 100 with pre-settlement 102, 2 lots and
            // multiple 10 give 100 by trade and 60 by date for an earlier detail, signed by
            // SideSign of the side.
            const double base = today || preSettlement == 0 ? detail.openPrice : preSettlement;
            // Each take is booked to the cent, as the service books it.
            detail.closeProfitByTrade =
                Cents(detail.closeProfitByTrade + Cents((trade.price - detail.openPrice) * scale));
            detail.closeProfitByDate =
                Cents(detail.closeProfitByDate + Cents((trade.price - base) * scale));
            detail.volume -= n;
            left -= n;
            *todayLots += today ? n : 0;
            DetailMargin(context, account, &detail);
            if (round == 1) {
                // A copy, because MovePartnerToPlain may append to the details and move the block
                // the reference points into.
                const PositionDetailRecord leg = detail;
                stored =
                    MovePartnerToPlain(context, account, leg, n, partnerInstrument, only) && stored;
            }
        }
    }
    return stored;
}

// owner: for a main account's copy of a sub-account's close, that
// sub-account, whose details are taken first (as the service takes them);
// what they cannot cover (its own trade was not seen) from any detail.
// *todayLots: the lots taken from today's details.
bool CloseDetails(const LedgerContext& context, AccountNode& account, const TradeRecord& trade,
                  const ContractRecord* contract, char* partnerInstrument, const AccountNode* owner,
                  int* todayLots) {
    // With an owner its details are taken first and any lots left come from any detail; both
    // passes share left and todayLots, and the result is false if either failed to store.
    int left = trade.volume;
    bool stored = true;
    if (owner != nullptr) {
        stored = TakeDetails(context, account, trade, contract, partnerInstrument, owner, &left,
                             todayLots);
    }
    if (left > 0) {
        stored = TakeDetails(context, account, trade, contract, partnerInstrument, nullptr, &left,
                             todayLots) &&
                 stored;
    }
    return stored;
}

// The account's stored copy of the trade being applied (the newest equal record).
TradeRecord* StoredTrade(AccountNode& account, const TradeRecord& trade) {
    // Searched from the end with a byte comparison of the whole record, so the newest identical
    // copy is found; null when the trade is not in the list.
    for (int i = account.trades.Size() - 1; i >= 0; --i) {
        if (std::memcmp(&account.trades[i], &trade, sizeof trade) == 0) {
            return &account.trades[i];
        }
    }
    return nullptr;
}

PositionRecord* TouchedPosition(const LedgerContext& context, AccountNode& account,
                                const TradeRecord& trade, const ContractRecord* contract) {
    (void)context;
    (void)contract;
    // An open touches the all-dates or today's record of the opened side, close-today today's
    // record of the closed side, any other close a record that is not today's; the first fitting
    // one in the run is returned.
    const bool opens = trade.offset == kOpen;
    const char side = opens ? OpenedSide(trade.direction) : ClosedSide(trade.direction);
    for (int i = RunStart(account.positions, trade.instrument); i < account.positions.Size(); ++i) {
        PositionRecord& position = account.positions[i];
        if (!SameText(position.instrument, trade.instrument)) {
            break;
        }
        if (position.direction != side || position.hedge != trade.hedge) {
            continue;
        }
        const char kind = position.dateKind;
        const bool fits = opens ? kind == kDateKindAll || kind == kDateKindToday
                          : trade.offset == kCloseToday ? kind == kDateKindToday
                                                        : kind != kDateKindToday;
        if (fits) {
            return &position;
        }
    }
    return nullptr;
}

int IndexOf(const RecordList<PositionRecord>& positions, const PositionRecord* position) {
    // Pointer difference from the list's first record; valid only while position points into that
    // list.
    return position != nullptr ? static_cast<int>(position - positions.begin()) : -1;
}

}  // namespace

bool AveragesFromDetails(const LedgerContext& context, const AccountNode& account,
                         PositionRecord* position) {
    // Not used without details or for a today's record.
    if (!context.keepsDetails || position->dateKind == kDateKindToday) {
        return false;
    }
    const ContractRecord* contract = FindContract(account, position->instrument);
    // Where today is kept apart, today's details belong to the today record and are left out of
    // this one.
    const bool skipToday = Distinguishes(context, contract);
    const double preSettlement = PreSettlementOf(context, position->instrument);
    int volume = 0;
    double openAmount = 0;
    double holdingAmount = 0;
    for (int i = RunStart(account.details, position->instrument); i < account.details.Size(); ++i) {
        const PositionDetailRecord& detail = account.details[i];
        if (!SameText(detail.instrument, position->instrument)) {
            break;
        }
        const bool today = IsToday(context, detail);
        if (detail.volume <= 0 || detail.direction != position->direction ||
            detail.hedge != position->hedge || (skipToday && today)) {
            continue;
        }
        volume += detail.volume;
        openAmount += detail.volume * detail.openPrice;
        holdingAmount += detail.volume * (today ? detail.openPrice : preSettlement);
    }
    // The averages are set only when the details hold exactly the position's volume; otherwise the
    // position is left as it was.
    if (volume == 0 || volume != position->volume) {
        return false;
    }
    position->openAverage = position->openAverageAtReceipt = openAmount / volume;
    position->holdingAverage = position->holdingAverageAtReceipt = holdingAmount / volume;
    position->needsRefresh = 0;
    return true;
}

TradeEffect ApplyTradeToPositions(const LedgerContext& context, AccountNode& account,
                                  const TradeRecord& trade, const AccountNode* owner) {
    TradeEffect effect;
    const ContractRecord* contract = FindContract(account, trade.instrument);
    // Stays empty unless a combination leg's partner was touched; then that instrument's margins
    // are refreshed too.
    char partnerInstrument[sizeof(PositionDetailRecord::instrument)] = {};
    if (context.keepsDetails) {
        int todayLots = 0;
        const bool stored = trade.offset == kOpen
                                ? OpenDetail(context, account, trade, partnerInstrument)
                                : CloseDetails(context, account, trade, contract, partnerInstrument,
                                               owner, &todayLots);
        effect.appendFailed = !stored;
        effect.detailsChanged = true;
        if (trade.offset != kOpen) {
            CloseProfitsFromDetails(account);  // an opening detail closes nothing
            // The close is charged by the lots it took, today's at the
            // close-today rates, as the service charges it.
            TradeRecord* booked = StoredTrade(account, trade);
            if (contract != nullptr && booked != nullptr) {
                booked->commission =
                    CloseCommission(*contract, trade.offset, trade.price, trade.volume, todayLots);
            }
        }
    }
    const double v = trade.volume;
    const double price = trade.price;
    PositionRecord* position = TouchedPosition(context, account, trade, contract);
    PositionRecord key{};
    if (position != nullptr && trade.offset == kOpen) {
        const double volume = position->volume;
        // Volume-weighted. Example: 4 lots at 100 plus 2 at 106 gives (212 + 400) / 6 = 102.
        position->openAverage = (v * price + position->openAverage * volume) / (volume + v);
        position->holdingAverage = (v * price + position->holdingAverage * volume) / (volume + v);
        position->volume += trade.volume;
        // Kept by value: the final search finds the record by its fields, since appends and
        // removals may shift indexes.
        key = *position;
    } else if (position != nullptr) {
        position->volume -= trade.volume;
        // A position closed to zero or below is removed and no index is reported for it.
        if (position->volume <= 0) {
            account.positions.RemoveAt(IndexOf(account.positions, position));
            position = nullptr;
        } else if (position->dateKind == kDateKindAll) {
            // Earlier part at its receipt averages, today's part from the trades.
            const TodayShare today =
                TodayPart(account.trades, position->instrument, position->direction,
                          position->hedge, 0, position->volume);
            // Example: 10 lots left with 4 opened today at 110 and a receipt average of 100 give
            // (600 + 440) / 10 = 104.
            const int earlier = position->volume - today.volume;
            position->openAverage =
                (earlier * position->openAverageAtReceipt + today.volume * today.average) /
                position->volume;
            position->holdingAverage =
                (earlier * position->holdingAverageAtReceipt + today.volume * today.average) /
                position->volume;
            // A main account's today's lots are its sub-accounts' and a close
            // takes the closing sub-account's: its trades do not tell which
            // remain, its details do.
            if (earlier > 0 || account.id == 0) {
                // The flag stays set unless AveragesFromDetails finds the details matching and
                // clears it.
                position->needsRefresh = 1;
                AveragesFromDetails(context, account, position);
            }
        } else {
            // A today's or earlier record is not recomputed here; it is marked to be asked again.
            position->needsRefresh = 1;
        }
        if (position != nullptr) {
            key = *position;
        }
    } else if (trade.offset == kOpen) {
        PositionRecord record{};
        CopyField(record.instrument, sizeof record.instrument,
                  contract != nullptr ? contract->instrument : trade.instrument);
        record.direction = OpenedSide(trade.direction);
        record.hedge = trade.hedge;
        // A new position from a trade is today's record where the exchange keeps today apart, else
        // an all-dates record.
        record.dateKind = Distinguishes(context, contract) ? kDateKindToday : kDateKindAll;
        record.volume = trade.volume;
        record.openAverage = record.holdingAverage = price;
        record.openAverageAtReceipt = record.holdingAverageAtReceipt = price;
        if (AppendSorted(account.positions, record) < 0) {
            effect.appendFailed = true;
        }
        key = record;
    }
    RefreshPositionMargins(context, account, trade.instrument);
    if (partnerInstrument[0] != 0) {
        RefreshPositionMargins(context, account, partnerInstrument);
    }
    // The first record with the key's instrument, side, hedge and date kind gives the reported
    // index.
    if (key.instrument[0] != 0) {
        for (int i = 0; i < account.positions.Size(); ++i) {
            const PositionRecord& p = account.positions[i];
            if (p.direction == key.direction && p.hedge == key.hedge &&
                p.dateKind == key.dateKind && SameText(p.instrument, key.instrument)) {
                effect.position = i;
                break;
            }
        }
    }
    return effect;
}

void UpdateFrozenClose(const LedgerContext& context, AccountNode& account,
                       const PendingOrders* pending) {
    for (PositionRecord& position : account.positions) {
        // Rebuilt from zero on each call from the untraded lots of pending close orders.
        position.frozen = 0;
    }
    // today selects today's records; otherwise every record that is not today's, including the
    // all-dates one, takes the volume.
    auto hold = [&](const char* instrument, char side, char hedge, bool today, int volume) {
        for (int i = RunStart(account.positions, instrument); i < account.positions.Size(); ++i) {
            PositionRecord& position = account.positions[i];
            if (!SameText(position.instrument, instrument)) {
                break;
            }
            if (position.direction == side && position.hedge == hedge &&
                (position.dateKind == kDateKindToday) == today) {
                position.frozen += volume;
            }
        }
    };
    auto closes = [](const OrderRecord& order) {
        return order.offset == kClose || order.offset == kCloseToday;
    };
    ForEachPendingOrder(
        context, account, pending, false, closes,
        [&](const OrderRecord& order, const ContractRecord* contract,
            const ContractRecord* const*) {
            // Example: 10 ordered with 4 traded freezes 6.
            const int remaining = order.totalVolume - order.tradedVolume;
            if (contract != nullptr && contract->productClass == kCombinationClass &&
                contract->leg1[0] != 0 && contract->leg2[0] != 0) {
                // Closing a combination closes its first leg's side and the
                // opposite side of its second leg.
                const ContractRecord* first = FindContract(account, contract->leg1);
                const ContractRecord* second = FindContract(account, contract->leg2);
                const char side = ClosedSide(order.direction);
                // Close-today counts as today only where that leg's exchange keeps today apart.
                hold(first != nullptr ? first->instrument : contract->leg1, side, order.hedge,
                     order.offset == kCloseToday && Distinguishes(context, first), remaining);
                hold(second != nullptr ? second->instrument : contract->leg2,
                     side == kLong ? kShort : kLong, order.hedge,
                     order.offset == kCloseToday && Distinguishes(context, second), remaining);
                return;
            }
            const bool today = order.offset == kCloseToday && Distinguishes(context, contract);
            hold(contract != nullptr ? contract->instrument : order.instrument,
                 ClosedSide(order.direction), order.hedge, today, remaining);
        });
}

double OrderAveragePrice(const AccountNode& account, const OrderRecord& order) {
    double amount = 0;
    long long volume = 0;
    for (const TradeRecord& trade : account.trades) {
        // Volume-weighted price of the account's trades with the order's number and direction; 0
        // without any.
        if (trade.orderNumber == order.orderNumber && trade.direction == order.direction) {
            amount += static_cast<double>(trade.volume) * trade.price;
            volume += trade.volume;
        }
    }
    return volume > 0 ? amount / static_cast<double>(volume) : 0;
}

double MarkPrice(const ContractRecord* quoted) {
    if (quoted == nullptr) {
        return 0;
    }
    // Falls back to the pre-settlement price when last is 0; QuotePrice converts the raw quote
    // value.
    const int32_t last = quoted->quote.last != 0 ? quoted->quote.last : quoted->quote.preSettlement;
    return QuotePrice(last);
}

namespace {

// Profits of a position marked at price from its details, each detail's to
// the cent as the service books them (today's against the open price, earlier
// ones against the pre-settlement price), and the averages the details give;
// false when the details do not hold the position's volume (they are not
// kept, or not yet loaded).
bool ProfitsFromDetails(const LedgerContext& context, const AccountNode& account,
                        PositionRecord* position, double price, int multiple,
                        double preSettlement) {
    int volume = 0;
    double openAmount = 0;
    double holdingAmount = 0;
    double floating = 0;
    double holding = 0;
    const double sign = SideSign(position->direction);
    for (int i = RunStart(account.details, position->instrument); i < account.details.Size(); ++i) {
        const PositionDetailRecord& detail = account.details[i];
        if (!SameText(detail.instrument, position->instrument)) {
            break;
        }
        const bool today = IsToday(context, detail);
        // An all-dates position takes details of both dates, a today's or earlier one only the
        // matching kind.
        if (detail.volume <= 0 || detail.direction != position->direction ||
            detail.hedge != position->hedge ||
            (position->dateKind != kDateKindAll &&
             (position->dateKind == kDateKindToday) != today)) {
            continue;
        }
        const double base = today || preSettlement == 0 ? detail.openPrice : preSettlement;
        const double scale = detail.volume * multiple * sign;
        volume += detail.volume;
        openAmount += detail.volume * detail.openPrice;
        holdingAmount += detail.volume * base;
        // Each detail's profits are rounded to the cent before they are summed.
        floating += Cents((price - detail.openPrice) * scale);
        holding += Cents((price - base) * scale);
    }
    // Without details holding exactly the position's volume nothing is set, and the caller uses
    // the averages instead.
    if (volume == 0 || volume != position->volume) {
        return false;
    }
    position->openAverage = openAmount / volume;
    position->holdingAverage = holdingAmount / volume;
    position->floatingProfit = floating;
    position->positionProfit = holding;
    return true;
}

}  // namespace

bool UpdateProfits(const LedgerContext& context, AccountNode& account, const char* instrument) {
    // A negative mark price means each instrument's own quote is used.
    return UpdateProfitsAt(context, account, instrument, -1, 0);
}

bool UpdateProfitsAt(const LedgerContext& context, AccountNode& account, const char* instrument,
                     double markPrice, int volumeMultiple) {
    const int first = instrument != nullptr ? RunStart(account.positions, instrument) : 0;
    const char* markedOf = nullptr;
    double price = 0;
    double preSettlement = 0;
    int multiple = 1;
    for (int i = first; i < account.positions.Size(); ++i) {
        PositionRecord& position = account.positions[i];
        if (instrument != nullptr && !SameText(position.instrument, instrument)) {
            break;
        }
        // Positions are sorted by instrument: prices and multiple once per instrument.
        if (markedOf == nullptr || !SameText(markedOf, position.instrument)) {
            markedOf = position.instrument;
            const ContractRecord* quoted = nullptr;
            // The given mark price and multiple are used only when one instrument is given; for
            // all instruments each is looked up.
            if (markPrice < 0 || instrument == nullptr) {
                quoted = context.market->QuoteContract(position.instrument);
                price = MarkPrice(quoted);
            } else {
                price = markPrice;
            }
            multiple = volumeMultiple > 0 && instrument != nullptr
                           ? volumeMultiple
                           : Multiple(FindContract(account, position.instrument));
            preSettlement = quoted != nullptr ? QuotePrice(quoted->quote.preSettlement)
                                              : PreSettlementOf(context, position.instrument);
        }
        // Without a price the position keeps its previous profits.
        if (price == 0) {
            continue;
        }
        if (ProfitsFromDetails(context, account, &position, price, multiple, preSettlement)) {
            continue;
        }
        // Example: 3 lots, multiple 10, open average 100 and price 104 give 120, signed by
        // SideSign of the direction.
        const double scale = position.volume * multiple * SideSign(position.direction);
        position.floatingProfit = (price - position.openAverage) * scale;
        position.positionProfit = (price - position.holdingAverage) * scale;
    }
    double positionProfit = 0;
    double floatingProfit = 0;
    // The funds sum every position, not only the updated instrument's.
    for (const PositionRecord& position : account.positions) {
        positionProfit += position.positionProfit;
        floatingProfit += position.floatingProfit;
    }
    positionProfit = Cents(positionProfit);
    // Only the cent-rounded position profit decides the result; the floating profit is stored
    // unrounded.
    const bool changed = positionProfit != account.funds.positionProfit;
    account.funds.positionProfit = positionProfit;
    account.funds.floatingProfit = floatingProfit;
    return changed;
}

void BuildCombinationPositions(const LedgerContext& context, AccountNode& account) {
    // Rebuilt from scratch: one record per combination, direction and hedge, fed by each first leg
    // (legId 0) that has lots, a combination and a pairing number.
    account.spreadPositions.Clear();
    for (const PositionDetailRecord& leg : account.details) {
        if (leg.volume <= 0 || leg.combination[0] == 0 || leg.secondLeg[0] == 0 || leg.legId != 0) {
            continue;
        }
        const PositionDetailRecord* partner = nullptr;
        for (const PositionDetailRecord& other : account.details) {
            if (IsPartner(leg, other)) {
                partner = &other;
                break;
            }
        }
        const double secondOpen = partner != nullptr ? partner->openPrice : 0;
        // A leg's holding price is its open price if opened today, else the pre-settlement price;
        // a missing partner adds 0 for both prices.
        const double firstHold =
            IsToday(context, leg) ? leg.openPrice : PreSettlementOf(context, leg.instrument);
        double secondHold = 0;
        if (partner != nullptr) {
            secondHold = IsToday(context, *partner) ? partner->openPrice
                                                    : PreSettlementOf(context, partner->instrument);
        }
        CombinedDetailRecord* target = nullptr;
        for (CombinedDetailRecord& held : account.spreadPositions) {
            if (held.direction == leg.direction && held.hedge == leg.hedge &&
                SameText(held.combination, leg.combination)) {
                target = &held;
                break;
            }
        }
        if (target == nullptr) {
            target = account.spreadPositions.AppendZeroed();
            if (target == nullptr) {
                // When no record can be added, the rebuild ends here.
                return;
            }
            CopyField(target->combination, sizeof target->combination, leg.combination);
            CopyField(target->firstLeg, sizeof target->firstLeg, leg.instrument);
            if (partner != nullptr) {
                CopyField(target->secondLeg, sizeof target->secondLeg, partner->instrument);
            }
            target->direction = leg.direction;
            target->hedge = leg.hedge;
        }
        // Running sums; the spreads become averages below.
        target->openSpread += leg.volume * (leg.openPrice - secondOpen);
        target->holdingSpread += leg.volume * (firstHold - secondHold);
        target->volume += leg.volume;
        // Adds the margin of whichever leg is not exempt, the partner's taken with each first leg.
        target->margin += (leg.marginExempt ? 0 : leg.margin) +
                          (partner != nullptr && !partner->marginExempt ? partner->margin : 0);
    }
    for (CombinedDetailRecord& held : account.spreadPositions) {
        // Volume is positive, since only legs with lots make records. Example: 2 lots at a spread
        // of 5 and 3 at 10 average to 8.
        held.openSpread /= held.volume;
        held.holdingSpread /= held.volume;
        const double first = MarkPrice(context.market->QuoteContract(held.firstLeg));
        const double second = MarkPrice(context.market->QuoteContract(held.secondLeg));
        const double scale =
            held.volume * Multiple(FindContract(account, held.firstLeg)) * SideSign(held.direction);
        // Current spread against the average spread, times volume, the first leg's multiple and
        // the side's sign.
        held.floatingProfit = ((first - second) - held.openSpread) * scale;
        held.positionProfit = ((first - second) - held.holdingSpread) * scale;
    }
}

bool MergeCombinationDetails(const LedgerContext& context, AccountNode& account,
                             const PositionDetailRecord& event) {
    bool stored = true;
    // Taken before the loop, so a rest appended below is not visited.
    const int count = account.details.Size();
    for (int i = 0; i < count; ++i) {
        PositionDetailRecord& detail = account.details[i];
        // Only a combination leg not yet given a combination, from the same opening trade and date
        // as the event.
        if (detail.tradeType != kCombinationLeg || detail.combination[0] != 0 ||
            detail.openDate != event.openDate || !SameText(detail.instrument, event.instrument) ||
            std::strncmp(detail.tradeId, event.tradeId, sizeof detail.tradeId) != 0) {
            continue;
        }
        // When the event covers fewer lots the detail keeps the event's volume and the rest goes
        // to a new detail with its own margin. Example: detail 5 and event 3 leave 3 and a rest of
        // 2.
        if (event.volume < detail.volume) {
            PositionDetailRecord rest = detail;
            rest.volume = detail.volume - event.volume;
            DetailMargin(context, account, &rest);
            detail.volume = event.volume;
            DetailMargin(context, account, &detail);
            // The append may move the block: the detail is taken again by index.
            stored = account.details.Append(rest) >= 0 && stored;
        }
        PositionDetailRecord& merged = account.details[i];
        std::memcpy(merged.combination, event.combination, sizeof merged.combination);
        std::memcpy(merged.secondLeg, event.secondLeg, sizeof merged.secondLeg);
        merged.legId = event.legId;
        merged.combinationFlag = event.combinationFlag;
        // Only the first matching detail is merged.
        break;
    }
    return stored;
}

void FinishCombinationDetails(const LedgerContext& context, AccountNode& account) {
    // Sorted first because the RunStart searches below need it; then exemptions, margins and
    // combined records follow in that order, each reading what the step before set.
    SortDetails(account.details);
    for (PositionDetailRecord& leg : account.details) {
        if (leg.combination[0] == 0 || leg.legId != 0) {
            continue;
        }
        if (PositionDetailRecord* partner = FindPartner(account, leg)) {
            SetExempt(context, account, &leg, partner);
        }
    }
    RefreshPositionMargins(context, account, nullptr);
    BuildCombinationPositions(context, account);
}
