// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include "Relay.h"

namespace {

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

Relay::Relay(uint16_t targetPort, bool httpProxy) : target_(targetPort), httpProxy_(httpProxy) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = Loopback(0);
    if (listener_ == INVALID_SOCKET ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0) {
        return;
    }
    int length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

Relay::~Relay() {
    stop_ = true;
    if (listener_ != INVALID_SOCKET) {
        closesocket(listener_);
    }
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    DropAll();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(threads_);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    WSACleanup();
}

void Relay::AcceptLoop() {
    while (!stop_) {
        SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            continue;  // the listener was closed, or a client gave up
        }
        if (httpProxy_ && !AnswerConnect(client)) {
            closesocket(client);
            continue;
        }
        SOCKET server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = Loopback(target_);
        if (server == INVALID_SOCKET ||
            connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            closesocket(client);
            if (server != INVALID_SOCKET) {
                closesocket(server);
            }
            continue;
        }
        ++accepted_;
        std::lock_guard<std::mutex> lock(mutex_);
        open_.push_back(client);
        open_.push_back(server);
        threads_.emplace_back([client, server] { Copy(client, server); });
        threads_.emplace_back([client, server] { Copy(server, client); });
    }
}

bool Relay::AnswerConnect(Socket client) {
    std::string head;
    char c;
    while (head.size() < 4096 && head.find("\r\n\r\n") == std::string::npos) {
        if (recv(client, &c, 1, 0) != 1) {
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
    const char reply[] = "HTTP/1.0 200 Connection established\r\n\r\n";
    return send(client, reply, sizeof reply - 1, 0) == static_cast<int>(sizeof reply - 1);
}

std::string Relay::LastRequest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRequest_;
}

void Relay::Copy(Socket from, Socket to) {
    char buffer[16384];
    for (;;) {
        const int got = recv(from, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        int sent = 0;
        while (sent < got) {
            const int n = send(to, buffer + sent, got - sent, 0);
            if (n <= 0) {
                return;
            }
            sent += n;
        }
    }
    shutdown(to, SD_BOTH);
}

void Relay::DropAll() {
    std::vector<Socket> sockets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sockets.swap(open_);
    }
    for (Socket s : sockets) {
        shutdown(s, SD_BOTH);
        closesocket(s);
    }
}
