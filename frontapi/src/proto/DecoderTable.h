#pragma once
// Answer decoders by function code. The table is split by the kind of answer
// (login and administration / trading records) so each lives beside its decoders.
#include <cstddef>

#include "proto/Answers.h"

namespace frontapi {

// Returns 0 only for a login refusal that moves to the next front, else 1.
using AnswerDecoder = int (*)(const char* record, char flag, AnswerContext& context);

struct DecoderEntry {
    int code;
    AnswerDecoder decode;
};

extern const DecoderEntry kAdminDecoders[];
extern const size_t kAdminDecoderCount;
extern const DecoderEntry kTradingDecoders[];
extern const size_t kTradingDecoderCount;

}  // namespace frontapi
