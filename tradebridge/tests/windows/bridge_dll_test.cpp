// tradebridge.dll loaded by name: its exports and version, the server list of
// the program directory's settings, the exchanges and their clocks, the
// record memory, and the operations the service does not offer.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "BridgeDll.h"
#include "DemoTables.h"
#include "EventWindow.h"

namespace {

// A fresh working directory holding the program directory's settings file.
class ProgramDirectory {
  public:
    // The directory name carries the process id and tick count so that runs do not share it. The
    // process's current directory moves there and qoradmin.ini is written in it; the tests expect
    // the library to read it from there.
    explicit ProgramDirectory(const std::string& settings) {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path_ = std::string(temp) + "bridge_dll_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(GetTickCount());
        CreateDirectoryA(path_.c_str(), nullptr);
        // The previous directory is restored first in the destructor, so the temporary one is no
        // longer current when it is removed.
        GetCurrentDirectoryA(sizeof previous_, previous_);
        SetCurrentDirectoryA(path_.c_str());
        // CREATE_ALWAYS replaces any earlier file; an empty settings string leaves an empty file.
        HANDLE file = CreateFileA("qoradmin.ini", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, settings.data(), static_cast<DWORD>(settings.size()), &written, nullptr);
        CloseHandle(file);
    }
    ~ProgramDirectory() {
        SetCurrentDirectoryA(previous_);
        DeleteFileA((path_ + "\\qoradmin.ini").c_str());
        RemoveDirectoryA(path_.c_str());
    }

  private:
    std::string path_;
    char previous_[MAX_PATH] = {};
};

class BridgeDllTest : public ::testing::Test {
  protected:
    // An ASSERT failing in SetUp skips the test body, so no test calls through a library that did
    // not load.
    void SetUp() override { ASSERT_TRUE(dll.Loaded()) << "tradebridge.dll not loaded"; }
    BridgeDll& dll = BridgeDll::Get();
};

// dll.missing holds the export names that were not found; they are joined only to print them on
// failure.
TEST_F(BridgeDllTest, ExportsEveryOperationUnderItsNameWithVersion1039) {
    std::string missing;
    for (const std::string& name : dll.missing) {
        missing += name + " ";
    }
    EXPECT_TRUE(dll.missing.empty()) << missing;
    ASSERT_NE(dll.GetTraderDllVersion, nullptr);
    EXPECT_EQ(dll.GetTraderDllVersion(), BRIDGE_DLL_VERSION);
    char name[BRIDGE_SYSTEM_NAME_SIZE] = "";
    EXPECT_EQ(dll.GetShortNameOfTradeSystem(name), 0);
    EXPECT_STREQ(name, "Kestrel");
    // A null buffer is expected to be accepted with result 0.
    EXPECT_EQ(dll.GetShortNameOfTradeSystem(nullptr), 0);
    EXPECT_EQ(dll.GetNameOfTradeSystem(name), 0);
    EXPECT_NE(name[0], '\0');
}

// Group1's only server is disabled, and Group2's name has surrounding spaces that are expected to
// be trimmed. Group3 sits in another section and does not count, so the count is 2.
TEST_F(BridgeDllTest, ServerGroupsComeFromTheProgramDirectorysSettings) {
    // Group names in GBK; the missing Group3 ends the list.
    const std::string settings = "[Kestrel]\r\nGroup1=" + Gbk("上海电信") +
                                 "\r\nGroup1s1=tcp://127.0.0.1:1\r\nGroup1s1disabled=1\r\n"
                                 "Group2=  " +
                                 Gbk("北京联通") +
                                 "  \r\nGroup2s1=tcp://127.0.0.1:2\r\n"
                                 "[Other]\r\nGroup3=ignored\r\n";
    ProgramDirectory directory(settings);
    EXPECT_EQ(dll.GetServerCount(), 2);
    char name[BRIDGE_SERVER_NAME_SIZE];
    // The returned 8 is the length in bytes: four GBK characters of two bytes each.
    EXPECT_EQ(dll.GetServerName(0, name, sizeof name), 8);
    EXPECT_EQ(std::string(name), Gbk("上海电信"));
    dll.GetServerName(1, name, sizeof name);
    EXPECT_EQ(std::string(name), Gbk("北京联通"));
    // An index past the last group returns 0 and leaves an empty string in the buffer.
    EXPECT_EQ(dll.GetServerName(2, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
    char small[5];
    // A 5-byte buffer fits 4 bytes and a NUL, exactly two two-byte characters.
    dll.GetServerName(0, small, sizeof small);
    EXPECT_EQ(std::string(small), Gbk("上海"));  // cut at a whole character

    EventWindow window;
    // The first group's only server is switched off; there is no third group.
    EXPECT_EQ(dll.TradeInitialize(window.Handle(), BRIDGE_EVENT_MESSAGE, 0, 0, "", "8001", "123456",
                                  "", "", "", "", "1.4A", 1),
              BRIDGE_INIT_FAILED);
    EXPECT_EQ(dll.TradeInitialize(window.Handle(), BRIDGE_EVENT_MESSAGE, 2, 0, "", "8001", "123456",
                                  "", "", "", "", "1.4A", 1),
              BRIDGE_INIT_FAILED);
    // With a valid group, a null window or an empty account code fails as a login failure instead.
    EXPECT_EQ(dll.TradeInitialize(nullptr, BRIDGE_EVENT_MESSAGE, 1, 0, "", "8001", "123456", "", "",
                                  "", "", "1.4A", 1),
              BRIDGE_INIT_LOGIN_FAILED);
    EXPECT_EQ(dll.TradeInitialize(window.Handle(), BRIDGE_EVENT_MESSAGE, 1, 0, "", "", "123456", "",
                                  "", "", "", "1.4A", 1),
              BRIDGE_INIT_LOGIN_FAILED);
    // Finalising after only failed initialisations still answers 0.
    EXPECT_EQ(dll.TradeFinalize(window.Handle()), 0);
}

TEST_F(BridgeDllTest, WithoutSettingsThereAreNoServers) {
    // An empty settings file gives no groups at all.
    ProgramDirectory directory("");
    EXPECT_EQ(dll.GetServerCount(), 0);
}

TEST_F(BridgeDllTest, ExchangesTheirOrderAndTheCloseTodayRule) {
    // The order of ids is the rank each exchange is expected to have.
    const char* ids[] = {"SHFE", "DCE", "CZCE", "CFFEX", "INE"};
    // No clock synchronised yet (no login): there is no exchange to report.
    for (int i = 0; i < 5; ++i) {
        // Before any clock is set, GetExchange gives null, yet code lookup already maps each code
        // to its rank.
        EXPECT_EQ(dll.GetExchange(i), nullptr) << i;
        EXPECT_EQ(dll.GetExchangeByCode(ids[i]), i);
    }
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(dll.SetExchangeTime(i, 90000, 1000u), 0);
        const BridgeExchange* exchange = dll.GetExchange(i);
        ASSERT_NE(exchange, nullptr) << i;
        EXPECT_STREQ(exchange->id, ids[i]);
        EXPECT_EQ(exchange->rank, i);
        EXPECT_EQ(dll.GetExchangeByCode(ids[i]), i);
    }
    EXPECT_EQ(std::string(dll.GetExchange(0)->name), Gbk("上海期货"));
    EXPECT_EQ(std::string(dll.GetExchange(3)->name), Gbk("中金所"));
    EXPECT_EQ(dll.GetExchange(5), nullptr);
    EXPECT_EQ(dll.GetExchange(-1), nullptr);
    // A lower-case code is expected to find the same exchange. Unknown and null codes give -1.
    EXPECT_EQ(dll.GetExchangeByCode("dce"), 1);
    EXPECT_EQ(dll.GetExchangeByCode("XYZ"), -1);
    EXPECT_EQ(dll.GetExchangeByCode(nullptr), -1);

    ContractRecord contract;
    std::memset(&contract, 0, sizeof contract);
    const struct {
        const char* exchange;
        int closeToday;
    } rules[] = {{"SHFE", 1}, {"INE", 1}, {"DCE", 0}, {"CZCE", 0}, {"CFFEX", 0}, {"", 0}};
    for (const auto& rule : rules) {
        std::strcpy(contract.exchange, rule.exchange);
        EXPECT_EQ(dll.ProcessCloseToday(&contract) != 0, rule.closeToday != 0) << rule.exchange;
    }
    // A null contract answers 0.
    EXPECT_EQ(dll.ProcessCloseToday(nullptr), 0);

    // The kernel's advanced clock becomes the new synchronisation point.
    EXPECT_EQ(dll.SetExchangeTime(2, 101530, 12345u), 0);
    EXPECT_EQ(dll.GetExchange(2)->syncTime, 101530);
    EXPECT_EQ(dll.GetExchange(2)->syncTick, 12345u);
    // A time of 246000 and an exchange index of 7 are both refused, and the earlier sync point
    // stays as it was.
    EXPECT_NE(dll.SetExchangeTime(2, 246000, 1u), 0);
    EXPECT_NE(dll.SetExchangeTime(7, 101530, 1u), 0);
    EXPECT_EQ(dll.GetExchange(2)->syncTime, 101530);
    // Without a session, finalising forgets the clocks.
    dll.TradeFinalize(nullptr);
    EXPECT_EQ(dll.GetExchange(2), nullptr);
}

TEST_F(BridgeDllTest, RecordsAreCountedAndOnlyLiveOnesAreFreed) {
    const BridgeAllocStats before = dll.Stats();
    // The last of the 64 bytes is checked to be zero.
    void* record = dll.TraderDllAlloc(64);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(record)[63], 0);  // zeroed
    EXPECT_EQ(dll.Stats().live, before.live + 1);
    dll.TraderDllFree(record);
    // The double free, the foreign pointer and the null pointer must leave the counters alone.
    // Afterwards allocations and frees each rose by one and live is back where it started.
    dll.TraderDllFree(record);  // a second free is refused
    int local = 0;
    dll.TraderDllFree(&local);  // so is memory that is not a record
    dll.TraderDllFree(nullptr);
    const BridgeAllocStats after = dll.Stats();
    EXPECT_EQ(after.allocations, before.allocations + 1);
    EXPECT_EQ(after.frees, before.frees + 1);
    EXPECT_EQ(after.live, before.live);
}

TEST_F(BridgeDllTest, OperationsWithoutASessionOrServiceAnswerWithErrorNumbers) {
    // Without a login, calls that need the service answer BRIDGE_ERR_NOT_CONNECTED.
    EXPECT_EQ(dll.QueryGroups(), BRIDGE_ERR_NOT_CONNECTED);
    EXPECT_EQ(dll.QueryOrder(1000023, "1000023", 1), BRIDGE_ERR_NOT_CONNECTED);
    EXPECT_EQ(dll.IsReady(), 0);
    // The buffers are filled with "x" first, so the test can see them cleared.
    char date[BRIDGE_TRADE_DATE_SIZE] = "x";
    EXPECT_EQ(dll.GetTradeDate(date), 0);
    EXPECT_STREQ(date, "");
    char id[BRIDGE_INVESTOR_ID_SIZE] = "x";
    // Null name and third outputs are accepted. Without a session the result is -1 and the id is
    // emptied.
    EXPECT_EQ(dll.GetInvestor(nullptr, id, nullptr), -1);
    EXPECT_STREQ(id, "");
    int number = 0;
    char text[BRIDGE_TEXT_SIZE] = "";
    EXPECT_EQ(
        dll.OrderInsert(1000023, "cu2508", nullptr, 78500, 1, '0', '0', '1', '2', &number, text),
        BRIDGE_ERR_NOT_CONNECTED);
    // A refused insert still writes an explanation into text.
    EXPECT_NE(text[0], '\0');
    // A null order is expected to give BAD_ARGUMENT rather than NOT_CONNECTED.
    EXPECT_EQ(dll.OrderAction(nullptr, "x"), BRIDGE_ERR_BAD_ARGUMENT);

    // The operations below are expected to answer UNSUPPORTED whether or not there is a session.
    EXPECT_EQ(dll.QueryMoneyHistory(1, "1", "", ""), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.QueryTradeStatistics(1, "1"), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.QueryBrokerNotice(), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.ChangePassword("a", "b"), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.QueryBank(), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.QueryBankAccount(), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.QueryBankBalance("b", "p"), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.QueryBankTransferDetail(), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.QueryFutureToBankLimit(), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.TransferBankToFuture("b", "p", "q", 1.0), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.TransferFutureToBank("b", "p", "q", 1.0), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.QueryCFMMC(), BRIDGE_ERR_UNSUPPORTED);
    EXPECT_EQ(dll.IsCffex(), 0);
}

TEST_F(BridgeDllTest, SubscriptionIsBoundedAndWithoutRepeats) {
    // The list has max+5 entries, with entry 1 repeating "i0", so max+4 distinct names. For
    // example, with max 100: 104 distinct names are capped at 100. A list of just the repeated
    // pair counts 1.
    const int max = dll.GetMaxSubscribable();
    ASSERT_GE(max, 1);
    std::vector<SubscriptionEntry> entries(static_cast<size_t>(max) + 5);
    // Zeroing first keeps every string terminated and every unused field 0.
    std::memset(entries.data(), 0, entries.size() * sizeof(SubscriptionEntry));
    for (size_t i = 0; i < entries.size(); ++i) {
        std::snprintf(entries[i].instrument, sizeof entries[i].instrument, "i%zu", i);
        std::strcpy(entries[i].exchange, "SHFE");
    }
    std::strcpy(entries[1].instrument, "i0");  // repeated
    EXPECT_EQ(dll.SubscribeQuote(entries.data(), static_cast<int>(entries.size())), max);
    EXPECT_EQ(dll.SubscribeQuote(entries.data(), 2), 1);
    EXPECT_EQ(dll.SubscribeQuote(nullptr, 0), 0);
}

}  // namespace
