#pragma once
// Pieces the session's files share: failure texts of answers and the codes
// and path lengths of the records the kernel reads.
#include <cstddef>
#include <string>

#include "ThostFtdcUserApiStruct.h"

namespace tradebridge {

// Temporary file paths the kernel reads from a 32-byte field (settlement)
// or from a whole path (investor and funds events).
constexpr size_t kShortPathLength = 31;
constexpr size_t kLongPathLength = 259;

// The service's message of a failed answer, or "fallback (number)" when it
// gave none; fallback when there is no answer information at all.
std::string ErrorText(const CThostFtdcRspInfoField* info, const char* fallback);
bool Failed(const CThostFtdcRspInfoField* info);
// The hedge code of a request: arbitrage and hedge as they are, else speculation.
char HedgeCode(char hedge);

}  // namespace tradebridge
