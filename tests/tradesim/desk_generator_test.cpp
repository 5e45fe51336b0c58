// The desk generator: the same count writes the same files, and a generated
// desk of 1,000 sub-accounts loads and answers the administrator's queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DeskGenerator.h"
#include "DeskHarness.h"

namespace {

namespace fs = std::filesystem;

class DeskGenerator : public ::testing::Test {
  protected:
    void SetUp() override {
        // Same per-test temporary directory scheme as the data tests; each GenerateDesk call
        // writes a subdirectory of root_.
        root_ =
            fs::path(::testing::TempDir()) /
            ("desk_generator_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Dir(const char* name) const { return (root_ / name).string(); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
};

TEST_F(DeskGenerator, TheSameCountWritesTheSameFiles) {
    std::string error;
    // Two runs with count 300 must write byte-identical files, while 301 must change
    // sub_accounts.tsv.
    ASSERT_TRUE(tradesim::GenerateDesk(desktest::DataDir(), Dir("a"), 300, &error)) << error;
    ASSERT_TRUE(tradesim::GenerateDesk(desktest::DataDir(), Dir("b"), 300, &error)) << error;
    ASSERT_TRUE(tradesim::GenerateDesk(desktest::DataDir(), Dir("c"), 301, &error)) << error;
    size_t files = 0;
    // Files are matched by name. A file missing from b reads as empty and so fails the comparison.
    for (const auto& entry : fs::directory_iterator(Dir("a"))) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(entry.path()), Read(root_ / "b" / name));
        ++files;
    }
    EXPECT_GE(files, 12u);
    EXPECT_NE(Read(root_ / "a" / "sub_accounts.tsv"), Read(root_ / "c" / "sub_accounts.tsv"));
}

TEST_F(DeskGenerator, RefusesCountsOutOfRange) {
    std::string error;
    // A count of 0, a count past kMaxGeneratedSubAccounts and a missing source directory each fail
    // with a non-empty message.
    EXPECT_FALSE(tradesim::GenerateDesk(desktest::DataDir(), Dir("zero"), 0, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(tradesim::GenerateDesk(desktest::DataDir(), Dir("huge"),
                                        tradesim::kMaxGeneratedSubAccounts + 1, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(tradesim::GenerateDesk(Dir("no_source"), Dir("out"), 10, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DeskGenerator, AThousandSubAccountsLoadAndAnswer) {
    std::string error;
    ASSERT_TRUE(tradesim::GenerateDesk(desktest::DataDir(), Dir("desk"), 1000, &error)) << error;
    // The generated directory must build a desk through MakeDesk. It is then loaded again on its
    // own for the counts below.
    std::unique_ptr<tradesim::Desk> desk = tradesim::MakeDesk(Dir("desk"), {}, &error);
    ASSERT_NE(desk, nullptr) << error;

    tradesim::DemoData data;
    ASSERT_TRUE(tradesim::LoadDemoData(Dir("desk"), &data, &error)) << error;
    ASSERT_EQ(data.subAccounts.size(), 1000u);
    EXPECT_EQ(data.groups.size(), 20u);
    EXPECT_EQ(data.mainAccounts.size(), 5u);
    // Positions and orders in proportion.
    EXPECT_GT(data.positions.size(), 1500u);
    EXPECT_GT(data.orders.size(), 500u);

    // DeskHarness takes its data by value, so data is copied here and stays usable for the loop
    // below.
    desktest::DeskHarness h(data);
    ASSERT_TRUE(h.Login("8001", "123456").Ok());
    const std::vector<desktest::Answer> groups = h.Ask(4050, '1', {"8001", "", "S01"});
    EXPECT_EQ(groups.size(), 20u);
    const std::vector<desktest::Answer> accounts = h.Ask(4051, '1', {"8001", "", "S01"});
    EXPECT_EQ(accounts.size(), 1000u);
    const std::vector<desktest::Answer> mains = h.Ask(4052, '1', {"8001", "", "S01"});
    EXPECT_EQ(mains.size(), 5u);

    // Every sub-account's positions, orders and funds; a main account sums them.
    size_t positions = 0;
    size_t orders = 0;
    double preBalance = 0;
    for (const tradesim::SubAccount& sub : data.subAccounts) {
        for (const desktest::Answer& a : h.Ask(6014, '0', {sub.number, "", "", ""})) {
            ASSERT_TRUE(a.Ok()) << a.raw;
            // A row counts only when it has more than six fields. The empty reply
            // "a|code|id|acct|Y|" has five.
            positions += a.fields.size() > 6 ? 1 : 0;
        }
        // 6019 takes the sub-account number and six empty fields; rows are counted the same way as
        // positions.
        for (const desktest::Answer& a : h.Ask(6019, '0', {sub.number, "", "", "", "", "", ""})) {
            ASSERT_TRUE(a.Ok()) << a.raw;
            orders += a.fields.size() > 6 ? 1 : 0;
        }
        const desktest::Answer funds = h.AskOne(6012, '0', {sub.number, ""});
        ASSERT_TRUE(funds.Ok()) << funds.raw;
        // Field 8 of a funds answer must match the sub-account's preBalance to within half a cent.
        EXPECT_NEAR(funds.Number(8), sub.preBalance, 0.005);
        if (sub.mainAccount == "M001") {
            preBalance += sub.preBalance;
        }
    }
    EXPECT_GT(positions, 1000u);
    EXPECT_GE(orders, data.orders.size());
    const desktest::Answer mainFunds = h.AskOne(6012, '1', {"M001", ""});
    ASSERT_TRUE(mainFunds.Ok()) << mainFunds.raw;
    // M001's field 8 must equal the sum of the preBalance of its sub-accounts within 0.01, leaving
    // room for rounding across many accounts.
    EXPECT_NEAR(mainFunds.Number(8), preBalance, 0.01);
}

}  // namespace
