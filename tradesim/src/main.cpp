// tradesim: the trading-server simulator.
//   tradesim [--listen HOST:PORT] [--data DIR] [--key PEM] [--fault NAME] [--front-id N]
//            [--refuse-logins TEXT] [--control HOST:PORT] [--tick-ms N] [--seed N]
//            [--keep-orders N] [--quiet]
//   tradesim --generate N --out DIR [--data DIR]
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Clock.h"
#include "Desk.h"
#include "DeskGenerator.h"
#include "Gbk.h"
#include "Server.h"
#include "venue/ControlPort.h"
#include "venue/Ticker.h"

namespace {

// Set by the signal handler and polled by the main loop; volatile sig_atomic_t makes that write
// and read well defined across the handler.
volatile sig_atomic_t stopSignal = 0;

// Only sets the flag; all stopping happens in the main loop, outside the handler.
void OnSignal(int) {
    stopSignal = 1;
}

void Usage() {
    std::fprintf(
        stderr,
        "usage: tradesim [--listen HOST:PORT] [--data DIR] [--key PEM] [--fault NAME]\n"
        "                [--front-id N] [--refuse-logins TEXT] [--control HOST:PORT]\n"
        "                [--tick-ms N] [--seed N] [--keep-orders N] [--quiet]\n"
        "       tradesim --generate N --out DIR [--data DIR]\n"
        "  faults: %s\n"
        "  --refuse-logins: refuse every login with TEXT (UTF-8), e.g. 禁止登录\n"
        "  --control: the administration port (loopback only; send help)\n"
        "  --tick-ms: interval of the quote steps (default 1000; 0: quotes stand still)\n"
        "  --seed: seed of the quotes' random walk (default 1)\n"
        "  --keep-orders: finished orders (and their trades) kept per sub-account\n"
        "                 for the queries; older ones are forgotten (default 0: all)\n"
        "  --generate: write a desk of N sub-accounts into DIR (instruments from --data)\n",
        tradesim::FaultNames().c_str());
}

// A whole decimal number within [min, max].
bool ParseNumber(const char* text, long min, long max, long* value) {
    // errno is reset so a leftover value cannot fail an in-range number; *text rejects an empty
    // argument and *end rejects trailing text such as 10ms.
    char* end = nullptr;
    errno = 0;
    *value = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && errno == 0 && *value >= min && *value <= max;
}

// Splits at the last colon, so the host part may itself hold colons. An empty host is refused, and
// an empty port reads as 0 because strtol stops at once on the terminator.
bool ParseListen(const std::string& text, tradesim::ServerOptions* options) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    char* end = nullptr;
    long port = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || port < 0 || port > 65535) {
        return false;
    }
    options->host = text.substr(0, colon);
    options->port = static_cast<uint16_t>(port);
    return true;
}

}  // namespace

// Parses the options in order and exits with 2 on any bad argument. It then either writes a
// generated desk or runs the server, control port and ticker until SIGINT or SIGTERM. Exit 1 means
// a load or start failure.
int main(int argc, char** argv) {
    tradesim::ServerOptions options;
    options.privateKeyPath = QOR_DEFAULT_PRIVATE_KEY;
    std::string dataDir = QOR_DEFAULT_DATA_DIR;
    tradesim::DeskOptions deskOptions;
    tradesim::ServerOptions control;  // host and port of the administration port
    bool withControl = false;
    long tickMs = 1000;
    long generate = 0;
    std::string generateDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that takes a value matches only when a value follows; otherwise it falls to
        // the final branch, which prints the usage.
        bool hasValue = i + 1 < argc;
        if (arg == "--listen" && hasValue) {
            // argv[++i] consumes the value, so the loop resumes at the next option.
            if (!ParseListen(argv[++i], &options)) {
                std::fprintf(stderr, "tradesim: --listen wants HOST:PORT, got %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--data" && hasValue) {
            dataDir = argv[++i];
        } else if (arg == "--key" && hasValue) {
            options.privateKeyPath = argv[++i];
        } else if (arg == "--fault" && hasValue) {
            if (!tradesim::ParseFault(argv[++i], &options.fault)) {
                std::fprintf(stderr, "tradesim: unknown fault %s\n", argv[i]);
                Usage();
                return 2;
            }
        } else if (arg == "--front-id" && hasValue) {
            char* end = nullptr;
            long id = std::strtol(argv[++i], &end, 10);
            // An empty value leaves end at the terminator with id 0, which the range check
            // refuses.
            if (*end != '\0' || id < 1 || id > 65535) {
                std::fprintf(stderr, "tradesim: --front-id wants a number from 1 to 65535\n");
                return 2;
            }
            deskOptions.frontId = static_cast<int>(id);
        } else if (arg == "--refuse-logins" && hasValue) {
            // The text is stored in GBK; both a text that does not convert and an empty text are
            // refused.
            if (!tradesim::Utf8ToGbk(argv[++i], &deskOptions.refuseLogins) ||
                deskOptions.refuseLogins.empty()) {
                std::fprintf(stderr, "tradesim: --refuse-logins wants a UTF-8 text\n");
                return 2;
            }
        } else if (arg == "--control" && hasValue) {
            if (!ParseListen(argv[++i], &control)) {
                std::fprintf(stderr, "tradesim: --control wants HOST:PORT, got %s\n", argv[i]);
                return 2;
            }
            withControl = true;
        } else if (arg == "--tick-ms" && hasValue) {
            // 0 is allowed; then no ticker is started below and the quotes never step.
            if (!ParseNumber(argv[++i], 0, 3600000, &tickMs)) {
                std::fprintf(stderr, "tradesim: --tick-ms wants milliseconds, 0 to 3600000\n");
                return 2;
            }
        } else if (arg == "--seed" && hasValue) {
            long seed = 0;
            if (!ParseNumber(argv[++i], 0, 0x7FFFFFFF, &seed)) {
                std::fprintf(stderr, "tradesim: --seed wants a number from 0 to 2147483647\n");
                return 2;
            }
            deskOptions.quoteSeed = static_cast<uint32_t>(seed);
        } else if (arg == "--keep-orders" && hasValue) {
            long keep = 0;
            if (!ParseNumber(argv[++i], 0, 1000000, &keep)) {
                std::fprintf(stderr, "tradesim: --keep-orders wants a number from 0 to 1000000\n");
                return 2;
            }
            deskOptions.keepFinishedOrders = static_cast<size_t>(keep);
        } else if (arg == "--generate" && hasValue) {
            if (!ParseNumber(argv[++i], 1, tradesim::kMaxGeneratedSubAccounts, &generate)) {
                std::fprintf(stderr, "tradesim: --generate wants a number from 1 to %d\n",
                             tradesim::kMaxGeneratedSubAccounts);
                return 2;
            }
        } else if (arg == "--out" && hasValue) {
            generateDir = argv[++i];
        } else if (arg == "--quiet") {
            options.logSessions = false;
        } else {
            Usage();
            return 2;
        }
    }

    std::string error;
    // Either --generate or --out switches to generation mode. That mode needs both and returns
    // without loading a desk or opening a port.
    if (generate != 0 || !generateDir.empty()) {
        if (generate == 0 || generateDir.empty()) {
            std::fprintf(stderr, "tradesim: --generate and --out go together\n");
            return 2;
        }
        if (!tradesim::GenerateDesk(dataDir, generateDir, static_cast<int>(generate), &error)) {
            std::fprintf(stderr, "tradesim: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // MakeDesk returns null on failure and puts the reason in error.
    std::unique_ptr<tradesim::Desk> desk = tradesim::MakeDesk(dataDir, deskOptions, &error);
    if (!desk) {
        std::fprintf(stderr, "tradesim: cannot load the demo data: %s\n", error.c_str());
        return 1;
    }
    tradesim::Server server(options, *desk);
    if (!server.Start()) {
        std::fprintf(stderr, "tradesim: %s\n", server.LastError().c_str());
        return 1;
    }
    // The control port is always constructed so that the shutdown path can stop it in every case;
    // it is only started with --control. The lambda captures desk by reference, and desk outlives
    // it within main.
    tradesim::venue::ControlPort controlPort(
        [&desk](const std::string& line) { return desk->Control(line); });
    if (withControl) {
        std::string controlError;
        if (!controlPort.Start(control.host, control.port, &controlError)) {
            std::fprintf(stderr, "tradesim: %s\n", controlError.c_str());
            server.Stop();
            return 1;
        }
        std::fprintf(stderr, "tradesim: control port %s:%u\n", control.host.c_str(),
                     controlPort.Port());
    }
    tradesim::venue::Ticker ticker;
    // With a positive interval the ticker calls Tick with the current time every tickMs
    // milliseconds.
    if (tickMs > 0) {
        ticker.Start(std::chrono::milliseconds(tickMs),
                     [&desk] { desk->Tick(tradesim::CurrentTime()); });
    }

    // sa_flags stays zero, so there is no SA_RESTART: a caught signal interrupts pause and the
    // loop checks the flag again.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Ignoring SIGPIPE makes a write to a closed socket fail with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    std::fprintf(stderr, "tradesim: trading day %s, data %s\n", desk->TradingDay().c_str(),
                 dataDir.c_str());
    // Only this line goes to stdout, and it is flushed at once; all other messages go to stderr.
    // The port printed is taken from the server, not from the options.
    std::printf("tradesim listening on %s:%u\n", options.host.c_str(), server.Port());
    std::fflush(stdout);
    // pause returns after any handled signal, and the flag check decides whether to leave the
    // loop.
    while (!stopSignal) {
        pause();
    }
    std::fprintf(stderr, "tradesim: stopping\n");
    // Shutdown runs in the reverse of the start order: the ticker and the control port, which both
    // call into the desk, stop before the server.
    ticker.Stop();
    controlPort.Stop();
    server.Stop();
    return 0;
}
