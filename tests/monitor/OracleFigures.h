#pragma once
// For the tests that set the kernel's live figures against the simulator's own
// ledger: named figures and their comparison within the service's rounding,
// an account's funds as the ledger has them (`funds ACCOUNT` on the
// administration port), the tolerances of an account, the contracts a random
// step may trade, and running the messages until the bridge is quiet.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SimulatorSteering.h"
#include "model/AccountNode.h"

// What is compared, keyed so that the first difference can be named.
using Figures = std::map<std::string, double>;

// The figures that differ beyond the service's rounding, the first one first
// (at most forty): each detail's margin, each trade's commission and each
// detail's profit are booked to the cent, so sums may differ by a cent per
// record summed.
// Position profits (and equity, available funds with them) may also differ by
// the rounding of the averages the positions answer carries ("%.3f" on the
// wire): averageSlack.
inline std::string Differences(const Figures& kernel, const Figures& service, double cents,
                               double averageSlack) {
    std::map<std::string, std::pair<double, double>> both;
    for (const auto& [key, value] : kernel) {
        both[key].first = value;
    }
    for (const auto& [key, value] : service) {
        both[key].second = value;
    }
    std::string out;
    int count = 0;
    for (const auto& [key, values] : both) {
        double tolerance = 0.0000001;
        if (key.rfind("funds risk", 0) == 0) {
            tolerance = 0.0001;
        } else if (key == "funds position profit" || key == "funds equity" ||
                   key == "funds available") {
            tolerance = cents + averageSlack;
        } else if (key.rfind("funds", 0) == 0 || key.find(" margin") != std::string::npos ||
                   key.find(" commission") != std::string::npos) {
            tolerance = cents;
        }
        if (std::fabs(values.first - values.second) > tolerance && count++ < 40) {
            char text[256];
            std::snprintf(text, sizeof text, "%s%s: kernel %.4f, service %.4f",
                          out.empty() ? "" : "\n    then ", key.c_str(), values.first,
                          values.second);
            out += text;
        }
    }
    return out;
}

// A cent per record an account's funds sum (details, trades and the funds).
inline double CentsOf(const AccountNode& account) {
    return 0.0101 * (account.details.Size() + account.trades.Size() + 1);
}

// How far the averages' rounding may move an account's position profit.
inline double AverageSlackOf(const AccountNode& account) {
    double slack = 0;
    for (const PositionRecord& p : account.positions) {
        const ContractRecord* contract = FindContract(account, p.instrument);
        slack += 0.0005 * p.volume * (contract != nullptr ? contract->volumeMultiple : 1);
    }
    return slack;
}

// The account's funds as the kernel keeps them live, between funds queries.
inline Figures LiveFundsFigures(const FundsRecord& f) {
    return {{"funds commission", f.commission},
            {"funds close profit", f.closeProfit},
            {"funds position profit", f.positionProfit},
            {"funds margin", f.margin},
            {"funds frozen", f.frozen},
            {"funds deposits", f.depositsMinusWithdrawals},
            {"funds equity", f.equity},
            {"funds available", f.available}};
}

// The service's funds of an account as its ledger has them now, read through
// the administration port (not through the bridge): "" when equal to the
// kernel's within tolerance, else what differs (or the port's reply when it
// gave no figures).
inline std::string LedgerFundsDifferences(SimulatorControl& control, const AccountNode& account,
                                          double cents, double slack) {
    // A sub-account goes by its number, a main account by its code.
    const std::string name = account.id != 0 ? std::to_string(account.id) : account.code;
    const std::string reply = control.Command("funds " + name);
    std::map<std::string, double> service;
    std::stringstream words(reply);
    std::string word;
    words >> word;
    if (word != "ok") {
        return "funds " + name + " -> " + reply;
    }
    while (words >> word) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos) {
            service[word.substr(0, equals)] = std::atof(word.c_str() + equals + 1);
        }
    }
    const Figures serviceFigures = {
        {"funds commission", service["commission"]},
        {"funds close profit", service["closeprofit"]},
        {"funds position profit", service["positionprofit"]},
        {"funds margin", service["margin"]},
        {"funds frozen", service["frozenmargin"] + service["frozencommission"]},
        {"funds deposits", service["deposit"] - service["withdraw"]},
        {"funds equity", service["balance"]},
        {"funds available", service["available"]}};
    return Differences(LiveFundsFigures(account.funds), serviceFigures, cents, slack);
}

// The contracts a random step may trade: quoted futures with limits and the
// combinations of two of them on DCE.
inline std::vector<const ContractRecord*> TradableContracts(const AccountNode& desk) {
    std::vector<const ContractRecord*> out;
    for (int i = 0; i < desk.contractCount; ++i) {
        const ContractRecord& c = desk.contracts[i];
        if (c.productClass == '3'
                ? c.leg1[0] != 0 && std::strncmp(c.exchange, "DCE", 3) == 0
                : c.quote.upperLimit > c.quote.lowerLimit && c.quote.lowerLimit > 0) {
            out.push_back(&c);
        }
    }
    return out;
}

// Runs events until the bridge has been quiet for half a second, counted from
// now (what a step set off is still on its way). lastEventTick is moved by the
// kernel's event observer.
inline void SettleUntilQuiet(DWORD& lastEventTick) {
    lastEventTick = GetTickCount();
    PumpMessagesUntil([&] { return GetTickCount() - lastEventTick > 500; }, 10000);
}

// The seeds a run takes: those listed in the environment variable (blank
// separated), else the test's own.
inline std::vector<int> SeedsToRun(const char* variable, const std::vector<int>& defaults) {
    std::vector<int> seeds;
    if (const char* chosen = std::getenv(variable)) {
        std::stringstream list(chosen);
        int seed;
        while (list >> seed) {
            seeds.push_back(seed);
        }
    }
    return seeds.empty() ? defaults : seeds;
}
