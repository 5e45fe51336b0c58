// Order placement before sending: closable volumes, the split of an
// automatic order, prices, the limit questions and the confirmation, with a
// scripted prompt that records every question.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "orders/OrderPlan.h"

namespace {

// Each question and each error is recorded. Answers come from the queue in order, and once the
// queue is empty every question is answered yes, so a test scripts answers only up to the No it
// checks.
class ScriptedPrompt : public OrderPrompt {
  public:
    bool Confirm(const std::wstring& text) override {
        questions.push_back(text);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }

    std::deque<bool> answers;  // Yes when the script runs out
    std::vector<std::wstring> questions;
    std::vector<std::wstring> errors;
};

// In these tests direction '3' is the side a buy closes and '2' the side a sell closes. dateKind 2
// counts as today, while 1 and 0 both count as history, as the closable counts below show.
PositionRecord MakePosition(const char* instrument, char side, char dateKind, int volume,
                            int frozen, char hedge = '1') {
    PositionRecord position{};
    std::snprintf(position.instrument, sizeof position.instrument, "%s", instrument);
    position.direction = side;
    position.hedge = hedge;
    position.dateKind = dateKind;
    position.volume = volume;
    position.frozen = frozen;
    return position;
}

class OrderPlanTest : public ::testing::Test {
  protected:
    OrderPlanTest() {
        ContractRecord& rb = desk.Add("SHFE", "rb2705", 10);
        rb.priceTick = 0.2;
        rb.priceDecimals = 1;
        rb.quote.last = 3000000;
        rb.quote.bids[0].price = 2999800;
        rb.quote.asks[0].price = 3000200;
        rb.quote.upperLimit = 3150000;
        rb.quote.lowerLimit = 2850000;
        settings.noConfirm = 1;
    }
    // desk.account is passed as both account arguments. One prompt and one plan are reused across
    // calls, so tests clear the prompt's lists between calls.
    bool Plan(const char* instrument, char direction, char offset, const wchar_t* price,
              int volume) {
        OrderRequest request;
        request.instrument = instrument;
        request.direction = direction;
        request.offset = offset;
        request.priceText = price;
        request.volume = volume;
        return PlanOrder(desk.account, desk.account, settings, request, prompt, &plan);
    }

    TableMarket desk;
    KernelSettings settings;
    ScriptedPrompt prompt;
    OrderPlan plan;
};

}  // namespace

// Close parts take the requested volume whole. With AutoCancel, each cancel figure is the part
// minus the available lots and may be negative, which means nothing to cancel. An automatic order
// fills close-today first, then close, then open: without AutoCancel it uses only available lots,
// with it the held totals. Example: 'a', 12, {6,4,5,3} closes today 5 of 5 held (cancel 5-3=2),
// closes 6 of 6 (cancel 6-4=2) and opens the remaining 1.
TEST(OrderSplit, PartsByOffsetAndAutoCancel) {
    struct Case {
        char offset;
        int volume;
        bool autoCancel;
        ClosableVolumes closable;  // historyTotal, historyAvailable, todayTotal, todayAvailable
        OrderParts expected;       // closeToday, close, open, cancelToday, cancelClose
    };
    const Case cases[] = {
        {'0', 4, true, {9, 9, 9, 9}, {0, 0, 4, 0, 0}},
        {'1', 5, false, {6, 2, 0, 0}, {0, 5, 0, 0, 0}},
        {'1', 5, true, {6, 2, 0, 0}, {0, 5, 0, 0, 3}},
        {'1', 2, true, {6, 4, 0, 0}, {0, 2, 0, 0, -2}},  // enough free: nothing to cancel
        {'3', 3, true, {0, 0, 5, 1}, {3, 0, 0, 2, 0}},
        // Automatic without AutoCancel: only what is free now is closed.
        {'a', 10, false, {4, 4, 3, 3}, {3, 4, 3, 0, 0}},
        {'a', 10, false, {6, 4, 5, 3}, {3, 4, 3, 0, 0}},
        {'a', 2, false, {4, 4, 3, 3}, {2, 0, 0, 0, 0}},
        {'a', 5, false, {0, 0, 0, 0}, {0, 0, 5, 0, 0}},
        // Automatic with AutoCancel: the held lots, cancelling what is frozen.
        {'a', 10, true, {6, 4, 5, 3}, {5, 5, 0, 2, 1}},
        {'a', 12, true, {6, 4, 5, 3}, {5, 6, 1, 2, 2}},
        {'a', 3, true, {6, 4, 5, 5}, {3, 0, 0, -2, -4}},  // below 1: nothing to cancel
    };
    for (const Case& c : cases) {
        // The trace tags all five checks of a case with its offset, volume and AutoCancel flag.
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.volume << " " << c.autoCancel);
        const OrderParts parts = SplitOrder(c.offset, c.volume, c.autoCancel, c.closable);
        EXPECT_EQ(parts.closeToday, c.expected.closeToday);
        EXPECT_EQ(parts.close, c.expected.close);
        EXPECT_EQ(parts.open, c.expected.open);
        EXPECT_EQ(parts.cancelToday, c.expected.cancelToday);
        EXPECT_EQ(parts.cancelClose, c.expected.cancelClose);
    }
}

// A buy ('0') counts only short '3' lots of hedge '1' on rb2705. Today gives 3 held, 3 free.
// History adds the dateKind 1 and 0 rows: 5 + 2 = 7 held and 4 + 0 = 4 free. A sell counts only
// the long row: 7 today, nothing in history.
TEST(OrderSplit, ClosableCountsTheClosedSideAndDefaultHedgeOnly) {
    AccountNode account;
    account.positions.Append(MakePosition("rb2705", '3', 2, 3, 0));
    account.positions.Append(MakePosition("rb2705", '3', 1, 5, 1));
    account.positions.Append(MakePosition("rb2705", '3', 0, 2, 2));       // not split: earlier
    account.positions.Append(MakePosition("rb2705", '2', 2, 7, 0));       // long: a sell closes it
    account.positions.Append(MakePosition("rb2705", '3', 2, 9, 0, '2'));  // other hedge
    account.positions.Append(MakePosition("rb2710", '3', 2, 9, 0));
    const ClosableVolumes buy = CountClosable(account, "rb2705", '0', '1');
    EXPECT_EQ(buy.todayTotal, 3);
    EXPECT_EQ(buy.todayAvailable, 3);
    EXPECT_EQ(buy.historyTotal, 7);
    EXPECT_EQ(buy.historyAvailable, 4);
    const ClosableVolumes sell = CountClosable(account, "rb2705", '1', '1');
    EXPECT_EQ(sell.todayTotal, 7);
    EXPECT_EQ(sell.historyTotal, 0);
}

// With submit status '3', statuses '1' to '4' are cancellable, but '4' is not with submit status
// '4'. '0' and '5' are not cancellable in this table. 'a' and 'b' are cancellable with submit
// status '0'.
TEST(OrderCancellable, ByStatus) {
    struct Case {
        char status;
        char submit;
        bool expected;
    };
    const Case cases[] = {{'1', '3', true},  {'2', '3', true},  {'3', '3', true},
                          {'4', '3', true},  {'4', '4', false}, {'0', '3', false},
                          {'5', '3', false}, {'a', '0', true},  {'b', '0', true}};
    for (const Case& c : cases) {
        OrderRecord order{};
        order.orderStatus = c.status;
        order.submitStatus = c.submit;
        EXPECT_EQ(IsCancellable(order), c.expected) << c.status << c.submit;
    }
}

// 105.15 / 0.05 is not exact in binary floating point, so a true result there needs a check that
// tolerates rounding. Negative prices also count as multiples.
TEST(OrderPrice, TickMultiples) {
    EXPECT_TRUE(IsTickMultiple(3000.2, 0.2));
    EXPECT_FALSE(IsTickMultiple(3000.3, 0.2));
    EXPECT_TRUE(IsTickMultiple(-12.4, 0.2));
    EXPECT_FALSE(IsTickMultiple(-12.5, 0.2));
    EXPECT_TRUE(IsTickMultiple(0.0, 0.5));
    EXPECT_TRUE(IsTickMultiple(105.15, 0.05));
}

// A price word sets a kind and a price, and the market word leaves the price at 0. Offsets move a
// buy up and a sell down by whole ticks: 2 x 0.2 = 0.4 gives 3000.6 and 2999.4. 1000 ticks pass
// the limits and are clamped to them.
TEST_F(OrderPlanTest, PriceWordsAndNumbers) {
    struct Case {
        char direction;
        const wchar_t* text;
        int offsetTicks;
        int kind;
        double price;
    };
    const Case cases[] = {
        {'0', L"市价", 0, kPriceMarket, 0},
        {'0', L"对手价", 0, kPriceOpposite, 3000.2},
        {'1', L"对手价", 0, kPriceOpposite, 2999.8},
        {'0', L"挂单价", 0, kPriceQueue, 2999.8},
        {'1', L"挂单价", 0, kPriceQueue, 3000.2},
        {'0', L"对手价", 2, kPriceOpposite, 3000.6},     // a buy moves up
        {'1', L"对手价", 2, kPriceOpposite, 2999.4},     // a sell down
        {'0', L"对手价", 1000, kPriceOpposite, 3150.0},  // held at the upper limit
        {'1', L"对手价", 1000, kPriceOpposite, 2850.0},  // and at the lower
        {'0', L"涨停价", 0, kPriceUpperLimit, 3150.0},
        {'1', L"跌停价", 0, kPriceLowerLimit, 2850.0},
        {'0', L"3000.4", 0, kPriceFixed, 3000.4},
    };
    const ContractRecord& rb = desk.Get("rb2705");
    for (const Case& c : cases) {
        int kind = 0;
        // The price starts at -1, so a price that is never written fails the check.
        double price = -1;
        std::wstring error;
        ASSERT_TRUE(
            ResolveOrderPrice(rb, c.direction, c.text, c.offsetTicks, &kind, &price, &error))
            << c.direction << c.offsetTicks;
        EXPECT_EQ(kind, c.kind);
        // The checks use a near-equality test because tick sums in double, such as 3000.2 + 0.4,
        // need not land exactly on 3000.6.
        EXPECT_NEAR(price, c.price, 1e-9) << c.direction << c.offsetTicks;
    }
}

TEST_F(OrderPlanTest, PriceRefusals) {
    struct Case {
        char direction;
        const wchar_t* text;
        const wchar_t* error;
    };
    // With every quote at 0, no word price has a quote to take, so each is refused.
    ContractRecord& rb = desk.Get("rb2705");
    rb.quote.asks[0].price = 0;
    rb.quote.bids[0].price = 0;
    rb.quote.upperLimit = 0;
    rb.quote.lowerLimit = 0;
    // The opposite and queue words read opposite sides of the book, so the quote named in the
    // message swaps between a buy and a sell. Messages are compared whole, trailing spaces
    // included.
    const Case cases[] = {
        {'0', L"对手价", L"卖一价为 0 ，请手动设定下单价格。"},
        {'1', L"对手价", L"买一价为 0 ，请手动设定下单价格。"},
        {'0', L"挂单价", L"买一价为 0 ，请手动设定下单价格。"},
        {'1', L"挂单价", L"卖一价为 0 ，请手动设定下单价格。"},
        {'0', L"涨停价", L"涨停价为 0 ，请手动设定下单价格。"},
        {'0', L"跌停价", L"跌停价为 0 ，请手动设定下单价格。"},
        {'0', L"3000.3", L"下单价格应为 0.2 的倍数。  "},
        {'0', L"0", L"请填入正确的下单价格。  "},
        {'0', L"-3000", L"请填入正确的下单价格。  "},
        {'0', L"", L"请填入正确的下单价格。  "},
        {'0', L"30a0", L"请填入正确的下单价格。  "},
        {'0', L"市价 ", L"请填入正确的下单价格。  "},  // words are whole strings
    };
    // Each refusal shows exactly one error and asks nothing. Only the error list is cleared per
    // case; any question would stay recorded and fail every later case.
    for (const Case& c : cases) {
        prompt.errors.clear();
        EXPECT_FALSE(Plan("rb2705", c.direction, '0', c.text, 1));
        ASSERT_EQ(prompt.errors.size(), 1u);
        EXPECT_EQ(prompt.errors[0], c.error);
        EXPECT_TRUE(prompt.questions.empty());
    }
}

// For a combination (productClass '3'), -3 and 0 are accepted, whereas rb2705 refuses 0 and -3000
// above.
TEST_F(OrderPlanTest, CombinationsTakeZeroAndNegativePrices) {
    ContractRecord& spread = desk.Add("DCE", "SP m2705&m2709", 10);
    spread.productClass = '3';
    spread.priceTick = 1;
    EXPECT_TRUE(Plan("SP m2705&m2709", '0', '0', L"-3", 1));
    EXPECT_DOUBLE_EQ(plan.price, -3);
    EXPECT_TRUE(Plan("SP m2705&m2709", '0', '0', L"0", 1));
    EXPECT_TRUE(prompt.errors.empty());
}

TEST_F(OrderPlanTest, RefusalsBeforeAnyQuestion) {
    desk.account.id = 0;
    // Account id 0 is refused with an error box before anything else is checked.
    EXPECT_FALSE(Plan("rb2705", '0', '0', L"3000", 1));
    ASSERT_EQ(prompt.errors.size(), 1u);
    EXPECT_EQ(prompt.errors[0], L"不允许直接使用主账号下单。  ");
    desk.account.id = 1001;
    prompt.errors.clear();
    // Confirmation is switched on so that a question would show if any of these passed. They are
    // refused silently, with no error and no question: an empty instrument, direction '2', offset
    // '2' or no offset, volume 0, and an unknown contract.
    settings.noConfirm = 0;
    EXPECT_FALSE(Plan("", '0', '0', L"3000", 1));
    EXPECT_FALSE(Plan("rb2705", '2', '0', L"3000", 1));
    EXPECT_FALSE(Plan("rb2705", '0', '2', L"3000", 1));
    EXPECT_FALSE(Plan("rb2705", '0', '\0', L"3000", 1));
    EXPECT_FALSE(Plan("rb2705", '0', '0', L"3000", 0));
    EXPECT_FALSE(Plan("zz9999", '0', '0', L"3000", 1));  // unknown contract
    EXPECT_TRUE(prompt.errors.empty());
    EXPECT_TRUE(prompt.questions.empty());
}

// Each limit question is asked only when its limit is exceeded, in this order, even with noConfirm
// set. Volume 6 > 5. The price 3001 is (3001 - 3000) / 0.2 = 5 ticks from the last price, > 3. The
// book is (3000.2 - 2999.8) / 0.2 = 2 ticks wide, > 1.
TEST_F(OrderPlanTest, LimitQuestionsAskedEvenWithoutConfirmation) {
    settings.maxVolumePerOrder = 5;
    settings.maxOrderPriceOffset = 3;
    settings.maxOrderBSOffset = 1;
    // 3001.0 is 5 ticks from 3000; the book is 2 ticks wide.
    EXPECT_TRUE(Plan("rb2705", '0', '0', L"3001", 6));
    const std::vector<std::wstring> expected = {
        L"下单数量（6手）超过限制，是否继续？",
        L"下单价格超过最新价 5 个价位，已达到限制。是否继续？",
        L"买一价与卖一价之差为 2 个价位，已达到限制。是否继续下单？",
    };
    EXPECT_EQ(prompt.questions, expected);
    // Any No ends the order there.
    for (size_t no = 0; no < expected.size(); ++no) {
        prompt.questions.clear();
        prompt.answers.assign(no, true);
        prompt.answers.push_back(false);
        EXPECT_FALSE(Plan("rb2705", '0', '0', L"3001", 6));
        EXPECT_EQ(prompt.questions.size(), no + 1);
    }
    // Within the limits nothing is asked; a market order is not held against the last price.
    prompt.questions.clear();
    prompt.answers.clear();
    // Moving the ask to 3000 makes the book 1 tick wide, equal to its limit. 3000.6 is 3 ticks
    // from the last price and the volume is 5, both equal to their limits, so nothing is asked. A
    // market order's price of 0 is not compared with the last price.
    desk.Get("rb2705").quote.asks[0].price = 3000000;
    EXPECT_TRUE(Plan("rb2705", '0', '0', L"3000.6", 5));
    EXPECT_TRUE(Plan("rb2705", '0', '0', L"市价", 5));
    EXPECT_TRUE(prompt.questions.empty());
}

// With confirmation on, each accepted plan asks one question. The text shows the price with the
// contract's one decimal, the resolved price for a word (3000.2 for a buy at the opposite price),
// or the market word itself. The held shorts are 3 today and 4 in history, so an automatic buy of
// 10 lists close-today 3, close 4 and open 3. An automatic sell finds no long lots and opens all
// 2.
TEST_F(OrderPlanTest, ConfirmationTexts) {
    settings.noConfirm = 0;
    desk.account.positions.Append(MakePosition("rb2705", '3', 2, 3, 0));
    desk.account.positions.Append(MakePosition("rb2705", '3', 1, 4, 0));
    struct Case {
        char direction;
        char offset;
        const wchar_t* price;
        int volume;
        const wchar_t* question;
    };
    const Case cases[] = {
        {'0', '0', L"3000", 2, L"rb2705 买入 开仓 2手 价格: 3000.0，投，确认吗？  "},
        {'1', '1', L"市价", 1, L"rb2705 卖出 平仓 1手 价格: 市价，投，确认吗？  "},
        {'0', '3', L"对手价", 3, L"rb2705 买入 平今 3手 价格: 3000.2，投，确认吗？  "},
        {'0', 'a', L"3000", 10, L"rb2705 买平今3手 买平4手 买开3手 价格: 3000.0，投，确认吗？  "},
        {'1', 'a', L"3000", 2, L"rb2705 卖开2手 价格: 3000.0，投，确认吗？  "},
    };
    for (const Case& c : cases) {
        prompt.questions.clear();
        EXPECT_TRUE(Plan("rb2705", c.direction, c.offset, c.price, c.volume));
        ASSERT_EQ(prompt.questions.size(), 1u);
        EXPECT_EQ(prompt.questions[0], c.question);
    }
    // A No to the confirmation makes the plan fail.
    prompt.answers = {false};
    EXPECT_FALSE(Plan("rb2705", '0', '0', L"3000", 2));
}

TEST_F(OrderPlanTest, AutomaticOrderSplitsAndRecordsTheParts) {
    desk.account.positions.Append(MakePosition("rb2705", '3', 2, 3, 0));
    desk.account.positions.Append(MakePosition("rb2705", '3', 1, 4, 0));
    EXPECT_TRUE(Plan("rb2705", '0', 'a', L"3000", 10));
    EXPECT_EQ(plan.parts.closeToday, 3);
    EXPECT_EQ(plan.parts.close, 4);
    EXPECT_EQ(plan.parts.open, 3);
    EXPECT_EQ(plan.parts.Count(), 3);
    // The record joins, with '|', the instrument, the direction, a '1' field, the price at three
    // decimals, the volume and the three parts.
    EXPECT_EQ(plan.autoSplitRecord, "rb2705|0|1|3000.000|10|3|4|3");
    // A plain order on the same plan object leaves the record empty, so nothing from the earlier
    // split remains.
    EXPECT_TRUE(Plan("rb2705", '0', '0', L"3000", 10));
    EXPECT_TRUE(plan.autoSplitRecord.empty());
}

// The long history row holds 6 lots with 4 frozen, so 2 are free. A sell close of 5 keeps all 5
// and cancels 5 - 2 = 3 pending lots.
TEST_F(OrderPlanTest, AutoCancelCountsPendingCloseLots) {
    settings.autoCancel = 1;
    desk.account.positions.Append(MakePosition("rb2705", '2', 1, 6, 4));
    EXPECT_TRUE(Plan("rb2705", '1', '1', L"3000", 5));
    EXPECT_EQ(plan.parts.close, 5);
    EXPECT_EQ(plan.parts.cancelClose, 3);
}
