// A session ended while the library still holds many locally answered rate
// queries, as at the end of a large load: the session (the library's callback
// target) is freed as soon as Stop returns, and the next login works. Under
// AddressSanitizer an answer reaching the freed session fails the test.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "BridgeAbi.h"
#include "EventQueue.h"
#include "Platform.h"
#include "ScriptedSession.h"

namespace bridgetest {
namespace {

constexpr int kQueries = 4000;
constexpr int kRounds = 3;

// A rate file as large as a big desk's, so that each local answer (which reads
// it) takes a while and most queries are still queued when the session ends.
void WriteLargeRateFile(const std::string& flowPath) {
    std::ofstream file(flowPath + "param.dat");
    for (int account = 0; account < 2000; ++account) {
        file << "[c0" << 1000000 + account << "]\n";
        for (int instrument = 0; instrument < 10; ++instrument) {
            file << "cu25" << 10 + instrument << "=";
            for (int field = 0; field < 24; ++field) {
                file << "0.000" << field << "|";
            }
            file << "\n";
        }
    }
}

TEST_F(ScriptedSession, EndsWithLocallyAnsweredQueriesStillQueued) {
    for (int round = 0; round < kRounds; ++round) {
        tradebridge::SessionConfig config = Config();
        ASSERT_TRUE(tradebridge::MakeDirectories(config.flowPath));
        WriteLargeRateFile(config.flowPath);
        StartAndLogIn(config);
        for (int i = 0; i < kQueries; ++i) {
            if (i % 2 == 0) {
                ASSERT_EQ(session->QueryCommissionRate(1000023, "1000023", "cu2510"), 0);
            } else {
                ASSERT_EQ(session->QueryMarginRate(1000023, "1000023", "cu2511", '1'), 0);
            }
        }
        // As TradeFinalize does: stop, then free the session at once.
        session->Stop();
        session.reset();
    }
}

}  // namespace
}  // namespace bridgetest
