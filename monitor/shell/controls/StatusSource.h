#pragma once
// What the status bar shows: the four exchange clocks with their trading
// periods and the two connection states. The kernel is the source in the
// program; tests give their own.
#include <cstdint>

class TradingKernel;

class StatusSource {
  public:
    virtual ~StatusSource() = default;
    // exchange 0..3
    virtual int32_t ExchangeClock(int exchange) const = 0;  // hhmmss
    virtual bool InTradingPeriod(int exchange, bool checkWeekday) const = 0;
    virtual bool PeriodEndsSoon(int exchange) const = 0;
    virtual int32_t TradeConnectionState() const = 0;  // >= 0 connected
    virtual int32_t QuoteConnectionState() const = 0;
};

class KernelStatusSource : public StatusSource {
  public:
    explicit KernelStatusSource(const TradingKernel& kernel) : kernel_(kernel) {}
    int32_t ExchangeClock(int exchange) const override;
    bool InTradingPeriod(int exchange, bool checkWeekday) const override;
    bool PeriodEndsSoon(int exchange) const override;
    int32_t TradeConnectionState() const override;
    int32_t QuoteConnectionState() const override;

  private:
    const TradingKernel& kernel_;
};

// The clock's colour: warning outside every trading period; inside one that
// ends within 10 seconds, warning on even seconds and normal on odd ones.
bool ClockShowsWarning(bool inPeriod, bool endsSoon, int32_t clock);
