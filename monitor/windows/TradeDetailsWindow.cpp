/*
 * Shows the selected account's positions, orders and trades as three lists under tabs in one table
 * window. Each tab has its own buttons and radios, placed in the tab row. Pane 0 is the base's
 * orders list; the trade and position lists are added with their own indices, and only the
 * selected tab's list is shown. Kernel notifications update each table row by row when they can
 * and refill it otherwise. Buttons and double clicks cancel orders or force-close positions. For
 * the main account (id 0), cancels go to the sub-accounts' copies of its orders.
 */
#include "windows/TradeDetailsWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kernel/GbkWide.h"
#include "kernel/OrderDesk.h"
#include "kernel/TradingKernel.h"
#include "ledger/QuoteRules.h"
#include "model/FieldText.h"
#include "shell/controls/SkinnedControl.h"
#include "shell/page/WindowKinds.h"
#include "shell/skin/Skin.h"
#include "windows/ContractAnnouncement.h"
#include "windows/DontAskAgainDialog.h"
#include "windows/HandCancel.h"
#include "windows/MainAccountCopies.h"
#include "windows/PositionCorrectionDialog.h"
#include "windows/PositionDetailsPopup.h"

namespace {

constexpr int kTradeListId = 1134;
constexpr int kPositionListId = 1135;
constexpr int kCancelButton = 1027;
constexpr int kCancelAllButton = 1028;
constexpr int kForceCloseButton = 1029;
constexpr int kForceCloseAllButton = 1030;
constexpr int kDetailRadio = 1103;       // trades one by one
constexpr int kByContractRadio = 1104;   // trades summed by contract
constexpr int kAllOrdersRadio = 1105;    // the day's orders
constexpr int kCancellableRadio = 1106;  // those still cancellable
constexpr int kCommandExport = 42;
constexpr int kCommandCorrection = 43;
constexpr int kCommandAutosize = 15;
constexpr int kCommandRestoreDefaults = 16;
// The build fails unless the correction command is among the trade details kind's commands.
static_assert(KindCommands(WindowKind::TradeDetails).Holds(kCommandCorrection),
              "the trade details window's own command");

// The tabs, in their order, and the list each shows.
enum Tab { kPositionsTab = 0, kOrdersTab = 1, kTradesTab = 2 };
constexpr int kDetailColumn = 12;       // "明细" of the positions list
constexpr int kDetailColumnWidth = 76;  // while a main account is shown

// kButtonIds and kRadioIds pair index by index with their caption arrays.
constexpr int kButtonIds[4] = {kCancelButton, kCancelAllButton, kForceCloseButton,
                               kForceCloseAllButton};
const wchar_t* const kButtonCaptions[4] = {L"撤单", L"全部撤单", L"强平", L"全部强平"};
constexpr int kRadioIds[4] = {kDetailRadio, kByContractRadio, kAllOrdersRadio, kCancellableRadio};
const wchar_t* const kRadioCaptions[4] = {L"明细", L"按合约汇总", L"全部", L"可撤"};

// The controls of each tab, left to right.
const int kPositionsControls[] = {kForceCloseButton, kForceCloseAllButton};
// The order matters: LayoutControls places these left to right and stops at the first one that
// does not fit.
const int kOrdersControls[] = {kAllOrdersRadio, kCancellableRadio, kCancelButton, kCancelAllButton};
const int kTradesControls[] = {kDetailRadio, kByContractRadio};

constexpr int kGap = 4;
constexpr int kMinButtonWidth = 60;
constexpr int kCaptionPadding = 18;
constexpr int kRadioPadding = 24;  // the tick and its gap

const wchar_t kForceCloseNoSelection[] = L"请先选中需要强平的合约。按住 Ctrl 键可进行多选。  ";
const wchar_t kForceCloseFrozen[] = L"持仓被冻结，无法平仓。请先撤销未成交的平仓委托。  ";

std::wstring ConvertGbk(const char* text) {
    return WideFromGbk(text);
}

TableWindowSetup DetailsSetup() {
    const WindowKindInfo& kind = KindInfo(WindowKind::TradeDetails);
    // Column layout 1 of the kind belongs to the orders list. Layouts 0 and 2 are taken in the
    // constructor for positions and trades.
    TableWindowSetup setup{L"交易明细", L"交易明细", *kind.columns[1]};
    setup.tabs = {L"持仓", L"当日委托", L"当日成交"};
    // multiSelect lets cancel and force-close act on several selected rows at once.
    setup.multiSelect = true;
    return setup;
}

}  // namespace

TradeDetailsWindow::PositionsModel::PositionsModel(const PositionTable& table,
                                                   const bool& mainShown)
    : InkedTableModel<PositionTable>(table, kPositionColumnCount, PositionColumnName),
      mainShown_(mainShown) {}

std::wstring TradeDetailsWindow::PositionsModel::Cell(int row, int column) const {
    // The detail column is not taken from the table. It reads the same link text on every valid
    // row, but only while mainShown_ is true.
    if (column == kDetailColumn) {
        return mainShown_ && row >= 0 && row < RowCount() ? L"点击查看" : L"";
    }
    return InkedTableModel<PositionTable>::Cell(row, column);
}

// The position table looks contracts up through the currently selected account, by way of
// Contract.
TradeDetailsWindow::TradeDetailsWindow(PageHost& host, PageNode& node,
                                       const WindowSettings& settings, TradingKernel& kernel)
    : TableWindow(host, node, settings, kernel, orderModel_, DetailsSetup()),
      orderTable_(ConvertGbk),
      orderModel_(orderTable_, kOrderColumnCount, OrderColumnName),
      tradeModel_(tradeTable_, kTradeColumnCount, TradeColumnName),
      positionTable_(ConvertGbk, [this](const char* instrument) { return Contract(instrument); }),
      positionModel_(positionTable_, mainShown_) {
    const WindowKindInfo& kind = KindInfo(WindowKind::TradeDetails);
    // AddList returns the pane indices kept as tradeList_ and positionList_. Pane 0 stays the
    // orders list that the base was given.
    tradeList_ = AddList(tradeModel_, *kind.columns[2], kTradeListId);
    positionList_ = AddList(positionModel_, *kind.columns[0], kPositionListId);
    // The lists are made with the tab's one shown.
    const int tab = State().selectedTab;
    ShowList(tab == kOrdersTab ? 0 : tab == kTradesTab ? tradeList_ : positionList_);
}

TradeDetailsWindow::~TradeDetailsWindow() {
    Close();  // while the tables are still there for the lists to ask
}

bool TradeDetailsWindow::OnInitDialog() {
    // The controls first: the base lays the window out, and them with it.
    for (int i = 0; i < 4; ++i) {
        // Each pass makes one button and one radio. Their ids come from the tables and their size
        // is zero until LayoutControls places them.
        buttons_[i].Attach(CreateWindowExW(
            0, L"BUTTON", kButtonCaptions[i], WS_CHILD | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0, 0, 0,
            0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonIds[i])),
            GetModuleHandleW(nullptr), nullptr));
        // Plain radios checked by the window: two pairs among other controls.
        radios_[i].Attach(CreateWindowExW(
            0, L"BUTTON", kRadioCaptions[i], WS_CHILD | WS_CLIPSIBLINGS | BS_RADIOBUTTON, 0, 0, 0,
            0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRadioIds[i])),
            GetModuleHandleW(nullptr), nullptr));
    }
    // Each pair is checked within its own id range. One range covering all four radios would leave
    // only one of them checked.
    CheckRadioButton(hwnd, kDetailRadio, kByContractRadio, kDetailRadio);
    CheckRadioButton(hwnd, kAllOrdersRadio, kCancellableRadio, kAllOrdersRadio);
    TableWindow::OnInitDialog();
    // ShowTab shows the selected tab's list and places that tab's controls.
    ShowTab(Tabs().Selected());
    return false;
}

void TradeDetailsWindow::ApplyFonts() {
    HFONT font = CurrentSkin().text.Get();
    for (int i = 0; i < 4; ++i) {
        SendMessageW(buttons_[i].Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(radios_[i].Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    TableWindow::ApplyFonts();
}

bool TradeDetailsWindow::IsMain() const {
    // Id 0 marks the main account.
    return kernel.selectedAccount != nullptr && kernel.selectedAccount->id == 0;
}

const ContractRecord* TradeDetailsWindow::Contract(const char* instrument) const {
    return ContractOfAccount(kernel, kernel.selectedAccount, instrument);
}

void TradeDetailsWindow::FillModel() {
    FillOrderTable();
    FillTradeTable();
    FillPositionTable();
}

void TradeDetailsWindow::FillOrderTable() {
    const AccountNode* account = kernel.selectedAccount;
    // The checked radio chooses the view: Cancellable when the cancellable radio is checked, Today
    // otherwise. With no account selected, a null list is passed.
    orderTable_.Fill(account != nullptr ? &account->orders : nullptr,
                     IsDlgButtonChecked(hwnd, kCancellableRadio) == BST_CHECKED
                         ? OrderTab::Cancellable
                         : OrderTab::Today);
}

void TradeDetailsWindow::FillTradeTable() {
    const AccountNode* account = kernel.selectedAccount;
    tradeTable_.Fill(account != nullptr ? &account->trades : nullptr,
                     IsDlgButtonChecked(hwnd, kByContractRadio) == BST_CHECKED
                         ? TradeView::ByContract
                         : TradeView::Detail);
}

void TradeDetailsWindow::FillPositionTable() {
    const AccountNode* account = kernel.selectedAccount;
    positionTable_.Fill(account != nullptr ? &account->positions : nullptr);
    // mainShown_ is recorded here. PositionsModel reads it for the detail column, and
    // OnPositionsChanged compares it to notice a switch between main and sub-account.
    mainShown_ = IsMain();
    // Never saved: the positions window reads the same layout.
    if (Pane(positionList_).List() != nullptr) {
        // The detail column is forced to 76 wide for the main account and to 0, which hides it,
        // for a sub-account.
        Pane(positionList_)
            .List()
            ->ImposeColumnWidth(kDetailColumn, mainShown_ ? kDetailColumnWidth : 0);
    }
}

void TradeDetailsWindow::FillOrders() {
    // Each FillX does nothing until its list exists; then it reloads its table and shows all rows.
    if (Pane(0).List() != nullptr) {
        FillOrderTable();
        Pane(0).ShowRows(-1);
    }
}

void TradeDetailsWindow::FillTrades() {
    if (Pane(tradeList_).List() != nullptr) {
        FillTradeTable();
        Pane(tradeList_).ShowRows(-1);
    }
}

void TradeDetailsWindow::FillPositions() {
    if (Pane(positionList_).List() != nullptr) {
        FillPositionTable();
        Pane(positionList_).ShowRows(-1);
    }
}

void TradeDetailsWindow::OnOrdersChanged(int index) {
    const AccountNode* account = kernel.selectedAccount;
    if (Pane(0).List() == nullptr) {
        return;
    }
    // A negative index, or no selected account, means the whole list is reloaded.
    if (index < 0 || account == nullptr) {
        FillOrders();
        return;
    }
    // The row is taken before Update, so a rewrite repaints the row the order was on.
    const int row = orderTable_.RowOfItem(index);
    switch (orderTable_.Update(account->orders, index)) {
        case OrderTable::RowChange::Removed:
            Pane(0).ShowRows(-1);
            break;
        case OrderTable::RowChange::Rewritten:
            Pane(0).RepaintRow(row);
            break;
        case OrderTable::RowChange::None:
            break;
    }
}

void TradeDetailsWindow::OnTradesChanged(int index) {
    const AccountNode* account = kernel.selectedAccount;
    if (Pane(tradeList_).List() == nullptr) {
        return;
    }
    if (index < 0 || account == nullptr) {
        FillTrades();
        return;
    }
    // Append reports one of four outcomes: a row inserted at the top, a list to rebuild, one row
    // rewritten (with update.row), or no change.
    const TradeTable::Update update = tradeTable_.Append(account->trades, index);
    switch (update.change) {
        case TradeTable::Change::Inserted:
            Pane(tradeList_).RowInsertedAtTop();
            break;
        case TradeTable::Change::Rebuilt:
            Pane(tradeList_).ShowRows(-1);
            break;
        case TradeTable::Change::Rewritten:
            Pane(tradeList_).RepaintRow(update.row);
            break;
        case TradeTable::Change::None:
            break;
    }
}

void TradeDetailsWindow::OnPositionsChanged(int change, int index) {
    const AccountNode* account = kernel.selectedAccount;
    if (Pane(positionList_).List() == nullptr) {
        return;
    }
    // A trade may have made a new position: the list is read anew.
    if (account == nullptr || change == kPositionsReplaced || change == -1 ||
        mainShown_ != IsMain()) {
        FillPositions();
        return;
    }
    for (int row :
         positionTable_.Update(account->positions, index, PositionCellsOfNotification(change))) {
        Pane(positionList_).RepaintRow(row);
    }
}

void TradeDetailsWindow::OnQuoteChanged(int bits, const ContractRecord& contract) {
    const AccountNode* account = kernel.selectedAccount;
    if (Pane(positionList_).List() == nullptr || account == nullptr ||
        (bits & kQuoteLastChanged) == 0) {
        return;
    }
    for (int row :
         positionTable_.QuoteChanged(account->positions, FieldText(contract.instrument).c_str())) {
        Pane(positionList_).RepaintRow(row);
    }
}

void TradeDetailsWindow::OnLocatePosition(int index) {
    // A position not in the table gives a negative row, and nothing scrolls.
    const int row = positionTable_.RowOfItem(index);
    if (Pane(positionList_).List() != nullptr && row >= 0) {
        Pane(positionList_).List()->EnsureVisible(row, false);
    }
}

void TradeDetailsWindow::OnTabChanged(int tab) {
    ShowTab(tab);
}

void TradeDetailsWindow::ShowTab(int tab) {
    // Pane 0 is the orders list. Relayout then places the new tab's controls.
    ShowList(tab == kOrdersTab ? 0 : tab == kTradesTab ? tradeList_ : positionList_);
    Relayout();
}

void TradeDetailsWindow::LayoutControls(const RECT& /*client*/, int tabLeft, RECT* /*listArea*/) {
    const int tab = Tabs().Selected();
    const int* shown = tab == kOrdersTab   ? kOrdersControls
                       : tab == kTradesTab ? kTradesControls
                                           : kPositionsControls;
    // The orders tab shows four controls and the other tabs show two, matching the lengths of the
    // shown arrays.
    const int count = tab == kOrdersTab ? 4 : 2;
    const int tabHeight = CurrentSkin().metrics.topTabHeight;
    // Control height is the tab height minus 2, kept between 16 and 22. A 30-pixel tab gives 22
    // and a 17-pixel tab gives 16.
    const int height = std::max(16, std::min(tabHeight - 2, 22));
    HFONT font = CurrentSkin().text.Get();
    HDC dc = GetDC(hwnd);
    // Captions are measured in the skin font, or in the stock GUI font when the skin has none.
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    int x = kGap;
    for (int id : kButtonIds) {
        // All eight controls are hidden first, so only the current tab's controls are shown again
        // below.
        ShowWindow(GetDlgItem(hwnd, id), SW_HIDE);
    }
    for (int id : kRadioIds) {
        ShowWindow(GetDlgItem(hwnd, id), SW_HIDE);
    }
    for (int i = 0; i < count; ++i) {
        HWND control = GetDlgItem(hwnd, shown[i]);
        wchar_t caption[32] = {};
        GetWindowTextW(control, caption, 32);
        SIZE size = {};
        GetTextExtentPoint32W(dc, caption, lstrlenW(caption), &size);
        // The radio ids 1103..1106 lie above every button id, so the id alone tells a radio from a
        // button.
        const bool radio = shown[i] >= kDetailRadio;
        const int width =
            radio ? static_cast<int>(size.cx) + kRadioPadding
                  : std::max(kMinButtonWidth, static_cast<int>(size.cx) + kCaptionPadding);
        // The later controls of the tab stay hidden.
        if (x + width > tabLeft - kGap) {
            break;  // the tab row comes first
        }
        // Each control is centred vertically in the tab row.
        SetWindowPos(control, nullptr, x, (tabHeight - height) / 2, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        x += width + kGap;
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

std::wstring TradeDetailsWindow::ExportName(int list) const {
    const AccountNode* account = kernel.selectedAccount;
    std::wstring key;
    if (account != nullptr) {
        // The main account is named by its code and a sub-account by its id. Sub-account 7's
        // trades, for example, export as 7_当日成交.
        key = account->id == 0 ? WideFromGbk(FieldText(account->code).c_str())
                               : std::to_wstring(account->id);
    }
    const wchar_t* what = list == 0 ? L"_当日委托" : list == tradeList_ ? L"_当日成交" : L"_持仓";
    return key + what;
}

void TradeDetailsWindow::FocusList() {
    if (List() != nullptr) {
        SetFocus(List()->Handle());
    }
}

void TradeDetailsWindow::OnCellClick(int row, int column) {
    const AccountNode* account = kernel.selectedAccount;
    if (account == nullptr || row < 0) {
        return;
    }
    if (ShownList() == positionList_) {
        // Each row maps to a record index, which is checked against the account's current list
        // before use.
        const int index = positionTable_.ItemOf(row);
        if (index < 0 || index >= account->positions.Size()) {
            return;
        }
        const PositionRecord& position = account->positions[index];
        // On the main account, the detail column opens the shared position details pop-up instead
        // of announcing the position.
        if (column == kDetailColumn && IsMain()) {
            if (PositionDetailsPopup* popup = PositionDetailsPopup::Shared()) {
                popup->ShowPosition(kernel, hwnd, *account, position.instrument,
                                    position.direction);
            }
            return;
        }
        AnnouncePosition(kernel, *this, position, Contract(position.instrument), false);
    } else if (ShownList() == tradeList_) {
        const int index = tradeTable_.ItemOf(row);
        if (index >= 0 && index < account->trades.Size()) {
            const char* instrument = account->trades[index].instrument;
            AnnounceContract(kernel, *this, Contract(instrument), instrument);
        }
    } else {
        const int index = orderTable_.ItemOf(row);
        if (index >= 0 && index < account->orders.Size()) {
            const char* instrument = account->orders[index].instrument;
            AnnounceContract(kernel, *this, Contract(instrument), instrument);
        }
    }
}

void TradeDetailsWindow::OnRowDoubleClick(int row) {
    AccountNode* account = kernel.selectedAccount;
    if (account == nullptr || row < 0) {
        return;
    }
    if (ShownList() == positionList_) {
        const int index = positionTable_.ItemOf(row);
        if (index >= 0 && index < account->positions.Size()) {
            const PositionRecord& position = account->positions[index];
            AnnouncePosition(kernel, *this, position, Contract(position.instrument), true);
        }
        return;
    }
    // Only the orders list cancels on a double click; a double click on the trades list does
    // nothing.
    if (ShownList() != 0) {
        return;
    }
    const int index = orderTable_.ItemOf(row);
    if (index < 0 || index >= account->orders.Size() || !CanSendCancel(account->orders[index])) {
        return;
    }
    // For the main account, CancelCopies asks for confirmation once and cancels the sub-accounts'
    // copies.
    if (IsMain()) {
        CancelCopies({index}, false);
        FocusList();
        return;
    }
    const HandCancel cancel(kernel, hwnd);
    // Cancellability is checked again after the question, since the order may have changed while
    // the question was open.
    if (cancel.Confirm() && CanSendCancel(account->orders[index])) {
        cancel.One(account->orders[index]);
    }
    FocusList();
}

void TradeDetailsWindow::CancelSelected() {
    Activate();
    AccountNode* account = kernel.selectedAccount;
    if (account == nullptr) {
        return;
    }
    const std::vector<int> rows = Pane(0).SelectedRows();
    if (rows.empty()) {
        // The no-selection message appears only when there are rows that could be selected.
        if (orderTable_.RowCount() > 0) {
            MessageBoxW(hwnd, kCancelNoSelection, L"提示", MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
        }
        return;
    }
    // The items first: a cancel's answer may refill the table under the loop.
    std::vector<int> items;
    for (int row : rows) {
        items.push_back(orderTable_.ItemOf(row));
    }
    if (IsMain()) {
        CancelCopies(items, false);
    } else {
        const HandCancel cancel(kernel, hwnd);
        if (cancel.Confirm()) {
            cancel.Tell(cancel.Orders(account->orders, items));
        }
    }
    FocusList();
}

void TradeDetailsWindow::CancelCopies(const std::vector<int>& mainOrders, bool confirmed) {
    // A selected account is required here. Both callers check for one before calling.
    const AccountNode& main = *kernel.selectedAccount;
    const HandCancel cancel(kernel, hwnd);
    if (!confirmed && !cancel.Confirm()) {
        return;
    }
    HandCancel::Outcome outcome;
    for (int index : mainOrders) {
        // An index out of range, or a main order that cannot be cancelled, counts as refused.
        if (index < 0 || index >= main.orders.Size() || !CanSendCancel(main.orders[index])) {
            ++outcome.refused;
            continue;
        }
        // The main account's own record is never sent: the sub-accounts' orders are.
        bool sent = false;
        for (const OrderCopy& copy :
             CopiesOfMainOrder(kernel.subAccounts, main, main.orders[index])) {
            const OrderRecord& order = copy.account->orders[copy.index];
            if (!CanSendCancel(order)) {
                continue;
            }
            // A failed send stops the whole run. The outcome counted so far is still reported
            // below.
            if (!cancel.One(order)) {
                outcome.stopped = true;
                break;
            }
            sent = true;
        }
        if (outcome.stopped) {
            break;
        }
        // A main order counts as cancelled when at least one copy was sent, and as refused
        // otherwise.
        ++(sent ? outcome.cancelled : outcome.refused);
    }
    cancel.Tell(outcome);
}

void TradeDetailsWindow::CancelAll() {
    Activate();
    AccountNode* account = kernel.selectedAccount;
    if (account == nullptr) {
        return;
    }
    // The main account's cancel-all is refused with a message.
    if (account->id == 0) {
        MessageBoxW(hwnd, kMainAccountCancelRefusal, L"错误", MB_OK | MB_ICONERROR);
        FocusList();
        return;
    }
    // Asked whatever "DirectCancelOrder" says: it takes every order.
    if (MessageBoxW(hwnd, L"撤销全部委托？  ", L"确认", MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) !=
        IDYES) {
        return;
    }
    const HandCancel cancel(kernel, hwnd);
    RecordList<OrderRecord>& orders = account->orders;
    // SideCancelSteps gives each order's step. Marked-only steps are flagged as cancel submitted
    // without sending; the first send that fails stops the remaining steps.
    for (const SideCancelStep& step : SideCancelSteps(orders, CancelSide::All)) {
        if (step.markOnly) {
            OrderDesk::MarkCancelSubmitted(orders[step.index]);
            continue;
        }
        if (!cancel.One(orders[step.index])) {
            break;
        }
    }
    FocusList();
}

void TradeDetailsWindow::ForceClose(bool all) {
    Activate();
    AccountNode* account = kernel.selectedAccount;
    if (account == nullptr || kernel.orderDesk == nullptr) {
        return;
    }
    std::vector<int> items;
    if (all) {
        // Every position is taken, last index first.
        for (int i = account->positions.Size() - 1; i >= 0; --i) {
            items.push_back(i);
        }
    } else {
        const std::vector<int> rows = Pane(positionList_).SelectedRows();
        if (rows.empty()) {
            if (positionTable_.RowCount() > 0) {
                MessageBoxW(hwnd, kForceCloseNoSelection, L"提示", MB_OK | MB_ICONINFORMATION);
            }
            FocusList();
            return;
        }
        for (int row : rows) {
            items.push_back(positionTable_.ItemOf(row));
        }
    }
    const bool main = account->id == 0;
    const wchar_t* question =
        all ? (main ? L"以涨停或跌停价强平所有持仓？\n\n注意：该操作对全部子账号生效。"
                    : L"以涨停或跌停价强平所有持仓？\n\n如需指定价格，可双击持仓后在下单区修改。")
            : (main ? L"以涨停或跌停价将选中的合约强平？\n\n注意：该操作对全部子账号生效。"
                    : L"以涨停或跌停价将选中的合约强平？\n\n如需指定价格，可双击持仓后在下单区修改"
                      L"。");
    const KernelSettings& settings = kernel.Settings();
    // When the matching setting is already set, no question is asked. Otherwise the question goes
    // to ConfirmOrStopAsking together with the name of that setting.
    const bool told = (all ? settings.noForceCloseAllNotify : settings.noForceCloseNotify) != 0;
    if (!told && !ConfirmOrStopAsking(hwnd, kernel, question,
                                      all ? "NoForceCloseAllNotify" : "NoForceCloseNotify")) {
        FocusList();
        return;
    }
    const ForceClosePlan plan = PlanForceClose(*account, items, kernel.subAccounts);
    // Confirmed as a whole above: no question per order.
    const int32_t noConfirm = kernel.SetNoConfirmForNow(1);
    for (const ForceCloseOrder& order : plan.orders) {
        const std::string instrument =
            FieldText(order.account->positions[order.position].instrument);
        kernel.orderDesk->PlaceOrder(order.account, instrument.c_str(), order.direction,
                                     order.offset, order.priceWord, order.volume, order.hedge);
    }
    kernel.SetNoConfirmForNow(noConfirm);
    // A nonzero frozen count in the plan is reported once, after the planned orders were placed.
    if (plan.frozen > 0) {
        MessageBoxW(hwnd, kForceCloseFrozen, L"失败", MB_OK | MB_ICONERROR);
    }
    FocusList();
}

bool TradeDetailsWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    // The radios over the window's own background, in the skin's ink.
    LRESULT colour = 0;
    if (SkinControlColour(message, wParam, &colour)) {
        *result = static_cast<INT_PTR>(colour);
        return true;
    }
    return TableWindow::OnMessage(message, wParam, lParam, result);
}

bool TradeDetailsWindow::OnCommand(int id, int code, HWND control) {
    // Only clicks that come from a control are handled here. Commands with a null control go to
    // the base.
    if (code == BN_CLICKED && control != nullptr) {
        switch (id) {
            case kCancelButton:
                CancelSelected();
                return true;
            case kCancelAllButton:
                CancelAll();
                return true;
            case kForceCloseButton:
                ForceClose(false);
                return true;
            case kForceCloseAllButton:
                ForceClose(true);
                return true;
            case kDetailRadio:
            case kByContractRadio:
                // The radios are plain BS_RADIOBUTTON, which do not check themselves, so the
                // window checks the clicked one before refilling its list.
                CheckRadioButton(hwnd, kDetailRadio, kByContractRadio, id);
                FillTrades();
                return true;
            case kAllOrdersRadio:
            case kCancellableRadio:
                CheckRadioButton(hwnd, kAllOrdersRadio, kCancellableRadio, id);
                FillOrders();
                return true;
            default:
                break;
        }
    }
    return TableWindow::OnCommand(id, code, control);
}

void TradeDetailsWindow::BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) {
    bool onList = false;
    for (int list = 0; list < ListCount(); ++list) {
        // The window's own menu appears only when the click was on one of its lists.
        onList = onList || (clicked != nullptr && clicked == Pane(list).Handle());
    }
    if (!onList) {
        TableWindow::BuildContextMenu(menu, clicked, screenPoint);
        return;
    }
    AppendMenuW(menu, MF_STRING, kCommandExport, L"导出数据 (&O)");
    AppendMenuW(menu, MF_STRING, kCommandCorrection, L"修正持仓 (&P)");
    HMENU columns = CreatePopupMenu();
    AppendMenuW(columns, MF_STRING, kCommandAutosize, L"自动调整列宽 (&A)");
    AppendMenuW(columns, MF_STRING, kCommandRestoreDefaults, L"恢复默认 (&D)");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(columns), L"列表栏目 (&L)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // PageWindow's entries are appended directly after the separator, bypassing TableWindow's
    // BuildContextMenu.
    PageWindow::BuildContextMenu(menu, clicked, screenPoint);
}

void TradeDetailsWindow::OnContextCommand(HWND clicked, int command) {
    if (command == kCommandCorrection) {
        // Position correction is handled here. Export and the column commands go to the base.
        RunPositionCorrection(hwnd, kernel);
        return;
    }
    TableWindow::OnContextCommand(clicked, command);
}
