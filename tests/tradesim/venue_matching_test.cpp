// The matching engine against a fixed book: crossing, resting, partial fills
// against thin depth, market orders, immediate-or-cancel and all-or-nothing
// orders, cancels, and queued orders trading when the book moves to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "venue/MatchingEngine.h"
#include "venue/QuoteWalk.h"
#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {
namespace {

// A book whose levels the test sets; takes remove volume like a real book.
class FixedBook : public Book {
  public:
    // The asks are kept best first (rising) and the bids best first (falling), because that is the
    // order a buy or sell walks them.
    std::vector<Offer> asks;
    std::vector<Offer> bids;

    // A buy sees the asks and any other direction sees the bids. The vector is returned by value,
    // so editing the result leaves the book's levels as they were.
    std::vector<Offer> Opposite(const std::string&, char direction) const override {
        return direction == kBuy ? asks : bids;
    }
    // Take finds the level by exact price, lowers its volume, and erases it once it reaches zero
    // or below. A price with no level changes nothing. For example, taking 3 from At(3050, 3)
    // erases that level and leaves 3051 as the best ask.
    void Take(const std::string&, char direction, const Offer& offer, int volume, double,
              const std::string&) override {
        std::vector<Offer>& side = direction == kBuy ? asks : bids;
        // Only the first level at the matching price is touched, because the loop returns after
        // it.
        for (auto it = side.begin(); it != side.end(); ++it) {
            if (it->price == offer.price) {
                it->volume -= volume;
                if (it->volume <= 0) {
                    // The erase invalidates it, which is why the loop returns at once instead of
                    // continuing.
                    side.erase(it);
                }
                return;
            }
        }
    }
};

// Builds one book level; any other Offer fields keep their defaults.
Offer At(double price, int volume) {
    Offer offer;
    offer.price = price;
    offer.volume = volume;
    return offer;
}

// Every ticket shares the account, instrument, front 1, session 5 and reference "7", and the
// lookups by reference below rely on these values. The time and volume conditions keep their
// defaults unless a case sets them.
OrderTicket Ticket(char direction, int volume, double price, char priceType = kLimitPrice) {
    OrderTicket ticket;
    ticket.account = "1000001";
    ticket.instrument = "rb2510";
    ticket.exchange = "SHFE";
    ticket.direction = direction;
    ticket.volume = volume;
    ticket.limitPrice = price;
    ticket.priceType = priceType;
    ticket.orderRef = "7";
    ticket.frontId = 1;
    ticket.sessionId = 5;
    return ticket;
}

// The life of an order as a short text: A accepted, T<volume>@<price>, C cancelled.
std::string Life(const std::vector<OrderEvent>& events) {
    // Events are joined by single spaces. Prices are cast to int, so a fractional fill price would
    // print truncated. An event of any other kind adds only the separator.
    std::string text;
    for (const OrderEvent& event : events) {
        if (!text.empty()) {
            text += ' ';
        }
        switch (event.kind) {
            case OrderEvent::kAccepted:
                text += "A";
                break;
            case OrderEvent::kTraded:
                text += "T" + std::to_string(event.fill.volume) + "@" +
                        std::to_string(static_cast<int>(event.fill.price));
                break;
            case OrderEvent::kCancelled:
                text += "C";
                break;
        }
    }
    return text;
}

// The asks hold 12 lots (3050×3, 3051×4, 3052×5) and the bids hold 8 lots (3049×6, 3048×2).
void StandardBook(FixedBook* book) {
    book->asks = {At(3050, 3), At(3051, 4), At(3052, 5)};
    book->bids = {At(3049, 6), At(3048, 2)};
}

TEST(VenueMatching, IncomingOrdersAgainstTheBook) {
    struct Case {
        const char* name;
        OrderTicket ticket;
        std::string life;
        char status;  // at the end
        int traded;
        const char* text;
    };
    // A buy of 10 limited at 3051 can reach only 3+4=7 lots, so the test expects those 7 to trade
    // and the remaining 3 to be cancelled rather than queued.
    OrderTicket ioc = Ticket(kBuy, 10, 3051);
    ioc.timeCondition = kImmediateOrCancel;
    // Only 7 lots lie at or below 3051, so this all-volume order of 10 is expected to cancel
    // without trading. allFull asks for 5, which fits and fills completely.
    OrderTicket allShort = Ticket(kBuy, 10, 3051);
    allShort.volumeCondition = kAllVolume;
    OrderTicket allFull = Ticket(kBuy, 5, 3051);
    allFull.volumeCondition = kAllVolume;
    // In the thin-book case, a buy of 10 at 3051 takes 3@3050 and 4@3051, giving traded 7, and the
    // remaining 3 rest as partly traded. The market buy of 15 empties all 12 ask lots, and the
    // last 3 are cancelled.
    const Case cases[] = {
        {"buy crosses the best ask", Ticket(kBuy, 2, 3051), "A T2@3050", kStatusTraded, 2,
         kTextTraded},
        {"buy below the ask rests", Ticket(kBuy, 2, 3049), "A", kStatusQueued, 0, kTextQueued},
        {"buy at the ask", Ticket(kBuy, 1, 3050), "A T1@3050", kStatusTraded, 1, kTextTraded},
        {"buy through two levels", Ticket(kBuy, 5, 3051), "A T3@3050 T2@3051", kStatusTraded, 5,
         kTextTraded},
        {"thin book: the rest queues", Ticket(kBuy, 10, 3051), "A T3@3050 T4@3051",
         kStatusPartlyTraded, 7, kTextPartlyTraded},
        {"sell crosses the best bid", Ticket(kSell, 1, 3048), "A T1@3049", kStatusTraded, 1,
         kTextTraded},
        {"sell above the bid rests", Ticket(kSell, 1, 3050), "A", kStatusQueued, 0, kTextQueued},
        {"market buy takes the asks and drops the rest", Ticket(kBuy, 15, 0, kAnyPrice),
         "A T3@3050 T4@3051 T5@3052 C", kStatusCancelled, 12, kTextCancelled},
        {"market sell at the bids", Ticket(kSell, 7, 0, kAnyPrice), "A T6@3049 T1@3048",
         kStatusTraded, 7, kTextTraded},
        {"immediate or cancel", ioc, "A T3@3050 T4@3051 C", kStatusCancelled, 7, kTextCancelled},
        {"all or nothing, too little", allShort, "A C", kStatusCancelled, 0, kTextCancelled},
        {"all or nothing, enough", allFull, "A T3@3050 T2@3051", kStatusTraded, 5, kTextTraded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh book, so volume taken in one case never reaches the next.
        FixedBook book;
        StandardBook(&book);
        MatchingEngine engine(book);
        // The expected life shows Insert returning every event of the order in sequence, with the
        // acceptance first.
        const std::vector<OrderEvent> events = engine.Insert(c.ticket, "10:00:00");
        EXPECT_EQ(Life(events), c.life);
        // Guards the events.back() call on the next line.
        ASSERT_FALSE(events.empty());
        const Order& last = events.back().order;
        EXPECT_EQ(last.status, c.status);
        EXPECT_EQ(last.traded, c.traded);
        EXPECT_EQ(last.statusText, c.text);
        // The stored order agrees with its last event.
        const Order* stored = engine.FindBySysId(last.sysId);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->status, c.status);
        EXPECT_EQ(stored->traded, c.traded);
        // Working is expected to be true only while the order can still trade, that is, when it is
        // queued or partly traded.
        EXPECT_EQ(stored->Working(), c.status == kStatusQueued || c.status == kStatusPartlyTraded);
    }
}

TEST(VenueMatching, EventsCarryTheOrderAsItWasThen) {
    FixedBook book;
    StandardBook(&book);
    MatchingEngine engine(book);
    const std::vector<OrderEvent> events = engine.Insert(Ticket(kBuy, 5, 3051), "10:00:01");
    // The three events are the accept, the fill of 3@3050 and the fill of 2@3051. Each holds a
    // copy of the order at that moment, not its final state.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].order.status, kStatusQueued);
    EXPECT_EQ(events[0].order.traded, 0);
    EXPECT_EQ(events[1].order.status, kStatusPartlyTraded);
    EXPECT_EQ(events[1].order.traded, 3);
    EXPECT_EQ(events[1].fill.time, "10:00:01");
    EXPECT_EQ(events[2].order.status, kStatusTraded);
    EXPECT_EQ(events[2].order.traded, 5);
    EXPECT_EQ(events[0].order.insertTime, "10:00:01");
    // The book lost what was taken.
    ASSERT_EQ(book.asks.size(), 2u);
    EXPECT_EQ(book.asks[0].price, 3051);
    EXPECT_EQ(book.asks[0].volume, 2);
}

TEST(VenueMatching, OrdersGetRisingNumbersAndAreFoundByReference) {
    FixedBook book;
    // The test expects the first order to get sequence 100, and each following order the next
    // number.
    MatchingEngine engine(book, 100);
    OrderTicket first = Ticket(kBuy, 1, 3000);
    OrderTicket second = Ticket(kBuy, 1, 3000);
    second.orderRef = "8";
    const Order a = engine.Insert(first, "10:00:00").back().order;
    const Order b = engine.Insert(second, "10:00:00").back().order;
    EXPECT_EQ(a.sequence, 100);
    EXPECT_EQ(b.sequence, 101);
    EXPECT_NE(a.sysId, b.sysId);
    // Orders are found by front id, session id and reference, so front 2 with the same session and
    // reference finds nothing.
    ASSERT_NE(engine.FindByRef(1, 5, "8"), nullptr);
    EXPECT_EQ(engine.FindByRef(1, 5, "8")->sysId, b.sysId);
    EXPECT_EQ(engine.FindByRef(2, 5, "8"), nullptr);
    // The same reference again: the newest order, or the one of the account named.
    OrderTicket other = second;
    other.account = "1000002";
    const Order c = engine.Insert(other, "10:00:01").back().order;
    // With no account named, the newest matching order wins; naming an account limits the match to
    // that account.
    EXPECT_EQ(engine.FindByRef(1, 5, "8")->sysId, c.sysId);
    EXPECT_EQ(engine.FindByRef(1, 5, "8", "1000001")->sysId, b.sysId);
    EXPECT_EQ(engine.FindByRef(1, 5, "8", "1000003"), nullptr);
    EXPECT_EQ(engine.FindBySysId("nothing"), nullptr);
    // This book has no levels, so all three orders rest and stay working.
    EXPECT_EQ(engine.Working("1000001").size(), 2u);
    EXPECT_EQ(engine.Working("1000002").size(), 1u);
    EXPECT_EQ(engine.Orders().size(), 3u);
}

TEST(VenueMatching, Cancels) {
    FixedBook book;
    StandardBook(&book);
    MatchingEngine engine(book);
    // The buy at 3000 rests below the 3050 ask.
    const std::string queued = engine.Insert(Ticket(kBuy, 2, 3000), "10:00:00").back().order.sysId;
    // This buy trades 7 lots and leaves 3 queued.
    const std::string partly = engine.Insert(Ticket(kBuy, 10, 3051), "10:00:00").back().order.sysId;
    // The sell of 1 at 3049 fills completely against the best bid.
    const std::string traded = engine.Insert(Ticket(kSell, 1, 3049), "10:00:00").back().order.sysId;

    std::vector<OrderEvent> events;
    EXPECT_EQ(engine.Cancel(queued, "10:01:00", &events), CancelOutcome::kCancelled);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, OrderEvent::kCancelled);
    EXPECT_EQ(events[0].order.status, kStatusCancelled);
    EXPECT_EQ(events[0].order.cancelTime, "10:01:00");
    EXPECT_EQ(events[0].order.statusText, kTextCancelled);

    events.clear();
    EXPECT_EQ(engine.Cancel(partly, "10:01:01", &events), CancelOutcome::kCancelled);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].order.traded, 7);  // the traded part stays traded

    events.clear();
    EXPECT_EQ(engine.Cancel(traded, "10:01:02", &events), CancelOutcome::kAlreadyTraded);
    EXPECT_EQ(engine.Cancel(queued, "10:01:03", &events), CancelOutcome::kAlreadyCancelled);
    EXPECT_EQ(engine.Cancel("424242", "10:01:04", &events), CancelOutcome::kNotFound);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine.FindBySysId(traded)->status, kStatusTraded);
    // One order was traded and the two working orders were cancelled, so this account has nothing
    // left working.
    EXPECT_TRUE(engine.Working("1000001").empty());
}

TEST(VenueMatching, QueuedOrdersTradeAtTheirPriceWhenTheBookCrossesThem) {
    FixedBook book;
    StandardBook(&book);
    MatchingEngine engine(book);
    // Both buys rest at 3047, under the 3050 ask. The sell at 3060 rests above the 3049 bid.
    const std::string older = engine.Insert(Ticket(kBuy, 4, 3047), "10:00:00").back().order.sysId;
    const std::string newer = engine.Insert(Ticket(kBuy, 4, 3047), "10:00:01").back().order.sysId;
    const std::string seller = engine.Insert(Ticket(kSell, 2, 3060), "10:00:02").back().order.sysId;
    EXPECT_TRUE(engine.Rematch("10:00:03").empty());  // nothing crosses yet

    // The market falls: asks at 3045 (3 lots) and 3046 (2 lots).
    book.asks = {At(3045, 3), At(3046, 2)};
    book.bids = {At(3044, 5)};
    // The expected events show time priority and fills at each order's own limit. The older order
    // takes the 3 lots at 3045 and then 1 lot at 3046, and the newer order gets the last lot. All
    // three fills are reported at 3047. The seller stays queued because the only bid, 3044, is
    // below 3060.
    const std::vector<OrderEvent> events = engine.Rematch("10:00:04");
    // The older order first, at its own price; the newer one gets the last lot.
    EXPECT_EQ(Life(events), "T3@3047 T1@3047 T1@3047");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].order.sysId, older);
    EXPECT_EQ(events[1].order.sysId, older);
    EXPECT_EQ(events[1].order.status, kStatusTraded);
    EXPECT_EQ(events[2].order.sysId, newer);
    EXPECT_EQ(events[2].order.status, kStatusPartlyTraded);
    EXPECT_EQ(engine.FindBySysId(seller)->status, kStatusQueued);
    // Both ask levels, 5 lots in all, were consumed by Take.
    EXPECT_TRUE(book.asks.empty());
}

TEST(VenueMatching, OrdersTakeTheWalkDepth) {
    Contract rebar;
    rebar.exchange = "SHFE";
    rebar.code = "rb2510";
    rebar.multiplier = 10;
    rebar.tick = 1;
    rebar.preSettlement = 3050;
    rebar.upperLimit = 3233;
    rebar.lowerLimit = 2867;
    QuoteWalk walk(7);
    ASSERT_TRUE(walk.Add(rebar));
    std::string error;
    ASSERT_TRUE(walk.SetDepth("rb2510", {Level{3049, 5}}, {Level{3051, 2}, Level{3052, 9}}, &error))
        << error;
    // A QuoteWalk serves as the book here, so fills change its quote.
    MatchingEngine engine(walk);
    OrderTicket ticket = Ticket(kBuy, 4, 3052);
    // A buy of 4 up to 3052 takes both lots at 3051 and then 2 of the 9 lots at 3052.
    EXPECT_EQ(Life(engine.Insert(ticket, "10:00:00")), "A T2@3051 T2@3052");
    Quote quote;
    ASSERT_TRUE(walk.Get("rb2510", &quote));
    // The emptied 3051 level shifts out, so 3052 with 9−2=7 lots becomes the top ask and the
    // second level reads zero.
    EXPECT_EQ(quote.ask[0].price, 3052);
    EXPECT_EQ(quote.ask[0].volume, 7);
    EXPECT_EQ(quote.ask[1].volume, 0);
    EXPECT_EQ(quote.last, 3052);
    EXPECT_EQ(quote.volume, 4);
    // With multiplier 10, the turnover is (6102 + 6104) × 10 = 122060.
    EXPECT_DOUBLE_EQ(quote.turnover, (2 * 3051 + 2 * 3052) * 10.0);
}

}  // namespace
}  // namespace venue
}  // namespace tradesim
