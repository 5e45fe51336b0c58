#pragma once
// The position correction without a window: what the OK button checks, in
// its order, and the codes the virtual trade is sent with. Plain C++.
#include <string>

enum class CorrectionField { None, Contract, Volume, Price, BaseCommission, ExtraCommission };

struct CorrectionInput {
    bool contractKnown = false;  // the box names a contract of the kernel's table
    std::wstring volumeText;
    std::wstring priceText;
    std::wstring baseCommissionText;
    std::wstring extraCommissionText;
};

// The first field in error with its message (field None, text "" when all
// is valid), and the values read.
struct CorrectionCheck {
    CorrectionField field = CorrectionField::None;
    const wchar_t* text = L"";
    int volume = 0;
    double price = 0;
    double baseCommission = 0;
    double extraCommission = 0;
};

constexpr int kMinCorrectionVolume = 1;
constexpr int kMaxCorrectionVolume = 99999;

// Contract, volume, price, base commission, additional commission. A volume
// must be a whole number of at least 1 (0 is refused, not taken as 1); more
// than 99999 is 99999. The price must be above 0. A commission may be empty
// (read as 0) but not negative.
CorrectionCheck CheckCorrection(const CorrectionInput& input);

enum class CorrectionSide { Buy, Sell };
enum class CorrectionOffset { Open, Close, CloseToday };

// '0' 买入, '1' 卖出.
char CorrectionDirectionCode(CorrectionSide side);
// '0' 开仓, '1' 平仓, '3' 平今.
char CorrectionOffsetCode(CorrectionOffset offset);

// "修正持仓失败 (%i)。  " with the bridge's refusal number.
std::wstring CorrectionFailureText(int result);
