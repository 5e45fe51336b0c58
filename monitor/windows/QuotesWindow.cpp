/*
 * Runs the quotes window on top of TableWindow, with a QuoteTable holding the rows and their flash
 * state. Rebuild fills the table from the selected tab, either a favourites list or the exchange
 * the bridge gives for that tab index, and then posts a subscribe notice. Model reads each cell
 * and maps QuoteLook onto skin colours. Quote arrivals and flash ticks mark rows, and MarkRow and
 * FlushPaint merge them into one redrawn band. Favourites edits are saved to the user's file and
 * sent to every quotes window, and the settings record keeps the selected tab's caption and the
 * top row.
 */
#include "windows/QuotesWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "WindowMessages.h"
#include "kernel/GbkWide.h"
#include "kernel/OrderDesk.h"
#include "kernel/QuoteSubscription.h"
#include "kernel/TradingKernel.h"
#include "model/FieldText.h"
#include "shell/page/ContractSelection.h"
#include "shell/page/WindowKinds.h"
#include "shell/skin/Skin.h"
#include "windows/ContractAnnouncement.h"
#include "windows/FavouritesFile.h"
#include "windows/OrderBook.h"

namespace {

// Tabs 0..3 are exchanges and tabs 4..6 are favourites lists 0..2; ListOfTab and the tab search in
// OnContextSelected both rely on this split.
constexpr int kExchangeTabs = 4;       // then the three favourites lists
// OnContextCommand subtracts this base to get the list index: command 18 goes to list 1.
constexpr int kCommandAddToList = 17;  // 17 .. 19: 加入自选一 .. 三
constexpr int kCommandRemove = 20;
constexpr int kCommandAutosize = 15;
constexpr int kCommandRestoreDefaults = 16;
// Fails the build if the kind's command set does not hold the ids this window adds to its menu.
static_assert(KindCommands(WindowKind::Quotes).Holds(kCommandAddToList) &&
                  KindCommands(WindowKind::Quotes).Holds(kCommandRemove),
              "the quotes window's own commands");
// OnMessage routes WM_TIMER by these ids, so the two timers must keep distinct values.
constexpr UINT_PTR kFlashTimer = 7201;  // every 100 ms: flashes and the rows' rest
constexpr UINT kFlashMs = 100;
constexpr UINT_PTR kPaintTimer = 7202;
constexpr DWORD kPaintGapMs = 16;
// The flash timer tests this: the top row must stay put this long before the visible rows are
// subscribed again.
constexpr DWORD kScrollRestMs = 350;  // the rows on the screen settled: subscribe them
// The settings record: the selected tab's text after the kind code.
constexpr size_t kTabTextBytes = 32;

TableWindowSetup QuotesSetup() {
    TableWindowSetup setup{L"报价", L"报价", *KindInfo(WindowKind::Quotes).columns[0]};
    setup.tabs = {L"上海期货", L"大连商品", L"郑州商品", L"中金所",
                  L"自选一",   L"自选二",   L"自选三"};
    return setup;
}

// The program's favourites, read from the user's file when the first quotes
// window needs them; every quotes window shows the same lists.
FavouriteLists& ProgramFavourites(TradingKernel& kernel) {
    // Static, so all quotes windows share one set of lists. The file is read only once a
    // sub-account exists, because names are checked against the first sub-account's contract
    // table; until then the lists stay empty and a later call tries again.
    static FavouriteLists lists;
    static bool loaded = false;
    if (!loaded && !kernel.subAccounts.Empty()) {
        const AccountNode& table = *kernel.subAccounts[0];
        lists = LoadFavouritesFile(FavouritesFilePath(kernel.UserDirectory()),
                                   [&table](const char* instrument) -> const char* {
                                       const ContractRecord* c = FindContract(table, instrument);
                                       // Hands back the table's own instrument string, or nullptr
                                       // for an instrument the table does not know.
                                       return c != nullptr ? c->instrument : nullptr;
                                   });
        loaded = true;
    }
    return lists;
}

}  // namespace

// The shown text, with the colour-code character removed; rows outside the table give empty text.
std::wstring QuotesWindow::Model::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount()) {
        return L"";
    }
    return QuoteCellShown(window_.Contract(row), window_.Rates(row), column);
}

// Works out the coded text and its QuoteLook, then maps ink first and fill second. Flat and Plain
// keep the default ink.
CellStyle QuotesWindow::Model::Style(int row, int column) const {
    CellStyle style;
    if (row < 0 || row >= RowCount()) {
        return style;
    }
    const Skin& skin = CurrentSkin();
    const SkinColours& c = skin.colours;
    const std::wstring coded = QuoteCellCoded(window_.Contract(row), window_.Rates(row), column);
    const QuoteCellLook look = QuoteLook(row, column, coded, window_.table_.Row(row).changeBits,
                                         window_.kernel.Settings().highlightQuote != 0);
    switch (look.ink) {
        case QuoteInk::Contract:
            style.ink = c.listTextBlueB;
            style.bold = true;
            break;
        case QuoteInk::Rise:
            style.ink = c.buyB;
            break;
        case QuoteInk::Fall:
            style.ink = c.sellB;
            break;
        case QuoteInk::Flat:
        case QuoteInk::Plain:
            break;
    }
    switch (look.fill) {
        case QuoteFill::Bid:
            style.fill = look.oddRow ? c.listRow1RedB : c.listRow0RedB;
            break;
        case QuoteFill::Ask:
            style.fill = look.oddRow ? c.listRow1GreenB : c.listRow0GreenB;
            break;
        // The fill switch runs after the ink switch, so a flashing cell's flash text colour
        // replaces any rise or fall ink.
        case QuoteFill::Flash:
            style.fill = c.flashBackGround;
            style.ink = c.flashText;
            break;
        case QuoteFill::Row:
            break;
    }
    return style;
}

// favourites_ binds to the shared static lists, so an edit made in one window is seen by all of
// them.
QuotesWindow::QuotesWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                           TradingKernel& kernel)
    : TableWindow(host, node, settings, kernel, model_, QuotesSetup()),
      model_(*this),
      favourites_(ProgramFavourites(kernel)) {}

QuotesWindow::~QuotesWindow() {
    Close();  // while the rows are still there for the list to ask
}

// Worked examples: tab 5 gives list 1, while tab 2 or tab 7 gives -1.
int QuotesWindow::ListOfTab(int tab) {
    return tab >= kExchangeTabs && tab < kExchangeTabs + kFavouriteListCount ? tab - kExchangeTabs
                                                                             : -1;
}

// Identifiers and quotes always come from the first sub-account's table. The result is null with
// no sub-accounts or with a row outside the table.
const ContractRecord* QuotesWindow::Contract(int row) const {
    if (kernel.subAccounts.Empty() || row < 0 || row >= table_.RowCount()) {
        return nullptr;
    }
    return FindContract(*kernel.subAccounts[0], table_.Row(row).instrument);
}

// Rates come from the selected account, which is why OnAccountSelected repaints the list.
const ContractRecord* QuotesWindow::Rates(int row) const {
    if (row < 0 || row >= table_.RowCount()) {
        return nullptr;
    }
    return ContractOfAccount(kernel, kernel.selectedAccount, table_.Row(row).instrument);
}

// Restores the tab by its caption, stored as GBK text, and restores the top row from the
// selectedTab field. The top row is read before Rebuild.
bool QuotesWindow::OnInitDialog() {
    TableWindow::OnInitDialog();
    List()->SetQuoteLook(true);
    // The tab kept by its text, then the top row (field 20 holds it here).
    char text[kTabTextBytes + 1] = {};
    // The buffer is zeroed and one byte longer than the copy, so a caption that fills all 32 bytes
    // still ends in a terminator.
    std::memcpy(text, settings.state, kTabTextBytes);
    const std::wstring kept = WideFromGbk(text);
    int keptTab = 0;  // an unknown or missing text: the first exchange
    // If the text is empty or matches no caption, keptTab stays 0. If several captions match, the
    // last one wins.
    for (int tab = 0; tab < Tabs().Count(); ++tab) {
        if (!kept.empty() && std::wstring(Tabs().Caption(tab)) == kept) {
            keptTab = tab;
        }
    }
    Tabs().Select(keptTab, false);
    const int top = State().selectedTab;
    Rebuild();
    if (top > 0 && top < table_.RowCount()) {
        // EnsureVisible may leave the row at the bottom of the view, so the code measures what is
        // now on top and scrolls the rest.
        List()->EnsureVisible(std::min(top, table_.RowCount() - 1), false);
        const int shown = static_cast<int>(SendMessageW(List()->Handle(), LVM_GETTOPINDEX, 0, 0));
        if (shown != top) {
            RECT first = {};
            // With LVIR_BOUNDS, item 0's rect gives the row height, which is clamped to at least
            // 1. Example: top 40, shown 25, height 18 scrolls 15*18=270 pixels.
            first.left = LVIR_BOUNDS;
            SendMessageW(List()->Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
            SendMessageW(List()->Handle(), LVM_SCROLL, 0,
                         (top - shown) * std::max<LONG>(1, first.bottom - first.top));
        }
    }
    // Started only after the rows exist; WM_DESTROY kills it.
    SetTimer(hwnd, kFlashTimer, kFlashMs, nullptr);
    return false;
}

void QuotesWindow::SaveLayoutToNode() {
    TableWindow::SaveLayoutToNode();
    const std::string text =
        GbkFromWide(Tabs().Selected() >= 0 ? Tabs().Caption(Tabs().Selected()) : L"");
    // Clears the whole field first so a shorter caption leaves no old bytes. The copy stops at 31
    // bytes so a zero always remains.
    std::memset(settings.state, 0, kTabTextBytes);
    std::memcpy(settings.state, text.c_str(), std::min(text.size(), kTabTextBytes - 1));
    TableWindowState state = State();
    // The top visible row is stored in the selectedTab field, and OnInitDialog reads it back from
    // there.
    state.selectedTab =
        List() != nullptr
            ? static_cast<int32_t>(SendMessageW(List()->Handle(), LVM_GETTOPINDEX, 0, 0))
            : 0;
    StoreState(state);
}

// Left empty because the rows depend on the selected tab, which OnInitDialog restores after the
// base has made the list.
void QuotesWindow::FillModel() {
    // Rows are built once the tab is known (after the base made the list).
}

// Any drag is cancelled because the row indices change. The subscribe notice is posted so the
// kernel collects the newly visible rows.
void QuotesWindow::Rebuild() {
    const int tab = Tabs().Selected();
    const int list = ListOfTab(tab);
    draggedRow_ = -1;
    if (list >= 0) {
        table_.BuildForList(favourites_.List(list));
    } else if (!kernel.subAccounts.Empty()) {
        const TradeBridgeApi& bridge = kernel.Bridge();
        const BridgeExchange* exchange =
            bridge.GetExchange != nullptr ? bridge.GetExchange(tab) : nullptr;
        const AccountNode& first = *kernel.subAccounts[0];
        table_.BuildForExchange(first.contracts.get(), first.contractCount,
                                exchange != nullptr ? exchange->id : "");
    } else {
        table_.BuildForList({});
    }
    if (List() != nullptr) {
        ShowRows();
    }
    kernel.Sink().PostNotify(kNotifySubscribe, 0, 0);
}

void QuotesWindow::OnTabChanged(int /*tab*/) {
    Rebuild();
}

// group is a favourites list index; the window rebuilds only when its selected tab shows that
// list.
void QuotesWindow::OnQuoteGroupChanged(int group) {
    if (ListOfTab(Tabs().Selected()) == group) {
        Rebuild();
    }
}

void QuotesWindow::OnAccountSelected() {
    if (List() != nullptr) {
        InvalidateRect(List()->Handle(), nullptr, FALSE);  // the rates are the account's
    }
}

// last is first plus the rows per page, which can reach one row past the table. Callers clip it
// against RowCount.
void QuotesWindow::FirstAndLastVisible(int* first, int* last) const {
    HWND list = List()->Handle();
    *first = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    *last = *first + static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
}

// Subscribes only the rows on the screen. It stops once an append fails with the list full; a
// refused append with room left skips only that row.
void QuotesWindow::CollectSubscriptions(SubscriptionEntry* list, int* count, int max) {
    if (List() == nullptr) {
        return;
    }
    int first = 0;
    int last = 0;
    FirstAndLastVisible(&first, &last);
    for (int row = first; row <= last && row < table_.RowCount(); ++row) {
        const ContractRecord* contract = Contract(row);
        if (contract != nullptr &&
            !AppendSubscription(list, count, max, contract->instrument, contract->exchange) &&
            *count >= max) {
            return;
        }
    }
}

// Only the first visible row showing the instrument starts its flash; rows out of view get no
// repaint.
void QuotesWindow::OnQuoteChanged(int bits, const ContractRecord& contract) {
    if (List() == nullptr) {
        return;
    }
    int first = 0;
    int last = 0;
    FirstAndLastVisible(&first, &last);
    const int row = table_.QuoteArrived(contract.instrument, bits, first, last);
    if (row >= 0) {
        MarkRow(row);
    }
}

// Widens the dirty band. Example: rows 8 and then 3 give the band 3..8. If 16 ms have passed since
// the last paint it draws now; otherwise it waits for the remainder, so last paint at 1000 and now
// 1010 sets a 6 ms timer. The unsigned subtraction also survives the tick count wrapping.
void QuotesWindow::MarkRow(int row) {
    dirtyFirst_ = dirtyFirst_ < 0 ? row : std::min(dirtyFirst_, row);
    dirtyLast_ = std::max(dirtyLast_, row);
    if (paintPending_) {
        return;
    }
    const DWORD now = GetTickCount();
    if (now - lastPaint_ >= kPaintGapMs) {
        FlushPaint();  // the first quote after a quiet spell is painted at once
        return;
    }
    paintPending_ = SetTimer(hwnd, kPaintTimer, kPaintGapMs - (now - lastPaint_), nullptr) != 0;
    // If the timer cannot be set, the code paints at once so the band is not left waiting with no
    // timer to flush it.
    if (!paintPending_) {
        FlushPaint();
    }
}

// Also called by the paint timer. Rows between the band's ends are redrawn too, even if they did
// not change.
void QuotesWindow::FlushPaint() {
    if (paintPending_) {
        KillTimer(hwnd, kPaintTimer);
        paintPending_ = false;
    }
    if (dirtyFirst_ >= 0 && List() != nullptr) {
        // One band: a round trip to the server per row costs more under Wine.
        SendMessageW(List()->Handle(), LVM_REDRAWITEMS, dirtyFirst_, dirtyLast_);
    }
    dirtyFirst_ = dirtyLast_ = -1;
    lastPaint_ = GetTickCount();
}

// Runs every 100 ms. It repaints rows whose flash ended and checks whether the view has stopped
// scrolling.
void QuotesWindow::OnFlashTick() {
    if (List() == nullptr) {
        return;
    }
    int first = 0;
    int last = 0;
    FirstAndLastVisible(&first, &last);
    for (int row : table_.Tick(first, last)) {
        MarkRow(row);
    }
    // Rows scrolled into view (wheel, bar, keys) are subscribed once they settle.
    const DWORD now = GetTickCount();
    if (first != lastTop_) {
        lastTop_ = first;
        // Zero means nothing is waiting, so a tick count of exactly 0 is stored as 1. Example: top
        // moves at 5000, then after the first later tick at least 350 ms on, Subscribe runs once.
        scrolledAt_ = now == 0 ? 1 : now;
    } else if (scrolledAt_ != 0 && now - scrolledAt_ >= kScrollRestMs) {
        scrolledAt_ = 0;
        Subscribe();
    }
}

void QuotesWindow::Subscribe() {
    kernel.Sink().PostNotify(kNotifySubscribe, 0, 0);
}

// Ignores selections this window sent and selections its first selected row already shows.
// Otherwise it looks in the current rows, then in another favourites list, then in the exchange
// tab matching the contract's exchange.
void QuotesWindow::OnContractSelected(const ContractSelection& selection) {
    if (selection.sender == this || List() == nullptr) {
        return;
    }
    const std::vector<int> selected = SelectedRows();
    if (!selected.empty() && table_.Instrument(selected[0]) == selection.contract) {
        return;
    }
    int row = table_.RowOf(selection.contract, 0, table_.RowCount() - 1);
    if (row < 0) {
        // Another favourites list holding it, else the contract's exchange.
        int tab = -1;
        for (int list = 0; list < kFavouriteListCount && tab < 0; ++list) {
            // The current tab's list is skipped because its rows were already searched.
            if (kExchangeTabs + list != Tabs().Selected() &&
                favourites_.Contains(list, selection.contract)) {
                tab = kExchangeTabs + list;
            }
        }
        if (tab < 0 && !kernel.subAccounts.Empty()) {
            const ContractRecord* contract =
                FindContract(*kernel.subAccounts[0], selection.contract);
            const TradeBridgeApi& bridge = kernel.Bridge();
            for (int i = 0; contract != nullptr && bridge.GetExchange != nullptr &&
                            i < kExchangeTabs && tab < 0;
                 ++i) {
                const BridgeExchange* exchange = bridge.GetExchange(i);
                if (exchange != nullptr &&
                    FieldText(exchange->id) == FieldText(contract->exchange)) {
                    tab = i;
                }
            }
        }
        // A contract found nowhere leaves the tab and the selection as they are.
        if (tab < 0) {
            return;
        }
        Tabs().Select(tab, false);
        TableWindowState state = State();
        state.selectedTab = tab;
        StoreState(state);
        Rebuild();
        row = table_.RowOf(selection.contract, 0, table_.RowCount() - 1);
    }
    if (row >= 0) {
        RepaintAfterSort();  // the other rows deselected
        SelectRow(row);
    }
}

// Columns 4..7 are level-one quotes: 4 and 5 are the bid, 6 and 7 the ask. Prices are kept in
// thousandths, so 3512000 is announced as 3512.0. Product class '3' marks a combination for
// LevelPresent.
void QuotesWindow::OnCellClick(int row, int column) {
    const ContractRecord* contract = Contract(row);
    if (contract == nullptr) {
        return;
    }
    // With ShowBSOnClick a bid or an ask also gives the panels the side that
    // takes it and its price.
    const QuoteRecord& quote = contract->quote;
    const bool combination = contract->productClass == '3';
    if (kernel.Settings().showBSOnClick != 0 && column >= 4 && column <= 7) {
        const bool bid = column <= 5;
        const QuoteLevel& level = bid ? quote.bids[0] : quote.asks[0];
        if (LevelPresent(level, combination)) {
            // A bid cell announces side '1' and an ask cell side '0'. An absent level falls
            // through to the plain announcement.
            AnnounceContract(kernel, *this, contract, contract->instrument, bid ? '1' : '0', '0', 0,
                             level.price / 1000.0);
            return;
        }
    }
    AnnounceContract(kernel, *this, contract, contract->instrument, 0, '0');
}

// Does something only when the double-click-to-order setting is on, an account is selected, an
// order desk exists, and the cell is a bid or ask.
void QuotesWindow::OnCellDoubleClick(int row, int column) {
    const ContractRecord* contract = Contract(row);
    AccountNode* account = kernel.selectedAccount;
    if (contract == nullptr || account == nullptr || column < 4 || column > 7 ||
        kernel.Settings().dblclkToOrder == 0 || kernel.orderDesk == nullptr) {
        return;
    }
    const bool sell = column <= 5;  // at the bid
    const QuoteLevel& level = sell ? contract->quote.bids[0] : contract->quote.asks[0];
    // A combination's spread may stand at 0 or below: there the lots tell.
    if (!LevelPresent(level, contract->productClass == '3')) {
        MessageBoxW(hwnd, sell ? L"买一价为0，无法下单。  " : L"卖一价为0，无法下单。  ", L"错误",
                    MB_OK | MB_ICONERROR);
        return;
    }
    wchar_t price[32];
    // Formats the price from thousandths to three decimals: 3512500 becomes "3512.500".
    std::swprintf(price, 32, L"%.3f", level.price / 1000.0);
    // Uses the contract's default open volume and the hedge flag from the settings.
    kernel.orderDesk->PlaceOrder(account, contract->instrument, sell ? '1' : '0', '0', price,
                                 contract->defaultOpenVolume, kernel.Settings().hedgec);
}

// While a drag is in progress, hovering a row moves the dragged favourite there instead of the
// base's hot-cell handling.
void QuotesWindow::OnHotCell(int row, int column) {
    if (draggedRow_ >= 0) {
        DragTo(row);
        return;
    }
    TableWindow::OnHotCell(row, column);
}

void QuotesWindow::DragTo(int row) {
    const int list = ListOfTab(Tabs().Selected());
    if (list < 0 || row < 0 || row == draggedRow_ || row >= table_.RowCount()) {
        return;
    }
    // On success draggedRow_ follows the move, so the next hover moves on from the new position.
    if (favourites_.Move(list, draggedRow_, row)) {
        draggedRow_ = row;
        FavouritesChanged(list);
        SelectRow(row);
    }
}

// A failed save is reported, but the change is still sent out. SendNotify runs this window's
// Rebuild straight away, which clears draggedRow_, so the drag row is saved before the call and
// put back after it.
void QuotesWindow::FavouritesChanged(int list) {
    if (!SaveFavouritesFile(FavouritesFilePath(kernel.UserDirectory()), favourites_)) {
        MessageBoxW(hwnd, kFavouritesSaveFailedText, L"错误", MB_OK | MB_ICONERROR);
    }
    // Every quotes window, this one too, rebuilds the rows of that list.
    const int dragged = draggedRow_;
    kernel.Sink().SendNotify(kNotifyQuoteGroup, 0, list);
    draggedRow_ = dragged;
}

void QuotesWindow::AddToFavourites(int list, int row) {
    if (row < 0 || row >= table_.RowCount()) {
        return;
    }
    const std::string instrument = table_.Instrument(row);
    // Full gets a message; AlreadyThere and Refused change nothing and save nothing.
    switch (favourites_.Add(list, instrument.c_str())) {
        case FavouriteAdd::Added:
            FavouritesChanged(list);
            break;
        case FavouriteAdd::Full:
            MessageBoxW(hwnd, kFavouritesFullText, L"提示", MB_OK | MB_ICONINFORMATION);
            break;
        case FavouriteAdd::AlreadyThere:
        case FavouriteAdd::Refused:
            break;
    }
}

// On a favourites tab the rows are built from the list in order, so the row index is also the list
// position.
void QuotesWindow::RemoveFavourite(int row) {
    const int list = ListOfTab(Tabs().Selected());
    if (list >= 0 && favourites_.Remove(list, row)) {
        FavouritesChanged(list);
    }
}

// On a favourites tab Delete is always consumed, even with nothing selected; on an exchange tab it
// goes on to the list.
bool QuotesWindow::OnListKey(UINT key) {
    if (key != VK_DELETE || ListOfTab(Tabs().Selected()) < 0) {
        return false;
    }
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) {
        RemoveFavourite(rows[0]);
    }
    return true;
}

void QuotesWindow::BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) {
    if (List() == nullptr || clicked != List()->Handle()) {
        TableWindow::BuildContextMenu(menu, clicked, screenPoint);
        return;
    }
    LVHITTESTINFO hit = {};
    hit.pt = screenPoint;
    ScreenToClient(List()->Handle(), &hit.pt);
    // The hit row is kept because the command arrives later in OnContextCommand. -1 means the
    // click was off the rows.
    menuRow_ = static_cast<int>(
        SendMessageW(List()->Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (menuRow_ >= 0 && menuRow_ < table_.RowCount()) {
        if (ListOfTab(Tabs().Selected()) < 0) {
            AppendMenuW(menu, MF_STRING, kCommandAddToList, L"加入自选一 (&1)");
            AppendMenuW(menu, MF_STRING, kCommandAddToList + 1, L"加入自选二 (&2)");
            AppendMenuW(menu, MF_STRING, kCommandAddToList + 2, L"加入自选三 (&3)");
        } else {
            AppendMenuW(menu, MF_STRING, kCommandRemove, L"删除 (&D)");
        }
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    HMENU columns = CreatePopupMenu();
    AppendMenuW(columns, MF_STRING, kCommandAutosize, L"自动调整列宽 (&A)");
    AppendMenuW(columns, MF_STRING, kCommandRestoreDefaults, L"恢复默认 (&D)");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(columns), L"列表栏目 (&L)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Calls PageWindow directly, so TableWindow's own items are not added for the list.
    PageWindow::BuildContextMenu(menu, clicked, screenPoint);
}

void QuotesWindow::OnContextCommand(HWND clicked, int command) {
    // Commands 17..19 act on menuRow_, the row under the menu, not on the current selection.
    if (command >= kCommandAddToList && command < kCommandAddToList + kFavouriteListCount) {
        AddToFavourites(command - kCommandAddToList, menuRow_);
        return;
    }
    if (command == kCommandRemove) {
        RemoveFavourite(menuRow_);
        return;
    }
    TableWindow::OnContextCommand(clicked, command);
}

// Handles its two timers. On WM_DESTROY it kills both timers and still lets the base see the
// message. It takes drag presses and the Delete key from the list.
bool QuotesWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kFlashTimer) {
                OnFlashTick();
                *result = TRUE;
                return true;
            }
            if (wParam == kPaintTimer) {
                FlushPaint();
                *result = TRUE;
                return true;
            }
            break;
        case WM_DESTROY:
            KillTimer(hwnd, kFlashTimer);
            KillTimer(hwnd, kPaintTimer);
            break;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (List() == nullptr || header->hwndFrom != List()->Handle()) {
                break;
            }
            if (header->code == static_cast<UINT>(kListButtonNotify)) {
                // A press on a favourites row starts its drag; the release ends it.
                const auto* button = reinterpret_cast<const ListCellNotify*>(lParam);
                // A nonzero flag is taken as a press: on a favourites tab it records the row to
                // drag if the row is valid, and any other case clears the drag.
                draggedRow_ = button->flag != 0 && ListOfTab(Tabs().Selected()) >= 0 &&
                                      button->item >= 0 && button->item < table_.RowCount()
                                  ? button->item
                                  : -1;
            } else if (header->code == LVN_KEYDOWN &&
                       OnListKey(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey)) {
                // A handled key returns 0 through DWLP_MSGRESULT, the dialog procedure's result
                // slot.
                SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
                *result = TRUE;
                return true;
            }
            break;
        }
        default:
            break;
    }
    return TableWindow::OnMessage(message, wParam, lParam, result);
}
