/*
 * Holds the table of window kinds, indexed by the number a page file stores, and checks at compile
 * time that no two owners of context-menu commands share a number. KindInfo maps a stored number
 * through ShownWindowKind before indexing the table. KindOfBringCommand searches the same table by
 * 引入 command, and BringMenuOrder hands out a fixed listing order that differs from the numbering.
 */
#include "shell/page/WindowKinds.h"

namespace {

// The 引入 commands: 3 .. 8 for kinds 1 .. 6, 38 .. 41 for kinds 7 .. 10.
const WindowKindInfo kKinds[kLastWindowKind + 1] = {
    {L"空白窗口", 103, nullptr, 0, {}},
    {L"报价", 131, L"报价 (&Q)", 3, {&kQuoteColumns}},
    {L"持仓", 133, L"持仓 (&P)", 4, {&kPositionColumns}},
    {L"委托", 132, L"委托 (&O)", 5, {&kOrderColumns}},
    {L"交易明细",
     134,
     L"交易明细 (&T)",
     6,
     {&kTradeDetailPositionColumns, &kTradeDetailOrderColumns, &kTradeDetailTradeColumns}},
    {L"闪电手下单", 135, L"下单 (&A)", 7, {}},
    {L"快鼠点价下单", 161, L"快鼠点价 (&K)", 8, {}},
    {L"子账号", 174, L"子账号 (&S)", 38, {&kSubAccountColumns}},
    {L"主账号", 175, L"主账号 (&M)", 39, {&kMainAccountColumns}},
    {L"风控记录", 176, L"风控记录 (&R)", 40, {&kRiskRecordColumns}},
    {L"操作记录", 177, L"操作记录 (&L)", 41, {&kOperationColumns}},
};

// No command of one owner is another's: a kind's never meets the page
// window's or the table window's, and those two never meet.
constexpr bool MeetsAny(CommandRange range, const CommandRange (&shared)[2]) {
    // Meets counts both ends, so {3, 13} and {13, 14} would clash at 13.
    return range.Meets(shared[0]) || range.Meets(shared[1]);
}
// The blank kind's empty range {0, -1} meets nothing, because no other range starts at or below
// -1. Kinds are not compared with one another, so OrderPanel and ClickLadder may both own 36.
constexpr bool OwnersStandApart() {
    for (CommandRange page : kPageWindowCommands) {
        if (MeetsAny(page, kTableWindowCommands)) {
            return false;
        }
    }
    for (int32_t kind = 0; kind <= kLastWindowKind; ++kind) {
        const CommandRange own = KindCommands(static_cast<WindowKind>(kind));
        if (MeetsAny(own, kPageWindowCommands) || MeetsAny(own, kTableWindowCommands)) {
            return false;
        }
    }
    return true;
}
// A clash stops the build instead of showing up as a misrouted menu command.
static_assert(OwnersStandApart(), "two owners of context-menu commands share a number");

// Ten entries for kinds 1 .. 10; the blank kind is never listed.
const WindowKind kBringOrder[] = {
    WindowKind::MainAccounts, WindowKind::SubAccounts,  WindowKind::RiskRecords,
    WindowKind::Operations,   WindowKind::Quotes,       WindowKind::OrderPanel,
    WindowKind::ClickLadder,  WindowKind::TradeDetails, WindowKind::Orders,
    WindowKind::Positions,
};

}  // namespace

const WindowKindInfo& KindInfo(int32_t kind) {
    return kKinds[ShownWindowKind(kind)];
}

int32_t KindOfBringCommand(int command) {
    // Starting at 1 keeps the blank kind, whose command is 0, out of the search; for example, 38
    // gives 7 (SubAccounts).
    for (int32_t kind = 1; kind <= kLastWindowKind; ++kind) {
        if (kKinds[kind].bringCommand == command) {
            return kind;
        }
    }
    return -1;
}

const WindowKind* BringMenuOrder(int* count) {
    *count = static_cast<int>(sizeof kBringOrder / sizeof kBringOrder[0]);
    return kBringOrder;
}
