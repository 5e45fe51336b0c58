#pragma once
// The kernel's task engine: orders that need more than one step (an automatic
// order split into parts, a close that first cancels pending close orders, an
// order that chases the market). Tasks run in list order; a task may depend on
// earlier ones and is dropped when one of them fails. Every step is shown in
// the batch window and written to the trade log through the host, which also
// places and cancels the orders; the engine itself needs no window.
#include <cstdint>
#include <string>
#include <vector>

#include "model/AccountNode.h"

enum TaskType : uint8_t {
    kTaskOrder = 0,
    kTaskCancelHandOver = 3,  // cancel an order and hand its unfilled rest to the next task
    kTaskCancel = 4,
};

struct TaskRecord {
    int32_t subAccount = 0;
    char instrument[32] = {};
    wchar_t origin[16] = {};  // written to the order sources for the placed order
    wchar_t name[128] = {};   // shown in the log
    char direction = '0';
    char offset = '0';
    char hedge = '1';  // the position's or the order's own hedge flag
    uint8_t cancelSent = 0;
    int32_t orderNumber = 0;  // the placed order, or for a cancel task the order to cancel
    uint8_t dependency = 0;   // k: depends on the tasks with sequence own-k .. own-1
    uint8_t priceKind = 0;    // OrderPriceKind
    uint8_t type = kTaskOrder;
    uint8_t reInput = 0;
    int32_t volume = 0;  // negative: a close fixed against the available lots when placed
    uint32_t placedTick = 0;
    int32_t timeOut = 0;           // seconds; < 1 does not chase
    int32_t maxReInputOffset = 0;  // ticks from the first price; 0 unlimited
    int32_t sequence = 0;
    double priceParameter = 0;  // kinds 1 and 3: offset amount; kind 2: the fixed price
    double firstPrice = 0;
};

// What the engine asks of the kernel.
class TaskHost {
  public:
    virtual ~TaskHost() = default;
    virtual AccountNode* FindSubAccount(int32_t id) = 0;
    // The contract with the quotes (the first sub-account's table), or null.
    virtual const ContractRecord* DeskContract(const char* instrument) = 0;
    // OrderInsert with the task's hedge; 0 and the order number, or the
    // refusal text.
    virtual int InsertOrder(AccountNode& account, const ContractRecord& contract,
                            const TaskRecord& task, char priceType, double price,
                            int32_t* orderNumber, std::wstring* refusal) = 0;
    // OrderAction "自动撤单"; 0 when the request was sent.
    virtual int CancelOrder(AccountNode& account, const OrderRecord& order) = 0;
    // A line of the batch window (the host adds the time); empty for a blank line.
    virtual void WindowLine(const std::wstring& text) = 0;
    virtual void TradeLog(int code, const std::wstring& text) = 0;
    virtual void RecordOrderSource(int32_t orderNumber, const wchar_t* origin) = 0;
    virtual void PlayRefusalSound() = 0;
    // The order's status message as text.
    virtual std::wstring StatusMessage(const OrderRecord& order) = 0;
    virtual uint32_t Now() = 0;  // milliseconds
    // All tasks ended: closeWindow when none failed, else the button shows "确定".
    virtual void TasksEnded(bool closeWindow) = 0;
};

struct TaskSettings {
    bool actionOnLimit = true;
};

class TaskEngine {
  public:
    TaskEngine(TaskHost& host, TaskSettings settings) : host_(host), settings_(settings) {}

    // Assigns the next sequence number and appends.
    void QueueTask(TaskRecord task);
    void RunTasks();
    void CheckTaskTimeouts();
    void OnTaskOrderReturn(const OrderRecord& order);
    // True when a task owned the order; text is the rejection's text.
    bool OnTaskCancelRejected(int32_t orderNumber, const std::wstring& text);
    // After the user confirmed: empties the list.
    void AbortTasks();

    void SetSettings(TaskSettings settings) { settings_ = settings; }
    const std::vector<TaskRecord>& Tasks() const { return tasks_; }
    int FailedTasks() const { return failedTasks_; }

  private:
    void Record(const TaskRecord& task, char level, const std::wstring& text);
    // Counts and removes a failed task and every task depending on it.
    void Fail(size_t index);
    // Steps of one task in a pass; false when the task was removed.
    bool RunCancel(size_t index);
    bool RunOrder(size_t index);
    void RefuseMainAccount(size_t index);
    void FinishPass();
    void FinishIfEmpty();
    int SendCancel(size_t index, AccountNode& account);

    TaskHost& host_;
    TaskSettings settings_;
    std::vector<TaskRecord> tasks_;
    int failedTasks_ = 0;
    int32_t nextSequence_ = 1;
};

// Text helpers shared with the order placement.
std::wstring TaskWiden(const char* ascii);
