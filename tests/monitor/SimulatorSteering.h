#pragma once
// For the Windows tests against the simulator: running this thread's messages
// until a condition holds, and the simulator's administration port (one line
// out, its reply line back; the port is in QOR_TRADESIM_CONTROL).
#include <windows.h>
#include <winsock2.h>

#include <string>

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
