/*
 * Keeps each contract's stored quote current and reports what changed as kQuote bits. A plain
 * contract takes the pushed quote, with a missing average price filled in from turnover and
 * volume. A combination builds its quote from its two legs and its own book. Both paths push the
 * replaced last, bid and ask onto the five-value histories before storing, so slot 0 holds the
 * quote just replaced.
 */
#include "ledger/QuoteRules.h"

#include <algorithm>

namespace {

// Slots 0 to 3 move to 1 to 4 and the value in slot 4 drops off, so each array holds at least five
// values; callers run this before storing, so slot 0 gets the outgoing quote.
void ShiftHistories(ContractRecord* contract) {
    for (int32_t* history : {contract->lastPrices, contract->lastBids, contract->lastAsks}) {
        std::memmove(history + 1, history, 4 * sizeof(int32_t));
    }
    contract->lastPrices[0] = contract->quote.last;
    contract->lastBids[0] = contract->quote.bids[0].price;
    contract->lastAsks[0] = contract->quote.asks[0].price;
}

// Zero means a missing price, so either side missing gives 0: 5000 and 4800 give 200, while 5000
// and 0 give 0.
int32_t DifferenceOfBoth(int32_t a, int32_t b) {
    return a != 0 && b != 0 ? a - b : 0;
}

}  // namespace

void FillAveragePrice(const ContractRecord& contract, QuoteRecord* quote) {
    // A quote that brings its own average keeps it, and zero volume would divide by zero.
    if (quote->average != 0 || quote->volume == 0) {
        return;
    }
    const double multiple = SameText(contract.exchange, "CZCE") || contract.volumeMultiple <= 0
                                ? 1.0
                                : contract.volumeMultiple;
    // The result is scaled by 1000 and truncated, and the small addend lifts a product that
    // rounding leaves just below a whole number; turnover 350000, volume 10 and multiple 10 give
    // 3500, stored as 3500000.
    quote->average =
        static_cast<int32_t>(quote->turnover / quote->volume / multiple * 1000 + 0.001);
}

int ApplyQuote(ContractRecord* contract, const QuoteRecord& quote) {
    const QuoteRecord& stored = contract->quote;
    int bits = 0;
    // A zero in the pushed quote raises no bit, though the whole quote is still stored below.
    if (quote.last != 0 && quote.last != stored.last) {
        bits |= kQuoteLastChanged;
    }
    if (quote.bids[0].price != 0 && quote.bids[0].price != stored.bids[0].price) {
        bits |= kQuoteBidChanged;
    }
    if (quote.asks[0].price != 0 && quote.asks[0].price != stored.asks[0].price) {
        bits |= kQuoteAskChanged;
    }
    ShiftHistories(contract);
    if (stored.volume != 0 && stored.volume < quote.volume) {
        contract->lastTickVolume = static_cast<int32_t>(quote.volume - stored.volume);
        bits |= kQuoteVolumeGrew;
    }
    QuoteRecord copy = quote;
    FillAveragePrice(*contract, &copy);
    contract->quote = copy;
    return bits;
}

int CombinationQuote(ContractRecord* combination, const QuoteRecord& first,
                     const QuoteRecord& second) {
    QuoteRecord& quote = combination->quote;
    const int32_t last = DifferenceOfBoth(first.last, second.last);

    // The implied bid is the first leg's bid less the second's ask, for the smaller volume; bid
    // 5000×3 and ask 4800×5 give 200×3.
    const bool impliedBid = first.bids[0].volume != 0 && second.asks[0].volume != 0;
    const int32_t impliedBidPrice = first.bids[0].price - second.asks[0].price;
    const int32_t impliedBidVolume = std::min(first.bids[0].volume, second.asks[0].volume);
    const bool impliedAsk = first.asks[0].volume != 0 && second.bids[0].volume != 0;
    const int32_t impliedAskPrice = first.asks[0].price - second.bids[0].price;
    const int32_t impliedAskVolume = std::min(first.asks[0].volume, second.bids[0].volume);

    // The combination's own book; a side crossed by the implied book is not shown.
    int32_t ownBid = combination->comboQuote[0];
    int32_t ownBidVolume = combination->comboQuote[1];
    int32_t ownAsk = combination->comboQuote[2];
    int32_t ownAskVolume = combination->comboQuote[3];
    if (impliedBid && ownAskVolume != 0 && impliedBidPrice >= ownAsk) {
        ownAsk = ownAskVolume = 0;
    }
    if (impliedAsk && ownBidVolume != 0 && ownBid >= impliedAskPrice) {
        ownBid = ownBidVolume = 0;
    }

    int32_t bid = impliedBidPrice;
    int32_t bidVolume = impliedBidVolume;
    // The own side wins when there is no implied side, when its price is better, or at an equal
    // price with more volume; equal volumes keep the implied side, and with neither side price and
    // volume are both 0.
    if (ownBidVolume != 0 && (!impliedBid || impliedBidPrice < ownBid ||
                              (impliedBidPrice == ownBid && impliedBidVolume < ownBidVolume))) {
        bid = ownBid;
        bidVolume = ownBidVolume;
    } else if (!impliedBid) {
        bid = bidVolume = 0;
    }
    int32_t ask = impliedAskPrice;
    int32_t askVolume = impliedAskVolume;
    if (ownAskVolume != 0 && (!impliedAsk || impliedAskPrice > ownAsk ||
                              (impliedAskPrice == ownAsk && impliedAskVolume < ownAskVolume))) {
        ask = ownAsk;
        askVolume = ownAskVolume;
    } else if (!impliedAsk) {
        ask = askVolume = 0;
    }

    int bits = 0;
    // These compare against the stored quote before it is overwritten; unlike ApplyQuote, a side
    // falling to 0 also sets its bit, and no volume bit is raised.
    if (last != quote.last) {
        bits |= kQuoteLastChanged;
    }
    if (bid != quote.bids[0].price) {
        bits |= kQuoteBidChanged;
    }
    if (ask != quote.asks[0].price) {
        bits |= kQuoteAskChanged;
    }
    ShiftHistories(combination);
    quote.last = last;
    quote.bids[0] = QuoteLevel{bid, bidVolume};
    quote.asks[0] = QuoteLevel{ask, askVolume};
    // Limits 5500/4500 on the first leg and 5300/4300 on the second give a spread range of 1200 to
    // -800.
    quote.upperLimit = first.upperLimit - second.lowerLimit;
    quote.lowerLimit = first.lowerLimit - second.upperLimit;
    quote.average = DifferenceOfBoth(first.average, second.average);
    quote.preSettlement = first.preSettlement - second.preSettlement;
    quote.open = DifferenceOfBoth(first.open, second.open);
    return bits;
}
