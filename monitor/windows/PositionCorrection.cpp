/*
 * Checks the correction dialog's texts in a fixed order and stops at the first bad field,
 * returning the values read so far. It also maps side and offset to the single-character codes the
 * trade is sent with.
 */
#include "windows/PositionCorrection.h"

#include <cmath>
#include <cwchar>

#include "windows/PriceStepper.h"

namespace {

const wchar_t kUnknownContract[] = L"指定的合约不可交易。  ";
const wchar_t kBadVolume[] = L"委托数量不正确。  ";
const wchar_t kBadPrice[] = L"委托价格不正确。  ";
const wchar_t kBadBaseCommission[] = L"基础手续费不正确。  ";
const wchar_t kBadExtraCommission[] = L"附加手续费不正确。  ";

// Takes the check by value so the values already read stay in the refusal.
CorrectionCheck Refused(CorrectionCheck check, CorrectionField field, const wchar_t* text) {
    check.field = field;
    check.text = text;
    return check;
}

// A whole number of at least 1, capped at the largest volume.
bool ReadVolume(const std::wstring& text, int* volume) {
    // Examples: "2.5" fails the floor test, "0" is below the minimum, and "150000" is kept as
    // 99999. The cap is applied before the cast to int.
    double number = 0;
    if (!ParseNumberText(text, &number) || number != std::floor(number) ||
        number < kMinCorrectionVolume) {
        return false;
    }
    *volume = number > kMaxCorrectionVolume ? kMaxCorrectionVolume : static_cast<int>(number);
    return true;
}

// The commission edits are hidden: nothing typed reads as 0.
bool ReadCommission(const std::wstring& text, double* commission) {
    // Blank means only spaces, tabs or ideographic spaces (U+3000); a typed negative is refused.
    if (text.find_first_not_of(L" \t\x3000") == std::wstring::npos) {
        *commission = 0;
        return true;
    }
    return ParseNumberText(text, commission) && *commission >= 0;
}

}  // namespace

CorrectionCheck CheckCorrection(const CorrectionInput& input) {
    CorrectionCheck check;
    if (!input.contractKnown) {
        return Refused(check, CorrectionField::Contract, kUnknownContract);
    }
    if (!ReadVolume(input.volumeText, &check.volume)) {
        return Refused(check, CorrectionField::Volume, kBadVolume);
    }
    // Written as !(price > 0) so a NaN is refused along with zero and negatives.
    if (!ParseNumberText(input.priceText, &check.price) || !(check.price > 0)) {
        return Refused(check, CorrectionField::Price, kBadPrice);
    }
    if (!ReadCommission(input.baseCommissionText, &check.baseCommission)) {
        return Refused(check, CorrectionField::BaseCommission, kBadBaseCommission);
    }
    if (!ReadCommission(input.extraCommissionText, &check.extraCommission)) {
        return Refused(check, CorrectionField::ExtraCommission, kBadExtraCommission);
    }
    return check;
}

char CorrectionDirectionCode(CorrectionSide side) {
    return side == CorrectionSide::Sell ? '1' : '0';
}

char CorrectionOffsetCode(CorrectionOffset offset) {
    switch (offset) {
        case CorrectionOffset::Close:
            return '1';
        case CorrectionOffset::CloseToday:
            return '3';
        case CorrectionOffset::Open:
            break;
    }
    return '0';
}

// The dialog passes -1 here when the bridge has no OrderPatch entry.
std::wstring CorrectionFailureText(int result) {
    wchar_t text[64];
    std::swprintf(text, 64, L"修正持仓失败 (%i)。  ", result);
    return text;
}
