/*
 * A click-to-trade price ladder panel built on OrderPanelCore. Its core is a virtual, owner-drawn
 * report list whose buy, price and sell cells come from a LadderState made from the panel's
 * contract. Beside it are labels for the openable volume on each side and a checkbox that keeps
 * the last price centred. Quotes for the panel's contract update the state and queue the changed
 * rows, and QuoteArrived decides when the queue is painted as one band. That paint may be followed
 * by a scroll that brings the last price back to the middle. Hover and mouse-button state feed the
 * centring helper, so the rows hold still under the pointer and catch up once it leaves or the
 * button is released. A double-click on a tradable cell sends an order at that row's price through
 * the core and then disarms the panel.
 */
#include "windows/ClickLadder.h"

#include <windowsx.h>
// after windows.h
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "WindowMessages.h"
#include "kernel/GbkWide.h"
#include "kernel/LiveEvents.h"
#include "kernel/TradingKernel.h"
#include "model/FieldText.h"
#include "orders/OrderCapacity.h"
#include "shell/list/RowPainter.h"
#include "shell/page/ContractSelection.h"
#include "shell/page/WindowKinds.h"
#include "shell/skin/Skin.h"
#include "shell/win/Gdi.h"
#include "windows/PriceStepper.h"

namespace {

// A compile-time check that the ladder kind's command set holds the centring command, so the
// context menu's choice reaches OnContextCommand.
static_assert(KindCommands(WindowKind::ClickLadder).Holds(ClickLadder::kCommandCentre),
              "居中 is the ladder's own command");

// The width the skin's rectangles are laid out for: the controls keep their
// distance from the right edge of a wider window.
constexpr int kDesignWidth = 380;
// The space left between the ladder's right edge and the left edge of the controls.
constexpr int kLadderGap = 20;

std::wstring WordOfDefault(const KernelSettings& settings) {
    // A default price setting of 0 selects the opposite price word; any other value selects the
    // queue word.
    return PriceWordText(settings.defaultPrice == 0 ? PriceWord::Opposite : PriceWord::Queue);
}

}  // namespace

ClickLadder::ClickLadder(PageHost& host, PageNode& node, const WindowSettings& settings,
                         TradingKernel& kernel)
    : OrderPanelCore(host, node, settings, kernel, PanelKind::Ladder) {}

ClickLadder::~ClickLadder() {
    Close();  // while the ladder's state is still there for the list to ask
}

void ClickLadder::CreateOwnControls() {
    static const struct {
        int id;
        const wchar_t* text;
    } kLabels[] = {{kLabel1118, L""},      {kLabel1119, L"合约:"}, {kLabel1120, L"数量:"},
                   {kLabel1121, L"可开:"}, {kLabel1122, L"开平:"}, {kLabel1123, L""}};
    for (const auto& label : kLabels) {
        MakeControl(L"STATIC", label.text, SS_LEFT | SS_NOPREFIX, label.id);
    }
    centre_.Attach(MakeControl(L"BUTTON", L"居中", BS_AUTOCHECKBOX | WS_TABSTOP, kCentreCheck));
    // The centring state starts from the kernel's settings, and the check box mirrors it.
    centring_.SetEnabled(kernel.Settings().lastPriceCentered != 0);
    SendMessageW(Item(kCentreCheck), BM_SETCHECK, centring_.Enabled() ? BST_CHECKED : BST_UNCHECKED,
                 0);

    // With owner data the list stores no rows: texts come from LVN_GETDISPINFO and pixels from
    // DrawRow through WM_DRAWITEM.
    HWND control = CreateWindowExW(
        0, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
            LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_NOSORTHEADER,
        0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLadderList)),
        GetModuleHandleW(nullptr), nullptr);
    const std::string ini = SkinIni();
    // Both widths come from the skin's ini under the panel's section, defaulting to 80 and 100;
    // buy and sell share the first.
    const int columnWidth1 = GetPrivateProfileIntA(Section(), "ColWidth1", 80, ini.c_str());
    const int columnWidth2 = GetPrivateProfileIntA(Section(), "ColWidth2", 100, ini.c_str());
    static const wchar_t* const kNames[4] = {L"", L"买入栏", L"价格", L"卖出栏"};
    // Column 0 has no name and no width, so only the buy, price and sell columns show.
    const int widths[4] = {0, columnWidth1, columnWidth2, columnWidth1};
    for (int column = 0; column < 4; ++column) {
        LVCOLUMNW item = {};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        // The price column is centred and the volume columns are right-aligned.
        item.fmt = column == kLadderPrice ? LVCFMT_CENTER : LVCFMT_RIGHT;
        item.cx = widths[column];
        item.pszText = const_cast<wchar_t*>(kNames[column]);
        SendMessageW(control, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
    }
    // The bars are created before the list, because the SkinList is built around them; the row
    // height is set before the control is attached.
    bars_.Create(hwnd, control);
    list_ = std::make_unique<SkinList>(bars_.Horizontal(), bars_.Vertical());
    list_->SetRowHeight(GetPrivateProfileIntA(Section(), "RowHeight", 19, ini.c_str()));
    list_->Attach(control);
    // With the defaults this gives "0|80|100|80"; 48 bytes hold four integers with room to spare.
    char widths_text[48];
    std::snprintf(widths_text, sizeof widths_text, "0|%d|%d|%d", columnWidth1, columnWidth2,
                  columnWidth1);
    list_->SetDefaultWidths(widths_text);
}

void ClickLadder::PlaceOwnControls() {
    // Each control takes its rectangle from the skin key, with the text after it as the fallback.
    Place(kLabel1118, "MaxVolumeB", "200,247,54,12");
    Place(kLabel1123, "MaxVolumeS", "200,262,54,12");
    Place(kLabel1119, "Static2", "186,81,54,12");
    Place(kLabel1120, "Static3", "186,81,54,12");
    Place(kLabel1121, "MaxVolText", "186,254,32,12");
    Place(kLabel1122, "Static5", "186,81,54,12");
    Place(kCentreCheck, "CheckCenter", "121,149,50,26");
    RECT first;
    // The account label goes to the x of the Static2 rectangle on the top line, 250 by 14, without
    // a repaint, since Layout invalidates the whole window afterwards.
    if (ReadRect("Static2", "186,81,54,12", &first)) {
        MoveWindow(Item(kAccountLabel), first.left, 0, 250, 14, FALSE);
    }
}

void ClickLadder::Layout() {
    if (list_ == nullptr) {
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    // A 500-pixel window gives a shift of 120; anything up to 380 gives 0.
    placeShift_ = client.right > kDesignWidth ? client.right - kDesignWidth : 0;
    // The core's controls are placed before the panel's own.
    PlaceCoreControls();
    PlaceOwnControls();
    // The ladder: the full height, the width left of the controls less the gap.
    RECT box;
    // The return value is not checked here. With a box whose left edge is 186, the ladder spans 0
    // to 166 and the full client height.
    ReadRect("Static2", "186,81,54,12", &box);
    RECT area = {0, 0, box.left - kLadderGap, client.bottom};
    // A box closer than the gap to the left edge leaves the ladder with zero width rather than a
    // negative one.
    if (area.right < 0) {
        area.right = 0;
    }
    bars_.Place(area);
    InvalidateRect(hwnd, nullptr, TRUE);
}

std::wstring ClickLadder::OpenablePriceText() const {
    return WordOfDefault(kernel.Settings());
}

void ClickLadder::OnContractChanged() {
    Rebuild();
}

// Redraw is off while the state and the row count change, so the list is not painted between them.
// With no contract the state is empty and there are no rows.
void ClickLadder::Rebuild() {
    if (list_ == nullptr) {
        return;
    }
    HWND control = list_->Handle();
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    const ContractRecord* contract = Contract();
    state_ = contract != nullptr ? LadderStateOf(*contract) : LadderState();
    list_->SetRowCount(contract != nullptr ? LadderRowCount(state_) : 0);
    SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    Centre();
    InvalidateRect(control, nullptr, FALSE);
}

void ClickLadder::Centre() {
    // With no rows there is nothing to centre on; otherwise the last price's row is brought into
    // view and the scroll bars are synced.
    if (list_ != nullptr && list_->RowCount() > 0) {
        list_->EnsureVisible(LadderRowOf(state_, state_.last), true);
        list_->SyncScrollBars(false, true);
    }
}

// The last price is kept in the middle half of the page: the ladder scrolls
// (back to the centre) only when it leaves it, not on every tick, so the rows
// stand still under the eye while the price moves about.
void ClickLadder::FollowLastPrice() {
    if (list_ == nullptr || list_->RowCount() == 0) {
        return;
    }
    HWND control = list_->Handle();
    const int top = static_cast<int>(SendMessageW(control, LVM_GETTOPINDEX, 0, 0));
    const int page = static_cast<int>(SendMessageW(control, LVM_GETCOUNTPERPAGE, 0, 0));
    const int row = LadderRowOf(state_, state_.last);
    // With the top at 100 and 40 rows per page, the ladder stays put while the last price's row is
    // between 110 and 130; row 131 brings it back to the centre.
    if (row < top + page / 4 || row > top + page - page / 4) {
        Centre();
    }
}

void ClickLadder::ToggleCentre() {
    // The box is set from the state rather than the click; the ladder is centred even when
    // centring is turned off, and the choice is stored as LastPriceCentered.
    centring_.SetEnabled(!centring_.Enabled());
    SendMessageW(Item(kCentreCheck), BM_SETCHECK, centring_.Enabled() ? BST_CHECKED : BST_UNCHECKED,
                 0);
    Centre();
    StoreParam("LastPriceCentered", centring_.Enabled() ? 1 : 0);
}

void ClickLadder::ResetOwn() {
    // Disarming repaints the whole ladder, so that the hover rule of the disarmed column applies
    // again.
    armed_ = 0;
    if (list_ != nullptr) {
        InvalidateRect(list_->Handle(), nullptr, FALSE);
    }
    Centre();
}

void ClickLadder::TakeSelection(const ContractSelection& selection) {
    // Direction '0' or '1' arms the panel; any other value disarms it. Rebuild re-reads the
    // contract and centres.
    armed_ = selection.direction == '0' || selection.direction == '1' ? selection.direction : 0;
    Rebuild();
}

// One band from the first to the last changed row on the screen: under Wine
// every invalidation is a round trip to the server, a band costs one.
void ClickLadder::RepaintRows(const std::vector<int>& rows) {
    HWND control = list_->Handle();
    // Rows outside the page, from the top index to top plus the rows per page, are skipped; with
    // the top at 100, 40 per page and rows 5, 120 and 130, the band covers 120 to 130.
    const int top = static_cast<int>(SendMessageW(control, LVM_GETTOPINDEX, 0, 0));
    const int last = top + static_cast<int>(SendMessageW(control, LVM_GETCOUNTPERPAGE, 0, 0));
    int first = -1;
    int end = -1;
    for (int row : rows) {
        if (row >= top && row <= last) {
            first = first < 0 ? row : std::min(first, row);
            end = std::max(end, row);
        }
    }
    if (first < 0) {
        return;
    }
    // On input, LVM_GETITEMRECT reads the kind of rectangle from the left member.
    RECT upper = {LVIR_BOUNDS, 0, 0, 0};
    RECT lower = {LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(control, LVM_GETITEMRECT, static_cast<WPARAM>(first),
                 reinterpret_cast<LPARAM>(&upper));
    SendMessageW(control, LVM_GETITEMRECT, static_cast<WPARAM>(end),
                 reinterpret_cast<LPARAM>(&lower));
    RECT client;
    GetClientRect(control, &client);
    // The band runs across the full client width so that every column of those rows repaints.
    const RECT band = {0, upper.top, client.right, lower.bottom};
    InvalidateRect(control, &band, FALSE);
}

void ClickLadder::RepaintRow(int row) {
    if (list_ != nullptr && row >= 0) {
        // A negative row, such as no earlier hot row, repaints nothing.
        SendMessageW(list_->Handle(), LVM_REDRAWITEMS, static_cast<WPARAM>(row),
                     static_cast<LPARAM>(row));
    }
}

void ClickLadder::OnQuoteChanged(int /*bits*/, const ContractRecord& contract) {
    const ContractRecord* mine = Contract();
    // Quotes for other contracts are told apart by their instrument text and ignored, as they are
    // when there is no list or no contract.
    if (list_ == nullptr || mine == nullptr ||
        FieldText(mine->instrument) != FieldText(contract.instrument)) {
        return;
    }
    const LadderChange change = ApplyLadderQuote(&state_, contract.quote);
    // Changed rows pile up across quotes until the next flush; duplicates are harmless, since only
    // the lowest and highest count.
    pendingRows_.insert(pendingRows_.end(), change.rows.begin(), change.rows.end());
    // Centring is requested only when it is on, the quote changed the last price and the helper
    // reports that the price moved.
    if (centring_.Enabled() && change.lastChanged && centring_.LastPriceMoved()) {
        pendingCentre_ = true;
    }
    // When QuoteArrived returns false, the rows stay queued for a later flush.
    if (QuoteArrived()) {
        FlushQuotePaint();
    }
}

void ClickLadder::FlushQuotePaint() {
    if (list_ == nullptr) {
        return;
    }
    // UpdateWindow paints the changed band now, before any scroll moves its pixels.
    RepaintRows(pendingRows_);
    pendingRows_.clear();
    UpdateWindow(list_->Handle());
    // Following the last price scrolls what is on the screen: only the rows
    // that come into view are painted (after the changed ones, before the
    // scroll moves the pixels).
    if (pendingCentre_) {
        pendingCentre_ = false;
        FollowLastPrice();
        UpdateWindow(list_->Handle());
    }
}

void ClickLadder::OnMaxVolumeAnswer(const MaxVolumeEvent& answer) {
    wchar_t text[16];
    // The answer's maximum volume goes into the buy label; 16 characters hold any int.
    std::swprintf(text, 16, L"%d", static_cast<int>(answer.maxVolume));
    SetLabel(kLabel1118, text);
}

void ClickLadder::OnOpenableChanged() {
    AccountNode* account = Account();
    const ContractRecord* contract = Contract();
    if (account == nullptr || contract == nullptr) {
        return;
    }
    // The count uses the panel's price word from the settings, not the entered price; sell goes to
    // kLabel1123 and buy to kLabel1118.
    const OpenableLots lots =
        OpenableVolume(kernel.Live().Context(), *account, contract->instrument,
                       OpenablePriceText().c_str(), kernel.Settings());
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", lots.sell);
    SetLabel(kLabel1123, text);
    std::swprintf(text, 16, L"%d", lots.buy);
    SetLabel(kLabel1118, text);
}

void ClickLadder::OnDoubleClick(int row, int column) {
    // The side comes from the clicked cell, the armed direction and the price recorded at the
    // button press; 0 means the click places no order.
    const char side = LadderClickSide(state_, state_.combination, row, column, armed_, pressPrice_);
    if (side == 0) {
        return;
    }
    const std::string price = LadderPriceText(LadderRowPrice(state_, row));
    // The narrow price text is widened one char at a time, which keeps digits and the decimal
    // point. A failed send keeps the panel armed and resets nothing.
    if (!SendOrder(side, std::wstring(price.begin(), price.end()), Volume())) {
        return;
    }
    // After a sent order the panel disarms, repaints and lets the core reset its entries.
    armed_ = 0;
    InvalidateRect(list_->Handle(), nullptr, FALSE);
    ResetAfterOrder();
}

void ClickLadder::OnHotCell(int row, int column) {
    const int oldRow = hotRow_;
    // The new hot cell is stored before the repaints, so DrawRow sees it; both the old and the new
    // row are redrawn.
    hotRow_ = row;
    hotColumn_ = column;
    centring_.SetPointerOver(row >= 0);
    RepaintRow(oldRow);
    RepaintRow(row);
    // When the pointer leaves the rows, centring held back while it was over them catches up.
    if (row < 0 && centring_.CatchUp()) {
        FollowLastPrice();
    }
}

void ClickLadder::OnButton(int row, bool down) {
    pressed_ = down;
    centring_.SetButtonHeld(down);
    if (down) {
        // The row's price at the press is kept for the double-click's side decision; a press off
        // the rows keeps 0.
        pressPrice_ = row >= 0 ? LadderRowPrice(state_, row) : 0;
    } else if (centring_.CatchUp()) {
        FollowLastPrice();
    }
}

void ClickLadder::DrawRow(const DRAWITEMSTRUCT& item) {
    const Skin& skin = CurrentSkin();
    HDC dc = item.hDC;
    // The item id is the ladder row, because the list has no items of its own.
    const int row = static_cast<int>(item.itemID);
    HWND control = list_->Handle();
    RowState rowState;
    rowState.row = row;
    const RowLook look =
        ListRowLook(skin, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT client;
    GetClientRect(control, &client);
    const RECT band = {0, item.rcItem.top, client.right, item.rcItem.bottom};
    PaintRowBand(dc, look, band, rowState);
    HGDIOBJ oldFont = SelectObject(dc, look.regular);
    SetBkMode(dc, TRANSPARENT);
    for (int column = kLadderBuy; column <= kLadderSell; ++column) {
        RECT cell = {};
        // On input, LVM_GETSUBITEMRECT reads the column from top and the kind of rectangle from
        // left; afterwards the cell takes the band's height.
        cell.top = column;
        cell.left = LVIR_BOUNDS;
        SendMessageW(control, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&cell));
        cell.top = band.top;
        cell.bottom = band.bottom;
        const std::wstring text = LadderCell(state_, row, column);
        // The price column is never tradable; armed '1' excludes the buy column and armed '0' the
        // sell column. Only a hovered tradable cell is filled, with the brush alternating by row
        // parity.
        const bool tradable = column != kLadderPrice && !(armed_ == '1' && column == kLadderBuy) &&
                              !(armed_ == '0' && column == kLadderSell);
        if (row == hotRow_ && column == hotColumn_ && tradable) {
            FillRect(dc, &cell, skin.listRowRedBrush[row % 2].Get());
        }
        if (column != kLadderPrice) {
            CellStyle style;
            // A zero volume colour in the skin falls back to the table's default colour.
            style.ink = skin.settings.consignB.volumeColor != 0 ? skin.settings.consignB.volumeColor
                                                                : kTableDefaultColour;
            PaintRowCell(dc, look, cell, column, rowState, text, DT_RIGHT, style);
            continue;
        }
        // A price cell's first three characters carry the marker, 'b' for the last price and the
        // colour mood; shorter text draws nothing.
        if (text.size() < 3) {
            continue;
        }
        const wchar_t marker = text[0];
        const bool last = text[1] == L'b';
        const wchar_t mood = text[2];
        // The marker label sits 6 pixels in from the left and the price figure 6 pixels in from
        // the right.
        RECT label = {cell.left + 6, cell.top, cell.right, cell.bottom};
        SelectObject(dc, look.regular);
        SetTextColor(dc, LadderMarkerInBuyColour(marker) ? skin.colours.buy : skin.colours.sell);
        DrawTextW(dc, LadderMarkerLabel(marker), -1, &label,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, last ? look.bold : look.regular);
        // Mood 'r' uses the buy colour, 'g' the sell colour and any other value the list text
        // colour.
        SetTextColor(dc, mood == L'r'   ? skin.colours.buy
                         : mood == L'g' ? skin.colours.sell
                                        : skin.colours.listText);
        RECT price = {cell.left, cell.top, cell.right - 6, cell.bottom};
        const std::wstring figure = text.substr(3);
        DrawTextW(dc, figure.c_str(), static_cast<int>(figure.size()), &price,
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The DC's original font is put back after every column is drawn.
    SelectObject(dc, oldFont);
}

PanelControl ClickLadder::OwnControlOf(HWND focused) const {
    // Only the ladder list counts as this panel's own control; any other focus gives None.
    return list_ != nullptr && focused == list_->Handle() ? PanelControl::Ladder
                                                          : PanelControl::None;
}

HWND ClickLadder::OwnControl(PanelControl control) const {
    return control == PanelControl::Ladder && list_ != nullptr ? list_->Handle() : nullptr;
}

void ClickLadder::BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) {
    // Both items are checked from the current state: the no-confirm setting and centring.
    AppendMenuW(menu, MF_STRING | (kernel.Settings().noConfirm != 0 ? MF_CHECKED : 0),
                kCommandNoConfirm, L"一键下单 (&D)");
    AppendMenuW(menu, MF_STRING | (centring_.Enabled() ? MF_CHECKED : 0), kCommandCentre,
                L"最新价居中 (&C)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // The page's own entries follow after a separator.
    PageWindow::BuildContextMenu(menu, clicked, screenPoint);
}

void ClickLadder::OnContextCommand(HWND clicked, int command) {
    // Only the centring command is handled here; every other command goes to the core.
    if (command == kCommandCentre) {
        ToggleCentre();
        return;
    }
    OrderPanelCore::OnContextCommand(clicked, command);
}

bool ClickLadder::OnCommand(int id, int code, HWND control) {
    if (id == kCentreCheck) {
        if (code == BN_CLICKED) {
            // The box has turned itself; the toggle sets it again from the state.
            ToggleCentre();
        }
        // Every notification code from the check box is consumed, not only clicks.
        return true;
    }
    return OrderPanelCore::OnCommand(id, code, control);
}

bool ClickLadder::OnNotify(NMHDR* header, LRESULT* result) {
    // Notifications from other controls, or any before the list exists, go to the core.
    if (list_ == nullptr || header->idFrom != static_cast<UINT_PTR>(kLadderList)) {
        return OrderPanelCore::OnNotify(header, result);
    }
    switch (header->code) {
        case LVN_GETDISPINFOW: {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
            // Text is copied only when asked for, cut to fit the buffer including its terminator.
            if ((info->item.mask & LVIF_TEXT) != 0 && info->item.cchTextMax > 0) {
                const std::wstring text = LadderCell(state_, info->item.iItem, info->item.iSubItem);
                lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
            }
            return true;
        }
        case LVN_KEYDOWN:
            // Up arrow moves the focus to the volume box; every key notification is consumed.
            if (reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_UP) {
                SetFocus(Item(kVolumeEdit));
            }
            return true;
        case NM_DBLCLK: {
            const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
            OnDoubleClick(activate->iItem, activate->iSubItem);
            return true;
        }
        default:
            // The list's own notifications report the hovered cell and the mouse button, where a
            // nonzero flag means pressed.
            if (header->code == static_cast<UINT>(kListHotCellNotify)) {
                const auto* cell = reinterpret_cast<const ListCellNotify*>(header);
                OnHotCell(cell->item, cell->subItem);
                return true;
            }
            if (header->code == static_cast<UINT>(kListButtonNotify)) {
                const auto* cell = reinterpret_cast<const ListCellNotify*>(header);
                OnButton(cell->item, cell->flag != 0);
                return true;
            }
            return OrderPanelCore::OnNotify(header, result);
    }
}

bool ClickLadder::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_SIZE:
            // Returning false lets default sizing go on after the layout.
            Layout();
            return false;
        case WM_DRAWITEM:
            if (list_ != nullptr && wParam == static_cast<WPARAM>(kLadderList)) {
                DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                // A dialog procedure returns message results through DWLP_MSGRESULT, so it is set
                // along with the result.
                SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
                *result = TRUE;
                return true;
            }
            return OrderPanelCore::OnMessage(message, wParam, lParam, result);
        case WM_MEASUREITEM:
            if (list_ != nullptr && wParam == static_cast<WPARAM>(kLadderList)) {
                // Fixed owner-drawn rows take their height from the list's row height, read from
                // the skin's ini.
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
                    static_cast<UINT>(list_->RowHeight());
                *result = TRUE;
                return true;
            }
            return OrderPanelCore::OnMessage(message, wParam, lParam, result);
        default:
            return OrderPanelCore::OnMessage(message, wParam, lParam, result);
    }
}
