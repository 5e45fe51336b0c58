// A short load run: twenty administrator sessions on overlapping groups place
// orders against the simulator for ten seconds. Every order is answered once,
// every order and trade notification reaches each session that manages the
// account exactly once and no other session, and the trades of every order
// add up to its traded volume. (Speed is the load bench's business.)
#include <gtest/gtest.h>

#include "../../bench/LoadRun.h"

namespace {

TEST(Load, TwentySessionsHearEveryNotificationExactlyOnce) {
    loadrun::Options options;
    options.sessions = 20;
    options.seconds = 10;
    options.ordersPerSecond = 10;
    options.tradesimBin = QOR_TRADESIM_BIN;
    options.demoData = QOR_TRADESIM_DATA;
    const loadrun::Result r = loadrun::Run(options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    for (const std::string& problem : r.problems) {
        ADD_FAILURE() << problem;
    }
    EXPECT_EQ(r.loggedIn, options.sessions);
    EXPECT_EQ(r.disconnections, 0);
    EXPECT_GT(r.ordersSent, 100u);
    EXPECT_EQ(r.accepted + r.refused, r.ordersSent);
    EXPECT_GT(r.accepted, r.ordersSent / 2) << "most orders should be accepted and trade";
    EXPECT_EQ(r.unanswered, 0u);
    EXPECT_EQ(r.answeredTwice, 0u);
    EXPECT_EQ(r.duplicateOrderNotices, 0u);
    // Trades happened, and each reached every session that manages the account.
    EXPECT_GT(r.tradesDistinct, 0u);
    EXPECT_EQ(r.tradeDeliveries, r.expectedDeliveries);
    EXPECT_EQ(r.duplicateDeliveries, 0u);
    EXPECT_EQ(r.missingDeliveries, 0u);
    EXPECT_EQ(r.strayDeliveries, 0u);
    EXPECT_EQ(r.volumeMismatches, 0u);
}

}  // namespace
