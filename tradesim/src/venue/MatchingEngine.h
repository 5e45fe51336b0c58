#pragma once
// Orders against the simulated book: a limit order trades the levels its price
// crosses (partly when the book is thin) and queues the rest; a market order
// takes the other side and drops what it cannot fill; queued orders trade at
// their own price once the book crosses them. Each order's life comes out as
// events: accepted, traded (one per fill), cancelled. Not thread-safe.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "venue/Book.h"

namespace tradesim {
namespace venue {

// An order as the administrator enters it (service codes, see VenueCodes.h).
struct OrderTicket {
    std::string account;  // sub-account number
    std::string instrument;
    std::string exchange;
    char direction = '0';
    char offset = '0';
    char hedge = '1';
    char priceType = '2';
    double limitPrice = 0;
    int volume = 0;
    std::string orderRef;
    std::string userId;
    std::string userProductInfo;
    int requestId = 0;
    int frontId = 0;
    int sessionId = 0;
    char forceCloseReason = '0';
    char timeCondition = '3';
    std::string gtdDate;
    char volumeCondition = '1';
    int minVolume = 0;
    char contingentCondition = '1';
    double stopPrice = 0;
    int isSwapOrder = 0;
};

// A cancel as the administrator sends it (the members of the order action).
struct CancelTicket {
    std::string account;
    std::string exchange;
    std::string instrument;
    std::string sysId;  // empty: the order is named by front, session and reference
    std::string orderRef;
    std::string userId;
    int frontId = 0;
    int sessionId = 0;
    int requestId = 0;      // the record's member
    int callRequestId = 0;  // the request's own id, echoed in a failed-cancel notice
    int orderActionRef = 0;
    int volumeChange = 0;
    char actionFlag = '0';
    double limitPrice = 0;
};

struct Order {
    OrderTicket ticket;
    int sequence = 0;   // the broker's order number
    std::string sysId;  // the order's system number
    char status = '1';
    int traded = 0;
    std::string statusText;  // GBK
    std::string insertTime;  // hh:mm:ss
    std::string cancelTime;

    bool Working() const { return status == '1' || status == '2'; }
    int Remaining() const { return ticket.volume - traded; }
    bool IsMarket() const { return ticket.priceType == '1'; }
};

// One fill of an order; legPrice holds the legs' prices for a combination.
struct Fill {
    double price = 0;
    int volume = 0;
    double legPrice[2] = {0, 0};
    std::string time;
};

struct OrderEvent {
    enum Kind { kAccepted, kTraded, kCancelled };
    Kind kind = kAccepted;
    Order order;  // the order after the event
    Fill fill;    // kTraded only
};

enum class CancelOutcome { kCancelled, kNotFound, kAlreadyTraded, kAlreadyCancelled };

class MatchingEngine {
  public:
    explicit MatchingEngine(Book& book, int firstSequence = 1);

    // Accepts an order that passed the checks and matches it at once.
    std::vector<OrderEvent> Insert(const OrderTicket& ticket, const std::string& time);
    // Books an order that traded before the simulator started (no matching).
    const Order& AddTraded(const OrderTicket& ticket, const std::string& time);
    // Books an order of the day as it stands when the simulator starts: its
    // status, traded lots, status text and cancel time as given (no matching).
    const Order& AddStanding(const OrderTicket& ticket, const std::string& time, char status,
                             int traded, const std::string& statusText,
                             const std::string& cancelTime);
    // Cancels a working order; the events hold the cancellation.
    CancelOutcome Cancel(const std::string& sysId, const std::string& time,
                         std::vector<OrderEvent>* events);
    // Trades the queued orders that the current book crosses, oldest first.
    std::vector<OrderEvent> Rematch(const std::string& time);

    // While an instrument is held, its limit orders queue untraded whatever
    // the book does, until TradeAtOwnPrice trades them or the hold ends.
    void HoldOrders(const std::string& instrument, bool held);
    // Trades volume lots (0: the rest) of a working limit order at its own
    // price, outside the book. False when the order is not working or the
    // volume exceeds its rest.
    bool TradeAtOwnPrice(const std::string& sysId, int volume, const std::string& time,
                         std::vector<OrderEvent>* events);

    const Order* FindBySysId(const std::string& sysId) const;
    // The newest order with this front, session and reference (of the account,
    // unless it is empty).
    const Order* FindByRef(int frontId, int sessionId, const std::string& orderRef,
                           const std::string& account = std::string()) const;
    // Every order in sequence; those of one account; its working ones.
    std::vector<const Order*> Orders() const;
    std::vector<const Order*> OrdersOf(const std::string& account) const;
    std::vector<const Order*> Working(const std::string& account) const;

    // Forgets the account's finished (traded or cancelled) orders but the
    // newest `keep`; working orders stay. Returns the system numbers forgotten.
    std::vector<std::string> ForgetFinished(const std::string& account, size_t keep);

  private:
    Order& Register(const OrderTicket& ticket, const std::string& time);
    // Takes the offers the order's price crosses; atOwnPrice for a queued order.
    void Match(Order& order, bool atOwnPrice, const std::string& time,
               std::vector<OrderEvent>* events);
    void CancelRest(Order& order, const char* text, const std::string& time,
                    std::vector<OrderEvent>* events);

    bool Held(const Order& order) const;

    Book& book_;
    int nextSequence_;
    std::set<std::string> heldInstruments_;
    std::map<int, Order> orders_;                        // by sequence
    std::map<std::string, int> bySysId_;                 // system number -> sequence
    std::map<std::string, std::vector<int>> byAccount_;  // sequences of each account
};

}  // namespace venue
}  // namespace tradesim
