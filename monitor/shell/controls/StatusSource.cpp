// The kernel as the status bar's source, and the clock colour rule.
#include "shell/controls/StatusSource.h"

#include "kernel/TradingKernel.h"

int32_t KernelStatusSource::ExchangeClock(int exchange) const {
    // An exchange outside 0..kClockExchanges-1 reads as clock 0.
    if (exchange < 0 || exchange >= kClockExchanges) {
        return 0;
    }
    return kernel_.Clocks().exchangeClock[exchange];
}

bool KernelStatusSource::InTradingPeriod(int exchange, bool checkWeekday) const {
    return kernel_.IsInTradingPeriod(exchange, checkWeekday);
}

bool KernelStatusSource::PeriodEndsSoon(int exchange) const {
    return kernel_.PeriodEndsSoon(exchange);
}

int32_t KernelStatusSource::TradeConnectionState() const {
    return kernel_.tradeConnState;
}
int32_t KernelStatusSource::QuoteConnectionState() const {
    return kernel_.quoteConnState;
}

bool ClockShowsWarning(bool inPeriod, bool endsSoon, int32_t clock) {
    if (!inPeriod) {
        return true;
    }
    if (endsSoon) {
        // Example: 093058 is even and shows the warning colour; 093059 shows the normal colour.
        return clock % 2 == 0;  // the seconds' parity: the clock blinks
    }
    return false;
}
