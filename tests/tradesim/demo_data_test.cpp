// The demo data: the shipped set and the loader's refusals of broken files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "DeskHarness.h"
#include "DeskState.h"

namespace {

namespace fs = std::filesystem;
using tradesim::Gbk;

// Checks the shipped set's scale: administrator 8001 with its password, at least 3 groups, 20
// managed sub-accounts and 2 main accounts.
TEST(DemoData, ShippedDeskIsRealistic) {
    tradesim::DemoData data = desktest::LoadShipped();
    tradesim::DeskState state(data, tradesim::DeskOptions());
    const tradesim::Administrator* admin = state.data.FindAdministrator("8001");
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(admin->password, "123456");
    EXPECT_GE(admin->groups.size(), 3u);
    EXPECT_GE(state.ManagedSubAccounts(*admin).size(), 20u);
    EXPECT_GE(state.ManagedMainAccounts(*admin).size(), 2u);

    std::set<std::string> exchanges;
    int combinations = 0;
    for (const tradesim::Instrument& i : data.instruments) {
        exchanges.insert(i.exchange);
        // Instruments of product class '3' are the combinations; at least two must exist.
        combinations += i.productClass == '3' ? 1 : 0;
    }
    // The exchanges must be exactly these five codes, no more and no fewer.
    EXPECT_EQ(exchanges, (std::set<std::string>{"SHFE", "DCE", "CZCE", "CFFEX", "INE"}));
    EXPECT_GE(combinations, 2);
    EXPECT_FALSE(data.positions.empty());
    // Texts are GBK once loaded.
    EXPECT_EQ(data.FindGroup("G01")->name, Gbk("稳健组"));
    EXPECT_NE(data.settlementTemplate.find(Gbk("日期：")), std::string::npos);
    // The first '\n' must sit one byte after the first "\r\n", so the first line ends in CRLF.
    // With no newline at all, npos+1 wraps to 0 and the check fails.
    EXPECT_EQ(data.settlementTemplate.find("\n"), data.settlementTemplate.find("\r\n") + 1);
}

TEST(DemoData, CombinationsTakeTheirFiguresFromTheLegs) {
    tradesim::DemoData data = desktest::LoadShipped();
    const tradesim::Instrument* spread = data.FindInstrument("SP m2509&m2601");
    ASSERT_NE(spread, nullptr);
    EXPECT_EQ(spread->product, "SP");
    EXPECT_EQ(spread->multiplier, 10);
    // The combination's figures are differences of leg figures: -50 for the previous settlement,
    // 313 for the upper limit and -413 for the lower limit.
    EXPECT_DOUBLE_EQ(spread->preSettlement, 3000 - 3050);
    EXPECT_DOUBLE_EQ(spread->upperLimit, 3180 - 2867);
    EXPECT_DOUBLE_EQ(spread->lowerLimit, 2820 - 3233);
}

// A copy of the shipped data with one file changed.
class BrokenData : public ::testing::Test {
  protected:
    void SetUp() override {
        // The seed and the test name keep directories of different runs and tests apart.
        // remove_all clears a stale copy, which matters because copy_file throws when the target
        // exists and RefusesEachKindOfFault calls SetUp again.
        dir_ = fs::path(::testing::TempDir()) /
               ("desk_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(desktest::DataDir())) {
            fs::copy_file(entry.path(), dir_ / entry.path().filename());
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Read(const std::string& file) {
        std::ifstream in(dir_ / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& file, const std::string& text) {
        // Binary mode with trunc writes the text byte for byte, with no newline translation, over
        // the old content.
        std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << text;
    }
    // Replaces the first occurrence of from in file.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = Read(file);
        // Only the first occurrence is replaced. If from is absent the ASSERT fails and nothing is
        // written.
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        Write(file, text.replace(at, from.size(), to));
    }
    // Expects the load to fail and returns its message for the caller to search.
    std::string LoadError() {
        tradesim::DemoData data;
        std::string error;
        EXPECT_FALSE(tradesim::LoadDemoData(dir_.string(), &data, &error));
        return error;
    }

    fs::path dir_;
};

struct Breakage {
    const char* file;
    const char* from;
    const char* to;
    const char* message;  // part of the error
};

TEST_F(BrokenData, RefusesEachKindOfFault) {
    // Each case names a file, the text to find, its replacement, and a fragment the error must
    // contain.
    const Breakage cases[] = {
        {"sub_accounts.tsv", "1000001\t", "100001\t", "seven decimal digits"},
        {"sub_accounts.tsv", "1000002\t", "1000001\t", "appears twice"},
        {"sub_accounts.tsv", "\tG01\t", "\tG09\t", "unknown group G09"},
        {"sub_accounts.tsv", "\tM001\t", "\tM404\t", "unknown main account"},
        {"sub_accounts.tsv", "1000000.00", "lots", "is no number"},
        {"administrators.tsv", "G01,G02,G03", "G01,G77", "unknown group G77"},
        {"instruments.tsv", "83990", "83995", "multiples of the tick"},
        {"instruments.tsv", "202508", "202513", "yyyymm"},
        {"instruments.tsv", "\tno\n", "\tmaybe\n", "is not one of"},
        {"instruments.tsv", "\nSHFE", "\nLME", "unknown exchange"},
        {"combinations.tsv", "m2601\n", "m2701\n", "legs must be"},
        {"positions.tsv", "1000001\tcu2508", "1999999\tcu2508", "unknown sub-account"},
        {"positions.tsv", "\tbuy\t", "\tlong\t", "is not one of"},
        {"positions.tsv", "T000002", "T000001", "appears twice"},
        {"positions.tsv", "\t20250610\t", "\t2025-06-10\t", "open_date"},
        {"settings.tsv", "\ntrading_day", "\ntrading_days", "unknown setting"},
        {"groups.tsv", "id\tname", "id\tlabel", "missing column name"},
        {"groups.tsv", "稳健组", "稳健|组", "must not contain |"},
        {"settlement.txt", "日期：", "时间：", "日期"},
        {"settings.tsv", "20250529,20250530", "20250530,20250529", "oldest first"},
        {"history.tsv", "20250529\t1000001", "20250602\t1000001", "not one of past_days"},
        {"history.tsv", "\tdeposit\t", "\tbonus\t", "is not one of"},
        {"history.tsv", "\t200000.00", "\t-5", "amount must be positive"},
        {"history.tsv", "770.00\t\t2\t-", "770.00\t\t2\t5", "an opening trade"},
        {"history.tsv", "\tau2512\t", "\tSP m2509&m2601\t", "no futures instrument"},
    };
    for (const Breakage& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        // Re-running SetUp restores a fresh copy, so each case sees only its own edit and edits do
        // not stack.
        SetUp();
        Edit(c.file, c.from, c.to);
        const std::string error = LoadError();
        // The error must name the broken file as well as contain the expected fragment.
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(BrokenData, NamesTheLineOfAFault) {
    // Two extra cells are added to G03's line. The error must give file and line as
    // "groups.tsv:5:" and mention the cell count.
    Edit("groups.tsv", "G03\t", "G03\tx\ty\t");
    const std::string error = LoadError();
    EXPECT_NE(error.find("groups.tsv:5:"), std::string::npos) << error;
    EXPECT_NE(error.find("cells for"), std::string::npos) << error;
}

TEST_F(BrokenData, MissingFilesAndForeignCharacters) {
    // Removing a file the loader needs yields "cannot be read" after the file name.
    fs::remove(dir_ / "exchanges.tsv");
    EXPECT_NE(LoadError().find("exchanges.tsv: cannot be read"), std::string::npos);
    // Restores the full copy, including exchanges.tsv, before the next breakage.
    SetUp();
    Edit("groups.tsv", "稳健组", "稳健组\xF0\x9F\x98\x80");  // no such character in GBK
    EXPECT_NE(LoadError().find("GBK"), std::string::npos);
}

TEST_F(BrokenData, DashesAndAlignmentTabsMakeNoCells) {
    Write("groups.tsv",
          "# comment\n\nid\t\t\tname\nG01\t\t稳健组\t\t\nG02\t\t进取组\nG03\t-\nG04\tx\n");
    std::string error = LoadError();
    EXPECT_NE(error.find("groups.tsv:6: column name is empty"), std::string::npos) << error;
    // The same rows with "c" instead of "-" and no comment lines load. G02's name is read
    // correctly across the double tab.
    Write("groups.tsv", "id\t\t\tname\nG01\t\t稳健组\t\t\nG02\t\t进取组\nG03\tc\nG04\tx\n");
    tradesim::DemoData data;
    ASSERT_TRUE(tradesim::LoadDemoData(dir_.string(), &data, &error)) << error;
    EXPECT_EQ(data.FindGroup("G02")->name, Gbk("进取组"));
}

}  // namespace

namespace {

// The shipped day: what a desk of this kind looks like at login.
TEST(DemoData, ShippedDayLooksLikeATradingDay) {
    tradesim::DeskState state(desktest::LoadShipped(), tradesim::DeskOptions());
    // gtest evaluates the streamed message only on failure, so front() runs only when the list is
    // non-empty.
    ASSERT_TRUE(state.venue->SetupFaults().empty()) << state.venue->SetupFaults().front();
    const tradesim::Administrator* admin = state.data.FindAdministrator("8001");
    ASSERT_NE(admin, nullptr);

    size_t holding = 0;
    std::set<std::string> exchanges;
    std::set<char> hedges;
    std::set<char> statuses;
    // The extremes start outside any real risk degree. Only sub-accounts with positions update
    // them.
    double lowest = 1e9;
    double highest = 0;
    bool deposit = false;
    bool withdraw = false;
    const std::vector<const tradesim::SubAccount*> subs = state.ManagedSubAccounts(*admin);
    for (const tradesim::SubAccount* sub : subs) {
        const std::vector<tradesim::venue::PositionRow> rows =
            state.venue->PositionsOf(sub->number);
        // Counts sub-accounts with at least one position row, not the rows themselves.
        holding += rows.empty() ? 0 : 1;
        for (const tradesim::venue::PositionRow& row : rows) {
            exchanges.insert(row.exchange);
            hedges.insert(row.hedge);
        }
        for (const tradesim::venue::Order& order : state.venue->OrdersOf(sub->number)) {
            statuses.insert(order.status);
        }
        const tradesim::venue::Funds funds = state.venue->FundsOf(sub->number);
        deposit = deposit || funds.deposit > 0;
        withdraw = withdraw || funds.withdraw > 0;
        if (!rows.empty()) {
            lowest = std::min(lowest, funds.riskDegree);
            highest = std::max(highest, funds.riskDegree);
        }
    }
    // Integer form of "at least three quarters": with 20 sub-accounts, holding must reach 15.
    EXPECT_GE(holding * 4, subs.size() * 3);  // most sub-accounts hold positions
    EXPECT_GE(exchanges.size(), 4u);
    // Both hedge codes '1' and '3' must occur among the held positions.
    EXPECT_TRUE(hedges.count('1') == 1 && hedges.count('3') == 1);
    // Traded, partly traded, queued, cancelled and refused.
    EXPECT_EQ(statuses, (std::set<char>{'1', '2', '3', '5', 'e'}));
    EXPECT_TRUE(deposit && withdraw);
    // The risk degrees of holding sub-accounts must span from below 0.1 to above 1.0.
    EXPECT_LT(lowest, 0.1);
    EXPECT_GT(highest, 1.0);

    // Held combinations on two exchanges, with rates.
    std::set<std::string> combinationExchanges;
    for (const tradesim::SubAccount* sub : subs) {
        for (const tradesim::venue::Detail& leg : state.venue->DetailsOf(sub->number)) {
            // Only legs that belong to a combination and still have volume count. The exchange is
            // taken from the combination instrument.
            if (!leg.combination.empty() && leg.volume > 0) {
                combinationExchanges.insert(state.data.FindInstrument(leg.combination)->exchange);
            }
        }
    }
    EXPECT_GE(combinationExchanges.size(), 2u);
    for (const tradesim::Instrument& i : state.data.instruments) {
        if (i.productClass == '3') {
            // A rate counts when either its by-money or its by-volume part is set. Long is checked
            // on the account margin and short on the exchange margin.
            EXPECT_GT(i.accountMargin.longByMoney + i.accountMargin.longByVolume, 0) << i.code;
            EXPECT_GT(i.exchangeMargin.shortByMoney + i.exchangeMargin.shortByVolume, 0) << i.code;
        }
    }
}

}  // namespace
