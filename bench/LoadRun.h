#pragma once
// A load run: the simulator as its own process with generated administrators
// that manage overlapping groups of sub-accounts, and one API object per
// administrator placing orders for its sub-accounts. Counts every answer and
// every order and trade notification per session and compares them with what
// each session should have heard. Used by load_bench (figures) and by the
// short load test (exactly-once delivery).
#include <dirent.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestProcess.h"
#include "ThostFtdcTraderApi.h"
#include "api/TraderApiImpl.h"

namespace loadrun {

using Clock = std::chrono::steady_clock;

struct Options {
    int sessions = 200;
    double seconds = 300;
    double ordersPerSecond = 2;  // per session; 0: the next order as soon as one is answered
    double rssEverySeconds = 1;
    int keepOrders = 0;  // the simulator's --keep-orders (0: it keeps the whole day)
    std::string tradesimBin;
    std::string demoData;  // the shipped data the generated rows are added to
    bool progress = false;
};

struct Result {
    int sessions = 0;
    int loggedIn = 0;
    int disconnections = 0;
    uint64_t ordersSent = 0;
    uint64_t accepted = 0;
    uint64_t refused = 0;
    uint64_t unanswered = 0;
    uint64_t answeredTwice = 0;
    uint64_t orderNotices = 0;
    uint64_t duplicateOrderNotices = 0;
    uint64_t tradesDistinct = 0;      // trades of the sub-accounts, counted once
    uint64_t tradeDeliveries = 0;     // trade notifications received, all sessions
    uint64_t expectedDeliveries = 0;  // what every managing session should have received
    uint64_t duplicateDeliveries = 0;
    uint64_t missingDeliveries = 0;
    uint64_t strayDeliveries = 0;   // a trade for an account the session does not manage
    uint64_t volumeMismatches = 0;  // orders whose trades do not add up to their traded volume
    double placingSeconds = 0;
    std::vector<double> latencyUs;  // ReqOrderInsert -> first OnRtnOrder (or refusal)
    std::vector<std::pair<double, long>> serverRssKb;  // seconds since start, VmRSS
    std::vector<std::string> problems;                 // the first few, in words
    std::string error;                                 // the run could not be made

    bool ExactlyOnce() const {
        return error.empty() && unanswered == 0 && answeredTwice == 0 &&
               duplicateOrderNotices == 0 && duplicateDeliveries == 0 && missingDeliveries == 0 &&
               strayDeliveries == 0 && volumeMismatches == 0;
    }
};

namespace detail {

constexpr int kRequestBase = 1000000;  // request ids: (session + 1) * base + n

inline void Note(Result& result, const std::string& problem) {
    if (result.problems.size() < 10) {
        result.problems.push_back(problem);
    }
}

template <size_t N>
void Copy(char (&to)[N], const std::string& from) {
    const size_t n = std::min(from.size(), N - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

// Splits a table line on runs of tabs.
inline std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == '\t') {
            if (!cell.empty()) {
                cells.push_back(cell);
                cell.clear();
            }
        } else if (c != '\r') {
            cell += c;
        }
    }
    if (!cell.empty()) {
        cells.push_back(cell);
    }
    return cells;
}

// Appends rows to a table of the data directory in the order of its header;
// columns the row does not name get "-".
inline bool AppendRows(const std::string& path,
                       const std::vector<std::map<std::string, std::string>>& rows) {
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> header;
    std::string text;
    while (std::getline(in, line)) {
        text += line + "\n";
        if (header.empty() && !line.empty() && line[0] != '#') {
            header = Cells(line);
        }
    }
    if (header.empty()) {
        return false;
    }
    for (const auto& row : rows) {
        for (size_t i = 0; i < header.size(); ++i) {
            auto it = row.find(header[i]);
            text += (i > 0 ? "\t" : "") + (it != row.end() ? it->second : std::string("-"));
        }
        text += "\n";
    }
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

struct Administrator {
    std::string id;
    std::vector<std::string> accounts;  // managed sub-accounts
    std::vector<std::string> mains;     // their main accounts
};

// The shipped demo data plus, per pair of sessions, a group of two
// sub-accounts on a main account of its own; administrator i manages groups
// i and i + 1 (modulo the group count), so every group has four administrators.
inline bool MakeData(const Options& options, const std::string& dir,
                     std::vector<Administrator>* admins, std::string* error) {
    // Every file of the shipped data, whatever tables it holds.
    DIR* source = opendir(options.demoData.c_str());
    if (source == nullptr) {
        *error = "cannot read " + options.demoData;
        return false;
    }
    while (dirent* entry = readdir(source)) {
        const std::string name = entry->d_name;
        std::ifstream in(options.demoData + "/" + name, std::ios::binary);
        if (name[0] == '.' || !in) {
            continue;
        }
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out << in.rdbuf();
    }
    closedir(source);
    // The market is open around the clock for the run, whenever it is made.
    {
        std::ifstream in(dir + "/sessions.tsv");
        if (in) {
            in.close();
            std::ofstream out(dir + "/sessions.tsv", std::ios::trunc);
            out << "exchange\ttime\tstatus\n";
            for (const char* exchange : {"SHFE", "DCE", "CZCE", "CFFEX"}) {
                out << exchange << "\t00:00\tcontinuous\n";
            }
        }
    }
    const int groups = std::max(1, options.sessions / 2);
    std::vector<std::map<std::string, std::string>> groupRows, mainRows, subRows, adminRows;
    std::vector<std::vector<std::string>> groupAccounts(groups);
    for (int g = 0; g < groups; ++g) {
        char group[16], main[16];
        std::snprintf(group, sizeof group, "L%03d", g);
        std::snprintf(main, sizeof main, "N%03d", g);
        groupRows.push_back({{"id", group}, {"name", std::string("压测组") + group}});
        mainRows.push_back({{"code", main}, {"name", std::string("压测主账户") + main}});
        for (int j = 0; j < 2; ++j) {
            const std::string number = std::to_string(3000000 + g * 2 + j);
            groupAccounts[g].push_back(number);
            subRows.push_back({{"number", number},
                               {"name", "L" + number},
                               {"group", group},
                               {"main_account", main},
                               {"password", "111111"},
                               {"fund_password", "222222"},
                               {"pre_balance", "5000000.00"}});
        }
    }
    for (int i = 0; i < options.sessions; ++i) {
        const int g1 = i % groups;
        const int g2 = (i + 1) % groups;
        Administrator admin;
        admin.id = std::to_string(9001 + i);
        char groupList[32];
        if (g1 == g2) {
            std::snprintf(groupList, sizeof groupList, "L%03d", g1);
        } else {
            std::snprintf(groupList, sizeof groupList, "L%03d,L%03d", g1, g2);
        }
        for (int g : {g1, g2}) {
            char main[16];
            std::snprintf(main, sizeof main, "N%03d", g);
            if (std::find(admin.mains.begin(), admin.mains.end(), main) == admin.mains.end()) {
                admin.mains.push_back(main);
                admin.accounts.insert(admin.accounts.end(), groupAccounts[g].begin(),
                                      groupAccounts[g].end());
            }
        }
        adminRows.push_back({{"id", admin.id},
                             {"password", "123456"},
                             {"name", "压测" + admin.id},
                             {"scope", "S01"},
                             {"refusal", "-"},
                             {"groups", groupList}});
        admins->push_back(admin);
    }
    if (!AppendRows(dir + "/groups.tsv", groupRows) ||
        !AppendRows(dir + "/main_accounts.tsv", mainRows) ||
        !AppendRows(dir + "/sub_accounts.tsv", subRows) ||
        !AppendRows(dir + "/administrators.tsv", adminRows)) {
        *error = "cannot write the load data into " + dir;
        return false;
    }
    return true;
}

inline long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// One administrator's session: logs in after every connection, places orders
// and records everything it hears.
class SessionSpi final : public CThostFtdcTraderSpi {
  public:
    SessionSpi(const Administrator& admin, int index) : admin_(admin), index_(index) {}

    void OnFrontConnected() override {
        CThostFtdcReqUserLoginField login{};
        Copy(login.UserID, admin_.id);
        Copy(login.Password, "123456");
        Copy(login.UserProductInfo, "loadrun");
        if (api) {
            api->ReqUserLogin(&login, 1);
        }
    }
    void OnFrontDisconnected(int) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++disconnections_;
        loggedIn_ = false;
    }
    void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField* info, int,
                        bool) override {
        std::lock_guard<std::mutex> lock(mutex_);
        loggedIn_ = info == nullptr || info->ErrorID == 0;
        loginFailure_ = loggedIn_ ? "" : std::string(info->ErrorMsg);
        changed_.notify_all();
    }
    void OnRspOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*, int id,
                          bool) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++callbacks_;
        auto it = sent_.find(id);
        if (it == sent_.end()) {
            ++strangeAnswers_;
            return;
        }
        Answer(it->second);
    }
    void OnRtnOrder(CThostFtdcOrderField* order) override {
        const auto now = Clock::now();
        std::lock_guard<std::mutex> lock(mutex_);
        ++callbacks_;
        ++orderNotices_;
        char key[64];
        std::snprintf(key, sizeof key, "%c|%s|%c|%d", order->AccountFlag, order->OrderSysID,
                      order->OrderStatus, order->VolumeTraded);
        if (!orderKeys_.insert(key).second) {
            ++duplicateOrderNotices_;
        }
        if (order->AccountFlag != '0') {
            return;
        }
        auto it = sent_.find(order->RequestID);
        if (it != sent_.end() && it->second.account == order->InvestorID) {
            Sent& sent = it->second;
            if (!sent.accepted) {
                sent.accepted = true;
                sent.sysId = order->OrderSysID;
                mine_[sent.sysId] = sent.buy;
                Answer(sent, now);
            }
            sent.traded = std::max(sent.traded, order->VolumeTraded);
        }
    }
    void OnRtnTrade(CThostFtdcTradeField* trade) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++callbacks_;
        const std::string key =
            std::string(1, trade->AccountFlag) + "|" + trade->InvestorID + "|" + trade->TradeID;
        ++trades_[key];
        if (trade->AccountFlag == '0') {
            tradeVolume_[trade->OrderSysID] += trade->Volume;
            auto own = mine_.find(trade->OrderSysID);
            if (own != mine_.end()) {
                held_[trade->InvestorID] += own->second ? trade->Volume : -trade->Volume;
            }
        }
    }

    bool WaitLoggedIn(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] {
            return loggedIn_ || !loginFailure_.empty();
        }) && loggedIn_;
    }
    std::string LoginFailure() {
        std::lock_guard<std::mutex> lock(mutex_);
        return loginFailure_;
    }

    // Places order n and waits for its answer (bounded). False when it went
    // unanswered in time. The orders go to the sub-accounts in turn: a sell to
    // close where this session's own buys left a lot, else a buy to open. So
    // every session closes only what it opened: no sell finds its lot closed
    // by another session, and the accounts' positions stay small however long
    // the run (a market order that finds no counterpart is simply tried again).
    bool Place(int n, std::vector<double>* latencyUs) {
        const std::string& account =
            admin_.accounts[static_cast<size_t>(n - 1) % admin_.accounts.size()];
        bool buy = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            buy = held_[account] <= 0;
        }
        CThostFtdcInputOrderField order{};
        Copy(order.InvestorID, account);
        Copy(order.UserID, admin_.id);
        Copy(order.InstrumentID, "m2509");
        Copy(order.OrderRef, std::to_string(n));
        order.Direction = buy ? '0' : '1';
        order.CombOffsetFlag[0] = buy ? '0' : '1';
        order.CombHedgeFlag[0] = '1';
        // At any price: takes what the book holds and drops the rest, so nothing
        // is left queued to trade after the run.
        order.OrderPriceType = '1';
        order.VolumeTotalOriginal = 1;
        order.TimeCondition = '3';
        order.VolumeCondition = '1';
        order.MinVolume = 1;
        order.ContingentCondition = '1';
        const int id = (index_ + 1) * kRequestBase + n;
        order.RequestID = id;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Sent& sent = sent_[id];
            sent.account = account;
            sent.buy = buy;
            sent.start = Clock::now();
        }
        if (api->ReqOrderInsert(&order, id) != 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            sent_.erase(id);
            return false;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        ++ordersSent_;
        const bool answered = changed_.wait_for(lock, std::chrono::seconds(10),
                                                [&] { return sent_[id].answers > 0; });
        if (answered) {
            latencyUs->push_back(sent_[id].latencyUs);
        }
        return answered;
    }

    // Orders sent and not answered yet.
    size_t Unanswered() {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t count = 0;
        for (const auto& entry : sent_) {
            count += entry.second.answers == 0 ? 1 : 0;
        }
        return count;
    }

    // Callbacks so far (to see when the traffic has settled).
    uint64_t Callbacks() {
        std::lock_guard<std::mutex> lock(mutex_);
        return callbacks_;
    }

    // Adds this session's counts to the result; trades go to the shared tally.
    void Tally(Result& result, std::map<std::string, std::set<std::string>>& tradesByAccount) {
        std::lock_guard<std::mutex> lock(mutex_);
        result.disconnections += disconnections_;
        result.ordersSent += ordersSent_;
        result.orderNotices += orderNotices_;
        result.duplicateOrderNotices += duplicateOrderNotices_;
        result.answeredTwice += strangeAnswers_;
        for (const auto& entry : sent_) {
            const Sent& sent = entry.second;
            if (sent.answers == 0) {
                ++result.unanswered;
                Note(result, "session " + admin_.id + ": order " + std::to_string(entry.first) +
                                 " unanswered");
            } else if (sent.answers > 1) {
                ++result.answeredTwice;
                Note(result, "session " + admin_.id + ": order " + std::to_string(entry.first) +
                                 " answered " + std::to_string(sent.answers) + " times");
            }
            if (sent.accepted) {
                ++result.accepted;
            } else if (sent.answers > 0) {
                ++result.refused;
            }
        }
        for (const auto& entry : trades_) {
            result.tradeDeliveries += static_cast<uint64_t>(entry.second);
            const std::string& key = entry.first;  // flag|account|trade id
            const size_t bar = key.find('|', 2);
            tradesByAccount[key.substr(0, bar)].insert(key.substr(bar + 1));
            if (entry.second > 1) {
                result.duplicateDeliveries += static_cast<uint64_t>(entry.second - 1);
                Note(result, "session " + admin_.id + ": trade " + key + " received " +
                                 std::to_string(entry.second) + " times");
            }
        }
    }

    // Compares what the session heard with every trade of the accounts it manages.
    void Compare(Result& result,
                 const std::map<std::string, std::set<std::string>>& tradesByAccount) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::set<std::string> managed;
        for (const std::string& a : admin_.accounts) {
            managed.insert("0|" + a);
        }
        for (const std::string& m : admin_.mains) {
            managed.insert("1|" + m);
        }
        for (const std::string& account : managed) {
            auto all = tradesByAccount.find(account);
            if (all == tradesByAccount.end()) {
                continue;
            }
            result.expectedDeliveries += all->second.size();
            for (const std::string& tradeId : all->second) {
                if (trades_.count(account + "|" + tradeId) == 0) {
                    ++result.missingDeliveries;
                    Note(result, "session " + admin_.id + ": trade " + account + "|" + tradeId +
                                     " never arrived");
                }
            }
        }
        for (const auto& entry : trades_) {
            const std::string account = entry.first.substr(0, entry.first.find('|', 2));
            if (managed.count(account) == 0) {
                ++result.strayDeliveries;
                Note(result, "session " + admin_.id + ": trade " + entry.first +
                                 " of an account it does not manage");
            }
        }
        // The trades this session saw for its own orders add up to their traded volume.
        for (const auto& entry : sent_) {
            const Sent& sent = entry.second;
            if (!sent.accepted) {
                continue;
            }
            auto volume = tradeVolume_.find(sent.sysId);
            const int traded = volume == tradeVolume_.end() ? 0 : volume->second;
            if (traded != sent.traded) {
                ++result.volumeMismatches;
                Note(result, "session " + admin_.id + ": order " + sent.sysId + " traded " +
                                 std::to_string(sent.traded) + ", trades add up to " +
                                 std::to_string(traded));
            }
        }
    }

    frontapi::TraderApiImpl* api = nullptr;

  private:
    struct Sent {
        std::string account;
        bool buy = true;
        Clock::time_point start;
        int answers = 0;
        bool accepted = false;
        std::string sysId;
        int traded = 0;
        double latencyUs = 0;
    };
    void Answer(Sent& sent, Clock::time_point now = Clock::now()) {
        if (++sent.answers == 1) {
            sent.latencyUs = std::chrono::duration<double, std::micro>(now - sent.start).count();
        }
        changed_.notify_all();
    }

    const Administrator admin_;
    const int index_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool loggedIn_ = false;
    std::string loginFailure_;
    int disconnections_ = 0;
    uint64_t callbacks_ = 0;
    uint64_t ordersSent_ = 0;
    uint64_t orderNotices_ = 0;
    uint64_t duplicateOrderNotices_ = 0;
    uint64_t strangeAnswers_ = 0;
    std::map<int, Sent> sent_;
    std::set<std::string> orderKeys_;
    std::map<std::string, int> trades_;       // flag|account|trade id -> times received
    std::map<std::string, int> tradeVolume_;  // sub-account trades by order system number
    std::map<std::string, bool> mine_;        // own accepted orders: system number -> buy
    std::map<std::string, int> held_;         // lots own trades left open, by sub-account
};

}  // namespace detail

inline Result Run(const Options& options) {
    using namespace detail;
    Result result;
    result.sessions = options.sessions;
    testsupport::TempDir dir;
    std::vector<Administrator> admins;
    if (!dir.Valid() || !MakeData(options, dir.Path(), &admins, &result.error)) {
        if (result.error.empty()) {
            result.error = "no temporary directory";
        }
        return result;
    }
    const uint16_t port = testsupport::FreeLoopbackPort();
    testsupport::TestProcess server;
    if (!testsupport::StartAndWaitForPort(
            server,
            {options.tradesimBin, "--listen", "127.0.0.1:" + std::to_string(port), "--data",
             dir.Path(), "--keep-orders", std::to_string(options.keepOrders), "--quiet"},
            dir.File("tradesim.log"), port, 20000)) {
        result.error =
            "the simulator did not start: " + testsupport::ReadTextFile(dir.File("tradesim.log"));
        return result;
    }
    const auto runStart = Clock::now();
    std::atomic<bool> sampling{true};
    std::mutex rssMutex;
    std::thread sampler([&] {
        while (sampling.load()) {
            const long kb = RssKb(server.Pid());
            {
                std::lock_guard<std::mutex> lock(rssMutex);
                result.serverRssKb.push_back(
                    {std::chrono::duration<double>(Clock::now() - runStart).count(), kb});
            }
            const auto until = Clock::now() + std::chrono::milliseconds(
                                                  static_cast<int>(options.rssEverySeconds * 1000));
            while (sampling.load() && Clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    });

    const std::string front = "tcp://127.0.0.1:" + std::to_string(port);
    std::vector<std::unique_ptr<SessionSpi>> spis;
    for (int i = 0; i < options.sessions; ++i) {
        spis.push_back(std::make_unique<SessionSpi>(admins[static_cast<size_t>(i)], i));
        auto* api =
            new frontapi::TraderApiImpl((dir.Path() + "/flow" + std::to_string(i) + "/").c_str());
        spis.back()->api = api;
        api->RegisterSpi(spis.back().get());
        std::string copy = front;
        api->RegisterFront(&copy[0]);
        api->Init();
    }
    for (auto& spi : spis) {
        if (spi->WaitLoggedIn(std::chrono::seconds(30))) {
            ++result.loggedIn;
        } else {
            Note(result, "a session did not log in: " + spi->LoginFailure());
        }
    }

    // Every session places its orders on its own thread: buy to open, then
    // sell to close what it bought, at any price so that they trade at once.
    std::vector<std::vector<double>> latencies(spis.size());
    const auto placingStart = Clock::now();
    const auto placingEnd =
        placingStart + std::chrono::milliseconds(static_cast<long>(options.seconds * 1000));
    std::vector<std::thread> placers;
    for (size_t i = 0; i < spis.size(); ++i) {
        placers.emplace_back([&, i] {
            // Spread the sessions' first orders over the first interval.
            const double interval = options.ordersPerSecond > 0 ? 1.0 / options.ordersPerSecond : 0;
            auto next =
                placingStart +
                std::chrono::microseconds(static_cast<long>(
                    interval * 1e6 * static_cast<double>(i) / static_cast<double>(spis.size())));
            for (int n = 1; Clock::now() < placingEnd; ++n) {
                std::this_thread::sleep_until(next);
                spis[i]->Place(n, &latencies[i]);
                next += std::chrono::microseconds(static_cast<long>(interval * 1e6));
                if (next < Clock::now()) {
                    next = Clock::now();  // behind: no burst to catch up
                }
            }
        });
    }
    int lastReport = 0;
    while (Clock::now() < placingEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int elapsed =
            static_cast<int>(std::chrono::duration<double>(Clock::now() - placingStart).count());
        if (options.progress && elapsed / 30 > lastReport) {
            lastReport = elapsed / 30;
            std::lock_guard<std::mutex> lock(rssMutex);
            std::fprintf(stderr, "load: %d s, server RSS %ld kB\n", elapsed,
                         result.serverRssKb.empty() ? -1L : result.serverRssKb.back().second);
        }
    }
    for (std::thread& placer : placers) {
        placer.join();
    }
    result.placingSeconds = std::chrono::duration<double>(Clock::now() - placingStart).count();

    // Let the last answers and notifications arrive: the traffic has settled
    // when every order has its answer and no session heard anything for two
    // seconds (at most two minutes: a late answer is told from a lost one).
    uint64_t before = 0;
    int quiet = 0;
    for (int round = 0; round < 120 && quiet < 2; ++round) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        uint64_t now = 0;
        bool waiting = false;
        for (auto& spi : spis) {
            now += spi->Callbacks();
            waiting = waiting || spi->Unanswered() > 0;
        }
        quiet = now == before && !waiting ? quiet + 1 : 0;
        before = now;
    }
    sampling.store(false);
    sampler.join();

    std::map<std::string, std::set<std::string>> tradesByAccount;
    for (auto& spi : spis) {
        spi->Tally(result, tradesByAccount);
    }
    for (const auto& entry : tradesByAccount) {
        if (entry.first[0] == '0') {
            result.tradesDistinct += entry.second.size();
        }
    }
    for (auto& spi : spis) {
        spi->Compare(result, tradesByAccount);
    }
    for (auto& spi : spis) {
        spi->api->Release();
    }
    for (const auto& l : latencies) {
        result.latencyUs.insert(result.latencyUs.end(), l.begin(), l.end());
    }
    server.Stop();
    return result;
}

}  // namespace loadrun
