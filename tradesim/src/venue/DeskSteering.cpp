// The desk's side of the steering lines: quotes put and held, orders kept
// queued or filled, cancels refused; what they push is delivered.
#include "Clock.h"
#include "Desk.h"
#include "Gbk.h"
#include "venue/SteeringCommand.h"

namespace tradesim {

// Parses the line and applies it to the venue under mutex_: set or hold a quote, hold orders
// queued, fill an order by lots, or refuse cancels. The pushes are mirrored into the desk state,
// then delivered outside mutex_.
std::string Desk::Steer(const std::string& line) {
    venue::SteeringCommand command;
    std::string error;
    if (!venue::ParseSteering(line, &command, &error)) {
        return "error " + error;
    }
    std::string refusal;
    // The text is converted whatever the verb, so a text GBK cannot hold refuses any steering
    // line.
    if (!Utf8ToGbk(command.text, &refusal)) {
        return "error the text must be UTF-8 that GBK can hold";
    }
    const std::string time = CurrentTime();
    std::vector<venue::Push> pushes;
    std::unique_lock<std::mutex> delivery;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        venue::Venue& venue = *state_.venue;
        venue::Outcome outcome;
        switch (command.verb) {
            case venue::SteeringCommand::kQuote:
                outcome = venue.SetQuote(command.target, command.quote, time);
                break;
            case venue::SteeringCommand::kHold:
                outcome = venue.HoldQuote(command.target, command.on);
                break;
            case venue::SteeringCommand::kQueue:
                outcome = venue.HoldOrders(command.target, command.on, time);
                break;
            case venue::SteeringCommand::kFill:
                outcome = venue.FillOrder(command.target, command.lots, time);
                break;
            case venue::SteeringCommand::kRefuseCancel:
                // RefuseCancels gives no outcome, so the default Outcome is what the check below
                // sees for this verb.
                venue.RefuseCancels(command.lots, command.target, refusal);
                break;
        }
        if (!outcome.Accepted()) {
            return "error " + Utf8(outcome.errorText);
        }
        pushes = std::move(outcome.pushes);
        // Mirroring before delivery means the desk's account state already matches the venue when
        // the pushes go out.
        state_.MirrorVenue(pushes);
        // Taken before mutex_ is released, so pushes of successive calls are delivered in the
        // order the venue made them.
        delivery = std::unique_lock<std::mutex>(deliveryMutex_);
    }
    Deliver(pushes, nullptr);
    return "ok";
}

}  // namespace tradesim
