#pragma once
// A contract clicked in a list, told to the page (KernelNotify 31) so that
// the order panels and the quotes switch to it: its code as the account's
// contract table spells it (the record's own code when the table has none),
// with the closing side, offset and lots of a double click when given.
#include "BridgeAbi.h"

class PageWindow;
class TradingKernel;

void AnnounceContract(TradingKernel& kernel, const PageWindow& sender,
                      const ContractRecord* contract, const char* instrument, char direction = 0,
                      char offset = 0, int volume = 0, double price = 0);

struct AccountNode;

// The kernel's contract of an instrument for the account's lists; a main
// account keeps no contract table, so the desk's first sub-account's serves.
const ContractRecord* ContractOfAccount(const TradingKernel& kernel, const AccountNode* account,
                                        const char* instrument);

// A clicked position: its contract, and with withClose (a double click) the
// side that closes it, today's lots closed as such and the lots still free.
void AnnouncePosition(TradingKernel& kernel, const PageWindow& sender,
                      const PositionRecord& position, const ContractRecord* contract,
                      bool withClose);
