// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include "Relay.h"

namespace {

// Every wait in the relay lasts 50000 microseconds (50 ms), so each loop rechecks stop_ or dropped
// about 20 times a second. That bounds how long the destructor and DropAll wait for a thread to
// notice.
constexpr long kWaitMicroseconds = 50000;

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// True when socket is readable within the short wait.
bool Readable(SOCKET socket) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval wait{0, kWaitMicroseconds};
    // Winsock ignores select's first argument. A result of 1 means the one socket in the set is
    // ready; a time-out (0) or an error (-1) both give false.
    return select(0, &set, nullptr, nullptr, &wait) == 1;
}

// send may take fewer bytes than asked, so this loops until length reaches 0. A zero or negative
// return gives false, and part of the data may already have gone out.
bool SendAll(SOCKET socket, const char* data, int length) {
    while (length > 0) {
        const int sent = send(socket, data, length, 0);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        length -= sent;
    }
    return true;
}

}  // namespace

// WSAStartup runs even when setup then fails, and the destructor's WSACleanup balances it. On any
// failure port_ stays 0, so Started() reports false and no accept thread runs.
Relay::Relay(uint16_t targetPort, bool httpProxy) : target_(targetPort), httpProxy_(httpProxy) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = Loopback(0);
    if (listener == INVALID_SOCKET ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0) {
        if (listener != INVALID_SOCKET) {
            closesocket(listener);
        }
        return;
    }
    int length = sizeof address;
    // Replaces the 0 port in address with the one bind chose; Port() hands that port to the test.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    listener_ = listener;
    port_ = ntohs(address.sin_port);
    // Started only after listener_ and port_ are set, because AcceptLoop reads listener_.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

Relay::~Relay() {
    // The acceptor is stopped and joined first, so no connection is added while DropAll empties
    // the list. The serving threads also see stop_ and end within one wait.
    stop_ = true;
    if (acceptor_.joinable()) {
        acceptor_.join();  // closes the listener
    }
    DropAll();
    WSACleanup();
}

void Relay::AcceptLoop() {
    const SOCKET listener = static_cast<SOCKET>(listener_);
    while (!stop_) {
        // Waits in short polls rather than a blocking accept, so stop_ is noticed within one wait.
        if (!Readable(listener)) {
            continue;
        }
        const SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            continue;
        }
        ++accepted_;
        auto connection = std::make_unique<Connection>();
        connection->client = client;
        Connection* raw = connection.get();
        // thread is assigned while the lock is held. If it were assigned later, a DropAll that
        // swapped the list in between could find the thread not yet joinable and skip joining it.
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.push_back(std::move(connection));
        // raw stays valid after the push_back because the Connection lives on the heap, owned by
        // its unique_ptr.
        raw->thread = std::thread([this, raw] { Serve(*raw); });
    }
    closesocket(listener);
}

// Reads one byte at a time so that nothing after the blank line is consumed; those bytes belong to
// the relayed stream. Gives up past 4096 bytes, on stop_ or dropped, or when recv fails or the
// peer closes. The head is stored even when it is not a CONNECT.
bool Relay::AnswerConnect(Socket client, const Connection& connection) {
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stop_ || connection.dropped || head.size() > 4096) {
            return false;
        }
        if (!Readable(static_cast<SOCKET>(client))) {
            continue;
        }
        char c;
        if (recv(static_cast<SOCKET>(client), &c, 1, 0) != 1) {
            return false;
        }
        head.push_back(c);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lastRequest_ = head;
    }
    if (head.compare(0, 8, "CONNECT ") != 0) {
        return false;
    }
    // sizeof reply - 1 leaves out the terminating NUL.
    const char reply[] = "HTTP/1.0 200 Connection established\r\n\r\n";
    return SendAll(static_cast<SOCKET>(client), reply, sizeof reply - 1);
}

void Relay::Serve(Connection& connection) {
    const SOCKET client = static_cast<SOCKET>(connection.client);
    SOCKET server = INVALID_SOCKET;
    if (!httpProxy_ || AnswerConnect(connection.client, connection)) {
        server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = Loopback(target_);
        if (server != INVALID_SOCKET &&
            connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            closesocket(server);
            server = INVALID_SOCKET;
        }
    }
    char buffer[16384];
    while (server != INVALID_SOCKET && !stop_ && !connection.dropped) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(client, &set);
        FD_SET(server, &set);
        timeval wait{0, kWaitMicroseconds};
        if (select(0, &set, nullptr, nullptr, &wait) <= 0) {
            continue;
        }
        bool open = true;
        // Each readable side is forwarded to the other. open turns false when recv returns 0 (peer
        // closed) or fails, or when the send fails; the other side is then skipped.
        for (SOCKET from : {client, server}) {
            if (!open || !FD_ISSET(from, &set)) {
                continue;
            }
            const int got = recv(from, buffer, sizeof buffer, 0);
            open = got > 0 && SendAll(from == client ? server : client, buffer, got);
        }
        // A close on either side ends both: the loop breaks and both sockets are closed, so the
        // other peer sees the connection cut.
        if (!open) {
            break;
        }
    }
    if (server != INVALID_SOCKET) {
        closesocket(server);
    }
    closesocket(client);
}

// The list is swapped out under the lock, so connections accepted meanwhile go into a fresh list
// and keep being relayed. Every connection is flagged before any is joined, so the threads wind
// down together, each within about one wait.
void Relay::DropAll() {
    std::vector<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& connection : connections) {
        connection->dropped = true;
    }
    for (auto& connection : connections) {
        if (connection->thread.joinable()) {
            connection->thread.join();
        }
    }
}

std::string Relay::LastRequest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRequest_;
}
