#pragma once
// What the program hands to the start-up: the login dialog with its network
// settings, the settlement dialog, the risk notices' pop-up and the window
// kinds of the windows' layer.
// The window kinds read the kernel through a pointer that the login sets
// before any page opens, so the parts keep it; they stay where they are made.
#include "shell/StartUp.h"
#include "shell/page/WindowKinds.h"
#include "windows/PositionDetailsPopup.h"
#include "windows/RiskNoticeWindow.h"

class TradingKernel;

struct ProgramParts {
    ProgramParts();
    ProgramParts(const ProgramParts&) = delete;
    ProgramParts& operator=(const ProgramParts&) = delete;

    TradingKernel* windowsKernel = nullptr;
    WindowKindTable kinds;
    StartUpParts startUp;
    // The risk notices' pop-up, made by the first notice or 风控记录.
    RiskNoticeWindow riskNotice;
    // The pop-up of a main account's position over its sub-accounts (明细).
    PositionDetailsPopup positionDetails;
    // Sees every text the login dialog's hint line is given (the driven tests
    // write them down).
    std::function<void(const std::wstring& text)> loginHints;
};
