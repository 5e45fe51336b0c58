// The administrator's own queries (groups 4050, sub-accounts 4051, main
// accounts 4052) and the password changes (6023, 6024).
#include <algorithm>

#include "DeskAnswers.h"

namespace tradesim {

Records AnswerGroups(DeskState& state, Caller& caller, const Request& request) {
    AnswerSet answer(request, caller.admin, true);
    const Administrator* admin = state.AdminOf(caller);
    for (const Group& group : state.data.groups) {
        if (std::find(admin->groups.begin(), admin->groups.end(), group.id) !=
            admin->groups.end()) {
            answer.Add(FieldList().Text(group.name).Text(admin->id).Text(group.id));
        }
    }
    return answer.Records();
}

Records AnswerGroupAccounts(DeskState& state, Caller& caller, const Request& request) {
    AnswerSet answer(request, caller.admin, true);
    for (const SubAccount* sub : state.ManagedSubAccounts(*state.AdminOf(caller))) {
        answer.Add(FieldList()
                       .Text(sub->number)
                       .Text(sub->name)
                       .Text(sub->group)
                       .Text(sub->mainAccount)
                       .Char('0')
                       .Text(sub->remark)
                       .Empty());
    }
    return answer.Records();
}

Records AnswerMainAccounts(DeskState& state, Caller& caller, const Request& request) {
    AnswerSet answer(request, caller.admin, true);
    for (const MainAccount* main : state.ManagedMainAccounts(*state.AdminOf(caller))) {
        answer.Add(FieldList().Text(main->code).Text(main->name));
    }
    return answer.Records();
}

namespace {

// The client sends passwords as they are: one holding '|' shifts the fields
// behind it, so the request then has more fields than its ten and the
// closing flag is not where it belongs. Such a request is refused rather than
// storing a cut password.
bool Shifted(const Request& request) {
    return request.fields.size() != 10 || request.Char(10) != request.flag;
}

// Checks and replaces a password; false with the answer failed.
bool ChangePassword(std::string* password, const std::string& oldPassword,
                    const std::string& newPassword, AnswerSet& answer) {
    if (newPassword.empty()) {
        Fail(answer, errors::kNewPasswordEmpty);
        return false;
    }
    if (*password != oldPassword) {
        Fail(answer, errors::kOldPasswordWrong);
        return false;
    }
    *password = newPassword;
    return true;
}

}  // namespace

// Flag '1' with the administrator's id changes the administrator's login
// password; flag '0' a managed sub-account's trading password.
Records AnswerUserPassword(DeskState& state, Caller& caller, const Request& request) {
    const std::string& user = request.Text(7);
    const std::string& oldPassword = request.Text(8);
    const std::string& newPassword = request.Text(9);
    AnswerSet answer(request, user, request.flag == '1');
    if (Shifted(request)) {
        Fail(answer, errors::kBadPasswordText);
        return answer.Records();
    }
    Target target = state.Resolve(caller, request.flag, user);
    std::string* password = nullptr;
    if (target.kind == Target::Kind::kAdministrator) {
        password = &state.AdminOf(caller)->password;
    } else if (target.kind == Target::Kind::kSubAccount) {
        password = &target.sub->info->password;
    } else if (target.kind == Target::Kind::kMainAccount) {
        Fail(answer, errors::kUnsupported);  // main accounts' passwords belong to the broker
        return answer.Records();
    } else {
        Fail(answer, *target.error);
        return answer.Records();
    }
    if (ChangePassword(password, oldPassword, newPassword, answer)) {
        answer.Add(FieldList().Text(oldPassword).Text(newPassword));
    }
    return answer.Records();
}

// The funds password of a managed sub-account.
Records AnswerFundPassword(DeskState& state, Caller& caller, const Request& request) {
    const std::string& account = request.Text(7);
    const std::string& oldPassword = request.Text(8);
    const std::string& newPassword = request.Text(9);
    AnswerSet answer(request, account, request.flag == '1');
    if (Shifted(request)) {
        Fail(answer, errors::kBadPasswordText);
        return answer.Records();
    }
    Target target = state.Resolve(caller, request.flag, account);
    if (target.kind != Target::Kind::kSubAccount) {
        Fail(answer, target.error != nullptr ? *target.error : errors::kUnsupported);
        return answer.Records();
    }
    if (ChangePassword(&target.sub->info->fundPassword, oldPassword, newPassword, answer)) {
        answer.Add(FieldList().Text(account).Text(oldPassword).Text(newPassword));
    }
    return answer.Records();
}

}  // namespace tradesim
