// Default order volumes from the user's settings: the section's entries, a
// contract's own key over its product's, and the kernel writing them into
// every account's contracts from the user's file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "KernelTestSupport.h"
#include "kernel/DefaultVolumes.h"
#include "kernel/TradingKernel.h"

namespace {

// Each entry is followed by a zero byte, so the section reads as key=value strings separated by
// nulls.
std::string Section(std::initializer_list<const char*> entries) {
    std::string text;
    for (const char* entry : entries) {
        text += entry;
        text += '\0';
    }
    return text;
}

ContractRecord Contract(const char* instrument, const char* product) {
    ContractRecord contract{};
    std::snprintf(contract.instrument, sizeof contract.instrument, "%s", instrument);
    std::snprintf(contract.productId, sizeof contract.productId, "%s", product);
    return contract;
}

}  // namespace

TEST(DefaultVolumes, EntriesOfTheSection) {
    struct Case {
        const char* entry;
        const char* key;
        int lots;  // 0: left out
    } cases[] = {
        {"ag=2", "ag", 2},         {"AG2512=5", "ag2512", 5}, {" rb = 3 ", "rb", 3},
        {"cu=0", "cu", 0},         {"cu=10000", "cu", 0},     {"cu=-1", "cu", 0},
        {"cu=2x", "cu", 0},        {"cu=", "cu", 0},          {"=4", "", 0},
        {"no equals sign", "", 0}, {"au=9999", "au", 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const DefaultVolumeTable table = ParseDefaultVolumeSection(Section({c.entry}));
        if (c.lots == 0) {
            EXPECT_TRUE(table.empty());
        } else {
            ASSERT_EQ(table.count(c.key), 1u);
            EXPECT_EQ(table.at(c.key), c.lots);
        }
    }
    // The first of a repeated key counts; a section cut without its last zero still reads.
    const DefaultVolumeTable repeated =
        ParseDefaultVolumeSection(Section({"ag=2", "AG=7"}) + "m=4");
    EXPECT_EQ(repeated.at("ag"), 2);
    EXPECT_EQ(repeated.at("m"), 4);
}

TEST(DefaultVolumes, AContractsOwnKeyWinsOverItsProduct) {
    AccountNode account;
    // Three contracts, two of which share product ag.
    account.contracts.reset(new ContractRecord[3]());
    account.contractCount = 3;
    account.contracts[0] = Contract("ag2512", "ag");
    account.contracts[1] = Contract("ag2602", "ag");
    account.contracts[2] = Contract("cu2508", "cu");
    account.contracts[2].defaultOpenVolume = 8;  // from an earlier load: replaced
    // The first table sets open volumes and the second sets close volumes. ag2602 takes its own 5
    // over its product's 2. cu2508 has no open entry, so its earlier 8 becomes 0.
    ApplyDefaultVolumes(ParseDefaultVolumeSection(Section({"ag=2", "AG2602=5"})),
                        ParseDefaultVolumeSection(Section({"cu=1"})), account);
    EXPECT_EQ(account.contracts[0].defaultOpenVolume, 2);
    EXPECT_EQ(account.contracts[1].defaultOpenVolume, 5);
    EXPECT_EQ(account.contracts[2].defaultOpenVolume, 0);
    EXPECT_EQ(account.contracts[0].defaultCloseVolume, 0);
    EXPECT_EQ(account.contracts[2].defaultCloseVolume, 1);
}

TEST(DefaultVolumes, TheKernelReadsThemFromTheUsersFile) {
    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api = MakeFakeBridgeApi();
    // investorId names the folder under userRoot from which the kernel reads qoradmin.ini.
    FakeBridge().investorId = "8001";
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.programDirectory = dir.Path();
    env.userRoot = dir.Path();
    env.bridgeTable = &api;
    TradingKernel kernel(env);
    ASSERT_TRUE(kernel.Create());
    ASSERT_TRUE(kernel.Start());
    // The folder and file are created after Start, so the values are read by ApplyDefaultVolumes
    // and not during start-up.
    CreateDirectoryA((dir.Path() + "8001").c_str(), nullptr);
    WriteTextFile(dir.File("8001\\qoradmin.ini"),
                  "[DefaultOpenVolume]\r\nag=3\r\n[DefaultCloseVolume]\r\nag2512=2\r\n");
    auto* account = new AccountNode;
    account->id = 1000001;
    account->contracts.reset(new ContractRecord[1]());
    account->contractCount = 1;
    account->contracts[0] = Contract("ag2512", "ag");
    // Append returns the position of the account in subAccounts, which is kept on the node.
    account->index = kernel.subAccounts.Append(account);  // the kernel owns it now
    // The kernel's ApplyDefaultVolumes reads both sections of the user's file and applies them to
    // every account in subAccounts.
    kernel.ApplyDefaultVolumes();
    EXPECT_EQ(account->contracts[0].defaultOpenVolume, 3);
    EXPECT_EQ(account->contracts[0].defaultCloseVolume, 2);
}
