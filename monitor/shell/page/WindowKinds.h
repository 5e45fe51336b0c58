#pragma once
// The window kinds in one place: each kind's number (as page files store it),
// title, template, its item in the page menu's 引入 submenu, where its lists
// keep their column layouts, the context-menu commands it may use, and the
// constructors the program hands over (the shell never knows the windows'
// code). A kind without a constructor opens as the base window.
#include <functional>
#include <memory>

#include "shell/list/ColumnLayout.h"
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

// Context-menu commands by owner. A window's menu holds the page window's
// commands, the table window's and its kind's own, so no two owners share a
// number (checked where the kinds are listed).
struct CommandRange {
    int first;
    int last;
    constexpr bool Holds(int command) const { return command >= first && command <= last; }
    constexpr bool Meets(CommandRange other) const {
        return first <= other.last && other.first <= last;
    }
};
// 引入 (3 .. 8, 38 .. 41) and the page submenu (10 .. 13).
constexpr CommandRange kPageWindowCommands[] = {{3, 13}, {38, 41}};
// 列表栏目 (14 .. 16) and 导出数据 (42).
constexpr CommandRange kTableWindowCommands[] = {{14, 16}, {42, 42}};

// Each kind's own commands; an empty range (0, -1) for a kind with none.
constexpr CommandRange KindCommands(WindowKind kind) {
    switch (kind) {
        case WindowKind::Quotes:
            return {17, 20};  // 加入自选一..三, 删除
        case WindowKind::Orders:
            return {21, 28};  // 撤单, 改单, 按对价改单, 按挂价改单, and room
        case WindowKind::Positions:
            return {29, 32};  // the enabled quick closes
        case WindowKind::OrderPanel:
            return {33, 36};  // 一键下单 (36)
        case WindowKind::ClickLadder:
            return {36, 37};  // 一键下单, 居中
        case WindowKind::TradeDetails:
            return {43, 47};  // 修正持仓 (43), and room
        default:
            return {0, -1};
    }
}

struct WindowKindInfo {
    const wchar_t* title;
    int templateId;
    const wchar_t* bringCaption;  // its item in 引入, null when the submenu leaves it out
    int bringCommand;             // that item's context-menu command
    // Where the kind's lists keep their layouts, in the order the window
    // shows them; null past the last.
    const ColumnLayoutKey* columns[3];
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
