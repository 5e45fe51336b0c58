#pragma once
// The batch window "批量任务": modal over the top window while the task
// engine has tasks, with the timestamped progress log and one button,
// "中止" while tasks run and "确定" once they ended with failures. Bridge
// events keep driving the tasks while it is open.
#include <windows.h>

#include <string>

#include "kernel/OrderDesk.h"
#include "shell/win/Dialog.h"

constexpr int kBatchLogId = 1057;
constexpr int kBatchButtonId = 1;

// "<yyyy-mm-dd hh:mm:ss.mmm> " of a log line.
std::wstring BatchLineStamp(const SYSTEMTIME& time);

class BatchTaskWindow : public Dialog, public BatchLog {
  public:
    explicit BatchTaskWindow(OrderDesk& desk) : desk_(desk) {}
    ~BatchTaskWindow() override;

    INT_PTR Run(HWND owner);

    void AddLine(const std::wstring& text) override;
    void TasksEnded(bool close) override;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnDestroy() override;

  private:
    OrderDesk& desk_;
};

// Installs the window as the engine's way to show its tasks.
void UseBatchTaskWindow(OrderDesk& desk, HWND (*owner)());
