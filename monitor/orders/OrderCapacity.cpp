/*
 * Works out how many lots of an instrument an account can open on each side. OpenableVolume reads
 * quotes and the tick from the market desk's contract, and the multiplier and rates from the
 * account's own contract. It derives buy and sell prices from the price text through OrderPrices,
 * prices one lot as opening commission plus margin, and divides the available funds by that cost.
 * For single-side products, the funds of a side are raised by how far the opposite side's held
 * margin exceeds its own.
 */
#include "orders/OrderCapacity.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "ledger/FundsRules.h"
#include "ledger/MarginRules.h"
#include "orders/OrderPlan.h"

namespace {

// A zero price, meaning no quote on that side, falls back to the pre-settlement price.
int32_t OrPreSettlement(int32_t price, const QuoteRecord& quote) {
    return price != 0 ? price : quote.preSettlement;
}

// A zero limit counts as absent, and the result is clamped into int32.
int32_t WithinLimits(int64_t price, const QuoteRecord& quote) {
    if (quote.upperLimit != 0 && price > quote.upperLimit)
        price = quote.upperLimit;
    if (quote.lowerLimit != 0 && price < quote.lowerLimit)
        price = quote.lowerLimit;
    return static_cast<int32_t>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

// Buy and sell prices (x 1000) the order would be placed at.
void OrderPrices(const ContractRecord& desk, const wchar_t* priceText, int offsetTicks,
                 int32_t* buy, int32_t* sell) {
    const QuoteRecord& quote = desk.quote;
    const bool opposite = std::wcscmp(priceText, L"对手价") == 0;
    // The opposite-price text buys at the ask and sells at the bid, shifted by the offset; the
    // queue-price text swaps the sides. Example with tick 0.2 and offset 2: the step is 2 * 200 =
    // 400, so an ask of 3500000 buys at 3500400. The +0.1 keeps a tick like 0.2 * 1000 from
    // truncating to 199.
    if (opposite || std::wcscmp(priceText, L"挂单价") == 0) {
        const int32_t ask = OrPreSettlement(quote.asks[0].price, quote);
        const int32_t bid = OrPreSettlement(quote.bids[0].price, quote);
        const int64_t step =
            static_cast<int64_t>(offsetTicks) * static_cast<int64_t>(desk.priceTick * 1000 + 0.1);
        *buy = WithinLimits((opposite ? ask : bid) + step, quote);
        *sell = WithinLimits((opposite ? bid : ask) - step, quote);
        return;
    }
    // The market text and the upper-limit text both take the upper limit, or pre-settlement when
    // the limit is 0.
    if (std::wcscmp(priceText, L"市价") == 0 || std::wcscmp(priceText, L"涨停价") == 0) {
        *buy = *sell = OrPreSettlement(quote.upperLimit, quote);
        return;
    }
    if (std::wcscmp(priceText, L"跌停价") == 0) {
        *buy = *sell = OrPreSettlement(quote.lowerLimit, quote);
        return;
    }
    wchar_t* end = nullptr;
    const double number = std::wcstod(priceText, &end);
    // A typed price counts only if the whole text parses, lies in [1e-7, 2e6) and passes
    // IsTickMultiple; otherwise both sides use pre-settlement.
    const bool usable = end != priceText && *end == L'\0' && std::isfinite(number) &&
                        number >= 1e-7 && number < 2e6 && IsTickMultiple(number, desk.priceTick);
    *buy = *sell = usable ? static_cast<int32_t>(std::lround(number * 1000)) : quote.preSettlement;
}

// A cost under 0.001 gives 0 lots rather than a huge quotient. Otherwise the truncated count is
// clamped into 0..1e9; for example, funds 10000 at cost 3000 give 3.
int Lots(double funds, double cost) {
    if (cost < 0.001)
        return 0;
    const double lots = std::trunc(funds / cost);
    return lots < 0 ? 0 : lots > 1e9 ? 1000000000 : static_cast<int>(lots);
}

}  // namespace

bool MarginRatesKnown(const RateBlock& rates) {
    return rates.longByMoney != 0 || rates.longPerLot != 0 || rates.shortByMoney != 0 ||
           rates.shortPerLot != 0;
}

bool CommissionRatesKnown(const CommissionBlock& rates) {
    return rates.openByMoney != 0 || rates.openPerLot != 0 || rates.closeByMoney != 0 ||
           rates.closePerLot != 0 || rates.closeTodayByMoney != 0 || rates.closeTodayPerLot != 0;
}

OpenableLots OpenableVolume(const LedgerContext& context, const AccountNode& account,
                            const char* instrument, const wchar_t* priceText,
                            const KernelSettings& settings) {
    OpenableLots lots;
    const ContractRecord* desk =
        context.market != nullptr ? context.market->QuoteContract(instrument) : nullptr;
    const ContractRecord* own = FindContract(account, instrument);
    // The hedge flag '1'..'3' maps to index 0..2, and any other character gives no lots.
    const int hedge = settings.hedgec - '1';
    if (desk == nullptr || own == nullptr || priceText == nullptr || hedge < 0 || hedge > 2) {
        return lots;
    }
    const RateBlock& margins = own->accountMargins[hedge];
    const CommissionBlock& commission = own->commission;
    if (!MarginRatesKnown(margins) || !CommissionRatesKnown(commission))
        return lots;

    int32_t buy = 0;
    int32_t sell = 0;
    // Only priceOffsetM serves as the tick offset here.
    OrderPrices(*desk, priceText, settings.priceOffsetM, &buy, &sell);
    const double multiple = own->volumeMultiple;
    const double buyPrice = buy / 1000.0;
    const double sellPrice = sell / 1000.0;
    // The margin is valued as the ledger values a pending order's.
    const double sellCost =
        multiple * sellPrice * commission.openByMoney + commission.openPerLot +
        MarginPrice(context, desk, sellPrice) * margins.shortByMoney * multiple +
        margins.shortPerLot;
    const double buyCost = multiple * buyPrice * commission.openByMoney + commission.openPerLot +
                           MarginPrice(context, desk, buyPrice) * margins.longByMoney * multiple +
                           margins.longPerLot;
    SideMargins held;
    if (IsSingleSide(own))
        held = ProductMargins(context, account, own->productName);
    const double available = account.funds.available;
    // Example: with available 10000, long margin 3000 and short 1000, the sell side may spend
    // 12000 and the buy side 10000.
    lots.sell = Lots(available + std::max(0.0, held.longMargin - held.shortMargin), sellCost);
    lots.buy = Lots(available + std::max(0.0, held.shortMargin - held.longMargin), buyCost);
    return lots;
}
