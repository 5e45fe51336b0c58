/*
 * Turns order requests into bridge calls and serves a TaskEngine as its host. PlaceOrder plans a
 * manual order and either sends it at once through InsertOrder or splits it into tasks queued on
 * the engine. The engine then calls back for inserts, cancels, window lines, trade log lines,
 * sounds and the time. Install must hook the engine into the kernel's timeout check and live
 * returns before tasks can follow their orders. The first sub-account's contract table serves as
 * the desk's price reference. MessageBoxPrompt supplies the confirm and error dialogs used by the
 * desk.
 */
#include "kernel/OrderDesk.h"

#include <cstdio>
#include <cstring>

#include "kernel/GbkWide.h"
#include "kernel/KernelText.h"
#include "kernel/LiveEvents.h"
#include "kernel/SoundTable.h"
#include "kernel/TradingKernel.h"
#include "orders/OrderCapacity.h"

namespace {

// Converts a fixed-size GBK field to wide text, reading no further than the field's size.
std::wstring TextOf(const char* text, size_t size) {
    return FromGbk(text, size);
}

}  // namespace

// The second button (No) is the default, so pressing Enter refuses; true only when Yes is clicked.
bool MessageBoxPrompt::Confirm(const std::wstring& text) {
    return MessageBoxW(GetActiveWindow(), text.c_str(), L"确认",
                       MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

void MessageBoxPrompt::ShowError(const std::wstring& text) {
    MessageBoxW(GetActiveWindow(), text.c_str(), L"错误", MB_OK | MB_ICONERROR);
}

OrderDesk::OrderDesk(TradingKernel& kernel, OrderPrompt& prompt)
    : kernel_(kernel), prompt_(prompt) {
    // The engine starts with default settings; FollowSettings replaces them before any run.
    engine_.reset(new TaskEngine(*this, TaskSettings{}));
}

void OrderDesk::FollowSettings() {
    // The settings are read again at every login.
    TaskSettings settings;
    // Only actionOnLimit is taken from the kernel's settings: any nonzero value turns it on.
    settings.actionOnLimit = kernel_.Settings().actionOnLimit != 0;
    engine_->SetSettings(settings);
}

void OrderDesk::Install() {
    // Timeouts are checked on the kernel's tick, order returns are handed to the engine, and
    // cancel refusals are offered to the engine, which decides whether it claims them.
    kernel_.SetTaskTimeoutCheck([this] { engine_->CheckTaskTimeouts(); });
    kernel_.Live().SetOrderObserver(
        [this](AccountNode&, const OrderRecord& order) { engine_->OnTaskOrderReturn(order); });
    kernel_.Live().SetCancelRejectClaim([this](const CancelRejectEvent* event) {
        // Without an event there is nothing to match, so it is not claimed.
        if (event == nullptr)
            return false;
        // The service's text follows the order number (at offset 4 of the record).
        return engine_->OnTaskCancelRejected(event->orderNumber,
                                             TextOf(event->text, sizeof event->text));
    });
}

// Returns 1 when an order was sent or tasks were queued, else 0; at least one sub-account must
// exist because the first one is passed to the planner.
int OrderDesk::PlaceOrder(AccountNode* account, const char* instrument, char direction, char offset,
                          const wchar_t* priceText, int volume, char hedge) {
    if (account == nullptr || kernel_.subAccounts.Empty())
        return 0;
    OrderRequest request;
    request.instrument = instrument != nullptr ? instrument : "";
    request.direction = direction;
    request.offset = offset;
    request.priceText = priceText != nullptr ? priceText : L"";
    request.volume = volume;
    request.hedge = hedge;
    const KernelSettings& settings = kernel_.Settings();
    OrderPlan plan;
    // The planner may ask the user through prompt_; a refusal or a cancelled prompt places
    // nothing.
    if (!PlanOrder(*account, *kernel_.subAccounts[0], settings, request, prompt_, &plan)) {
        return 0;
    }
    if (!plan.autoSplitRecord.empty()) {
        kernel_.TradeLog().Log(kLogSplitOrder, plan.autoSplitRecord);
    }
    const std::vector<TaskRecord> tasks = BuildOrderTasks(*account, request, plan, settings);
    // No tasks means one plain order. Its offset follows the parts in the order close-today,
    // close, open, and its volume is their sum: closeToday 2, close 0, open 1 gives offset '3' and
    // volume 3.
    if (tasks.empty()) {
        const OrderParts& parts = plan.parts;
        const char partOffset = parts.closeToday > 0 ? '3' : parts.close > 0 ? '1' : '0';
        const int partVolume = parts.closeToday + parts.close + parts.open;
        // A market price kind is sent as price type '1'; every other kind is sent as '2'.
        const char priceType = plan.priceKind == kPriceMarket ? '1' : '2';
        return InsertOrder(*account, *plan.contract, direction, partOffset, priceType, partVolume,
                           hedge, plan.price) == 0
                   ? 1
                   : 0;
    }
    // All tasks are queued before the single start, so the engine sees the whole batch.
    for (const TaskRecord& task : tasks)
        engine_->QueueTask(task);
    StartTasks();
    return 1;
}

int OrderDesk::InsertOrder(AccountNode& account, const ContractRecord& contract, char direction,
                           char offset, char priceType, int volume, char hedge, double price) {
    TradeLogWriter log = kernel_.TradeLog();
    log.OrderRequest(contract.instrument, direction, offset, hedge, price, volume,
                     RequestOrigin::Manual);
    const TradeBridgeApi& bridge = kernel_.Bridge();
    // When the bridge's check returns 0 for the contract, close-today becomes a plain close and
    // the exchange is logged.
    if (offset == '3' && bridge.ProcessCloseToday != nullptr &&
        bridge.ProcessCloseToday(&contract) == 0) {
        offset = '1';
        log.CloseTodayReplaced(contract.exchange);
    }
    // The buffer carries the origin label to the bridge; on a refusal the shown text is read back
    // from it.
    char text[BRIDGE_TEXT_SIZE] = {};
    std::snprintf(text, sizeof text, "%s", ToGbk(L"手动下单").c_str());
    // The order as asked, for the operations log.
    OrderRecord placed = {};
    // Filled only for the operations log; it never reaches the bridge.
    placed.account.kind = ACCOUNT_KIND_SUB;
    std::snprintf(placed.account.key, sizeof placed.account.key, "%i", account.id);
    std::snprintf(placed.instrument, sizeof placed.instrument, "%s", contract.instrument);
    placed.direction = direction;
    placed.offset = offset;
    placed.hedge = hedge;
    placed.priceType = priceType;
    placed.totalVolume = volume;
    placed.limitPrice = price;
    int orderNumber = 0;
    // Without an insert entry point the order counts as refused with -1.
    const int result =
        bridge.OrderInsert == nullptr
            ? -1
            : bridge.OrderInsert(account.id, contract.instrument, &contract, price, volume,
                                 direction, offset, hedge, priceType, &orderNumber, text);
    if (result != 0) {
        // Terminated before building the string, because the bridge may have filled the whole
        // buffer.
        text[sizeof text - 1] = '\0';
        std::string cut = text;
        // Everything from "Server message:" onward is dropped from both the log and the dialog.
        const size_t server = cut.find("Server message:");
        if (server != std::string::npos)
            cut.erase(server);
        log.OrderRefused(cut.c_str());
        // The refresh hint only concerns closing orders.
        const std::wstring shown =
            offset != '0' ? InsertRejectText(cut.c_str()) : FromGbk(cut.c_str(), cut.size());
        if (const SoundTable* sounds = kernel_.Sounds()) {
            PlaySound(*sounds, kSoundOrderRejected, kernel_.Sink());
        }
        kernel_.LogOperation(ToGbk(L"下单错").c_str(), &placed);
        prompt_.ShowError(shown);
        return -1;
    }
    // The number is recorded as a manual order in the user's order source file.
    RecordOrderSource(orderNumber, L"手动下单");
    log.OrderAccepted(orderNumber);
    placed.orderNumber = orderNumber;
    kernel_.LogOperation(ToGbk(L"下单").c_str(), &placed);
    return 0;
}

// Returns 1 when a query was sent or the rates were reported complete, else 0. The direction
// argument is ignored.
int OrderDesk::RequestOrderLimits(AccountNode* account, const char* instrument, char,
                                  const wchar_t* priceText, bool useBridge) {
    if (account == nullptr || instrument == nullptr || instrument[0] == '\0' ||
        priceText == nullptr || kernel_.subAccounts.Empty()) {
        return 0;
    }
    const ContractRecord* own = FindContract(*account, instrument);
    const ContractRecord* desk = FindContract(*kernel_.subAccounts[0], instrument);
    if (own == nullptr || desk == nullptr)
        return 0;
    const TradeBridgeApi& bridge = kernel_.Bridge();
    const char hedge = kernel_.Settings().hedgec;
    // Each call asks at most one thing: the margin rate of the configured hedge first, then the
    // commission rate. The selected account is notified only once both are known.
    if (bridge.QueryMarginRate != nullptr && own->productClass != '3') {
        // Hedge '1' to '3' maps to slots 0 to 2; any other hedge asks nothing.
        const int slot = hedge - '1';
        if (slot < 0 || slot > 2)
            return 0;
        if (!MarginRatesKnown(own->accountMargins[slot])) {
            bridge.QueryMarginRate(account->id, account->code, own->instrument, own, hedge, 0);
            return 1;
        }
        if (!CommissionRatesKnown(own->commission)) {
            if (bridge.QueryCommissionRate != nullptr) {
                bridge.QueryCommissionRate(account->id, account->code, own->instrument, 0);
            }
            return 1;
        }
        if (account != kernel_.selectedAccount)
            return 0;
        kernel_.Sink().SendNotify(kNotifyRatesComplete, 0, 0);
        return 1;
    }
    // Combinations, or a bridge without margin queries, fall through to the maximum volume query,
    // which runs only when the caller allows it.
    if (!useBridge || bridge.QueryMaxOrderVolume == nullptr)
        return 0;
    // The price a buy would be placed at; a price that cannot be used asks nothing.
    int kind = 0;
    double price = 0;
    std::wstring unused;
    // The price is resolved as a buy against the desk contract with the configured offset; the
    // kind and text are not used.
    if (!ResolveOrderPrice(*desk, '0', priceText, kernel_.Settings().priceOffsetM, &kind, &price,
                           &unused)) {
        return 0;
    }
    return bridge.QueryMaxOrderVolume(account->id, own->instrument, own, price, '0', '0', hedge) ==
                   0
               ? 1
               : 0;
}

void OrderDesk::StartTasks() {
    if (engine_->Tasks().empty())
        return;
    FollowSettings();
    // Runs at once when the batch window is already open or no opener is set; otherwise the window
    // opener is called instead of running.
    if (batchLog_ != nullptr || !openBatchWindow_) {
        engine_->RunTasks();
    } else {
        openBatchWindow_();
    }
}

void OrderDesk::AbortTasks() {
    if (engine_->Tasks().empty())
        return;
    // The default answer is No, so tasks are aborted only on an explicit Yes.
    if (!prompt_.Confirm(L"中止所有的任务吗？  "))
        return;
    engine_->AbortTasks();
    if (batchLog_ != nullptr)
        batchLog_->TasksEnded(true);
}

AccountNode* OrderDesk::FindSubAccount(int32_t id) {
    return kernel_.FindSubAccount(id);
}

const ContractRecord* OrderDesk::DeskContract(const char* instrument) {
    // Null when no sub-account exists, as well as for an unknown instrument.
    return kernel_.subAccounts.Empty() ? nullptr
                                       : FindContract(*kernel_.subAccounts[0], instrument);
}

// The engine's insert: a refusal returns the bridge's code unchanged and copies its text from the
// buffer. The close-today rule matches the manual path.
int OrderDesk::InsertOrder(AccountNode& account, const ContractRecord& contract,
                           const TaskRecord& task, char priceType, double price,
                           int32_t* orderNumber, std::wstring* refusal) {
    const TradeBridgeApi& bridge = kernel_.Bridge();
    char text[BRIDGE_TEXT_SIZE] = {};
    std::snprintf(text, sizeof text, "%s", ToGbk(task.name).c_str());
    // As for a manual order: close-today where the exchange knows no such thing is a close.
    char offset = task.offset;
    if (offset == '3' && bridge.ProcessCloseToday != nullptr &&
        bridge.ProcessCloseToday(&contract) == 0) {
        offset = '1';
        kernel_.TradeLog().CloseTodayReplaced(contract.exchange);
    }
    int number = 0;
    const int result =
        bridge.OrderInsert == nullptr
            ? -1
            : bridge.OrderInsert(account.id, contract.instrument, &contract, price, task.volume,
                                 task.direction, offset, task.hedge, priceType, &number, text);
    if (result != 0) {
        *refusal = TextOf(text, sizeof text);
        return result;
    }
    *orderNumber = number;
    return 0;
}

// The engine's automatic cancel: labelled for the bridge, with no trade or operations log entry.
int OrderDesk::CancelOrder(AccountNode&, const OrderRecord& order) {
    const TradeBridgeApi& bridge = kernel_.Bridge();
    return bridge.OrderAction == nullptr ? -1
                                         : bridge.OrderAction(&order, ToGbk(L"自动撤单").c_str());
}

int OrderDesk::CancelByHand(const OrderRecord& order) {
    const TradeLogWriter log = kernel_.TradeLog();
    // The request is logged before sending; a failure code is logged after, and the operations log
    // gets the cancel or the cancel error label.
    log.CancelRequest(order.orderNumber, RequestOrigin::Manual);
    const TradeBridgeApi& bridge = kernel_.Bridge();
    const int result =
        bridge.OrderAction == nullptr ? -1 : bridge.OrderAction(&order, ToGbk(L"手动撤单").c_str());
    if (result != 0) {
        log.CancelFailed(result);
    }
    kernel_.LogOperation(ToGbk(result == 0 ? L"撤单" : L"撤单错").c_str(), &order);
    return result;
}

void OrderDesk::WindowLine(const std::wstring& text) {
    if (batchLog_ != nullptr)
        batchLog_->AddLine(text);
}

void OrderDesk::TradeLog(int code, const std::wstring& text) {
    kernel_.TradeLog().Log(code, ToGbk(text.c_str()));
}

void OrderDesk::RecordOrderSource(int32_t orderNumber, const wchar_t* origin) {
    // The source file is in the user directory. The key under section OrderSrc is the decimal
    // order number, which fits the 16-byte buffer for any int32.
    const std::string path = kernel_.UserDirectory() + "scriptorder.ini";
    char key[16];
    std::snprintf(key, sizeof key, "%i", orderNumber);
    WritePrivateProfileStringA("OrderSrc", key, ToGbk(origin).c_str(), path.c_str());
}

void OrderDesk::PlayRefusalSound() {
    if (const SoundTable* sounds = kernel_.Sounds()) {
        PlaySound(*sounds, kSoundOrderRejected, kernel_.Sink());
    }
}

std::wstring OrderDesk::StatusMessage(const OrderRecord& order) {
    return TextOf(order.statusMessage, sizeof order.statusMessage);
}

// The engine's clock is the kernel's tick count, so timeouts follow the same source as the timeout
// check.
uint32_t OrderDesk::Now() {
    return kernel_.Time().TickCount();
}

void OrderDesk::TasksEnded(bool closeWindow) {
    if (batchLog_ != nullptr)
        batchLog_->TasksEnded(closeWindow);
}
