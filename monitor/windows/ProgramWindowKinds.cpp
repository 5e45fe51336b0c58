#include "windows/ProgramWindowKinds.h"

#include "windows/AccountWindow.h"

namespace {

constexpr int32_t kSubAccountsKind = 7;
constexpr int32_t kMainAccountsKind = 8;

}  // namespace

WindowKindTable ProgramWindowKinds(TradingKernel* const* kernel) {
    WindowKindTable table;
    const auto accounts = [kernel](PageFrame& frame, PageNode& node,
                                   const WindowSettings& settings) -> std::unique_ptr<PageWindow> {
        if (*kernel == nullptr) {
            return nullptr;
        }
        return std::make_unique<AccountWindow>(frame, node, settings, **kernel);
    };
    table.makers[kSubAccountsKind] = accounts;
    table.makers[kMainAccountsKind] = accounts;
    return table;
}
