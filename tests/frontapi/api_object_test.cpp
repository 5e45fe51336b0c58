// The API object without a server: creation, the flow directory, front
// registration and requests answered by the library itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <string>

#include "RecordingSpi.h"
#include "api/TraderApiImpl.h"

namespace {

using namespace std::chrono_literals;

#ifdef _WIN32
// Each expected flow path ends with this platform separator, because the API appends it to the
// directory it was given.
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

// Any stat failure, such as a missing path, counts as not a directory.
bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The steady-clock tick count makes each run's directory distinct, so directories left behind by
// earlier runs cannot satisfy the checks.
std::string UniqueDir(const char* name) {
    return ::testing::TempDir() + "api_object_" + name + "_" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

TEST(ApiObject, CreatesTheFlowDirectoryChain) {
    std::string root = UniqueDir("chain");
    // Three levels that do not exist yet, so the factory must create every missing parent.
    std::string flow = root + "/a/b/c";  // no trailing separator
    auto* api = static_cast<frontapi::TraderApiImpl*>(
        CThostFtdcTraderApi::CreateFtdcTraderApi(flow.c_str()));
    ASSERT_NE(api, nullptr);
    EXPECT_TRUE(IsDirectory(root + "/a/b/c"));
    // The stored text gains one separator, e.g. "<root>/a/b/c" becomes "<root>/a/b/c/".
    EXPECT_EQ(std::string(api->FlowPathText()), flow + kSeparator);
    api->Release();
}

TEST(ApiObject, EmptyFlowPathMeansTheCurrentDirectory) {
    auto* api = static_cast<frontapi::TraderApiImpl*>(CThostFtdcTraderApi::CreateFtdcTraderApi(""));
    ASSERT_NE(api, nullptr);
    // An empty argument is stored as "." plus the separator.
    EXPECT_EQ(std::string(api->FlowPathText()), std::string(".") + kSeparator);
    EXPECT_STREQ(api->GetTradingDay(), "");  // nothing before the first login
    api->Release();
}

TEST(ApiObject, OverlongFlowPathIsCut) {
    // The 400-character last component pushes the whole path far past the limit checked below.
    std::string flow = UniqueDir("long") + "/" + std::string(400, 'x');
    auto* api = new frontapi::TraderApiImpl(flow.c_str());
    // The stored path is expected to be cut to at most 259 characters rather than rejected.
    EXPECT_LE(std::strlen(api->FlowPathText()), 259u);
    api->Release();
}

TEST(ApiObject, NameServerRegistersAnotherFront) {
    auto* api = new frontapi::TraderApiImpl(UniqueDir("fronts").c_str());
    char address[] = "tcp://127.0.0.1:41205";
    // The same address registered once as a front and once as a name server gives two entries, and
    // the udp address is refused, so the count is 2.
    api->RegisterFront(address);
    api->RegisterNameServer(address);
    char bad[] = "udp://1.2.3.4:5";
    api->RegisterFront(bad);
    EXPECT_EQ(api->FrontCount(), 2);
    api->Release();
}

TEST(ApiObject, AdapterAddressIsTwelveHexDigitsOrEmpty) {
    auto* api = new frontapi::TraderApiImpl(UniqueDir("mac").c_str());
    std::string mac = api->MacText();
    // An empty string is accepted, for hosts where no adapter address is found.
    EXPECT_TRUE(mac.empty() || mac.size() == 12) << mac;
    for (char c : mac) {
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << mac;
    }
    api->Release();
}

// A local request made before Init waits in the queue and is answered once the
// local task thread runs; a sent request before Init is refused.
TEST(ApiObject, LocalRequestBeforeInitIsAnsweredAfterInit) {
    testsupport::RecordingSpi spi;
    auto* api = new frontapi::TraderApiImpl(UniqueDir("local").c_str());
    api->RegisterSpi(&spi);
    CThostFtdcQryTradingCodeField query{};
    std::strcpy(query.InvestorID, "1000023");
    std::strcpy(query.ExchangeID, "cffex");
    // A local request is queued and returns 0 before Init.
    EXPECT_EQ(api->ReqQryTradingCode(&query, 41), 0);
    CThostFtdcQryExchangeField exchange{};
    // A request that must go to a server returns -1 before Init.
    EXPECT_EQ(api->ReqQryExchange(&exchange, 42), -1);
    // Nothing may be answered within 100ms, because the local task thread starts only in Init.
    EXPECT_FALSE(spi.WaitFor("OnRspQryTradingCode", 1, 100ms));
    api->Init();
    ASSERT_TRUE(spi.WaitFor("OnRspQryTradingCode", 1, 5s));
    auto calls = spi.CallsOf("OnRspQryTradingCode");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].requestID, 41);
    EXPECT_TRUE(calls[0].isLast);
    auto code = calls[0].As<CThostFtdcTradingCodeField>();
    // The reply upper-cases the exchange ID and copies the investor ID into ClientID.
    EXPECT_STREQ(code.ExchangeID, "CFFEX");
    EXPECT_STREQ(code.ClientID, "1000023");
    api->Release();
}

// The bank transfer record (704 bytes) is echoed whole.
TEST(ApiObject, LargeLocalRequestIsEchoedWhole) {
    testsupport::RecordingSpi spi;
    auto* api = new frontapi::TraderApiImpl(UniqueDir("bank").c_str());
    api->RegisterSpi(&spi);
    api->Init();
    CThostFtdcReqTransferField transfer{};
    // Zeroing the padding bytes as well lets memcmp compare the whole record byte for byte.
    std::memset(&transfer, 0, sizeof transfer);
    std::strcpy(transfer.TradeCode, "202001");
    std::strcpy(transfer.Digest, "last-member-check");
    EXPECT_EQ(api->ReqFromBankToFutureByFuture(&transfer, 7), 0);
    ASSERT_TRUE(spi.WaitFor("OnRspFromBankToFutureByFuture", 1, 5s));
    auto call = spi.CallsOf("OnRspFromBankToFutureByFuture")[0];
    ASSERT_TRUE(call.Holds<CThostFtdcReqTransferField>());
    auto echoed = call.As<CThostFtdcReqTransferField>();
    EXPECT_EQ(std::memcmp(&echoed, &transfer, sizeof transfer), 0);
    // The echo carries ErrorID -1 in its response info.
    EXPECT_EQ(call.rspInfo.ErrorID, -1);
    api->Release();
}

}  // namespace
