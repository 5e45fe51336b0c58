/*
 * Shows the selected account's orders in a two-tab table and turns the window's buttons and its
 * list's context menu into cancel and re-price actions. table_ is filled from the account's order
 * list, and the model wraps it for the base TableWindow. Order changes arrive through
 * OnOrdersChanged, which either refills everything or updates a single row. Each cancel or
 * re-price first passes MayCancel. Cancels go through HandCancel; re-prices are queued as tasks on
 * the kernel's order desk and then started.
 */
#include "windows/OrdersWindow.h"

#include <cstdio>

#include "kernel/GbkWide.h"
#include "kernel/OrderDesk.h"
#include "kernel/TradingKernel.h"
#include "shell/page/WindowKinds.h"
#include "shell/skin/Skin.h"
#include "windows/ContractAnnouncement.h"
#include "windows/HandCancel.h"

namespace {

// Buttons and context-menu commands.
constexpr int kCancelButton = 1027;
constexpr int kModifyButton = 1028;
constexpr int kOppositeButton = 1029;
constexpr int kQueueButton = 1030;
constexpr int kCancelBuyButton = 1040;
constexpr int kCancelSellButton = 1041;
constexpr int kCancelAllButton = 1042;
constexpr int kCommandCancel = 21;
constexpr int kCommandModify = 22;
constexpr int kCommandOpposite = 23;
constexpr int kCommandQueue = 24;
// Checks at compile time that the orders kind's command set holds kCommandCancel and
// kCommandQueue; the two ids between them are not checked.
static_assert(KindCommands(WindowKind::Orders).Holds(kCommandCancel) &&
                  KindCommands(WindowKind::Orders).Holds(kCommandQueue),
              "the orders window's own commands");

std::wstring ConvertGbk(const char* text) {
    return WideFromGbk(text);
}

// The tab order matters: FillModel reads selected tab 1 as the day's orders and every other index
// as the cancellable ones. multiSelect lets CancelSelected and Reprice act on several rows at
// once.
TableWindowSetup OrdersSetup() {
    TableWindowSetup setup{L"委托", L"委托", *KindInfo(WindowKind::Orders).columns[0]};
    setup.tabs = {L"可撤", L"当日委托"};
    setup.multiSelect = true;
    return setup;
}

}  // namespace

// The base is handed model_ before any member is built, and model_ is given table_. The header
// declares table_ before model_, and that order must stay so the table exists when the model is
// constructed.
OrdersWindow::OrdersWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                           TradingKernel& kernel)
    : TableWindow(host, node, settings, kernel, model_, OrdersSetup()),
      table_(ConvertGbk),
      model_(table_, kOrderColumnCount, OrderColumnName) {}

OrdersWindow::~OrdersWindow() {
    Close();  // while the table is still there for the list to ask
}

bool OrdersWindow::OnInitDialog() {
    static const int topIds[ActionButtons::kTop] = {kCancelButton, kModifyButton, kOppositeButton,
                                                    kQueueButton};
    static const wchar_t* const topCaptions[ActionButtons::kTop] = {L"撤单", L"改单", L"按对价改单",
                                                                    L"按挂价改单"};
    static const int sideIds[ActionButtons::kSide] = {kCancelBuyButton, kCancelSellButton,
                                                      kCancelAllButton};
    static const wchar_t* const sideCaptions[ActionButtons::kSide] = {L"撤买", L"撤卖", L"全撤"};
    // The buttons first: the base lays the window out, and them with it.
    buttons_.Create(hwnd, topIds, topCaptions, sideIds, sideCaptions);
    return TableWindow::OnInitDialog();
}

void OrdersWindow::ApplyFonts() {
    buttons_.SetFont(CurrentSkin().text.Get());
    TableWindow::ApplyFonts();
}

void OrdersWindow::LayoutControls(const RECT& client, int tabLeft, RECT* listArea) {
    buttons_.Place(client, tabLeft, CurrentSkin().metrics.topTabHeight, true, listArea);
}

const RecordList<OrderRecord>* OrdersWindow::Orders() const {
    return kernel.selectedAccount != nullptr ? &kernel.selectedAccount->orders : nullptr;
}

void OrdersWindow::FillModel() {
    table_.Fill(Orders(), Tabs().Selected() == 1 ? OrderTab::Today : OrderTab::Cancellable);
}

void OrdersWindow::Refill() {
    if (List() == nullptr) {
        return;
    }
    FillModel();
    ShowRows();
}

void OrdersWindow::OnTabChanged(int /*tab*/) {
    Refill();
}

// A negative index, or no selected account, means the whole list changed, so the table is rebuilt.
// Otherwise only that order goes to the table, which reports what became of its row.
void OrdersWindow::OnOrdersChanged(int index) {
    const RecordList<OrderRecord>* orders = Orders();
    if (List() == nullptr) {
        return;
    }
    if (index < 0 || orders == nullptr) {
        Refill();
        return;
    }
    // The row is taken before Update, so the repaint targets the row the item had when the change
    // arrived.
    const int row = table_.RowOfItem(index);
    switch (table_.Update(*orders, index)) {
        // A removed row shifts the rows below it, so all rows are shown again; a rewritten row
        // only needs its own repaint.
        case OrderTable::RowChange::Removed:
            ShowRows();
            break;
        case OrderTable::RowChange::Rewritten:
            RepaintRow(row);
            break;
        case OrderTable::RowChange::None:
            break;
    }
}

// The index is checked against the current list size, since the table's item numbers come from its
// last fill. A click announces the order's contract, looked up on the selected account by
// instrument.
void OrdersWindow::OnRowClick(int row) {
    const RecordList<OrderRecord>* orders = Orders();
    const int index = table_.ItemOf(row);
    if (orders == nullptr || index < 0 || index >= orders->Size()) {
        return;
    }
    const OrderRecord& order = (*orders)[index];
    AnnounceContract(kernel, *this, FindContract(*kernel.selectedAccount, order.instrument),
                     order.instrument);
}

int OrdersWindow::Box(const wchar_t* text, const wchar_t* caption, UINT flags) {
    return MessageBoxW(hwnd, text, caption, flags);
}

void OrdersWindow::FocusList() {
    if (List() != nullptr) {
        SetFocus(List()->Handle());
    }
}

// With no account it fails silently. An account with id 0 is refused with a message box, and the
// focus goes back to the list.
bool OrdersWindow::MayCancel() {
    if (kernel.selectedAccount == nullptr) {
        return false;
    }
    if (kernel.selectedAccount->id == 0) {
        Box(kMainAccountCancelRefusal, L"错误", MB_OK | MB_ICONERROR);
        FocusList();
        return false;
    }
    return true;
}

bool OrdersWindow::CancelOne(const OrderRecord& order) {
    return HandCancel(kernel, hwnd).One(order);
}

// CanSendCancel is checked both before and after HandCancel's confirmation, since the order's
// state can change while the box is open. Either failure, or a declined confirmation, ends without
// cancelling.
void OrdersWindow::OnRowDoubleClick(int row) {
    const int index = table_.ItemOf(row);
    if (index < 0 || !MayCancel()) {
        return;
    }
    const RecordList<OrderRecord>& orders = kernel.selectedAccount->orders;
    if (index >= orders.Size() || !CanSendCancel(orders[index])) {
        return;
    }
    if (!HandCancel(kernel, hwnd).Confirm() || !CanSendCancel(orders[index])) {
        FocusList();
        return;
    }
    CancelOne(orders[index]);
    FocusList();
}

// Activates the window first. With no selected rows it tells the administrator only when the table
// has rows; an empty table returns silently.
void OrdersWindow::CancelSelected() {
    Activate();
    if (!MayCancel()) {
        return;
    }
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        if (table_.RowCount() > 0) {
            Box(kCancelNoSelection, L"提示", MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
        }
        return;
    }
    const HandCancel cancel(kernel, hwnd);
    if (!cancel.Confirm()) {
        return;
    }
    // The items first: a cancel's answer may refill the table under the loop.
    std::vector<int> items;
    for (int row : rows) {
        items.push_back(table_.ItemOf(row));
    }
    cancel.Tell(cancel.Orders(kernel.selectedAccount->orders, items));
    FocusList();
}

// Asks first unless the directCancelOrder setting is nonzero. The question is picked by the side's
// integer value, so the three questions must stay in the order of the CancelSide values.
void OrdersWindow::CancelSide(::CancelSide side) {
    if (!MayCancel()) {
        return;
    }
    static const wchar_t* const questions[] = {L"撤销所有买入委托？  ", L"撤销所有卖出委托？  ",
                                               L"撤销全部委托？  "};
    if (kernel.Settings().directCancelOrder == 0 &&
        Box(questions[static_cast<int>(side)], L"确认", MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) !=
            IDYES) {
        return;
    }
    RecordList<OrderRecord>& orders = kernel.selectedAccount->orders;
    // SideCancelSteps decides per order. A markOnly step only marks the order as cancel-submitted
    // through OrderDesk and sends nothing. The first cancel that CancelOne reports refused stops
    // the loop, leaving the later orders untouched.
    for (const SideCancelStep& step : SideCancelSteps(orders, side)) {
        if (step.markOnly) {
            OrderDesk::MarkCancelSubmitted(orders[step.index]);
            continue;
        }
        if (!CancelOne(orders[step.index])) {
            break;
        }
    }
    FocusList();
}

// queuePrice picks the queue price, otherwise the opposite price. It asks first unless
// directModifyOrder is nonzero. An empty task list means none of the selected orders could be
// cancelled.
void OrdersWindow::Reprice(bool queuePrice) {
    Activate();
    // A main account's orders are its sub-accounts' copies: not re-priced here.
    if (kernel.orderDesk == nullptr || !MayCancel()) {
        return;
    }
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        Box(L"请先选中要改价的委托，按住 Ctrl 键可进行多选。  ", L"提示",
            MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (kernel.Settings().directModifyOrder == 0) {
        const wchar_t* question = queuePrice ? L"撤销选中委托，并将剩余数量按挂单价重新下单？  "
                                             : L"撤销选中委托，并将剩余数量按对手价重新下单？  ";
        if (Box(question, L"确认", MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) != IDYES) {
            return;
        }
    }
    std::vector<int> indices;
    for (int row : rows) {
        indices.push_back(table_.ItemOf(row));
    }
    const std::vector<TaskRecord> tasks =
        RepriceTasks(*kernel.selectedAccount, indices, queuePrice);
    if (tasks.empty()) {
        Box(L"所选委托处于不可撤单状态。", L"提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Every task is queued before StartTasks runs, so the desk starts with the whole batch. Only
    // kTaskCancelHandOver tasks are logged, one entry per order found by its number, with the
    // label converted to GBK.
    for (const TaskRecord& task : tasks) {
        kernel.orderDesk->Tasks().QueueTask(task);
    }
    for (const TaskRecord& task : tasks) {
        if (task.type == kTaskCancelHandOver) {
            if (const OrderRecord* order = FindOrder(*kernel.selectedAccount, task.orderNumber)) {
                kernel.LogOperation(GbkFromWide(L"改单").c_str(), order);
            }
        }
    }
    kernel.orderDesk->StartTasks();
}

// Only BN_CLICKED from a control counts as a button press; commands with a null control and all
// other ids go to the base. The modify button only activates the window.
bool OrdersWindow::OnCommand(int id, int code, HWND control) {
    if (code == BN_CLICKED && control != nullptr) {
        switch (id) {
            case kCancelButton:
                CancelSelected();
                return true;
            case kModifyButton:
                Activate();
                return true;
            case kOppositeButton:
                Reprice(false);
                return true;
            case kQueueButton:
                Reprice(true);
                return true;
            case kCancelBuyButton:
                CancelSide(CancelSide::Buy);
                return true;
            case kCancelSellButton:
                CancelSide(CancelSide::Sell);
                return true;
            case kCancelAllButton:
                CancelSide(CancelSide::All);
                return true;
            default:
                break;
        }
    }
    return TableWindow::OnCommand(id, code, control);
}

void OrdersWindow::BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) {
    if (List() != nullptr && clicked == List()->Handle()) {
        AppendMenuW(menu, MF_STRING, kCommandCancel, L"撤单 (&C)");
        AppendMenuW(menu, MF_STRING, kCommandModify, L"改单 (&E)");
        AppendMenuW(menu, MF_STRING, kCommandOpposite, L"按对价改单 (&D)");
        AppendMenuW(menu, MF_STRING, kCommandQueue, L"按挂价改单 (&W)");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    TableWindow::BuildContextMenu(menu, clicked, screenPoint);
}

// This uses the same list test as BuildContextMenu, and each command runs its button's action.
// Other commands, or clicks elsewhere, go to the base.
void OrdersWindow::OnContextCommand(HWND clicked, int command) {
    if (List() != nullptr && clicked == List()->Handle()) {
        switch (command) {
            case kCommandCancel:
                CancelSelected();
                return;
            case kCommandModify:
                Activate();
                return;
            case kCommandOpposite:
                Reprice(false);
                return;
            case kCommandQueue:
                Reprice(true);
                return;
            default:
                break;
        }
    }
    TableWindow::OnContextCommand(clicked, command);
}
