#pragma once
// What the API object remembers about the current login. Written by the login
// decoder on the socket thread, read by caller threads and the local task
// thread, hence the lock.
#include <cstring>
#include <mutex>

namespace frontapi {

struct SessionState {
    char macText[24] = {};  // adapter address, fixed at creation
    char tradingDay[16] = {};
    char loginUserID[16] = {};
    char investorName[16] = {};
    char loginScope[16] = {};
    char loginFailureText[128] = {};
    mutable std::mutex mutex;

    // Copies one member under the lock (dest must be as large as the member).
    template <size_t N>
    void Read(const char (&member)[N], char (&dest)[N]) const {
        std::lock_guard<std::mutex> lock(mutex);
        std::memcpy(dest, member, N);
    }
};

}  // namespace frontapi
