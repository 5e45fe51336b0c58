#pragma once
// Orders and cancels of a sub-account as the desk takes them, whoever sends
// them: a session's request (OrderAnswers.cpp) or the administration port
// (venue/DeskTrading.cpp). The desk judges the fields it can judge alone; the
// venue judges positions and funds by its own ledger, and matches. The caller
// mirrors the venue into the desk's state and sends the pushes.
#include <string>

#include "DeskState.h"

namespace tradesim {

// Direction, offset and hedge are codes the service knows.
bool ValidOrderCodes(char direction, char offset, char hedge);

// The desk's refusal of an order's fields (instrument, codes, volume, daily
// limits, tick); null when the venue may take it. The limits are the current
// quote's when there is one, else the data's.
const DeskError* CheckOrderFields(const DemoData& data, const venue::OrderTicket& ticket,
                                  const venue::Quote* current);

// An order of a sub-account: the desk's checks, then the venue's, which
// matches it. A refusal comes back in the outcome (ErrorID and GBK text).
venue::Outcome EnterOrder(DeskState& state, const venue::OrderTicket& ticket,
                          const std::string& time);

// The desk's refusal of a cancel of order (null: no such order); null when
// the venue may take it. An order that traded in full is left to the venue,
// which answers it with a failed-cancel notice, as when a trade overtakes
// the cancel.
const DeskError* CheckCancel(const OrderEntry* order);

// The order of any sub-account with this system number; null when none.
const OrderEntry* FindOrder(const DeskState& state, const std::string& sysId);

// The outcome of a refusal of the desk's own.
venue::Outcome Refused(const DeskError& error);

}  // namespace tradesim
