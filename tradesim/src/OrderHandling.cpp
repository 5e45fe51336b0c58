/*
 * Judges orders and cancels on the desk side before the venue sees them. EnterOrder first checks
 * that the account exists in the desk state. It then fetches the venue's current quote and passes
 * it to CheckOrderFields, which tests instrument, order codes, volume, daily limits and tick in
 * that order and stops at the first failure. Only a null result lets the ticket reach the venue's
 * Insert. Refused wraps the desk's own errors as a venue outcome, so callers handle both kinds of
 * refusal alike, while FindOrder and CheckCancel serve cancels by locating an order across all
 * sub-accounts.
 */
#include "OrderHandling.h"

#include <cmath>

#include "venue/VenueCodes.h"

namespace tradesim {

namespace {

// Slack for floating-point price comparisons, so a price that meets a limit or a tick multiple up
// to rounding still passes.
constexpr double kPriceTolerance = 1e-6;

bool OnTick(double price, double tick) {
    // The tolerance applies to the step count, not the price: price 3512.0 on tick 0.2 gives
    // 17560.0 steps and passes, while 3512.1 gives 17560.5 and is refused.
    const double steps = price / tick;
    return std::fabs(steps - std::round(steps)) < kPriceTolerance;
}

}  // namespace

bool ValidOrderCodes(char direction, char offset, char hedge) {
    return (direction == '0' || direction == '1') &&
           (offset == '0' || offset == '1' || offset == '2') &&
           (hedge == '1' || hedge == '2' || hedge == '3');
}

const DeskError* CheckOrderFields(const DemoData& data, const venue::OrderTicket& ticket,
                                  const venue::Quote* current) {
    const Instrument* instrument = data.FindInstrument(ticket.instrument);
    if (instrument == nullptr) {
        return &errors::kUnknownInstrument;
    }
    if (!ValidOrderCodes(ticket.direction, ticket.offset, ticket.hedge)) {
        return &errors::kBadOrderFields;
    }
    // Market orders have their own volume cap and skip the price checks below.
    const bool market = ticket.priceType == venue::kAnyPrice;
    // Volume must lie between 1 and the cap for this price type; with a cap of 500, both 0 and 501
    // are refused.
    if (ticket.volume < 1 ||
        ticket.volume > (market ? instrument->maxMarketVolume : instrument->maxLimitVolume)) {
        return &errors::kBadVolume;
    }
    if (!market) {
        const double price = ticket.limitPrice;
        // The day's limits as they stand: a test's quote may have moved them.
        const double lower = current != nullptr ? current->lowerLimit : instrument->lowerLimit;
        const double upper = current != nullptr ? current->upperLimit : instrument->upperLimit;
        // Both bounds are widened by the tolerance, so a price equal to a limit up to rounding is
        // accepted.
        if (price < lower - kPriceTolerance || price > upper + kPriceTolerance) {
            return &errors::kPriceOutOfLimits;
        }
        if (!OnTick(price, instrument->tick)) {
            return &errors::kPriceOffTick;
        }
    }
    return nullptr;
}

venue::Outcome EnterOrder(DeskState& state, const venue::OrderTicket& ticket,
                          const std::string& time) {
    // The account is checked before any venue call, so an unknown account never triggers a quote
    // lookup.
    if (state.accounts.count(ticket.account) == 0) {
        return Refused(errors::kUnknownAccount);
    }
    venue::Quote quote;
    // With no quote, null is passed and the instrument's own limits from the data apply.
    const bool quoted = state.venue->GetQuote(ticket.instrument, &quote);
    if (const DeskError* refusal =
            CheckOrderFields(state.data, ticket, quoted ? &quote : nullptr)) {
        return Refused(*refusal);
    }
    return state.venue->Insert(ticket, time);
}

const DeskError* CheckCancel(const OrderEntry* order) {
    if (order == nullptr) {
        return &errors::kOrderNotFound;
    }
    // Pending orders and fully traded orders both pass, and traded ones are left for the venue to
    // answer. Every other status is refused as finished.
    if (!order->Pending() && order->status != venue::kStatusTraded) {
        return &errors::kOrderFinished;
    }
    return nullptr;
}

// Scans every account's orders in turn and returns the first match. If two orders share a system
// number, the one in whichever account the map yields first wins.
const OrderEntry* FindOrder(const DeskState& state, const std::string& sysId) {
    for (const auto& [number, account] : state.accounts) {
        for (const OrderEntry& order : account.orders) {
            if (order.orderSysId == sysId) {
                return &order;
            }
        }
    }
    return nullptr;
}

// Only the error id and text are set; every other field of the outcome keeps its default value.
venue::Outcome Refused(const DeskError& error) {
    venue::Outcome outcome;
    outcome.errorId = error.id;
    outcome.errorText = ErrorText(error);
    return outcome;
}

}  // namespace tradesim
