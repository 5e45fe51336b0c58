/*
 * Runs the lightning order panel, which shows the contract's book as twelve skin-placed cells with
 * the limit rows, a price edit and two owner-drawn faces that show the price each side would trade
 * at. A quote for the panel's own contract leads to FlushQuotePaint and Refresh, which rebuilds
 * book_, diffs it against the previous book and invalidates only the changed cell rectangles.
 * WM_PAINT then draws them through PaintBook. The cell rectangles come from PlaceOwnControls, and
 * hot_ (set by mouse moves) is shared by painting, cursor and click handling. A click on a cell
 * takes its price, a click on a maximum label takes its volume, and a double click can send an
 * order through Trade.
 */
#include "windows/LightningPanel.h"

#include <windowsx.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>

#include "WindowMessages.h"
#include "kernel/GbkWide.h"
#include "kernel/LiveEvents.h"
#include "kernel/TradingKernel.h"
#include "model/FieldText.h"
#include "orders/OrderCapacity.h"
#include "shell/controls/EditInput.h"
#include "shell/page/ContractSelection.h"
#include "shell/skin/GlyphText.h"
#include "shell/skin/PanelLayout.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"
#include "shell/win/Gdi.h"
#include "windows/PriceStepper.h"

namespace {

// These values sit above the cell indices 0..11 so HitTest can return cells and labels through one
// int, and WM_SETCURSOR can spot a label with hot_ >= kSellLabel.
constexpr int kSellLabel = 100;  // label 1119: the most a sell opens
constexpr int kBuyLabel = 101;   // label 1120: the most a buy opens

// The skin keys of the book cells: Sell6 (upper limit), Sell5..Sell1, Buy1..Buy5, Buy6.
void CellKey(int cell, char* key, size_t size) {
    if (cell <= 5) {
        std::snprintf(key, size, "Sell%d", 6 - cell);
    } else {
        std::snprintf(key, size, "Buy%d", cell - 5);
    }
}

// Gives the book level of a cell, for example cell 2 gives 4, cell 7 gives 2, and cells 0 and 11
// give 6.
int LevelOfCell(int cell) {
    return cell <= 5 ? 6 - cell : cell - 5;  // 6 is the limit
}

}  // namespace

// Only the base class is set up here; the panel's own controls come later through
// CreateOwnControls and PlaceOwnControls.
LightningPanel::LightningPanel(PageHost& host, PageNode& node, const WindowSettings& settings,
                               TradingKernel& kernel)
    : OrderPanelCore(host, node, settings, kernel, PanelKind::Lightning) {}

void LightningPanel::CreateOwnControls() {
    priceEdit_.Attach(MakeControl(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, kPriceEdit),
                      kEditDecimal, false, true);
    // Limits typing in the price edit to 12 characters; PriceText reads the text back through a
    // 64-character buffer.
    SendMessageW(Item(kPriceEdit), EM_LIMITTEXT, 12, 0);
    priceSpin_.Attach(MakeControl(UPDOWN_CLASSW, L"", 0, kPriceSpin));
    buy_.Attach(MakeControl(L"BUTTON", L"买入", BS_OWNERDRAW | WS_TABSTOP, kBuyButton));
    sell_.Attach(MakeControl(L"BUTTON", L"卖出", BS_OWNERDRAW | WS_TABSTOP, kSellButton));
    MakeControl(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kLabel1118);
    MakeControl(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kLabel1119);
    MakeControl(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kLabel1120);
    // The edit starts with the word for the configured default price, the same text ResetOwn and a
    // resetToNow order restore.
    SetPriceText(PriceWordText(DefaultPriceWord(kernel.Settings().defaultPrice)));
    FilterKeys(priceEdit_);
    FilterKeys(buy_);
    FilterKeys(sell_);
}

// The quoted strings are fallback "x,y,w,h" geometry used when the skin has no entry; the book
// cells are read straight from the skin's ini file.
void LightningPanel::PlaceOwnControls() {
    RECT price;
    PlaceWithSpin(kPriceEdit, kPriceSpin, "EditPrice", "57,111,122,21", &price);
    Place(kBuyButton, "ButtonBuy", "65,149,80,58");
    Place(kSellButton, "ButtonSell", "149,149,80,58");
    Place(kLabel1118, "MaxVolume1", "177,99,12,12");
    Place(kLabel1119, "MaxVolumeS", "192,105,54,12");
    Place(kLabel1120, "MaxVolumeB", "192,92,54,12");
    // The book: eight numbers for level 1 (price and volume cell), four for the others.
    const std::string ini = SkinIni();
    RECT levelOneVolume[2] = {};
    // A level-1 cell may carry eight numbers (price rectangle, then volume rectangle); every other
    // cell carries four. A cell whose text parses either way keeps its previous rectangles, which
    // start out zero.
    for (int cell = 0; cell < kBookCells; ++cell) {
        char key[16];
        CellKey(cell, key, sizeof key);
        char text[128] = {};
        GetPrivateProfileStringA(Section(), key, "0,0,0,0,0,0,0,0", text, sizeof text, ini.c_str());
        int v[8] = {};
        // The eight-number parse is tried only for level 1; if it fails, the four-number parse
        // below still gives that cell a price rectangle without a volume one.
        const bool eight = LevelOfCell(cell) == 1 && ParseSkinRect(text, v, 8);
        if (!eight && !ParseSkinRect(text, v, 4)) {
            continue;
        }
        priceRects_[cell] = RECT{v[0], v[1], v[0] + v[2], v[1] + v[3]};
        if (eight) {
            volumeRects_[cell] = RECT{v[4], v[5], v[4] + v[6], v[5] + v[7]};
            // Slot 0 keeps the sell side's level-1 volume rectangle (cell 5) and slot 1 the buy
            // side's (cell 6). The loop below needs both.
            levelOneVolume[cell <= 5 ? 0 : 1] = volumeRects_[cell];
        }
    }
    // Levels 2..5 take the level-1 volume column horizontally and their own price row vertically.
    // The limit cells (level 6) are never assigned a volume rectangle here, so theirs stays as it
    // was.
    for (int cell = 0; cell < kBookCells; ++cell) {
        const int level = LevelOfCell(cell);
        if (level >= 2 && level <= 5) {
            const RECT& one = levelOneVolume[cell <= 5 ? 0 : 1];
            volumeRects_[cell] =
                RECT{one.left, priceRects_[cell].top, one.right, priceRects_[cell].bottom};
        }
    }
}

// Text longer than 63 characters would be cut off; the edit's limit of 12 keeps it well below
// that.
std::wstring LightningPanel::PriceText() const {
    wchar_t text[64] = {};
    GetWindowTextW(Item(kPriceEdit), text, 64);
    return text;
}

void LightningPanel::SetPriceText(const std::wstring& text) {
    SetWindowTextW(Item(kPriceEdit), text.c_str());
}

// The openable query gets the raw edit text, which may be a price word rather than a number.
std::wstring LightningPanel::OpenablePriceText() const {
    return PriceText();
}

void LightningPanel::OnContractChanged() {
    Refresh();
}

// The new book is built from the current contract, or is an empty Book when there is none, so
// every cell that had content repaints as cleared.
void LightningPanel::Refresh() {
    const ContractRecord* contract = Contract();
    const Book old = book_;
    book_ = contract != nullptr ? BuildBook(*contract) : Book();
    // Only the cells whose text or colour changed are painted again, in one
    // rectangle around them: quotes come many times a second, and under Wine
    // every invalidation is a round trip to the server.
    RECT changed = {};
    // UnionRect with an empty rectangle yields the other rectangle, so the first changed cell
    // starts the union. Example: cells at (10,10,60,30) and (10,40,60,60) give (10,10,60,60).
    for (int cell = 0; cell < kBookCells; ++cell) {
        const BookCell& before = old.cells[cell];
        const BookCell& now = book_.cells[cell];
        if (before.price != now.price || before.mood != now.mood || before.present != now.present) {
            UnionRect(&changed, &changed, &priceRects_[cell]);
        }
        if (before.volume != now.volume) {
            UnionRect(&changed, &changed, &volumeRects_[cell]);
        }
    }
    if (!IsRectEmpty(&changed)) {
        InvalidateRect(hwnd, &changed, FALSE);
    }
    // '0' asks for the buy face's price and '1' for the sell face's; each face is invalidated only
    // when its text actually changed.
    const std::wstring buy = contract != nullptr ? ButtonPrice(*contract, PriceText(), '0') : L"";
    const std::wstring sell = contract != nullptr ? ButtonPrice(*contract, PriceText(), '1') : L"";
    if (buy != buyPrice_) {
        buyPrice_ = buy;
        InvalidateRect(Item(kBuyButton), nullptr, FALSE);
    }
    if (sell != sellPrice_) {
        sellPrice_ = sell;
        InvalidateRect(Item(kSellButton), nullptr, FALSE);
    }
}

// Values of -1 and the label ids 100 and 101 are ignored. Only the price rectangle is invalidated,
// because the hot underline affects just the price text.
void LightningPanel::InvalidateCell(int cell) {
    if (cell >= 0 && cell < kBookCells) {
        InvalidateRect(hwnd, &priceRects_[cell], FALSE);
    }
}

void LightningPanel::ResetOwn() {
    SetPriceText(PriceWordText(DefaultPriceWord(kernel.Settings().defaultPrice)));
    Refresh();
}

// A price within ±0.0001 of zero leaves the edit alone; otherwise the price is formatted with the
// contract's decimals, or none when there is no contract.
void LightningPanel::TakeSelection(const ContractSelection& selection) {
    const ContractRecord* contract = Contract();
    if (selection.price > 0.0001 || selection.price < -0.0001) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%.*f", contract != nullptr ? contract->priceDecimals : 0,
                      selection.price);
        SetPriceText(text);
    }
    // The opposite face is disabled, and it stays that way until a successful Trade enables both
    // again.
    if (selection.direction == '0') {
        EnableWindow(Item(kSellButton), FALSE);
    } else if (selection.direction == '1') {
        EnableWindow(Item(kBuyButton), FALSE);
    }
    Refresh();
}

// The change bits are ignored. A quote for another instrument is dropped by comparing the
// instrument texts.
void LightningPanel::OnQuoteChanged(int /*bits*/, const ContractRecord& contract) {
    const ContractRecord* mine = Contract();
    if (mine != nullptr && FieldText(mine->instrument) == FieldText(contract.instrument) &&
        QuoteArrived()) {
        FlushQuotePaint();
    }
}

// UpdateWindow paints the region Refresh invalidated right away instead of waiting for WM_PAINT to
// come through the queue.
void LightningPanel::FlushQuotePaint() {
    Refresh();
    UpdateWindow(hwnd);
}

// An answer for another instrument or another offset is stale and is dropped. The figure goes into
// label 1118 as "≤ N".
void LightningPanel::OnMaxVolumeAnswer(const MaxVolumeEvent& answer) {
    const ContractRecord* contract = Contract();
    if (contract == nullptr || FieldText(answer.instrument) != FieldText(contract->instrument) ||
        answer.offset != Offset()) {
        return;
    }
    wchar_t text[32];
    std::swprintf(text, 32, L"≤ %d", static_cast<int>(answer.maxVolume));
    SetLabel(kLabel1118, text);
}

// Nothing is computed when the offset radios are active and open is not checked. Label 1119 gets
// the sell figure and 1120 the buy figure, matching kSellLabel and kBuyLabel in HitTest.
void LightningPanel::OnOpenableChanged() {
    AccountNode* account = Account();
    const ContractRecord* contract = Contract();
    if (account == nullptr || contract == nullptr || (RadiosEnabled() && !OpenChecked())) {
        return;
    }
    const OpenableLots lots =
        OpenableVolume(kernel.Live().Context(), *account, contract->instrument, PriceText().c_str(),
                       kernel.Settings());
    wchar_t text[16];
    SetLabel(kLabel1118, L"≤");
    std::swprintf(text, 16, L"%d", lots.sell);
    SetLabel(kLabel1119, text);
    std::swprintf(text, 16, L"%d", lots.buy);
    SetLabel(kLabel1120, text);
}

// When the price text is a price word whose value is non-negative and differs from the current
// setting, it is stored under "DefaultPrice" before sending.
void LightningPanel::Trade(char direction) {
    const std::wstring priceText = PriceText();
    const int word = DefaultPriceValue(ParsePriceWord(priceText));
    if (word >= 0 && word != kernel.Settings().defaultPrice) {
        StoreParam("DefaultPrice", word);
    }
    // If the send fails, nothing below runs: the faces keep their enabled state and the price text
    // stays as it is.
    if (!SendOrder(direction, priceText, Volume())) {
        return;
    }
    EnableWindow(Item(kBuyButton), TRUE);
    EnableWindow(Item(kSellButton), TRUE);
    ResetAfterOrder();
    if (kernel.Settings().resetToNow != 0) {
        SetPriceText(PriceWordText(DefaultPriceWord(kernel.Settings().defaultPrice)));
    }
    Refresh();
}

// Menu command ids 100..104 index kWords. With TPM_RETURNCMD a dismissed menu returns 0, which
// falls outside that range, so nothing changes.
void LightningPanel::ShowOwnSelector() {
    static const PriceWord kWords[5] = {PriceWord::Opposite, PriceWord::Queue,
                                        PriceWord::UpperLimit, PriceWord::LowerLimit,
                                        PriceWord::Market};
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < 5; ++i) {
        AppendMenuW(menu, MF_STRING, 100 + i, PriceWordText(kWords[i]));
    }
    RECT edit;
    GetWindowRect(Item(kPriceEdit), &edit);
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, edit.left,
                                      edit.bottom, 0, hwnd, nullptr);
    DestroyMenu(menu);
    if (chosen >= 100 && chosen < 105) {
        SetPriceText(PriceWordText(kWords[chosen - 100]));
        Refresh();
        QueryOpenable(false, PriceText());
    }
}

// Maps a focused window handle to one of the panel's three own controls, or None.
PanelControl LightningPanel::OwnControlOf(HWND focused) const {
    if (focused == Item(kPriceEdit)) {
        return PanelControl::PriceEdit;
    }
    if (focused == Item(kBuyButton)) {
        return PanelControl::BuyButton;
    }
    if (focused == Item(kSellButton)) {
        return PanelControl::SellButton;
    }
    return PanelControl::None;
}

// The reverse of OwnControlOf; any other control gives a null handle.
HWND LightningPanel::OwnControl(PanelControl control) const {
    switch (control) {
        case PanelControl::PriceEdit:
            return Item(kPriceEdit);
        case PanelControl::BuyButton:
            return Item(kBuyButton);
        case PanelControl::SellButton:
            return Item(kSellButton);
        default:
            return nullptr;
    }
}

// A face click trades: buy sends direction '0' and sell sends '1'.
bool LightningPanel::OnCommand(int id, int code, HWND control) {
    switch (id) {
        case kBuyButton:
        case kSellButton:
            if (code == BN_CLICKED) {
                Trade(id == kBuyButton ? '0' : '1');
            }
            return true;
        case kPriceEdit:
            // EN_CHANGE is acted on only once ready_ is set and the edit has focus, so text set by
            // code does not query again; those callers refresh and query themselves.
            if (code == EN_CHANGE && ready_ && GetFocus() == control) {
                Refresh();
                QueryOpenable(false, PriceText());
            } else if (code == EN_SETFOCUS) {
                // The select-all is posted rather than sent, so it runs after the focus change has
                // finished.
                PostMessageW(control, EM_SETSEL, 0, -1);
            }
            return true;
        case kVolumeEdit:
            if (code == EN_SETFOCUS) {
                PostMessageW(control, EM_SETSEL, 0, -1);
            }
            return true;
        default:
            return OrderPanelCore::OnCommand(id, code, control);
    }
}

// The spin delta is negated before stepping. A result of 1 stops the up-down control from moving
// its own position, so the edit text remains the only state.
bool LightningPanel::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom == static_cast<UINT_PTR>(kPriceSpin) && header->code == UDN_DELTAPOS) {
        const NMUPDOWN* spin = reinterpret_cast<const NMUPDOWN*>(header);
        std::wstring stepped;
        const ContractRecord* contract = Contract();
        if (contract != nullptr && StepPrice(*contract, PriceText(), -spin->iDelta, &stepped)) {
            SetPriceText(stepped);
            Refresh();
            QueryOpenable(false, PriceText());
        }
        *result = 1;
        return true;
    }
    // Posted rather than sent, so the selector opens after this notification returns.
    if (header->idFrom == static_cast<UINT_PTR>(kPriceEdit) && header->code == kEditPressed) {
        PostMessageW(hwnd, kPanelSelector, 1, 0);
        return true;
    }
    return OrderPanelCore::OnNotify(header, result);
}

// Only cells with content can be hit. The label rectangles are turned from screen into client
// coordinates (two points make up a RECT), and an empty label does not count as a hit.
int LightningPanel::HitTest(POINT point) const {
    for (int cell = 0; cell < kBookCells; ++cell) {
        if (book_.cells[cell].present && PtInRect(&priceRects_[cell], point)) {
            return cell;
        }
    }
    const int labels[2] = {kLabel1119, kLabel1120};
    for (int i = 0; i < 2; ++i) {
        RECT label;
        GetWindowRect(Item(labels[i]), &label);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&label), 2);
        if (PtInRect(&label, point) && GetWindowTextLengthW(Item(labels[i])) > 0) {
            return i == 0 ? kSellLabel : kBuyLabel;
        }
    }
    return -1;
}

// Cells outside the update region are skipped through RectVisible. A mood of 'r' draws in the buy
// colour, 'g' in the sell colour, and anything else in list text.
void LightningPanel::PaintBook(HDC dc) {
    const Skin& skin = CurrentSkin();
    SetBkMode(dc, TRANSPARENT);
    for (int cell = 0; cell < kBookCells; ++cell) {
        const BookCell& c = book_.cells[cell];
        if (c.present && RectVisible(dc, &priceRects_[cell])) {
            const COLORREF ink = c.mood == 'r'   ? skin.colours.buy
                                 : c.mood == 'g' ? skin.colours.sell
                                                 : skin.colours.listText;
            // The hot cell is drawn in the underlined font; otherwise the skin's consignA font is
            // used, or plain text when the skin has none.
            SelectObjectScope font(dc, cell == hot_ ? skin.textUnderline.Get()
                                       : skin.consignAText.Get() != nullptr
                                           ? skin.consignAText.Get()
                                           : skin.text.Get());
            SetTextColor(dc, ink);
            RECT rect = priceRects_[cell];
            DrawTextW(dc, c.price.c_str(), static_cast<int>(c.price.size()), &rect,
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (!c.volume.empty() && RectVisible(dc, &volumeRects_[cell])) {
            SelectObjectScope font(dc, skin.text.Get());
            SetTextColor(dc, skin.settings.consignA.volumeColor);
            RECT rect = volumeRects_[cell];
            DrawTextW(dc, c.volume.c_str(), static_cast<int>(c.volume.size()), &rect,
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

// Colour slot 4 fills a disabled face, slot 0 a buy face and slot 1 a sell face; slot 2 draws the
// divider. A pressed face is inverted after filling.
void LightningPanel::DrawFace(const DRAWITEMSTRUCT& item) {
    const Skin& skin = CurrentSkin();
    const bool buy = item.CtlID == static_cast<UINT>(kBuyButton);
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const COLORREF colour =
        disabled ? skin.colours.consignButtonCol[4] : skin.colours.consignButtonCol[buy ? 0 : 1];
    const Brush fill(CreateSolidBrush(colour));
    FillRect(dc, &face, fill.Get());
    if (pressed) {
        InvertRect(dc, &face);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, skin.colours.buttonText);
    // The top half shows the trade price and the bottom half the caption. For a face from 0 to 58,
    // middle is 29, so the price is centred in 0..29.
    const int middle = (face.top + face.bottom) / 2;
    const std::wstring& price = buy ? buyPrice_ : sellPrice_;
    RECT upper = {face.left, face.top, face.right, middle};
    {
        SelectObjectScope font(dc, skin.consignButtonNumber.Get() != nullptr
                                       ? skin.consignButtonNumber.Get()
                                       : skin.boldText.Get());
        DrawTextW(dc, price.c_str(), static_cast<int>(price.size()), &upper,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const Pen line(CreatePen(PS_SOLID, 1, skin.colours.consignButtonCol[2]));
    {
        SelectObjectScope pen(dc, line.Get());
        MoveToEx(dc, face.left + 6, middle, nullptr);
        LineTo(dc, face.right - 6, middle);
    }
    SelectObjectScope font(dc, skin.consignButtonText.Get() != nullptr
                                   ? skin.consignButtonText.Get()
                                   : skin.boldText.Get());
    const wchar_t* caption = buy ? L"买入" : L"卖出";
    SIZE size = {};
    GetTextExtentPoint32W(dc, caption, 2, &size);
    // The caption is centred in the lower half using its measured extent.
    SmoothTextOut(dc, (face.left + face.right - size.cx) / 2,
                  middle + (face.bottom - middle - size.cy) / 2, caption, 2);
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = face;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

bool LightningPanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_ERASEBKGND:
            *result = TRUE;  // the paint lays the background of what it repaints
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            // The background, then the skin's picture of the panel (the book's
            // row names and lines), both clipped to what is repainted.
            FillRect(dc, &paint.rcPaint, CurrentSkin().backGroundBrush.Get());
            // The skin bitmap is drawn at the client origin after the fill, and PaintBook then
            // draws the live text over it.
            DrawBitmap(dc, CurrentSkin().bitmaps.consignA.Get(), 0, 0);
            PaintBook(dc);
            EndPaint(hwnd, &paint);
            *result = TRUE;
            return true;
        }
        case WM_DRAWITEM: {
            const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID == static_cast<UINT>(kBuyButton) ||
                item->CtlID == static_cast<UINT>(kSellButton)) {
                DrawFace(*item);
                // A dialog answers through its message result: the face is drawn.
                SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
                *result = TRUE;
                return true;
            }
            return OrderPanelCore::OnMessage(message, wParam, lParam, result);
        }
        case WM_SETCURSOR:
            // The check runs when the cursor is over the panel itself or when hot_ marks a label;
            // the hand appears only where HitTest finds a target.
            if (reinterpret_cast<HWND>(wParam) == hwnd || hot_ >= kSellLabel) {
                POINT point;
                GetCursorPos(&point);
                ScreenToClient(hwnd, &point);
                if (HitTest(point) >= 0 && CurrentSkin().handCursor != nullptr) {
                    SetCursor(CurrentSkin().handCursor);
                    *result = TRUE;
                    return true;
                }
            }
            return OrderPanelCore::OnMessage(message, wParam, lParam, result);
        case WM_MOUSEMOVE: {
            // On a change, both the old and the new hot cell are invalidated, so the underline
            // moves.
            const int hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (hit != hot_) {
                InvalidateCell(hot_);
                hot_ = hit;
                InvalidateCell(hot_);
            }
            // Leave tracking is asked for once and asked for again after each WM_MOUSELEAVE, which
            // is what clears tracking_.
            if (!tracking_) {
                TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
                tracking_ = TrackMouseEvent(&track) != FALSE;
            }
            // Returning false lets the base handling see the move as well.
            return false;
        }
        case WM_MOUSELEAVE:
            tracking_ = false;
            if (hot_ != -1) {
                InvalidateCell(hot_);
                hot_ = -1;
            }
            return false;
        case WM_LBUTTONDOWN: {
            const int hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (hit >= 0 && hit < kBookCells) {
                // A cell click copies its price text into the edit and moves focus there, so the
                // next typing edits that price.
                SetPriceText(book_.cells[hit].price);
                SetFocus(Item(kPriceEdit));
                Refresh();
                QueryOpenable(false, PriceText());
            } else if (hit == kSellLabel || hit == kBuyLabel) {
                wchar_t text[16] = {};
                GetWindowTextW(Item(hit == kSellLabel ? kLabel1119 : kLabel1120), text, 16);
                // A label click copies the shown maximum into the volume edit.
                SetWindowTextW(Item(kVolumeEdit), text);
                SetFocus(Item(kVolumeEdit));
            }
            return OrderPanelCore::OnMessage(message, wParam, lParam, result);
        }
        case kPanelBookCell: {
            // Index protocol: 0..11 read cell prices, 12..23 read cell volumes, 24 reads the buy
            // face and 25 the sell face. Any other index, or a null reading, answers 0.
            const int index = static_cast<int>(wParam);
            BookCellReading* reading = reinterpret_cast<BookCellReading*>(lParam);
            if (reading != nullptr && (index == 2 * kBookCells || index == 2 * kBookCells + 1)) {
                // The faces: the price each would trade at.
                const bool buy = index == 2 * kBookCells;
                // The face text is its would-be trade price, cut off at 32 characters; the
                // rectangle is given in panel client coordinates.
                std::swprintf(reading->text, 32, L"%ls", (buy ? buyPrice_ : sellPrice_).c_str());
                RECT face;
                GetWindowRect(Item(buy ? kBuyButton : kSellButton), &face);
                MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&face), 2);
                reading->left = face.left;
                reading->top = face.top;
                reading->right = face.right;
                reading->bottom = face.bottom;
                SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 1);
                *result = TRUE;
                return true;
            }
            if (reading == nullptr || index < 0 || index >= 2 * kBookCells) {
                SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
                *result = TRUE;
                return true;
            }
            // The same cell is used for both halves of the range, for example index 14 reads the
            // volume of cell 2.
            const BookCell& cell = book_.cells[index % kBookCells];
            const std::wstring& text = index < kBookCells ? cell.price : cell.volume;
            const RECT& rect =
                (index < kBookCells ? priceRects_ : volumeRects_)[index % kBookCells];
            std::swprintf(reading->text, 32, L"%ls", text.c_str());
            reading->left = rect.left;
            reading->top = rect.top;
            reading->right = rect.right;
            reading->bottom = rect.bottom;
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 1);
            *result = TRUE;
            return true;
        }
        case WM_LBUTTONDBLCLK: {
            const int hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            // Only when dblclkToOrder is set; CellSide picks the direction. The price is written
            // again before Trade because Trade reads it back from the edit.
            if (hit >= 0 && hit < kBookCells && kernel.Settings().dblclkToOrder != 0) {
                SetPriceText(book_.cells[hit].price);
                Trade(CellSide(hit));
            }
            *result = TRUE;
            return true;
        }
        default:
            return OrderPanelCore::OnMessage(message, wParam, lParam, result);
    }
}
