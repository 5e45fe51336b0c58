#pragma once
// The checks and questions of a manual order before anything is sent: the
// closable volumes, the split of an automatic open/close order, the price the
// user chose, the per-order limits of the settings and the confirmation. Plain
// computations over the account model; the kernel sends what is planned.
#include <string>

#include "model/AccountNode.h"
#include "model/KernelSettings.h"
#include "orders/OrderPrompt.h"

// Price kinds kept by the order tasks.
enum OrderPriceKind : int {
    kPriceOpposite = 1,
    kPriceFixed = 2,
    kPriceQueue = 3,
    kPriceUpperLimit = 5,
    kPriceLowerLimit = 6,
    kPriceMarket = 7,
};

// Shown when an order is placed for a main account.
extern const wchar_t kMainAccountOrderRefusal[];

// Lots of one instrument on the side an order closes, held with one hedge.
struct ClosableVolumes {
    int historyTotal = 0;
    int historyAvailable = 0;
    int todayTotal = 0;
    int todayAvailable = 0;
};

// The parts of an order and the pending close lots to cancel first.
struct OrderParts {
    int closeToday = 0;
    int close = 0;
    int open = 0;
    int cancelToday = 0;  // lots of pending close-today orders to cancel
    int cancelClose = 0;  // lots of pending close orders to cancel
    int Count() const { return (closeToday != 0) + (close != 0) + (open != 0); }
};

struct OrderRequest {
    const char* instrument = "";
    char direction = '0';  // '0' buy, '1' sell
    char offset = '0';     // '0' open, '1' close, '3' close today, 'a' automatic
    const wchar_t* priceText = L"";
    int volume = 0;
    char hedge = '1';
};

struct OrderPlan {
    OrderParts parts;
    int priceKind = 0;
    double price = 0;                          // 0 for a market order
    const ContractRecord* contract = nullptr;  // the desk's contract
    std::string autoSplitRecord;               // record 3017 of an automatic order, else empty
};

// The closable volumes of an order's instrument: a buy closes the short
// side, a sell the long side; only positions held with the given hedge.
ClosableVolumes CountClosable(const AccountNode& account, const char* instrument, char direction,
                              char hedge);

OrderParts SplitOrder(char offset, int volume, bool autoCancel, const ClosableVolumes& closable);

// Whether an order can still be cancelled, by its status.
bool IsCancellable(const OrderRecord& order);

// Resolves the price text of an order against the desk's contract (see
// OrderPriceKind); false with the message to show when it cannot be used.
bool ResolveOrderPrice(const ContractRecord& contract, char direction, const wchar_t* priceText,
                       int priceOffsetTicks, int* kind, double* price, std::wstring* error);

// Whether a price is a whole multiple of the tick.
bool IsTickMultiple(double price, double tick);

// "投", "套" or "保" for the hedge codes '1', '2', '3'.
const wchar_t* HedgeName(char hedge);

// The confirmation question of a planned order.
std::wstring OrderConfirmationText(const OrderRequest& request, const OrderPlan& plan);

// Everything before sending: refusals, questions through the prompt, the
// split and the price. False when the order was refused or declined; the
// account is never changed. desk is the account whose contracts carry the
// quotes (the first sub-account).
bool PlanOrder(const AccountNode& account, const AccountNode& desk, const KernelSettings& settings,
               const OrderRequest& request, OrderPrompt& prompt, OrderPlan* plan);
