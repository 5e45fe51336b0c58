#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int kPollMs = 20;  // how often the threads look at their stop flag

// Milliseconds on the monotonic clock, used only for deadlines so wall-clock changes cannot
// shorten or stretch a wait; e.g. tv_sec 12 and tv_nsec 345678901 give 12345.
std::int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Listening socket on 127.0.0.1 with a kernel-chosen port.
int ListenLoopback(std::uint16_t* port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sin;
    // Binding port 0 lets the kernel pick a free port; getsockname reads it back into sin, and
    // ntohs turns it into host order for *port. Any failure closes the socket and returns -1 with
    // *port untouched.
    if (bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(sin.sin_port);
    return fd;
}

// Loops because send may write fewer bytes than asked; EINTR retries, while 0 or any other error
// returns false. MSG_NOSIGNAL makes a write to a peer that hung up fail with an error instead of
// raising SIGPIPE in the test process.
bool SendEverything(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t n = send(fd, data, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// ---- EchoServer ----

EchoServer::~EchoServer() {
    Stop();
}

bool EchoServer::Start() {
    if (listener_ >= 0) {
        return false;
    }
    listener_ = ListenLoopback(&port_);
    if (listener_ < 0) {
        return false;
    }
    // Cleared before the thread starts so a server stopped earlier can start again; Stop has
    // already reset listener_ to -1.
    stop_ = false;
    thread_ = std::thread(&EchoServer::Run, this);
    return true;
}

void EchoServer::Stop() {
    // Setting the flag first lets Run leave its loop within one poll period; the listener is
    // closed only after the join, so the thread never polls a closed descriptor.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listener_ >= 0) {
        close(listener_);
        listener_ = -1;
    }
}

void EchoServer::Run() {
    // Slot 0 is always the listener and clients start at index 1, which both loops below rely on.
    std::vector<pollfd> fds;
    fds.push_back(pollfd{listener_, POLLIN, 0});
    while (!stop_) {
        for (pollfd& p : fds) {
            p.revents = 0;
        }
        int n = poll(fds.data(), fds.size(), kPollMs);
        // A time-out or EINTR gives n <= 0 and just goes round to recheck stop_.
        if (n <= 0) {
            continue;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                ++accepted_;
                // The new client is first served on the next pass: the loop below reaches it now,
                // but its revents is 0.
                fds.push_back(pollfd{client, POLLIN, 0});
            }
        }
        // i advances only when the entry stays, because erase shifts the next client into slot i.
        for (std::size_t i = 1; i < fds.size();) {
            bool drop = false;
            // Hangup and error also go through recv, which then returns 0 or -1 and marks the
            // client for dropping. One recv of up to 4096 bytes is echoed back in full before the
            // next client is served.
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                char buffer[4096];
                ssize_t got = recv(fds[i].fd, buffer, sizeof buffer, 0);
                drop =
                    got <= 0 || !SendEverything(fds[i].fd, buffer, static_cast<std::size_t>(got));
            }
            if (drop) {
                close(fds[i].fd);
                fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // Index 0 is skipped because Stop closes the listener after the join.
    for (std::size_t i = 1; i < fds.size(); ++i) {
        close(fds[i].fd);
    }
}

// ---- ScriptedPeer ----

ScriptedPeer::~ScriptedPeer() {
    Stop();
}

ScriptedPeer& ScriptedPeer::Read(std::size_t count) {
    // Steps only append; nothing runs until Start, and the thread reads steps_ without the lock,
    // so the whole script must be built before Start.
    steps_.push_back(Step{StepKind::kRead, count, std::string()});
    return *this;
}

ScriptedPeer& ScriptedPeer::ReadUntil(const std::string& terminator) {
    steps_.push_back(Step{StepKind::kReadUntil, 0, terminator});
    return *this;
}

ScriptedPeer& ScriptedPeer::Send(const std::string& bytes) {
    steps_.push_back(Step{StepKind::kSend, 0, bytes});
    return *this;
}

// The string is built from the iterator range, so zero bytes and any other values pass through
// unchanged.
ScriptedPeer& ScriptedPeer::Send(const std::vector<std::uint8_t>& bytes) {
    return Send(std::string(bytes.begin(), bytes.end()));
}

ScriptedPeer& ScriptedPeer::Close() {
    steps_.push_back(Step{StepKind::kClose, 0, std::string()});
    return *this;
}

bool ScriptedPeer::Start() {
    if (listener_ >= 0) {
        return false;
    }
    listener_ = ListenLoopback(&port_);
    if (listener_ < 0) {
        return false;
    }
    thread_ = std::thread(&ScriptedPeer::Run, this);
    return true;
}

// Checks done_ every kPollMs rather than waiting on a signal, so it may return up to about 20 ms
// after the script ends; with timeoutMs 0 or less it returns true only if done_ is already set.
bool ScriptedPeer::WaitDone(int timeoutMs) {
    std::int64_t deadline = NowMs() + timeoutMs;
    while (!done_) {
        if (NowMs() >= deadline) {
            return false;
        }
        timespec ts{0, kPollMs * 1000000L};
        nanosleep(&ts, nullptr);
    }
    return true;
}

void ScriptedPeer::Stop() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listener_ >= 0) {
        close(listener_);
        listener_ = -1;
    }
}

// Returns a copy under the lock, since the peer thread appends to received_ in ReadSome.
std::string ScriptedPeer::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<std::uint8_t> ScriptedPeer::ReceivedBytes() const {
    std::string text = Received();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Waits for data in kPollMs slices until stepTimeoutMs_ after this call, so each call starts a
// fresh time-out; e.g. a Read of 10000 bytes arriving in three chunks may take up to three
// time-outs. Returns false on stop, time-out, poll error, peer close (recv 0) or recv error; on
// success the bytes are appended to received_ before returning.
bool ScriptedPeer::ReadSome(int fd, char* buffer, std::size_t capacity, std::size_t* got) {
    std::int64_t deadline = NowMs() + stepTimeoutMs_;
    while (!stop_ && NowMs() < deadline) {
        pollfd p{fd, POLLIN, 0};
        int n = poll(&p, 1, kPollMs);
        if (n < 0 && errno != EINTR) {
            return false;
        }
        if (n <= 0) {
            continue;
        }
        ssize_t r = recv(fd, buffer, capacity, 0);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            return false;
        }
        *got = static_cast<std::size_t>(r);
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buffer, *got);
        return true;
    }
    return false;
}

bool ScriptedPeer::RunStep(int fd, const Step& step) {
    switch (step.kind) {
        case StepKind::kRead: {
            std::size_t left = step.count;
            char buffer[4096];
            while (left > 0) {
                std::size_t got = 0;
                // Each call asks for at most what the step still owes, so bytes meant for a later
                // step are never taken; e.g. count 5000 reads up to 4096, then the remaining 904
                // or fewer.
                if (!ReadSome(fd, buffer, left < sizeof buffer ? left : sizeof buffer, &got)) {
                    return false;
                }
                left -= got;
            }
            return true;
        }
        case StepKind::kReadUntil: {
            // Byte by byte, so nothing after the terminator is taken.
            std::string seen;
            // Stops as soon as seen ends with the terminator, e.g. "\r\n"; with an empty
            // terminator the condition is false at once and nothing is read.
            while (seen.size() < step.bytes.size() ||
                   seen.compare(seen.size() - step.bytes.size(), step.bytes.size(), step.bytes) !=
                       0) {
                char c = 0;
                std::size_t got = 0;
                if (!ReadSome(fd, &c, 1, &got)) {
                    return false;
                }
                seen.push_back(c);
            }
            return true;
        }
        case StepKind::kSend:
            return SendEverything(fd, step.bytes.data(), step.bytes.size());
        case StepKind::kClose:
            return true;
    }
    return false;
}

// Waits for one connection while checking stop_; a Stop before any client connects sets done_
// without running the script and leaves failed_ false.
void ScriptedPeer::Run() {
    int fd = -1;
    while (!stop_ && fd < 0) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, kPollMs) == 1) {
            fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        }
    }
    if (fd < 0) {
        done_ = true;
        return;
    }
    ++accepted_;
    bool closed = false;
    // A Close step closes the socket here and ends the script; any steps after it are ignored.
    for (const Step& step : steps_) {
        if (step.kind == StepKind::kClose) {
            close(fd);
            closed = true;
            break;
        }
        if (!RunStep(fd, step)) {
            // A failed Send ends the script without marking failure, while a failed read sets
            // failed_.
            failed_ = step.kind != StepKind::kSend;
            break;
        }
    }
    // done_ is set before the connection is held, so WaitDone returns while the socket stays open.
    done_ = true;
    if (!closed) {
        while (!stop_) {  // hold the connection for the test
            timespec ts{0, kPollMs * 1000000L};
            nanosleep(&ts, nullptr);
        }
        close(fd);
    }
}

}  // namespace testsupport
