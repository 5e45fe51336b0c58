// Many caller threads sending at full speed, with heartbeats in between, while
// the server reads slowly: no frame is cut or interleaved, no request is lost,
// and a momentarily full send buffer does not drop the connection.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "EventSpi.h"
#include "SimServer.h"
#include "api/TraderApiImpl.h"

namespace {

using namespace std::chrono_literals;

TEST(ConcurrentSenders, EveryRequestArrivesWholeAndOnce) {
    // 4 threads of 12500 give 50000 requests in all.
    constexpr int kThreads = 4;
    constexpr int kPerThread = 12500;

    // The server callback writes seen, duplicates and malformed on its own thread while the test
    // thread polls them, so all access takes this mutex.
    std::mutex mutex;
    std::set<int> seen;
    int duplicates = 0;
    int malformed = 0;
    std::atomic<bool> firstRequest{true};
    testsupport::SimServer sim(
        tradesim::Fault::kNone,
        [&](tradesim::Session&, const std::string& record) {
            // exchange lets exactly one record, the first, trigger the stall.
            if (firstRequest.exchange(false)) {
                // Stop reading for a while: the client's send buffer fills up.
                std::this_thread::sleep_for(2s);
            }
            // R|mac|id|6021||0|InvestorID||UserID|OrderRef||InstrumentID|...: the
            // request id must be intact and the instrument the one its sender put there.
            std::vector<std::string> fields;
            size_t from = 0;
            // Splits on '|' keeping empty fields; text after the last bar is dropped, so
            // "R|m|7|6021|" yields R, m, 7, 6021.
            for (size_t bar; (bar = record.find('|', from)) != std::string::npos; from = bar + 1) {
                fields.push_back(record.substr(from, bar - from));
            }
            // fields[11] is only read after the size check.
            int id = fields.size() > 11 ? std::atoi(fields[2].c_str()) : 0;
            bool ok = fields.size() > 11 && fields[0] == "R" && fields[3] == "6021" &&
                      fields[11] == "rb" + std::to_string(id % 1000);
            std::lock_guard<std::mutex> lock(mutex);
            if (!ok) {
                // Every bad record is counted, but only the first three are printed.
                if (malformed++ < 3) {
                    ADD_FAILURE() << "malformed request: " << record;
                }
            } else if (!seen.insert(id).second) {
                ++duplicates;
            }
        },
        16 * 1024);
    ASSERT_TRUE(sim.Started());

    testsupport::EventSpi spi;
    auto* api = new frontapi::TraderApiImpl((::testing::TempDir() + "concurrent/").c_str());
    api->RegisterSpi(&spi);
    // Heartbeats every 5 ms are sent while callers write, so they compete for the same connection.
    api->SetHeartbeatIntervalMs(5);  // heartbeats race with the callers
    std::string address = sim.Address();
    api->RegisterFront(&address[0]);
    api->Init();
    ASSERT_TRUE(spi.WaitConnected(1));

    std::atomic<int> refused{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Thread t uses ids t*12500+1 to (t+1)*12500, so the 50000 ids are distinct and a
                // duplicate in seen means a request arrived twice.
                int id = t * kPerThread + i + 1;
                CThostFtdcInputOrderField order{};
                std::strcpy(order.InvestorID, "1000023");
                std::snprintf(order.InstrumentID, sizeof order.InstrumentID, "rb%d", id % 1000);
                std::strcpy(order.OrderRef, "000000000001");
                order.Direction = '0';
                order.CombOffsetFlag[0] = '0';
                order.CombHedgeFlag[0] = '1';
                order.VolumeTotalOriginal = 1;
                order.LimitPrice = 3500.0 + i;
                // A nonzero return counts as refused; the test expects none even while the send
                // buffer is full.
                if (api->ReqOrderInsert(&order, id) != 0) {
                    refused.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    const size_t total = kThreads * kPerThread;
    auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Malformed and duplicate records count too, so the wait ends as soon as 50000 records
            // have arrived in any form, or after 30 s.
            if (seen.size() + malformed + duplicates >= total ||
                std::chrono::steady_clock::now() > deadline) {
                break;
            }
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(refused.load(), 0);
    // A nonzero SendWaits shows the 2 s stall really filled the client's buffer during sending.
    EXPECT_GT(api->SendWaits(), 0u) << "the send buffer never filled: the test proves nothing";
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(seen.size(), total);
    EXPECT_EQ(malformed, 0);
    EXPECT_EQ(duplicates, 0);
    EXPECT_TRUE(spi.Reasons().empty()) << "the connection dropped";
    api->Release();
}

}  // namespace
