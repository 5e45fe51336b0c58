#pragma once
// The order panels' prices and volumes without a window: the price words and
// the price each button would trade at, the price spin, the volume spin and
// the volumes the panels reset to. Plain C++.
#include <string>

#include "BridgeAbi.h"

// The whole text (blanks aside) as a finite number; false for anything else.
bool ParseNumberText(const std::wstring& text, double* value);

enum class PriceWord { Opposite, Queue, UpperLimit, LowerLimit, Market, Number };

// "对手价", "挂单价", "涨停价", "跌停价", "市价"; empty for Number.
const wchar_t* PriceWordText(PriceWord word);
// The word a text is (surrounding blanks ignored), else Number.
PriceWord ParsePriceWord(const std::wstring& text);
// "DefaultPrice": 0 对手价, 1 挂单价, 2 市价 (any other value reads as 0).
PriceWord DefaultPriceWord(int defaultPrice);
// The "DefaultPrice" value of a word, -1 for a word it cannot hold.
int DefaultPriceValue(PriceWord word);

// The price a buy ('0') or sell ('1') button shows for the price text:
// 对手价 buys at ask 1 and sells at bid 1, 挂单价 the other way round, the
// limits both, 市价 nothing, a number rounded down to the tick grid. Empty
// when there is no such price: a level not in the book (see BuildBook), a
// limit of 0, a text that is neither a word nor a number.
std::wstring ButtonPrice(const ContractRecord& contract, const std::wstring& priceText,
                         char direction);

// The price spin of the lightning panel: steps (+1 up, -1 down) from the
// price in the edit, or, when it holds no number above 0.0001 (for a
// combination: no number at all), from ask 1 up or bid 1 down, each falling
// back to the other. One tick per step, rounded down to the tick grid, never
// below one tick except on a combination. False (result untouched) when
// neither book price is in the book or the tick is 0.
bool StepPrice(const ContractRecord& contract, const std::wstring& current, int steps,
               std::wstring* result);

constexpr int kMinPanelVolume = 1;
constexpr int kMaxPanelVolume = 9999;
// Kept in 1..9999: 10000 or more is 9999, 0 or less is 1.
int ClampPanelVolume(long long volume);
// The contract's default open volume in 1..9999, or 1 for none.
int DefaultOpenVolume(const ContractRecord* contract);

// The volume a panel takes from an announced contract (notification 31):
// the limit is the contract's default close volume for a close ('1', '3'),
// its default open volume otherwise, capped at 9999, else the announced
// volume or 1; the edit gets the announced volume when it lies in (0, limit),
// else the limit. *write tells whether the edit is written at all (only when
// resetVolume is on or a volume was announced).
int TakeOverVolume(const ContractRecord* contract, char offset, int announced, bool resetVolume,
                   bool* write);
