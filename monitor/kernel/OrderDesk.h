#pragma once
// The kernel's order entry: PlaceOrder and InsertOrder for the order windows,
// and the task engine bound to the bridge, the trade log, the order sources
// ("scriptorder.ini") and the batch window. Questions go through the prompt.
#include <functional>
#include <memory>
#include <string>

#include "orders/OrderTasks.h"
#include "orders/TaskEngine.h"

class TradingKernel;

// The open batch window, registered by the window while it is shown.
class BatchLog {
  public:
    virtual ~BatchLog() = default;
    virtual void AddLine(const std::wstring& text) = 0;
    // All tasks ended: close, or offer "确定" after failures.
    virtual void TasksEnded(bool close) = 0;
};

// The program's prompt: message boxes over the top window.
class MessageBoxPrompt : public OrderPrompt {
  public:
    bool Confirm(const std::wstring& text) override;
    void ShowError(const std::wstring& text) override;
};

class OrderDesk : private TaskHost {
  public:
    OrderDesk(TradingKernel& kernel, OrderPrompt& prompt);
    OrderDesk(const OrderDesk&) = delete;
    OrderDesk& operator=(const OrderDesk&) = delete;

    // Hooks the task engine into the kernel's order returns, cancel
    // rejections and clock.
    void Install();

    // 1 when the order was sent or its tasks queued; 0 when refused or declined.
    int PlaceOrder(AccountNode* account, const char* instrument, char direction, char offset,
                   const wchar_t* priceText, int volume, char hedge);
    // 0 on success, -1 when the bridge refused (the refusal is shown).
    int InsertOrder(AccountNode& account, const ContractRecord& contract, char direction,
                    char offset, char priceType, int volume, char hedge, double price);

    // For an opening order of the order panels: asks for the rates the
    // openable volume still lacks (or, when known, tells the selected account's
    // windows to recompute it), else, with useBridge, the bridge's maximum
    // volume at the order's price. 1 when a query or notice went out.
    int RequestOrderLimits(AccountNode* account, const char* instrument, char hedge,
                           const wchar_t* priceText, bool useBridge);

    // A cancel the administrator asked for in a window: trade-log record 3013
    // ("手动"), OrderAction with "手动撤单", and on a refusal record 3014 with
    // the error. The bridge's result: 0 when the request went out.
    int CancelByHand(const OrderRecord& order);
    // An order still waiting to be sent is cancelled by marking it
    // cancel-submitted; it never goes out.
    static void MarkCancelSubmitted(OrderRecord& order) { order.submitStatus = '1'; }

    TaskEngine& Tasks() { return *engine_; }
    // Opens the batch window (modal, it starts a pass when shown); unset, a
    // pass runs at once.
    void SetBatchWindowOpener(std::function<void()> open) { openBatchWindow_ = std::move(open); }
    void SetBatchLog(BatchLog* log) { batchLog_ = log; }
    // StartTasks: a pass when the window is open, else the window opens.
    void StartTasks();
    // The window's button while tasks exist: asks, then empties the list.
    void AbortTasks();

  private:
    void FollowSettings();
    AccountNode* FindSubAccount(int32_t id) override;
    const ContractRecord* DeskContract(const char* instrument) override;
    int InsertOrder(AccountNode& account, const ContractRecord& contract, const TaskRecord& task,
                    char priceType, double price, int32_t* orderNumber,
                    std::wstring* refusal) override;
    int CancelOrder(AccountNode& account, const OrderRecord& order) override;
    void WindowLine(const std::wstring& text) override;
    void TradeLog(int code, const std::wstring& text) override;
    void RecordOrderSource(int32_t orderNumber, const wchar_t* origin) override;
    void PlayRefusalSound() override;
    std::wstring StatusMessage(const OrderRecord& order) override;
    uint32_t Now() override;
    void TasksEnded(bool closeWindow) override;

    TradingKernel& kernel_;
    OrderPrompt& prompt_;
    std::unique_ptr<TaskEngine> engine_;
    std::function<void()> openBatchWindow_;
    BatchLog* batchLog_ = nullptr;
};
