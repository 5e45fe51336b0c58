#pragma once
// Pieces that tests driving an API object against a server share: a callback
// recorder with a hook after each connection report (to log in again), text
// copied into a record member, and an owner that releases the API object.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "RecordingSpi.h"
#include "api/TraderApiImpl.h"

namespace testsupport {

// Records every callback and runs onConnected after each connection report.
class ConnectHookSpi : public RecordingSpi {
  public:
    void OnFrontConnected() override {
        RecordingSpi::OnFrontConnected();
        if (onConnected) {
            onConnected();
        }
    }
    std::function<void()> onConnected;
};

// Copies text into a record member, cut to the member, the rest zeroed.
template <size_t N>
void CopyText(char (&to)[N], const std::string& from) {
    const size_t n = std::min(from.size(), N - 1);
    std::memcpy(to, from.data(), n);
    std::memset(to + n, 0, N - n);
}

// Releases the API object; declare it after its callback target and servers,
// so that it goes first.
struct ReleaseApi {
    void operator()(frontapi::TraderApiImpl* api) const { api->Release(); }
};
using ApiPtr = std::unique_ptr<frontapi::TraderApiImpl, ReleaseApi>;

}  // namespace testsupport
