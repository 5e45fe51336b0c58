#pragma once
// The quote subscription (KernelNotify 27): the next set of subscribed
// instruments is built in the kernel's scratch list from the positions of
// every sub-account and then from the page's windows, compared with the
// current list, and handed to the bridge only when it changed (or after a
// reconnection asked for the whole list again).
#include <functional>

#include "BridgeAbi.h"

struct AccountNode;
class TradingKernel;

// Appends (instrument, exchange) while count < max, unless an entry with the
// same instrument (its first 32 bytes) is listed already. Returns whether it
// was appended.
bool AppendSubscription(SubscriptionEntry* list, int* count, int max, const char* instrument,
                        const char* exchange);

// The contracts of the positions of every sub-account, with the exchange of
// the account's contract record (empty when the account has none).
void AppendPositionSubscriptions(const TradingKernel& kernel, SubscriptionEntry* list, int* count,
                                 int max);

// Whether a new list equals the current one: the same length and every new
// instrument found in the current list.
bool SameSubscription(const SubscriptionEntry* fresh, int count, const SubscriptionEntry* current,
                      int length);

// The windows' part: each appends its own contracts (count in/out, never past max).
using SubscriptionCollector = std::function<void(SubscriptionEntry* list, int* count, int max)>;

// Builds the next subscription and sends it when needed; returns whether the
// bridge's SubscribeQuote was called.
bool RefreshQuoteSubscription(TradingKernel& kernel, const SubscriptionCollector& windows);

// The index of the first position of the account in this contract, or -1.
int FindPositionOfContract(const AccountNode& account, const char* contract);
