// Binding of tradebridge and tallylog: by file with the stand-in DLLs built
// next to this program, and by table for each operation's required flag.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KernelTestSupport.h"
#include "bridge/TradeBridgeBinding.h"
#include "kernel/TradingKernel.h"

namespace {

// Expected message-box texts. EXPECT_STREQ and std::wstring equality compare them in full, so
// every character, including the two trailing spaces, must match.
const wchar_t kReinstall[] = L"交易初始化失败，请重新安装本软件。  ";
const wchar_t kBridgeMismatch[] = L"文件 tradebridge.dll 不匹配，交易初始化失败。  ";
const wchar_t kTallyMissing[] = L"文件 tallylog.dll 丢失，交易初始化失败。  ";
const wchar_t kTallyMismatch[] = L"文件 tallylog.dll 不匹配，交易初始化失败。  ";

// One row per DLL file: the result Load must return, and whether the optional SetExchangeTime
// entry is set afterwards.
struct BridgeFileCase {
    const char* file;
    BridgeBindResult result;
    bool hasSetExchangeTime;
};

// Only the complete file binds SetExchangeTime. A file that does not exist reports
// OperationMissing, the same result as a file that lacks a required operation.
const BridgeFileCase kBridgeFiles[] = {
    {"fake_bridge_complete.dll", BridgeBindResult::Bound, true},
    {"fake_bridge_required_only.dll", BridgeBindResult::Bound, false},
    {"fake_bridge_no_query_order.dll", BridgeBindResult::OperationMissing, false},
    {"fake_bridge_v1038.dll", BridgeBindResult::WrongVersion, false},
    {"no_such_bridge.dll", BridgeBindResult::OperationMissing, false},
};

}  // namespace

TEST(TradeBridgeBinding, LoadsByFileAndChecksOperationsAndVersion) {
    for (const BridgeFileCase& c : kBridgeFiles) {
        // SCOPED_TRACE tags every failure inside the loop with the row's file name.
        SCOPED_TRACE(c.file);
        TradeBridgeBinding binding;
        EXPECT_EQ(c.result, binding.Load(c.file));
        // IsBound must agree with Load's result: true for Bound and false for every failure.
        EXPECT_EQ(c.result == BridgeBindResult::Bound, binding.IsBound());
        // The required-only file still binds with SetExchangeTime null, so callers must test this
        // entry before calling it.
        EXPECT_EQ(c.hasSetExchangeTime, binding.Api().SetExchangeTime != nullptr);
        if (c.result == BridgeBindResult::Bound) {
            EXPECT_EQ(BRIDGE_DLL_VERSION, binding.Api().GetTraderDllVersion());
            EXPECT_NE(nullptr, binding.Api().QuerySinglePosition);
        } else {
            // A failed binding leaves no entry behind.
            EXPECT_EQ(nullptr, binding.Api().GetTraderDllVersion);
            // This holds even for the v1038 row, whose file loads and exports GetTraderDllVersion:
            // after the version is refused, the table is expected to be empty.
            EXPECT_EQ(nullptr, binding.Api().TraderDllFree);
        }
    }
}

TEST(TradeBridgeBinding, FailureTexts) {
    // FailureText maps a missing operation to the reinstall text and a wrong version to the
    // bridge-mismatch text. Bound maps to null, meaning no box is shown.
    EXPECT_STREQ(kReinstall, TradeBridgeBinding::FailureText(BridgeBindResult::OperationMissing));
    EXPECT_STREQ(kBridgeMismatch, TradeBridgeBinding::FailureText(BridgeBindResult::WrongVersion));
    EXPECT_EQ(nullptr, TradeBridgeBinding::FailureText(BridgeBindResult::Bound));
}

// Every operation left out in turn: a required one fails the binding, an
// optional one does not.
TEST(TradeBridgeBinding, EachRequiredOperationIsRequired) {
    // clear sets exactly one named field of a table to null. The rows are generated below, one per
    // operation, with that operation's required flag.
    struct Operation {
        const char* name;
        bool required;
        std::function<void(TradeBridgeApi&)> clear;
    };
    // The list is expanded from QOR_TRADE_BRIDGE_OPERATIONS, so adding an operation to that macro
    // adds a row here and changes both counts checked at the end.
    const Operation operations[] = {
#define QOR_TEST_OPERATION(name, required) \
    {#name, (required) != 0, [](TradeBridgeApi& api) { api.name = nullptr; }},
        QOR_TRADE_BRIDGE_OPERATIONS(QOR_TEST_OPERATION)
#undef QOR_TEST_OPERATION
    };
    int required = 0;
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        // Each round starts from a full table, so exactly one operation is missing. Adopt checks a
        // table held in memory without loading any file.
        TradeBridgeApi api = MakeFakeBridgeApi();
        operation.clear(api);
        TradeBridgeBinding binding;
        EXPECT_EQ(operation.required ? BridgeBindResult::OperationMissing : BridgeBindResult::Bound,
                  binding.Adopt(api));
        required += operation.required ? 1 : 0;
    }
    // Pins the table's shape: 34 of the 53 operations are required. Both numbers must change
    // whenever the macro list changes.
    EXPECT_EQ(34, required);
    EXPECT_EQ(53u, sizeof operations / sizeof operations[0]);
}

TEST(TradeBridgeBinding, VersionMustBe1039) {
    // Values just below and above the accepted one, zero and a negative value must all be refused.
    // The version is set after MakeFakeBridgeApi and still takes effect, so Adopt reads this
    // shared state.
    for (int version : {1038, 1040, 0, -1039}) {
        TradeBridgeApi api = MakeFakeBridgeApi();
        FakeBridge().version = version;
        TradeBridgeBinding binding;
        EXPECT_EQ(BridgeBindResult::WrongVersion, binding.Adopt(api)) << version;
        EXPECT_FALSE(binding.IsBound());
    }
}

namespace {

// Which files the kernel is pointed at, whether Start succeeds, the one error text expected on
// failure, and whether the exchange timer runs.
struct StartCase {
    const char* tallyLog;
    const char* bridge;
    bool started;
    const wchar_t* message;  // null: no box
    bool exchangeTimer;
};

// Tallylog is bound first, so its failures give the tallylog texts even with the complete bridge.
// The bridge rows repeat the Load results above, with the same mapping to text as FailureText.
const StartCase kStartCases[] = {
    {"tallylog.dll", "fake_bridge_complete.dll", true, nullptr, true},
    {"tallylog.dll", "fake_bridge_required_only.dll", true, nullptr, false},
    {"tallylog.dll", "fake_bridge_no_query_order.dll", false, kReinstall, false},
    {"tallylog.dll", "fake_bridge_v1038.dll", false, kBridgeMismatch, false},
    {"tallylog.dll", "no_such_bridge.dll", false, kReinstall, false},
    {"no_such_tallylog.dll", "fake_bridge_complete.dll", false, kTallyMissing, false},
    {"fake_tallylog_v2.dll", "fake_bridge_complete.dll", false, kTallyMismatch, false},
};

}  // namespace

TEST(KernelStart, BindsTallyLogThenTheBridge) {
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(std::string(c.tallyLog) + " + " + c.bridge);
        // Every row gets a fresh directory, clock and sink, so nothing left from one row affects
        // the next.
        ScratchDir dir;
        ManualTime time;
        RecordingSink sink;
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        env.tallyLogFile = c.tallyLog;
        env.bridgeFile = c.bridge;
        TradingKernel kernel(env);
        // Create must succeed on every row; the libraries are bound only by Start.
        ASSERT_TRUE(kernel.Create());
        EXPECT_EQ(c.started, kernel.Start());
        if (c.started) {
            EXPECT_EQ(kCreateUsable, kernel.createState);
            EXPECT_TRUE(sink.boxes.empty());
            // The clock timer starts whenever Start succeeds. The exchange timer starts only with
            // the complete bridge, the one that exports SetExchangeTime.
            EXPECT_NE(0u, kernel.clockTimer);
            EXPECT_EQ(c.exchangeTimer, kernel.exchangeTimer != 0);
            EXPECT_NE(nullptr, kernel.TallyLog().Open);
        } else {
            // On any binding failure the kernel records kCreateNoLibrary, shows exactly one error
            // box flagged as a startup failure, starts neither timer and leaves the bridge
            // unbound.
            EXPECT_EQ(kCreateNoLibrary, kernel.createState);
            ASSERT_EQ(1u, sink.boxes.size());
            EXPECT_EQ(std::wstring(c.message), sink.boxes[0].text);
            EXPECT_EQ(BoxKind::Error, sink.boxes[0].kind);
            EXPECT_TRUE(sink.boxes[0].startupFailure);
            EXPECT_EQ(0u, kernel.clockTimer);
            EXPECT_EQ(0u, kernel.exchangeTimer);
            EXPECT_EQ(nullptr, kernel.Bridge().GetTraderDllVersion);
        }
    }
}

TEST(KernelStart, MissingTallyLogStopsBeforeTheBridge) {
    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.programDirectory = dir.Path();
    env.tallyLogFile = "no_such_tallylog.dll";
    TradeBridgeApi api = MakeFakeBridgeApi();
    // bridgeTable supplies a ready table instead of a file, so any failure here can only come from
    // tallylog.
    env.bridgeTable = &api;
    TradingKernel kernel(env);
    ASSERT_TRUE(kernel.Create());
    EXPECT_FALSE(kernel.Start());
    EXPECT_FALSE(kernel.Bridge().GetTraderDllVersion != nullptr);
    // A finalizeCount of 0 shows that Start stopped before the reset that the refresh-interval
    // test counts as one finalize call.
    EXPECT_EQ(0, FakeBridge().finalizeCount);
}

TEST(KernelStart, ReadsTheRefreshIntervalAndResets) {
    // A null value means param.ini is not written at all.
    struct Case {
        const char* value;  // null: key absent
        uint32_t ms;
    };
    // The value is seconds times 1000: "5" gives 5000. "0", "-3" and an absent key give the 1000
    // default. "5000000" would be 5,000,000,000 ms, which is past uint32, so it is held at
    // 0xFFFFFFFF.
    const Case cases[] = {
        {nullptr, 1000},         {"0", 1000}, {"1", 1000}, {"5", 5000}, {"-3", 1000},
        {"5000000", 0xFFFFFFFFu}};  // held to what a tick count can measure
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "absent");
        ScratchDir dir;
        if (c.value != nullptr) {
            // The kernel reads param.ini from programDirectory: section Param, key QueryInterval,
            // with CRLF line ends.
            WriteTextFile(dir.File("param.ini"),
                          std::string("[Param]\r\nQueryInterval=") + c.value + "\r\n");
        }
        ManualTime time;
        RecordingSink sink;
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        TradeBridgeApi api = MakeFakeBridgeApi();
        env.bridgeTable = &api;
        TradingKernel kernel(env);
        ASSERT_TRUE(kernel.Create());
        // These are set nonzero before Start so the test can see Start clear them.
        kernel.loaded = 1;
        kernel.tradeConnState = 1;
        ASSERT_TRUE(kernel.Start());
        EXPECT_EQ(c.ms, kernel.minQueryIntervalMs);
        // Finalize is called exactly once, on the table passed in through bridgeTable.
        EXPECT_EQ(1, FakeBridge().finalizeCount);  // Start resets
        EXPECT_EQ(0, kernel.loaded);
        EXPECT_EQ(0, kernel.tradeConnState);
    }
}
