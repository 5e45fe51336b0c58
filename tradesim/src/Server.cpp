/*
 * Accepts TCP connections and runs each one as a Session on its own thread. Start loads the RSA
 * key, binds and listens, creates a non-blocking wake pipe and launches AcceptLoop. Stop writes to
 * the pipe to end that loop, drops the live sessions and joins their threads. Sessions live in a
 * std::list guarded by sessionsMutex_, each entry holding its thread and a finished flag set when
 * Run returns. AcceptLoop reaps finished entries after every poll, and the list keeps entry
 * addresses stable, which the session threads rely on.
 */
#include "Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "RequestHandler.h"

namespace tradesim {

Server::Server(ServerOptions options, RequestHandler& handler)
    : options_(std::move(options)), handler_(handler), fault_(options_.fault) {}

Server::~Server() {
    Stop();
}

bool Server::Start() {
    // The key is loaded before any socket is opened, so a missing or unsuitable key leaves nothing
    // to close.
    if (!keys_.LoadPrivateKey(options_.privateKeyPath.c_str())) {
        lastError_ = "cannot read the private key " + options_.privateKeyPath;
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options_.port);
    if (inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1) {
        lastError_ = "not an IPv4 address: " + options_.host;
        return false;
    }
    listenSocket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    // SO_REUSEADDR lets a restarted server rebind the port while old connections still linger.
    setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (options_.receiveBufferBytes > 0) {
        // Set before listen so that accepted sockets start with this window.
        setsockopt(listenSocket_, SOL_SOCKET, SO_RCVBUF, &options_.receiveBufferBytes,
                   sizeof options_.receiveBufferBytes);
    }
    // A failure in socket, bind or listen closes any socket already opened and reports errno.
    if (listenSocket_ < 0 ||
        bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenSocket_, 256) != 0) {
        lastError_ = std::string("cannot listen on ") + options_.host + ":" +
                     std::to_string(options_.port) + ": " + std::strerror(errno);
        if (listenSocket_ >= 0) {
            close(listenSocket_);
            listenSocket_ = -1;
        }
        return false;
    }
    socklen_t length = sizeof address;
    // With port 0 the kernel picks a port, and getsockname reads it back for Port().
    getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length);
    boundPort_ = ntohs(address.sin_port);
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        lastError_ = "cannot create a pipe";
        close(listenSocket_);
        listenSocket_ = -1;
        return false;
    }
    acceptThread_ = std::thread(&Server::AcceptLoop, this);
    return true;
}

void Server::Stop() {
    // The exchange makes Stop run only once, so the destructor's call after an explicit Stop
    // returns at once.
    if (stopping_.exchange(true)) {
        return;
    }
    if (acceptThread_.joinable()) {
        // One byte on the pipe wakes poll immediately instead of waiting out its one-second
        // timeout.
        ssize_t ignored = write(wakePipe_[1], "x", 1);
        (void)ignored;
        acceptThread_.join();
    }
    // Sessions are dropped first so their threads leave Run. The list is then swapped out under
    // the lock and joined outside it, so no thread is joined while the mutex is held.
    DropAllSessions();
    std::list<Live> ending;
    {
        std::lock_guard<std::mutex> lock(sessionsMutex_);
        ending.swap(sessions_);
    }
    for (Live& live : ending) {
        if (live.thread.joinable()) {
            live.thread.join();
        }
    }
    for (int& fd : wakePipe_) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    if (listenSocket_ >= 0) {
        close(listenSocket_);
        listenSocket_ = -1;
    }
}

void Server::AcceptLoop() {
    while (!stopping_.load()) {
        pollfd fds[2] = {};
        fds[0].fd = listenSocket_;
        fds[0].events = POLLIN;
        fds[1].fd = wakePipe_[0];
        fds[1].events = POLLIN;
        // The one-second timeout bounds how long a finished session waits before it is reaped.
        int n = poll(fds, 2, 1000);
        ReapFinished();
        // Pipe wakeups, timeouts and errors only reap; a connection is accepted only when the
        // listening socket itself is readable.
        if (n <= 0 || !(fds[0].revents & POLLIN)) {
            continue;
        }
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        int socket =
            accept4(listenSocket_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (socket < 0) {
            continue;
        }
        int one = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        timeval timeout{};
        timeout.tv_sec = 30;  // a client that stops half-way through the greeting
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        accepted_.fetch_add(1);

        // The lock is held until the thread exists, so ForEachSession never sees an entry whose
        // session is still null.
        std::lock_guard<std::mutex> lock(sessionsMutex_);
        sessions_.emplace_back();
        Live& live = sessions_.back();
        int id = nextId_++;
        live.session = std::make_unique<Session>(socket, id, keys_, handler_, fault_.load());
        if (options_.logSessions) {
            char peerText[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &peer.sin_addr, peerText, sizeof peerText);
            std::fprintf(stderr, "tradesim: session %d from %s:%u\n", id, peerText,
                         ntohs(peer.sin_port));
        }
        // Captures a raw pointer to the list node. std::list keeps that address valid until
        // ReapFinished or Stop removes the entry, and both join the thread first.
        Live* livePtr = &live;
        bool log = options_.logSessions;
        live.thread = std::thread([livePtr, log] {
            livePtr->session->Run();
            if (log) {
                std::fprintf(stderr, "tradesim: session %d ended\n", livePtr->session->Id());
            }
            // Set last, after Run and the log line, so a reaper that sees true only has to join.
            livePtr->finished.store(true);
        });
    }
}

void Server::ReapFinished() {
    // Finished entries are spliced out under the lock and joined after it is released. Splicing
    // moves the list nodes without copying Live, which holds a thread and an atomic.
    std::list<Live> done;
    {
        std::lock_guard<std::mutex> lock(sessionsMutex_);
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            if (it->finished.load()) {
                auto next = std::next(it);
                done.splice(done.end(), sessions_, it);
                it = next;
            } else {
                ++it;
            }
        }
    }
    for (Live& live : done) {
        live.thread.join();
    }
}

size_t Server::SessionCount() {
    std::lock_guard<std::mutex> lock(sessionsMutex_);
    size_t count = 0;
    for (Live& live : sessions_) {
        // Entries whose thread has finished but which are not yet reaped are left out of the
        // count.
        count += live.finished.load() ? 0 : 1;
    }
    return count;
}

void Server::DropAllSessions() {
    ForEachSession([](Session& session) { session.Drop(); });
}

void Server::ForEachSession(const std::function<void(Session&)>& fn) {
    std::lock_guard<std::mutex> lock(sessionsMutex_);
    for (Live& live : sessions_) {
        if (!live.finished.load()) {
            fn(*live.session);
        }
    }
}

}  // namespace tradesim
