#include "windows/ProgramWindowKinds.h"

#include "windows/AccountWindow.h"
#include "windows/OrdersWindow.h"
#include "windows/PositionsWindow.h"
#include "windows/RecordLogWindow.h"

namespace {

constexpr int32_t kPositionsKind = 2;
constexpr int32_t kOrdersKind = 3;
constexpr int32_t kSubAccountsKind = 7;
constexpr int32_t kMainAccountsKind = 8;
constexpr int32_t kRiskRecordsKind = 9;
constexpr int32_t kOperationsKind = 10;

// A maker of a window kind that reads the kernel through the pointer.
template <class Window>
PageWindowMaker MakerOf(TradingKernel* const* kernel) {
    return [kernel](PageFrame& frame, PageNode& node,
                    const WindowSettings& settings) -> std::unique_ptr<PageWindow> {
        if (*kernel == nullptr) {
            return nullptr;
        }
        return std::make_unique<Window>(frame, node, settings, **kernel);
    };
}

}  // namespace

WindowKindTable ProgramWindowKinds(TradingKernel* const* kernel) {
    WindowKindTable table;
    table.makers[kSubAccountsKind] = MakerOf<AccountWindow>(kernel);
    table.makers[kMainAccountsKind] = MakerOf<AccountWindow>(kernel);
    table.makers[kOrdersKind] = MakerOf<OrdersWindow>(kernel);
    table.makers[kPositionsKind] = MakerOf<PositionsWindow>(kernel);
    table.makers[kRiskRecordsKind] = MakerOf<RecordLogWindow>(kernel);
    table.makers[kOperationsKind] = MakerOf<RecordLogWindow>(kernel);
    return table;
}
