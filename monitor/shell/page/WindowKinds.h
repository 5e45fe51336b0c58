#pragma once
// The window kinds in one place: each kind's number (as page files store it),
// title, template and its item in the page menu's 引入 submenu, and the
// constructors the program hands over (the shell never knows the windows'
// code). A kind without a constructor opens as the base window.
#include <functional>
#include <memory>

#include "shell/page/PageFile.h"

class PageHost;
class PageWindow;

enum class WindowKind : int32_t {
    Blank = 0,
    Quotes = 1,
    Positions = 2,
    Orders = 3,
    TradeDetails = 4,
    OrderPanel = 5,
    ClickLadder = 6,
    SubAccounts = 7,
    MainAccounts = 8,
    RiskRecords = 9,
    Operations = 10,
};
static_assert(static_cast<int32_t>(WindowKind::Operations) == kLastWindowKind,
              "the last kind a page file stores");

constexpr int32_t KindNumber(WindowKind kind) {
    return static_cast<int32_t>(kind);
}

struct WindowKindInfo {
    const wchar_t* title;
    int templateId;
    const wchar_t* bringCaption;  // its item in 引入, null when the submenu leaves it out
    int bringCommand;             // that item's context-menu command
};
// Kinds 0 (blank) .. 10; a stored kind outside them is the blank window's.
const WindowKindInfo& KindInfo(int32_t kind);
inline const WindowKindInfo& KindInfo(WindowKind kind) {
    return KindInfo(KindNumber(kind));
}
// The kind a 引入 command brings, or -1 for another command.
int32_t KindOfBringCommand(int command);
// The kinds in the order the 引入 submenu lists them.
const WindowKind* BringMenuOrder(int* count);

using PageWindowMaker =
    std::function<std::unique_ptr<PageWindow>(PageHost&, PageNode&, const WindowSettings&)>;

struct WindowKindTable {
    PageWindowMaker makers[kLastWindowKind + 1];
    PageWindowMaker& operator[](WindowKind kind) { return makers[KindNumber(kind)]; }
};
