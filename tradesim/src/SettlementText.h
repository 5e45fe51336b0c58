#pragma once
// Settlement statements: the text for an account and a day (or a month), and
// its cutting into answer pieces.
#include <string>
#include <vector>

#include "DeskState.h"

namespace tradesim {

// The statement of the target's accounts for date (yyyymmdd or yyyymm) from
// the data's template: a past trading day shows its end-of-day record, the
// trading day its live state, a month the sum of its days. Empty for a day or
// month without a statement.
std::string SettlementStatement(const DeskState& state, const Target& target,
                                const std::string& date);

// Cuts a GBK text into pieces of at most maxBytes bytes, at a line end where
// one lies in the piece and never inside a double-byte character.
std::vector<std::string> CutPieces(const std::string& text, size_t maxBytes);

}  // namespace tradesim
