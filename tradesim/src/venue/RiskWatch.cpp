/*
 * Keeps, per account, how many of the sorted thresholds its last degree reached, and reports a
 * rise when a new check reaches more of them.
 */
#include "venue/RiskWatch.h"

#include <algorithm>

namespace tradesim {
namespace venue {

RiskWatch::RiskWatch(std::vector<double> thresholds) : thresholds_(std::move(thresholds)) {
    std::sort(thresholds_.begin(), thresholds_.end());
    thresholds_.erase(std::unique(thresholds_.begin(), thresholds_.end()), thresholds_.end());
}

size_t RiskWatch::Level(double degree) const {
    size_t level = 0;
    while (level < thresholds_.size() && degree >= thresholds_[level]) {
        ++level;
    }
    return level;
}

bool RiskWatch::Check(const std::string& account, double degree, double* threshold) {
    const size_t level = Level(degree);
    // An unseen account starts at level 0; with thresholds 0.8 and 1.0, a first degree of 1.2
    // gives level 2 and *threshold 1.0.
    size_t& previous = levels_[account];
    const bool rose = level > previous;
    previous = level;
    if (rose && threshold != nullptr) {
        *threshold = thresholds_[level - 1];
    }
    return rose;
}

}  // namespace venue
}  // namespace tradesim
