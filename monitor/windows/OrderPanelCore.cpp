/*
 * Base of the order panels. kind_ tells the lightning kind apart for labels, box width and keys.
 * The panel creates the contract box, the three offset radios, the lock and auto checks, the
 * volume edit with its spin, the reset and pop buttons and the account label. It places them from
 * skin.ini and keeps the contract and lock state in the window settings. Derived panels add their
 * controls through the Own hooks and TakeSelection. Contract, radio, account and reset changes end
 * in QueryOpenable, which asks the order desk for limits, and SendOrder places orders for the
 * selected sub-account.
 */
#include "windows/OrderPanelCore.h"

#include <windowsx.h>
// after windows.h
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "WindowMessages.h"
#include "kernel/GbkWide.h"
#include "kernel/LiveEvents.h"
#include "kernel/OrderDesk.h"
#include "kernel/QuoteSubscription.h"
#include "kernel/TradingKernel.h"
#include "orders/OrderCapacity.h"
#include "shell/controls/EditInput.h"
#include "shell/page/ContractSelection.h"
#include "shell/page/WindowKinds.h"
#include "shell/skin/PanelLayout.h"
#include "shell/skin/Skin.h"
#include "windows/ContractAnnouncement.h"
#include "windows/ContractBoxFeed.h"
#include "windows/PriceStepper.h"

namespace {

// Compilation fails unless the command sets of both window kinds hold kCommandNoConfirm, the item
// that BuildContextMenu adds.
static_assert(KindCommands(WindowKind::OrderPanel).Holds(OrderPanelCore::kCommandNoConfirm) &&
                  KindCommands(WindowKind::ClickLadder).Holds(OrderPanelCore::kCommandNoConfirm),
              "一键下单 is each panel's own command");

// The index order 0, 1, 2 (open, close, close today) is shared with radios_, the captions and the
// reset loops.
const int kRadioIds[3] = {OrderPanelCore::kRadioOpen, OrderPanelCore::kRadioClose,
                          OrderPanelCore::kRadioCloseToday};

PanelKey KeyOf(UINT key) {
    switch (key) {
        case VK_RETURN:
            return PanelKey::Enter;
        case VK_DOWN:
            return PanelKey::Down;
        case VK_UP:
            return PanelKey::Up;
        case VK_LEFT:
            return PanelKey::Left;
        case VK_RIGHT:
            return PanelKey::Right;
        default:
            return PanelKey::Other;
    }
}

std::wstring WindowText(HWND window) {
    // A null window yields an empty string. Longer text is cut to 255 characters.
    wchar_t text[256] = {};
    if (window != nullptr) {
        GetWindowTextW(window, text, 256);
    }
    return text;
}

}  // namespace

OrderPanelCore::OrderPanelCore(PageHost& host, PageNode& node, const WindowSettings& settings,
                               TradingKernel& kernel, PanelKind kind)
    : PageWindow(host, node, settings), kernel(kernel), kind_(kind) {}

OrderPanelCore::~OrderPanelCore() = default;

HWND OrderPanelCore::MakeControl(const wchar_t* kind, const wchar_t* text, DWORD style, int id) {
    // Each control starts at 10×10 in the corner. PlaceCoreControls and PlaceOwnControls move it
    // later, and ApplyFonts sets the font again.
    HWND control = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, hwnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(CurrentSkin().text.Get()), FALSE);
    return control;
}

std::string OrderPanelCore::SkinIni() const {
    return CurrentSkin().directory + "skin.ini";
}

// A skin rectangle is left, top, width, height. It is converted to left, top, right, bottom and
// shifted right by placeShift_. For example, "57,76,122,21" with shift 0 becomes {57,76,179,97}.
// Unparsable text from skin.ini falls back to the built-in string, and false is returned only when
// that fails as well.
bool OrderPanelCore::ReadRect(const char* key, const char* fallback, RECT* rect) const {
    char text[128] = {};
    GetPrivateProfileStringA(Section(), key, fallback, text, sizeof text, SkinIni().c_str());
    int values[4] = {};
    if (!ParseSkinRect(text, values, 4) && !ParseSkinRect(fallback, values, 4)) {
        return false;
    }
    *rect = RECT{values[0] + placeShift_, values[1], values[0] + values[2] + placeShift_,
                 values[1] + values[3]};
    return true;
}

void OrderPanelCore::Place(int id, const char* key, const char* fallback, bool keepHeight) {
    RECT rect;
    HWND control = Item(id);
    if (control == nullptr || !ReadRect(key, fallback, &rect)) {
        return;
    }
    int height = rect.bottom - rect.top;
    // keepHeight never makes the control shorter than it already is.
    if (keepHeight) {
        RECT now;
        GetWindowRect(control, &now);
        height = std::max<int>(height, now.bottom - now.top);
    }
    // FALSE means no repaint here. OnInitDialog invalidates the whole window later through
    // ApplyFonts.
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, height, FALSE);
}

bool OrderPanelCore::OnInitDialog() {
    PageWindow::OnInitDialog();
    SetWindowTextW(hwnd, KindInfo(Kind()).title);
    CreateCoreControls();
    CreateOwnControls();
    InstallKeys();
    PlaceCoreControls();
    PlaceOwnControls();
    ApplyFonts();
    // Open is checked first. ApplyAuto then disables all three radios when auto is on, and Offset
    // reports 'a' from then on.
    SendMessageW(Item(kRadioOpen), BM_SETCHECK, BST_CHECKED, 0);
    const bool autoOn =
        GetPrivateProfileIntA("param", "AutoOC", 0, kernel.UserSettingsFile().c_str()) != 0;
    SendMessageW(Item(kAutoCheck), BM_SETCHECK, autoOn ? BST_CHECKED : BST_UNCHECKED, 0);
    // No notification at start-up. Only a click on the check broadcasts the change to the other
    // panels.
    ApplyAuto(false);
    SetWindowTextW(Item(kVolumeEdit), L"1");
    ShowAccount();
    // ready_ becomes true only after every control exists and is set, just before the saved
    // contract is restored.
    ready_ = true;
    RestoreSettingsContract();
    OnContractChanged();
    return false;
}

void OrderPanelCore::CreateCoreControls() {
    HWND combo = MakeControl(
        L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, kContractBox);
    // Typed contract text is capped at 30 characters.
    SendMessageW(combo, CB_LIMITTEXT, 30, 0);
    combo_.Attach(combo);
    // The combo's child window is its edit. It is kept separately so that key filtering and
    // ControlOf can recognise it.
    comboEdit_.Attach(GetWindow(combo, GW_CHILD));
    static const wchar_t* const radioCaptions[3] = {L"开仓", L"平仓", L"平今"};
    for (int i = 0; i < 3; ++i) {
        // Only the first radio carries WS_GROUP and WS_TABSTOP, so the three form one group with a
        // single tab stop.
        radios_[i].Attach(MakeControl(L"BUTTON", radioCaptions[i],
                                      BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
                                      kRadioIds[i]));
    }
    lock_.Attach(MakeControl(L"BUTTON", L"锁定", BS_AUTOCHECKBOX | WS_TABSTOP, kLockCheck));
    auto_.Attach(MakeControl(L"BUTTON", L"自动", BS_AUTOCHECKBOX | WS_TABSTOP, kAutoCheck));
    volumeEdit_.Attach(
        MakeControl(L"EDIT", L"1", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, kVolumeEdit),
        kEditPositiveInteger, false, true);
    // Four digits at most can be typed. Programmatic values go through ClampPanelVolume instead.
    SendMessageW(Item(kVolumeEdit), EM_LIMITTEXT, 4, 0);
    volumeSpin_.Attach(MakeControl(UPDOWN_CLASSW, L"", UDS_ARROWKEYS, kVolumeSpin));
    reset_.Attach(MakeControl(L"BUTTON", L"复位", BS_PUSHBUTTON | WS_TABSTOP, kResetButton));
    pop_.Attach(MakeControl(L"BUTTON", L"Pop", BS_PUSHBUTTON, kPopButton));
    // The label gets no wrapper and is reached through Item(kAccountLabel).
    MakeControl(L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kAccountLabel);
}

void OrderPanelCore::PlaceCoreControls() {
    Place(kContractBox, "ContractComboPos", "57,16,172,23", true);
    RECT box;
    GetWindowRect(Item(kContractBox), &box);
    // The placed box rectangle is mapped into client coordinates and kept. AdjustBoxWidth then
    // always resizes from this original place and size, not from the box's current one.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&box), 2);
    boxLeft_ = box.left;
    boxTop_ = box.top;
    boxWidth_ = box.right - box.left;
    boxHeight_ = box.bottom - box.top;
    Place(kLockCheck, "CheckLock", "221,48,54,16");
    Place(kRadioOpen, "RadioOpen", "57,48,54,16");
    Place(kRadioClose, "RadioClose", "121,48,54,16");
    Place(kRadioCloseToday, "RadioCloseToday", "186,48,54,16");
    Place(kAutoCheck, "CheckAuto", "221,48,54,16");
    Place(kResetButton, "ButtonRest", "11,149,50,26");
    Place(kPopButton, "ButtonPop", "365,0,15,12");
    RECT volume;
    if (PlaceWithSpin(kVolumeEdit, kVolumeSpin, "EditVolume", "57,76,122,21", &volume)) {
        // The account over the volume: where the eye is when clicking.
        MoveWindow(Item(kAccountLabel), 4, 0, std::max<int>(volume.right, 200), 14, FALSE);
    }
}

bool OrderPanelCore::PlaceWithSpin(int editId, int spinId, const char* key, const char* fallback,
                                   RECT* placed) {
    if (!ReadRect(key, fallback, placed)) {
        return false;
    }
    // The spin takes the right end, as wide as the skin's bitmap.
    BITMAP spin = {};
    // With bmWidth 0 (no bitmap read), 16 pixels are used.
    GetObjectW(CurrentSkin().bitmaps.spin[0].Get(), sizeof spin, &spin);
    const int spinWidth = spin.bmWidth > 0 ? spin.bmWidth : 16;
    const RECT& r = *placed;
    // Example: a rectangle from 57 to 179 with a 16-pixel spin gives the edit 57..163 and the spin
    // 163..179.
    MoveWindow(Item(editId), r.left, r.top, r.right - r.left - spinWidth, r.bottom - r.top, FALSE);
    MoveWindow(Item(spinId), r.right - spinWidth, r.top, spinWidth, r.bottom - r.top, FALSE);
    return true;
}

void OrderPanelCore::ApplyFonts() {
    const Skin& skin = CurrentSkin();
    HFONT font = skin.text.Get();
    for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // The contract box gets the skin's own combo font when there is one, replacing the text font
    // just set by the loop.
    SendMessageW(Item(kContractBox), WM_SETFONT,
                 reinterpret_cast<WPARAM>(
                     skin.contractCombo.Get() != nullptr ? skin.contractCombo.Get() : font),
                 FALSE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void OrderPanelCore::SaveLayoutToNode() {
    PageWindow::SaveLayoutToNode();
    PanelState state = {};
    if (const ContractRecord* contract = Contract()) {
        // With no recognised contract the zeroed state is stored, which clears both the saved
        // contract and the lock.
        std::memcpy(state.exchange, contract->exchange, sizeof state.exchange);
        std::memcpy(state.instrument, contract->instrument, sizeof state.instrument);
        state.locked = Locked() ? 1 : 0;
    }
    std::memcpy(settings.state + kPanelStateOffset, &state, sizeof state);
}

void OrderPanelCore::RestoreSettingsContract() {
    PanelState state;
    std::memcpy(&state, settings.state + kPanelStateOffset, sizeof state);
    // The extra zero byte terminates the instrument even when the stored field fills its whole
    // size.
    char instrument[sizeof state.instrument + 1] = {};
    std::memcpy(instrument, state.instrument, sizeof state.instrument);
    // A zero first byte means no contract was saved.
    if (instrument[0] == 0) {
        return;
    }
    // A saved contract the kernel no longer finds leaves the box empty and the lock unchecked.
    const ContractRecord* contract = FindBoxContract(kernel, instrument);
    if (contract == nullptr) {
        return;
    }
    SetWindowTextW(Item(kContractBox), WideFromGbk(contract->instrument).c_str());
    AdjustBoxWidth();
    if (state.locked != 0) {
        SendMessageW(Item(kLockCheck), BM_SETCHECK, BST_CHECKED, 0);
        EnableWindow(Item(kContractBox), FALSE);
    }
    QueryOpenable(true, OpenablePriceText());
}

AccountNode* OrderPanelCore::Account() const {
    AccountNode* account = kernel.selectedAccount;
    // Only a sub-account (id > 0) can trade. A main account (id 0) and no selection both give
    // nullptr.
    return account != nullptr && account->id > 0 ? account : nullptr;
}

const ContractRecord* OrderPanelCore::Contract() const {
    // The trimmed box text is converted to GBK for the lookup. An empty box gives nullptr without
    // a lookup.
    const std::string text = GbkFromWide(ContractText());
    if (text.empty()) {
        return nullptr;
    }
    return FindBoxContract(kernel, text.c_str());
}

std::wstring OrderPanelCore::ContractText() const {
    std::wstring text = WindowText(Item(kContractBox));
    while (!text.empty() && text.back() == L' ') {
        text.pop_back();
    }
    return text;
}

int OrderPanelCore::Volume() const {
    // Read unsigned. Text that does not parse as a number gives 0.
    return static_cast<int>(GetDlgItemInt(hwnd, kVolumeEdit, nullptr, FALSE));
}

void OrderPanelCore::SetVolume(int volume) {
    SetDlgItemInt(hwnd, kVolumeEdit, static_cast<UINT>(ClampPanelVolume(volume)), FALSE);
}

bool OrderPanelCore::RadiosEnabled() const {
    return IsWindowEnabled(Item(kRadioOpen)) != FALSE;
}

bool OrderPanelCore::OpenChecked() const {
    return SendMessageW(Item(kRadioOpen), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool OrderPanelCore::Locked() const {
    return SendMessageW(Item(kLockCheck), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Offset codes are 'a' while the radios are disabled by auto, '1' for close, '3' for close today,
// and '0' otherwise.
char OrderPanelCore::Offset() const {
    if (!RadiosEnabled()) {
        return 'a';
    }
    if (SendMessageW(Item(kRadioClose), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        return '1';
    }
    if (SendMessageW(Item(kRadioCloseToday), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        return '3';
    }
    return '0';
}

void OrderPanelCore::SetLabel(int id, const std::wstring& text) {
    if (HWND label = Item(id)) {
        SetWindowTextW(label, text.c_str());
    }
}

void OrderPanelCore::ClearLimitLabels() {
    // The lightning panel clears labels 1118, 1119 and 1120. The other kinds clear 1118 and 1123.
    const int ids[] = {kLabel1118, kind_ == PanelKind::Lightning ? kLabel1119 : kLabel1123,
                       kind_ == PanelKind::Lightning ? kLabel1120 : kLabel1118};
    for (int id : ids) {
        SetLabel(id, L"");
    }
}

void OrderPanelCore::QueryOpenable(bool clearAndAskBridge, const std::wstring& priceText) {
    AccountNode* account = Account();
    // Nothing is cleared or asked without a tradable sub-account and an order desk.
    if (account == nullptr || kernel.orderDesk == nullptr) {
        return;
    }
    if (clearAndAskBridge) {
        ClearLimitLabels();
    }
    const char offset = Offset();
    const ContractRecord* contract = Contract();
    // Limits are requested only for open or auto. A close offset only clears the labels, and only
    // when clearAndAskBridge is set.
    if ((offset == '0' || offset == 'a') && contract != nullptr) {
        kernel.orderDesk->RequestOrderLimits(account, contract->instrument,
                                             kernel.Settings().hedgec, priceText.c_str(),
                                             clearAndAskBridge);
    }
}

void OrderPanelCore::StoreParam(const char* key, int value) {
    kernel.StoreParam(key, value);
}

void OrderPanelCore::ShowAccount() {
    const AccountNode* account = kernel.selectedAccount;
    std::wstring text;
    // Three texts: no account selected, a main account with its code (it cannot place orders), or
    // a sub-account's number and name.
    if (account == nullptr) {
        text = L"未选择子账号";
    } else if (account->id == 0) {
        text = L"主账号 " + WideFromGbk(account->code) + L" 不能下单";
    } else {
        wchar_t number[16];
        std::swprintf(number, 16, L"%d", account->id);
        text = std::wstring(L"账号 ") + number + L" " + WideFromGbk(account->name);
    }
    SetLabel(kAccountLabel, text);
}

bool OrderPanelCore::SendOrder(char direction, const std::wstring& priceText, int volume) {
    AccountNode* account = Account();
    // Without a tradable sub-account or an order desk, the user is told to pick a sub-account and
    // nothing is sent.
    if (account == nullptr || kernel.orderDesk == nullptr) {
        MessageBoxW(hwnd, L"请先选择子账号。  ", L"提示", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The box text is sent as typed, not a looked-up record, so text the kernel cannot find is
    // still passed to the desk.
    const std::string contract = GbkFromWide(ContractText());
    return kernel.orderDesk->PlaceOrder(account, contract.c_str(), direction, Offset(),
                                        priceText.c_str(), volume, kernel.Settings().hedgec) != 0;
}

void OrderPanelCore::ResetAfterOrder() {
    // resetToOpen acts only while the radios are enabled; under auto they are left alone.
    if (kernel.Settings().resetToOpen != 0 && RadiosEnabled()) {
        for (int i = 0; i < 3; ++i) {
            SendMessageW(Item(kRadioIds[i]), BM_SETCHECK, i == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    if (kernel.Settings().resetVolume != 0) {
        SetVolume(DefaultOpenVolume(Contract()));
    }
}

void OrderPanelCore::ResetCore() {
    if (kernel.Settings().resetVolume != 0) {
        SetVolume(DefaultOpenVolume(Contract()));
    }
    // Unlike ResetAfterOrder, the radios go back to open whatever resetToOpen says, and the
    // derived panel's ResetOwn runs last.
    if (RadiosEnabled()) {
        for (int i = 0; i < 3; ++i) {
            SendMessageW(Item(kRadioIds[i]), BM_SETCHECK, i == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    ResetOwn();
}

void OrderPanelCore::ApplyAuto(bool announce) {
    const bool on = SendMessageW(Item(kAutoCheck), BM_GETCHECK, 0, 0) == BST_CHECKED;
    for (int id : kRadioIds) {
        // Auto on disables all three radios, which makes Offset return 'a'.
        EnableWindow(Item(id), on ? FALSE : TRUE);
    }
    if (announce) {
        // The notification carries this as its sender. OnAutoOpenCloseChanged skips its own
        // sender, so other panels mirror the check without sending it back.
        kernel.Sink().SendNotify(kNotifyAutoOpenClose, on ? 1 : 0,
                                 reinterpret_cast<intptr_t>(this));
    }
}

void OrderPanelCore::OnBoxDropDown() {
    ContractBoxDropDown(box_, Item(kContractBox), kernel);
}

void OrderPanelCore::AdjustBoxWidth() {
    const size_t length = ContractText().size();
    // Left and width are derived from the saved placement and the text length each time, so
    // repeated calls do not drift.
    MoveWindow(Item(kContractBox), ContractBoxLeft(boxLeft_, length), boxTop_,
               ContractBoxWidth(boxWidth_, length), boxHeight_, TRUE);
}

void OrderPanelCore::OnBoxEditChanged() {
    HWND combo = Item(kContractBox);
    // When the shared box handler takes the change (returns true), the panel does nothing more.
    if (ContractBoxEditChanged(box_, combo, kernel)) {
        return;
    }
    // Free text (typed, or a contract picked): taken as such below.
    EnableWindow(Item(kBuyButton), TRUE);
    EnableWindow(Item(kSellButton), TRUE);
    ClearLimitLabels();
    if (kind_ == PanelKind::Lightning) {
        AdjustBoxWidth();
    }
    if (const ContractRecord* contract = Contract()) {
        const std::wstring spelling = WideFromGbk(contract->instrument);
        // A contract found under another spelling of the typed text is rewritten in its own
        // spelling. Limits are then asked and the focus moves to the volume.
        if (spelling != ContractText()) {
            SetWindowTextW(combo, spelling.c_str());
        }
        QueryOpenable(true, OpenablePriceText());
        SetFocus(Item(kVolumeEdit));
    } else if (kernel.Settings().resetVolume != 0) {
        SetVolume(1);
    }
    OnContractChanged();
}

void OrderPanelCore::LeaveBox() {
    // Leaving the box with text that names no contract announces, subscribes and queries nothing.
    if (Contract() == nullptr) {
        return;
    }
    AnnounceContract(kernel, *this, Contract(), nullptr);
    kernel.Sink().PostNotify(kNotifySubscribe, 0, 0);
    QueryOpenable(true, OpenablePriceText());
    OnContractChanged();
}

namespace {

constexpr UINT_PTR kQuotePaintTimer = 7101;
constexpr UINT kQuotePaintMs = 16;

}  // namespace

bool OrderPanelCore::QuoteArrived() {
    // While the timer runs, a quote only sets quoteWaiting_ and returns false, so the caller does
    // not paint now. Otherwise the caller paints at once and the timer starts. If SetTimer fails,
    // quoteTicking_ stays false and every quote paints at once.
    if (quoteTicking_) {
        quoteWaiting_ = true;
        return false;
    }
    quoteTicking_ = SetTimer(hwnd, kQuotePaintTimer, kQuotePaintMs, nullptr) != 0;
    return true;
}

bool OrderPanelCore::OnTimer(UINT_PTR id) {
    if (id != kQuotePaintTimer) {
        return PageWindow::OnTimer(id);
    }
    // A tick after any arrivals paints once for all quotes of the last 16 ms through
    // FlushQuotePaint, and the timer keeps running.
    if (quoteWaiting_) {
        quoteWaiting_ = false;
        FlushQuotePaint();
    } else {
        // A quiet tick: the next quote is painted at once again.
        KillTimer(hwnd, kQuotePaintTimer);
        quoteTicking_ = false;
    }
    return true;
}

void OrderPanelCore::ShowVolumeSelector() {
    // Nine volumes in three rows of three, just below the edit.
    static const int kVolumes[9] = {1, 2, 3, 5, 10, 20, 50, 100, 200};
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < 9; ++i) {
        wchar_t text[8];
        std::swprintf(text, 8, L"%d", kVolumes[i]);
        // MF_MENUBREAK on items 3 and 6 starts a new column, so 1 2 3, 5 10 20 and 50 100 200 each
        // fill one column.
        AppendMenuW(menu, MF_STRING | (i % 3 == 0 && i > 0 ? MF_MENUBREAK : 0), 100 + i, text);
    }
    RECT edit;
    GetWindowRect(Item(kVolumeEdit), &edit);
    // TPM_RETURNCMD returns the chosen id (100..108), or 0 when the menu is dismissed, and no
    // WM_COMMAND is sent.
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, edit.left,
                                      edit.bottom, 0, hwnd, nullptr);
    DestroyMenu(menu);
    if (chosen >= 100 && chosen < 109) {
        SetVolume(kVolumes[chosen - 100]);
        SetFocus(Item(kVolumeEdit));
    }
}

bool OrderPanelCore::OnCommand(int id, int code, HWND control) {
    switch (id) {
        case kContractBox:
            if (code == CBN_DROPDOWN) {
                OnBoxDropDown();
            } else if (code == CBN_EDITCHANGE) {
                OnBoxEditChanged();
            } else if (code == CBN_SELCHANGE) {
                // The edit shows the pick first; then it counts as typed.
                PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kContractBox, CBN_EDITCHANGE),
                             reinterpret_cast<LPARAM>(control));
            } else if (code == CBN_CLOSEUP) {
                box_.CloseUp();
            } else if (code == CBN_KILLFOCUS) {
                // The box counts as left only when the focus moves to another control of this
                // panel. Focus inside the combo, or outside the window, does not count.
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(hwnd, focus) && !IsChild(control, focus)) {
                    LeaveBox();
                }
            }
            return true;
        case kRadioOpen:
        case kRadioClose:
        case kRadioCloseToday:
            if (code == BN_CLICKED) {
                EnableWindow(Item(kBuyButton), TRUE);
                EnableWindow(Item(kSellButton), TRUE);
                ClearLimitLabels();
                // Only a click that leaves open checked asks for limits. A close radio just clears
                // the labels.
                if (OpenChecked()) {
                    QueryOpenable(true, OpenablePriceText());
                }
            }
            return true;
        case kAutoCheck:
            if (code == BN_CLICKED) {
                ApplyAuto(true);
            }
            return true;
        case kLockCheck:
            if (code == BN_CLICKED) {
                // Locking disables the contract box, which also makes OnContractSelected ignore
                // announcements from other windows.
                EnableWindow(Item(kContractBox), Locked() ? FALSE : TRUE);
            }
            return true;
        case kResetButton:
            if (code == BN_CLICKED) {
                EnableWindow(Item(kBuyButton), TRUE);
                EnableWindow(Item(kSellButton), TRUE);
                ResetCore();
                QueryOpenable(true, OpenablePriceText());
            }
            return true;
        case kPopButton:
            if (code == BN_CLICKED) {
                PostToFrame(kFrameDetachOrDock);
            }
            return true;
        case kVolumeEdit:
            return true;
        case IDOK:
        case IDCANCEL:
            return true;  // a page window never ends
        default:
            return PageWindow::OnCommand(id, code, control);
    }
}

bool OrderPanelCore::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom == static_cast<UINT_PTR>(kVolumeSpin) && header->code == UDN_DELTAPOS) {
        const NMUPDOWN* spin = reinterpret_cast<const NMUPDOWN*>(header);
        // The arrow up raises the volume.
        SetVolume(ClampPanelVolume(static_cast<long long>(Volume()) - spin->iDelta));
        *result = 1;
        return true;
    }
    if (header->idFrom == static_cast<UINT_PTR>(kVolumeEdit) && header->code == kEditPressed) {
        // wParam 0 selects the volume menu and any other value the derived panel's own selector.
        PostMessageW(hwnd, kPanelSelector, 0, 0);
        return true;
    }
    return PageWindow::OnNotify(header, result);
}

bool OrderPanelCore::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    LRESULT colour = 0;
    // Skin colours for control-colour messages are answered before anything else.
    if (SkinControlColour(message, wParam, &colour)) {
        *result = static_cast<INT_PTR>(colour);
        return true;
    }
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, CurrentSkin().backGroundBrush.Get());
            *result = TRUE;
            return true;
        }
        case kPanelSelector:
            if (wParam == 0) {
                ShowVolumeSelector();
            } else {
                ShowOwnSelector();
            }
            *result = TRUE;
            return true;
        default:
            return PageWindow::OnMessage(message, wParam, lParam, result);
    }
}

void OrderPanelCore::BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) {
    // The check mark reflects the current NoConfirm setting.
    AppendMenuW(menu, MF_STRING | (kernel.Settings().noConfirm != 0 ? MF_CHECKED : 0),
                kCommandNoConfirm, L"一键下单 (&D)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    PageWindow::BuildContextMenu(menu, clicked, screenPoint);
}

void OrderPanelCore::OnContextCommand(HWND clicked, int command) {
    if (command == kCommandNoConfirm) {
        // Stores the opposite of the current setting: 1 when it is off, 0 when it is on.
        StoreParam("NoConfirm", kernel.Settings().noConfirm != 0 ? 0 : 1);
        return;
    }
    PageWindow::OnContextCommand(clicked, command);
}

void OrderPanelCore::OnSubAccountChanged(int index, LPARAM flag) {
    const AccountNode* account = kernel.selectedAccount;
    ShowAccount();
    if (account == nullptr) {
        SetLabel(kLabel1118, L"");
        return;
    }
    // Limits are queried again only for flag 0 and a tradable selection, and only when index is
    // 0xFFFF or -1, or an in-range index of the selected sub-account itself.
    if (flag == 0 && account->id > 0 &&
        (index == 0xFFFF || index == -1 ||
         (index >= 0 && index < kernel.subAccounts.Size() &&
          kernel.subAccounts[index] == account))) {
        QueryOpenable(true, OpenablePriceText());
    }
}

void OrderPanelCore::OnMainAccountChanged(int /*index*/, LPARAM /*flag*/) {
    ShowAccount();
    if (kernel.selectedAccount == nullptr) {
        SetLabel(kLabel1118, L"");
    }
}

void OrderPanelCore::OnAccountSelected() {
    ShowAccount();
    QueryOpenable(true, OpenablePriceText());
}

void OrderPanelCore::CollectSubscriptions(SubscriptionEntry* list, int* count, int max) {
    if (const ContractRecord* contract = Contract()) {
        AppendSubscription(list, count, max, contract->instrument, contract->exchange);
    }
}

void OrderPanelCore::OnAutoOpenCloseChanged(bool on, LPARAM sender) {
    if (sender == reinterpret_cast<LPARAM>(this)) {
        return;
    }
    SendMessageW(Item(kAutoCheck), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    ApplyAuto(false);
}

void OrderPanelCore::OnContractSelected(const ContractSelection& selection) {
    // The panel ignores its own announcements, and ignores all of them while the box is disabled
    // by the lock.
    if (selection.sender == this || !IsWindowEnabled(Item(kContractBox))) {
        return;
    }
    const std::wstring announced = WideFromGbk(selection.contract);
    // A repeat of the current contract that carries no direction, offset, price or volume is
    // dropped.
    if (announced == ContractText() && selection.direction == 0 && selection.offset == 0 &&
        selection.price == 0 && selection.volume == 0) {
        return;
    }
    const ContractRecord* contract = FindBoxContract(kernel, selection.contract);
    ready_ = false;  // the box's own notifications stay quiet while it is written
    // A contract the kernel cannot find clears the box.
    SetWindowTextW(Item(kContractBox),
                   contract != nullptr ? WideFromGbk(contract->instrument).c_str() : L"");
    ready_ = true;
    if (kind_ == PanelKind::Lightning) {
        AdjustBoxWidth();
    }
    EnableWindow(Item(kBuyButton), TRUE);
    EnableWindow(Item(kSellButton), TRUE);
    ResetCore();
    QueryOpenable(true, OpenablePriceText());
    // A close ('1') or close-today ('3') offset checks that radio and unchecks the others. Any
    // other offset keeps the open check that ResetCore set.
    if ((selection.offset == '1' || selection.offset == '3') && RadiosEnabled()) {
        for (int i = 0; i < 3; ++i) {
            const bool checked =
                (i == 1 && selection.offset == '1') || (i == 2 && selection.offset == '3');
            SendMessageW(Item(kRadioIds[i]), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    bool write = false;
    // TakeOverVolume returns the value and whether to write it. When write stays false, the reset
    // volume remains.
    const int volume = TakeOverVolume(contract, selection.offset, selection.volume,
                                      kernel.Settings().resetVolume != 0, &write);
    if (write) {
        SetVolume(volume);
    }
    // The derived panel takes the rest of the selection last, after the core controls are set.
    TakeSelection(selection);
}

// The keys that move the focus, seen by each control before the dialog.
void OrderPanelCore::InstallKeys() {
    FilterKeys(comboEdit_);
    for (SkinnedCheck& radio : radios_) {
        FilterKeys(radio);
    }
    FilterKeys(volumeEdit_);
}

void OrderPanelCore::FilterKeys(SkinnedControl& control) {
    HWND handle = control.Handle();
    SkinnedControl::KeyFilter keys;
    // The wants filter and the handle filter both go through PanelKeyTarget, so a key is claimed
    // only when HandleKey will act on it.
    keys.wants = [this, handle](UINT key) { return KeyWanted(handle, key); };
    keys.handle = [this, handle](UINT key) { return HandleKey(handle, key); };
    control.SetKeyFilter(std::move(keys));
}

PanelControl OrderPanelCore::ControlOf(HWND control) const {
    // Both the combo and its edit child count as the contract box.
    if (control == comboEdit_.Handle() || control == Item(kContractBox)) {
        return PanelControl::ContractBox;
    }
    if (control == Item(kRadioOpen)) {
        return PanelControl::RadioOpen;
    }
    if (control == Item(kRadioClose)) {
        return PanelControl::RadioClose;
    }
    if (control == Item(kRadioCloseToday)) {
        return PanelControl::RadioCloseToday;
    }
    if (control == Item(kVolumeEdit)) {
        return PanelControl::VolumeEdit;
    }
    return OwnControlOf(control);
}

HWND OrderPanelCore::ControlFor(PanelControl control) const {
    switch (control) {
        case PanelControl::ContractBox:
            return Item(kContractBox);
        case PanelControl::RadioOpen:
            return Item(kRadioOpen);
        case PanelControl::RadioClose:
            return Item(kRadioClose);
        case PanelControl::RadioCloseToday:
            return Item(kRadioCloseToday);
        case PanelControl::VolumeEdit:
            return Item(kVolumeEdit);
        default:
            return OwnControl(control);
    }
}

bool OrderPanelCore::KeyWanted(HWND control, UINT key) const {
    return PanelKeyTarget(kind_, ControlOf(control), KeyOf(key), RadiosEnabled()).handled;
}

bool OrderPanelCore::HandleKey(HWND control, UINT key) {
    const PanelKeyAction action =
        PanelKeyTarget(kind_, ControlOf(control), KeyOf(key), RadiosEnabled());
    if (!action.handled) {
        return false;
    }
    if (action.wheel != 0) {
        // The action's wheel delta goes in the high word of a posted WM_MOUSEHWHEEL, so the
        // control scrolls as if the wheel were tilted.
        PostMessageW(control, WM_MOUSEHWHEEL, MAKEWPARAM(0, action.wheel), 0);
    }
    if (action.focus != PanelControl::None) {
        HWND target = ControlFor(action.focus);
        if (target != nullptr) {
            SetFocus(target);
            if (action.focus == PanelControl::RadioOpen ||
                action.focus == PanelControl::RadioClose ||
                action.focus == PanelControl::RadioCloseToday) {
                // A radio takes its check with the focus, as the arrow keys do in a group.
                if (SendMessageW(target, BM_GETCHECK, 0, 0) != BST_CHECKED &&
                    (key == VK_LEFT || key == VK_RIGHT)) {
                    SendMessageW(target, BM_CLICK, 0, 0);
                }
            }
        }
    }
    return true;
}
