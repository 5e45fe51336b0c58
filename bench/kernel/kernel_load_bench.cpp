// The load after login, measured: the kernel with the real tradebridge.dll
// logs in to a running simulator and loads the whole desk. Reports the time
// from the investor event to KernelNotify 7 and the process's memory before
// the login and after the load. Run through bench/kernel/kernel_load_bench.sh,
// which generates the desk and starts the simulator.
//   kernel_load_bench.exe --port N [--user 8001] [--password 123456] [--seconds 600]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ThreadTimes.h"
#include "kernel/TradingKernel.h"

namespace {

// Knows when the load ended and how.
class LoadSink : public MessageSink {
  public:
    // Both notification paths go through Note, so whether the kernel sends or posts a code, only
    // the load-complete and load-failed codes change the sink's state.
    void SendNotify(int code, int, intptr_t data) override { Note(code, data); }
    void PostNotify(int code, int, intptr_t data) override { Note(code, data); }
    void PlaySoundFile(const char*) override {}
    void ShowMessage(const wchar_t* text, BoxKind, bool) override {
        std::fwprintf(stderr, L"box: %ls\n", text);
    }

    // The message loop in main polls these two flags to stop pumping; failure holds the text that
    // came with a failed load.
    bool complete = false;
    bool failed = false;
    std::string failure;

  private:
    void Note(int code, intptr_t data) {
        if (code == kNotifyLoadComplete) {
            complete = true;
        } else if (code == kNotifyLoadFailed) {
            failed = true;
            // A nonzero data value is read as a C string; zero leaves the failure text empty.
            failure = data != 0 ? reinterpret_cast<const char*>(data) : "";
        }
    }
};

// Committed private memory of the process: the address space walked region by
// region (Wine reports no private usage in the memory counters).
SIZE_T PrivateBytes() {
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region;
    const char* address = nullptr;
    // VirtualQuery returns less than a full record once the address passes the top of the address
    // space, which ends the walk.
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            total += region.RegionSize;
        }
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        // If the region's end does not move past the current address, the walk stops instead of
        // looping on the same region.
        if (next <= address) {
            break;
        }
        address = next;
    }
    return total;
}

// Converts counter ticks to seconds: 3,000,000 ticks at a frequency of 10,000,000 give 0.3 s.
double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

}  // namespace

int main(int argc, char** argv) {
    std::string port;
    std::string user = "8001";
    std::string password = "123456";
    int limitSeconds = 600;
    // Options are read in pairs. Unknown options are skipped, and so is a final option that has no
    // value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--port") {
            port = argv[i + 1];
        } else if (option == "--user") {
            user = argv[i + 1];
        } else if (option == "--password") {
            password = argv[i + 1];
        } else if (option == "--seconds") {
            limitSeconds = std::atoi(argv[i + 1]);
        }
    }
    if (port.empty()) {
        std::fprintf(stderr, "usage: kernel_load_bench --port N [--user ID] [--password P]\n");
        return 2;
    }
    // The bridge reads its servers from qoradmin.ini of the working directory.
    char temp[MAX_PATH];
    // The directory name carries the process id, so concurrent runs each write their own ini and
    // user files.
    GetTempPathA(MAX_PATH, temp);
    const std::string dir =
        std::string(temp) + "kernel-load-bench-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    // Group1 points at the simulator on loopback at the given port.
    const std::string ini =
        "[Kestrel]\r\nGroup1=local\r\nGroup1s1=tcp://127.0.0.1:" + port + "\r\n";
    FILE* file = std::fopen((dir + "qoradmin.ini").c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    std::fwrite(ini.data(), 1, ini.size(), file);
    std::fclose(file);
    char programDir[MAX_PATH];
    GetModuleFileNameA(nullptr, programDir, MAX_PATH);
    *std::strrchr(programDir, '\\') = '\0';
    // The DLL search directory is set to the program directory before the working directory moves
    // to the temp folder, so DLLs beside the executable can still be found.
    SetDllDirectoryA(programDir);
    SetCurrentDirectoryA(dir.c_str());

    SystemTimeSource time;
    LoadSink sink;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.programDirectory = dir;
    env.userRoot = dir;
    env.bridgeFile = std::string(programDir) + "\\tradebridge.dll";
    env.tallyLogFile = std::string(programDir) + "\\tallylog.dll";
    auto kernel = std::make_unique<TradingKernel>(env);
    // investorAt stays zero if no channel-0 investor event arrives; the reported times are then
    // measured from counter zero.
    LARGE_INTEGER investorAt = {};
    // First and last event of each kind: where the time of the load goes.
    LARGE_INTEGER first[64] = {};
    LARGE_INTEGER last[64] = {};
    int count[64] = {};
    // Handling time per kind: an event's handling lasts until the next event
    // starts or its message has been dispatched.
    double handling[64] = {};
    int handlingKind = 0;
    LARGE_INTEGER handlingFrom = {};
    auto endHandling = [&](const LARGE_INTEGER& now) {
        if (handlingKind != 0) {
            handling[handlingKind] += Seconds(handlingFrom, now);
            handlingKind = 0;
        }
    };
    kernel->SetBridgeEventObserver([&](int kind, int channel, LPARAM) {
        if (kind == BRIDGE_EV_INVESTOR && channel == 0) {
            QueryPerformanceCounter(&investorAt);
        }
        // Only kinds 1 to 63 fit the 64-slot tables; other kinds are not recorded.
        if (kind > 0 && kind < 64) {
            QueryPerformanceCounter(&last[kind]);
            // The post-increment tests the old count, so only the first event of a kind copies its
            // time into first.
            if (count[kind]++ == 0) {
                first[kind] = last[kind];
            }
            // A new event closes the open handling span of the previous kind before starting its
            // own span.
            endHandling(last[kind]);
            handlingKind = kind;
            handlingFrom = last[kind];
        }
    });
    if (!kernel->Create() || !kernel->Start()) {
        std::fprintf(stderr, "the kernel did not start\n");
        return 1;
    }
    // The baseline is taken after the kernel starts but before TradeInitialize, so the growth
    // covers only the login and the load.
    const SIZE_T before = PrivateBytes();
    const int started = kernel->Bridge().TradeInitialize(
        kernel->window, kBridgeEventMessage, 0, 0, "", user.c_str(), password.c_str(), "", "", "",
        (dir + "qoradmin-user.ini").c_str(), "1.4A", 1);
    if (started != 0) {
        std::fprintf(stderr, "TradeInitialize: %d\n", started);
        return 1;
    }
    double busy = 0;  // seconds the kernel spent handling messages
    const double cpuBefore = ThreadCpuSeconds();
    // The deadline is in milliseconds of the tick counter; 600 seconds adds 600,000.
    const DWORD limit = GetTickCount() + static_cast<DWORD>(limitSeconds) * 1000;
    // Casting the unsigned difference to int keeps the comparison correct when the tick counter
    // wraps between now and the deadline.
    while (!sink.complete && !sink.failed && static_cast<int>(limit - GetTickCount()) > 0) {
        // Waits at most 50 ms for input, so the flags and the deadline are checked again even when
        // no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            LARGE_INTEGER from;
            LARGE_INTEGER to;
            QueryPerformanceCounter(&from);
            DispatchMessageW(&msg);
            QueryPerformanceCounter(&to);
            busy += Seconds(from, to);
            // Dispatch ends the handling span of any event that started inside this message.
            endHandling(to);
            // Stops right after the message that completed or failed the load; anything still
            // queued is left undispatched.
            if (sink.complete || sink.failed) {
                break;
            }
        }
    }
    LARGE_INTEGER doneAt;
    QueryPerformanceCounter(&doneAt);
    if (!sink.complete) {
        std::fprintf(stderr, "the load did not complete%s%s\n", sink.failed ? " (failed) " : "",
                     sink.failure.c_str());
        return 1;
    }
    const SIZE_T after = PrivateBytes();
    // Only these kinds are printed, in this order, and only the ones that had at least one event.
    const int steps[] = {
        BRIDGE_EV_GROUP,           BRIDGE_EV_GROUP_ACCOUNT,  BRIDGE_EV_MAIN_ACCOUNT,
        BRIDGE_EV_CONTRACT,        BRIDGE_EV_QUOTE,          BRIDGE_EV_ORDER,
        BRIDGE_EV_TRADE,           BRIDGE_EV_POSITION,       BRIDGE_EV_DETAIL,
        BRIDGE_EV_COMBINED_DETAIL, BRIDGE_EV_FUNDS,          BRIDGE_EV_TRADING_PARAMS,
        BRIDGE_EV_MARGIN_RATE,     BRIDGE_EV_COMMISSION_RATE};
    std::printf("kind  events  first(s)  last(s)  handling(s)\n");
    for (int kind : steps) {
        if (count[kind] > 0) {
            // The first and last times are seconds after the investor event.
            std::printf("%4d %7d %9.3f %8.3f %12.3f\n", kind, count[kind],
                        Seconds(investorAt, first[kind]), Seconds(investorAt, last[kind]),
                        handling[kind]);
        }
    }
    const int subs = kernel->subAccounts.Size();
    const int mains = kernel->mainAccounts.Size();
    long long contractBytes = 0;
    long long contracts = 0;
    // Indexes below subs address sub-accounts; the rest address main accounts.
    for (int i = 0; i < subs + mains; ++i) {
        const AccountNode* node =
            i < subs ? kernel->subAccounts[i] : kernel->mainAccounts[i - subs];
        contracts += node->contractCount;
        // Only the records themselves are counted, as contractCount times sizeof(ContractRecord).
        contractBytes += static_cast<long long>(node->contractCount) * sizeof(ContractRecord);
    }
    const double seconds = Seconds(investorAt, doneAt);
    // The difference is taken in doubles, so shrinking memory shows as a negative value instead of
    // wrapping around as an unsigned number.
    const double grown = static_cast<double>(after) - static_cast<double>(before);
    std::printf("sub-accounts %d, main accounts %d, contracts %lld\n", subs, mains, contracts);
    // For example, 2.4 s over 1,200 accounts prints 2.00 ms per account.
    std::printf("investor event -> KernelNotify 7: %.3f s (%.2f ms per account)\n", seconds,
                seconds * 1000 / (subs + mains));
    std::printf("kernel busy handling the events: %.3f s wall, %.3f s CPU of its thread\n", busy,
                ThreadCpuSeconds() - cpuBefore);
    std::printf("private bytes: %.1f MiB before login, %.1f MiB after the load, +%.1f MiB\n",
                before / 1048576.0, after / 1048576.0, grown / 1048576.0);
    std::printf("per account: %.1f KiB, of it the contract table %.1f KiB\n",
                grown / (subs + mains) / 1024, contractBytes / 1024.0 / (subs + mains));
    // The kernel is reset before main returns.
    kernel->Reset();
    return 0;
}
