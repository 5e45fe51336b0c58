// Program entry: hands the login dialog and the dialogs of the windows' layer
// to the start-up, which runs everything else.
#include <windows.h>

#include "TradingKernel.h"
#include "login/LoginDialog.h"
#include "login/NetworkDialog.h"
#include "shell/StartUp.h"
#include "windows/ProgramWindowKinds.h"
#include "windows/SettlementDialog.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    TradingKernel* windowsKernel = nullptr;  // set at login, before any page opens
    const WindowKindTable kinds = ProgramWindowKinds(&windowsKernel);
    StartUpParts parts;
    parts.actions.windowKinds = &kinds;
    parts.runLogin = [&windowsKernel](TradingKernel& kernel, WindowMessageSink& sink,
                                      const std::string& userRoot, std::string* password) {
        windowsKernel = &kernel;
        LoginDialog login(kernel, sink, userRoot);
        login.SetNetworkSettingsRunner([&](HWND owner, const std::string& section,
                                           int selectedServer) {
            return RunNetworkSettings(owner, section, userRoot + "qoradmin.ini", selectedServer);
        });
        const bool accepted = login.Run();
        if (accepted) {
            *password = login.Password();
        }
        return accepted;
    };
    parts.actions.settlement = [](TradingKernel& kernel, HWND owner) {
        SettlementDialog dialog(kernel);
        dialog.Run(owner);
    };
    return StartUp(parts);
}
