// frontapi_bench: the cost of the library on loopback, side by side with the
// physical limit.
//   build/bench/frontapi_bench [--round-trips N] [--idle-seconds S]
// Measures
//   1. request round trip through frontapi and tradesim (ReqQryExchange ->
//      OnRspQryExchange) against a raw TCP ping-pong of the same sizes;
//   2. the CPU time of a connected, idle API object.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EventSpi.h"
#include "SimServer.h"
#include "api/TraderApiImpl.h"

namespace {

using Clock = std::chrono::steady_clock;

// The exchange answer the simulator sends back (GBK name of the exchange).
const char kAnswerTail[] = "|x|Y|SHFE|\xc9\xcf\xc6\xda\xcb\xf9|";

class BenchSpi : public testsupport::EventSpi {
  public:
    void OnRspQryExchange(CThostFtdcExchangeField*, CThostFtdcRspInfoField*, int nRequestID,
                          bool) override {
        std::lock_guard<std::mutex> lock(mutex_);
        answered_ = nRequestID;
        cv_.notify_one();
    }
    void WaitAnswer(int requestId) {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [&] { return answered_ == requestId; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int answered_ = 0;
};

struct Stats {
    double p50 = 0, p99 = 0, mean = 0;
};

Stats Summarise(std::vector<double> us) {
    Stats s;
    if (us.empty()) {
        return s;
    }
    std::sort(us.begin(), us.end());
    s.p50 = us[us.size() / 2];
    s.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    double sum = 0;
    for (double v : us) {
        sum += v;
    }
    s.mean = sum / static_cast<double>(us.size());
    return s;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Raw TCP ping-pong on loopback: the client sends `request` bytes, a thread
// answers `answer` bytes, with the same wake-up path (a condition variable on
// the receiving side) as the library's callback.
Stats RawPingPong(size_t request, size_t answer, int rounds) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 1);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    std::thread server([&] {
        int peer = accept(listener, nullptr, nullptr);
        int one = 1;
        setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::vector<char> in(request), out(answer, 'a');
        for (int i = 0; i < rounds; ++i) {
            size_t got = 0;
            while (got < request) {
                ssize_t n = recv(peer, in.data() + got, request - got, 0);
                if (n <= 0) {
                    close(peer);
                    return;
                }
                got += static_cast<size_t>(n);
            }
            send(peer, out.data(), answer, 0);
        }
        close(peer);
    });

    int client = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);

    // A receiving thread hands each answer to the sender, as the socket thread does.
    std::mutex mutex;
    std::condition_variable cv;
    int answered = 0;
    std::thread receiver([&] {
        std::vector<char> in(answer);
        for (int i = 1; i <= rounds; ++i) {
            size_t got = 0;
            while (got < answer) {
                ssize_t n = recv(client, in.data() + got, answer - got, 0);
                if (n <= 0) {
                    return;
                }
                got += static_cast<size_t>(n);
            }
            std::lock_guard<std::mutex> lock(mutex);
            answered = i;
            cv.notify_one();
        }
    });

    std::vector<char> out(request, 'r');
    std::vector<double> us;
    for (int i = 1; i <= rounds; ++i) {
        auto start = Clock::now();
        send(client, out.data(), request, 0);
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return answered == i; });
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    receiver.join();
    server.join();
    close(client);
    close(listener);
    return Summarise(us);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5000;
    int idleSeconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--round-trips") == 0) {
            rounds = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--idle-seconds") == 0) {
            idleSeconds = std::atoi(argv[i + 1]);
        }
    }

    size_t requestFrame = 0;
    size_t answerFrame = 0;
    testsupport::SimServer sim(
        tradesim::Fault::kNone, [&](tradesim::Session& session, const std::string& record) {
            // R|mac|id|6038|...: answer with the request id.
            size_t a = record.find('|', 2);
            size_t b = record.find('|', a + 1);
            std::string answer = "A|6038|" + record.substr(a + 1, b - a - 1) + kAnswerTail;
            requestFrame = frontwire::FrameSize(record.size() + 1);
            answerFrame = frontwire::FrameSize(answer.size() + 1);
            session.SendRecord(answer);
        });
    if (!sim.Started()) {
        std::fprintf(stderr, "cannot start the simulator\n");
        return 1;
    }

    BenchSpi spi;
    auto* api = new frontapi::TraderApiImpl("bench_flow/");
    api->RegisterSpi(&spi);
    std::string front = sim.Address();
    api->RegisterFront(&front[0]);
    api->Init();
    if (!spi.WaitConnected(1)) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }

    // 1. Round trips.
    CThostFtdcQryExchangeField query{};
    std::strcpy(query.ExchangeID, "SHFE");
    for (int i = 1; i <= 200; ++i) {  // warm-up
        api->ReqQryExchange(&query, i);
        spi.WaitAnswer(i);
    }
    std::vector<double> us;
    const double apiCpuBefore = CpuSeconds();
    for (int i = 1; i <= rounds; ++i) {
        int id = 1000 + i;
        auto start = Clock::now();
        api->ReqQryExchange(&query, id);
        spi.WaitAnswer(id);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // CPU of the whole process (both peers) per round trip: unlike the wall
    // time it does not depend on how fast the machine wakes a waiting thread.
    const double apiCpuUs = (CpuSeconds() - apiCpuBefore) * 1e6 / rounds;
    Stats api_rt = Summarise(us);
    const double rawCpuBefore = CpuSeconds();
    Stats raw = RawPingPong(requestFrame, answerFrame, rounds);
    const double rawCpuUs = (CpuSeconds() - rawCpuBefore) * 1e6 / rounds;

    // 2. Idle cost: the process holds the connected API object and the idle
    //    simulator session; nothing else runs.
    double cpuBefore = CpuSeconds();
    auto wallBefore = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    double cpu = CpuSeconds() - cpuBefore;
    double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();

    api->Release();

    std::printf("frames: request %zu bytes, answer %zu bytes; %d round trips\n", requestFrame,
                answerFrame, rounds);
    std::printf("%-34s p50 %8.1f us  p99 %8.1f us  mean %8.1f us\n",
                "frontapi + tradesim round trip", api_rt.p50, api_rt.p99, api_rt.mean);
    std::printf("%-34s p50 %8.1f us  p99 %8.1f us  mean %8.1f us\n", "raw TCP ping-pong", raw.p50,
                raw.p99, raw.mean);
    std::printf("ratio (p50)                        %.2fx\n", api_rt.p50 / raw.p50);
    std::printf(
        "CPU per round trip (both peers)    frontapi + tradesim %.1f us, raw %.1f us (%.2fx)\n",
        apiCpuUs, rawCpuUs, apiCpuUs / rawCpuUs);
    if (idleSeconds > 0) {
        std::printf("idle CPU over %.0f s                  %.3f %% of one core\n", wall,
                    100.0 * cpu / wall);
    }
    return 0;
}
