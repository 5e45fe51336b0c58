// frontapi.dll under Wine against the native simulator on loopback: the
// libgcrypt backend of the DLL and the OpenSSL backend of tradesim run the key
// exchange and the frames together. The simulator's port comes in the
// environment variable QOR_TRADESIM_PORT (see tests/support/with_tradesim.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"

namespace {

// Every wait on a callback gives up after this long, so a silent simulator fails the test instead
// of hanging it.
constexpr auto kWait = std::chrono::seconds(20);

template <size_t N>
void Copy(char (&dest)[N], const char* text) {
    std::snprintf(dest, N, "%s", text);
}

// Records what the tests look at, from the library's threads.
class Recorder : public CThostFtdcTraderSpi {
  public:
    void OnFrontConnected() override {
        Note([&] { ++connected; });
    }
    void OnFrontDisconnected(int reason) override {
        Note([&] { disconnects.push_back(reason); });
    }
    void OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField* info, int,
                        bool) override {
        Note([&] {
            ++loginAnswers;
            // A missing info pointer counts as success with an empty message.
            loginErrorId = info != nullptr ? info->ErrorID : 0;
            loginErrorMsg = info != nullptr ? info->ErrorMsg : "";
            if (login != nullptr) {
                loggedInUser = login->UserID;
                tradingDay = login->TradingDay;
            }
        });
    }
    // Each group arrives in its own callback. The last one carries isLast, and its request ID
    // marks that query as finished, so a test can wait for one particular request.
    void OnRspQryGroups(CThostFtdcGroupField* group, CThostFtdcRspInfoField*, int requestId,
                        bool isLast) override {
        Note([&] {
            if (group != nullptr) {
                groups.push_back(std::string(group->GroupID) + "=" + group->GroupName);
            }
            if (isLast) {
                groupsDoneFor = requestId;
            }
        });
    }

    template <typename Predicate>
    bool WaitFor(Predicate done) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kWait, done);
    }

    // Written only inside Note under the mutex. Tests read these fields after a WaitFor has seen
    // the state they need.
    int connected = 0;
    std::vector<int> disconnects;
    int loginAnswers = 0;
    int loginErrorId = 0;
    std::string loginErrorMsg;
    std::string loggedInUser;
    std::string tradingDay;
    std::vector<std::string> groups;
    int groupsDoneFor = 0;

  private:
    template <typename Change>
    void Note(Change change) {
        std::lock_guard<std::mutex> lock(mutex_);
        change();
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
};

struct ApiDeleter {
    // The API object is ended through its own Release, which lets a unique_ptr own it.
    void operator()(CThostFtdcTraderApi* api) const { api->Release(); }
};
using Api = std::unique_ptr<CThostFtdcTraderApi, ApiDeleter>;

class Interop : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* port = std::getenv("QOR_TRADESIM_PORT");
        ASSERT_NE(nullptr, port) << "QOR_TRADESIM_PORT is not set";
        front_ = std::string("tcp://127.0.0.1:") + port;
        // Each test gets its own flow directory in the temp folder, named from the run's random
        // seed and the test name. This keeps tests and repeated runs from sharing flow files. The
        // path ends with a backslash.
        flow_ =
            (std::filesystem::temp_directory_path() /
             ("interop_flow_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string() +
            "\\";
    }
    // Errors are ignored, so a missing or locked directory does not fail the test.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(flow_, ignored);
    }

    // An API object connected to the simulator, login request sent.
    Api ConnectAndLogin(Recorder& spi, const char* user, const char* password) {
        // The result may be empty, or returned before any login was sent. Callers check it and
        // then wait for the login answer themselves.
        Api api(CThostFtdcTraderApi::CreateFtdcTraderApi(flow_.c_str()));
        if (!api) {
            return api;
        }
        api->RegisterSpi(&spi);
        // RegisterFront takes a non-const char*, so the address is copied into a writable,
        // null-terminated buffer.
        std::vector<char> address(front_.begin(), front_.end());
        address.push_back('\0');
        api->RegisterFront(address.data());
        api->Init();
        // If no connection shows up within kWait, the object is returned without a login request,
        // and the caller's wait for a login answer then fails.
        if (!spi.WaitFor([&] { return spi.connected > 0; })) {
            return api;
        }
        CThostFtdcReqUserLoginField login{};
        Copy(login.UserID, user);
        Copy(login.Password, password);
        Copy(login.UserProductInfo, "interop");
        // A return of 0 means only that the request was sent, not that the login succeeded.
        EXPECT_EQ(0, api->ReqUserLogin(&login, 1));
        return api;
    }

    std::string front_;
    std::string flow_;
};

TEST_F(Interop, LogsInAndQueriesTheGroups) {
    Recorder spi;
    Api api = ConnectAndLogin(spi, "8001", "123456");
    ASSERT_TRUE(api);
    ASSERT_TRUE(spi.WaitFor([&] { return spi.loginAnswers > 0; })) << "no login answer";
    EXPECT_EQ(0, spi.loginErrorId) << spi.loginErrorMsg;
    EXPECT_EQ("8001", spi.loggedInUser);
    // The trading day comes back as eight characters and must match what the API object itself
    // reports.
    EXPECT_EQ(8u, spi.tradingDay.size());
    EXPECT_STREQ(spi.tradingDay.c_str(), api->GetTradingDay());

    // Request ID 7 lets the wait below tell this query's last answer apart from any other.
    ASSERT_EQ(0, api->ReqQryGroups(7));
    ASSERT_TRUE(spi.WaitFor([&] { return spi.groupsDoneFor == 7; })) << "no last group answer";
    const std::vector<std::string> expected = {
        "G01=\xce\xc8\xbd\xa1\xd7\xe9",  // 稳健组
        "G02=\xbd\xf8\xc8\xa1\xd7\xe9",  // 进取组
        "G03=\xcc\xd7\xc0\xfb\xd7\xe9",  // 套利组
    };
    EXPECT_EQ(expected, spi.groups);
    // No disconnect may be reported at any point during the exchange.
    EXPECT_TRUE(spi.disconnects.empty());
}

TEST_F(Interop, RefusesAWrongPassword) {
    Recorder spi;
    Api api = ConnectAndLogin(spi, "8001", "000000");
    ASSERT_TRUE(api);
    ASSERT_TRUE(spi.WaitFor([&] { return spi.loginAnswers > 0; })) << "no login answer";
    // A wrong password gets error ID -1, and no user comes back in the login answer.
    EXPECT_EQ(-1, spi.loginErrorId);
    EXPECT_EQ("\xc3\xdc\xc2\xeb\xb4\xed\xce\xf3", spi.loginErrorMsg);  // 密码错误
    EXPECT_TRUE(spi.loggedInUser.empty());
}

TEST_F(Interop, SeveralSessionsOneAfterAnother) {
    // Every connection makes a new session key; both ends must agree each time.
    for (int round = 0; round < 3; ++round) {
        // Each round uses a fresh Recorder and API object. The previous object is released at the
        // end of its iteration, before the next one connects.
        Recorder spi;
        Api api = ConnectAndLogin(spi, "8002", "654321");
        ASSERT_TRUE(api);
        ASSERT_TRUE(spi.WaitFor([&] { return spi.loginAnswers > 0; })) << "round " << round;
        EXPECT_EQ(0, spi.loginErrorId) << spi.loginErrorMsg;
        EXPECT_EQ("8002", spi.loggedInUser);
    }
}

}  // namespace
