#pragma once
// Notices when a sub-account's risk degree rises past one of the warning
// thresholds. Each threshold warns once on the way up and is armed again when
// the degree falls back below it. Not thread-safe.
#include <map>
#include <string>
#include <vector>

namespace tradesim {
namespace venue {

class RiskWatch {
  public:
    // Ratios of margin to equity, e.g. 0.8 and 1.0; sorted on construction.
    explicit RiskWatch(std::vector<double> thresholds);

    // True when degree lies above a threshold that the account was below at
    // its previous check; *threshold is the highest such threshold.
    bool Check(const std::string& account, double degree, double* threshold);
    const std::vector<double>& Thresholds() const { return thresholds_; }

  private:
    size_t Level(double degree) const;

    std::vector<double> thresholds_;
    std::map<std::string, size_t> levels_;
};

}  // namespace venue
}  // namespace tradesim
