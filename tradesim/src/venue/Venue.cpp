/*
 * Builds one simulated trading venue from a contract table, a quote simulator, a matching engine,
 * a ledger, risk thresholds and a session schedule, all guarded by the single mutex_. The
 * constructor loads contracts and accounts, then replays start-of-day transfers, positions and
 * standing orders, collecting problems in setupFaults_ instead of stopping. Each request (Insert,
 * Cancel, Patch, transfers, Tick, SetPrice) validates, drives the engine or ledger, then Apply
 * turns the engine's order events into booked trades, refreshed working-order lists and Push
 * records. Pushes go to an account, its main account, a session or everyone. Query methods build
 * payload lists for the accounts that Covered resolves from the answer head.
 */
#include "venue/Venue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "venue/AnswerRecords.h"
#include "venue/NoticeRecords.h"
#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {

namespace {

constexpr const char* kStartTime = "09:00:00";      // when today's starting positions were opened
constexpr const char* kComma = "\xA3\xAC";          // ，
constexpr const char* kAbove = "\xB3\xAC\xB9\xFD";  // 超过

// Both close and close-today count as closing; every other offset takes the opening path, which
// checks funds in Check and MaxVolume instead of closable volume.
bool IsClose(char offset) {
    return offset == kClose || offset == kCloseToday;
}

// Formats a ratio as a two-decimal percentage, e.g. 0.8534 becomes "85.34%"; snprintf truncates
// rather than overflowing the 32-byte buffer.
std::string Percent(double ratio) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", ratio * 100);
    return buffer;
}

}  // namespace

// Contracts and accounts are loaded before the setup steps because transfers, positions and orders
// all look them up; RefreshPrices runs last so the ledger values the replayed positions at the
// current quotes.
Venue::Venue(const VenueSetup& setup)
    : tradingDay_(setup.tradingDay),
      quotes_(setup.seed),
      engine_(quotes_),
      ledger_(contracts_, setup.tradingDay, setup.rules),
      risk_(setup.riskThresholds),
      sessions_(setup.sessions),
      keepFinishedOrders_(setup.keepFinishedOrders) {
    // Each contract goes into both the lookup table and the quote simulator, so every tradable
    // instrument also has a quote.
    for (const Contract& contract : setup.contracts) {
        contracts_.Add(contract);
        quotes_.Add(contract);
    }
    for (const VenueSetup::AccountSetup& account : setup.accounts) {
        ledger_.AddAccount(account.number, account.mainAccount, account.preBalance);
    }
    // Transfers are booked before positions and orders, so those later bookings see the adjusted
    // balances.
    SetUpTransfers(setup.transfers);
    SetUpPositions(setup.positions);
    SetUpOrders(setup.orders);
    RefreshPrices();
}

// Each start transfer is booked as a deposit or a withdrawal; a booking the ledger refuses only
// adds a text to setupFaults_, and the remaining transfers are still booked.
void Venue::SetUpTransfers(const std::vector<StartTransfer>& transfers) {
    for (const StartTransfer& transfer : transfers) {
        const bool booked = transfer.deposit ? ledger_.Deposit(transfer.account, transfer.amount)
                                             : ledger_.Withdraw(transfer.account, transfer.amount);
        if (!booked) {
            setupFaults_.push_back("transfer of " + transfer.account + " cannot be booked");
        }
    }
}

// Books a volume that traded before the simulation began and records the matching Trade, without
// any push. When the ledger accepts, commission comes from Booked. It returns false and records
// nothing when the contract is unknown or the ledger refuses the booking.
bool Venue::BookStartTrade(const Order& order, const Detail& opened, int volume,
                           const std::string& time) {
    const OrderTicket& ticket = order.ticket;
    const Contract* contract = contracts_.Find(ticket.instrument);
    TradeBooking booking;
    booking.instrument = ticket.instrument;
    booking.direction = ticket.direction;
    booking.offset = ticket.offset;
    booking.hedge = ticket.hedge;
    booking.price = ticket.limitPrice;
    booking.volume = volume;
    // A detail with its own trade id keeps it; an empty one (as SetUpOrders passes) gets a fresh
    // id from NextTradeId.
    booking.tradeId = opened.tradeId.empty() ? NextTradeId() : opened.tradeId;
    booking.tradeType = opened.tradeType;
    booking.combination = opened.combination;
    booking.combTradeId = opened.combTradeId;
    booking.legId = opened.legId;
    Booked booked;
    // The null check short-circuits, so the ledger is never asked to book on an unknown contract.
    if (contract == nullptr || !ledger_.Book(ticket.account, booking, &booked)) {
        return false;
    }
    Trade trade;
    trade.account = ticket.account;
    trade.orderSequence = order.sequence;
    trade.orderSysId = order.sysId;
    trade.orderRef = ticket.orderRef;
    trade.exchange = contract->exchange;
    trade.instrument = ticket.instrument;
    trade.direction = ticket.direction;
    trade.offset = ticket.offset;
    trade.hedge = ticket.hedge;
    trade.price = ticket.limitPrice;
    trade.volume = volume;
    trade.tradeId = booking.tradeId;
    trade.time = time;
    trade.date = tradingDay_;
    trade.tradingDay = tradingDay_;
    trade.tradeType = booking.tradeType;
    trade.commission = booked.commission;
    Record(trade);
    return true;
}

// Positions opened on an earlier trading day go straight into the ledger as details, with no order
// or trade. Same-day positions are replayed as a fully traded open limit order at their open price
// at kStartTime, so they also show up in today's orders and trades.
void Venue::SetUpPositions(const std::vector<StartPosition>& positions) {
    for (const StartPosition& position : positions) {
        const Detail& detail = position.detail;
        const Contract* contract = contracts_.Find(detail.instrument);
        // A position whose contract or account is unknown is reported and skipped; it is not
        // booked at all.
        if (contract == nullptr || !ledger_.HasAccount(position.account)) {
            setupFaults_.push_back("position " + detail.tradeId + " has no account or contract");
            continue;
        }
        // An empty openDate counts as today and takes the replay path below.
        if (!detail.openDate.empty() && detail.openDate != tradingDay_) {
            ledger_.AddDetail(position.account, detail);
            continue;
        }
        OrderTicket ticket;
        ticket.account = position.account;
        ticket.instrument = detail.instrument;
        ticket.exchange = contract->exchange;
        ticket.direction = detail.direction;
        ticket.offset = kOpen;
        ticket.hedge = detail.hedge;
        ticket.priceType = kLimitPrice;
        ticket.limitPrice = detail.openPrice;
        ticket.volume = detail.volume;
        ticket.userId = position.account;
        // The reference to the stored order is used right away, before any other engine call.
        const Order& order = engine_.AddTraded(ticket, kStartTime);
        // Books the whole position volume; the trade reuses the detail's trade id when it has one.
        if (!BookStartTrade(order, detail, detail.volume, kStartTime)) {
            setupFaults_.push_back("position " + detail.tradeId + " cannot be booked");
        }
    }
}

// Adds standing orders with their given status and traded volume, and books any traded part as a
// trade. The working-order list of each touched account is rebuilt once, after the last order is
// in.
void Venue::SetUpOrders(const std::vector<StartOrder>& orders) {
    std::vector<std::string> touched;
    for (const StartOrder& start : orders) {
        OrderTicket ticket = start.ticket;
        const Contract* contract = contracts_.Find(ticket.instrument);
        if (contract == nullptr || !ledger_.HasAccount(ticket.account)) {
            setupFaults_.push_back("order of " + ticket.account + " on " + ticket.instrument +
                                   " has no account or contract");
            continue;
        }
        ticket.exchange = contract->exchange;
        // Default status text: traded, partly traded and cancelled map to their texts; any other
        // status is shown as queued.
        const char* ownText = start.status == kStatusTraded         ? kTextTraded
                              : start.status == kStatusPartlyTraded ? kTextPartlyTraded
                              : start.status == kStatusCancelled    ? kTextCancelled
                                                                    : kTextQueued;
        // A status text supplied in the setup overrides the default.
        const std::string text = start.statusText.empty() ? ownText : start.statusText;
        const Order& order = engine_.AddStanding(ticket, start.time, start.status, start.traded,
                                                 text, start.cancelTime);
        // The traded part becomes a trade with a fresh id, since Detail() carries no trade id; if
        // booking fails the order stays in the engine and the fault is only reported.
        if (start.traded > 0 && !BookStartTrade(order, Detail(), start.traded, start.time)) {
            setupFaults_.push_back("order " + order.sysId + " of " + ticket.account +
                                   " cannot trade " + std::to_string(start.traded) + " lots");
        }
        // Keeps each account once, so RefreshWorking runs a single time per account.
        if (std::find(touched.begin(), touched.end(), ticket.account) == touched.end()) {
            touched.push_back(ticket.account);
        }
    }
    for (const std::string& account : touched) {
        RefreshWorking(account);
    }
}

// Gives each trade the next serial, stored both in trades_ and in the account's serial list;
// TradesOf and ForgetOldOrders depend on the two staying in step.
void Venue::Record(const Trade& trade) {
    const long serial = nextTradeSerial_++;
    tradesByAccount_[trade.account].push_back(serial);
    trades_.emplace(serial, trade);
}

// A zero keepFinishedOrders_ turns trimming off. Otherwise the ledger trims closed details and the
// engine drops finished orders, both by that count. Trades of the dropped orders, matched by
// orderSysId, are erased from both trade indexes.
void Venue::ForgetOldOrders(const std::string& account) {
    if (keepFinishedOrders_ == 0) {
        return;
    }
    ledger_.ForgetClosedDetails(account, keepFinishedOrders_);
    const std::vector<std::string> forgotten = engine_.ForgetFinished(account, keepFinishedOrders_);
    if (forgotten.empty()) {
        return;
    }
    // Builds a new serial list rather than erasing in place, which keeps the booking order of the
    // survivors.
    std::vector<long>& serials = tradesByAccount_[account];
    std::vector<long> kept;
    kept.reserve(serials.size());
    for (long serial : serials) {
        auto trade = trades_.find(serial);
        if (std::find(forgotten.begin(), forgotten.end(), trade->second.orderSysId) !=
            forgotten.end()) {
            trades_.erase(trade);
        } else {
            kept.push_back(serial);
        }
    }
    serials.swap(kept);
}

// Counter 42 gives "T000042"; past 999999 the number simply grows wider, which the 16-byte buffer
// still holds.
std::string Venue::NextTradeId() {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "T%06d", nextTradeId_++);
    return buffer;
}

// Copies every quoted instrument's last and average price into the ledger; an instrument whose
// quote cannot be read keeps its old ledger price.
void Venue::RefreshPrices() {
    for (const std::string& instrument : quotes_.Instruments()) {
        Quote quote;
        if (quotes_.Get(instrument, &quote)) {
            ledger_.SetPrice(instrument, quote.last, quote.average);
        }
    }
}

// Hands the ledger the complete current list of this account's working orders, with remaining
// volume at limit price, so it must run after any engine change that touches them.
void Venue::RefreshWorking(const std::string& account) {
    std::vector<WorkingOrder> working;
    for (const Order* order : engine_.Working(account)) {
        WorkingOrder entry;
        entry.instrument = order->ticket.instrument;
        entry.direction = order->ticket.direction;
        entry.offset = order->ticket.offset;
        entry.hedge = order->ticket.hedge;
        entry.price = order->ticket.limitPrice;
        entry.remaining = order->Remaining();
        working.push_back(entry);
    }
    ledger_.SetWorking(account, working);
}

// Checks run in order: account, contract, volume, price, then closable volume for closes or funds
// for opens. The first failure sets errorId and errorText and ends the check; an accepted ticket
// leaves outcome untouched.
void Venue::Check(const OrderTicket& ticket, Outcome* outcome) const {
    // The lambda returns void, so "return refuse(...)" both records the refusal and leaves Check.
    auto refuse = [outcome](int id, const char* text) {
        outcome->errorId = id;
        outcome->errorText = text;
    };
    if (!ledger_.HasAccount(ticket.account)) {
        return refuse(kErrorNoAccount, kTextNoAccount);
    }
    const Contract* contract = contracts_.Find(ticket.instrument);
    if (contract == nullptr) {
        return refuse(kErrorNotTradable, kTextNotTradable);
    }
    const bool market = ticket.priceType == kAnyPrice;
    // Market and limit orders have separate caps; with a cap of 500, a volume of 600 or of 0 is
    // refused as a bad volume.
    const int most = market ? contract->maxMarketVolume : contract->maxLimitVolume;
    if (ticket.volume <= 0 || ticket.volume > most) {
        return refuse(kErrorBadVolume, kTextBadVolume);
    }
    Quote quote;
    // The return value is ignored; an unquoted instrument leaves quote at its defaults for the
    // limit checks.
    quotes_.Get(ticket.instrument, &quote);
    double price = ticket.limitPrice;
    if (!market) {
        // A spread may be priced at or below zero; an outright may not.
        if (!contract->IsCombination() && price <= 0) {
            return refuse(kErrorBadPrice, kTextBadPrice);
        }
        if (!IsOnTick(*contract, price)) {
            return refuse(kErrorOffTick, kTextOffTick);
        }
        // Half a tick of slack keeps a price sitting on a limit from being refused over
        // floating-point error: with tick 0.2 and upper limit 105.0, anything up to 105.1 passes.
        const double slack = contract->tick / 2;
        if (price > quote.upperLimit + slack || price < quote.lowerLimit - slack) {
            return refuse(kErrorOutsideLimits, kTextOutsideLimits);
        }
    } else {
        // A market order is valued at the first offer on the other side. With an empty book, a buy
        // is valued at the upper limit and a sell at the lower limit.
        const std::vector<Offer> offers = quotes_.Opposite(ticket.instrument, ticket.direction);
        price = !offers.empty() ? offers[0].price
                                : (ticket.direction == kBuy ? quote.upperLimit : quote.lowerLimit);
    }
    // Closing orders are checked only against closable volume, never against funds.
    if (IsClose(ticket.offset)) {
        // Closing a buy order reduces the sell-side position, hence the opposite direction.
        const int closable =
            ledger_.Closable(ticket.account, ticket.instrument, Opposite(ticket.direction),
                             ticket.hedge, ticket.offset);
        if (ticket.volume > closable) {
            // The close-today error is reported only for contracts that tell close-today apart;
            // all other excess closes get the general over-close error.
            if (ticket.offset == kCloseToday && contract->DistinguishesCloseToday()) {
                return refuse(kErrorOverCloseToday, kTextOverCloseToday);
            }
            return refuse(kErrorOverClose, kTextOverClose);
        }
        return;
    }
    WorkingOrder order;
    order.instrument = ticket.instrument;
    order.direction = ticket.direction;
    order.offset = ticket.offset;
    order.hedge = ticket.hedge;
    order.price = price;
    order.remaining = ticket.volume;
    // Margin plus commission that the new order would freeze; the 0.001 tolerance lets a need of
    // 1000.0008 pass against 1000.0000 available.
    const double need = ledger_.FrozenMargin(order) + ledger_.FrozenCommission(order);
    if (need > ledger_.FundsOf(ticket.account).available + 0.001) {
        return refuse(kErrorNoFunds, kTextNoFunds);
    }
}

// Sends one order notice to the order's account and, when that account has a main account, a
// second one built for the main account; the same Push is reused and re-addressed.
void Venue::PushOrder(const Order& order, std::vector<Push>* pushes) const {
    Push push;
    push.audience = Push::kAccount;
    push.account = order.ticket.account;
    push.record = OrderNotice(tradingDay_, order);
    pushes->push_back(push);
    const std::string main = ledger_.MainAccountOf(order.ticket.account);
    if (!main.empty()) {
        push.audience = Push::kMainAccount;
        push.account = main;
        push.record = OrderNotice(tradingDay_, order, main);
        pushes->push_back(push);
    }
}

// Same fan-out as PushOrder, applied to a trade notice.
void Venue::PushTrade(const Trade& trade, std::vector<Push>* pushes) const {
    Push push;
    push.audience = Push::kAccount;
    push.account = trade.account;
    push.record = TradeNotice(trade);
    pushes->push_back(push);
    const std::string main = ledger_.MainAccountOf(trade.account);
    if (!main.empty()) {
        push.audience = Push::kMainAccount;
        push.account = main;
        push.record = TradeNotice(trade, main);
        pushes->push_back(push);
    }
}

// Books one fill. An outright becomes a single trade at fill.price. A combination is split into
// two leg trades: leg1 in the order's direction at legPrice[0] and leg2 opposite at legPrice[1],
// each with its own trade id. Every booked leg is recorded and pushed.
void Venue::BookFill(const Order& order, const Fill& fill, std::vector<Push>* pushes) {
    const OrderTicket& ticket = order.ticket;
    const Contract* contract = contracts_.Find(ticket.instrument);
    if (contract == nullptr) {
        return;
    }
    struct Leg {
        const Contract* contract;
        char direction;
        double price;
    };
    std::vector<Leg> legs;
    if (contract->IsCombination()) {
        legs.push_back(Leg{contracts_.Find(contract->leg1), ticket.direction, fill.legPrice[0]});
        legs.push_back(
            Leg{contracts_.Find(contract->leg2), Opposite(ticket.direction), fill.legPrice[1]});
    } else {
        legs.push_back(Leg{contract, ticket.direction, fill.price});
    }
    std::string firstTradeId;
    for (size_t index = 0; index < legs.size(); ++index) {
        const Leg& leg = legs[index];
        // A leg whose contract cannot be found is skipped; the other leg is still booked.
        if (leg.contract == nullptr) {
            continue;
        }
        TradeBooking booking;
        booking.instrument = leg.contract->code;
        booking.direction = leg.direction;
        booking.offset = ticket.offset;
        booking.hedge = ticket.hedge;
        booking.price = leg.price;
        booking.volume = fill.volume;
        booking.tradeId = NextTradeId();
        // Only the first leg sets firstTradeId; if that leg is skipped, the second leg's
        // combTradeId stays empty.
        if (index == 0) {
            firstTradeId = booking.tradeId;
        }
        if (contract->IsCombination()) {
            booking.tradeType = kTradeCombinationLeg;
            booking.combination = contract->code;
            booking.combTradeId = firstTradeId;
            // Leg ids are 0 and 1, following leg1 and leg2.
            booking.legId = static_cast<int>(index);
        }
        Booked booked;
        // The result of Book is not checked; the trade is recorded and pushed whatever it returns.
        ledger_.Book(ticket.account, booking, &booked);
        Trade trade;
        trade.account = ticket.account;
        trade.orderSequence = order.sequence;
        trade.orderSysId = order.sysId;
        trade.orderRef = ticket.orderRef;
        trade.exchange = leg.contract->exchange;
        trade.instrument = leg.contract->code;
        trade.direction = leg.direction;
        trade.offset = ticket.offset;
        trade.hedge = ticket.hedge;
        trade.price = leg.price;
        trade.volume = fill.volume;
        trade.tradeId = booking.tradeId;
        trade.time = fill.time;
        trade.date = tradingDay_;
        trade.tradingDay = tradingDay_;
        trade.tradeType = booking.tradeType;
        trade.commission = booked.commission;
        Record(trade);
        PushTrade(trade, pushes);
    }
}

// For each engine event, an order notice is pushed first, then any fill is booked, so trade
// notices follow their order notice. Each touched account is then refreshed and trimmed once.
// Prices are refreshed only when something happened.
void Venue::Apply(const std::vector<OrderEvent>& events, std::vector<Push>* pushes) {
    std::vector<std::string> touched;
    for (const OrderEvent& event : events) {
        PushOrder(event.order, pushes);
        if (event.kind == OrderEvent::kTraded) {
            BookFill(event.order, event.fill, pushes);
        }
        const std::string& account = event.order.ticket.account;
        if (std::find(touched.begin(), touched.end(), account) == touched.end()) {
            touched.push_back(account);
        }
    }
    for (const std::string& account : touched) {
        // The working list is rebuilt before finished orders and their trades are trimmed.
        RefreshWorking(account);
        ForgetOldOrders(account);
    }
    if (!events.empty()) {
        RefreshPrices();  // the trades printed on the quotes
    }
}

// risk_.Check decides whether the account's risk degree crosses a threshold and reports which one;
// when it does not, nothing is pushed. A degree of 0.9 over a threshold of 0.8 yields "90.00%" and
// "80.00%" in the message, joined by kComma and kAbove. Every notice takes a serial from
// nextSerial_, the same counter transfer notices and PushRisk use.
void Venue::CheckRisk(const std::string& account, const std::string& time,
                      std::vector<Push>* pushes) {
    double threshold = 0;
    const Funds funds = ledger_.FundsOf(account);
    if (!risk_.Check(account, funds.riskDegree, &threshold)) {
        return;
    }
    RiskNote note;
    note.account = account;
    note.message = std::string(kTextRiskDegree) + Percent(funds.riskDegree) + kComma + kAbove +
                   Percent(threshold) + kTextWarningLine;
    note.date = tradingDay_;
    note.time = time;
    note.serial = std::to_string(nextSerial_++);
    Push push;
    push.audience = Push::kAccount;
    push.account = account;
    push.record = RiskNotice(note);
    pushes->push_back(push);
}

// The exchange is always taken from the contract table, whatever the caller sent; a refused ticket
// never reaches the engine.
Outcome Venue::Insert(const OrderTicket& ticket, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    OrderTicket checked = ticket;
    if (const Contract* contract = contracts_.Find(ticket.instrument)) {
        checked.exchange = contract->exchange;
    }
    Check(checked, &outcome);
    if (!outcome.Accepted()) {
        return outcome;
    }
    const std::vector<OrderEvent> events = engine_.Insert(checked, time);
    // front() needs at least one event, so this relies on the engine returning one for every
    // accepted ticket; the first event carries the new order's ids.
    outcome.orderSysId = events.front().order.sysId;
    outcome.orderSequence = events.front().order.sequence;
    Apply(events, &outcome.pushes);
    // Risk is checked after Apply, so it sees funds frozen by the new order and any fills.
    CheckRisk(checked.account, time, &outcome.pushes);
    return outcome;
}

// Finds the order by sysId when given, otherwise by front, session, ref and account. A non-empty
// account on the ticket must match the order's. RefusedCancel can stop the request before the
// engine is called.
Outcome Venue::Cancel(const CancelTicket& ticket, int session, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    const Order* order = !ticket.sysId.empty() ? engine_.FindBySysId(ticket.sysId)
                                               : engine_.FindByRef(ticket.frontId, ticket.sessionId,
                                                                   ticket.orderRef, ticket.account);
    if (order == nullptr || (!ticket.account.empty() && order->ticket.account != ticket.account)) {
        outcome.errorId = kErrorOrderNotFound;
        outcome.errorText = kTextOrderNotFound;
        return outcome;
    }
    if (RefusedCancel(*order, &outcome)) {
        return outcome;
    }
    // Fills the ticket with the order's own identifiers, so a failed-cancel notice names the order
    // even when the caller sent only a reference.
    CancelTicket named = ticket;
    named.account = order->ticket.account;
    named.sysId = order->sysId;
    named.exchange = order->ticket.exchange;
    named.instrument = order->ticket.instrument;
    if (named.orderRef.empty()) {
        named.orderRef = order->ticket.orderRef;
    }
    std::vector<OrderEvent> events;
    switch (engine_.Cancel(order->sysId, time, &events)) {
        case CancelOutcome::kCancelled:
            Apply(events, &outcome.pushes);
            break;
        case CancelOutcome::kAlreadyTraded:
        // A failed cancel only goes back to the requesting session; the error is picked from the
        // order's status: traded, or otherwise cancelled.
        case CancelOutcome::kAlreadyCancelled: {
            const bool traded = order->status == kStatusTraded;
            Push push;
            push.audience = Push::kSession;
            push.session = session;
            push.account = named.account;
            push.record =
                FailedCancelNotice(named, traded ? kErrorCancelTraded : kErrorCancelCancelled,
                                   traded ? kTextCancelTraded : kTextCancelCancelled);
            outcome.pushes.push_back(push);
            break;
        }
        case CancelOutcome::kNotFound:
            outcome.errorId = kErrorOrderNotFound;
            outcome.errorText = kTextOrderNotFound;
            break;
    }
    return outcome;
}

// Books a trade straight into the ledger with no order behind it. Checks run on account, outright
// contract, positive volume and price, and closable volume for closes; opens get no funds check.
// The trade carries no order sequence or sysId, is typed common, and is pushed, then risk is
// checked.
Outcome Venue::Patch(const PatchTicket& ticket, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    const Contract* contract = contracts_.Find(ticket.instrument);
    if (!ledger_.HasAccount(ticket.account)) {
        outcome.errorId = kErrorNoAccount;
        outcome.errorText = kTextNoAccount;
    } else if (contract == nullptr || contract->IsCombination()) {
        outcome.errorId = kErrorNotTradable;
        outcome.errorText = kTextNotTradable;
    } else if (ticket.volume <= 0) {
        outcome.errorId = kErrorBadVolume;
        outcome.errorText = kTextBadVolume;
    } else if (!(ticket.price > 0)) {
        outcome.errorId = kErrorBadPrice;
        outcome.errorText = kTextBadPrice;
    } else if (IsClose(ticket.offset) &&
               ticket.volume > ledger_.Closable(ticket.account, ticket.instrument,
                                                Opposite(ticket.direction), ticket.hedge,
                                                ticket.offset)) {
        const bool today = ticket.offset == kCloseToday && contract->DistinguishesCloseToday();
        outcome.errorId = today ? kErrorOverCloseToday : kErrorOverClose;
        outcome.errorText = today ? kTextOverCloseToday : kTextOverClose;
    }
    if (!outcome.Accepted()) {
        return outcome;
    }
    TradeBooking booking;
    booking.instrument = ticket.instrument;
    booking.direction = ticket.direction;
    booking.offset = ticket.offset;
    booking.hedge = ticket.hedge;
    booking.price = ticket.price;
    booking.volume = ticket.volume;
    booking.tradeId = NextTradeId();
    // Commission as entered; none entered: computed from the rates.
    const double given = ticket.baseCommission + ticket.extraCommission;
    booking.commissionGiven = given != 0;
    booking.commission = given;
    Booked booked;
    // Any refusal by the ledger is reported as over-close.
    if (!ledger_.Book(ticket.account, booking, &booked)) {
        outcome.errorId = kErrorOverClose;
        outcome.errorText = kTextOverClose;
        return outcome;
    }
    Trade trade;
    trade.account = ticket.account;
    trade.orderRef = ticket.orderRef;
    trade.exchange = contract->exchange;
    trade.instrument = ticket.instrument;
    trade.direction = ticket.direction;
    trade.offset = ticket.offset;
    trade.hedge = ticket.hedge;
    trade.price = ticket.price;
    trade.volume = ticket.volume;
    trade.tradeId = booking.tradeId;
    trade.time = time;
    trade.date = tradingDay_;
    trade.tradingDay = tradingDay_;
    trade.tradeType = kTradeCommon;
    trade.commission = booked.commission;
    Record(trade);
    PushTrade(trade, &outcome.pushes);
    CheckRisk(ticket.account, time, &outcome.pushes);
    return outcome;
}

// For closes it returns the closable volume. For opens it floors available funds divided by the
// cost of one lot, priced at the first opposite offer or else the last price, and caps the result
// at maxLimitVolume. With 10,000 available and 3,000 per lot it returns 3. An unknown contract or
// account gives 0.
int Venue::MaxVolume(const std::string& account, const std::string& instrument, char direction,
                     char offset, char hedge) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Contract* contract = contracts_.Find(instrument);
    if (contract == nullptr || !ledger_.HasAccount(account)) {
        return 0;
    }
    if (IsClose(offset)) {
        return ledger_.Closable(account, instrument, Opposite(direction), hedge, offset);
    }
    Quote quote;
    quotes_.Get(instrument, &quote);
    const std::vector<Offer> offers = quotes_.Opposite(instrument, direction);
    WorkingOrder lot;
    lot.instrument = instrument;
    lot.direction = direction;
    lot.offset = offset;
    lot.hedge = hedge;
    lot.price = !offers.empty() ? offers[0].price : quote.last;
    lot.remaining = 1;
    const double perLot = ledger_.FrozenMargin(lot) + ledger_.FrozenCommission(lot);
    const double available = ledger_.FundsOf(account).available;
    // A lot that freezes nothing would make the division meaningless, so the contract cap is
    // returned instead.
    if (perLot <= 0) {
        return contract->maxLimitVolume;
    }
    const double lots = std::floor(available / perLot);
    if (lots <= 0) {
        return 0;
    }
    return lots > contract->maxLimitVolume ? contract->maxLimitVolume : static_cast<int>(lots);
}

// Steps the quotes to time and refreshes ledger prices before rematching, so fills and risk checks
// see the new quotes. Every account is risk-checked, then session changes due at this time are
// broadcast to everyone.
std::vector<Push> Venue::Tick(const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Push> pushes;
    quotes_.Step(time);
    RefreshPrices();
    Apply(engine_.Rematch(time), &pushes);
    for (const std::string& account : ledger_.Accounts()) {
        CheckRisk(account, time, &pushes);
    }
    for (const SessionChange& change : sessions_.Due(time)) {
        Push push;
        push.audience = Push::kEveryone;
        push.record = StatusNotice(change.exchange, change.status, change.time, "", 0, '1');
        pushes.push_back(push);
    }
    return pushes;
}

// Runs the same refresh, rematch and risk path as Tick, but without stepping the quotes or
// broadcasting session changes; a price the simulator refuses keeps its own error text.
Outcome Venue::SetPrice(const std::string& instrument, double price, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    if (!quotes_.SetPrice(instrument, price, time, &outcome.errorText)) {
        outcome.errorId = kErrorBadPrice;
        return outcome;
    }
    RefreshPrices();
    Apply(engine_.Rematch(time), &outcome.pushes);
    for (const std::string& account : ledger_.Accounts()) {
        CheckRisk(account, time, &outcome.pushes);
    }
    return outcome;
}

// Initial investment is preBalance plus deposits minus withdrawals, e.g. 100,000 + 20,000 − 5,000
// = 115,000. The main-account copy clears the account field, names the main account, uses the main
// account's own funds and keeps the same serial.
void Venue::PushTransfer(const std::string& account, int tradeCode, double amount,
                         const std::string& time, std::vector<Push>* pushes) {
    TransferNote note;
    note.account = account;
    note.tradeCode = tradeCode;
    note.date = tradingDay_;
    note.time = time;
    note.serial = std::to_string(nextSerial_++);
    note.amount = amount;
    // No senior capital in this demo; the investment follows the transfers.
    Funds funds = ledger_.FundsOf(account);
    note.initialInvestment = funds.preBalance + funds.deposit - funds.withdraw;
    Push push;
    push.audience = Push::kAccount;
    push.account = account;
    push.record = TransferNotice(note);
    pushes->push_back(push);
    const std::string main = ledger_.MainAccountOf(account);
    if (!main.empty()) {
        funds = ledger_.FundsOf(main);
        note.account.clear();
        note.mainAccount = main;
        note.initialInvestment = funds.preBalance + funds.deposit - funds.withdraw;
        push.audience = Push::kMainAccount;
        push.account = main;
        push.record = TransferNotice(note);
        pushes->push_back(push);
    }
}

// A refused deposit is reported with the message "amount must be positive"; the pushed amount goes
// through Cents. No risk check follows, unlike Withdraw.
Outcome Venue::Deposit(const std::string& account, double amount, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    if (!ledger_.HasAccount(account)) {
        outcome.errorId = kErrorNoAccount;
        outcome.errorText = kTextNoAccount;
        return outcome;
    }
    if (!ledger_.Deposit(account, amount)) {
        outcome.errorId = kErrorBadPrice;
        outcome.errorText = "amount must be positive";
        return outcome;
    }
    PushTransfer(account, kTransferIn, Cents(amount), time, &outcome.pushes);
    return outcome;
}

// Withdrawals that the ledger refuses are reported as nothing withdrawable; a successful one is
// followed by a risk check.
Outcome Venue::Withdraw(const std::string& account, double amount, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    if (!ledger_.HasAccount(account)) {
        outcome.errorId = kErrorNoAccount;
        outcome.errorText = kTextNoAccount;
        return outcome;
    }
    if (!ledger_.Withdraw(account, amount)) {
        outcome.errorId = kErrorNoWithdrawable;
        outcome.errorText = kTextNoWithdrawable;
        return outcome;
    }
    PushTransfer(account, kTransferOut, Cents(amount), time, &outcome.pushes);
    CheckRisk(account, time, &outcome.pushes);
    return outcome;
}

// Pushes caller-written risk text to one account without consulting the thresholds; it still takes
// a serial from nextSerial_.
Outcome Venue::PushRisk(const std::string& account, const std::string& message,
                        const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    if (!ledger_.HasAccount(account)) {
        outcome.errorId = kErrorNoAccount;
        outcome.errorText = kTextNoAccount;
        return outcome;
    }
    RiskNote note;
    note.account = account;
    note.message = message;
    note.date = tradingDay_;
    note.time = time;
    note.serial = std::to_string(nextSerial_++);
    Push push;
    push.audience = Push::kAccount;
    push.account = account;
    push.record = RiskNotice(note);
    outcome.pushes.push_back(push);
    return outcome;
}

// Broadcasts an admin trading notice with no account, numbered from nextNotice_.
std::vector<Push> Venue::PushNotice(const std::string& message, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Push push;
    push.audience = Push::kEveryone;
    push.record = TradingNotice(nextNotice_++, "", "admin", time, message);
    return {push};
}

// Accepts a sub-account or a main account code. The two checks take mutex_ themselves, so the
// lock_guard is taken only after them; taking it first would lock the non-recursive std::mutex
// twice on one thread.
Outcome Venue::PushAlert(const std::string& account, const std::string& message,
                         const std::string& time) {
    Outcome outcome;
    if (!HasSubAccount(account) && !HasMainAccount(account)) {
        outcome.errorId = kErrorNoAccount;
        outcome.errorText = kTextNoAccount;
        return outcome;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Push push;
    push.audience = Push::kEveryone;
    push.record = TradingNotice(nextNotice_++, account, "risk", time, message);
    outcome.pushes.push_back(push);
    return outcome;
}

// Lists each exchange once, in the order first seen in the session changes, with its status at the
// given time; the pushes are addressed to a session.
std::vector<Push> Venue::StatusesAt(const std::string& time) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> exchanges;
    for (const SessionChange& change : sessions_.Changes()) {
        if (std::find(exchanges.begin(), exchanges.end(), change.exchange) == exchanges.end()) {
            exchanges.push_back(change.exchange);
        }
    }
    std::vector<Push> pushes;
    for (const std::string& exchange : exchanges) {
        Push push;
        push.audience = Push::kSession;
        push.record = StatusNotice(exchange, sessions_.StatusAt(exchange, time), time, "", 0, '1');
        pushes.push_back(push);
    }
    return pushes;
}

// A target that names a contract reports that instrument on its exchange. Otherwise the target
// must be the exchange of some contract, and the notice covers the whole exchange with an empty
// instrument. Anything else is an error.
Outcome Venue::PushStatus(const std::string& target, char status, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    std::string exchange;
    std::string instrument;
    if (const Contract* contract = contracts_.Find(target)) {
        exchange = contract->exchange;
        instrument = contract->code;
    } else {
        for (const Contract& contract : contracts_.All()) {
            if (contract.exchange == target) {
                exchange = target;
            }
        }
    }
    if (exchange.empty()) {
        outcome.errorId = kErrorNotTradable;
        outcome.errorText = "no exchange or instrument " + target;
        return outcome;
    }
    Push push;
    push.audience = Push::kEveryone;
    push.record = StatusNotice(exchange, status, time, instrument, 0, '1');
    outcome.pushes.push_back(push);
    return outcome;
}

// A main-account head covers its sub-accounts; otherwise the account itself if it exists, or
// nothing. Runs under the caller's lock and does not lock.
std::vector<std::string> Venue::Covered(const AnswerHead& head) const {
    if (head.mainAccount) {
        return ledger_.SubAccounts(head.account);
    }
    if (ledger_.HasAccount(head.account)) {
        return {head.account};
    }
    return {};
}

// Compares times as strings with both ends inclusive, which orders fixed-width "HH:MM:SS" values
// correctly: 09:00:00 to 10:00:00 includes 09:30:00. An empty bound leaves that side open.
bool Venue::InWindow(const std::string& time, const ListFilter& filter) {
    return (filter.timeFrom.empty() || time >= filter.timeFrom) &&
           (filter.timeTo.empty() || time <= filter.timeTo);
}

// Answers with at most one funds record, for head.account, and only when the head covers some
// account; an empty list is still answered through AnswerList.
std::vector<std::string> Venue::FundsAnswer(const AnswerHead& head) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> payloads;
    if (!Covered(head).empty()) {
        payloads.push_back(FundsPayload(tradingDay_, ledger_.FundsOf(head.account)));
    }
    return AnswerList(head, payloads);
}

// Quotes are answered without any account check; an empty instrument lists every quoted
// instrument.
std::vector<std::string> Venue::QuoteAnswer(const AnswerHead& head,
                                            const std::string& instrument) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> payloads;
    for (const std::string& code : quotes_.Instruments()) {
        Quote quote;
        if ((instrument.empty() || code == instrument) && quotes_.Get(code, &quote)) {
            payloads.push_back(QuotePayload(tradingDay_, quote));
        }
    }
    return AnswerList(head, payloads);
}

std::vector<std::string> Venue::PositionAnswer(const AnswerHead& head,
                                               const std::string& instrument) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> payloads;
    if (!Covered(head).empty()) {
        for (const PositionRow& row : ledger_.Positions(head.account)) {
            if (instrument.empty() || row.instrument == instrument) {
                payloads.push_back(PositionPayload(tradingDay_, row));
            }
        }
    }
    return AnswerList(head, payloads);
}

// Details whose contract is no longer in the table are left out of the answer.
std::vector<std::string> Venue::DetailAnswer(const AnswerHead& head,
                                             const std::string& instrument) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> payloads;
    if (!Covered(head).empty()) {
        for (const Detail& detail : ledger_.Details(head.account)) {
            const Contract* contract = contracts_.Find(detail.instrument);
            if (contract != nullptr && (instrument.empty() || detail.instrument == instrument)) {
                payloads.push_back(DetailPayload(tradingDay_, *contract, detail));
            }
        }
    }
    return AnswerList(head, payloads);
}

// An empty combination code returns the legs of every combination.
std::vector<std::string> Venue::CombinedDetailAnswer(const AnswerHead& head,
                                                     const std::string& combination) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> payloads;
    if (!Covered(head).empty()) {
        for (const Detail& leg : ledger_.CombinedDetails(head.account)) {
            const Contract* contract = contracts_.Find(leg.instrument);
            if (contract != nullptr && (combination.empty() || leg.combination == combination)) {
                payloads.push_back(CombinedDetailPayload(tradingDay_, *contract, leg));
            }
        }
    }
    return AnswerList(head, payloads);
}

// Walks every recorded trade and keeps those of covered accounts that match exchange, instrument,
// trade id and the time window on trade time.
std::vector<std::string> Venue::TradeAnswer(const AnswerHead& head,
                                            const ListFilter& filter) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::vector<std::string> accounts = Covered(head);
    std::vector<std::string> payloads;
    for (const auto& entry : trades_) {
        const Trade& trade = entry.second;
        if (std::find(accounts.begin(), accounts.end(), trade.account) == accounts.end() ||
            (!filter.exchange.empty() && trade.exchange != filter.exchange) ||
            (!filter.instrument.empty() && trade.instrument != filter.instrument) ||
            (!filter.id.empty() && trade.tradeId != filter.id) || !InWindow(trade.time, filter)) {
            continue;
        }
        payloads.push_back(TradePayload(trade));
    }
    return AnswerList(head, payloads);
}

// Same filter as TradeAnswer, but the id is matched against sysId and the window against insert
// time.
std::vector<std::string> Venue::OrderAnswer(const AnswerHead& head,
                                            const ListFilter& filter) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::vector<std::string> accounts = Covered(head);
    std::vector<std::string> payloads;
    for (const Order* order : engine_.Orders()) {
        const OrderTicket& ticket = order->ticket;
        if (std::find(accounts.begin(), accounts.end(), ticket.account) == accounts.end() ||
            (!filter.exchange.empty() && ticket.exchange != filter.exchange) ||
            (!filter.instrument.empty() && ticket.instrument != filter.instrument) ||
            (!filter.id.empty() && order->sysId != filter.id) ||
            !InWindow(order->insertTime, filter)) {
            continue;
        }
        payloads.push_back(OrderPayload(tradingDay_, *order));
    }
    return AnswerList(head, payloads);
}

bool Venue::GetQuote(const std::string& instrument, Quote* quote) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return quotes_.Get(instrument, quote);
}

Funds Venue::FundsOf(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ledger_.FundsOf(account);
}

std::vector<PositionRow> Venue::PositionsOf(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ledger_.Positions(account);
}

std::vector<Detail> Venue::DetailsOf(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ledger_.Details(account);
}

// Trades come out per account, in booking order; at() throws if a serial has lost its trade, which
// ForgetOldOrders avoids by erasing from both indexes together.
std::vector<Trade> Venue::TradesOf(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Trade> out;
    for (const std::string& number : AccountsOf(account)) {
        auto found = tradesByAccount_.find(number);
        if (found != tradesByAccount_.end()) {
            for (long serial : found->second) {
                out.push_back(trades_.at(serial));
            }
        }
    }
    return out;
}

std::vector<Order> Venue::OrdersOf(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Order> out;
    for (const std::string& number : AccountsOf(account)) {
        for (const Order* order : engine_.OrdersOf(number)) {
            out.push_back(*order);
        }
    }
    return out;
}

// A known sub-account stands for itself; any other code is treated as a main account and expands
// to its sub-accounts. Called under the lock, so it takes none.
std::vector<std::string> Venue::AccountsOf(const std::string& account) const {
    return ledger_.HasAccount(account) ? std::vector<std::string>{account}
                                       : ledger_.SubAccounts(account);
}

bool Venue::HasSubAccount(const std::string& number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ledger_.HasAccount(number);
}

bool Venue::HasMainAccount(const std::string& code) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ledger_.IsMainAccount(code);
}

std::string Venue::MainAccountOf(const std::string& number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ledger_.MainAccountOf(number);
}

}  // namespace venue
}  // namespace tradesim
