/*
 * Serves client request records: each function code maps to an answer builder, and every request
 * runs one at a time under mutex_ against the shared DeskState. OnRequest keeps one Caller per
 * session and, when a request changes the caller's administrator, enters the session in the
 * registry or takes it out. It then sends the records and the venue's pushes after the desk lock
 * is released. MakeDesk turns data that fails to load, or whose day cannot be booked, into a null
 * desk with an error.
 */
#include "Desk.h"

#include "DeskAnswers.h"
#include "Session.h"

namespace tradesim {

namespace {

// Login is the only code a caller may send before an administrator is logged in.
constexpr int kLoginCode = 6011;

struct CodeEntry {
    int code;
    AnswerBuilder builder;
};

constexpr CodeEntry kBuilders[] = {
    {4050, AnswerGroups},        {4051, AnswerGroupAccounts},   {4052, AnswerMainAccounts},
    {4053, AnswerOrderPatch},    {6011, AnswerLogin},           {6012, AnswerFunds},
    {6013, AnswerTrades},        {6014, AnswerPositions},       {6017, AnswerQuotes},
    {6018, AnswerContracts},     {6019, AnswerOrders},          {6021, AnswerOrderInsert},
    {6022, AnswerOrderAction},   {6023, AnswerUserPassword},    {6024, AnswerFundPassword},
    {6026, AnswerTradingParams}, {6035, AnswerPositionDetails}, {6036, AnswerCombinedDetails},
    {6038, AnswerExchanges},     {6044, AnswerMaxVolume},       {6061, AnswerLogout},
    {6072, AnswerSettlement},
};

}  // namespace

// Linear search of kBuilders; an unknown code gives null, which HandleLocked answers with
// kUnsupported.
AnswerBuilder FindAnswerBuilder(int code) {
    for (const CodeEntry& entry : kBuilders) {
        if (entry.code == code) {
            return entry.builder;
        }
    }
    return nullptr;
}

Desk::Desk(DemoData data, DeskOptions options) : state_(std::move(data), std::move(options)) {}

std::string Desk::TradingDay() {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.tradingDay;
}

std::vector<std::string> Desk::Handle(Caller& caller, const char* record,
                                      std::vector<venue::Push>* pushes) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> records = HandleLocked(caller, record);
    if (pushes != nullptr) {
        *pushes = std::move(state_.outbox);
    }
    // Cleared again because a moved-from vector is in an unspecified state, and when pushes is
    // null the pushes are simply dropped.
    state_.outbox.clear();
    return records;
}

std::vector<std::string> Desk::HandleLocked(Caller& caller, const char* record) {
    // Cleared first so the outbox holds only what this request pushes.
    state_.outbox.clear();
    Request request;
    if (!ParseRequest(record, &request)) {
        return {};  // not a request: nothing to answer
    }
    const bool ownSession = request.flag == '1';
    AnswerBuilder builder = FindAnswerBuilder(request.code);
    if (builder == nullptr) {
        AnswerSet answer(request, request.Text(7), ownSession);
        Fail(answer, errors::kUnsupported);
        return answer.Records();
    }
    // Builders other than login can rely on the caller having an administrator.
    if (request.code != kLoginCode && state_.AdminOf(caller) == nullptr) {
        AnswerSet answer(request, request.Text(7), ownSession);
        Fail(answer, errors::kNotLoggedIn);
        return answer.Records();
    }
    return builder(state_, caller, request);
}

void Desk::OnRequest(Session& session, const char* record, size_t) {
    std::vector<std::string> records;
    std::vector<venue::Push> pushes;
    std::string admin;
    std::vector<std::string> visible;
    bool changed = false;
    std::unique_lock<std::mutex> delivery;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // operator[] creates a default Caller on a session's first request.
        Caller& caller = callers_[&session];
        // Compared after handling, so a login or logout shows up as a change of administrator.
        const std::string before = caller.admin;
        records = HandleLocked(caller, record);
        pushes.swap(state_.outbox);
        // Taken before mutex_ is released, so answers and pushes leave in the order the venue made
        // them; the lock is held until this function returns.
        delivery = std::unique_lock<std::mutex>(deliveryMutex_);
        if (caller.admin != before) {
            changed = true;
            admin = caller.admin;
            session.user = caller.admin;
            session.scope = caller.scope;
            if (const Administrator* a = state_.AdminOf(caller)) {
                visible = state_.VisibleAccounts(*a);
            }
        }
    }
    if (changed) {
        // An empty administrator after a change means the request logged the caller out.
        if (admin.empty()) {
            registry_.Leave(&session);
        } else {
            registry_.Enter(&session, admin, visible);
        }
    }
    if (!records.empty()) {
        session.SendRecords(records);
    }
    Deliver(pushes, &session);
}

void Desk::OnSessionClosed(Session& session) {
    registry_.Leave(&session);
    std::lock_guard<std::mutex> lock(mutex_);
    callers_.erase(&session);
}

std::unique_ptr<Desk> MakeDesk(const std::string& directory, DeskOptions options,
                               std::string* error) {
    DemoData data;
    if (!LoadDemoData(directory, &data, error)) {
        return nullptr;
    }
    auto desk = std::make_unique<Desk>(std::move(data), std::move(options));
    // Only the first fault is reported.
    const std::vector<std::string>& faults = desk->SetupFaults();
    if (!faults.empty()) {
        // The data holds what cannot have happened (a close without a position, ...).
        *error = directory + ": " + faults.front();
        return nullptr;
    }
    return desk;
}

}  // namespace tradesim
