#pragma once
// poll() on one descriptor that sits out signal interruptions: libFuzzer's
// time-out alarm (SIGALRM) interrupts a blocking call in whichever thread it
// hits, and an interrupted wait must not pass for a peer that went quiet.
#include <poll.h>

#include <cerrno>
#include <chrono>

namespace fuzzsupport {

// Like poll(): > 0 ready (revents in *revents when given), 0 time-out, < 0 error.
inline int WaitFd(int fd, short events, int timeoutMs, short* revents = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{};
        p.fd = fd;
        p.events = events;
        const int n = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (revents != nullptr) {
            *revents = p.revents;
        }
        return n;
    }
}

}  // namespace fuzzsupport
