// Trades (6013) and orders (6019) of a sub-account or of all sub-accounts on a
// main account, from the venue.
#include "DeskAnswers.h"
#include "venue/DeskLink.h"

namespace tradesim {

namespace {

using ListAnswer = Records (venue::Venue::*)(const venue::AnswerHead&,
                                             const venue::ListFilter&) const;

// Shared path for trade and order lists. It resolves the target from field 7 and refuses locally
// when the target holds no accounts. Otherwise it calls the given venue member with the head and
// the request's list filter.
Records AnswerList(DeskState& state, Caller& caller, const Request& request, ListAnswer list) {
    const std::string& id = request.Text(7);
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        AnswerSet answer(request, id, request.flag == '1');
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    const venue::AnswerHead head =
        AnswerHeadFor(request, id, target.kind == Target::Kind::kMainAccount);
    // Calls through the member pointer on the venue object, so trades and orders share the same
    // resolve and refusal code.
    return ((*state.venue).*list)(head, ListFilterFor(request));
}

}  // namespace

Records AnswerTrades(DeskState& state, Caller& caller, const Request& request) {
    return AnswerList(state, caller, request, &venue::Venue::TradeAnswer);
}

Records AnswerOrders(DeskState& state, Caller& caller, const Request& request) {
    return AnswerList(state, caller, request, &venue::Venue::OrderAnswer);
}

}  // namespace tradesim
