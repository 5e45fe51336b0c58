#pragma once
// The program's start: working directory, users' root, disk check, network
// library, kernel, login, main window and the tear-down. The login and the
// dialogs of the windows' layer are handed in by the program, since the shell
// does not depend on them.
#include <windows.h>

#include <functional>
#include <string>

#include "shell/MainWindow.h"

class OrderDesk;
class TradingKernel;
class WindowMessageSink;

struct StartUpParts {
    // Runs the login dialog modally; true when it ended with OK. password
    // receives the password of the successful login (for unlocking).
    std::function<bool(TradingKernel& kernel, WindowMessageSink& sink, const std::string& userRoot,
                       std::string* password)>
        runLogin;
    MainWindowActions actions;
    // Hands the program's order desk to the windows' layer (its batch window).
    std::function<void(OrderDesk& desk)> orderDeskReady;
};

// The program ends when it returns: the exit code, 1 after a start-up failure
// (its message was shown), else 0.
int StartUp(const StartUpParts& parts);
