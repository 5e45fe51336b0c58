#pragma once
// For the Windows tests against the simulator: running this thread's messages
// until a condition holds, the program directory's servers and the kernel's
// login as administrator 8001, and the simulator's administration port (one
// line out, its reply line back; the port is in QOR_TRADESIM_CONTROL).
#include <windows.h>
#include <winsock2.h>

#include <cstdlib>
#include <string>

#include "KernelTestSupport.h"
#include "kernel/TradingKernel.h"

// Runs the thread's window messages until done() or limitMs passed; false then.
template <typename Done>
bool PumpMessagesUntil(Done done, DWORD limitMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > limitMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

// The servers of the program directory dir: the simulator of this run
// (QOR_TRADESIM_PORT, set by tests/support/with_tradesim.sh); false without it.
inline bool WriteSimulatorServers(const ScratchDir& dir) {
    const char* port = std::getenv("QOR_TRADESIM_PORT");
    if (port == nullptr) {
        return false;
    }
    WriteTextFile(dir.File("qoradmin.ini"), std::string("[Kestrel]\r\nGroup1=local\r\n") +
                                                "Group1s1=tcp://127.0.0.1:" + port + "\r\n");
    return true;
}

// Logs the started kernel in as administrator 8001 and runs the messages until
// the load has completed or failed (KernelNotify 7 or 1); false when the bridge
// did not start the login or neither came within limitMs.
inline bool LogInAsAdministrator(TradingKernel& kernel, const RecordingSink& sink,
                                 const ScratchDir& dir, DWORD limitMs) {
    if (kernel.Bridge().TradeInitialize(
            kernel.window, kBridgeEventMessage, 0, 0, "", "8001", "123456", "", "", "",
            (dir.Path() + "qoradmin-user.ini").c_str(), "1.4A", 1) != 0) {
        return false;
    }
    return PumpMessagesUntil([&] { return !sink.WithCode(7).empty() || !sink.WithCode(1).empty(); },
                             limitMs);
}

class SimulatorControl {
  public:
    SimulatorControl() = default;
    SimulatorControl(const SimulatorControl&) = delete;
    SimulatorControl& operator=(const SimulatorControl&) = delete;
    ~SimulatorControl() {
        if (socket_ != INVALID_SOCKET)
            closesocket(socket_);
    }
    bool Connect(int port) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<u_short>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return socket_ != INVALID_SOCKET &&
               connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // "ok ..." or "error ..."; empty when the port went away.
    std::string Command(const std::string& line) {
        const std::string text = line + "\n";
        send(socket_, text.data(), static_cast<int>(text.size()), 0);
        std::string reply;
        char c;
        while (recv(socket_, &c, 1, 0) == 1 && c != '\n')
            reply += c;
        return reply;
    }

  private:
    SOCKET socket_ = INVALID_SOCKET;
};
