// Order insertion (6021), order action (6022), position correction (4053) and
// the maximum order volume (6044). Orders and cancels are checked and handed
// to the venue as OrderHandling.h describes; what it pushes follows the answer.
#include "Clock.h"
#include "DeskAnswers.h"
#include "OrderHandling.h"
#include "venue/Contract.h"
#include "venue/DeskLink.h"
#include "venue/VenueCodes.h"

namespace tradesim {

namespace {

// Request fields of 6021 echoed back in the answer, in the answer's order:
// instrument, direction, offset, hedge, volume, limit price, price type,
// RequestID, OrderRef, UserID, ForceCloseReason, TimeCondition, GTDDate,
// VolumeCondition, MinVolume, ContingentCondition, StopPrice, IsSwapOrder.
FieldList OrderEcho(const Request& r) {
    FieldList echo;
    for (size_t n : {12, 13, 14, 15, 16, 18, 17, 19, 10, 9, 20, 24, 25, 26, 27, 28, 29, 30}) {
        echo.Text(r.Text(n));
    }
    return echo;
}

// Takes what the venue did: its refusal fails the answer, its pushes follow it.
bool TakeOutcome(DeskState& state, const venue::Outcome& outcome, AnswerSet& answer,
                 const FieldList& rest) {
    state.MirrorVenue(outcome.pushes);
    if (!outcome.Accepted()) {
        answer.Fail(outcome.errorId, outcome.errorText, rest);
        return false;
    }
    state.outbox.insert(state.outbox.end(), outcome.pushes.begin(), outcome.pushes.end());
    return true;
}

}  // namespace

Records AnswerOrderInsert(DeskState& state, Caller& caller, const Request& request) {
    AnswerSet answer(request, request.Text(7), false);
    Target target = state.Resolve(caller, '0', request.Text(7));
    if (target.kind != Target::Kind::kSubAccount) {
        Fail(answer, target.Refusal(), FieldList().Empty().Tail(OrderEcho(request).str()));
        return answer.Records();
    }
    const venue::Outcome outcome =
        EnterOrder(state, OrderTicketFor(request, caller, state.options.frontId), CurrentTime());
    if (TakeOutcome(state, outcome, answer, FieldList().Empty().Tail(OrderEcho(request).str()))) {
        answer.Add(FieldList()
                       .Text(outcome.orderSysId)
                       .Int(outcome.orderSequence)
                       .Tail(OrderEcho(request).str()));
    }
    return answer.Records();
}

Records AnswerOrderAction(DeskState& state, Caller& caller, const Request& request) {
    AnswerSet answer(request, request.Text(7), false);
    Target target = state.Resolve(caller, '0', request.Text(7));
    OrderEntry* order = nullptr;
    const DeskError* refusal = nullptr;
    const char actionFlag = request.Char(10);
    if (target.kind != Target::Kind::kSubAccount) {
        refusal = &target.Refusal();
    } else if (actionFlag == '3') {
        refusal = &errors::kModifyUnsupported;
    } else if (actionFlag != '0') {
        refusal = &errors::kBadOrderFields;
    } else {
        // By OrderSysID when given, else by FrontID, SessionID and OrderRef.
        const std::string& sysId = request.Text(16);
        for (OrderEntry& o : target.sub->orders) {
            const bool same = !sysId.empty() ? o.orderSysId == sysId
                                             : o.frontId == request.Int(12) &&
                                                   o.sessionId == request.Int(13) &&
                                                   o.orderRef == request.Text(14);
            if (same) {
                order = &o;
                break;
            }
        }
        refusal = CheckCancel(order);
    }
    // ExchangeID, InstrumentID, VolumeChange, LimitPrice, RequestID, OrderRef,
    // UserID, OrderActionRef, FrontID, SessionID, OrderSysID, ActionFlag; the
    // order found fills in what the request left out.
    FieldList echo;
    echo.Text(order != nullptr ? order->exchange : request.Text(15))
        .Text(order != nullptr ? order->instrument : request.Text(19))
        .Text(request.Text(17))
        .Text(request.Text(18))
        .Text(request.Text(20))
        .Text(order != nullptr ? order->orderRef : request.Text(14))
        .Text(request.Text(9))
        .Text(request.Text(21))
        .Text(order != nullptr ? std::to_string(order->frontId) : request.Text(12))
        .Text(order != nullptr ? std::to_string(order->sessionId) : request.Text(13))
        .Text(order != nullptr ? order->orderSysId : request.Text(16))
        .Char(actionFlag);
    if (refusal != nullptr) {
        Fail(answer, *refusal, echo);
        return answer.Records();
    }
    const venue::Outcome outcome =
        state.venue->Cancel(CancelTicketFor(request, *order), caller.sessionId, CurrentTime());
    if (TakeOutcome(state, outcome, answer, echo)) {
        answer.Add(echo);
    }
    return answer.Records();
}

// A correction by a virtual trade: checked like an order (the price need only
// be positive: the trade may be booked at an earlier day's price), then booked
// by the venue, which checks the positions it closes and pushes the trade.
Records AnswerOrderPatch(DeskState& state, Caller& caller, const Request& request) {
    AnswerSet answer(request, request.Text(7), false);
    Target target = state.Resolve(caller, '0', request.Text(7));
    // Instrument, direction, offset, hedge, Volume, Price, ExtraParam,
    // OrderRef, UserID, BaseCommission, ExtraCommission.
    FieldList echo;
    for (size_t n : {12, 13, 14, 15, 16, 17, 18, 10, 9, 19, 20}) {
        echo.Text(request.Text(n));
    }
    const Instrument* instrument = state.data.FindInstrument(request.Text(12));
    const char direction = request.Char(13);
    const char offset = request.Char(14);
    const char hedge = request.Char(15);
    const int volume = request.Int(16);
    const DeskError* refusal = nullptr;
    if (target.kind != Target::Kind::kSubAccount) {
        refusal = &target.Refusal();
    } else if (instrument == nullptr) {
        refusal = &errors::kUnknownInstrument;
    } else if (instrument->productClass != '1' || !ValidOrderCodes(direction, offset, hedge)) {
        refusal = &errors::kBadOrderFields;
    } else if (volume < 1) {
        refusal = &errors::kBadVolume;
    } else if (!(request.Double(17) > 0)) {
        refusal = &errors::kBadPrice;
    }
    if (refusal != nullptr) {
        Fail(answer, *refusal, FieldList().Empty().Tail(echo.str()));
        return answer.Records();
    }
    const venue::Outcome outcome = state.venue->Patch(PatchTicketFor(request), CurrentTime());
    if (TakeOutcome(state, outcome, answer, FieldList().Empty().Tail(echo.str()))) {
        answer.Add(FieldList().Empty(2).Tail(echo.str()));
    }
    return answer.Records();
}

// Opening: what the available funds pay for at the price the book offers, at
// most one order's largest volume. Closing: the closable volume.
Records AnswerMaxVolume(DeskState& state, Caller& caller, const Request& request) {
    AnswerSet answer(request, request.Text(7), false);
    Target target = state.Resolve(caller, '0', request.Text(7));
    FieldList echo;
    echo.Text(request.Text(10))
        .Text(request.Text(13))
        .Text(request.Text(14))
        .Text(request.Text(15))
        .Empty(2);
    const Instrument* instrument = state.data.FindInstrument(request.Text(10));
    const char direction = request.Char(13);
    const char offset = request.Char(14);
    const char hedge = request.Char(15);
    const DeskError* refusal = nullptr;
    if (target.kind != Target::Kind::kSubAccount) {
        refusal = &target.Refusal();
    } else if (instrument == nullptr) {
        refusal = &errors::kUnknownInstrument;
    } else if (!ValidOrderCodes(direction, offset, hedge)) {
        refusal = &errors::kBadOrderFields;
    }
    if (refusal != nullptr) {
        Fail(answer, *refusal, FieldList().Empty().Tail(echo.str()));
        return answer.Records();
    }
    const int maxVolume =
        state.venue->MaxVolume(request.Text(7), instrument->code, direction, offset, hedge);
    answer.Add(FieldList().Int(maxVolume).Empty(2).Tail(echo.str()));
    return answer.Records();
}

}  // namespace tradesim
