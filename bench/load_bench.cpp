// load_bench: many administrator sessions placing orders against the simulator.
//   build/bench/load_bench [--sessions N] [--seconds S] [--rate ORDERS_PER_S_PER_SESSION]
//                          [--keep-orders N]   (the simulator's history bound; 0: whole day)
// Starts tradesim as its own process with generated administrators that manage
// overlapping groups, logs every session in, places orders (buy to open, sell
// to close, at any price so that they trade) and reports orders per
// second, the latency of ReqOrderInsert to the first OnRtnOrder, the
// simulator's memory over time, and whether every answer and every trade
// notification arrived exactly once at every session that manages the account.
// Exits with 1 when delivery was not exactly once.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "LoadRun.h"

namespace {

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * values.size()));
    return values[index];
}

}  // namespace

int main(int argc, char** argv) {
    loadrun::Options options;
    options.tradesimBin = QOR_TRADESIM_BIN;
    options.demoData = QOR_TRADESIM_DATA;
    options.progress = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sessions") == 0) {
            options.sessions = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            options.seconds = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--rate") == 0) {
            options.ordersPerSecond = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--keep-orders") == 0) {
            options.keepOrders = std::atoi(argv[i + 1]);
        }
    }
    loadrun::Result r = loadrun::Run(options);
    if (!r.error.empty()) {
        std::fprintf(stderr, "load_bench: %s\n", r.error.c_str());
        return 2;
    }
    const double answered = static_cast<double>(r.accepted + r.refused);
    std::printf("%d sessions (%d logged in), %.0f s of orders, %.1f orders/s per session asked\n",
                r.sessions, r.loggedIn, r.placingSeconds, options.ordersPerSecond);
    std::printf(
        "orders: %llu sent, %llu accepted, %llu refused, %llu unanswered, %llu answered "
        "more than once\n",
        static_cast<unsigned long long>(r.ordersSent), static_cast<unsigned long long>(r.accepted),
        static_cast<unsigned long long>(r.refused), static_cast<unsigned long long>(r.unanswered),
        static_cast<unsigned long long>(r.answeredTwice));
    std::printf("throughput: %.0f orders/s answered\n", answered / r.placingSeconds);
    std::printf("latency ReqOrderInsert -> OnRtnOrder: p50 %.0f us, p99 %.0f us (%zu orders)\n",
                Percentile(r.latencyUs, 0.50), Percentile(r.latencyUs, 0.99), r.latencyUs.size());
    std::printf("order notifications: %llu received, %llu duplicates\n",
                static_cast<unsigned long long>(r.orderNotices),
                static_cast<unsigned long long>(r.duplicateOrderNotices));
    std::printf(
        "trades: %llu distinct; notifications %llu received of %llu due, %llu duplicate, "
        "%llu missing, %llu to sessions not managing the account; %llu orders whose "
        "trades do not add up\n",
        static_cast<unsigned long long>(r.tradesDistinct),
        static_cast<unsigned long long>(r.tradeDeliveries),
        static_cast<unsigned long long>(r.expectedDeliveries),
        static_cast<unsigned long long>(r.duplicateDeliveries),
        static_cast<unsigned long long>(r.missingDeliveries),
        static_cast<unsigned long long>(r.strayDeliveries),
        static_cast<unsigned long long>(r.volumeMismatches));
    std::printf("disconnections: %d\n", r.disconnections);
    std::printf("server RSS (kB) over time:");
    double nextMark = 0;
    for (const auto& sample : r.serverRssKb) {
        if (sample.first >= nextMark) {
            std::printf(" %.0fs:%ld", sample.first, sample.second);
            nextMark += options.seconds >= 120 ? 30 : 2;
        }
    }
    if (!r.serverRssKb.empty()) {
        std::printf(" end:%ld", r.serverRssKb.back().second);
    }
    std::printf("\n");
    for (const std::string& problem : r.problems) {
        std::printf("problem: %s\n", problem.c_str());
    }
    std::printf("delivery exactly once: %s\n", r.ExactlyOnce() ? "yes" : "NO");
    return r.ExactlyOnce() ? 0 : 1;
}
