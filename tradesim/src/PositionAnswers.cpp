// Positions (6014), position details (6035) and combined position details
// (6036) of a sub-account or of all sub-accounts on a main account, from the
// venue.
#include "DeskAnswers.h"
#include "venue/DeskLink.h"

namespace tradesim {

namespace {

// The head of an answer about the target, or a refusal in *refused.
bool HeadOf(DeskState& state, Caller& caller, const Request& request, venue::AnswerHead* head,
            Records* refused) {
    const std::string& id = request.Text(7);
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        AnswerSet answer(request, id, request.flag == '1');
        Fail(answer, target.Refusal());
        *refused = answer.Records();
        return false;
    }
    *head = AnswerHeadFor(request, id, target.kind == Target::Kind::kMainAccount);
    return true;
}

}  // namespace

Records AnswerPositions(DeskState& state, Caller& caller, const Request& request) {
    venue::AnswerHead head;
    Records refused;
    if (!HeadOf(state, caller, request, &head, &refused)) {
        return refused;
    }
    return state.venue->PositionAnswer(head, request.Text(10));
}

Records AnswerPositionDetails(DeskState& state, Caller& caller, const Request& request) {
    venue::AnswerHead head;
    Records refused;
    if (!HeadOf(state, caller, request, &head, &refused)) {
        return refused;
    }
    return state.venue->DetailAnswer(head, request.Text(10));
}

Records AnswerCombinedDetails(DeskState& state, Caller& caller, const Request& request) {
    venue::AnswerHead head;
    Records refused;
    if (!HeadOf(state, caller, request, &head, &refused)) {
        return refused;
    }
    return state.venue->CombinedDetailAnswer(head, request.Text(10));
}

}  // namespace tradesim
