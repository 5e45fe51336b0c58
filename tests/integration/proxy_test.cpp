// Connecting to a front directly and through real proxies (microsocks,
// dante, tinyproxy) started on loopback, and through a scripted proxy that
// checks the request bytes and answers with hostile replies. The front behind
// the proxies is a loopback echo server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"
#include "TestProcess.h"
#include "net/FrontAddress.h"
#include "net/FrontConnect.h"
#include "net/Socket.h"

namespace {

using frontnet::FrontEntry;
using frontnet::kNoSocket;
using frontnet::SocketHandle;
using testsupport::EchoServer;
using testsupport::ScriptedPeer;
using testsupport::TempDir;
using testsupport::TestProcess;
using Bytes = std::vector<std::uint8_t>;

constexpr int kStartTimeoutMs = 10000;

FrontEntry Front(int proxyKind, const std::string& host, int port,
                 const std::string& proxyHost = "", int proxyPort = 0, const std::string& user = "",
                 const std::string& password = "") {
    FrontEntry e;
    std::memset(&e, 0, sizeof e);
    std::snprintf(e.host, sizeof e.host, "%s", host.c_str());
    e.port = port;
    e.proxyKind = proxyKind;
    std::snprintf(e.proxyHost, sizeof e.proxyHost, "%s", proxyHost.c_str());
    e.proxyPort = proxyPort;
    std::snprintf(e.proxyUser, sizeof e.proxyUser, "%s", user.c_str());
    std::snprintf(e.proxyPassword, sizeof e.proxyPassword, "%s", password.c_str());
    return e;
}

// Closes the socket when the test is done with it.
class Connection {
  public:
    explicit Connection(SocketHandle socket) : socket_(socket) {}
    ~Connection() { frontnet::CloseSocket(socket_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    SocketHandle Get() const { return socket_; }
    bool Open() const { return socket_ != kNoSocket; }

  private:
    SocketHandle socket_;
};

// Sends text through the connection and reads as many bytes back.
std::string Exchange(SocketHandle socket, const std::string& text, std::size_t expect) {
    if (!frontnet::SendAll(socket, text.data(), text.size())) {
        return "<send failed>";
    }
    std::string back(expect, '\0');
    if (!frontnet::RecvExact(socket, &back[0], expect)) {
        return "<receive failed>";
    }
    return back;
}

std::string Echoed(SocketHandle socket, const std::string& text) {
    return Exchange(socket, text, text.size());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// ---- Direct ----

class DirectConnect : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(echo_.Start()); }
    EchoServer echo_;
};

TEST_F(DirectConnect, DottedAddress) {
    Connection c(frontnet::ConnectFront(Front(0, "127.0.0.1", echo_.Port())));
    ASSERT_TRUE(c.Open());
    EXPECT_EQ(Echoed(c.Get(), "direct"), "direct");
}

TEST_F(DirectConnect, LocalhostByNameResolution) {
    Connection c(frontnet::ConnectFront(Front(0, "localhost", echo_.Port())));
    ASSERT_TRUE(c.Open());
    EXPECT_EQ(Echoed(c.Get(), "by name"), "by name");
}

TEST_F(DirectConnect, FailuresGiveNoSocket) {
    std::uint16_t closedPort = testsupport::FreeLoopbackPort();
    ASSERT_NE(closedPort, 0);
    EXPECT_EQ(frontnet::ConnectFront(Front(0, "127.0.0.1", closedPort)), kNoSocket);
    EXPECT_EQ(frontnet::ConnectFront(Front(0, "no-such-host.invalid", echo_.Port())), kNoSocket);
    EXPECT_EQ(frontnet::ConnectFront(Front(0, "", echo_.Port())), kNoSocket);
    EXPECT_EQ(frontnet::ConnectFront(Front(0, "127.0.0.1", 0)), kNoSocket);
    EXPECT_EQ(frontnet::ConnectFront(Front(0, "127.0.0.1", 70000)), kNoSocket);
    EXPECT_EQ(frontnet::ConnectFront(Front(7, "127.0.0.1", echo_.Port())), kNoSocket);
    EXPECT_EQ(echo_.Accepted(), 0);
}

TEST_F(DirectConnect, RegisteredAddressConnects) {
    frontnet::FrontList list;
    std::string address = "tcp://127.0.0.1:" + std::to_string(echo_.Port());
    list.Register(address.c_str());
    ASSERT_EQ(list.Count(), 1);
    Connection c(frontnet::ConnectFront(list.At(0)));
    ASSERT_TRUE(c.Open());
    EXPECT_EQ(Echoed(c.Get(), "registered"), "registered");
}

TEST_F(DirectConnect, CallerOwnedSocketStaysOpenOnFailure) {
    SocketHandle socket = frontnet::OpenTcpSocket();
    ASSERT_NE(socket, kNoSocket);
    std::uint16_t closedPort = testsupport::FreeLoopbackPort();
    EXPECT_FALSE(frontnet::ConnectFront(Front(0, "127.0.0.1", closedPort), socket));
    frontnet::CloseSocket(socket);
    socket = frontnet::OpenTcpSocket();
    ASSERT_TRUE(frontnet::ConnectFront(Front(0, "127.0.0.1", echo_.Port()), socket));
    Connection c(socket);
    EXPECT_EQ(Echoed(c.Get(), "owned"), "owned");
}

// ---- Real proxies ----

class RealProxy : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(echo_.Start());
        ASSERT_TRUE(dir_.Valid());
        proxyPort_ = testsupport::FreeLoopbackPort();
        ASSERT_NE(proxyPort_, 0);
    }
    void TearDown() override { proxy_.Stop(); }

    // Starts the program and waits for its port; skips when it is missing.
    void StartProxy(const std::string& program, std::vector<std::string> args) {
        std::string path = testsupport::FindProgram(program);
        if (path.empty()) {
            GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
        }
        args.insert(args.begin(), path);
        std::string log = dir_.File(program + ".out");
        ASSERT_TRUE(
            testsupport::StartAndWaitForPort(proxy_, args, log, proxyPort_, kStartTimeoutMs))
            << program << " did not start:\n"
            << testsupport::ReadTextFile(log);
    }

    std::string ProxyLog(const std::string& program) const {
        return testsupport::ReadTextFile(dir_.File(program + ".out"));
    }

    EchoServer echo_;
    TempDir dir_;
    TestProcess proxy_;
    std::uint16_t proxyPort_ = 0;
};

class Microsocks : public RealProxy {
  protected:
    void Start(const std::string& user = "", const std::string& password = "") {
        std::vector<std::string> args = {"-i", "127.0.0.1", "-p", std::to_string(proxyPort_)};
        if (!user.empty()) {
            args.insert(args.end(), {"-u", user, "-P", password});
        }
        StartProxy("microsocks", args);
    }
};

TEST_F(Microsocks, Socks5WithoutUser) {
    Start();
    if (IsSkipped())
        return;
    Connection c(
        frontnet::ConnectFront(Front(2, "127.0.0.1", echo_.Port(), "127.0.0.1", proxyPort_)));
    ASSERT_TRUE(c.Open());
    EXPECT_EQ(Echoed(c.Get(), "through socks5"), "through socks5");
}

TEST_F(Microsocks, Socks5CarriesAHostName) {
    Start();
    if (IsSkipped())
        return;
    Connection c(
        frontnet::ConnectFront(Front(2, "localhost", echo_.Port(), "127.0.0.1", proxyPort_)));
    ASSERT_TRUE(c.Open());
    EXPECT_EQ(Echoed(c.Get(), "name via proxy"), "name via proxy");
}

TEST_F(Microsocks, Socks5WithUserAndPassword) {
    Start("alice", "s3cret");
    if (IsSkipped())
        return;
    Connection c(frontnet::ConnectFront(
        Front(2, "127.0.0.1", echo_.Port(), "127.0.0.1", proxyPort_, "alice", "s3cret")));
    ASSERT_TRUE(c.Open());
    EXPECT_EQ(Echoed(c.Get(), "authenticated"), "authenticated");
}

TEST_F(Microsocks, Socks5RefusesWrongOrMissingCredentials) {
    Start("alice", "s3cret");
    if (IsSkipped())
        return;
    EXPECT_EQ(frontnet::ConnectFront(
                  Front(2, "127.0.0.1", echo_.Port(), "127.0.0.1", proxyPort_, "alice", "wrong")),
              kNoSocket);
    EXPECT_EQ(frontnet::ConnectFront(Front(2, "127.0.0.1", echo_.Port(), "127.0.0.1", proxyPort_)),
              kNoSocket);
    EXPECT_EQ(echo_.Accepted(), 0);
}

TEST_F(Microsocks, RegisteredSocks5AddressConnects) {
    Start("bob", "pw");
    if (IsSkipped())
        return;
    frontnet::FrontList list;
    std::string address = "socks5://127.0.0.1:" + std::to_string(echo_.Port()) +
                          "/bob:pw@127.0.0.1:" + std::to_string(proxyPort_);
    list.Register(address.c_str());
    ASSERT_EQ(list.Count(), 1);
    Connection c(frontnet::ConnectFront(list.At(0)));
    ASSERT_TRUE(c.Open());
    EXPECT_EQ(Echoed(c.Get(), "registered socks5"), "registered socks5");
}

class Dante : public RealProxy {
  protected:
    void Start() {
        std::string config;
        config += "logoutput: " + dir_.File("danted.log") + "\n";
        config += "internal: 127.0.0.1 port = " + std::to_string(proxyPort_) + "\n";
        config += "external: 127.0.0.1\n";
        config += "socksmethod: none\n";
        config += "clientmethod: none\n";
        if (geteuid() == 0) {
            // As root dante wants users to switch to; as anyone else it stays.
            config += "user.privileged: root\n";
            config += "user.unprivileged: nobody\n";
        }
        config += "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n";
        config += "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 protocol: tcp }\n";
        std::string path = dir_.Write("danted.conf", config);
        ASSERT_FALSE(path.empty());
        StartProxy("danted", {"-f", path, "-p", dir_.File("danted.pid"), "-N", "1"});
    }
};

TEST_F(Dante, Socks4ToADottedAddress) {
    Start();
    if (IsSkipped())
        return;
    Connection c(
        frontnet::ConnectFront(Front(1, "127.0.0.1", echo_.Port(), "127.0.0.1", proxyPort_)));
    ASSERT_TRUE(c.Open()) << testsupport::ReadTextFile(dir_.File("danted.log"));
    EXPECT_EQ(Echoed(c.Get(), "through socks4"), "through socks4");
}

TEST_F(Dante, Socks4RefusesAHostNameWithoutReachingTheFront) {
    Start();
    if (IsSkipped())
        return;
    EXPECT_EQ(frontnet::ConnectFront(Front(1, "localhost", echo_.Port(), "127.0.0.1", proxyPort_)),
              kNoSocket);
    EXPECT_EQ(echo_.Accepted(), 0);
}

TEST_F(Dante, Socks5WithoutUser) {
    Start();
    if (IsSkipped())
        return;
    Connection c(
        frontnet::ConnectFront(Front(2, "127.0.0.1", echo_.Port(), "127.0.0.1", proxyPort_)));
    ASSERT_TRUE(c.Open()) << testsupport::ReadTextFile(dir_.File("danted.log"));
    EXPECT_EQ(Echoed(c.Get(), "dante socks5"), "dante socks5");
}

TEST_F(Dante, ProxyGivenByNameIsNotResolved) {
    Start();
    if (IsSkipped())
        return;
    EXPECT_EQ(frontnet::ConnectFront(Front(1, "127.0.0.1", echo_.Port(), "localhost", proxyPort_)),
              kNoSocket);
    EXPECT_EQ(echo_.Accepted(), 0);
}

class Tinyproxy : public RealProxy {
  protected:
    void Start() {
        std::string config;
        config += "Port " + std::to_string(proxyPort_) + "\n";
        config += "Listen 127.0.0.1\n";
        config += "Timeout 30\n";
        config += "MaxClients 10\n";
        config += "Allow 127.0.0.1\n";
        config += "ConnectPort " + std::to_string(echo_.Port()) + "\n";
        config += "BasicAuth alice s3cret\n";
        config += "LogLevel Info\n";
        if (geteuid() == 0) {
            config += "User nobody\n";
            config += "Group nogroup\n";
        }
        std::string path = dir_.Write("tinyproxy.conf", config);
        ASSERT_FALSE(path.empty());
        StartProxy("tinyproxy", {"-d", "-c", path});
    }
};

TEST_F(Tinyproxy, ConnectWithBasicAuthorization) {
    Start();
    if (IsSkipped())
        return;
    Connection c(frontnet::ConnectFront(
        Front(3, "127.0.0.1", echo_.Port(), "127.0.0.1", proxyPort_, "alice", "s3cret")));
    ASSERT_TRUE(c.Open()) << ProxyLog("tinyproxy");
    EXPECT_EQ(Echoed(c.Get(), "through http"), "through http");
}

TEST_F(Tinyproxy, WrongOrMissingCredentialsFail) {
    Start();
    if (IsSkipped())
        return;
    EXPECT_EQ(frontnet::ConnectFront(
                  Front(3, "127.0.0.1", echo_.Port(), "127.0.0.1", proxyPort_, "alice", "wrong")),
              kNoSocket);
    EXPECT_EQ(frontnet::ConnectFront(Front(3, "127.0.0.1", echo_.Port(), "127.0.0.1", proxyPort_)),
              kNoSocket);
    EXPECT_EQ(echo_.Accepted(), 0);
}

TEST_F(Tinyproxy, PortNotAllowedFails) {
    Start();
    if (IsSkipped())
        return;
    EchoServer other;
    ASSERT_TRUE(other.Start());
    EXPECT_EQ(frontnet::ConnectFront(
                  Front(3, "127.0.0.1", other.Port(), "127.0.0.1", proxyPort_, "alice", "s3cret")),
              kNoSocket);
    EXPECT_EQ(other.Accepted(), 0);
}

// ---- Scripted proxy: exact request bytes ----

const Bytes kSocks5Granted = {0x05, 0x00, 0x00, 0x01, 127, 0, 0, 1, 0x12, 0x34};
constexpr std::uint16_t kFrontPort = 41205;

// After a successful handshake the peer reads "ping" and answers "DATA": the
// tunnel must start exactly after the proxy's reply.
void ExpectCleanTunnel(SocketHandle socket) {
    EXPECT_EQ(Exchange(socket, "ping", 4), "DATA");
}

TEST(ScriptedProxy, Socks4RequestBytes) {
    ScriptedPeer peer;
    peer.Read(9).Send(Bytes{0x00, 0x5A, 0, 0, 0, 0, 0, 0}).Read(4).Send("DATA");
    ASSERT_TRUE(peer.Start());
    Connection c(
        frontnet::ConnectFront(Front(1, "192.168.1.10", kFrontPort, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    ExpectCleanTunnel(c.Get());
    EXPECT_EQ(peer.ReceivedBytes(),
              Concat({{0x04, 0x01, 0xA0, 0xF5, 192, 168, 1, 10, 0x00}, {'p', 'i', 'n', 'g'}}));
}

TEST(ScriptedProxy, Socks4ReplyInPieces) {
    ScriptedPeer peer;
    peer.Read(9)
        .Send(Bytes{0x00})
        .Send(Bytes{0x5A, 0, 0})
        .Send(Bytes{0, 0, 0, 0})
        .Read(4)
        .Send("DATA");
    ASSERT_TRUE(peer.Start());
    Connection c(
        frontnet::ConnectFront(Front(1, "10.1.2.3", kFrontPort, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    ExpectCleanTunnel(c.Get());
}

TEST(ScriptedProxy, Socks4HostNameNeverSendsARequest) {
    ScriptedPeer peer;
    peer.Read(1);
    ASSERT_TRUE(peer.Start());
    EXPECT_EQ(
        frontnet::ConnectFront(Front(1, "trade.example.com", kFrontPort, "127.0.0.1", peer.Port())),
        kNoSocket);
    ASSERT_TRUE(peer.WaitDone(10000));
    EXPECT_EQ(peer.Received(), "");
}

TEST(ScriptedProxy, Socks5WithoutUserBytes) {
    ScriptedPeer peer;
    peer.Read(3).Send(Bytes{0x05, 0x00}).Read(10).Send(kSocks5Granted).Read(4).Send("DATA");
    ASSERT_TRUE(peer.Start());
    Connection c(
        frontnet::ConnectFront(Front(2, "192.168.1.10", kFrontPort, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    ExpectCleanTunnel(c.Get());
    EXPECT_EQ(peer.ReceivedBytes(), Concat({{0x05, 0x01, 0x00},
                                            {0x05, 0x01, 0x00, 0x01, 192, 168, 1, 10, 0xA0, 0xF5},
                                            {'p', 'i', 'n', 'g'}}));
}

TEST(ScriptedProxy, Socks5WithUserAndHostNameBytes) {
    const std::string name = "trade.example.com";
    ScriptedPeer peer;
    peer.Read(3)
        .Send(Bytes{0x05, 0x02})
        .Read(3 + 5 + 6)
        .Send(Bytes{0x01, 0x00})
        .Read(7 + name.size())
        .Send(kSocks5Granted)
        .Read(4)
        .Send("DATA");
    ASSERT_TRUE(peer.Start());
    Connection c(frontnet::ConnectFront(
        Front(2, name, kFrontPort, "127.0.0.1", peer.Port(), "alice", "s3cret")));
    ASSERT_TRUE(c.Open());
    ExpectCleanTunnel(c.Get());
    Bytes connect = {0x05, 0x01, 0x00, 0x03, static_cast<std::uint8_t>(name.size())};
    connect.insert(connect.end(), name.begin(), name.end());
    connect.push_back(0xA0);
    connect.push_back(0xF5);
    EXPECT_EQ(peer.ReceivedBytes(),
              Concat({{0x05, 0x01, 0x02},
                      {0x01, 5, 'a', 'l', 'i', 'c', 'e', 6, 's', '3', 'c', 'r', 'e', 't'},
                      connect,
                      {'p', 'i', 'n', 'g'}}));
}

TEST(ScriptedProxy, Socks5LongBoundNameIsConsumedWhole) {
    // A reply far bigger than the usual 10 bytes: it must be read to its end
    // and no further.
    Bytes reply = {0x05, 0x00, 0x00, 0x03, 255};
    reply.insert(reply.end(), 255, 'n');
    reply.push_back(0x01);
    reply.push_back(0x02);
    ScriptedPeer peer;
    peer.Read(3).Send(Bytes{0x05, 0x00}).Read(10).Send(reply).Read(4).Send("DATA");
    ASSERT_TRUE(peer.Start());
    Connection c(
        frontnet::ConnectFront(Front(2, "10.0.0.9", kFrontPort, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    ExpectCleanTunnel(c.Get());
}

TEST(ScriptedProxy, Socks5Ipv6BoundAddressIsConsumedWhole) {
    Bytes reply = {0x05, 0x00, 0x00, 0x04};
    reply.insert(reply.end(), 16, 0xEE);
    reply.push_back(0x00);
    reply.push_back(0x50);
    ScriptedPeer peer;
    peer.Read(3).Send(Bytes{0x05, 0x00}).Read(10).Send(reply).Read(4).Send("DATA");
    ASSERT_TRUE(peer.Start());
    Connection c(
        frontnet::ConnectFront(Front(2, "10.0.0.9", kFrontPort, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    ExpectCleanTunnel(c.Get());
}

TEST(ScriptedProxy, HttpRequestWithoutUser) {
    ScriptedPeer peer;
    peer.ReadUntil("\r\n\r\n")
        .Send("HTTP/1.0 200 Connection established\r\n\r\n")
        .Read(4)
        .Send("DATA");
    ASSERT_TRUE(peer.Start());
    Connection c(frontnet::ConnectFront(
        Front(3, "trade.example.com", kFrontPort, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    ExpectCleanTunnel(c.Get());
    EXPECT_EQ(peer.Received(), "CONNECT trade.example.com:41205 HTTP/1.0\r\n\r\nping");
}

TEST(ScriptedProxy, HttpRequestWithBasicAuthorizationAndLowerCaseReply) {
    ScriptedPeer peer;
    peer.ReadUntil("\r\n\r\n")
        .Send("http/1.1 200 connection established\r\n\r\n")
        .Read(4)
        .Send("DATA");
    ASSERT_TRUE(peer.Start());
    Connection c(frontnet::ConnectFront(
        Front(3, "192.168.1.10", kFrontPort, "127.0.0.1", peer.Port(), "user", "password")));
    ASSERT_TRUE(c.Open());
    ExpectCleanTunnel(c.Get());
    EXPECT_EQ(peer.Received(),
              "CONNECT 192.168.1.10:41205 HTTP/1.0\r\n"
              "Proxy-Authorization:Basic dXNlcjpwYXNzd29yZA==\r\n\r\nping");
}

TEST(ScriptedProxy, HttpReplyLongerThanItsBufferIsConsumedWhole) {
    std::string reply = "HTTP/1.1 200 Connection established\r\n";
    for (int i = 0; i < 40; ++i) {
        reply += "X-Padding-" + std::to_string(i) + ": " + std::string(40, 'p') + "\r\n";
    }
    reply += "\r\n";
    ASSERT_GT(reply.size(), 1000u);
    ScriptedPeer peer;
    peer.ReadUntil("\r\n\r\n").Send(reply).Read(4).Send("DATA");
    ASSERT_TRUE(peer.Start());
    Connection c(
        frontnet::ConnectFront(Front(3, "10.0.0.9", kFrontPort, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    ExpectCleanTunnel(c.Get());
}

// ---- Scripted proxy: hostile or refusing replies ----

struct HostileCase {
    const char* name;
    int proxyKind;
    const char* user;
    // Builds the peer's script.
    void (*script)(ScriptedPeer&);
};

// Test names in listings show the case name, not the bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileProxy : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileProxy, ConnectionFails) {
    const HostileCase& c = GetParam();
    ScriptedPeer peer;
    c.script(peer);
    ASSERT_TRUE(peer.Start());
    std::string user = c.user;
    EXPECT_EQ(frontnet::ConnectFront(
                  Front(c.proxyKind, "10.0.0.9", kFrontPort, "127.0.0.1", peer.Port(), user, "pw")),
              kNoSocket);
    // The peer got every byte its script waited for: the failure is the reply's.
    ASSERT_TRUE(peer.WaitDone(10000));
    EXPECT_FALSE(peer.Failed());
    EXPECT_EQ(peer.Accepted(), 1);
}

const HostileCase kHostileCases[] = {
    {"Socks4Refused", 1, "",
     [](ScriptedPeer& p) {
         p.Read(9).Send(Bytes{0x00, 0x5B, 0, 0, 0, 0, 0, 0});
     }},
    {"Socks4ShortReply", 1, "", [](ScriptedPeer& p) { p.Read(9).Send(Bytes{0x00}).Close(); }},
    {"Socks4ClosedWithoutReply", 1, "", [](ScriptedPeer& p) { p.Read(9).Close(); }},
    {"Socks4ClosedAfterHalfAReply", 1, "",
     [](ScriptedPeer& p) {
         p.Read(9).Send(Bytes{0x00, 0x5A, 0}).Close();
     }},
    {"Socks5ShortMethodReply", 2, "", [](ScriptedPeer& p) { p.Read(3).Send(Bytes{0x05}).Close(); }},
    {"Socks5WrongVersion", 2, "",
     [](ScriptedPeer& p) {
         p.Read(3).Send(Bytes{0x04, 0x00});
     }},
    {"Socks5NoAcceptableMethod", 2, "",
     [](ScriptedPeer& p) {
         p.Read(3).Send(Bytes{0x05, 0xFF});
     }},
    {"Socks5AuthRequiredWithoutUser", 2, "",
     [](ScriptedPeer& p) {
         p.Read(3).Send(Bytes{0x05, 0x02});
     }},
    {"Socks5UnknownMethod", 2, "alice",
     [](ScriptedPeer& p) {
         p.Read(3).Send(Bytes{0x05, 0x01});
     }},
    {"Socks5AuthRefused", 2, "alice",
     [](ScriptedPeer& p) {
         p.Read(3).Send(Bytes{0x05, 0x02}).Read(3 + 5 + 2).Send(Bytes{0x01, 0x01});
     }},
    {"Socks5AuthWrongVersion", 2, "alice",
     [](ScriptedPeer& p) {
         p.Read(3).Send(Bytes{0x05, 0x02}).Read(3 + 5 + 2).Send(Bytes{0x05, 0x00});
     }},
    {"Socks5ClosedDuringAuth", 2, "alice",
     [](ScriptedPeer& p) {
         p.Read(3).Send(Bytes{0x05, 0x02}).Read(3 + 5 + 2).Close();
     }},
    {"Socks5ConnectRefused", 2, "",
     [](ScriptedPeer& p) {
         p.Read(3)
             .Send(Bytes{0x05, 0x00})
             .Read(10)
             .Send(Bytes{0x05, 0x05, 0x00, 0x01, 0, 0, 0, 0, 0, 0});
     }},
    {"Socks5UnknownAddressType", 2, "",
     [](ScriptedPeer& p) {
         p.Read(3)
             .Send(Bytes{0x05, 0x00})
             .Read(10)
             .Send(Bytes{0x05, 0x00, 0x00, 0x09, 0, 0, 0, 0, 0, 0});
     }},
    {"Socks5ClosedMidReply", 2, "",
     [](ScriptedPeer& p) {
         p.Read(3).Send(Bytes{0x05, 0x00}).Read(10).Send(Bytes{0x05, 0x00, 0x00, 0x01, 1}).Close();
     }},
    {"Socks5ClosedBeforeConnectReply", 2, "",
     [](ScriptedPeer& p) {
         p.Read(3).Send(Bytes{0x05, 0x00}).Read(10).Close();
     }},
    {"HttpProxyAuthenticationRequired", 3, "alice",
     [](ScriptedPeer& p) {
         p.ReadUntil("\r\n\r\n").Send("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n");
     }},
    {"HttpBadGateway", 3, "",
     [](ScriptedPeer& p) { p.ReadUntil("\r\n\r\n").Send("HTTP/1.0 502 Bad Gateway\r\n\r\n"); }},
    {"HttpGarbage", 3, "",
     [](ScriptedPeer& p) { p.ReadUntil("\r\n\r\n").Send("\x16\x03\x01 garbage\r\n\r\n"); }},
    {"HttpShortReply", 3, "",
     [](ScriptedPeer& p) { p.ReadUntil("\r\n\r\n").Send("HTTP/1.").Close(); }},
    {"HttpClosedBeforeBlankLine", 3, "",
     [](ScriptedPeer& p) {
         p.ReadUntil("\r\n\r\n").Send("HTTP/1.1 200 Connection established\r\n").Close();
     }},
    {"HttpEndlessHeader", 3, "",
     [](ScriptedPeer& p) { p.ReadUntil("\r\n\r\n").Send(std::string(20000, 'A')); }},
    {"HttpClosedWithoutReply", 3, "", [](ScriptedPeer& p) { p.ReadUntil("\r\n\r\n").Close(); }},
};

INSTANTIATE_TEST_SUITE_P(ScriptedProxy, HostileProxy, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- The socket layer itself ----

TEST(SocketLayer, NonBlockingIoAndWaits) {
    ScriptedPeer peer;
    peer.Read(5).Send("world");
    ASSERT_TRUE(peer.Start());
    Connection c(frontnet::ConnectFront(Front(0, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(frontnet::SetNonBlocking(c.Get()));
    char buffer[16];
    std::size_t got = 0;
    EXPECT_EQ(frontnet::TryRecv(c.Get(), buffer, sizeof buffer, &got),
              frontnet::IoStatus::kWouldBlock);
    EXPECT_EQ(frontnet::WaitSocket(c.Get(), nullptr, false, 0), frontnet::WaitResult::kTimeout);
    EXPECT_EQ(frontnet::WaitSocket(c.Get(), nullptr, true, 1000), frontnet::WaitResult::kWritable);
    std::size_t sent = 0;
    ASSERT_EQ(frontnet::TrySend(c.Get(), "hello", 5, &sent), frontnet::IoStatus::kOk);
    EXPECT_EQ(sent, 5u);
    std::string back;
    while (back.size() < 5) {
        ASSERT_EQ(frontnet::WaitSocket(c.Get(), nullptr, false, 5000),
                  frontnet::WaitResult::kReadable);
        ASSERT_EQ(frontnet::TryRecv(c.Get(), buffer, sizeof buffer, &got), frontnet::IoStatus::kOk);
        back.append(buffer, got);
    }
    EXPECT_EQ(back, "world");
    EXPECT_EQ(peer.Received(), "hello");
}

TEST(SocketLayer, OrderlyCloseIsReported) {
    ScriptedPeer peer;
    peer.Send("bye").Close();
    ASSERT_TRUE(peer.Start());
    Connection c(frontnet::ConnectFront(Front(0, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    char buffer[8];
    ASSERT_TRUE(frontnet::RecvExact(c.Get(), buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "bye");
    EXPECT_EQ(frontnet::RecvSome(c.Get(), buffer, sizeof buffer), 0);
    ASSERT_TRUE(frontnet::SetNonBlocking(c.Get()));
    std::size_t got = 0;
    EXPECT_EQ(frontnet::TryRecv(c.Get(), buffer, sizeof buffer, &got), frontnet::IoStatus::kClosed);
    // Sending into a closed connection reports an error and never raises SIGPIPE.
    frontnet::IoStatus status = frontnet::IoStatus::kOk;
    for (int i = 0; i < 50 && status == frontnet::IoStatus::kOk; ++i) {
        std::size_t sent = 0;
        status = frontnet::TrySend(c.Get(), "x", 1, &sent);
        frontnet::SleepMs(10);
    }
    EXPECT_NE(status, frontnet::IoStatus::kOk);
    EXPECT_FALSE(frontnet::SendAll(c.Get(), "x", 1));
}

TEST(SocketLayer, WakerEndsAWait) {
    frontnet::Waker waker;
    ASSERT_TRUE(waker.Valid());
    EXPECT_EQ(frontnet::WaitSocket(kNoSocket, &waker, false, 0), frontnet::WaitResult::kTimeout);
    waker.Wake();
    waker.Wake();
    EXPECT_EQ(frontnet::WaitSocket(kNoSocket, &waker, false, 5000), frontnet::WaitResult::kWoken);
    waker.Drain();
    EXPECT_EQ(frontnet::WaitSocket(kNoSocket, &waker, false, 0), frontnet::WaitResult::kTimeout);
    // Many wake-ups before a drain neither block the waker nor get lost.
    for (int i = 0; i < 100000; ++i) {
        waker.Wake();
    }
    EXPECT_EQ(frontnet::WaitSocket(kNoSocket, &waker, false, 5000), frontnet::WaitResult::kWoken);
    waker.Drain();
    EXPECT_EQ(frontnet::WaitSocket(kNoSocket, &waker, false, 0), frontnet::WaitResult::kTimeout);
}

TEST(SocketLayer, ShutdownWakesABlockedReader) {
    ScriptedPeer peer;  // connects, then says nothing
    ASSERT_TRUE(peer.Start());
    Connection c(frontnet::ConnectFront(Front(0, "127.0.0.1", peer.Port())));
    ASSERT_TRUE(c.Open());
    std::thread closer([&] {
        frontnet::SleepMs(100);
        frontnet::ShutdownSocket(c.Get());
    });
    char buffer[4];
    EXPECT_LE(frontnet::RecvSome(c.Get(), buffer, sizeof buffer), 0);
    closer.join();
}

TEST(SocketLayer, ResolvesDottedAndLocalNames) {
    std::uint32_t address = 0;
    ASSERT_TRUE(frontnet::ResolveHost("127.0.0.1", &address));
    const std::uint8_t loopback[4] = {127, 0, 0, 1};
    EXPECT_EQ(std::memcmp(&address, loopback, 4), 0);
    address = 0;
    ASSERT_TRUE(frontnet::ResolveHost("localhost", &address));
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&address)[0], 127);
    EXPECT_FALSE(frontnet::ResolveHost("", &address));
    EXPECT_FALSE(frontnet::ResolveHost(nullptr, &address));
}

TEST(SocketLayer, TickCountIsMonotonic) {
    std::uint64_t before = frontnet::TickCountMs();
    frontnet::SleepMs(20);
    std::uint64_t after = frontnet::TickCountMs();
    EXPECT_GE(after, before + 20);
}

}  // namespace
