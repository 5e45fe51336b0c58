// A hostile client against the simulator. Per input, a fresh desk serves
// sessions that run on socket pairs exactly as the server runs accepted
// connections. A well-behaved client logs in and reads the administrator's
// groups, sub-accounts and main accounts; then the hostile client makes the
// key exchange (or sends a greeting from the input) and sends the frame stream
// of the input (see FrameStream.h). While the hostile session is still
// connected, the well-behaved client must get the same answers as before and
// a new client must complete its key exchange; every frame the server sends
// anyone must decode, and the hostile session must end once its client hangs
// up.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ClientPeer.h"
#include "DemoData.h"
#include "Desk.h"
#include "FrameStream.h"
#include "ServerKeyExchange.h"
#include "Session.h"

namespace {

using fuzzsupport::ClientPeer;
using fuzzsupport::Fail;
using fuzzsupport::RequestText;

struct Shared {
    tradesim::ServerKeyExchange keys;
    tradesim::DemoData data;

    Shared() {
        std::string error;
        if (!keys.LoadPrivateKey(QOR_SERVICE_PRIVATE_KEY) ||
            !tradesim::LoadDemoData(QOR_TRADESIM_DATA, &data, &error)) {
            Fail("simulator key or demo data");
        }
    }
};

Shared& Fixture() {
    static Shared* shared = new Shared();
    return *shared;
}

// One server session on a socket pair, run on its own thread as the server
// does for an accepted connection.
class PairedSession {
  public:
    PairedSession(int id, tradesim::RequestHandler& handler) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
            Fail("socketpair");
        }
        session_ = std::make_unique<tradesim::Session>(fds[0], id, Fixture().keys, handler,
                                                       tradesim::Fault::kNone);
        client_ = std::make_unique<ClientPeer>(fds[1]);
        thread_ = std::thread([this] {
            session_->Run();
            ended_.store(true);
        });
    }
    ~PairedSession() {
        session_->Drop();
        thread_.join();
    }

    ClientPeer& Client() { return *client_; }
    bool Ended() const { return ended_.load(); }

  private:
    std::unique_ptr<tradesim::Session> session_;
    std::unique_ptr<ClientPeer> client_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

// The administrator's static view: groups, sub-accounts and main accounts.
std::vector<std::string> StaticView(ClientPeer& client, int firstID) {
    std::vector<std::string> view;
    const int codes[] = {4050, 4051, 4052};
    for (int i = 0; i < 3; ++i) {
        if (!client.SendRecords({RequestText(firstID + i, codes[i], "", '1', {"8001", "S01"})})) {
            Fail("well-behaved session closed");
        }
        for (std::string& record : client.Answers(firstID + i, codes[i])) {
            // The request id differs between the two readings.
            const size_t third = record.find('|', record.find('|', 2) + 1);
            view.push_back(record.substr(0, 2) + record.substr(third));
        }
    }
    return view;
}

// Sends bytes while reading what the server sends back, so that neither side
// blocks on a full socket buffer.
void SendWhileReading(ClientPeer& client, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        short revents = 0;
        if (fuzzsupport::WaitFd(client.Fd(), POLLIN | POLLOUT, fuzzsupport::kAnswerDeadlineMs,
                                &revents) <= 0) {
            Fail("server neither reads nor writes");
        }
        if (revents & POLLIN) {
            if (!client.ReadSome(0)) {
                return;  // the server hung up on the hostile client
            }
        }
        if (revents & POLLOUT) {
            const ssize_t n = send(client.Fd(), bytes.data() + sent, bytes.size() - sent,
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;  // closed by the server
            }
            sent += n > 0 ? static_cast<size_t>(n) : 0;
        }
        if ((revents & (POLLHUP | POLLERR)) && !(revents & POLLIN)) {
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Shared& shared = Fixture();
    fuzzsupport::FuzzInput input(data, size);
    const uint8_t mode = input.Byte();

    tradesim::Desk desk(shared.data);
    PairedSession good(1, desk);
    ClientPeer& g = good.Client();
    if (!g.Handshake()) {
        Fail("the well-behaved client cannot complete its key exchange");
    }
    g.SendRecords({RequestText(1, 6011, "5", '1', {"8001", "123456", "demo"})});
    const std::vector<std::string> login = g.Answers(1, 6011);
    if (login.size() != 1 || login[0].find("|8001|Y|") == std::string::npos) {
        Fail("well-behaved login refused");
    }
    const std::vector<std::string> before = StaticView(g, 2);

    {
        PairedSession hostile(2, desk);
        ClientPeer& h = hostile.Client();
        std::string stream;
        if ((mode & 3) == 3) {
            stream = input.Bytes(frontwire::kGreetingSize);  // a greeting of its own
            stream += input.Rest();
        } else if (h.Handshake()) {
            stream = fuzzsupport::BuildFrameStream(h.Key(), input).bytes;
        }
        SendWhileReading(h, stream);

        // While the hostile client is still connected (perhaps in the middle
        // of a frame), the others are served.
        if (StaticView(g, 5) != before) {
            Fail("the well-behaved session's answers changed");
        }
        PairedSession fresh(3, desk);
        if (!fresh.Client().Handshake()) {
            Fail("a new client cannot complete its key exchange");
        }

        shutdown(h.Fd(), SHUT_WR);
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(fuzzsupport::kAnswerDeadlineMs);
        while (!hostile.Ended()) {
            if (std::chrono::steady_clock::now() > deadline) {
                Fail("the hostile session does not end after its client hung up");
            }
            if (!h.ReadSome(10)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    // The desk still serves the well-behaved session after the hostile one left.
    if (StaticView(g, 8) != before) {
        Fail("the well-behaved session's answers changed after the hostile one left");
    }
    return 0;
}
