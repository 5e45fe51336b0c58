// Orders through the kernel with the real tradebridge.dll against the
// simulator: an automatic order that closes what a sub-account holds and opens
// the rest is split into its parts, placed in order by the task engine and
// traded, and the positions follow.
// Run by tests/support/with_tradesim.sh, which starts tradesim and passes its port.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "SimulatorSteering.h"
#include "kernel/OrderDesk.h"
#include "kernel/TradingKernel.h"

namespace {

// Stands in for the user: it confirms every question and records each question and error text, so
// the test can check that the split order asked exactly once and showed no error.
class AnswerYes : public OrderPrompt {
  public:
    bool Confirm(const std::wstring& text) override {
        questions.push_back(text);
        return true;
    }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    std::vector<std::wstring> questions;
    std::vector<std::wstring> errors;
};

class KernelOrders : public ::testing::Test {
  protected:
    // The kernel is built only after the working directory is switched to the scratch directory,
    // which also serves as its program and user root; the order desk comes last, after a login
    // that produced no code-1 notices.
    void SetUp() override {
        ASSERT_TRUE(WriteSimulatorServers(dir)) << "run through tests/support/with_tradesim.sh";
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        kernel = std::make_unique<TradingKernel>(env);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        ASSERT_TRUE(LogInAsAdministrator(*kernel, sink, dir, 60000));
        ASSERT_TRUE(sink.WithCode(1).empty());
        desk = std::make_unique<OrderDesk>(*kernel, prompt);
        desk->Install();
    }
    void TearDown() override {
        // The desk is released before the kernel because it was built on a reference to the
        // kernel.
        desk.reset();
        kernel.reset();
        SetCurrentDirectoryA(previousDirectory);
    }
    template <typename Done>
    bool Pump(Done done, DWORD limitMs) {
        return PumpMessagesUntil(done, limitMs);
    }

    ScratchDir dir;
    char previousDirectory[MAX_PATH] = {};
    SystemTimeSource time;
    RecordingSink sink;
    AnswerYes prompt;
    std::unique_ptr<TradingKernel> kernel;
    std::unique_ptr<OrderDesk> desk;
};

// Lists only the orders from index `before` on, the ones this test placed, so a timed-out wait
// shows each part's offset, status and traded/total volume.
std::string Describe(const AccountNode& account, int before, size_t parts) {
    std::string text = std::to_string(parts) + " parts; orders:";
    for (int i = before; i < account.orders.Size(); ++i) {
        const OrderRecord& order = account.orders[i];
        text += std::string(" [") + order.instrument + " " + order.offset + " status " +
                order.orderStatus + " " + std::to_string(order.tradedVolume) + "/" +
                std::to_string(order.totalVolume) + "]";
    }
    return text;
}

}  // namespace

TEST_F(KernelOrders, AutomaticOrderIsSplitPlacedInOrderAndTraded) {
    // A sub-account holding long lots of a futures contract that has a bid; selling
    // at the lower limit trades at once whatever the quotes do meanwhile.
    AccountNode* account = nullptr;
    std::string instrument;
    // Takes the first sub-account holding a speculation ('1') long position with at least one
    // unfrozen lot, on a non-combination contract whose first bid and lower limit are set; quotes
    // are read from the first sub-account's contracts.
    for (AccountNode* node : kernel->subAccounts) {
        for (const PositionRecord& position : node->positions) {
            const ContractRecord* quoted =
                FindContract(*kernel->subAccounts[0], position.instrument);
            if (position.direction == '2' && position.hedge == '1' &&
                position.volume - position.frozen >= 1 && quoted != nullptr &&
                quoted->productClass != '3' && quoted->quote.bids[0].price != 0 &&
                quoted->quote.lowerLimit != 0) {
                account = node;
                instrument = position.instrument;
                break;
            }
        }
        if (account != nullptr)
            break;
    }
    ASSERT_NE(nullptr, account) << "no sub-account of the data holds long lots";
    const ClosableVolumes closable = CountClosable(*account, instrument.c_str(), '1', '1');
    // One lot more than can be closed, so after the closes a remainder is left to open: 2 today
    // and 3 earlier lots give volume 6, split into close 2, close 3 and open 1.
    const int volume = closable.todayAvailable + closable.historyAvailable + 1;
    std::vector<char> offsets;
    const ContractRecord* contract = FindContract(*account, instrument.c_str());
    ASSERT_NE(nullptr, contract);
    // Where the bridge reports separate today's lots, the today part is expected as a close-today
    // ('3'); otherwise it is a plain close ('1'), like the earlier lots.
    const bool closeToday = kernel->Bridge().ProcessCloseToday(contract) != 0;
    if (closable.todayAvailable > 0)
        offsets.push_back(closeToday ? '3' : '1');
    if (closable.historyAvailable > 0)
        offsets.push_back('1');
    offsets.push_back('0');
    // With the open part always added, this requires at least one close part, so the order really
    // is split.
    ASSERT_GE(offsets.size(), 2u);
    const int before = account->orders.Size();

    // A sell at the lower limit with the automatic offset 'a'; the call returns 1 only when the
    // whole split order was accepted.
    ASSERT_EQ(1, desk->PlaceOrder(account, instrument.c_str(), '1', 'a', L"跌停价", volume, '1'))
        << (prompt.errors.empty() ? std::string() : "refused");
    ASSERT_EQ(1u, prompt.questions.size());
    EXPECT_TRUE(prompt.errors.empty());

    // Every part came back traded, in the order of the parts.
    const auto traded = [&] {
        int count = 0;
        for (int i = before; i < account->orders.Size(); ++i) {
            count += account->orders[i].orderStatus == '0';
        }
        return count == static_cast<int>(offsets.size());
    };
    ASSERT_TRUE(Pump(traded, 30000)) << Describe(*account, before, offsets.size());
    std::vector<char> placed;
    for (int i = before; i < account->orders.Size(); ++i) {
        const OrderRecord& order = account->orders[i];
        EXPECT_STREQ(instrument.c_str(), order.instrument);
        EXPECT_EQ('1', order.direction);
        placed.push_back(order.offset);
    }
    // The offsets, in the order the orders arrived, must match the expected sequence of parts,
    // which shows they were placed one after another.
    EXPECT_EQ(offsets, placed);
    // Every task has finished, so none is left waiting.
    EXPECT_TRUE(desk->Tasks().Tasks().empty());

    // The long lots are closed and one short lot is held.
    ASSERT_TRUE(Pump(
        [&] {
            const ClosableVolumes left = CountClosable(*account, instrument.c_str(), '1', '1');
            const ClosableVolumes shortSide = CountClosable(*account, instrument.c_str(), '0', '1');
            return left.todayTotal + left.historyTotal == 0 &&
                   shortSide.todayTotal + shortSide.historyTotal >= 1;
        },
        15000));
}
