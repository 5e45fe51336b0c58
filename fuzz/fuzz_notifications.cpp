// One pushed record through the notification decoder, with a callback target
// that reads all it gets, and once more without a target.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "ReadingSpi.h"
#include "proto/Answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzInput input(data, size);
    const std::unique_ptr<char[]> record = fuzzsupport::ExactCString(input.Rest());
    fuzzsupport::ReadingSpi spi;
    frontapi::DecodeNotification(record.get(), &spi);
    if (spi.Calls() > 1) {
        fuzzsupport::Fail("one record raised more than one callback");
    }
    frontapi::DecodeNotification(record.get(), nullptr);
    return 0;
}
