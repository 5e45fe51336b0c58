/*
 * Builds a larger desk from the shipped demo data: it copies the market files unchanged, then
 * writes accounts, positions, orders and transfers sized to a requested count. Every random choice
 * comes from one seeded Dice and is drawn in a fixed order, so the same arguments give the same
 * bytes. The Format helper writes each line, and the Price helper keeps each price on its
 * instrument's tick grid. Files are built in memory and written only at the end, so a failure
 * partway can leave earlier files in place.
 */
#include "DeskGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "DemoData.h"

namespace tradesim {

namespace {

// Sub-account i falls in group i / 50 + 1 and main account i / 200 + 1, so each main account spans
// four groups.
constexpr int kPerGroup = 50;         // sub-accounts per group
constexpr int kPerMainAccount = 200;  // sub-accounts per main account
constexpr int kFirstNumber = 2000001;
constexpr const char* kTradingDay = "20250612";
const char* const kEarlierDays[] = {"20250605", "20250606", "20250609", "20250610", "20250611"};

// A small fixed generator (64-bit LCG): the same desk on every platform.
class Dice {
  public:
    // Returns 0 to below - 1 from the high bits of the state. Below must be positive, or the
    // modulo divides by zero.
    int Next(int below) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(below));
    }

  private:
    // A fixed seed, so a new Dice repeats the same sequence.
    uint64_t state_ = 20250612;
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Each result is at most 511 bytes, because vsnprintf stops at the buffer's size and always ends
// it with a terminator.
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A price k ticks from the pre-settlement price, written with the tick's decimals.
std::string Price(const Instrument& instrument, int ticks) {
    // The decimals are found by scaling the tick by ten until it is whole, up to four. For a tick
    // of 0.2, the loop stops at 2 and gives one decimal, so 3500 + 3 × 0.2 prints as "3500.6". For
    // a tick of 5, it prints with none.
    const double price = instrument.preSettlement + ticks * instrument.tick;
    int decimals = 0;
    for (double tick = instrument.tick; decimals < 4 && std::fabs(tick - std::round(tick)) > 1e-9;
         tick *= 10) {
        ++decimals;
    }
    return Format("%.*f", decimals, price);
}

bool Copy(const std::string& from, const std::string& to, std::string* error) {
    std::error_code code;
    // Overwrites an existing target, so generating again into the same directory replaces the
    // copied files.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, code);
    if (code) {
        *error = from + ": cannot be copied to " + to + " (" + code.message() + ")";
        return false;
    }
    return true;
}

bool Write(const std::string& path, const std::string& text, std::string* error) {
    // A file that cannot be opened also leaves the stream failed, so flush reports it as a failed
    // write.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        *error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

bool GenerateDesk(const std::string& sourceDirectory, const std::string& directory, int subAccounts,
                  std::string* error) {
    // The count is checked before any file is read or written.
    if (subAccounts < 1 || subAccounts > kMaxGeneratedSubAccounts) {
        *error = "the number of sub-accounts must lie between 1 and " +
                 std::to_string(kMaxGeneratedSubAccounts);
        return false;
    }
    DemoData source;
    if (!LoadDemoData(sourceDirectory, &source, error)) {
        return false;
    }
    std::error_code code;
    // A failure to create the directory is not reported here. It shows up as the first copy's
    // error.
    std::filesystem::create_directories(directory, code);
    for (const char* file : {"exchanges.tsv", "instruments.tsv", "combinations.tsv", "sessions.tsv",
                             "settlement.txt"}) {
        if (!Copy(sourceDirectory + "/" + file, directory + "/" + file, error)) {
            return false;
        }
    }
    // Only futures (product class '1') are given positions and orders. The non-empty check below
    // also keeps Dice::Next from being called with zero.
    std::vector<const Instrument*> futures;
    for (const Instrument& instrument : source.instruments) {
        if (instrument.productClass == '1') {
            futures.push_back(&instrument);
        }
    }
    if (futures.empty()) {
        *error = sourceDirectory + ": no futures instruments to trade";
        return false;
    }

    // Rounds up. For example, 120 sub-accounts give (120 + 49) / 50 = 3 groups and (120 + 199) /
    // 200 = 1 main account.
    const int groups = (subAccounts + kPerGroup - 1) / kPerGroup;
    const int mains = (subAccounts + kPerMainAccount - 1) / kPerMainAccount;
    std::string groupList;
    std::string groupFile = "# Generated: groups of sub-accounts.\nid\tname\n";
    for (int g = 1; g <= groups; ++g) {
        // Builds the comma-separated list G001,G002,... that the administrator line below uses to
        // manage every group.
        groupList += Format("%sG%03d", g == 1 ? "" : ",", g);
        groupFile += Format("G%03d\t组%03d\n", g, g);
    }
    std::string mainFile = "# Generated: main accounts.\ncode\tname\n";
    for (int m = 1; m <= mains; ++m) {
        mainFile += Format("M%03d\t主账户%03d\n", m, m);
    }
    const std::string settings = Format(
        "# Generated desk of %d "
        "sub-accounts.\nkey\tvalue\ntrading_day\t%s\ncompany\t演示期货资产管理有限公司\n"
        "margin_price_type\t1\nalgorithm\t1\navail_include_close_profit\t0\nrisk_levels\t0.8,1.0\n",
        subAccounts, kTradingDay);
    const std::string admins =
        "# Generated: the administrator manages every group.\n"
        "id\tpassword\tname\tscope\trefusal\tgroups\n8001\t123456\t张明\tS01\t-\t" +
        groupList + "\n";

    // Every draw below depends on all earlier ones. Adding, removing or reordering a Next call
    // changes every later account, position and order.
    Dice dice;
    std::string subs =
        "# Generated sub-accounts.\n"
        "number\tname\tgroup\tmain_account\tremark\tpassword\tfund_password\tpre_balance\n";
    std::string positions =
        "# Generated positions.\n"
        "account\tinstrument\tdirection\thedge\tvolume\topen_price\topen_date\ttrade_"
        "id\tcombination\t"
        "comb_trade_id\n";
    std::string orders =
        "# Generated orders of the day: queued ones stand some 4 % away from the market.\n"
        "account\tinstrument\tdirection\toffset\thedge\tprice\tvolume\ttraded\tstate\ttime\t"
        "cancel_time\ttext\n";
    std::string transfers = "# Generated transfers.\naccount\tkind\tamount\ttime\n";
    int tradeId = 1;
    for (int i = 0; i < subAccounts; ++i) {
        const int number = kFirstNumber + i;
        // Draws 5 to 64 hundred-thousands, so the balance ranges from 500,000 to 6,400,000.
        const int balance = (5 + dice.Next(60)) * 100000;
        subs += Format("%d\t子账户%05d\tG%03d\tM%03d\t-\t111111\t222222\t%d.00\n", number, i + 1,
                       i / kPerGroup + 1, i / kPerMainAccount + 1, balance);
        // Most sub-accounts hold one to four positions, earlier ones and today's.
        const int held = dice.Next(10) == 0 ? 0 : 1 + dice.Next(4);
        for (int p = 0; p < held; ++p) {
            const Instrument& in =
                *futures[static_cast<size_t>(dice.Next(static_cast<int>(futures.size())))];
            const bool buy = dice.Next(2) == 0;
            const bool today = dice.Next(3) == 0;
            const char hedge = dice.Next(5) == 0 ? '3' : '1';
            // Contracts with a multiplier of 100 or more get 1 to 3 lots, and the others get 1 to
            // 20.
            const int lots = 1 + dice.Next(in.multiplier >= 100 ? 3 : 20);
            // The open price is within ten ticks of the pre-settlement price on either side. Trade
            // ids run G0000001, G0000002, ... across all accounts.
            positions +=
                Format("%d\t%s\t%s\t%c\t%d\t%s\t%s\tG%07d\t-\t-\n", number, in.code.c_str(),
                       buy ? "buy" : "sell", hedge, lots, Price(in, dice.Next(21) - 10).c_str(),
                       today ? "today" : kEarlierDays[dice.Next(5)], tradeId++);
        }
        // About every other sub-account has orders of the day that did not trade.
        const int placed = dice.Next(2) == 0 ? 0 : 1 + dice.Next(3);
        for (int o = 0; o < placed; ++o) {
            const Instrument& in =
                *futures[static_cast<size_t>(dice.Next(static_cast<int>(futures.size())))];
            const bool buy = dice.Next(2) == 0;
            // 4 % below the market for a buy, above for a sell, within the limits.
            const int away = static_cast<int>(std::floor(in.preSettlement * 0.04 / in.tick));
            const int room = static_cast<int>(std::floor(
                ((buy ? in.preSettlement - in.lowerLimit : in.upperLimit - in.preSettlement)) /
                in.tick));
            // Clamping to the room keeps the price inside the limits, since a price beyond them
            // would be refused.
            const int ticks = std::min(away, room) * (buy ? -1 : 1);
            // Draws 0 or 1 for queued, 2 for cancelled (which gets a cancel time) and 3 for
            // refused (which gets a refusal text). Volumes are 1 to 5 and nothing is traded.
            const int kind = dice.Next(4);
            // Order o lands in minutes 7o to 7o + 6. With at most three orders, every time falls
            // between 09:00:00 and 09:20:59.
            const int minute = o * 7 + dice.Next(7);
            const std::string time =
                Format("%02d:%02d:%02d", 9 + minute / 60, minute % 60, dice.Next(60));
            orders += Format(
                "%d\t%s\t%s\topen\t1\t%s\t%d\t0\t%s\t%s\t%s\t%s\n", number, in.code.c_str(),
                buy ? "buy" : "sell", Price(in, ticks).c_str(), 1 + dice.Next(5),
                kind == 3   ? "refused"
                : kind == 2 ? "cancelled"
                            : "queued",
                time.c_str(), kind == 2 ? "14:59:00" : "-", kind == 3 ? "可用资金不足" : "-");
        }
        // About one account in eight gets a single deposit or withdrawal of 1,000 to 20,000.
        if (dice.Next(8) == 0) {
            transfers += Format("%d\t%s\t%d.00\t09:%02d:00\n", number,
                                dice.Next(2) == 0 ? "deposit" : "withdraw",
                                (1 + dice.Next(20)) * 1000, dice.Next(60));
        }
    }
    // The writes stop at the first failure, and *error names that file.
    return Write(directory + "/settings.tsv", settings, error) &&
           Write(directory + "/administrators.tsv", admins, error) &&
           Write(directory + "/groups.tsv", groupFile, error) &&
           Write(directory + "/main_accounts.tsv", mainFile, error) &&
           Write(directory + "/sub_accounts.tsv", subs, error) &&
           Write(directory + "/positions.tsv", positions, error) &&
           Write(directory + "/orders.tsv", orders, error) &&
           Write(directory + "/transfers.tsv", transfers, error);
}

}  // namespace tradesim
