// The position correction without a window: the OK button's checks in their
// order with the texts they show, the values read from the fields, the codes
// of the virtual trade and the refusal text; and the confirmation's question
// cut to its bytes without splitting a character.
#include <gtest/gtest.h>

#include <string>

#include "windows/GbkPrefix.h"
#include "windows/PositionCorrection.h"

namespace {

// The refusal texts are compared whole, the two trailing spaces included.
const wchar_t kUnknownContract[] = L"指定的合约不可交易。  ";
const wchar_t kBadVolume[] = L"委托数量不正确。  ";
const wchar_t kBadPrice[] = L"委托价格不正确。  ";
const wchar_t kBadBase[] = L"基础手续费不正确。  ";
const wchar_t kBadExtra[] = L"附加手续费不正确。  ";

// A correction that passes every check; each case spoils some of it.
CorrectionInput Valid() {
    // Starts from a correction that passes; each value test spoils one field of it, so only that
    // field can be refused.
    CorrectionInput input;
    input.contractKnown = true;
    input.volumeText = L"3";
    input.priceText = L"3500.5";
    // Empty commissions pass and are read as 0, as the commission test shows.
    input.baseCommissionText = L"";
    input.extraCommissionText = L"";
    return input;
}

// Used only to make failure messages readable; the "?" after the switch covers a value outside the
// enum.
const char* FieldName(CorrectionField field) {
    switch (field) {
        case CorrectionField::None:
            return "none";
        case CorrectionField::Contract:
            return "contract";
        case CorrectionField::Volume:
            return "volume";
        case CorrectionField::Price:
            return "price";
        case CorrectionField::BaseCommission:
            return "base commission";
        case CorrectionField::ExtraCommission:
            return "extra commission";
    }
    return "?";
}

// One refusal case: the inputs of the five fields, the field expected to be reported, and its
// text.
struct RefusalCase {
    const char* name;
    bool contractKnown;
    const wchar_t* volume;
    const wchar_t* price;
    const wchar_t* base;
    const wchar_t* extra;
    CorrectionField field;
    const wchar_t* text;
};

TEST(PositionCorrectionChecks, TheFirstFieldInErrorInTheButtonsOrder) {
    using F = CorrectionField;
    // The first five cases each correct one more field, so each later field is reached only once
    // those before it pass. This fixes the order as contract, volume, price, base commission,
    // extra commission.
    const RefusalCase cases[] = {
        // Every field wrong: the contract is named first, then each field
        // once the ones before it are right.
        {"all wrong", false, L"0", L"0", L"-1", L"-1", F::Contract, kUnknownContract},
        {"contract right", true, L"0", L"0", L"-1", L"-1", F::Volume, kBadVolume},
        {"volume right", true, L"1", L"0", L"-1", L"-1", F::Price, kBadPrice},
        {"price right", true, L"1", L"1", L"-1", L"-1", F::BaseCommission, kBadBase},
        {"base right", true, L"1", L"1", L"0", L"-1", F::ExtraCommission, kBadExtra},
        // An unknown contract with otherwise good fields.
        {"unknown contract", false, L"3", L"3500", L"", L"", F::Contract, kUnknownContract},
    };
    for (const RefusalCase& c : cases) {
        // The input is built from scratch here and not from Valid(), so every field comes from the
        // case.
        CorrectionInput input;
        input.contractKnown = c.contractKnown;
        input.volumeText = c.volume;
        input.priceText = c.price;
        input.baseCommissionText = c.base;
        input.extraCommissionText = c.extra;
        const CorrectionCheck check = CheckCorrection(input);
        EXPECT_EQ(check.field, c.field) << c.name << ": " << FieldName(check.field);
        // check.text is read as a wide C string and compared by value.
        EXPECT_EQ(std::wstring(check.text), c.text) << c.name;
    }
}

// Volume must be a whole number, with blanks around it allowed but no sign, fraction or trailing
// text. Above 99999 it is capped, even for a run of digits wider than any integer type.
TEST(PositionCorrectionChecks, VolumeIsRefusedBelowOneAndCappedAbove99999) {
    const struct {
        const wchar_t* text;
        bool accepted;
        int volume;
    } cases[] = {
        // Refused, never taken as 1: a typed 0, nothing, not a number, a
        // negative or a fraction.
        {L"0", false, 0},
        {L"00", false, 0},
        {L"", false, 0},
        {L"  ", false, 0},
        {L"abc", false, 0},
        {L"3手", false, 0},
        {L"-1", false, 0},
        {L"1.5", false, 0},
        // Taken as typed.
        {L"1", true, 1},
        {L" 12 ", true, 12},
        {L"99999", true, 99999},
        // Above the range: the largest volume.
        {L"100000", true, 99999},
        {L"123456789012345678901234567890", true, 99999},
    };
    for (const auto& c : cases) {
        // Only the volume text differs from the valid correction, so a refusal can only name the
        // volume.
        CorrectionInput input = Valid();
        input.volumeText = c.text;
        const CorrectionCheck check = CheckCorrection(input);
        if (c.accepted) {
            EXPECT_EQ(check.field, CorrectionField::None) << FieldName(check.field);
            EXPECT_EQ(check.volume, c.volume);
        } else {
            EXPECT_EQ(check.field, CorrectionField::Volume) << FieldName(check.field);
            EXPECT_EQ(std::wstring(check.text), kBadVolume);
        }
    }
}

// Price must parse completely and be above zero. A leading blank is accepted, while "0.000" is
// refused as zero and "3500x" as not wholly a number.
TEST(PositionCorrectionChecks, PriceMustBeANumberAboveZero) {
    const struct {
        const wchar_t* text;
        bool accepted;
        double price;
    } cases[] = {
        {L"0", false, 0},         {L"0.000", false, 0},      {L"-3500", false, 0},
        {L"", false, 0},          {L"涨停价", false, 0},     {L"3500x", false, 0},
        {L"3500", true, 3500},    {L"3500.5", true, 3500.5}, {L"0.0001", true, 0.0001},
        {L" 12.25", true, 12.25},
    };
    for (const auto& c : cases) {
        CorrectionInput input = Valid();
        input.priceText = c.text;
        const CorrectionCheck check = CheckCorrection(input);
        if (c.accepted) {
            EXPECT_EQ(check.field, CorrectionField::None) << FieldName(check.field);
            EXPECT_DOUBLE_EQ(check.price, c.price);
        } else {
            EXPECT_EQ(check.field, CorrectionField::Price) << FieldName(check.field);
            EXPECT_EQ(std::wstring(check.text), kBadPrice);
        }
    }
}

TEST(PositionCorrectionChecks, CommissionsMayBeEmptyButNotNegative) {
    const struct {
        const wchar_t* text;
        bool accepted;
        double value;
    } cases[] = {
        {L"", true, 0},       {L"   ", true, 0}, {L"0", true, 0},    {L"2.5", true, 2.5},
        {L"-0.01", false, 0}, {L"-5", false, 0}, {L"abc", false, 0},
    };
    // The same text goes into each commission field in turn, while the other field stays empty and
    // must read as 0.
    for (const auto& c : cases) {
        // The base commission, with the additional one empty.
        CorrectionInput base = Valid();
        base.baseCommissionText = c.text;
        const CorrectionCheck baseCheck = CheckCorrection(base);
        // The additional commission, with the base one empty.
        CorrectionInput extra = Valid();
        extra.extraCommissionText = c.text;
        const CorrectionCheck extraCheck = CheckCorrection(extra);
        if (c.accepted) {
            EXPECT_EQ(baseCheck.field, CorrectionField::None) << FieldName(baseCheck.field);
            EXPECT_DOUBLE_EQ(baseCheck.baseCommission, c.value);
            EXPECT_DOUBLE_EQ(baseCheck.extraCommission, 0);
            EXPECT_EQ(extraCheck.field, CorrectionField::None) << FieldName(extraCheck.field);
            EXPECT_DOUBLE_EQ(extraCheck.extraCommission, c.value);
            EXPECT_DOUBLE_EQ(extraCheck.baseCommission, 0);
        } else {
            // A refused commission names its own field and its own text, even though both carry
            // the same bad value.
            EXPECT_EQ(baseCheck.field, CorrectionField::BaseCommission);
            EXPECT_EQ(std::wstring(baseCheck.text), kBadBase);
            EXPECT_EQ(extraCheck.field, CorrectionField::ExtraCommission);
            EXPECT_EQ(std::wstring(extraCheck.text), kBadExtra);
        }
    }
}

// A correction that passes gives field None and an empty text, along with every parsed value.
TEST(PositionCorrectionChecks, AValidCorrectionGivesEveryValueAndNoText) {
    CorrectionInput input = Valid();
    input.volumeText = L"7";
    input.priceText = L"4012.2";
    input.baseCommissionText = L"1.25";
    input.extraCommissionText = L"0.5";
    const CorrectionCheck check = CheckCorrection(input);
    EXPECT_EQ(check.field, CorrectionField::None);
    EXPECT_EQ(std::wstring(check.text), L"");
    EXPECT_EQ(check.volume, 7);
    EXPECT_DOUBLE_EQ(check.price, 4012.2);
    EXPECT_DOUBLE_EQ(check.baseCommission, 1.25);
    EXPECT_DOUBLE_EQ(check.extraCommission, 0.5);
}

// The direction and offset codes are single characters. The failure text puts the number it is
// given in parentheses, keeping a minus sign.
TEST(PositionCorrectionCodes, DirectionOffsetAndRefusalText) {
    EXPECT_EQ(CorrectionDirectionCode(CorrectionSide::Buy), '0');
    EXPECT_EQ(CorrectionDirectionCode(CorrectionSide::Sell), '1');
    EXPECT_EQ(CorrectionOffsetCode(CorrectionOffset::Open), '0');
    EXPECT_EQ(CorrectionOffsetCode(CorrectionOffset::Close), '1');
    EXPECT_EQ(CorrectionOffsetCode(CorrectionOffset::CloseToday), '3');
    EXPECT_EQ(CorrectionFailureText(-1), L"修正持仓失败 (-1)。  ");
    EXPECT_EQ(CorrectionFailureText(12), L"修正持仓失败 (12)。  ");
}

// GbkPrefixLength must give the longest prefix of at most maxBytes bytes that ends between
// characters. 128 two-byte characters make 256 bytes; with a limit of 255 the prefix is 127
// characters, or 254 bytes. One ASCII byte in front makes it 1 + 254 = 255.
TEST(ConfirmationQuestion, CutToItsBytesBetweenCharacters) {
    // "强" in GBK is 0xC7 0xBF; "平" 0xC6 0xBD.
    const std::string twoByte = "\xC7\xBF";
    std::string chinese;
    // Builds 256 bytes of one repeated two-byte character.
    for (int i = 0; i < 128; ++i) {
        chinese += twoByte;  // 256 bytes
    }
    const struct {
        const char* name;
        std::string text;
        size_t maxBytes;
        size_t length;
    } cases[] = {
        {"short text whole", "abc", 255, 3},
        {"ascii cut at the limit", std::string(300, 'a'), 255, 255},
        {"exactly the limit", std::string(255, 'a'), 255, 255},
        {"a character across the limit is left out", chinese, 255, 254},
        {"one byte first makes the limit whole", "a" + chinese, 255, 255},
        {"a lone lead byte at the end", "ab\xC7", 255, 2},
        {"mixed text", "x\xC7\xBF\xC6\xBDy", 4, 3},
        {"nothing fits", twoByte, 1, 0},
        {"empty", "", 255, 0},
        // 0x80 and 0xFF stand alone; 0x81 and 0xFE lead.
        {"single-byte ends of the range", "\x80\xFF", 1, 1},
        {"lead-byte ends of the range", "\x81\x40\xFE\x40", 3, 2},
    };
    // More cases show the same rule. In "x" plus two characters with a limit of 4, the second
    // character would end at byte 5, so only 3 bytes count. A lead byte at the end with no second
    // byte is dropped. "\x81\x40\xFE\x40" with a limit of 3 keeps only its first pair.
    for (const auto& c : cases) {
        EXPECT_EQ(GbkPrefixLength(c.text, c.maxBytes), c.length) << c.name;
    }
}

}  // namespace
