// The order panels' prices and volumes without a window: the price words,
// the price each button shows, the price spin, the volume limits and the
// volume a panel takes over from an announced contract.
#include <gtest/gtest.h>

#include <string>

#include "panel_model_contract.h"
#include "windows/PriceStepper.h"

namespace {

using panel_test::ContractSetup;
using panel_test::MakeContract;

// Each price word is checked in both directions: its text, the default-price setting it stands
// for, the setting mapped back to the word, and parsing of the text with or without blanks around
// it. A setting of -1 marks the upper limit, the lower limit and the plain number, which no
// setting can select.
TEST(PanelModelPriceWords, TextsParsingAndTheDefaultPriceSetting) {
    const struct {
        PriceWord word;
        const wchar_t* text;
        int defaultPrice;  // -1: the setting cannot hold it
    } words[] = {{PriceWord::Opposite, L"对手价", 0},    {PriceWord::Queue, L"挂单价", 1},
                 {PriceWord::UpperLimit, L"涨停价", -1}, {PriceWord::LowerLimit, L"跌停价", -1},
                 {PriceWord::Market, L"市价", 2},        {PriceWord::Number, L"", -1}};
    for (const auto& w : words) {
        EXPECT_STREQ(PriceWordText(w.word), w.text);
        EXPECT_EQ(DefaultPriceValue(w.word), w.defaultPrice) << static_cast<int>(w.word);
        if (w.defaultPrice >= 0) {
            EXPECT_EQ(DefaultPriceWord(w.defaultPrice), w.word);
        }
        // Number is left out because its text is empty; the cases below check that empty text
        // parses to Number anyway.
        if (w.word != PriceWord::Number) {
            EXPECT_EQ(ParsePriceWord(w.text), w.word);
            EXPECT_EQ(ParsePriceWord(std::wstring(L"  ") + w.text + L"\t"), w.word);
        }
    }
    // Parsing accepts only a whole word: a partial word, trailing characters or a blank inside it
    // all fall back to Number. A leading full-width ideographic space (U+3000) is trimmed like an
    // ASCII blank.
    const struct {
        const wchar_t* text;
        PriceWord word;
    } others[] = {{L"3500", PriceWord::Number},  {L"", PriceWord::Number},
                  {L"对手", PriceWord::Number},  {L"对手价x", PriceWord::Number},
                  {L"市 价", PriceWord::Number}, {L"\x3000市价", PriceWord::Market}};
    for (const auto& o : others) {
        EXPECT_EQ(ParsePriceWord(o.text), o.word);
    }
    // Settings outside 0..2, whether negative or too large, fall back to Opposite.
    for (int setting : {-1, 3, 99}) {
        EXPECT_EQ(DefaultPriceWord(setting), PriceWord::Opposite) << setting;
    }
}

TEST(PanelModelPriceWords, ButtonPrices) {
    const ContractRecord contracts[] = {
        // 0: a book on both sides, a tick of 0.5
        MakeContract({0.5, 1, false, 3600, 3400, 3500, 0, {{3501.0, 3}}, {{3501.5, 4}}}),
        // 1: no bid
        MakeContract({0.5, 1, false, 3600, 3400, 3500, 0, {}, {{3501.5, 4}}}),
        // 2: a combination bidding 0
        MakeContract({0.5, 1, true, 10, -10, 0, 0, {{0, 3}}, {{0.5, 2}}}),
        // 3: a combination without a bid
        MakeContract({0.5, 1, true, 10, -10, 0, 0, {}, {{0.5, 2}}}),
    };
    const struct {
        int contract;
        const wchar_t* text;
        const wchar_t* buy;
        const wchar_t* sell;
    } cases[] = {
        {0, L"对手价", L"3501.5", L"3501.0"},
        {0, L"挂单价", L"3501.0", L"3501.5"},
        {0, L"涨停价", L"3600.0", L"3600.0"},
        {0, L"跌停价", L"3400.0", L"3400.0"},
        {0, L"市价", L"", L""},
        {0, L" 对手价 ", L"3501.5", L"3501.0"},
        {0, L"3500.7", L"3500.5", L"3500.5"},
        {0, L"3500.5", L"3500.5", L"3500.5"},
        {0, L"3500.49", L"3500.0", L"3500.0"},
        {0, L" 3502 ", L"3502.0", L"3502.0"},
        {0, L"abc", L"", L""},
        {0, L"3500x", L"", L""},
        {0, L"", L"", L""},
        {1, L"对手价", L"3501.5", L""},
        {1, L"挂单价", L"", L"3501.5"},
        {2, L"对手价", L"0.5", L"0.0"},
        {2, L"挂单价", L"0.0", L"0.5"},
        {2, L"-1.2", L"-1.5", L"-1.5"},
        {3, L"对手价", L"0.5", L""},
    };
    // An empty expectation means the side has no price, for example a missing book side under
    // Opposite or Queue. On a combination a bid of 0 with volume still counts as a price ("0.0").
    for (const auto& c : cases) {
        const ContractRecord& contract = contracts[c.contract];
        EXPECT_EQ(ButtonPrice(contract, c.text, '0'), c.buy) << c.contract << " buy";
        EXPECT_EQ(ButtonPrice(contract, c.text, '1'), c.sell) << c.contract << " sell";
    }
}

// A positive number in the edit is rounded down to the tick and then stepped: with tick 0.2,
// "3500.3" snaps to 3500.2, so +1 gives 3500.4 and -1 gives 3500.0. Empty text, a word, zero, a
// negative value, or a value that rounds down to 0 (0.00005) steps from the book instead: up from
// the ask (3500.4 + 0.2 = 3500.6), down from the bid (3499.8). When one side of the book is
// missing, the other side is used. A non-combination never goes below one tick: 0.6 stepped by -3
// stops at 0.2. A combination accepts 0 and negative prices, so -0.3 snaps to -0.4 and +1 gives
// -0.2. With no book, or with a tick of 0, nothing is stepped, even when the edit holds a valid
// number.
TEST(PanelModelPriceSpin, StepsFromTheEditOrTheBook) {
    const ContractRecord contracts[] = {
        // 0: bid 3500.0, ask 3500.4, tick 0.2
        MakeContract({0.2, 1, false, 3600, 3400, 3500, 0, {{3500.0, 1}}, {{3500.4, 1}}}),
        // 1: no ask
        MakeContract({0.2, 1, false, 3600, 3400, 3500, 0, {{3500.0, 1}}, {}}),
        // 2: no bid
        MakeContract({0.2, 1, false, 3600, 3400, 3500, 0, {}, {{3500.4, 1}}}),
        // 3: no book
        MakeContract({0.2, 1, false, 3600, 3400, 3500, 0, {}, {}}),
        // 4: a tick of 0
        MakeContract({0, 1, false, 3600, 3400, 3500, 0, {{3500.0, 1}}, {{3500.4, 1}}}),
        // 5: a combination bidding 0
        MakeContract({0.2, 1, true, 10, -10, 0, 0, {{0, 4}}, {{0.2, 1}}}),
    };
    const struct {
        int contract;
        const wchar_t* current;
        int steps;
        const wchar_t* result;  // nullptr: nothing happens
    } cases[] = {
        {0, L"3500.0", 1, L"3500.2"},  {0, L"3500.0", -1, L"3499.8"}, {0, L"3500.0", 3, L"3500.6"},
        {0, L"3500.3", 1, L"3500.4"},  {0, L"3500.3", -1, L"3500.0"}, {0, L"", 1, L"3500.6"},
        {0, L"", -1, L"3499.8"},       {0, L"对手价", 1, L"3500.6"},  {0, L"0", -1, L"3499.8"},
        {0, L"0.00005", 1, L"3500.6"}, {0, L"-3", 1, L"3500.6"},      {0, L"0.2", -1, L"0.2"},
        {0, L"0.6", -3, L"0.2"},       {1, L"", 1, L"3500.2"},        {2, L"", -1, L"3500.2"},
        {3, L"", 1, nullptr},          {3, L"3500.0", 1, nullptr},    {4, L"3500.0", 1, nullptr},
        {4, L"", -1, nullptr},         {5, L"0.2", -3, L"-0.4"},      {5, L"0", -1, L"-0.2"},
        {5, L"-0.2", 1, L"0.0"},       {5, L"-0.3", 1, L"-0.2"},      {5, L"", -1, L"-0.2"},
        {5, L"", 1, L"0.4"},
    };
    for (const auto& c : cases) {
        // The marker shows that a false return leaves the output string untouched.
        std::wstring result = L"untouched";
        const bool stepped = StepPrice(contracts[c.contract], c.current, c.steps, &result);
        if (c.result == nullptr) {
            EXPECT_FALSE(stepped) << c.contract;
            EXPECT_EQ(result, L"untouched") << c.contract;
        } else {
            EXPECT_TRUE(stepped) << c.contract << " " << c.steps;
            EXPECT_EQ(result, c.result) << c.contract << " " << c.steps;
        }
    }
}

// The clamp takes a long long, so values far outside the int range are capped to 9999 or raised to
// 1 without overflow.
TEST(PanelModelVolumes, KeptInOneTo9999) {
    const struct {
        long long volume;
        int kept;
    } cases[] = {{10000, 9999}, {9999, 9999}, {123456789012LL, 9999}, {5, 5}, {1, 1},
                 {0, 1},        {-7, 1},      {-123456789012LL, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClampPanelVolume(c.volume), c.kept) << c.volume;
    }
}

// A null contract, or a default of 0 or below, gives 1; defaults above 9999 are capped.
TEST(PanelModelVolumes, DefaultOpenVolume) {
    EXPECT_EQ(DefaultOpenVolume(nullptr), 1);
    const struct {
        int defaultOpen;
        int volume;
    } cases[] = {{0, 1}, {-3, 1}, {5, 5}, {9999, 9999}, {20000, 9999}};
    for (const auto& c : cases) {
        ContractRecord contract{};
        contract.defaultOpenVolume = c.defaultOpen;
        EXPECT_EQ(DefaultOpenVolume(&contract), c.volume) << c.defaultOpen;
    }
}

// A close ('1' or '3') is capped by a positive default close volume: 10 against 4 gives 4, and 3
// against 4 stays 3. An open ignores the close default, but a positive default open volume takes
// precedence over the announced volume (6, not 10). With nothing announced, the volume is the
// default open volume, or 1 if there is none, capped at 9999. An unknown contract takes the
// announced volume, or 1. The write flag ends up false only when nothing is announced and reset is
// off.
TEST(PanelModelVolumes, TakeOverAnAnnouncedContract) {
    const struct {
        const char* name;
        bool known;
        int defaultOpen;
        int defaultClose;
        char offset;
        int announced;
        bool resetVolume;
        int volume;
        bool write;
    } cases[] = {
        {"sell close of 10, no default close volume", true, 0, 0, '1', 10, false, 10, true},
        {"close today likewise", true, 0, 0, '3', 10, false, 10, true},
        {"close above the default close volume", true, 0, 4, '1', 10, false, 4, true},
        {"close below the default close volume", true, 0, 4, '1', 3, false, 3, true},
        {"open ignores the close volume", true, 0, 4, '0', 10, false, 10, true},
        {"open with a default open volume", true, 6, 0, '0', 10, false, 6, true},
        {"nothing announced, reset off", true, 6, 0, '0', 0, false, 6, false},
        {"nothing announced, reset on", true, 6, 0, '0', 0, true, 6, true},
        {"nothing announced, no default", true, 0, 0, '1', 0, true, 1, true},
        {"default above 9999 is capped", true, 20000, 0, '0', 0, true, 9999, true},
        {"unknown contract takes the announced volume", false, 0, 0, '0', 7, false, 7, true},
        {"unknown contract, nothing announced", false, 0, 0, '0', 0, true, 1, true},
    };
    for (const auto& c : cases) {
        ContractRecord contract{};
        contract.defaultOpenVolume = c.defaultOpen;
        contract.defaultCloseVolume = c.defaultClose;
        // The flag starts opposite to the expected value, so each case proves the function sets it
        // rather than leaving it alone.
        bool write = !c.write;
        EXPECT_EQ(TakeOverVolume(c.known ? &contract : nullptr, c.offset, c.announced,
                                 c.resetVolume, &write),
                  c.volume)
            << c.name;
        EXPECT_EQ(write, c.write) << c.name;
    }
}

}  // namespace
