/*
 * Builds the table that maps each window kind to a maker. AccountWindow serves both account kinds
 * and RecordLogWindow serves both record kinds. Each maker captures the pointer to the kernel
 * pointer, not the kernel itself, so it reads whatever kernel is set at the moment a window is
 * made.
 */
#include "windows/ProgramWindowKinds.h"

#include "windows/AccountWindow.h"
#include "windows/ClickLadder.h"
#include "windows/LightningPanel.h"
#include "windows/OrdersWindow.h"
#include "windows/PositionsWindow.h"
#include "windows/QuotesWindow.h"
#include "windows/RecordLogWindow.h"
#include "windows/TradeDetailsWindow.h"

namespace {

// A maker of a window kind that reads the kernel through the pointer.
template <class Window>
PageWindowMaker MakerOf(TradingKernel* const* kernel) {
    return [kernel](PageHost& host, PageNode& node,
                    const WindowSettings& settings) -> std::unique_ptr<PageWindow> {
        // While no kernel is set, the maker returns null instead of a window.
        if (*kernel == nullptr) {
            return nullptr;
        }
        return std::make_unique<Window>(host, node, settings, **kernel);
    };
}

}  // namespace

WindowKindTable ProgramWindowKinds(TradingKernel* const* kernel) {
    WindowKindTable table;
    table[WindowKind::Quotes] = MakerOf<QuotesWindow>(kernel);
    table[WindowKind::SubAccounts] = MakerOf<AccountWindow>(kernel);
    table[WindowKind::MainAccounts] = MakerOf<AccountWindow>(kernel);
    table[WindowKind::Orders] = MakerOf<OrdersWindow>(kernel);
    table[WindowKind::Positions] = MakerOf<PositionsWindow>(kernel);
    table[WindowKind::TradeDetails] = MakerOf<TradeDetailsWindow>(kernel);
    table[WindowKind::OrderPanel] = MakerOf<LightningPanel>(kernel);
    table[WindowKind::ClickLadder] = MakerOf<ClickLadder>(kernel);
    table[WindowKind::RiskRecords] = MakerOf<RecordLogWindow>(kernel);
    table[WindowKind::Operations] = MakerOf<RecordLogWindow>(kernel);
    return table;
}
