#pragma once
// The desktop program's own window messages between its components: the bridge's
// events to the kernel window and the kernel's notifications to the top window.
// Both carry a code in the low word of wParam, an argument in the high word
// (read as signed 16 bits) and a record, an index or -1 in lParam.
#include "BridgeAbi.h"

// BridgeEvent: tradebridge.dll -> kernel window (kinds in BridgeAbi.h).
constexpr unsigned kBridgeEventMessage = BRIDGE_EVENT_MESSAGE;  // WM_USER + 1000
// KernelNotify: kernel -> top window (the login dialog, then the main window).
constexpr unsigned kKernelNotifyMessage = 2025;  // WM_USER + 1001

// KernelNotify codes.                        argument (hi) / lParam
constexpr int kNotifyProgress = 0;            // 0 / GBK text: progress of the load
constexpr int kNotifyLoadFailed = 1;          // 0 / GBK text or null: the load stopped
constexpr int kNotifyConnecting = 2;          // server number / 0
constexpr int kNotifyStatement = 5;           // 0 / statement file during the load
constexpr int kNotifyLoadComplete = 7;        // 0 / 0
constexpr int kNotifyQuoteGroup = 8;          // 0 / quote group
constexpr int kNotifyOrders = 9;              // 0 / -1 (list replaced) or index
constexpr int kNotifyTrades = 10;             // 0 / -1 (list replaced) or index
constexpr int kNotifyPositions = 11;          // kPositions* / -1 or index
constexpr int kNotifyDetails = 12;            // 0 / -1
constexpr int kNotifyCombinedPositions = 13;  // 0 / -1
constexpr int kNotifySubAccount = 15;         // index (0xFFFF: selection) / 0 or 1
constexpr int kNotifyMainAccount = 16;        // index (0xFFFF: selection) / 0 or 1
constexpr int kNotifySelection = 17;          // 0 / 0
constexpr int kNotifyOperationLogged = 18;    // 0 / the new log entry
constexpr int kNotifyRiskRecord = 19;         // 0 / index of the appended risk record
constexpr int kNotifyConnection = 20;         // connection number / state
constexpr int kNotifyLocatePosition = 21;     // position index / window not to tell
constexpr int kNotifyRunTasks = 23;           // the batch window to itself: run a pass
constexpr int kNotifySubscribe = 27;          // 0 / 0: recompute the quote subscription
constexpr int kNotifyQuote = 28;              // change bits / contract record
constexpr int kNotifyClosePage = 29;          // close the page's windows before a skin change
constexpr int kNotifyRebuildPage = 30;        // reopen the page from its file
constexpr int kNotifyContractSelected = 31;   // 0 / contract-selection record
constexpr int kNotifyMaxVolume = 32;          // 0 / max-volume record
constexpr int kNotifyRatesComplete = 33;      // 0 / 0: openable volumes to recompute
constexpr int kNotifyAutoOpenClose = 34;      // on / sending window
constexpr int kNotifyExchangeClock = 36;      // 0 / hhmmss
constexpr int kNotifyAutoExit = 37;           // 0 / 0
constexpr int kNotifySelectSubAccount = 38;   // 0 / sub-account number

// The program's own messages between its windows. Each lies in the receiving
// class's private range (WM_USER + 1002 ..): a dialog's own DM_ messages end at
// WM_USER + 2, and the platform's controls never receive these.
// Page frame requests, posted to the frame (lParam = the requesting window).
constexpr unsigned kFrameSplitTopBottom = 2026;  // WM_USER + 1002
constexpr unsigned kFrameSplitLeftRight = 2027;  // WM_USER + 1003
constexpr unsigned kFrameDetachOrDock = 2028;    // WM_USER + 1004
constexpr unsigned kFrameCloseWindow = 2029;     // WM_USER + 1005
constexpr unsigned kFrameChangeKindBase = 2030;  // + kind 1 .. 10: WM_USER + 1007 .. 1016
// Posted to a page window after its first layout (the same number as the
// frame's base above, to another class).
constexpr unsigned kWindowLaidOut = 2030;
// A speed test's result, from its worker thread to the network dialog
// (wParam = the server's row, lParam = milliseconds or -1).
constexpr unsigned kSpeedTestResultMessage = 2036;
// An order panel opens a selector after the press that asked for it is over
// (wParam = which: 0 the volumes, 1 the price words).
constexpr unsigned kPanelSelector = 2037;  // WM_USER + 1013
// What a screen reader asks the lightning panel about its painted book
// (wParam = cell: 0..11 the prices from the upper limit down, 12..23 their
// volumes, 24 and 25 the prices the buy and sell faces show; lParam = a
// BookCellReading in the panel's process). 1 when answered.
constexpr unsigned kPanelBookCell = 2038;  // WM_USER + 1014
struct BookCellReading {
    wchar_t text[32];
    int32_t left, top, right, bottom;  // the cell in the panel's client area
};
// The position details pop-up refills itself once a burst of position
// changes is over.
constexpr unsigned kDetailsRefill = 2039;  // WM_USER + 1015
// A list asks itself to pass its scroll state to its bars once the
// platform's handling of a message is over.
constexpr unsigned kListSync = 0x8000 + 0x1A0;  // WM_APP + 0x1A0

// WM_NOTIFY codes of the program's controls. Each reuses the number of the
// platform's notification it stands in for, so that nothing else reads it
// as another.
constexpr unsigned kTabSelectionChanged = static_cast<unsigned>(-551);      // TCN_SELCHANGE
constexpr unsigned kTabSelectedClickedAgain = static_cast<unsigned>(-552);  // TCN_SELCHANGING
constexpr int kListHotCellNotify = -158;  // LVN_GETINFOTIPW: the cell under the mouse
constexpr int kListButtonNotify = -20;    // NM_LDOWN: item, subitem, 1 down / 0 up

// Arguments of kNotifyPositions.
constexpr int kPositionsReplaced = 0xFFFF;  // list replaced or a position changed by a trade
constexpr int kPositionsFrozen = 1;         // frozen volumes changed
constexpr int kPositionsMargins = 2;        // margins changed
constexpr int kPositionsAverages = 6;       // averages of one position re-queried
