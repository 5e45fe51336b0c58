// The program's parts of the start-up: login, settlement dialog, position
// correction, window kinds.
#include "ProgramParts.h"

#include "kernel/LiveEvents.h"
#include "kernel/TradingKernel.h"
#include "login/LoginDialog.h"
#include "login/NetworkDialog.h"
#include "windows/BatchTaskWindow.h"
#include "windows/PositionCorrectionDialog.h"
#include "windows/ProgramWindowKinds.h"
#include "windows/SettlementDialog.h"

// kinds is given the address of windowsKernel, not its value, so the window kinds see whatever
// kernel the login stores later. That stored address is why ProgramParts must stay where it is
// made and cannot be copied.
ProgramParts::ProgramParts() : kinds(ProgramWindowKinds(&windowsKernel)) {
    startUp.actions.windowKinds = &kinds;
    startUp.runLogin = [this](TradingKernel& kernel, WindowMessageSink& sink,
                              const std::string& userRoot, std::string* password) {
        // Stored before the dialog runs, so the window kinds and position correction use this
        // kernel from the first page on.
        windowsKernel = &kernel;
        kernel.Live().SetRiskNoticeShower(
            [this](const RiskRecord& record) { riskNotice.ShowNotice(record); });
        LoginDialog login(kernel, sink, userRoot);
        login.SetHintRecorder(loginHints);
        login.SetNetworkSettingsRunner([&](HWND owner, const std::string& section,
                                           int selectedServer) {
            // The network settings are pointed at qoradmin.ini under the user's root directory.
            return RunNetworkSettings(owner, section, userRoot + "qoradmin.ini", selectedServer);
        });
        const bool accepted = login.Run();
        // The password is written only when the login is accepted; a cancelled login leaves it
        // untouched.
        if (accepted) {
            *password = login.Password();
        }
        return accepted;
    };
    startUp.orderDeskReady = [](OrderDesk& desk) {
        // The batch task window gets a callback that returns the window that is active at the time
        // of each call.
        UseBatchTaskWindow(desk, [] { return GetActiveWindow(); });
    };
    startUp.actions.riskNotices = [this](HWND) { riskNotice.ShowOnDemand(); };
    startUp.actions.settlement = [](TradingKernel& kernel, HWND owner) {
        SettlementDialog dialog(kernel);
        dialog.Run(owner);
    };
    startUp.actions.positionCorrection = [this](HWND owner) {
        // The pointer is null until a login has run, so a correction asked for before then does
        // nothing.
        if (windowsKernel != nullptr) {
            RunPositionCorrection(owner, *windowsKernel);
        }
    };
}
