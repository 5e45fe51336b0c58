#pragma once
// A failed check of a file reader's target: the message, then abort, so that
// libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

inline void Expect(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzzsupport
