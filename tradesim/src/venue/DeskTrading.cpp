// The desk's side of the trading lines (see TradingCommand.h): orders and
// cancels of a sub-account taken as a session's would be, with the same
// checks, matching and ledger, their notices sent to every session that
// manages the account and to those that see its main account.
#include "Clock.h"
#include "Desk.h"
#include "Gbk.h"
#include "OrderHandling.h"
#include "venue/DeskLink.h"
#include "venue/TradingCommand.h"
#include "venue/VenueCodes.h"

namespace tradesim {

std::string Desk::TradeForAccount(const std::string& line) {
    venue::TradingCommand command;
    std::string error;
    if (!venue::ParseTrading(line, &command, &error)) {
        return "error " + error;
    }
    const std::string time = CurrentTime();
    std::vector<venue::Push> pushes;
    std::string reply = "ok";
    std::unique_lock<std::mutex> delivery;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        venue::Outcome outcome;
        if (command.verb == venue::TradingCommand::kOrder) {
            // The sub-account's own trader: a session of its own on the desk's
            // front, told apart from the desktop program's by its number.
            if (portSessionId_ == 0) {
                portSessionId_ = state_.NewSessionId();
            }
            venue::OrderTicket ticket;
            ticket.account = command.account;
            ticket.userId = command.account;
            ticket.orderRef = std::to_string(++portOrderRef_);
            ticket.instrument = command.instrument;
            ticket.direction = command.direction;
            ticket.offset = command.offset;
            ticket.hedge = venue::kSpeculation;
            ticket.volume = command.lots;
            ticket.priceType = venue::kLimitPrice;
            ticket.limitPrice = command.price;
            ticket.frontId = state_.options.frontId;
            ticket.sessionId = portSessionId_;
            venue::Quote quote;
            // An unknown instrument keeps price 0 and is refused as unknown.
            if (command.priceKind != venue::TradingCommand::kGivenPrice &&
                state_.venue->GetQuote(command.instrument, &quote)) {
                ticket.limitPrice = command.priceKind == venue::TradingCommand::kUpperLimit
                                        ? quote.upperLimit
                                        : quote.lowerLimit;
            }
            outcome = EnterOrder(state_, ticket, time);
            reply = "ok " + outcome.orderSysId;
        } else {
            const OrderEntry* order = FindOrder(state_, command.order);
            if (const DeskError* refusal = CheckCancel(order)) {
                return "error " + std::string(refusal->text);
            }
            // A session hears of this refusal by a failed-cancel notice; the
            // port has no session to send it to, so it is the reply.
            if (order->status == venue::kStatusTraded) {
                return "error " + Utf8(venue::kTextCancelTraded);
            }
            venue::CancelTicket ticket = CancelTicketOf(*order);
            ticket.userId = order->account;
            outcome = state_.venue->Cancel(ticket, 0, time);
        }
        if (!outcome.Accepted()) {
            return "error " + Utf8(outcome.errorText);
        }
        pushes = std::move(outcome.pushes);
        state_.MirrorVenue(pushes);
        delivery = std::unique_lock<std::mutex>(deliveryMutex_);
    }
    Deliver(pushes, nullptr);
    return reply;
}

}  // namespace tradesim
