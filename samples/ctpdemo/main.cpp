// ctpdemo: a small CTP client built against the public headers only. It
// connects through frontapi, logs in as an administrator and prints what
// happens.
//   ctpdemo [--front ADDRESS]... [--user ID] [--password TEXT] [--flow DIR] [--seconds N]
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"

namespace {

struct Options {
    std::vector<std::string> fronts;
    std::string user = "8001";
    std::string password = "123456";
    std::string flow = "ctpdemo_flow/";
    int seconds = 15;
};

template <size_t N>
void Copy(char (&dest)[N], const std::string& text) {
    std::snprintf(dest, N, "%s", text.c_str());
}

class DemoClient : public CThostFtdcTraderSpi {
  public:
    DemoClient(CThostFtdcTraderApi* api, const Options& options) : api_(api), options_(options) {}

    void OnFrontConnected() override {
        std::printf("connected\n");
        CThostFtdcReqUserLoginField login{};
        Copy(login.UserID, options_.user);
        Copy(login.Password, options_.password);
        Copy(login.UserProductInfo, "ctpdemo");
        int rc = api_->ReqUserLogin(&login, ++requestId_);
        std::printf("login request sent (%d)\n", rc);
    }

    void OnFrontDisconnected(int nReason) override {
        std::printf("disconnected, reason 0x%04X\n", nReason);
    }

    void OnRspUserLogin(CThostFtdcRspUserLoginField* p, CThostFtdcRspInfoField* info, int,
                        bool) override {
        if (!p || (info && info->ErrorID != 0)) {
            std::printf("login refused: %d %s\n", info ? info->ErrorID : 0,
                        info ? info->ErrorMsg : "");
            Finish(false);
            return;
        }
        std::printf("logged in as %s, trading day %s, front %d, session %d\n", p->UserID,
                    p->TradingDay, p->FrontID, p->SessionID);
        std::printf("exchange times: SHFE %s DCE %s CZCE %s CFFEX %s\n", p->SHFETime, p->DCETime,
                    p->CZCETime, p->FFEXTime);
        api_->ReqQryGroups(++requestId_);
    }

    void OnRspQryGroups(CThostFtdcGroupField* p, CThostFtdcRspInfoField* info, int,
                        bool bIsLast) override {
        if (p) {
            std::printf("group %-8s %s\n", p->GroupID, p->GroupName);
        } else if (info && info->ErrorID != 0) {
            std::printf("groups failed: %s\n", info->ErrorMsg);
        }
        if (bIsLast) {
            api_->ReqQryGroupAccounts(++requestId_);
        }
    }

    void OnRspQryGroupAccounts(CThostFtdcGroupAccountField* p, CThostFtdcRspInfoField* info, int,
                               bool bIsLast) override {
        if (p) {
            std::printf("sub-account %-10s %-12s group %-6s main %-10s %s\n", p->InvestorID,
                        p->InvestorName, p->GroupID, p->MainAccountID, p->Remark);
        } else if (info && info->ErrorID != 0) {
            std::printf("sub-accounts failed: %s\n", info->ErrorMsg);
        }
        if (bIsLast) {
            api_->ReqQryMainAccounts(++requestId_);
        }
    }

    void OnRspQryMainAccounts(CThostFtdcMainAccountField* p, CThostFtdcRspInfoField* info, int,
                              bool bIsLast) override {
        if (p) {
            std::printf("main account %-10s %s\n", p->AccountID, p->AccountName);
        } else if (info && info->ErrorID != 0) {
            std::printf("main accounts failed: %s\n", info->ErrorMsg);
        }
        if (bIsLast) {
            Finish(true);
        }
    }

    // Waits until the demo is done or the time is up.
    bool Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait_for(lock, std::chrono::seconds(options_.seconds), [this] { return finished_; });
        return finished_ && ok_;
    }

  private:
    void Finish(bool ok) {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        ok_ = ok;
        done_.notify_all();
    }

    CThostFtdcTraderApi* api_;
    const Options& options_;
    int requestId_ = 0;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool ok_ = false;
};

bool ParseArgs(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        std::string value = argv[++i];
        if (arg == "--front") {
            options->fronts.push_back(value);
        } else if (arg == "--user") {
            options->user = value;
        } else if (arg == "--password") {
            options->password = value;
        } else if (arg == "--flow") {
            options->flow = value;
        } else if (arg == "--seconds") {
            options->seconds = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    if (options->fronts.empty()) {
        options->fronts.push_back("tcp://127.0.0.1:41205");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: ctpdemo [--front ADDRESS]... [--user ID] [--password TEXT] "
                     "[--flow DIR] [--seconds N]\n");
        return 2;
    }
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(options.flow.c_str());
    if (!api) {
        std::fprintf(stderr, "ctpdemo: cannot create the API object\n");
        return 1;
    }
    DemoClient client(api, options);
    api->RegisterSpi(&client);
    for (std::string& front : options.fronts) {
        std::printf("front %s\n", front.c_str());
        api->RegisterFront(&front[0]);
    }
    api->SubscribePrivateTopic(THOST_TERT_QUICK);
    api->SubscribePublicTopic(THOST_TERT_QUICK);
    api->Init();
    bool ok = client.Wait();
    api->Release();
    std::printf(ok ? "done\n" : "ctpdemo: did not finish\n");
    return ok ? 0 : 1;
}
