// Settlement statements in the kernel: the request, the delivery and the
// cache, with a bridge table of test functions.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "StatementSamples.h"
#include "kernel/StatementCache.h"
#include "kernel/TradingKernel.h"

namespace {

// Reads a whole file. An unreadable path records a non-fatal failure naming it and returns
// whatever was read.
std::string ReadAll(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, &bytes)) << path;
    return bytes;
}

}  // namespace

namespace {

// One bridge call's arguments, copied into strings because the bridge receives pointers valid only
// during the call.
struct SettlementCall {
    int accountId;
    std::string code;
    std::string text;
    int kind;
    int reserved;
};
// The hook assigned to QuerySettlementInfo is a captureless lambda, so what it records and returns
// lives in globals, reset in each SetUp.
std::vector<SettlementCall> g_settlementCalls;
// Returned by every fake bridge call; QuerySettlement hands it back to its caller when the bridge
// is asked, as 12 shows.
int g_settlementResult = 0;

// The kernel's sink that also reads what a notification points to while the
// call lasts (the receiver has finished with the file when the call returns).
class ReadingSink : public RecordingSink {
  public:
    // A progress notification carries a text pointer, while a statement notification carries a
    // file path. The file is read during the call because the kernel deletes it once the call
    // returns.
    void SendNotify(int code, int hi, intptr_t data) override {
        RecordingSink::SendNotify(code, hi, data);
        const char* text = reinterpret_cast<const char*>(data);
        if (code == kNotifyProgress) {
            texts.push_back(text);
        } else if (code == kNotifyStatement) {
            texts.push_back(ReadAll(text));
        }
    }
    std::vector<std::string> texts;
};

class FakeDialog : public StatementReceiver {
  public:
    // The file is read at once: the temporary cache copy has been deleted by the time the request
    // returns.
    void ShowStatementFile(const char* path) override {
        shownPaths.push_back(path);
        shown.push_back(ReadAll(path));
    }
    void ShowStatementFailure(const char* message) override { failures.push_back(message); }

    std::vector<std::string> shownPaths;
    std::vector<std::string> shown;
    std::vector<std::string> failures;
};

class KernelStatements : public ::testing::Test {
  protected:
    void SetUp() override {
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        g_settlementCalls.clear();
        g_settlementResult = 0;
        // The bridge names its statement files in 31 bytes: relative to the
        // working directory.
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
        api.QuerySettlementInfo = [](int id, const char* code, const char* text, int kind,
                                     int reserved) {
            g_settlementCalls.push_back({id, code, text, kind, reserved});
            return g_settlementResult;
        };
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        env.bridgeTable = &api;
        // Create must precede Start, and both must succeed before an account is added.
        kernel = std::make_unique<TradingKernel>(env);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        account = new AccountNode;
        account->id = 25;
        // The 16-byte code has no terminator. The first request test checks that all 16 bytes
        // reach the bridge.
        std::memcpy(account->code, "S0025-CODE-16BYT", 16);  // fills the field
        account->index = kernel->subAccounts.Append(account);
        kernel->SelectAccount(false, 0);
        // loaded = 1 routes answers to the receiver or error boxes. Tests set 0 to send them as
        // sink notifications, as during the login load.
        kernel->loaded = 1;
        // Clearing drops the notifications from start-up and account selection, so each test sees
        // only its own.
        sink.Clear();
    }
    void TearDown() override {
        // The dialog member is destroyed before the kernel, since members go in reverse order, so
        // the kernel's pointer to it is cleared first.
        kernel->SetStatementReceiver(nullptr);
        SetCurrentDirectoryA(previousDirectory);
    }

    // The bridge's answer: kind 4 with the record (heap, as the bridge's).
    SettlementEvent* Answer(int channel, const std::string& text, int accountId) {
        auto* event = new SettlementEvent{};
        std::memcpy(event->text, text.data(), std::min(text.size(), sizeof event->text));
        event->accountId = accountId;
        records.emplace_back(event);
        SendMessageW(kernel->window, kBridgeEventMessage,
                     MAKEWPARAM(BRIDGE_EV_SETTLEMENT, static_cast<WORD>(channel)),
                     reinterpret_cast<LPARAM>(event));
        return event;
    }
    // A statement file as the bridge hands it over.
    std::string BridgeFile(const std::string& content) {
        // Names run qs0.tmp, qs1.tmp and so on. The relative name returned is what the bridge
        // would pass, resolved against the scratch working directory.
        const std::string name = "qs" + std::to_string(files++) + ".tmp";
        WriteTextFile(dir.File(name), content);
        return name;
    }
    std::string CachePath(const char* date) const {
        return dir.Path() + "8001\\settle\\25_" + date + ".stl";
    }
    // True when the kernel passed this record to the fake bridge's free function.
    bool Freed(const void* record) const {
        for (void* freed : FakeBridge().freed) {
            if (freed == record) {
                return true;
            }
        }
        return false;
    }

    ScratchDir dir;
    char previousDirectory[MAX_PATH] = {};
    ManualTime time;
    ReadingSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
    AccountNode* account = nullptr;
    FakeDialog dialog;
    std::vector<std::unique_ptr<SettlementEvent>> records;
    int files = 0;
};

}  // namespace

TEST_F(KernelStatements, NoSelectedAccount) {
    // Index 5 holds no account, so the request fails with -1 before the bridge is asked.
    kernel->SelectAccount(false, 5);
    EXPECT_EQ(-1, kernel->QuerySettlement("20240131", kStatementDaily));
    EXPECT_TRUE(g_settlementCalls.empty());
}

TEST_F(KernelStatements, ASecondDailyRequestComesFromTheCache) {
    kernel->SetStatementReceiver(&dialog);
    const std::string statement = DailyStatement(L"20240131");

    // First request: the bridge is asked with the account's whole code.
    EXPECT_EQ(0, kernel->QuerySettlement("20240131", kStatementDaily));
    ASSERT_EQ(1u, g_settlementCalls.size());
    EXPECT_EQ(25, g_settlementCalls[0].accountId);
    EXPECT_EQ("S0025-CODE-16BYT", g_settlementCalls[0].code);
    EXPECT_EQ("20240131", g_settlementCalls[0].text);
    // Kind 1 is the bridge's daily kind; kStatementMonthly becomes 0.
    EXPECT_EQ(1, g_settlementCalls[0].kind);
    EXPECT_EQ(0, g_settlementCalls[0].reserved);
    const std::string bridgeFile = BridgeFile(statement);
    const SettlementEvent* event = Answer(0, bridgeFile, 25);
    ASSERT_EQ(1u, dialog.shown.size());
    EXPECT_EQ(statement, dialog.shown[0]);
    // After showing it, the kernel deletes the bridge file, frees the record and caches the text
    // compressed under the date found in it.
    EXPECT_FALSE(FileExists(bridgeFile));
    EXPECT_TRUE(Freed(event));
    std::string cached;
    ASSERT_EQ(CacheRefusal::None, ReadStatementCache(CachePath("20240131"), &cached));
    EXPECT_EQ(statement, cached);
    EXPECT_EQ("ST1Z", ReadAll(CachePath("20240131")).substr(0, 4));

    // Second request: answered at once through the temporary file, no bridge.
    EXPECT_EQ(0, kernel->QuerySettlement("20240131", kStatementDaily));
    EXPECT_EQ(1u, g_settlementCalls.size());
    ASSERT_EQ(2u, dialog.shown.size());
    EXPECT_EQ(statement, dialog.shown[1]);
    // A cache hit is shown through a fixed temporary file, the investor directory joined to
    // "settle.tmp" with no separator. It is deleted once the receiver returns, and the bridge
    // count stays at 1.
    EXPECT_EQ(dir.Path() + "8001settle.tmp", dialog.shownPaths[1]);
    EXPECT_EQ(kernel->StatementTempPath(), dialog.shownPaths[1]);
    EXPECT_FALSE(FileExists(dialog.shownPaths[1]));
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(KernelStatements, AHolidayIsCachedUnderTheDateInTheText) {
    kernel->SetStatementReceiver(&dialog);
    EXPECT_EQ(0, kernel->QuerySettlement("20240203", kStatementDaily));
    // The request was for 20240203 but the text is dated 20240202. The cache uses the text's date,
    // so repeating the 20240203 request misses and asks the bridge again.
    Answer(0, BridgeFile(DailyStatement(L"20240202")), 25);
    EXPECT_TRUE(FileExists(CachePath("20240202")));
    EXPECT_FALSE(FileExists(CachePath("20240203")));
    EXPECT_EQ(0, kernel->QuerySettlement("20240203", kStatementDaily));
    EXPECT_EQ(2u, g_settlementCalls.size());
}

TEST_F(KernelStatements, MonthlyRequestsAndBadDatesNeverUseTheCache) {
    WriteTextFile(CachePath("202401"), EncodeStatement(DailyStatement(L"202401")));
    WriteTextFile(dir.Path() + "8001\\x.stl", EncodeStatement("outside"));
    g_settlementResult = 12;
    // Monthly requests, a date that would leave the settle directory and an empty date all skip
    // the cache. Each goes to the bridge and returns its result, 12.
    EXPECT_EQ(12, kernel->QuerySettlement("202401", kStatementMonthly));
    EXPECT_EQ(12, kernel->QuerySettlement("..\\x", kStatementDaily));
    EXPECT_EQ(12, kernel->QuerySettlement("", kStatementDaily));
    ASSERT_EQ(3u, g_settlementCalls.size());
    EXPECT_EQ(0, g_settlementCalls[0].kind);
    EXPECT_EQ("202401", g_settlementCalls[0].text);
}

TEST_F(KernelStatements, ADamagedCacheFileSendsTheRequestToTheBridge) {
    const std::string good = EncodeStatement(DailyStatement(L"20240131"));
    for (const std::string& damaged :
         {good.substr(0, good.size() - 1), std::string(), std::string("ST1")}) {
        WriteTextFile(CachePath("20240131"), damaged);
        g_settlementCalls.clear();
        EXPECT_EQ(0, kernel->QuerySettlement("20240131", kStatementDaily));
        EXPECT_EQ(1u, g_settlementCalls.size()) << damaged.size();
    }
    EXPECT_FALSE(FileExists(kernel->StatementTempPath()));
}

TEST_F(KernelStatements, DuringTheLoadTheStatementGoesToTheLoginDialog) {
    kernel->loaded = 0;
    const std::string statement = DailyStatement(L"20240130");
    const std::string file = BridgeFile(statement);
    Answer(0, file, 25);
    ASSERT_EQ(1u, sink.notifies.size());
    // During the load the statement is sent, not posted, so the file still exists while the sink
    // reads it. Afterwards it is deleted and cached.
    EXPECT_FALSE(sink.notifies[0].posted);
    EXPECT_EQ(kNotifyStatement, sink.notifies[0].code);
    ASSERT_EQ(1u, sink.texts.size());
    EXPECT_EQ(statement, sink.texts[0]);  // the file still existed during the call
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(FileExists(CachePath("20240130")));

    // Failures are progress texts: the bridge's, or the memory text.
    sink.Clear();
    sink.texts.clear();
    Answer(1, GbkBytes(L"结算单尚未生成"), 25);
    // A null record on channel 1 produces the out-of-memory text.
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_SETTLEMENT, 1), 0);
    ASSERT_EQ(2u, sink.notifies.size());
    // The expected data pointer is copied from the actual one, since only the code, the posted
    // flag and hi are predictable.
    EXPECT_EQ((Notify{false, kNotifyProgress, 0, sink.notifies[0].data}), sink.notifies[0]);
    EXPECT_EQ(kNotifyProgress, sink.notifies[1].code);
    EXPECT_EQ(GbkBytes(L"结算单尚未生成"), sink.texts[0]);
    EXPECT_EQ(GbkBytes(L"查询结算单失败，系统内存不足。"), sink.texts[1]);
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(KernelStatements, ACachedStatementDuringTheLoadIsNotStoredAgain) {
    kernel->loaded = 0;
    const std::string statement = DailyStatement(L"20240131");
    WriteTextFile(CachePath("20240131"), EncodeStatement(statement));
    // The cached text reaches the sink through the temporary file, which is then removed. The
    // bridge is not asked.
    EXPECT_EQ(0, kernel->QuerySettlement("20240131", kStatementDaily));
    EXPECT_TRUE(g_settlementCalls.empty());
    ASSERT_EQ(1u, sink.texts.size());
    EXPECT_EQ(statement, sink.texts[0]);
    EXPECT_FALSE(FileExists(kernel->StatementTempPath()));
}

TEST_F(KernelStatements, FailuresAfterTheLoad) {
    // With the dialog open its text area shows the message.
    kernel->SetStatementReceiver(&dialog);
    Answer(1, GbkBytes(L"结算单尚未生成"), 25);
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_SETTLEMENT, 1), 0);
    ASSERT_EQ(2u, dialog.failures.size());
    EXPECT_EQ(GbkBytes(L"结算单尚未生成"), dialog.failures[0]);
    EXPECT_EQ(GbkBytes(L"查询结算单失败，系统内存不足。"), dialog.failures[1]);
    EXPECT_TRUE(sink.boxes.empty());

    // Without it, a topmost error box; a 32-byte message without terminator stays whole.
    kernel->SetStatementReceiver(nullptr);
    // The kernel reads at most the field's 32 bytes, so an unterminated message shows whole in the
    // error box. Without a receiver, failures become topmost error boxes rather than
    // notifications.
    Answer(1, std::string(32, 'x'), 25);
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_SETTLEMENT, 0), 0);
    ASSERT_EQ(2u, sink.boxes.size());
    EXPECT_EQ(std::wstring(32, L'x'), sink.boxes[0].text);
    EXPECT_EQ(BoxKind::ErrorTopmost, sink.boxes[0].kind);
    EXPECT_EQ(L"查询结算单失败，系统内存不足。", sink.boxes[1].text);
    EXPECT_TRUE(sink.notifies.empty());
}

TEST_F(KernelStatements, WhatIsShownButNotCached) {
    kernel->SetStatementReceiver(&dialog);
    // No recognisable date.
    const std::string undated = GbkBytes(L"结算单\r\n没有日期\r\n");
    // A text with no date is still shown, but it gets no cache file.
    Answer(0, BridgeFile(undated), 25);
    // The cache directory is taken by a file: nothing can be written.
    WriteTextFile(dir.Path() + "8001\\settle", "not a directory");
    Answer(0, BridgeFile(DailyStatement(L"20240131")), 25);
    ASSERT_EQ(2u, dialog.shown.size());
    EXPECT_EQ(undated, dialog.shown[0]);
    EXPECT_EQ(0, kernel->StoreStatement(25, BridgeFile(DailyStatement(L"20240131")).c_str()));
    // A statement arriving with no dialog open is only cached.
    kernel->SetStatementReceiver(nullptr);
    // Removing the blocking file lets the late statement be cached. With no receiver it is not
    // shown, and the bridge file is still deleted.
    DeleteFileA((dir.Path() + "8001\\settle").c_str());
    const std::string late = BridgeFile(DailyStatement(L"20240129"));
    Answer(0, late, 25);
    EXPECT_FALSE(FileExists(late));
    EXPECT_TRUE(FileExists(CachePath("20240129")));
    EXPECT_EQ(2u, dialog.shown.size());
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(KernelStatements, StoreStatementFollowsTheTradeSystemType) {
    const std::string typeOne = GbkBytes(L"日  期:20240126\r\n");
    // StoreStatement parses the date with the bridge's trade system type. The default type does
    // not read the type-1 marker, so it returns 0; after the type is set to 1 it returns 20240126
    // and caches the text.
    EXPECT_EQ(0, kernel->StoreStatement(25, BridgeFile(typeOne).c_str()));
    FakeBridge().tradeSystemType = 1;
    EXPECT_EQ(20240126, kernel->StoreStatement(25, BridgeFile(typeOne).c_str()));
    std::string cached;
    ASSERT_EQ(CacheRefusal::None, ReadStatementCache(CachePath("20240126"), &cached));
    EXPECT_EQ(typeOne, cached);
    EXPECT_EQ("ST1N", ReadAll(CachePath("20240126")).substr(0, 4));  // too short to shrink
    // A missing file and a null path both give 0 and cache nothing.
    EXPECT_EQ(0, kernel->StoreStatement(25, dir.File("missing.tmp").c_str()));
    EXPECT_EQ(0, kernel->StoreStatement(25, nullptr));
}
