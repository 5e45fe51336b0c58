/*
 * Provides a gtest fixture that holds the scripted server, a temporary flow directory, the test
 * event queue, exchanges, a quote book and the TraderSession built on them. Config points a
 * session at the server, and Start or StartAndLogIn create and start it. SetUp stops the test
 * early when the server or directory is not ready, and TearDown stops and releases the session.
 * ReadFile returns a whole file as a string.
 */
#pragma once
// A bridge session against the scripted simulator: the fixture of the
// scripted session tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "BridgeAbi.h"
#include "EventQueue.h"
#include "Exchanges.h"
#include "QuoteBook.h"
#include "ScriptServer.h"
#include "TestProcess.h"
#include "TraderSession.h"

namespace bridgetest {

inline std::string ReadFile(const std::string& path) {
    // Binary mode keeps the file's bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScriptedSession : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started());
        ASSERT_TRUE(flow.Valid());
    }
    void TearDown() override {
        // The session is stopped and released here, while the server, event queue and tables it
        // was built with still exist.
        if (session) {
            session->Stop();
        }
        session.reset();
    }

    tradebridge::SessionConfig Config() {
        tradebridge::SessionConfig config;
        config.fronts = {server.Address()};
        config.serverIndex = 2;
        config.flowPath = flow.Path() + "/flow/";
        config.account = "8001";
        config.password = "123456";
        config.productInfo = "1.4A";
        config.quotePollMs = 100;
        config.loginTimeoutMs = 10000;
        return config;
    }

    void Start(tradebridge::SessionConfig config) {
        session = std::make_unique<tradebridge::TraderSession>(events, exchanges, quotes,
                                                               std::move(config));
        ASSERT_TRUE(session->Start());
    }

    // Starts and waits for the investor event; the login summary file is removed.
    void StartAndLogIn() { StartAndLogIn(Config()); }
    void StartAndLogIn(tradebridge::SessionConfig config) {
        Start(std::move(config));
        Event investor;
        // TakeOne leaves queued events of other kinds in place, so unrelated events around these
        // two do not disturb the login check.
        ASSERT_TRUE(events.TakeOne(BRIDGE_EV_INVESTOR, &investor));
        ASSERT_EQ(investor.channel, 0);
        // The record is read before Release frees it.
        std::remove(investor.As<InvestorEvent>().tempPath);
        EventQueue::Release(investor);
        Event state;
        ASSERT_TRUE(events.TakeOne(BRIDGE_EV_CONNECTION, &state));
        ASSERT_EQ(state.value, BRIDGE_STATE_CONNECTED);
    }

    ScriptServer server;
    testsupport::TempDir flow;
    EventQueue events;
    tradebridge::Exchanges exchanges;
    tradebridge::QuoteBook quotes{8};
    std::unique_ptr<tradebridge::TraderSession> session;
};

}  // namespace bridgetest
