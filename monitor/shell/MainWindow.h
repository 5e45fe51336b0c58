#pragma once
// The main window: a resizable dialog with the menu, the current page filling
// the client area and the bottom bar (page tabs and status bar). Once the
// login dialog has closed it receives the kernel's notifications.
#include <functional>
#include <memory>
#include <string>

#include "shell/CloseWindowKey.h"
#include "shell/controls/ETip.h"
#include "shell/controls/QorStatusBar.h"
#include "shell/controls/QorTabSet.h"
#include "shell/controls/StatusSource.h"
#include "shell/win/Dialog.h"

class FundsDialog;
class PageWorkspace;
class TradingKernel;
class WindowMessageSink;
struct WindowKindTable;

// What the main window's menu starts in the windows' layer.
struct MainWindowActions {
    std::function<void(TradingKernel& kernel, HWND owner)> settlement;  // an account is selected
    std::function<void(HWND owner)> positionCorrection;                 // a sub-account is selected
    std::function<void(HWND owner)> riskNotices;
    const WindowKindTable* windowKinds = nullptr;  // the page's window kinds (none: blank only)
};

class MainWindow : public Dialog {
  public:
    MainWindow(TradingKernel& kernel, WindowMessageSink& sink, std::string userRoot,
               std::string loginPassword, MainWindowActions actions);
    ~MainWindow() override;

    void Run();

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    void PlaceFromSettings();
    void Layout();
    void ToggleOnTop();
    void ToggleAutoSave();
    void Lock();
    void OpenFolder(const std::string& path, const wchar_t* failure);
    void ShowAbout();
    // The funds dialog of the selected account, once its funds query went out.
    void ShowFunds();
    // The question before the window ends (saving a page never saved).
    bool ConfirmShutdown();
    void OnKernelNotify(int code, int argument, LPARAM data);
    // After KernelNotify 31: KernelNotify 21 with the selected account's
    // position in the announced contract, when it holds one.
    void LocateSelectedContract(LPARAM data);
    void Shutdown();
    std::string AdministratorId() const;

    TradingKernel& kernel_;
    WindowMessageSink& sink_;
    std::string userRoot_;
    std::string loginPassword_;
    MainWindowActions actions_;
    bool onTop_ = false;
    bool autoSavePages_ = true;
    bool autoExit_ = false;
    std::unique_ptr<PageWorkspace> workspace_;
    KernelStatusSource statusSource_;
    ETip tip_;  // the main window's shared tooltip
    QorStatusBar statusBar_;
    QorTabSet tabSet_;
    HICON icon_ = nullptr;
    FundsDialog* fundsDialog_ = nullptr;  // while it is open
    CloseWindowKey closeWindowKey_;
};
