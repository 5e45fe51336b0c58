// One answer record through the answer dispatch and every answer decoder, with
// a callback target that reads all it gets.
// Both rotation positions: on a front that is not the last, a login refusal
// asks for the next front instead of raising the callback.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "ReadingSpi.h"
#include "api/SessionState.h"
#include "proto/Answers.h"

namespace {

void CheckSession(const frontapi::SessionState& s) {
    using fuzzsupport::CheckText;
    CheckText("tradingDay", s.tradingDay, sizeof s.tradingDay);
    CheckText("loginUserID", s.loginUserID, sizeof s.loginUserID);
    CheckText("investorName", s.investorName, sizeof s.investorName);
    CheckText("loginScope", s.loginScope, sizeof s.loginScope);
    CheckText("loginFailureText", s.loginFailureText, sizeof s.loginFailureText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzInput input(data, size);
    const std::unique_ptr<char[]> record = fuzzsupport::ExactCString(input.Rest());
    for (bool isLastFront : {false, true}) {
        fuzzsupport::ReadingSpi spi;
        frontapi::SessionState session;
        frontapi::AnswerContext context;
        context.spi = &spi;
        context.session = &session;
        context.isLastFront = isLastFront;
        const int result = frontapi::DecodeAnswer(record.get(), context);
        if (result != 0 && result != 1) {
            fuzzsupport::Fail("DecodeAnswer result");
        }
        // Asking for the next front is the silent path: no callback.
        if (result == 0 && (isLastFront || spi.Calls() != 0)) {
            fuzzsupport::Fail("next front asked with a callback or on the last front");
        }
        CheckSession(session);
        // Without a callback target the decoders still run.
        frontapi::AnswerContext silent;
        silent.session = &session;
        silent.isLastFront = isLastFront;
        if (frontapi::DecodeAnswer(record.get(), silent) != result) {
            fuzzsupport::Fail("DecodeAnswer differs without a callback target");
        }
        CheckSession(session);
    }
    return 0;
}
