#pragma once
// How the desk uses the venue: the venue built from the demo data, the desk's
// account state refreshed from it, and the request records turned into the
// venue's tickets and answer heads.
#include <map>
#include <string>

#include "AccountState.h"
#include "DemoData.h"
#include "DeskState.h"
#include "Request.h"
#include "venue/Venue.h"

namespace tradesim {

// The venue's contract of an instrument of the data.
venue::Contract ContractOf(const Instrument& instrument);

// The venue's detail of a position of the data.
venue::Detail DetailOf(const DemoData& data, const StartPosition& position);

venue::VenueSetup MakeVenueSetup(const DemoData& data, const std::string& tradingDay,
                                 uint32_t seed);

// Replaces the positions, orders, trades and money movements of a sub-account
// with the venue's.
void MirrorAccount(const venue::Venue& venue, const std::string& tradingDay,
                   const std::string& number, AccountState* state);

// The head of an answer about account (a main account's code when mainAccount).
venue::AnswerHead AnswerHeadFor(const Request& request, const std::string& account,
                                bool mainAccount);

// An order insertion (6021), an order action (6022) and a position correction
// (4053) of a caller as the venue takes them.
venue::OrderTicket OrderTicketFor(const Request& request, const Caller& caller, int frontId);
venue::CancelTicket CancelTicketFor(const Request& request, const OrderEntry& order);
// A cancel of an order by the members of the order alone (no request carries it).
venue::CancelTicket CancelTicketOf(const OrderEntry& order);
venue::PatchTicket PatchTicketFor(const Request& request);

// The filter of a trade (6013) or order (6019) query.
venue::ListFilter ListFilterFor(const Request& request);

}  // namespace tradesim
