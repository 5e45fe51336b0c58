// The desk's side of the notices pushed on demand (see NoticeCommand.h).
#include "Clock.h"
#include "Desk.h"
#include "Gbk.h"
#include "venue/NoticeCommand.h"
#include "venue/VenueCodes.h"

namespace tradesim {

// Parses the line and asks the venue, under mutex_, to repeat an order or trade notice, push a
// failed cancel or push a transfer notice. The resulting pushes are delivered after mutex_ is
// released, and the reply is "ok" or "error " with the reason.
std::string Desk::PushOnDemand(const std::string& line) {
    venue::NoticeCommand command;
    std::string error;
    if (!venue::ParseNotice(line, &command, &error)) {
        return "error " + error;
    }
    // A failed-cancel notice says the order is traded unless a text is given; a given text must
    // convert from UTF-8 to GBK, or the line is refused before the venue is touched.
    std::string text = venue::kTextCancelTraded;
    if (!command.text.empty() && !Utf8ToGbk(command.text, &text)) {
        return "error the text must be UTF-8 that GBK can hold";
    }
    std::vector<venue::Push> pushes;
    std::unique_lock<std::mutex> delivery;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        venue::Venue& venue = *state_.venue;
        venue::Outcome outcome;
        switch (command.kind) {
            case venue::NoticeCommand::kOrder:
                outcome = venue.RepeatOrderNotice(command.target);
                break;
            case venue::NoticeCommand::kTrade:
                outcome = venue.RepeatTradeNotice(command.target);
                break;
            case venue::NoticeCommand::kCancelFail:
                outcome = venue.PushFailedCancel(command.target, command.errorId, text);
                break;
            case venue::NoticeCommand::kTransfer:
                outcome = venue.PushTransferNotice(command.target, command.tradeCode,
                                                   command.amount, CurrentTime());
                break;
        }
        if (!outcome.Accepted()) {
            return "error " + Utf8(outcome.errorText);
        }
        pushes = std::move(outcome.pushes);
        // deliveryMutex_ is taken before mutex_ is released and held until return, so a later
        // call's pushes cannot be delivered ahead of these.
        delivery = std::unique_lock<std::mutex>(deliveryMutex_);
    }
    Deliver(pushes, nullptr);
    return "ok";
}

}  // namespace tradesim
