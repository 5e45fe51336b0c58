// Login (6011) and logout (6061).
#include "Clock.h"
#include "DeskAnswers.h"
#include "Gbk.h"

namespace tradesim {

namespace {

// The client keeps the name and the scope in 16-byte fields.
constexpr size_t kShortTextBytes = 15;

}  // namespace

Records AnswerLogin(DeskState& state, Caller& caller, const Request& request) {
    const std::string& user = request.Text(7);
    AnswerSet answer(request, user, true);
    Administrator* admin = state.data.FindAdministrator(user);
    if (!state.options.refuseLogins.empty()) {
        answer.Fail(errors::kLoginRefused.id, state.options.refuseLogins);
    } else if (admin == nullptr || admin->password != request.Text(8)) {
        // An unknown user gets the same answer as a wrong password.
        Fail(answer, errors::kPasswordWrong);
    } else if (!admin->refusal.empty()) {
        answer.Fail(errors::kLoginRefused.id, admin->refusal);
    }
    if (answer.Failed()) {
        return answer.Records();
    }
    caller.admin = admin->id;
    caller.scope = admin->scope;
    if (caller.sessionId == 0) {
        caller.sessionId = state.NewSessionId();
    }
    // The four exchanges' clocks are the local clock.
    const int now = CurrentHhmmss();
    answer.Add(FieldList()
                   .Text(GbkPrefix(admin->name, kShortTextBytes))
                   .Text(GbkPrefix(admin->scope, kShortTextBytes))
                   .Text(state.tradingDay)
                   .Empty()
                   .Int(state.options.frontId)
                   .Int(caller.sessionId)
                   .Int(now)
                   .Int(now)
                   .Int(now)
                   .Int(now));
    // The session learns each exchange's state now, not only at its next change.
    const std::vector<venue::Push> statuses = state.venue->StatusesAt(CurrentTime());
    state.outbox.insert(state.outbox.end(), statuses.begin(), statuses.end());
    return answer.Records();
}

Records AnswerLogout(DeskState&, Caller& caller, const Request& request) {
    AnswerSet answer(request, request.Text(7), true);
    caller.admin.clear();
    caller.scope.clear();
    return answer.Records();
}

}  // namespace tradesim
