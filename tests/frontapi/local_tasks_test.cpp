// The local task queue with its thread, and the answers of every locally
// answered request.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RecordingSpi.h"
#include "UniqueTempPath.h"
#include "api/BufferPool.h"
#include "api/LocalTaskQueue.h"
#include "api/LocalTasks.h"

namespace frontapi {
namespace {

using testsupport::RecordedCall;
using testsupport::RecordingSpi;

// ---------------------------------------------------------------------------
// Queue and thread

struct Seen {
    int type;
    int requestID;
    // Copy of the task's payload, taken inside the handler so the test can still inspect it after
    // the queue has given the task's blocks back to the pool.
    std::vector<unsigned char> bytes;
};

// Collects what the queue's thread hands over.
class Collector {
  public:
    // The returned handler captures this, so the Collector must outlive every queue it is handed
    // to; the tests keep the queue in an inner scope or declare it after the collector.
    LocalTaskQueue::Handler Handler() {
        return [this](const LocalTask& task) {
            // The payload is read through Data() for exactly task.length bytes, which is how
            // records larger than one buffer block are checked to arrive in one piece.
            const auto* data = static_cast<const unsigned char*>(task.Data());
            // The handler runs on the queue's own thread while the test thread may call Seen_(),
            // so both sides take the same mutex.
            std::lock_guard<std::mutex> hold(lock_);
            seen_.push_back(
                {task.type, task.requestID, std::vector<unsigned char>(data, data + task.length)});
        };
    }
    // Returns a copy made under the lock, so the caller can iterate without racing a handler that
    // is still appending.
    std::vector<Seen> Seen_() {
        std::lock_guard<std::mutex> hold(lock_);
        return seen_;
    }

  private:
    std::mutex lock_;
    std::vector<Seen> seen_;
};

// Reduces the collected tasks to their request IDs so that arrival order can be compared with a
// single vector equality.
std::vector<int> RequestIDs(const std::vector<Seen>& seen) {
    std::vector<int> ids;
    for (const Seen& s : seen) {
        ids.push_back(s.requestID);
    }
    return ids;
}

// Thirty tasks are queued before Start and thirty after; all sixty must come out in exactly the
// order they were added, with their type and payload intact.
TEST(LocalTaskQueue, AnswersInOrderOfArrivalBeforeAndAfterStart) {
    EBufferPool pool(512, 8, 2, false);
    Collector collector;
    std::vector<int> expected;
    {
        // The queue lives in an inner scope so that its destructor has run before the collector is
        // read and the pool is checked.
        LocalTaskQueue queue(collector.Handler(), pool);
        for (int id = 1; id <= 30; ++id) {
            // Each payload is the four-byte id itself and each type is 3000 + id, so every seen
            // task can be matched back to its own type and bytes.
            ASSERT_EQ(queue.Add(3000 + id, id, &id, sizeof id), 1);
            expected.push_back(id);
        }
        EXPECT_TRUE(queue.Start());
        // A second Start on a running queue reports false instead of starting another thread.
        EXPECT_FALSE(queue.Start());
        for (int id = 31; id <= 60; ++id) {
            ASSERT_EQ(queue.Add(3000 + id, id, &id, sizeof id), 1);
            expected.push_back(id);
        }
        EXPECT_TRUE(queue.StopAndJoin(10000));
    }
    const std::vector<Seen> seen = collector.Seen_();
    EXPECT_EQ(RequestIDs(seen), expected);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.type, 3000 + s.requestID);
        ASSERT_EQ(s.bytes.size(), sizeof(int));
        int copied;
        std::memcpy(&copied, s.bytes.data(), sizeof copied);
        EXPECT_EQ(copied, s.requestID);
    }
    // Every block taken for the sixty tasks must be back in the pool once the queue is gone.
    EXPECT_EQ(pool.InUse(), 0u);
}

// The batch that holds the quit marker is answered whole, also the tasks
// queued after the marker; the thread ends after it.
TEST(LocalTaskQueue, BatchWithQuitMarkerIsAnsweredCompletely) {
    EBufferPool pool(512, 8, 2, false);
    Collector collector;
    LocalTaskQueue queue(collector.Handler(), pool);
    // Tasks 1 and 2, then the quit marker, then task 3 are all queued before the thread starts, so
    // they reach it as a single batch.
    ASSERT_EQ(queue.Add(3009, 1, nullptr, 0), 1);
    ASSERT_EQ(queue.Add(3009, 2, nullptr, 0), 1);
    ASSERT_EQ(queue.Add(kQuitTaskType, 0, nullptr, 0), 1);
    ASSERT_EQ(queue.Add(3009, 3, nullptr, 0), 1);
    ASSERT_TRUE(queue.Start());
    EXPECT_TRUE(queue.StopAndJoin(10000));
    // Task 3 is answered although it was queued after the marker, and the marker itself never
    // reaches the handler: only three IDs are seen.
    EXPECT_EQ(RequestIDs(collector.Seen_()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pool.InUse(), 0u);

    // Nothing answers after the thread has ended; the task is dropped with the queue.
    EXPECT_EQ(queue.Add(3009, 4, nullptr, 0), 1);
    EXPECT_TRUE(queue.StopAndJoin(10000));
    EXPECT_EQ(collector.Seen_().size(), 3u);
}

TEST(LocalTaskQueue, ExhaustedPoolRefusesTasksButNotTheQuitMarker) {
    // A small pool: two empty tasks are accepted and the third is refused with 0.
    EBufferPool pool(512, 2, 1, false, 1);
    Collector collector;
    LocalTaskQueue queue(collector.Handler(), pool);
    ASSERT_EQ(queue.Add(3008, 1, nullptr, 0), 1);
    ASSERT_EQ(queue.Add(3008, 2, nullptr, 0), 1);
    EXPECT_EQ(queue.Add(3008, 3, nullptr, 0), 0);
    ASSERT_TRUE(queue.Start());
    // Keep the pool drained while the thread is asked to stop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the thread has answered tasks 1 and 2 and every block is back in the pool,
    // yielding rather than sleeping, with a ten-second cap.
    while (pool.InUse() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(pool.InUse(), 0u);
    // The test now takes both blocks itself so that the pool has nothing left while the queue is
    // stopped.
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // With the pool empty a normal task is refused with 0, yet StopAndJoin below still succeeds,
    // so stopping does not depend on getting a block.
    EXPECT_EQ(queue.Add(3008, 4, nullptr, 0), 0);
    EXPECT_TRUE(queue.StopAndJoin(10000));
    EXPECT_EQ(RequestIDs(collector.Seen_()), (std::vector<int>{1, 2}));
    // Blocks taken by the test directly are returned by hand, since the queue never owned them.
    pool.Free(a);
    pool.Free(b);
}

TEST(LocalTaskQueue, RecordsLongerThanABlockArriveWhole) {
    EBufferPool pool(512, 4, 1, false);
    Collector collector;
    // 704 bytes, more than one 512-byte pool block; the i * 31 + 7 pattern wraps modulo 256 so
    // that neighbouring bytes differ and a misplaced chunk would show.
    std::vector<unsigned char> big(704);
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<unsigned char>(i * 31 + 7);
    }
    // A payload of exactly kLocalTaskInlinePayload bytes sits on the boundary between the inline
    // size and larger records.
    std::vector<unsigned char> inlineMax(kLocalTaskInlinePayload, 0xab);
    {
        LocalTaskQueue queue(collector.Handler(), pool);
        ASSERT_EQ(queue.Add(3021, 1, big.data(), big.size()), 1);
        // Only the first 524 bytes of the same buffer are queued, so the length passed to Add, not
        // the buffer size, must decide what arrives.
        ASSERT_EQ(queue.Add(3023, 2, big.data(), 524), 1);
        ASSERT_EQ(queue.Add(3002, 3, inlineMax.data(), inlineMax.size()), 1);
        // A null payload with a nonzero length arrives as 300 zero bytes, as checked below.
        ASSERT_EQ(queue.Add(3002, 4, nullptr, 300), 1);
        ASSERT_TRUE(queue.Start());
        ASSERT_TRUE(queue.StopAndJoin(10000));
    }
    const std::vector<Seen> seen = collector.Seen_();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].bytes, big);
    EXPECT_EQ(seen[1].bytes, std::vector<unsigned char>(big.begin(), big.begin() + 524));
    EXPECT_EQ(seen[2].bytes, inlineMax);
    EXPECT_EQ(seen[3].bytes, std::vector<unsigned char>(300, 0));
    EXPECT_EQ(pool.InUse(), 0u);
}

TEST(LocalTaskQueue, StopAndJoinTimesOutWhileAnAnswerHangsAndSucceedsLater) {
    // The handler below blocks on a gate, so that StopAndJoin can be seen to time out while an
    // answer is still running.
    EBufferPool pool(512, 4, 1, false);
    std::mutex gateLock;
    std::condition_variable gate;
    bool open = false;
    bool entered = false;
    std::vector<int> answered;
    LocalTaskQueue queue(
        [&](const LocalTask& task) {
            // The wait below releases gateLock while it blocks, which is what lets the test thread
            // take the lock to set open; answered is only touched under this lock.
            std::unique_lock<std::mutex> hold(gateLock);
            // Signals the test thread that the handler has started the first task, so the short
            // StopAndJoin below is sure to meet a busy thread.
            entered = true;
            gate.notify_all();
            gate.wait(hold, [&] { return open; });
            answered.push_back(task.requestID);
        },
        pool);
    ASSERT_EQ(queue.Add(3009, 1, nullptr, 0), 1);
    ASSERT_EQ(queue.Add(3009, 2, nullptr, 0), 1);
    ASSERT_TRUE(queue.Start());
    {
        std::unique_lock<std::mutex> hold(gateLock);
        ASSERT_TRUE(gate.wait_for(hold, std::chrono::seconds(10), [&] { return entered; }));
    }
    // A 20 limit is too short while the handler is held at the gate, so the call reports false and
    // leaves the thread running.
    EXPECT_FALSE(queue.StopAndJoin(20));
    {
        std::lock_guard<std::mutex> hold(gateLock);
        open = true;
    }
    gate.notify_all();
    // After the gate opens, a second StopAndJoin succeeds, and task 2 is still answered although a
    // stop had already been requested.
    EXPECT_TRUE(queue.StopAndJoin(10000));
    EXPECT_EQ(answered, (std::vector<int>{1, 2}));
}

TEST(LocalTaskQueue, NeverStartedQueueStopsAtOnceAndGivesBlocksBack) {
    // A queue that never starts must neither answer its tasks nor keep their blocks.
    EBufferPool pool(512, 4, 1, false);
    {
        Collector collector;
        LocalTaskQueue queue(collector.Handler(), pool);
        // The vector is a temporary that is destroyed at the end of this statement, so the record
        // can only arrive intact if Add copies the bytes before returning.
        ASSERT_EQ(queue.Add(3021, 1, std::vector<unsigned char>(704, 1).data(), 704), 1);
        ASSERT_EQ(queue.Add(3009, 2, nullptr, 0), 1);
        // Both queued tasks still hold blocks, because no thread has run.
        EXPECT_EQ(pool.InUse(), 2u);
        // With no thread to wait for, StopAndJoin(0) succeeds at once.
        EXPECT_TRUE(queue.StopAndJoin(0));
        EXPECT_TRUE(collector.Seen_().empty());
    }
    // Leaving the scope destroys the queue, which must give back both blocks without calling the
    // handler.
    EXPECT_EQ(pool.InUse(), 0u);
}

// ---------------------------------------------------------------------------
// Answers

class FakeEnv : public LocalTaskEnv {
  public:
    // Answers reach the RecordingSpi through this pointer; a null value is used to check that
    // nothing is answered.
    CThostFtdcTraderSpi* Spi() override { return spi; }
    const char* FlowPath() override {
        // Reads are counted so a test can prove that the flow path is never consulted when there
        // is no callback target.
        ++flowPathReads;
        return flowPath.c_str();
    }
    // Copies all 16 bytes with no terminator added, so the code under test must cut a name that
    // fills the whole buffer.
    void InvestorName(char out[16]) override {
        ++nameReads;
        std::memcpy(out, name, 16);
    }

    CThostFtdcTraderSpi* spi = nullptr;
    std::string flowPath;
    char name[16] = {};
    int flowPathReads = 0;
    int nameReads = 0;
};

// Each test gets a fresh temporary directory as its flow path, written with a trailing slash, and
// WriteParams puts param.dat into that same directory.
class LocalAnswers : public testing::Test {
  protected:
    void SetUp() override {
        env.spi = &spi;
        dir = testsupport::UniqueTempPath("frontapi_local_");
        std::filesystem::create_directories(dir);
        env.flowPath = dir.string() + "/";
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    template <class Record>
    std::vector<RecordedCall> Answer(int type, int requestID, const Record& record) {
        spi.Clear();
        AnswerLocalTask(env, type, requestID, &record, sizeof record);
        return spi.Calls();
    }

    void WriteParams(const std::string& text) {
        std::ofstream out(dir / "param.dat", std::ios::binary);
        out << text;
    }

    RecordingSpi spi;
    FakeEnv env;
    std::filesystem::path dir;
};

// Folds RspInfo into one string, "ErrorID:ErrorMsg" or "null" when absent, so a single comparison
// checks both whether it is present and what it holds.
std::string Rsp(const RecordedCall& call) {
    return call.hasRspInfo ? std::to_string(call.rspInfo.ErrorID) + ":" + call.ErrorMsg() : "null";
}

// Pins the record size each local request type is copied with; 0, 3011 and 6011 are not local
// types and report size 0.
TEST(LocalRequests, RecordSizesOfEveryType) {
    const std::pair<int, size_t> table[] = {
        {3001, 55},  {3002, 296}, {3003, 256}, {3004, 42}, {3005, 37}, {3006, 37},  {3007, 45},
        {3008, 9},   {3009, 11},  {3010, 24},  {3012, 24}, {3013, 64}, {3014, 28},  {3015, 28},
        {3016, 20},  {3017, 64},  {3018, 64},  {3019, 24}, {3020, 51}, {3021, 704}, {3022, 704},
        {3023, 524}, {3024, 24},  {3050, 57},  {3051, 56},
    };
    for (const auto& entry : table) {
        EXPECT_EQ(LocalRecordSize(entry.first), entry.second) << entry.first;
    }
    EXPECT_EQ(LocalRecordSize(0), 0u);
    EXPECT_EQ(LocalRecordSize(3011), 0u);
    EXPECT_EQ(LocalRecordSize(6011), 0u);
}

TEST(LocalRequests, QueueLocalRequestReturnsZeroOrMinusTwo) {
    // Pool for the refusal case: an unknown type returns -2, the first notice query is queued with
    // 0, and a second one in this pool also gets -2 while the first is still queued.
    EBufferPool pool(512, 1, 1, false, 1);
    LocalTaskQueue queue([](const LocalTask&) {}, pool);
    CThostFtdcQryNoticeField notice{};
    EXPECT_EQ(QueueLocalRequest(queue, 3011, 1, &notice), -2);
    EXPECT_EQ(QueueLocalRequest(queue, kTaskQryNotice, 1, &notice), 0);
    EXPECT_EQ(QueueLocalRequest(queue, kTaskQryNotice, 2, &notice), -2);
}

// Checks both reply texts byte for byte, since the answers below compare ErrorMsg against these
// constants.
TEST(LocalRequests, GbkTexts) {
    EXPECT_STREQ(kTextCorrect, "\xd5\xfd\xc8\xb7");
    EXPECT_STREQ(kTextUnsupported, "\xd4\xdd\xb2\xbb\xd6\xa7\xb3\xd6\xb4\xcb\xb9\xa6\xc4\xdc");
}

// Requests answered with a null record and null RspInfo.
TEST_F(LocalAnswers, EmptyAnswers) {
    // Each type here answers with a null record and no RspInfo, whatever the request holds.
    const std::pair<int, const char*> table[] = {
        {3008, "OnRspQryTransferBank"},           {3009, "OnRspQryNotice"},
        {3012, "OnRspQryCFMMCTradingAccountKey"}, {3013, "OnRspQryEWarrantOffset"},
        {3014, "OnRspQryTransferSerial"},         {3015, "OnRspQryAccountregister"},
        {3016, "OnRspQryContractBank"},           {3017, "OnRspQryParkedOrder"},
        {3018, "OnRspQryParkedOrderAction"},      {3019, "OnRspQryTradingNotice"},
    };
    for (const auto& entry : table) {
        // The request is filled with 'x' at exactly the type's record size, so the answer is shown
        // not to depend on its content.
        std::vector<unsigned char> request(LocalRecordSize(entry.first), 'x');
        spi.Clear();
        // Request ID 40 + type differs for every entry, so a mixed-up ID would be caught.
        AnswerLocalTask(env, entry.first, 40 + entry.first, request.data(), request.size());
        const std::vector<RecordedCall> calls = spi.Calls();
        ASSERT_EQ(calls.size(), 1u) << entry.first;
        EXPECT_EQ(calls[0].name, entry.second);
        EXPECT_FALSE(calls[0].hasRecord) << entry.first;
        EXPECT_FALSE(calls[0].hasRspInfo) << entry.first;
        EXPECT_EQ(calls[0].requestID, 40 + entry.first);
        EXPECT_TRUE(calls[0].isLast);
    }
}

// Requests whose own record comes back, refused or accepted.
TEST_F(LocalAnswers, EchoAnswersCarryTheWholeRequest) {
    // errorID and message give the expected RspInfo: 0 for the one accepted request, -1 for the
    // refused ones.
    struct Case {
        int type;
        const char* callback;
        int errorID;
        const char* message;
    };
    const Case table[] = {
        {3002, "OnRspParkedOrderInsert", -1, kTextUnsupported},
        {3003, "OnRspParkedOrderAction", -1, kTextUnsupported},
        {3004, "OnRspSettlementInfoConfirm", 0, kTextCorrect},
        {3005, "OnRspRemoveParkedOrder", -1, kTextUnsupported},
        {3006, "OnRspRemoveParkedOrderAction", -1, kTextUnsupported},
        {3021, "OnRspFromBankToFutureByFuture", -1, kTextUnsupported},
        {3022, "OnRspFromFutureToBankByFuture", -1, kTextUnsupported},
        {3023, "OnRspQueryBankAccountMoneyByFuture", -1, kTextUnsupported},
    };
    for (const Case& c : table) {
        std::vector<unsigned char> request(LocalRecordSize(c.type));
        for (size_t i = 0; i < request.size(); ++i) {
            // A per-type byte pattern, so an echo of the wrong record or of shifted bytes fails
            // the comparison.
            request[i] = static_cast<unsigned char>(i * 13 + c.type);
        }
        spi.Clear();
        AnswerLocalTask(env, c.type, 7, request.data(), request.size());
        const std::vector<RecordedCall> calls = spi.Calls();
        ASSERT_EQ(calls.size(), 1u) << c.type;
        EXPECT_EQ(calls[0].name, c.callback);
        // The answer record must equal the request byte for byte over its full record size.
        EXPECT_EQ(calls[0].record, request) << c.type;
        EXPECT_EQ(Rsp(calls[0]), std::to_string(c.errorID) + ":" + c.message) << c.type;
        EXPECT_EQ(calls[0].requestID, 7);
        EXPECT_TRUE(calls[0].isLast);
    }
}

TEST_F(LocalAnswers, ShortRecordsAreFilledWithZeros) {
    // "8888" plus its terminator is only five bytes; the rest of the parked-order record must come
    // back as zeros.
    const char partial[] = "8888";
    spi.Clear();
    AnswerLocalTask(env, kTaskParkedOrderInsert, 1, partial, sizeof partial);
    const std::vector<RecordedCall> calls = spi.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto echoed = calls[0].As<CThostFtdcParkedOrderField>();
    EXPECT_STREQ(echoed.BrokerID, "8888");
    EXPECT_STREQ(echoed.InvestorID, "");
    EXPECT_EQ(echoed.LimitPrice, 0.0);
}

TEST_F(LocalAnswers, Authenticate) {
    // AuthCode is filled but never checked in the answer; only BrokerID, UserID and
    // UserProductInfo are carried over.
    CThostFtdcReqAuthenticateField request{};
    std::strcpy(request.BrokerID, "9999");
    std::strcpy(request.UserID, "8001");
    std::strcpy(request.UserProductInfo, "kestrel");
    std::strcpy(request.AuthCode, "secret");
    const auto calls = Answer(kTaskAuthenticate, 3, request);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "OnRspAuthenticate");
    ASSERT_TRUE(calls[0].Holds<CThostFtdcRspAuthenticateField>());
    const auto answer = calls[0].As<CThostFtdcRspAuthenticateField>();
    EXPECT_STREQ(answer.BrokerID, "9999");
    EXPECT_STREQ(answer.UserID, "8001");
    EXPECT_STREQ(answer.UserProductInfo, "kestrel");
    EXPECT_EQ(Rsp(calls[0]), std::string("0:") + kTextCorrect);
    EXPECT_EQ(calls[0].requestID, 3);
    EXPECT_TRUE(calls[0].isLast);
}

TEST_F(LocalAnswers, UnterminatedTextsAreCut) {
    CThostFtdcReqAuthenticateField request;
    // Every byte is 'A' with no terminator anywhere; each copied text must still end inside its
    // field, giving 10, 15 and 10 characters.
    std::memset(&request, 'A', sizeof request);
    const auto calls = Answer(kTaskAuthenticate, 3, request);
    ASSERT_EQ(calls.size(), 1u);
    const auto answer = calls[0].As<CThostFtdcRspAuthenticateField>();
    EXPECT_EQ(std::string(answer.BrokerID), std::string(10, 'A'));
    EXPECT_EQ(std::string(answer.UserID), std::string(15, 'A'));
    EXPECT_EQ(std::string(answer.UserProductInfo), std::string(10, 'A'));
}

// The algorithm answer copies the three IDs from the query, sets all three algorithm fields to
// '1', and raises no RspInfo.
TEST_F(LocalAnswers, BrokerTradingAlgos) {
    CThostFtdcQryBrokerTradingAlgosField request{};
    std::strcpy(request.BrokerID, "9999");
    std::strcpy(request.ExchangeID, "SHFE");
    std::strcpy(request.InstrumentID, "rb2405");
    const auto calls = Answer(kTaskQryBrokerTradingAlgos, 5, request);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "OnRspQryBrokerTradingAlgos");
    const auto algos = calls[0].As<CThostFtdcBrokerTradingAlgosField>();
    EXPECT_STREQ(algos.BrokerID, "9999");
    EXPECT_STREQ(algos.ExchangeID, "SHFE");
    EXPECT_STREQ(algos.InstrumentID, "rb2405");
    EXPECT_EQ(algos.HandlePositionAlgoID, '1');
    EXPECT_EQ(algos.FindMarginRateAlgoID, '1');
    EXPECT_EQ(algos.HandleTradingAccountAlgoID, '1');
    EXPECT_FALSE(calls[0].hasRspInfo);
    EXPECT_TRUE(calls[0].isLast);
}

// The investor name comes from the environment, not from the request; BrokerID is left empty,
// IsActive stays 0 and RspInfo is error 0 with an empty message.
TEST_F(LocalAnswers, InvestorCarriesTheLoginName) {
    std::strcpy(env.name, "\xd5\xc5\xc8\xfd");  // a GBK name
    CThostFtdcQryInvestorField request{};
    std::strcpy(request.BrokerID, "9999");
    std::strcpy(request.InvestorID, "1000023");
    const auto calls = Answer(kTaskQryInvestor, 8, request);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "OnRspQryInvestor");
    const auto investor = calls[0].As<CThostFtdcInvestorField>();
    EXPECT_STREQ(investor.InvestorID, "1000023");
    EXPECT_STREQ(investor.InvestorName, "\xd5\xc5\xc8\xfd");
    EXPECT_STREQ(investor.BrokerID, "");
    EXPECT_EQ(investor.IsActive, 0);
    EXPECT_EQ(Rsp(calls[0]), "0:");
    EXPECT_TRUE(calls[0].isLast);
}

TEST_F(LocalAnswers, InvestorNameOfSixteenBytesIsCut) {
    // All 16 bytes set with no terminator, so the answer must cut the name to 15 characters.
    std::memset(env.name, 'N', sizeof env.name);
    CThostFtdcQryInvestorField request{};
    const auto calls = Answer(kTaskQryInvestor, 8, request);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::string(calls[0].As<CThostFtdcInvestorField>().InvestorName),
              std::string(15, 'N'));
}

// Builds a trading-code query for broker 9999; strcpy requires investor and exchange to fit their
// fields.
CThostFtdcQryTradingCodeField TradingCodeQuery(const char* investor, const char* exchange) {
    CThostFtdcQryTradingCodeField request{};
    std::strcpy(request.BrokerID, "9999");
    std::strcpy(request.InvestorID, investor);
    std::strcpy(request.ExchangeID, exchange);
    return request;
}

// Checks the parts common to every trading-code record: active, ClientIDType '1' and the accepted
// RspInfo.
void ExpectTradingCode(const RecordedCall& call, const char* exchange, const char* investor,
                       const char* client) {
    EXPECT_EQ(call.name, "OnRspQryTradingCode");
    ASSERT_TRUE(call.Holds<CThostFtdcTradingCodeField>());
    const auto code = call.As<CThostFtdcTradingCodeField>();
    EXPECT_STREQ(code.BrokerID, "9999");
    EXPECT_STREQ(code.InvestorID, investor);
    EXPECT_STREQ(code.ExchangeID, exchange);
    EXPECT_STREQ(code.ClientID, client);
    EXPECT_EQ(code.IsActive, 1);
    EXPECT_EQ(code.ClientIDType, '1');
    EXPECT_EQ(Rsp(call), std::string("0:") + kTextCorrect);
}

TEST_F(LocalAnswers, TradingCodeOfOneExchangeIgnoresCase) {
    // The exchange is given in lower case and comes back as "CFFEX", so the match ignores case and
    // the answer uses the known spelling.
    const auto calls = Answer(kTaskQryTradingCode, 11, TradingCodeQuery("8001", "cffex"));
    ASSERT_EQ(calls.size(), 1u);
    ExpectTradingCode(calls[0], "CFFEX", "8001", "8001");
    EXPECT_TRUE(calls[0].isLast);
    EXPECT_EQ(calls[0].requestID, 11);
}

TEST_F(LocalAnswers, TradingCodeOfUnknownExchangeIsOneNullRecord) {
    // An exchange that matches none gives one call with no record but an accepted RspInfo, still
    // marked last.
    const auto calls = Answer(kTaskQryTradingCode, 12, TradingCodeQuery("8001", "XYZ"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "OnRspQryTradingCode");
    EXPECT_FALSE(calls[0].hasRecord);
    EXPECT_EQ(Rsp(calls[0]), std::string("0:") + kTextCorrect);
    EXPECT_TRUE(calls[0].isLast);
    EXPECT_EQ(calls[0].requestID, 12);
}

TEST_F(LocalAnswers, TradingCodesOfAllExchangesLastOnTheFifth) {
    // An empty exchange yields one record per exchange in a fixed order; isLast is set only on the
    // fifth, and the minus sign is dropped from the client ID.
    const auto calls = Answer(kTaskQryTradingCode, 13, TradingCodeQuery("-1000023", ""));
    ASSERT_EQ(calls.size(), 5u);
    const char* exchanges[] = {"SHFE", "DCE", "CZCE", "CFFEX", "INE"};
    for (size_t i = 0; i < 5; ++i) {
        ExpectTradingCode(calls[i], exchanges[i], "-1000023", "1000023");
        EXPECT_EQ(calls[i].isLast, i == 4) << i;
        EXPECT_EQ(calls[i].requestID, 13);
    }
}

TEST_F(LocalAnswers, ClientIDIsTheAbsoluteInvestorNumber) {
    // ClientID is built from the investor's leading number: leading spaces and a sign are skipped,
    // digits are read until the first non-digit (12ab gives 12), and no digits at all give 0.
    const std::pair<const char*, const char*> table[] = {
        {"-1000023", "1000023"}, {"1000023", "1000023"}, {"0", "0"}, {"M001", "0"}, {"", "0"},
        {"12ab", "12"},          {" -7", "7"},
    };
    for (const auto& entry : table) {
        const auto calls = Answer(kTaskQryTradingCode, 1, TradingCodeQuery(entry.first, "DCE"));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_STREQ(calls[0].As<CThostFtdcTradingCodeField>().ClientID, entry.second)
            << entry.first;
    }
}

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Local date as YYYYMMDD, matching the date format the confirmation answer is expected to use.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", std::localtime(&now));
    return text;
}

TEST_F(LocalAnswers, SettlementConfirmQueryAnswersTodayAndNow) {
    CThostFtdcQrySettlementInfoConfirmField request{};
    std::strcpy(request.BrokerID, "9999");
    std::strcpy(request.InvestorID, "1000023");
    // The date is taken before and after the call, so the test still passes if the call crosses
    // midnight.
    const std::string before = Today();
    const auto calls = Answer(kTaskQrySettlementInfoConfirm, 21, request);
    const std::string after = Today();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "OnRspQrySettlementInfoConfirm");
    const auto confirm = calls[0].As<CThostFtdcSettlementInfoConfirmField>();
    EXPECT_STREQ(confirm.BrokerID, "9999");
    EXPECT_STREQ(confirm.InvestorID, "1000023");
    const std::string date = confirm.ConfirmDate;
    EXPECT_EQ(date.size(), 8u);
    EXPECT_TRUE(IsDigits(date)) << date;
    EXPECT_TRUE(date == before || date == after) << date;
    const std::string time = confirm.ConfirmTime;
    // ConfirmTime must have the form HH:MM:SS; only the hour and minute ranges are checked.
    ASSERT_EQ(time.size(), 8u) << time;
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
    EXPECT_TRUE(IsDigits(time.substr(0, 2)) && IsDigits(time.substr(3, 2)) &&
                IsDigits(time.substr(6, 2)))
        << time;
    EXPECT_LE(std::stoi(time.substr(0, 2)), 23);
    EXPECT_LE(std::stoi(time.substr(3, 2)), 59);
    EXPECT_EQ(Rsp(calls[0]), std::string("0:") + kTextCorrect);
    EXPECT_TRUE(calls[0].isLast);
}

CThostFtdcQryInstrumentMarginRateField MarginQuery(char flag, const char* investor,
                                                   const char* instrument, char hedge) {
    CThostFtdcQryInstrumentMarginRateField request{};
    std::strcpy(request.BrokerID, "9999");
    request.AccountFlag = flag;
    std::strcpy(request.InvestorID, investor);
    std::strcpy(request.InstrumentID, instrument);
    request.HedgeFlag = hedge;
    return request;
}

CThostFtdcQryInstrumentCommissionRateField CommissionQuery(char flag, const char* investor,
                                                           const char* instrument) {
    CThostFtdcQryInstrumentCommissionRateField request{};
    std::strcpy(request.BrokerID, "9999");
    request.AccountFlag = flag;
    std::strcpy(request.InvestorID, investor);
    std::strcpy(request.InstrumentID, instrument);
    return request;
}

// param.dat sections are named by a letter, the account flag and the investor ID (c0 + 1000023, C1
// + M001); each key is an instrument whose value is a '|'-separated list of numbers.
const char kParams[] =
    "[c01000023]\r\n"
    "rb2405=0.1|11|0.12|12|0.2|21|0.22|22|0.3|31|0.33|32|13|14|15|16|17|18"
    "|0.0001|1.5|0.0002|2.5|0.0003|3.5|25\r\n"
    "short=0.07|7\r\n"
    "[C1M001]\r\n"
    "IF2406=0.15|0|0.16|0\r\n";

TEST_F(LocalAnswers, MarginRatesByHedgeFlag) {
    WriteParams(kParams);
    struct Case {
        char hedge;
        double values[4];
    };
    const Case table[] = {
        {'1', {0.1, 11, 0.12, 12}},
        {'2', {0.2, 21, 0.22, 22}},
        {'3', {0.3, 31, 0.33, 32}},
        {'4', {0, 0, 0, 0}},
    };
    // For each hedge flag the four margin numbers come from its own group of fields; flag '4' has
    // no group and gives zeros.
    for (const Case& c : table) {
        const auto calls = Answer(kTaskQryInstrumentMarginRate, 31,
                                  MarginQuery('0', "1000023", "rb2405", c.hedge));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, "OnRspQryInstrumentMarginRate");
        const auto rate = calls[0].As<CThostFtdcInstrumentMarginRateField>();
        EXPECT_STREQ(rate.BrokerID, "9999");
        EXPECT_EQ(rate.AccountFlag, '0');
        EXPECT_STREQ(rate.InvestorID, "1000023");
        EXPECT_STREQ(rate.InstrumentID, "rb2405");
        EXPECT_EQ(rate.HedgeFlag, c.hedge);
        // InvestorRange is always '1' in these answers, and no RspInfo is raised.
        EXPECT_EQ(rate.InvestorRange, '1');
        EXPECT_DOUBLE_EQ(rate.LongMarginRatioByMoney, c.values[0]) << c.hedge;
        EXPECT_DOUBLE_EQ(rate.LongMarginRatioByVolume, c.values[1]) << c.hedge;
        EXPECT_DOUBLE_EQ(rate.ShortMarginRatioByMoney, c.values[2]) << c.hedge;
        EXPECT_DOUBLE_EQ(rate.ShortMarginRatioByVolume, c.values[3]) << c.hedge;
        EXPECT_FALSE(calls[0].hasRspInfo);
        EXPECT_TRUE(calls[0].isLast);
        EXPECT_EQ(calls[0].requestID, 31);
    }
}

TEST_F(LocalAnswers, CommissionRatesFromFields19To24) {
    WriteParams(kParams);
    const auto calls =
        Answer(kTaskQryInstrumentCommissionRate, 32, CommissionQuery('0', "1000023", "RB2405"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "OnRspQryInstrumentCommissionRate");
    const auto rate = calls[0].As<CThostFtdcInstrumentCommissionRateField>();
    EXPECT_STREQ(rate.BrokerID, "9999");
    EXPECT_EQ(rate.AccountFlag, '0');
    EXPECT_STREQ(rate.InvestorID, "1000023");
    EXPECT_STREQ(rate.InstrumentID, "RB2405");
    EXPECT_EQ(rate.InvestorRange, '1');
    EXPECT_DOUBLE_EQ(rate.OpenRatioByMoney, 0.0001);
    EXPECT_DOUBLE_EQ(rate.OpenRatioByVolume, 1.5);
    EXPECT_DOUBLE_EQ(rate.CloseRatioByMoney, 0.0002);
    EXPECT_DOUBLE_EQ(rate.CloseRatioByVolume, 2.5);
    EXPECT_DOUBLE_EQ(rate.CloseTodayRatioByMoney, 0.0003);
    EXPECT_DOUBLE_EQ(rate.CloseTodayRatioByVolume, 3.5);
    EXPECT_FALSE(calls[0].hasRspInfo);
    EXPECT_TRUE(calls[0].isLast);
}

TEST_F(LocalAnswers, MainAccountSectionUsesTheFlag) {
    WriteParams(kParams);
    // Flag '1' with investor M001 reads the C1M001 section.
    auto calls = Answer(kTaskQryInstrumentMarginRate, 1, MarginQuery('1', "M001", "IF2406", '1'));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls[0].As<CThostFtdcInstrumentMarginRateField>().LongMarginRatioByMoney,
                     0.15);
    // The same account as a sub-account has no rates.
    calls = Answer(kTaskQryInstrumentMarginRate, 1, MarginQuery('0', "M001", "IF2406", '1'));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].As<CThostFtdcInstrumentMarginRateField>().LongMarginRatioByMoney, 0.0);
}

// Missing file, section, key or field: zeros, and the answer is raised anyway.
TEST_F(LocalAnswers, MissingRatesGiveZeros) {
    struct Case {
        const char* what;
        bool writeFile;
        char flag;
        const char* investor;
        const char* instrument;
    };
    const Case table[] = {
        {"file", false, '0', "1000023", "rb2405"},
        {"section", true, '0', "1000024", "rb2405"},
        {"key", true, '0', "1000023", "ag2406"},
        {"fields", true, '0', "1000023", "short"},
    };
    for (const Case& c : table) {
        // The file is removed before every case so that the "file" case really has none; the
        // others write it again.
        std::filesystem::remove(dir / "param.dat");
        if (c.writeFile) {
            WriteParams(kParams);
        }
        // Each missing piece must still produce exactly one answer, with every commission rate
        // zero.
        auto calls = Answer(kTaskQryInstrumentCommissionRate, 2,
                            CommissionQuery(c.flag, c.investor, c.instrument));
        ASSERT_EQ(calls.size(), 1u) << c.what;
        const auto commission = calls[0].As<CThostFtdcInstrumentCommissionRateField>();
        EXPECT_STREQ(commission.InstrumentID, c.instrument);
        const double commissions[] = {
            commission.OpenRatioByMoney,       commission.OpenRatioByVolume,
            commission.CloseRatioByMoney,      commission.CloseRatioByVolume,
            commission.CloseTodayRatioByMoney, commission.CloseTodayRatioByVolume};
        for (double value : commissions) {
            EXPECT_EQ(value, 0.0) << c.what;
        }

        // The same lookup for margin rates, using hedge flag '2', must also give four zeros.
        calls = Answer(kTaskQryInstrumentMarginRate, 3,
                       MarginQuery(c.flag, c.investor, c.instrument, '2'));
        ASSERT_EQ(calls.size(), 1u) << c.what;
        const auto margin = calls[0].As<CThostFtdcInstrumentMarginRateField>();
        EXPECT_EQ(margin.LongMarginRatioByMoney, 0.0) << c.what;
        EXPECT_EQ(margin.LongMarginRatioByVolume, 0.0) << c.what;
        EXPECT_EQ(margin.ShortMarginRatioByMoney, 0.0) << c.what;
        EXPECT_EQ(margin.ShortMarginRatioByVolume, 0.0) << c.what;
    }
    // The short list still gives its first fields.
    WriteParams(kParams);
    // With only two fields present, hedge flag '1' still reads fields 1 and 2 and leaves the rest
    // at zero.
    auto calls = Answer(kTaskQryInstrumentMarginRate, 3, MarginQuery('0', "1000023", "short", '1'));
    const auto margin = calls[0].As<CThostFtdcInstrumentMarginRateField>();
    EXPECT_DOUBLE_EQ(margin.LongMarginRatioByMoney, 0.07);
    EXPECT_DOUBLE_EQ(margin.LongMarginRatioByVolume, 7);
    EXPECT_EQ(margin.ShortMarginRatioByMoney, 0.0);
}

// With no callback target the answers return before touching the environment: neither the flow
// path nor the name is read.
TEST_F(LocalAnswers, WithoutCallbackTargetNothingIsDone) {
    env.spi = nullptr;
    WriteParams(kParams);
    const auto margin = MarginQuery('0', "1000023", "rb2405", '1');
    AnswerLocalTask(env, kTaskQryInstrumentMarginRate, 1, &margin, sizeof margin);
    CThostFtdcQryInvestorField investor{};
    AnswerLocalTask(env, kTaskQryInvestor, 2, &investor, sizeof investor);
    EXPECT_EQ(env.flowPathReads, 0);
    EXPECT_EQ(env.nameReads, 0);
    EXPECT_EQ(spi.Count(), 0u);
}

TEST_F(LocalAnswers, QuitMarkerAndUnknownTypesHaveNoAnswer) {
    // The quit marker, unknown types and a negative type are all passed with a null record; none
    // of them may produce a callback.
    const int types[] = {kQuitTaskType, 3011, 3025, 6011, -1};
    for (int type : types) {
        AnswerLocalTask(env, type, 1, nullptr, 0);
    }
    EXPECT_EQ(spi.Count(), 0u);
}

// Through the queue and its thread, as the API object uses them: the bank
// transfer record (704 bytes, more than a block) comes back whole.
TEST_F(LocalAnswers, QueuedRequestsAreAnsweredOnTheTaskThread) {
    // The whole transfer record is filled with i * 7 + 3, wrapping modulo 256, so its 704-byte
    // echo is checked in full after passing through the queue.
    CThostFtdcReqTransferField transfer;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&transfer);
    for (size_t i = 0; i < sizeof transfer; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    CThostFtdcReqQueryAccountField account;
    std::memset(&account, 'q', sizeof account);
    // An empty exchange, so this request alone produces five calls.
    const auto code = TradingCodeQuery("8001", "");
    {
        // This queue is built from the environment rather than from a handler, so its thread
        // answers through AnswerLocalTask as the API object's queue does.
        LocalTaskQueue queue(env);
        EXPECT_EQ(QueueLocalRequest(queue, kTaskFromBankToFutureByFuture, 1, &transfer), 0);
        EXPECT_EQ(QueueLocalRequest(queue, kTaskQueryBankAccountMoneyByFuture, 2, &account), 0);
        EXPECT_EQ(QueueLocalRequest(queue, kTaskQryTradingCode, 3, &code), 0);
        // The notice query is queued with a null record and still accepted with 0.
        EXPECT_EQ(QueueLocalRequest(queue, kTaskQryNotice, 4, nullptr), 0);
        ASSERT_TRUE(queue.Start());
        // Waits for all eight expected calls (1 + 1 + 5 + 1) before stopping, so StopAndJoin does
        // not race the answers.
        ASSERT_TRUE(spi.WaitFor("", 8, std::chrono::seconds(10)));
        EXPECT_TRUE(queue.StopAndJoin(10000));
    }
    const std::vector<RecordedCall> calls = spi.Calls();
    // The calls arrive in queue order, and the five trading-code records stay together between the
    // account answer and the notice answer.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].name, "OnRspFromBankToFutureByFuture");
    EXPECT_EQ(calls[0].record, std::vector<unsigned char>(bytes, bytes + sizeof transfer));
    EXPECT_EQ(calls[1].name, "OnRspQueryBankAccountMoneyByFuture");
    EXPECT_EQ(calls[1].record, std::vector<unsigned char>(sizeof account, 'q'));
    for (int i = 2; i < 7; ++i) {
        EXPECT_EQ(calls[i].name, "OnRspQryTradingCode");
        EXPECT_EQ(calls[i].isLast, i == 6);
    }
    EXPECT_EQ(calls[7].name, "OnRspQryNotice");
    EXPECT_EQ(calls[7].requestID, 4);
}

}  // namespace
}  // namespace frontapi
