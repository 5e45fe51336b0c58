#pragma once
// The answer builders of the desk, one per function code. Each gets the desk
// state (under the desk's lock), the calling session's state and the parsed
// request, and returns the answer records to send.
#include <string>
#include <vector>

#include "DeskState.h"
#include "Request.h"

namespace tradesim {

using Records = std::vector<std::string>;
using AnswerBuilder = Records (*)(DeskState&, Caller&, const Request&);

// LoginAnswers.cpp
Records AnswerLogin(DeskState& state, Caller& caller, const Request& request);   // 6011
Records AnswerLogout(DeskState& state, Caller& caller, const Request& request);  // 6061

// AdminAnswers.cpp
Records AnswerGroups(DeskState& state, Caller& caller, const Request& request);         // 4050
Records AnswerGroupAccounts(DeskState& state, Caller& caller, const Request& request);  // 4051
Records AnswerMainAccounts(DeskState& state, Caller& caller, const Request& request);   // 4052
Records AnswerUserPassword(DeskState& state, Caller& caller, const Request& request);   // 6023
Records AnswerFundPassword(DeskState& state, Caller& caller, const Request& request);   // 6024

// QueryAnswers.cpp
Records AnswerFunds(DeskState& state, Caller& caller, const Request& request);          // 6012
Records AnswerQuotes(DeskState& state, Caller& caller, const Request& request);         // 6017
Records AnswerContracts(DeskState& state, Caller& caller, const Request& request);      // 6018
Records AnswerTradingParams(DeskState& state, Caller& caller, const Request& request);  // 6026
Records AnswerExchanges(DeskState& state, Caller& caller, const Request& request);      // 6038

// PositionAnswers.cpp
Records AnswerPositions(DeskState& state, Caller& caller, const Request& request);        // 6014
Records AnswerPositionDetails(DeskState& state, Caller& caller, const Request& request);  // 6035
Records AnswerCombinedDetails(DeskState& state, Caller& caller, const Request& request);  // 6036

// RecordAnswers.cpp
Records AnswerTrades(DeskState& state, Caller& caller, const Request& request);  // 6013
Records AnswerOrders(DeskState& state, Caller& caller, const Request& request);  // 6019

// OrderAnswers.cpp
Records AnswerOrderInsert(DeskState& state, Caller& caller, const Request& request);  // 6021
Records AnswerOrderAction(DeskState& state, Caller& caller, const Request& request);  // 6022
Records AnswerOrderPatch(DeskState& state, Caller& caller, const Request& request);   // 4053
Records AnswerMaxVolume(DeskState& state, Caller& caller, const Request& request);    // 6044

// SettlementText.cpp
Records AnswerSettlement(DeskState& state, Caller& caller, const Request& request);  // 6072

// The builder of a function code; null for codes the desk does not know.
AnswerBuilder FindAnswerBuilder(int code);

}  // namespace tradesim
