/*
 * Runs a modal dialog that books a position correction for the selected sub-account through the
 * trade bridge. A ContractBoxMachine drives the contract combo, and the combo is rewritten to the
 * table's spelling once it names a known contract. The price spin steps the price through
 * StepPrice, while the volume spin keeps its own range. On OK the texts go into a CorrectionInput
 * and CheckCorrection refuses the first bad field. Otherwise OrderPatch receives the values with
 * the side, offset and hedge setting, and only a zero result closes the dialog.
 */
#include "windows/PositionCorrectionDialog.h"

#include <commctrl.h>

#include <string>

#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "model/FieldText.h"
#include "res/resource.h"
#include "shell/controls/EditInput.h"
#include "shell/controls/SkinnedButton.h"
#include "shell/controls/SkinnedCheck.h"
#include "shell/controls/SkinnedCombo.h"
#include "shell/controls/SkinnedEdit.h"
#include "shell/controls/SkinnedSpin.h"
#include "shell/win/Dialog.h"
#include "shell/win/WindowText.h"
#include "windows/ContractBox.h"
#include "windows/ContractBoxFeed.h"
#include "windows/PositionCorrection.h"
#include "windows/PriceStepper.h"

namespace {

const wchar_t kNoSubAccount[] = L"请先选择要修正持仓的子账号。  ";

// There are two radio groups. CheckRadioButton in OnInitDialog clears every id in a range, so each
// group's ids must be consecutive in the resource.
const int kRadioIds[] = {IDC_CORRECT_BUY, IDC_CORRECT_SELL, IDC_CORRECT_OPEN, IDC_CORRECT_CLOSE,
                         IDC_CORRECT_CLOSETODAY};
constexpr int kRadioCount = sizeof kRadioIds / sizeof kRadioIds[0];

struct EditSetup {
    int id;
    int inputFlags;
};
// These are attached to edits_ in this order, each with its input flags: decimals for the price
// and both commissions, a positive integer for the volume.
const EditSetup kEdits[] = {{IDC_CORRECT_PRICE, kEditDecimal},
                            {IDC_CORRECT_VOLUME, kEditPositiveInteger},
                            {IDC_CORRECT_BASEFEE, kEditDecimal},
                            {IDC_CORRECT_EXTRAFEE, kEditDecimal}};
constexpr int kEditCount = sizeof kEdits / sizeof kEdits[0];

// The selected account when it is a sub-account, else null.
AccountNode* SelectedSubAccount(TradingKernel& kernel) {
    // Only ids above 0 count; RunPositionCorrection and Submit both refuse otherwise.
    AccountNode* account = kernel.selectedAccount;
    return account != nullptr && account->id > 0 ? account : nullptr;
}

// None, the only field without a control, maps to 0.
int ControlOf(CorrectionField field) {
    switch (field) {
        case CorrectionField::Contract:
            return IDC_CORRECT_CONTRACT;
        case CorrectionField::Volume:
            return IDC_CORRECT_VOLUME;
        case CorrectionField::Price:
            return IDC_CORRECT_PRICE;
        case CorrectionField::BaseCommission:
            return IDC_CORRECT_BASEFEE;
        case CorrectionField::ExtraCommission:
            return IDC_CORRECT_EXTRAFEE;
        case CorrectionField::None:
            break;
    }
    return 0;
}

// Trims only ASCII spaces at both ends: "  rb2505 " becomes "rb2505", and an all-blank text
// becomes empty.
std::wstring WithoutBlanks(std::wstring text) {
    const size_t begin = text.find_first_not_of(L' ');
    if (begin == std::wstring::npos) {
        return L"";
    }
    text.erase(text.find_last_not_of(L' ') + 1);
    return text.substr(begin);
}

class PositionCorrectionDialog : public Dialog {
  public:
    explicit PositionCorrectionDialog(TradingKernel& kernel) : kernel_(kernel) {}
    ~PositionCorrectionDialog() override { Close(); }

    void Run(HWND owner) { RunModal(GetModuleHandleW(nullptr), IDD_POSITION_CORRECTION, owner); }

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

  private:
    std::wstring ContractText() const {
        return WithoutBlanks(WindowText(Item(IDC_CORRECT_CONTRACT)));
    }
    // The contract the box names, null when the kernel knows none by that code.
    const ContractRecord* Contract() const;
    void OnContractEdited();
    void StepPriceBy(int steps);
    void Submit();
    void Refuse(const CorrectionCheck& check);
    CorrectionSide Side() const;
    CorrectionOffset Offset() const;
    bool Checked(int id) const { return IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }

    TradingKernel& kernel_;
    ContractBoxMachine box_;
    SkinnedCombo combo_;
    SkinnedCheck radios_[kRadioCount];
    SkinnedEdit edits_[kEditCount];
    SkinnedSpin priceSpin_;
    SkinnedSpin volumeSpin_;
    SkinnedButton ok_;
    SkinnedButton cancel_;
};

bool PositionCorrectionDialog::OnInitDialog() {
    HWND combo = Item(IDC_CORRECT_CONTRACT);
    SendMessageW(combo, CB_LIMITTEXT, 30, 0);
    combo_.Attach(combo);
    for (int i = 0; i < kRadioCount; ++i) {
        radios_[i].Attach(Item(kRadioIds[i]));
    }
    for (int i = 0; i < kEditCount; ++i) {
        edits_[i].Attach(Item(kEdits[i].id), kEdits[i].inputFlags);
    }
    priceSpin_.Attach(Item(IDC_CORRECT_PRICESPIN));
    volumeSpin_.Attach(Item(IDC_CORRECT_VOLUMESPIN));
    ok_.Attach(Item(IDOK));
    cancel_.Attach(Item(IDCANCEL));

    // The volume spin keeps its edit's number in range itself.
    SendDlgItemMessageW(hwnd, IDC_CORRECT_VOLUMESPIN, UDM_SETRANGE32, kMinCorrectionVolume,
                        kMaxCorrectionVolume);
    // The spin position and the edit both start at 1, the smallest volume CheckCorrection accepts.
    SendDlgItemMessageW(hwnd, IDC_CORRECT_VOLUMESPIN, UDM_SETPOS32, 0, kMinCorrectionVolume);
    SetDlgItemTextW(hwnd, IDC_CORRECT_VOLUME, L"1");
    // The price spin only reports its arrows (OnNotify) and rests in the
    // middle of its range, so that both arrows always report.
    SendDlgItemMessageW(hwnd, IDC_CORRECT_PRICESPIN, UDM_SETRANGE32, -1, 1);
    SendDlgItemMessageW(hwnd, IDC_CORRECT_PRICESPIN, UDM_SETPOS32, 0, 0);

    // Buy and open are the defaults. Side and Offset read them back, falling to Sell or Open when
    // their checks are absent.
    CheckRadioButton(hwnd, IDC_CORRECT_BUY, IDC_CORRECT_SELL, IDC_CORRECT_BUY);
    CheckRadioButton(hwnd, IDC_CORRECT_OPEN, IDC_CORRECT_CLOSETODAY, IDC_CORRECT_OPEN);
    return true;  // the contract box, the first stop, takes the focus
}

const ContractRecord* PositionCorrectionDialog::Contract() const {
    // The text is converted to GBK before the lookup; an empty code returns null without asking
    // the kernel.
    const std::string code = GbkFromWide(ContractText());
    return code.empty() ? nullptr : FindBoxContract(kernel_, code.c_str());
}

void PositionCorrectionDialog::OnContractEdited() {
    HWND combo = Item(IDC_CORRECT_CONTRACT);
    // When the box machine reports that it handled the change, the spelling is left alone.
    if (ContractBoxEditChanged(box_, combo, kernel_)) {
        return;
    }
    const ContractRecord* contract = Contract();
    if (contract == nullptr) {
        return;
    }
    // The code as the table spells it ("RB2505" becomes "rb2505").
    const std::wstring spelling = WideFromGbk(FieldText(contract->instrument));
    if (spelling != WindowText(combo)) {
        SetWindowTextW(combo, spelling.c_str());
        // Setting both ends of the selection to the length puts the caret after the last character
        // with nothing selected, so typing continues at the end.
        const WORD end = static_cast<WORD>(spelling.size());
        SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(end, end));
    }
}

void PositionCorrectionDialog::StepPriceBy(int steps) {
    // Without a known contract the arrows do nothing, and a price that StepPrice cannot step is
    // left as typed.
    const ContractRecord* contract = Contract();
    if (contract == nullptr) {
        return;
    }
    std::wstring stepped;
    if (StepPrice(*contract, WindowText(Item(IDC_CORRECT_PRICE)), steps, &stepped)) {
        SetDlgItemTextW(hwnd, IDC_CORRECT_PRICE, stepped.c_str());
    }
}

CorrectionSide PositionCorrectionDialog::Side() const {
    return Checked(IDC_CORRECT_BUY) ? CorrectionSide::Buy : CorrectionSide::Sell;
}

CorrectionOffset PositionCorrectionDialog::Offset() const {
    if (Checked(IDC_CORRECT_CLOSE)) {
        return CorrectionOffset::Close;
    }
    if (Checked(IDC_CORRECT_CLOSETODAY)) {
        return CorrectionOffset::CloseToday;
    }
    return CorrectionOffset::Open;
}

void PositionCorrectionDialog::Refuse(const CorrectionCheck& check) {
    MessageBoxW(hwnd, check.text, L"提示", MB_OK | MB_ICONWARNING);
    // WM_NEXTDLGCTL with a TRUE lParam moves the focus straight to that control, so the bad field
    // is ready for editing.
    if (HWND field = Item(ControlOf(check.field))) {
        SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    }
}

void PositionCorrectionDialog::Submit() {
    // Checked again on every OK, not only when the dialog opens.
    const AccountNode* account = SelectedSubAccount(kernel_);
    if (account == nullptr) {
        MessageBoxW(hwnd, kNoSubAccount, L"错误", MB_OK | MB_ICONERROR);
        return;
    }
    const ContractRecord* contract = Contract();
    CorrectionInput input;
    input.contractKnown = contract != nullptr;
    input.volumeText = WindowText(Item(IDC_CORRECT_VOLUME));
    input.priceText = WindowText(Item(IDC_CORRECT_PRICE));
    input.baseCommissionText = WindowText(Item(IDC_CORRECT_BASEFEE));
    input.extraCommissionText = WindowText(Item(IDC_CORRECT_EXTRAFEE));
    const CorrectionCheck check = CheckCorrection(input);
    if (check.field != CorrectionField::None) {
        Refuse(check);
        return;
    }
    // contract is only read after CheckCorrection passed, which requires contractKnown, so it is
    // non-null here.
    const std::string instrument = FieldText(contract->instrument);
    const std::string exchange = FieldText(contract->exchange);
    const TradeBridgeApi& bridge = kernel_.Bridge();
    // A bridge without OrderPatch yields -1, which is reported like any other refusal.
    const int result =
        bridge.OrderPatch == nullptr
            ? -1
            : bridge.OrderPatch(account->id, instrument.c_str(), exchange.c_str(), check.price,
                                check.volume, CorrectionDirectionCode(Side()),
                                CorrectionOffsetCode(Offset()), kernel_.Settings().hedgec,
                                check.baseCommission, check.extraCommission);
    if (result != 0) {
        // Refused before it went out: the administrator may try again.
        MessageBoxW(hwnd, CorrectionFailureText(result).c_str(), L"错误", MB_OK | MB_ICONERROR);
        return;
    }
    End(IDOK);
}

bool PositionCorrectionDialog::OnCommand(int id, int code, HWND control) {
    // Every combo notification returns true, including the unhandled ones. IDOK goes to Submit
    // instead of the base so the dialog stays open after a refusal. Other ids, IDCANCEL among
    // them, go to the base.
    switch (id) {
        case IDC_CORRECT_CONTRACT:
            if (code == CBN_DROPDOWN) {
                ContractBoxDropDown(box_, control, kernel_);
            } else if (code == CBN_EDITCHANGE) {
                OnContractEdited();
            } else if (code == CBN_SELCHANGE) {
                // The edit shows the pick first; then it counts as typed.
                PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_CORRECT_CONTRACT, CBN_EDITCHANGE),
                             reinterpret_cast<LPARAM>(control));
            } else if (code == CBN_CLOSEUP) {
                box_.CloseUp();
            }
            return true;
        case IDOK:
            Submit();
            return true;
        default:
            return Dialog::OnCommand(id, code, control);
    }
}

bool PositionCorrectionDialog::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom == static_cast<UINT_PTR>(IDC_CORRECT_PRICESPIN) &&
        header->code == UDN_DELTAPOS) {
        const NMUPDOWN* spin = reinterpret_cast<const NMUPDOWN*>(header);
        // One price step per arrow, whatever the size of iDelta.
        StepPriceBy(spin->iDelta > 0 ? 1 : -1);
        *result = 1;  // the spin keeps its resting position
        return true;
    }
    return Dialog::OnNotify(header, result);
}

bool PositionCorrectionDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                         INT_PTR* result) {
    LRESULT colour = 0;
    // Control-colour messages are answered with the skin's colours; everything else goes to the
    // base.
    if (SkinControlColour(message, wParam, &colour)) {
        *result = static_cast<INT_PTR>(colour);
        return true;
    }
    return Dialog::OnMessage(message, wParam, lParam, result);
}

}  // namespace

// Refuses before building the dialog when no sub-account is selected. The dialog lives on the
// stack until the modal run returns, and its destructor closes it.
void RunPositionCorrection(HWND owner, TradingKernel& kernel) {
    if (SelectedSubAccount(kernel) == nullptr) {
        MessageBoxW(owner, kNoSubAccount, L"错误", MB_OK | MB_ICONERROR);
        return;
    }
    PositionCorrectionDialog dialog(kernel);
    dialog.Run(owner);
}
