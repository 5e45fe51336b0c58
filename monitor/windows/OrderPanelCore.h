#pragma once
// What the lightning order panel and the click-price ladder share: the
// contract box over the kernel's products, the open / close / close-today
// radios, 自动 and 锁定, the volume edit with its spin and selector, 复位,
// Pop, the openable-volume labels, the settings record (exchange, instrument,
// lock), the linkage with the other windows (notifications 15, 16, 27, 31,
// 32, 33, 34), 一键下单 and the keys that move the focus. The two kinds add
// their own price side: the book with its buttons, or the ladder.
#include <cstddef>
#include <string>
#include <vector>

#include "shell/controls/SkinnedButton.h"
#include "shell/controls/SkinnedCheck.h"
#include "shell/controls/SkinnedCombo.h"
#include "shell/controls/SkinnedEdit.h"
#include "shell/controls/SkinnedSpin.h"
#include "shell/page/PageWindow.h"
#include "windows/ContractBox.h"
#include "windows/PanelKeys.h"

class TradingKernel;
struct AccountNode;

// The panels' part of the settings record: the contract the box names (all
// zero when it names none the kernel knows) and the lock, at byte 36.
struct PanelState {
    char exchange[8];
    char instrument[32];
    int32_t locked;
};
constexpr size_t kPanelStateOffset = 32;
static_assert(offsetof(WindowSettings, state) + kPanelStateOffset == 36 &&
                  offsetof(WindowSettings, state) + kPanelStateOffset +
                          offsetof(PanelState, locked) ==
                      76,
              "exchange at 36, instrument at 44, lock at 76");

class OrderPanelCore : public PageWindow {
  public:
    enum ControlId {
        kContractBox = 1047,
        kVolumeEdit = 1057,
        kPriceEdit = 1058,
        kVolumeSpin = 1072,
        kPriceSpin = 1073,
        kBuyButton = 1027,
        kSellButton = 1028,
        kResetButton = 1029,
        kPopButton = 1031,
        kAutoCheck = 1087,
        kCentreCheck = 1088,
        kLockCheck = 1089,
        kRadioOpen = 1103,
        kRadioClose = 1104,
        kRadioCloseToday = 1105,
        kAccountLabel = 1117,  // the account the panel trades for
        kLabel1118 = 1118,
        kLabel1119 = 1119,
        kLabel1120 = 1120,
        kLabel1121 = 1121,
        kLabel1122 = 1122,
        kLabel1123 = 1123,
        kLadderList = 1133,
    };
    static constexpr int kCommandNoConfirm = 36;

    OrderPanelCore(PageHost& host, PageNode& node, const WindowSettings& settings,
                   TradingKernel& kernel, PanelKind kind);
    ~OrderPanelCore() override;

    void SaveLayoutToNode() override;
    void ApplyFonts() override;
    void BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) override;
    void OnContextCommand(HWND clicked, int command) override;
    void OnSubAccountChanged(int index, LPARAM flag) override;
    void OnMainAccountChanged(int index, LPARAM flag) override;
    void OnAccountSelected() override;
    void CollectSubscriptions(SubscriptionEntry* list, int* count, int max) override;
    void OnAutoOpenCloseChanged(bool on, LPARAM sender) override;
    void OnContractSelected(const ContractSelection& selection) override;

    // The contract the box names, null when it names none the kernel knows.
    const ContractRecord* Contract() const;
    std::wstring ContractText() const;
    int Volume() const;

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

    // The kind's own part.
    virtual void CreateOwnControls() = 0;
    virtual void PlaceOwnControls() = 0;
    // The contract (or its absence) changed: refresh what shows it.
    virtual void OnContractChanged() = 0;
    // 复位 and an announced contract: what the kind resets beyond the volume and radios.
    virtual void ResetOwn() = 0;
    virtual void TakeSelection(const ContractSelection& selection) = 0;
    // The kind's own selector (the price words), asked for by kPanelSelector 1.
    virtual void ShowOwnSelector() {}

    // Quotes come in bursts: the first after a quiet spell is painted at once,
    // the ones after it gather until the next 16 ms tick paints them together
    // (FlushQuotePaint), so a window repaints at most once per tick whatever
    // the rate. QuoteArrived tells whether to paint now.
    bool QuoteArrived();
    virtual void FlushQuotePaint() = 0;
    bool OnTimer(UINT_PTR id) override;
    virtual PanelControl OwnControlOf(HWND focused) const {
        (void)focused;
        return PanelControl::None;
    }
    virtual HWND OwnControl(PanelControl control) const {
        (void)control;
        return nullptr;
    }

    HWND Item(int id) const { return GetDlgItem(hwnd, id); }
    HWND MakeControl(const wchar_t* kind, const wchar_t* text, DWORD style, int id);
    // The control hands the keys that move the focus to the panel first.
    void FilterKeys(SkinnedControl& control);
    // Places a control from the kind's skin section ("%i,%i,%i,%i").
    void Place(int id, const char* key, const char* fallback, bool keepHeight = false);
    bool ReadRect(const char* key, const char* fallback, RECT* rect) const;
    // An edit with its spin at the right end, from one skin rectangle.
    bool PlaceWithSpin(int editId, int spinId, const char* key, const char* fallback, RECT* placed);
    std::string SkinIni() const;
    const char* Section() const { return kind_ == PanelKind::Lightning ? "ConsignA" : "ConsignB"; }

    // The account orders go to, null without one.
    AccountNode* Account() const;
    // The offset of an order: 'a' while 自动 is on, else the checked radio.
    char Offset() const;
    bool RadiosEnabled() const;
    bool OpenChecked() const;
    bool Locked() const;
    void SetVolume(int volume);
    // After an order went out: the radios and the volume as the settings say.
    void ResetAfterOrder();
    void ResetCore();
    void ClearLimitLabels();
    void SetLabel(int id, const std::wstring& text);
    // RequestOrderLimits at the price text for an opening order.
    void QueryOpenable(bool clearAndAskBridge, const std::wstring& priceText);
    virtual std::wstring OpenablePriceText() const = 0;
    // Writes one "param" key into the user's settings and the kernel's copy.
    void StoreParam(const char* key, int value);
    // The account's number and name over the buttons; a panel with no
    // account says so.
    void ShowAccount();
    // Places an order through the kernel; true when it went out or was queued.
    bool SendOrder(char direction, const std::wstring& priceText, int volume);

    TradingKernel& kernel;
    PanelKind kind_;
    SkinnedCombo combo_;
    SkinnedControl comboEdit_;
    SkinnedCheck radios_[3];
    SkinnedCheck lock_;
    SkinnedCheck auto_;
    SkinnedEdit volumeEdit_;
    SkinnedSpin volumeSpin_;
    SkinnedButton reset_;
    SkinnedButton pop_;
    ContractBoxMachine box_;
    bool quoteTicking_ = false;  // the 16 ms tick runs
    bool quoteWaiting_ = false;  // a quote came since the last paint
    // Added to every skin rectangle's left: the ladder's controls keep their
    // distance from the right edge.
    int placeShift_ = 0;
    // The contract box as the skin places it, before any widening.
    int boxLeft_ = 0;
    int boxTop_ = 0;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    bool ready_ = false;

    void PlaceCoreControls();

  private:
    void CreateCoreControls();
    void InstallKeys();
    bool KeyWanted(HWND control, UINT key) const;
    bool HandleKey(HWND control, UINT key);
    PanelControl ControlOf(HWND control) const;
    HWND ControlFor(PanelControl control) const;
    void OnBoxEditChanged();
    void OnBoxDropDown();
    void LeaveBox();
    void AdjustBoxWidth();
    void ApplyAuto(bool announce);
    void ShowVolumeSelector();
    void RestoreSettingsContract();
};
