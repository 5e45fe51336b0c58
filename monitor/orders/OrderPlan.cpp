/*
 * Plans a manual order before anything is sent. PlanOrder refuses a main account and malformed
 * requests, counts the closable lots with CountClosable, splits the volume with SplitOrder, finds
 * the desk's contract and resolves the price text with ResolveOrderPrice. It then asks the prompt,
 * in this order, about the per-order volume limit, the distance to the last price, the bid/ask
 * spread and the final confirmation; any No ends the plan with false. Quote prices are integers in
 * thousandths of a price unit and become doubles by dividing by 1000. The plan keeps the split,
 * the price kind and price, the contract pointer and, for an automatic order, a text record.
 */
#include "orders/OrderPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Identifiers and numbers are ASCII: widening them byte by byte is exact.
std::wstring Widen(const char* text) {
    std::wstring wide;
    for (; *text != '\0'; ++text) {
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    }
    return wide;
}

// The format receives a precision argument (as in "%.*f") only when decimals is 0 or more; the
// default -1 formats the value alone. snprintf truncates any text longer than the 63 characters
// the buffer holds.
std::wstring FormatNumber(const char* format, double value, int decimals = -1) {
    char buffer[64];
    if (decimals >= 0) {
        std::snprintf(buffer, sizeof buffer, format, decimals, value);
    } else {
        std::snprintf(buffer, sizeof buffer, format, value);
    }
    return Widen(buffer);
}

std::wstring Int(int value) {
    return std::to_wstring(value);
}

// Price decimals as the contract states them, kept to a sane range.
int Decimals(const ContractRecord& contract) {
    // The value is cast, then clamped: a stated 12 shows 10 places and a negative value shows
    // none.
    return std::clamp(static_cast<int>(contract.priceDecimals), 0, 10);
}

int TickThousandths(const ContractRecord& contract) {
    // Gives the tick in thousandths, the unit of quote prices. The added 0.1 keeps a tick such as
    // 0.2, stored as 0.19999…, from truncating to 199 instead of 200.
    return static_cast<int>(contract.priceTick * 1000 + 0.1);
}

// Moves a quote price (x 1000) by whole ticks, then keeps it inside the
// limits that are set.
int32_t OffsetWithinLimits(const ContractRecord& contract, int32_t price, char direction,
                           int offsetTicks) {
    // A zero offset returns the price untouched, even outside the limits. Example: a buy at 4000
    // (4.000) with a 0.2 tick and 2 ticks gives 4000 + 2*200 = 4400; a sell gives 3600.
    if (offsetTicks != 0) {
        const int64_t step = static_cast<int64_t>(offsetTicks) * TickThousandths(contract);
        int64_t moved = direction == '0' ? price + step : price - step;
        // The value is widened to 64 bits so that a large offset cannot overflow before it is
        // clamped to the int32 range.
        moved = std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX);
        price = static_cast<int32_t>(moved);
        const QuoteRecord& quote = contract.quote;
        // A limit of 0 counts as not set and is skipped.
        if (quote.upperLimit != 0 && price > quote.upperLimit)
            price = quote.upperLimit;
        if (quote.lowerLimit != 0 && price < quote.lowerLimit)
            price = quote.lowerLimit;
    }
    return price;
}

// Whole ticks between two prices, as the limit questions count them.
int TicksBetween(double a, double b, double tick) {
    // The 1e-6 keeps a gap of a whole number of ticks, such as 0.6/0.2 = 2.9999…, from truncating
    // to one tick short.
    return static_cast<int>(std::fabs(a - b) / tick + 1e-6);
}

const wchar_t* SideWord(char direction) {
    return direction == '0' ? L"买" : L"卖";
}

bool IsCombination(const ContractRecord& contract) {
    // Only contracts of this class may carry a price of zero or less in ResolveOrderPrice.
    return contract.productClass == '3';
}

}  // namespace

const wchar_t kMainAccountOrderRefusal[] = L"不允许直接使用主账号下单。  ";

const wchar_t* HedgeName(char hedge) {
    switch (hedge) {
        case '2':
            return L"套";
        case '3':
            return L"保";
        default:
            return L"投";
    }
}

ClosableVolumes CountClosable(const AccountNode& account, const char* instrument, char direction,
                              char hedge) {
    ClosableVolumes closable;
    // A buy closes positions with direction '3' and a sell closes those with direction '2'.
    const char side = direction == '0' ? '3' : '2';
    for (const PositionRecord& position : account.positions) {
        if (position.direction != side || position.hedge != hedge ||
            std::strcmp(position.instrument, instrument) != 0) {
            continue;
        }
        // Frozen lots are held by pending close orders; only the remainder can be closed now.
        const int available = position.volume - position.frozen;
        // dateKind 2 marks today's lots; any other value counts as history.
        if (position.dateKind == 2) {
            closable.todayTotal += position.volume;
            closable.todayAvailable += available;
        } else {
            closable.historyTotal += position.volume;
            closable.historyAvailable += available;
        }
    }
    return closable;
}

OrderParts SplitOrder(char offset, int volume, bool autoCancel, const ClosableVolumes& closable) {
    OrderParts parts;
    // '0' opens the whole volume. '1' and '3' close all of it as history or today lots and, with
    // autoCancel, ask to cancel the shortfall of available lots. Any other offset leaves every
    // part at zero. Cancel counts may come out zero or negative; BuildOrderTasks only acts on
    // values of 1 or more.
    switch (offset) {
        case '0':
            parts.open = volume;
            break;
        case '1':
            parts.close = volume;
            if (autoCancel)
                parts.cancelClose = volume - closable.historyAvailable;
            break;
        case '3':
            parts.closeToday = volume;
            if (autoCancel)
                parts.cancelToday = volume - closable.todayAvailable;
            break;
        // Automatic: today's lots are closed first, then history lots, and the rest is opened.
        // With autoCancel the totals are used and the frozen part becomes lots to cancel; without
        // it only available lots are closed.
        case 'a': {
            int rest = volume;
            if (autoCancel) {
                // Example: volume 10, todayTotal 5, todayAvailable 3, historyTotal 2,
                // historyAvailable 2. This gives closeToday 5 with cancelToday 2, rest 5, close 2
                // with cancelClose 0, and open 3.
                if (closable.todayTotal >= 1) {
                    parts.closeToday = std::min(rest, closable.todayTotal);
                    parts.cancelToday = parts.closeToday - closable.todayAvailable;
                }
                rest -= parts.closeToday;
                if (closable.historyTotal > 0) {
                    parts.close = std::min(rest, closable.historyTotal);
                    parts.cancelClose = parts.close - closable.historyAvailable;
                }
            } else {
                // Example: volume 10, todayAvailable 3, historyAvailable 4. This gives closeToday
                // 3, rest 7, close 4 and open 3.
                if (closable.todayAvailable >= 1) {
                    parts.closeToday = std::min(rest, closable.todayAvailable);
                }
                rest -= parts.closeToday;
                if (closable.historyAvailable > 0) {
                    parts.close = std::min(rest, closable.historyAvailable);
                }
            }
            // rest already excludes closeToday, so open is whatever neither close part took.
            parts.open = rest - parts.close;
            break;
        }
        default:
            break;
    }
    return parts;
}

bool IsCancellable(const OrderRecord& order) {
    // The task engine reads '0' as fully traded and '5' as cancelled, so neither can be cancelled.
    // '4' can be cancelled unless its submit status is also '4'. Any other status is taken as
    // still working.
    switch (order.orderStatus) {
        case '4':
            return order.submitStatus != '4';
        case '0':
        case '5':
            return false;
        default:
            return true;
    }
}

bool IsTickMultiple(double price, double tick) {
    if (!(tick > 0))
        return true;  // a contract without a tick takes any price
    const double magnitude = std::fabs(price);
    // floor, nudged by 1e-7, counts the whole ticks, and a remainder under 1e-4 passes. Example
    // with tick 0.05: 3.15 is 63 ticks with no remainder and passes; 3.17 leaves 0.02 and fails.
    // The sign is ignored, so negative prices are checked the same way.
    const double ticks = std::floor(magnitude / tick + 1e-7);
    return std::fabs(magnitude - ticks * tick) < 1e-4;
}

bool ResolveOrderPrice(const ContractRecord& contract, char direction, const wchar_t* priceText,
                       int priceOffsetTicks, int* kind, double* price, std::wstring* error) {
    const QuoteRecord& quote = contract.quote;
    const bool buy = direction == '0';
    // Each named price word is compared whole; any other text must parse as a number.
    if (std::wcscmp(priceText, L"市价") == 0) {
        *kind = kPriceMarket;
        *price = 0;
        return true;
    }
    const bool opposite = std::wcscmp(priceText, L"对手价") == 0;
    if (opposite || std::wcscmp(priceText, L"挂单价") == 0) {
        // The opposite price of a buy is the ask, its queue price the bid.
        const bool needsAsk = opposite == buy;
        // Likewise, a sell at the opposite price and a buy at the queue price read bids[0]. An
        // empty side (0) cannot be priced.
        const int32_t value = needsAsk ? quote.asks[0].price : quote.bids[0].price;
        if (value == 0) {
            *error = needsAsk ? L"卖一价为 0 ，请手动设定下单价格。"
                              : L"买一价为 0 ，请手动设定下单价格。";
            return false;
        }
        *kind = opposite ? kPriceOpposite : kPriceQueue;
        *price = OffsetWithinLimits(contract, value, direction, priceOffsetTicks) / 1000.0;
        return true;
    }
    if (std::wcscmp(priceText, L"涨停价") == 0 || std::wcscmp(priceText, L"跌停价") == 0) {
        // Once one of the two words has matched, their first characters are enough to tell them
        // apart.
        const bool upper = priceText[0] == L'涨';
        const int32_t value = upper ? quote.upperLimit : quote.lowerLimit;
        if (value == 0) {
            *error =
                upper ? L"涨停价为 0 ，请手动设定下单价格。" : L"跌停价为 0 ，请手动设定下单价格。";
            return false;
        }
        *kind = upper ? kPriceUpperLimit : kPriceLowerLimit;
        *price = value / 1000.0;
        return true;
    }
    wchar_t* end = nullptr;
    const double number = std::wcstod(priceText, &end);
    // The whole text must be consumed, so "12.5x" or an empty text is refused, as are infinities
    // and NaN.
    if (end == priceText || *end != L'\0' || !std::isfinite(number)) {
        *error = L"请填入正确的下单价格。  ";
        return false;
    }
    // The tick test runs before the sign test, so a wrong multiple is reported even for a price of
    // zero or less.
    if (!IsTickMultiple(number, contract.priceTick)) {
        // The tick is shown with the contract's decimals.
        *error = L"下单价格应为 " + FormatNumber("%.*f", contract.priceTick, Decimals(contract)) +
                 L" 的倍数。  ";
        return false;
    }
    // Zero, negative and near-zero prices are refused except on combination contracts.
    if (number <= 1e-4 && !IsCombination(contract)) {
        *error = L"请填入正确的下单价格。  ";
        return false;
    }
    *kind = kPriceFixed;
    *price = number;
    return true;
}

std::wstring OrderConfirmationText(const OrderRequest& request, const OrderPlan& plan) {
    // A market order shows its word; every other price is formatted with the contract's decimals,
    // so plan.contract must be set.
    const std::wstring priceText = plan.priceKind == kPriceMarket
                                       ? std::wstring(L"市价")
                                       : FormatNumber("%.*f", plan.price, Decimals(*plan.contract));
    const std::wstring tail =
        L"价格: " + priceText + L"，" + HedgeName(request.hedge) + L"，确认吗？  ";
    const std::wstring instrument = Widen(request.instrument);
    // An automatic order lists each nonzero part in the order closeToday, close, open, each
    // prefixed with the side word, before the shared tail.
    if (request.offset == 'a') {
        const wchar_t* side = SideWord(request.direction);
        std::wstring text = instrument + L" ";
        if (plan.parts.closeToday > 0)
            text += side + (L"平今" + Int(plan.parts.closeToday) + L"手 ");
        if (plan.parts.close > 0)
            text += side + (L"平" + Int(plan.parts.close) + L"手 ");
        if (plan.parts.open > 0)
            text += side + (L"开" + Int(plan.parts.open) + L"手 ");
        return text + tail;
    }
    // Offset '3' and any other value fall through to the close-today word.
    const wchar_t* offsetWord = request.offset == '0'   ? L"开仓"
                                : request.offset == '1' ? L"平仓"
                                                        : L"平今";
    return instrument + L" " + (request.direction == '0' ? L"买入" : L"卖出") + L" " + offsetWord +
           L" " + Int(request.volume) + L"手 " + tail;
}

bool PlanOrder(const AccountNode& account, const AccountNode& desk, const KernelSettings& settings,
               const OrderRequest& request, OrderPrompt& prompt, OrderPlan* plan) {
    // Account id 0 is the main account and is refused with a message; the task engine refuses its
    // tasks with the same text.
    if (account.id == 0) {
        prompt.ShowError(kMainAccountOrderRefusal);
        return false;
    }
    // Malformed requests are refused silently. strchr also finds the terminating '\0' of "013a",
    // which is why offset is checked against '\0' separately.
    if (request.instrument == nullptr || request.instrument[0] == '\0' ||
        (request.direction != '0' && request.direction != '1') ||
        std::strchr("013a", request.offset) == nullptr || request.offset == '\0' ||
        request.volume < 1 || request.priceText == nullptr) {
        return false;
    }
    *plan = OrderPlan{};
    // The lots of the hedge the order closes (a position's own), not of the default hedge.
    const ClosableVolumes closable =
        CountClosable(account, request.instrument, request.direction, request.hedge);
    plan->parts = SplitOrder(request.offset, request.volume, settings.autoCancel != 0, closable);
    const OrderParts& parts = plan->parts;
    const int limit = settings.maxVolumePerOrder;
    // The limit applies to each part separately, not to their sum, while the question shows the
    // whole volume. Example: with limit 5, volume 8 split into 3 close and 5 open asks nothing; a
    // 6-lot open part asks.
    if (limit > 0 && (parts.open > limit || parts.close > limit || parts.closeToday > limit) &&
        !prompt.Confirm(L"下单数量（" + Int(request.volume) + L"手）超过限制，是否继续？")) {
        return false;
    }
    // Quotes are read from the desk's copy of the contract. An unknown instrument is refused
    // without a message, and only after the volume question may already have been asked.
    plan->contract = FindContract(desk, request.instrument);
    if (plan->contract == nullptr)
        return false;
    const ContractRecord& contract = *plan->contract;
    std::wstring error;
    if (!ResolveOrderPrice(contract, request.direction, request.priceText, settings.priceOffsetM,
                           &plan->priceKind, &plan->price, &error)) {
        prompt.ShowError(error);
        return false;
    }
    const double tick = contract.priceTick;
    const QuoteRecord& quote = contract.quote;
    // A market order has no price to hold against the last one.
    if (settings.maxOrderPriceOffset > 0 && tick > 0 && plan->priceKind != kPriceMarket) {
        // The limit is counted in ticks. Example: tick 0.2, limit 5, last 100.0; a price of 101.2
        // is 6 ticks away and triggers the question.
        const double last = quote.last / 1000.0;
        if (std::fabs(plan->price - last) > settings.maxOrderPriceOffset * tick &&
            !prompt.Confirm(L"下单价格超过最新价 " + Int(TicksBetween(plan->price, last, tick)) +
                            L" 个价位，已达到限制。是否继续？")) {
            return false;
        }
    }
    // Unlike the last-price check, this check also runs for market orders.
    if (settings.maxOrderBSOffset > 0 && tick > 0) {
        const double ask = quote.asks[0].price / 1000.0;
        const double bid = quote.bids[0].price / 1000.0;
        if (std::fabs(ask - bid) > settings.maxOrderBSOffset * tick &&
            !prompt.Confirm(L"买一价与卖一价之差为 " + Int(TicksBetween(ask, bid, tick)) +
                            L" 个价位，已达到限制。是否继续下单？")) {
            return false;
        }
    }
    // With noConfirm at 0 the final question is always asked.
    if (settings.noConfirm == 0 && !prompt.Confirm(OrderConfirmationText(request, *plan))) {
        return false;
    }
    if (request.offset == 'a') {
        // The fields are instrument|direction|hedge|price to 3
        // decimals|volume|closeToday|close|open. snprintf truncates a record longer than 159
        // characters.
        char record[160];
        std::snprintf(record, sizeof record, "%s|%c|%c|%.3f|%i|%i|%i|%i", request.instrument,
                      request.direction, request.hedge, plan->price, request.volume,
                      parts.closeToday, parts.close, parts.open);
        plan->autoSplitRecord = record;
    }
    return true;
}
