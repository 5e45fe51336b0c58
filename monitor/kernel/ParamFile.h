#pragma once
// The program directory's param.ini (read only): refresh interval, market
// hours, trading periods, fallback trading parameters and risk formula.
#include <cstdint>
#include <string>

#include "kernel/ParamValues.h"
#include "kernel/TradingPeriods.h"

class ParamFile {
  public:
    explicit ParamFile(std::string path) : path_(std::move(path)) {}

    // [Param] QueryInterval seconds as milliseconds, at least 1000.
    uint32_t MinQueryIntervalMs() const;
    // [Time] Open / Close.
    MarketHours Hours() const;
    // [Time] Exchange1..Exchange4.
    void Periods(ExchangePeriods (&periods)[kClockExchanges]) const;
    // [Param] Trading "%c,%c,%c": margin price basis, floating-profit
    // algorithm, close-profit inclusion; "4,2,0" when missing.
    void TradingCodes(char codes[3]) const;
    // [param] RiskMethod, default 1.
    int RiskMethod() const;

  private:
    std::string path_;
};
