/*
 * Runs the positions window. It is a TableWindow over a PositionTable filled from the kernel's
 * selected account. Kernel notifications of changed positions or quotes rewrite only the covered
 * rows, or refill everything when the list itself may have changed. After every selection or
 * positions change, Relabel recomputes the four quick-close buttons and lays the window out again
 * only when they change. Buttons and matching context-menu items start QuickClose with the lot
 * limit read from the button's current label. The three side buttons start CloseSide, and both go
 * through MayClose and then Run, which queues the tasks on the order desk's task engine and starts
 * it.
 */
#include "windows/PositionsWindow.h"

#include "WindowMessages.h"
#include "kernel/GbkWide.h"
#include "kernel/OrderDesk.h"
#include "kernel/TradingKernel.h"
#include "ledger/QuoteRules.h"
#include "model/FieldText.h"
#include "shell/page/WindowKinds.h"
#include "shell/skin/Skin.h"
#include "windows/ContractAnnouncement.h"

namespace {

// The button with id 1027 + i is top button i. OnCommand recovers i as id − 1027.
constexpr int kQuickCloseButton = 1027;  // 1027 .. 1030: the four quick closes
constexpr int kCloseLongButton = 1040;
constexpr int kCloseShortButton = 1041;
constexpr int kCloseAllButton = 1042;
// Context command 29 + i pairs with top button i. The static_assert checks that the window kind
// owns commands 29 through 32.
constexpr int kCommandQuickClose = 29;  // 29 .. 32: the enabled quick closes
static_assert(KindCommands(WindowKind::Positions).Holds(kCommandQuickClose) &&
                  KindCommands(WindowKind::Positions).Holds(kCommandQuickClose + 3),
              "the positions window's own commands");

std::wstring ConvertGbk(const char* text) {
    return WideFromGbk(text);
}

TableWindowSetup PositionsSetup() {
    TableWindowSetup setup{L"持仓", L"持仓", *KindInfo(WindowKind::Positions).columns[0]};
    // Multiple selection lets one quick close take several positions at once.
    setup.multiSelect = true;
    return setup;
}

}  // namespace

PositionsWindow::PositionsWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                                 TradingKernel& kernel)
    : TableWindow(host, node, settings, kernel, model_, PositionsSetup()),
      table_(ConvertGbk, [this](const char* instrument) { return Contract(instrument); }),
      model_(table_, kPositionColumnCount, PositionColumnName) {}

PositionsWindow::~PositionsWindow() {
    Close();  // while the table is still there for the list to ask
}

bool PositionsWindow::OnInitDialog() {
    static const int topIds[ActionButtons::kTop] = {kQuickCloseButton, kQuickCloseButton + 1,
                                                    kQuickCloseButton + 2, kQuickCloseButton + 3};
    static const wchar_t* const topCaptions[ActionButtons::kTop] = {L"平仓", L"平30%", L"平50%",
                                                                    L"平100%"};
    static const int sideIds[ActionButtons::kSide] = {kCloseLongButton, kCloseShortButton,
                                                      kCloseAllButton};
    static const wchar_t* const sideCaptions[ActionButtons::kSide] = {L"平买", L"平卖", L"全平"};
    // The buttons are created before the base initialisation. Relabel runs after it, because it
    // needs the list.
    buttons_.Create(hwnd, topIds, topCaptions, sideIds, sideCaptions);
    TableWindow::OnInitDialog();
    Relabel();
    return false;
}

void PositionsWindow::ApplyFonts() {
    buttons_.SetFont(CurrentSkin().text.Get());
    TableWindow::ApplyFonts();
}

void PositionsWindow::LayoutControls(const RECT& client, int tabLeft, RECT* listArea) {
    // The buttons are shown only while an account is selected, and their space is taken out of the
    // list area.
    buttons_.Place(client, tabLeft, CurrentSkin().metrics.topTabHeight,
                   kernel.selectedAccount != nullptr, listArea);
}

const RecordList<PositionRecord>* PositionsWindow::Positions() const {
    return kernel.selectedAccount != nullptr ? &kernel.selectedAccount->positions : nullptr;
}

const ContractRecord* PositionsWindow::Contract(const char* instrument) const {
    return ContractOfAccount(kernel, kernel.selectedAccount, instrument);
}

void PositionsWindow::FillModel() {
    table_.Fill(Positions());
}

void PositionsWindow::Refill() {
    // Before the list exists there is nothing to fill. The table is filled once the list is there.
    if (List() == nullptr) {
        return;
    }
    FillModel();
    ShowRows();
    Relabel();
}

void PositionsWindow::OnTabChanged(int /*tab*/) {
    Refill();
}

void PositionsWindow::OnPositionsChanged(int change, int index) {
    const RecordList<PositionRecord>* positions = Positions();
    if (List() == nullptr) {
        return;
    }
    // A trade may have made a new position: the list is read anew.
    if (positions == nullptr || change == kPositionsReplaced || change == -1) {
        Refill();
        return;
    }
    // The change picks the cells. For example, a margins notification rewrites only column 10 of
    // the rows written.
    for (int row : table_.Update(*positions, index, PositionCellsOfNotification(change))) {
        RepaintRow(row);
    }
    Relabel();
}

void PositionsWindow::OnQuoteChanged(int bits, const ContractRecord& contract) {
    const RecordList<PositionRecord>* positions = Positions();
    // Only a change of the last price moves the profits, so other quote changes are ignored.
    if (List() == nullptr || positions == nullptr || (bits & kQuoteLastChanged) == 0) {
        return;
    }
    for (int row : table_.QuoteChanged(*positions, FieldText(contract.instrument).c_str())) {
        RepaintRow(row);
    }
}

void PositionsWindow::OnLocatePosition(int index) {
    // The row is found from the position's index, because rows run last to first. −1 means the
    // position is not shown.
    const int row = table_.RowOfItem(index);
    if (List() != nullptr && row >= 0) {
        List()->EnsureVisible(row, false);
    }
}

void PositionsWindow::OnSelectionChanged() {
    Relabel();
}

void PositionsWindow::Relabel() {
    if (List() == nullptr) {
        return;
    }
    const RecordList<PositionRecord>* positions = Positions();
    // The buttons are placed again only when they come, go or change width:
    // this runs on every selection and positions change.
    bool moved = (positions != nullptr) != buttonsShown_;
    buttonsShown_ = positions != nullptr;
    if (positions != nullptr) {
        const std::vector<int> rows = SelectedRows();
        // A label tied to one position needs exactly one selected row. Several rows, or none, get
        // the generic labels.
        const int index = rows.size() == 1 ? table_.ItemOf(rows[0]) : -1;
        const PositionRecord* selected =
            index >= 0 && index < positions->Size() ? &(*positions)[index] : nullptr;
        const QuickCloseLabels labels = LabelQuickClose(
            selected, selected != nullptr ? Contract(selected->instrument) : nullptr,
            kernel.Settings().autoCancel != 0);
        for (int i = 0; i < ActionButtons::kTop; ++i) {
            // SetTop is called before the ||, so every button is updated even after one has
            // already changed.
            moved = buttons_.SetTop(i, labels.text[i], labels.enabled[i]) || moved;
        }
    }
    if (moved) {
        Relayout();
    }
}

void PositionsWindow::Announce(int row, bool withClose) {
    const RecordList<PositionRecord>* positions = Positions();
    const int index = table_.ItemOf(row);
    if (positions == nullptr || index < 0 || index >= positions->Size()) {
        return;
    }
    const PositionRecord& position = (*positions)[index];
    // A single click announces the position without the close, and a double click announces it
    // with the close.
    AnnouncePosition(kernel, *this, position, Contract(position.instrument), withClose);
}

void PositionsWindow::OnRowClick(int row) {
    Announce(row, false);
}

void PositionsWindow::OnRowDoubleClick(int row) {
    Announce(row, true);
}

bool PositionsWindow::MayClose() {
    if (kernel.selectedAccount == nullptr || kernel.orderDesk == nullptr) {
        return false;
    }
    // An account with id 0 is refused with an error box, and no tasks are built.
    if (kernel.selectedAccount->id == 0) {
        MessageBoxW(hwnd, kMainAccountCancelRefusal, L"错误", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void PositionsWindow::Run(const CloseTasks& close) {
    for (const TaskRecord& task : close.tasks) {
        // The tasks are queued in list order, so each close follows the cancels it depends on.
        kernel.orderDesk->Tasks().QueueTask(task);
    }
    if (!close.tasks.empty()) {
        // Its orders are the task engine's: the log notes the close as asked.
        kernel.LogOperation(GbkFromWide(L"平仓").c_str(), nullptr);
    }
    // The engine starts whenever it holds tasks, including earlier ones. The frozen message shows
    // only when nothing at all was queued and some lots were frozen.
    if (!kernel.orderDesk->Tasks().Tasks().empty()) {
        kernel.orderDesk->StartTasks();
    } else if (close.frozen >= 1) {
        MessageBoxW(hwnd, kAllLotsFrozenText, L"提示", MB_OK | MB_ICONINFORMATION);
    }
}

void PositionsWindow::QuickClose(int limit) {
    Activate();
    if (!MayClose()) {
        return;
    }
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        // The no-selection hint is shown only when there are rows that could have been selected.
        if (table_.RowCount() > 0) {
            MessageBoxW(hwnd, kQuickCloseNoSelection, L"提示", MB_OK | MB_ICONINFORMATION);
        }
        return;
    }
    std::vector<int> indices;
    for (int row : rows) {
        // Rows are turned into position indices, because the table lists positions last to first.
        indices.push_back(table_.ItemOf(row));
    }
    Run(QuickCloseTasks(*kernel.selectedAccount, indices, limit, kernel.Settings(),
                        [this](const char* instrument) { return Contract(instrument); }));
}

void PositionsWindow::CloseSide(CancelSide side) {
    Activate();
    if (!MayClose()) {
        return;
    }
    Run(SideCloseTasks(*kernel.selectedAccount, side, kernel.Settings(),
                       [this](const char* instrument) { return Contract(instrument); }));
}

bool PositionsWindow::OnCommand(int id, int code, HWND control) {
    if (code == BN_CLICKED && control != nullptr) {
        if (id >= kQuickCloseButton && id < kQuickCloseButton + ActionButtons::kTop) {
            // The limit comes from the button's current label. For example, "平5手" closes at most 5
            // lots.
            QuickClose(QuickCloseLimit(buttons_.TopText(id - kQuickCloseButton)));
            return true;
        }
        switch (id) {
            case kCloseLongButton:
                // The 平买 button closes long positions through CancelSide::Buy.
                CloseSide(CancelSide::Buy);
                return true;
            case kCloseShortButton:
                CloseSide(CancelSide::Sell);
                return true;
            case kCloseAllButton:
                CloseSide(CancelSide::All);
                return true;
            default:
                break;
        }
    }
    return TableWindow::OnCommand(id, code, control);
}

void PositionsWindow::BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) {
    if (List() != nullptr && clicked == List()->Handle() && kernel.selectedAccount != nullptr) {
        // Relabelling first makes the menu match the current selection.
        Relabel();
        // The menu accelerators are 1, 3, 5 and 0, one for each of the four buttons in order.
        static const wchar_t* const accelerators[ActionButtons::kTop] = {L" (&1)", L" (&3)",
                                                                         L" (&5)", L" (&0)"};
        bool any = false;
        for (int i = 0; i < ActionButtons::kTop; ++i) {
            if (buttons_.TopEnabled(i)) {
                const std::wstring text = buttons_.TopText(i) + accelerators[i];
                // Only enabled buttons get an item, with command 29 + i carrying button i's label.
                AppendMenuW(menu, MF_STRING, kCommandQuickClose + i, text.c_str());
                any = true;
            }
        }
        if (any) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        }
    }
    TableWindow::BuildContextMenu(menu, clicked, screenPoint);
}

void PositionsWindow::OnContextCommand(HWND clicked, int command) {
    if (List() != nullptr && clicked == List()->Handle() && command >= kCommandQuickClose &&
        command < kCommandQuickClose + ActionButtons::kTop) {
        // The limit is read from the button's label as it stands when the command arrives, the
        // same way a button click reads it.
        QuickClose(QuickCloseLimit(buttons_.TopText(command - kCommandQuickClose)));
        return;
    }
    TableWindow::OnContextCommand(clicked, command);
}
