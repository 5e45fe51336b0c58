#pragma once
// Decoding of the server's answer records and pushed notifications into CTP
// records and callbacks. Pure functions over one record text; the socket thread
// calls them, tests call them directly.
#include "ThostFtdcTraderApi.h"
#include "api/SessionState.h"

namespace frontapi {

struct AnswerContext {
    CThostFtdcTraderSpi* spi = nullptr;  // may be null: decode and drop
    SessionState* session = nullptr;
    bool isLastFront = true;  // the next front of the rotation would be the first again
};

// Decodes one answer record (first field A, a, P or p). Returns 0 when the
// login decoder asks the socket thread to move to the next front, else 1.
// Records of unknown function codes are ignored.
int DecodeAnswer(const char* record, AnswerContext& context);

// Decodes one pushed record (first character B, F, I, M, O, R, S or T).
void DecodeNotification(const char* record, CThostFtdcTraderSpi* spi);

}  // namespace frontapi
