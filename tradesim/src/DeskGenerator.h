#pragma once
// Larger desks for benchmarks and load tests: a deterministic set of data
// files with N sub-accounts of administrator 8001 (password 123456), their
// groups and main accounts, positions and the day's orders in proportion.
#include <string>

namespace tradesim {

constexpr int kMaxGeneratedSubAccounts = 100000;

// Writes the data files of a desk with subAccounts sub-accounts into
// directory (created when missing). Exchanges, instruments, combinations,
// sessions and the statement template are copied from sourceDirectory (the
// shipped demo data). The same arguments always write the same bytes. False
// with *error set when a file cannot be read or written or the count is out
// of range (1 to kMaxGeneratedSubAccounts).
bool GenerateDesk(const std::string& sourceDirectory, const std::string& directory, int subAccounts,
                  std::string* error);

}  // namespace tradesim
