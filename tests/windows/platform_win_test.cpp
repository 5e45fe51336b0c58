// The Windows platform layer of frontapi: Winsock sockets and waits on
// loopback, the waker, and the adapter list with its registry classification.
// clang-format off
#include <winsock2.h>  // before windows.h, which would bring the old winsock.h
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "net/AdapterAddress.h"
#include "net/Socket.h"

namespace {

using frontnet::IoStatus;
using frontnet::kNoSocket;
using frontnet::SocketHandle;
using frontnet::WaitResult;

// A listening socket on 127.0.0.1 with an ephemeral port.
class Listener {
  public:
    // Starts the library's socket layer before any raw Winsock call. If bind, listen or
    // getsockname fails, port_ stays 0, which Pair treats as failure.
    Listener() {
        frontnet::StartSocketLayer();
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in sin{};
        sin.sin_family = AF_INET;
        // Port 0 in the zeroed address lets the system pick a free port, and getsockname reads
        // back the one it chose.
        sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof sin;
        if (bind(socket_, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0 &&
            listen(socket_, 4) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr*>(&sin), &length) == 0) {
            port_ = ntohs(sin.sin_port);
        }
    }
    ~Listener() { closesocket(socket_); }
    std::uint16_t Port() const { return port_; }
    SOCKET Accept() { return accept(socket_, nullptr, nullptr); }

  private:
    SOCKET socket_ = INVALID_SOCKET;
    std::uint16_t port_ = 0;
};

// Goes through the library's parser, so the value has the same form ParseDottedAddress gives
// everywhere else. A failed parse leaves 0.
std::uint32_t Loopback() {
    std::uint32_t address = 0;
    frontnet::ParseDottedAddress("127.0.0.1", &address);
    return address;
}

// A connected pair: ours through the platform layer, the peer as a raw socket.
struct Pair {
    // Connects before accepting: the listen backlog holds the pending connection, so the accept on
    // this same thread finds it waiting. If any step fails, peer stays INVALID_SOCKET and Ok()
    // reports false.
    Pair() {
        ours = frontnet::OpenTcpSocket();
        if (ours != kNoSocket && listener.Port() != 0 &&
            frontnet::ConnectIPv4(ours, Loopback(), listener.Port())) {
            peer = listener.Accept();
        }
    }
    // The peer is closed only if it was accepted and not already closed by ClosePeer.
    ~Pair() {
        frontnet::CloseSocket(ours);
        if (peer != INVALID_SOCKET) {
            closesocket(peer);
        }
    }
    bool Ok() const { return ours != kNoSocket && peer != INVALID_SOCKET; }
    // Resetting peer keeps the destructor from closing the same handle a second time.
    void ClosePeer() {
        closesocket(peer);
        peer = INVALID_SOCKET;
    }
    // Declared first, so it is destroyed last, after the destructor body has closed both ends.
    Listener listener;
    SocketHandle ours = kNoSocket;
    SOCKET peer = INVALID_SOCKET;
};

TEST(WinSocket, ParsesOnlyStrictDottedAddresses) {
    struct Case {
        const char* text;
        bool ok;
        unsigned char bytes[4];
    };
    // The refused cases cover an out-of-range octet, too few or too many parts, a leading zero, an
    // empty part, surrounding spaces, a sign, an over-long part, a name and an empty string.
    const Case cases[] = {
        {"127.0.0.1", true, {127, 0, 0, 1}},
        {"192.168.1.10", true, {192, 168, 1, 10}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"256.1.1.1", false, {}},
        {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1.2.3.04", false, {}},
        {"1..3.4", false, {}},
        {" 1.2.3.4", false, {}},
        {"1.2.3.4 ", false, {}},
        {"-1.2.3.4", false, {}},
        {"1234.1.1.1", false, {}},
        {"localhost", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // Starts from a sentinel, so a success that left the output untouched fails the byte
        // comparison.
        std::uint32_t address = 0xDEADBEEF;
        EXPECT_EQ(c.ok, frontnet::ParseDottedAddress(c.text, &address)) << c.text;
        if (c.ok) {
            EXPECT_EQ(0, std::memcmp(&address, c.bytes, 4)) << c.text;
        }
    }
    std::uint32_t address;
    // A null text is refused.
    EXPECT_FALSE(frontnet::ParseDottedAddress(nullptr, &address));
}

TEST(WinSocket, ResolvesDottedAndLocalNames) {
    std::uint32_t address = 0;
    ASSERT_TRUE(frontnet::ResolveHost("127.0.0.1", &address));
    EXPECT_EQ(Loopback(), address);
    address = 0;
    ASSERT_TRUE(frontnet::ResolveHost("localhost", &address));
    // Only the first byte is checked, so any 127.x.x.x answer for localhost passes.
    EXPECT_EQ(127, reinterpret_cast<const unsigned char*>(&address)[0]);
    EXPECT_FALSE(frontnet::ResolveHost("", &address));
}

TEST(WinSocket, BlockingExchangeBothWays) {
    Pair pair;
    ASSERT_TRUE(pair.Ok());
    // SendAll must put out all five bytes. The raw recv loop collects them even if they arrive in
    // pieces.
    ASSERT_TRUE(frontnet::SendAll(pair.ours, "hello", 5));
    char buffer[16] = {};
    int got = 0;
    while (got < 5) {
        int n = recv(pair.peer, buffer + got, 5 - got, 0);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ("hello", std::string(buffer, 5));
    ASSERT_EQ(5, send(pair.peer, "world", 5, 0));
    // RecvExact returns only after exactly five bytes have been read.
    ASSERT_TRUE(frontnet::RecvExact(pair.ours, buffer, 5));
    EXPECT_EQ("world", std::string(buffer, 5));
}

TEST(WinSocket, TryCallsNeverBlock) {
    Pair pair;
    ASSERT_TRUE(pair.Ok());
    char buffer[64];
    std::size_t got = 0;
    // Before and after switching to non-blocking mode.
    EXPECT_EQ(IoStatus::kWouldBlock, frontnet::TryRecv(pair.ours, buffer, sizeof buffer, &got));
    ASSERT_TRUE(frontnet::SetNonBlocking(pair.ours));
    EXPECT_EQ(IoStatus::kWouldBlock, frontnet::TryRecv(pair.ours, buffer, sizeof buffer, &got));
    // A zero timeout only polls: with no data the read wait returns kTimeout at once. A fresh
    // connection has send room, so the write wait succeeds.
    EXPECT_EQ(WaitResult::kTimeout, frontnet::WaitSocket(pair.ours, nullptr, false, 0));
    EXPECT_EQ(WaitResult::kWritable, frontnet::WaitSocket(pair.ours, nullptr, true, 1000));

    std::size_t sent = 0;
    ASSERT_EQ(IoStatus::kOk, frontnet::TrySend(pair.ours, "ping", 4, &sent));
    EXPECT_EQ(4u, sent);
    ASSERT_EQ(4, send(pair.peer, "pong", 4, 0));
    std::string back;
    // The four bytes may arrive in parts, so the loop waits and reads until all four are there.
    while (back.size() < 4) {
        ASSERT_EQ(WaitResult::kReadable, frontnet::WaitSocket(pair.ours, nullptr, false, 5000));
        ASSERT_EQ(IoStatus::kOk, frontnet::TryRecv(pair.ours, buffer, sizeof buffer, &got));
        back.append(buffer, got);
    }
    EXPECT_EQ("pong", back);
}

TEST(WinSocket, FillsTheSendBufferAndReportsWouldBlock) {
    Pair pair;
    ASSERT_TRUE(pair.Ok());
    ASSERT_TRUE(frontnet::SetNonBlocking(pair.ours));
    // Sends 64 KiB blocks until the system takes no more, because the peer never reads. The bound
    // of 2000 blocks, about 131 MB, ends the loop if the buffers never fill.
    std::vector<char> block(65536, 'x');
    IoStatus status = IoStatus::kOk;
    std::size_t total = 0;
    for (int i = 0; i < 2000 && status == IoStatus::kOk; ++i) {
        std::size_t sent = 0;
        status = frontnet::TrySend(pair.ours, block.data(), block.size(), &sent);
        // Only successful sends count toward the total.
        total += status == IoStatus::kOk ? sent : 0;
    }
    EXPECT_EQ(IoStatus::kWouldBlock, status);
    EXPECT_GT(total, 0u);
    // With the buffers full, a write wait with a zero timeout must report no room.
    EXPECT_EQ(WaitResult::kTimeout, frontnet::WaitSocket(pair.ours, nullptr, true, 0));
}

TEST(WinSocket, ReportsAnOrderlyClose) {
    Pair pair;
    ASSERT_TRUE(pair.Ok());
    ASSERT_EQ(3, send(pair.peer, "bye", 3, 0));
    pair.ClosePeer();
    char buffer[8];
    ASSERT_TRUE(frontnet::RecvExact(pair.ours, buffer, 3));
    // Once the three bytes are read, RecvSome returns 0 for the orderly close.
    EXPECT_EQ(0, frontnet::RecvSome(pair.ours, buffer, sizeof buffer));
    ASSERT_TRUE(frontnet::SetNonBlocking(pair.ours));
    std::size_t got = 0;
    // A closed peer counts as readable, and TryRecv then reports kClosed rather than kOk with zero
    // bytes.
    EXPECT_EQ(WaitResult::kReadable, frontnet::WaitSocket(pair.ours, nullptr, false, 1000));
    EXPECT_EQ(IoStatus::kClosed, frontnet::TryRecv(pair.ours, buffer, sizeof buffer, &got));
    IoStatus status = IoStatus::kOk;
    // A send to a closed peer can succeed for a while before the failure shows. The loop retries
    // up to 50 times, 10 ms apart, about half a second in all.
    for (int i = 0; i < 50 && status == IoStatus::kOk; ++i) {
        std::size_t sent = 0;
        status = frontnet::TrySend(pair.ours, "x", 1, &sent);
        frontnet::SleepMs(10);
    }
    EXPECT_NE(IoStatus::kOk, status);
    // After that failure, SendAll also reports false.
    EXPECT_FALSE(frontnet::SendAll(pair.ours, "x", 1));
}

TEST(WinSocket, RefusedConnectionFails) {
    std::uint16_t port;
    {
        // The port is free once the listener closes, so the connect below finds no one listening.
        Listener closed;  // take a free port, then let it go
        port = closed.Port();
    }
    SocketHandle s = frontnet::OpenTcpSocket();
    ASSERT_NE(kNoSocket, s);
    EXPECT_FALSE(frontnet::ConnectIPv4(s, Loopback(), port));
    frontnet::CloseSocket(s);
    // A connect on kNoSocket is refused as well.
    EXPECT_FALSE(frontnet::ConnectIPv4(kNoSocket, Loopback(), port));
}

TEST(WinSocket, ShutdownWakesABlockedReader) {
    Pair pair;
    ASSERT_TRUE(pair.Ok());
    // Shutting the socket down from another thread after 100 ms must end the RecvSome below. The
    // peer sends nothing, so that read would otherwise keep waiting.
    std::thread closer([&] {
        frontnet::SleepMs(100);
        frontnet::ShutdownSocket(pair.ours);
    });
    char buffer[4];
    // Zero and negative results both pass. The test needs only that the read returns.
    EXPECT_LE(frontnet::RecvSome(pair.ours, buffer, sizeof buffer), 0);
    closer.join();
}

TEST(WinSocket, WakerEndsAWaitAndKeepsNoStaleWakeUps) {
    frontnet::Waker waker;
    ASSERT_TRUE(waker.Valid());
    // With kNoSocket the wait covers only the waker.
    EXPECT_EQ(WaitResult::kTimeout, frontnet::WaitSocket(kNoSocket, &waker, false, 0));
    // Two wakes before a wait give one kWoken, and after Drain none is left over.
    waker.Wake();
    waker.Wake();
    EXPECT_EQ(WaitResult::kWoken, frontnet::WaitSocket(kNoSocket, &waker, false, 5000));
    waker.Drain();
    EXPECT_EQ(WaitResult::kTimeout, frontnet::WaitSocket(kNoSocket, &waker, false, 0));
    // 20000 wakes in a row must neither stall the loop nor leave anything behind after a single
    // Drain.
    for (int i = 0; i < 20000; ++i) {
        waker.Wake();
    }
    EXPECT_EQ(WaitResult::kWoken, frontnet::WaitSocket(kNoSocket, &waker, false, 5000));
    waker.Drain();
    EXPECT_EQ(WaitResult::kTimeout, frontnet::WaitSocket(kNoSocket, &waker, false, 0));

    // From another thread, while a socket wait is under way.
    Pair pair;
    ASSERT_TRUE(pair.Ok());
    std::thread waker_thread([&] {
        frontnet::SleepMs(50);
        waker.Wake();
    });
    // The wait on the idle socket must return kWoken once the other thread wakes it after 50 ms,
    // well before the 10 s timeout.
    EXPECT_EQ(WaitResult::kWoken, frontnet::WaitSocket(pair.ours, &waker, false, 10000));
    waker_thread.join();
    waker.Drain();
    // Data on the socket comes before a pending wake-up.
    waker.Wake();
    ASSERT_EQ(1, send(pair.peer, "d", 1, 0));
    frontnet::SleepMs(50);
    EXPECT_EQ(WaitResult::kReadable, frontnet::WaitSocket(pair.ours, &waker, false, 1000));
}

TEST(WinSocket, WaitWithNothingToWaitFor) {
    // With nothing to wait on, a finite timeout simply expires, and a timeout of -1 gives kError.
    EXPECT_EQ(WaitResult::kTimeout, frontnet::WaitSocket(kNoSocket, nullptr, false, 10));
    EXPECT_EQ(WaitResult::kError, frontnet::WaitSocket(kNoSocket, nullptr, false, -1));
}

TEST(WinSocket, TickCountAdvances) {
    const std::uint64_t before = frontnet::TickCountMs();
    frontnet::SleepMs(100);
    const std::uint64_t after = frontnet::TickCountMs();
    // Allows 50 ms of slack below the 100 ms sleep. The second check shows the count does not go
    // back.
    EXPECT_GE(after, before + 50);
    EXPECT_GE(frontnet::TickCountMs(), after);
}

// ---- Adapter address ----

std::vector<IP_ADAPTER_INFO> SystemAdapters() {
    // Asks with a null buffer first to learn the size. Any answer other than ERROR_BUFFER_OVERFLOW
    // gives an empty list.
    ULONG size = 0;
    std::vector<IP_ADAPTER_INFO> list;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW) {
        return list;
    }
    // The adapter entries are linked inside one block of the reported size, and each entry is
    // copied into the vector.
    std::vector<unsigned char> buffer(size);
    auto* info = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
    if (GetAdaptersInfo(info, &size) != NO_ERROR) {
        return list;
    }
    for (IP_ADAPTER_INFO* it = info; it != nullptr; it = it->Next) {
        list.push_back(*it);
    }
    return list;
}

// Parent registry key. Each adapter has a subkey under its name, and that subkey holds a
// Connection key with the values written below.
const char kNetworkKey[] =
    "System\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}";

// Writes (or with instance == nullptr removes) the connection entry of an adapter.
void SetConnectionEntry(const char* adapterName, const char* instance, DWORD mediaSubType) {
    // Removal deletes the adapter's whole subkey tree, not just the two values.
    const std::string adapterKey = std::string(kNetworkKey) + "\\" + adapterName;
    if (instance == nullptr) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, adapterKey.c_str());
        return;
    }
    HKEY key;
    // Needs write access to HKEY_LOCAL_MACHINE. If creating the key fails, the assertion fails the
    // test and leaves this function.
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_LOCAL_MACHINE, (adapterKey + "\\Connection").c_str(), 0, nullptr,
                              0, KEY_WRITE, nullptr, &key, nullptr));
    RegSetValueExA(key, "PnpInstanceID", 0, REG_SZ, reinterpret_cast<const BYTE*>(instance),
                   static_cast<DWORD>(std::strlen(instance) + 1));
    RegSetValueExA(key, "MediaSubType", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mediaSubType),
                   sizeof mediaSubType);
    RegCloseKey(key);
}

TEST(WinAdapters, ListsTheSystemAdaptersInOrder) {
    const std::vector<IP_ADAPTER_INFO> system = SystemAdapters();
    frontnet::AdapterInfo adapters[32];
    const std::size_t count = frontnet::ListAdapters(adapters, 32);
    // The library fills at most the capacity given, so the expected count is the system count
    // capped at 32.
    ASSERT_EQ(system.size() < 32 ? system.size() : 32u, count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_STREQ(system[i].AdapterName, adapters[i].name);
        // At most the first six hardware address bytes are compared, and fewer if the system
        // reports a shorter address.
        const std::size_t length = system[i].AddressLength < 6 ? system[i].AddressLength : 6;
        EXPECT_EQ(0, std::memcmp(system[i].Address, adapters[i].hardware, length));
        bool hasAddress = false;
        for (const IP_ADDR_STRING* ip = &system[i].IpAddressList; ip != nullptr; ip = ip->Next) {
            // An adapter counts as having an address when any entry of its IP list differs from
            // 0.0.0.0.
            hasAddress = hasAddress || std::strcmp(ip->IpAddress.String, "0.0.0.0") != 0;
        }
        EXPECT_EQ(hasAddress, adapters[i].hasAddress);
    }
    // The library's choice is the six-pass choice over this list.
    char expected[frontnet::kMacTextSize] = "unset";
    // The choice applied to the listed adapters must give the same text as the library's own
    // collection.
    frontnet::ChooseAdapterAddress(adapters, count, expected);
    char collected[frontnet::kMacTextSize] = "unset";
    frontnet::CollectAdapterAddress(collected);
    EXPECT_STREQ(expected, collected);
    // A capacity of 0 gives a count of 0.
    EXPECT_EQ(0u, frontnet::ListAdapters(adapters, 0));
}

TEST(WinAdapters, ClassifiesThroughTheRegistry) {
    const std::vector<IP_ADAPTER_INFO> system = SystemAdapters();
    if (system.empty()) {
        GTEST_SKIP() << "no network adapter is visible here";
    }
    const char* name = system[0].AdapterName;
    struct Case {
        const char* instance;
        DWORD mediaSubType;
        int expected;
    };
    // Each case rewrites the first adapter's entry and lists the adapters again. The class depends
    // on the instance prefix together with the media subtype, and the same subtype under another
    // prefix gives kAdapterOther.
    const Case cases[] = {
        {"PCI\\VEN_8086&DEV_10D3&SUBSYS_0000&REV_00\\1", 1, frontnet::kAdapterWired},
        {"PCI\\VEN_8086&DEV_4232&SUBSYS_0000&REV_00\\1", 2, frontnet::kAdapterWireless},
        {"B06BDRV\\L2ND&PCI_164F14E4&SUBSYS_0000\\1", 0, frontnet::kAdapterWired},
        {"ROOT\\NET\\0000", 2, frontnet::kAdapterOther},
        {"USB\\VID_0B95&PID_1790\\1", 1, frontnet::kAdapterOther},
        {"pci\\ven_8086", 1, frontnet::kAdapterOther},  // the prefix is case-sensitive
    };
    for (const Case& c : cases) {
        SetConnectionEntry(name, c.instance, c.mediaSubType);
        frontnet::AdapterInfo adapters[32];
        ASSERT_GE(frontnet::ListAdapters(adapters, 32), 1u);
        EXPECT_EQ(c.expected, adapters[0].adapterClass) << c.instance;
    }
    // With the entry removed, the first adapter falls back to kAdapterOther. The removal also
    // leaves the registry without the entry these cases wrote.
    SetConnectionEntry(name, nullptr, 0);
    frontnet::AdapterInfo adapters[32];
    ASSERT_GE(frontnet::ListAdapters(adapters, 32), 1u);
    EXPECT_EQ(frontnet::kAdapterOther, adapters[0].adapterClass);
}

}  // namespace
