/*
 * Serves the administration interface over TCP on a loopback address from one background thread
 * that polls the listening socket, a wake pipe and every client. Start checks the address, binds,
 * records the actual port and starts Run. Stop sets the stop flag, writes a byte to the wake pipe
 * so poll returns at once, joins, then closes every socket and pipe end. Serve gathers a client's
 * bytes into lines, each line goes to the handler on that thread, and Reply sends back exactly one
 * line; a read or send failure drops the client.
 */
#include "venue/ControlPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tradesim {
namespace venue {

bool ControlPort::Start(const std::string& host, uint16_t port, std::string* error) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        *error = "not an IPv4 address: " + host;
        return false;
    }
    if ((ntohl(address.sin_addr.s_addr) >> 24) != 127) {
        *error = "the control port listens on loopback addresses only, not " + host;
        return false;
    }
    listenSocket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    if (listenSocket_ >= 0) {
        setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    // Any failing step runs Stop, which closes whatever was opened and sets those descriptors back
    // to -1.
    if (listenSocket_ < 0 ||
        bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenSocket_, 16) != 0 || pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error =
            "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
        Stop();
        return false;
    }
    // With port 0 the kernel chooses the port; getsockname reads it back for Port().
    socklen_t length = sizeof address;
    getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    try {
        thread_ = std::thread(&ControlPort::Run, this);
    } catch (const std::system_error&) {
        *error = "cannot start the control thread";
        Stop();
        return false;
    }
    return true;
}

void ControlPort::Stop() {
    stopping_.store(true);
    if (thread_.joinable()) {
        const ssize_t ignored = write(wakePipe_[1], "x", 1);
        (void)ignored;
        thread_.join();
    }
    for (Client& client : clients_) {
        close(client.socket);
    }
    clients_.clear();
    for (int* fd : {&listenSocket_, &wakePipe_[0], &wakePipe_[1]}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

void ControlPort::Run() {
    while (!stopping_.load()) {
        std::vector<pollfd> fds(2 + clients_.size());
        fds[0] = pollfd{listenSocket_, POLLIN, 0};
        fds[1] = pollfd{wakePipe_[0], POLLIN, 0};
        for (size_t i = 0; i < clients_.size(); ++i) {
            fds[2 + i] = pollfd{clients_[i].socket, POLLIN, 0};
        }
        // The one-second timeout lets the loop recheck stopping_ even without a wake byte. A
        // timeout or poll error simply starts the next round.
        if (poll(fds.data(), fds.size(), 1000) <= 0) {
            continue;
        }
        // Clients first: accepting may add to the list.
        for (size_t i = clients_.size(); i-- > 0;) {
            if ((fds[2 + i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !Serve(clients_[i])) {
                close(clients_[i].socket);
                clients_.erase(clients_.begin() + static_cast<long>(i));
            }
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const int socket = accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0) {
                continue;
            }
            // A reply to a client that stopped reading must not stall the others for long.
            timeval timeout{};
            timeout.tv_sec = 2;
            setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            Client client;
            client.socket = socket;
            // Past kMaxClients the newcomer gets one error line and is closed instead of joining
            // the poll set.
            if (clients_.size() >= kMaxClients) {
                Reply(client, "error too many control connections");
                close(socket);
                continue;
            }
            clients_.push_back(client);
        }
    }
}

bool ControlPort::Serve(Client& client) {
    char buffer[1024];
    const ssize_t got = recv(client.socket, buffer, sizeof buffer, 0);
    if (got <= 0) {
        return false;
    }
    // Once pending holds kMaxLine bytes, the rest of that line is discarded and marked overlong,
    // and at its LF an error is sent instead of calling the handler. Bytes after the last LF wait
    // in pending for the next recv.
    for (ssize_t i = 0; i < got; ++i) {
        const char c = buffer[i];
        if (c != '\n') {
            if (client.pending.size() < kMaxLine) {
                client.pending += c;
            } else {
                client.overlong = true;
            }
            continue;
        }
        std::string line;
        line.swap(client.pending);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const bool overlong = client.overlong;
        client.overlong = false;
        // Blank lines, including a lone CR, get no reply; an overlong line always gets one.
        if (line.empty() && !overlong) {
            continue;
        }
        const std::string reply = overlong ? "error line too long" : handler_(line);
        if (!Reply(client, reply)) {
            return false;
        }
    }
    return true;
}

bool ControlPort::Reply(Client& client, const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';  // one reply, one line
        }
    }
    line += '\n';
    size_t sent = 0;
    while (sent < line.size()) {
        // MSG_NOSIGNAL makes a closed peer an error return rather than SIGPIPE. A send cut short
        // by the SO_SNDTIMEO timeout also returns false, and Run then drops the client.
        const ssize_t n = send(client.socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace venue
}  // namespace tradesim
