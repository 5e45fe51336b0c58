/*
 * Loads the desk's demo world into a DemoData from a directory of tab-separated files and a
 * settlement template, and finds its entries by key. Loader reads the files in a fixed order, and
 * each table is checked against the tables read before it. Groups come before administrators and
 * sub-accounts, exchanges before instruments, and instruments before combinations, positions,
 * orders and history. Each row passes through a RowReader, and the first failed check ends loading
 * with its message. LoadDemoData fills a fresh DemoData and moves it into the caller's only after
 * every step succeeds.
 */
#include "DemoData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "Gbk.h"
#include "TsvTable.h"
#include "venue/SessionSchedule.h"

namespace tradesim {

namespace {

// Scans items in order and compares the member picked by the member pointer with key. It returns
// the address of the first match, or nullptr. The return type follows items.front(), so a const
// container yields a const pointer.
template <typename Items, typename Member>
auto FindBy(Items& items, const std::string& key, Member member) -> decltype(&items.front()) {
    for (auto& item : items) {
        if (item.*member == key) {
            return &item;
        }
    }
    return nullptr;
}

bool IsDigits(const std::string& text, size_t length) {
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Empty pieces are dropped, so "a,,b" gives two parts and an empty value gives none.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// True when price lies on the tick grid (within rounding of the decimal text).
bool OnTick(double price, double tick) {
    // With price 3500.2 and tick 0.2 the quotient is about 17501. The tolerance absorbs the binary
    // error of decimal prices read from text.
    double steps = price / tick;
    return std::fabs(steps - std::round(steps)) < 1e-6;
}

class Loader {
  public:
    Loader(const std::string& directory, DemoData* data, std::string* error)
        : directory_(directory), data_(data), error_(error) {}

    // The && chain stops at the first failing table. The order matters because each step looks up
    // entries loaded by earlier steps, and History checks dates against the past_days that
    // Settings read.
    bool Run() {
        return Settings() && Groups() && Administrators() && MainAccounts() && SubAccounts() &&
               Exchanges() && Instruments() && Combinations() && Positions() && Orders() &&
               Transfers() && Sessions() && History() && Template();
    }

  private:
    bool Read(const char* file, const std::vector<std::string>& columns,
              std::vector<TsvRow>* rows) {
        return ReadTsv(directory_ + "/" + file, columns, rows, error_);
    }

    bool Settings() {
        std::vector<TsvRow> rows;
        if (!Read("settings.tsv", {"key", "value"}, &rows)) {
            return false;
        }
        // Settings are written straight into data_->settings as each row is read. A key that
        // appears twice keeps its last value for the single-value keys, while the list keys append
        // to their lists.
        DeskSettings& s = data_->settings;
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            const std::string key = r.Text("key");
            const std::string value = r.Text("value", false);
            if (key == "trading_day") {
                // An empty value passes. Any other value must be exactly eight digits.
                if (!value.empty() && !IsDigits(value, 8)) {
                    r.Fail("trading_day must be yyyymmdd or -");
                }
                s.tradingDay = value;
            } else if (key == "past_days") {
                for (const std::string& day : SplitCommas(value)) {
                    // Fixed-width yyyymmdd text compares like the dates it holds. Requiring each
                    // day to be greater than the last therefore enforces oldest-first order and
                    // also rejects repeats.
                    if (!IsDigits(day, 8) || (!s.pastDays.empty() && day <= s.pastDays.back())) {
                        r.Fail("past_days must be yyyymmdd dates, oldest first, comma-separated");
                        break;
                    }
                    s.pastDays.push_back(day);
                }
            } else if (key == "company") {
                s.company = value;
            } else if (key == "risk_levels") {
                for (const std::string& part : SplitCommas(value)) {
                    char* end = nullptr;
                    const double level = std::strtod(part.c_str(), &end);
                    // strtod leaves end on the first character it could not use, so trailing text
                    // fails. The !(level > 0) form also rejects NaN, zero and negatives.
                    if (*end != '\0' || !(level > 0)) {
                        r.Fail("risk_levels must be positive ratios, comma-separated");
                        break;
                    }
                    s.riskLevels.push_back(level);
                }
            } else if (key == "margin_price_type" || key == "algorithm" ||
                       key == "avail_include_close_profit") {
                if (value.size() != 1) {
                    r.Fail(key + " must be one character");
                } else if (key == "margin_price_type") {
                    s.marginPriceType = value[0];
                } else if (key == "algorithm") {
                    s.algorithm = value[0];
                } else {
                    s.availIncludeCloseProfit = value[0];
                }
            } else {
                // An unrecognised key fails the load instead of being ignored, so a misspelt
                // setting is noticed.
                r.Fail("unknown setting " + key);
            }
            if (!r.ok()) {
                return false;
            }
        }
        return true;
    }

    bool Groups() {
        std::vector<TsvRow> rows;
        if (!Read("groups.tsv", {"id", "name"}, &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            Group g{r.Text("id"), r.Text("name")};
            // Each check runs only while the row is still good, so later checks are skipped once
            // the row has failed. The duplicate test works because earlier rows have already been
            // pushed.
            if (r.ok() && data_->FindGroup(g.id) != nullptr) {
                r.Fail("group " + g.id + " appears twice");
            }
            if (!r.ok()) {
                return false;
            }
            data_->groups.push_back(g);
        }
        return true;
    }

    bool Administrators() {
        std::vector<TsvRow> rows;
        if (!Read("administrators.tsv", {"id", "password", "name", "scope", "refusal", "groups"},
                  &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            Administrator a;
            a.id = r.Text("id");
            a.password = r.Text("password");
            a.name = r.Text("name");
            a.scope = r.Text("scope", false);
            a.refusal = r.Text("refusal", false);
            // The groups column is an optional comma list. Every name in it must be a group from
            // groups.tsv, which is why Groups runs first.
            a.groups = SplitCommas(r.Text("groups", false));
            if (r.ok() && data_->FindAdministrator(a.id) != nullptr) {
                r.Fail("administrator " + a.id + " appears twice");
            }
            for (const std::string& g : a.groups) {
                if (r.ok() && data_->FindGroup(g) == nullptr) {
                    r.Fail("unknown group " + g);
                }
            }
            if (!r.ok()) {
                return false;
            }
            data_->administrators.push_back(a);
        }
        return true;
    }

    bool MainAccounts() {
        std::vector<TsvRow> rows;
        if (!Read("main_accounts.tsv", {"code", "name"}, &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            MainAccount m{r.Text("code"), r.Text("name")};
            if (r.ok() && data_->FindMainAccount(m.code) != nullptr) {
                r.Fail("main account " + m.code + " appears twice");
            }
            if (!r.ok()) {
                return false;
            }
            data_->mainAccounts.push_back(m);
        }
        return true;
    }

    bool SubAccounts() {
        std::vector<TsvRow> rows;
        if (!Read("sub_accounts.tsv",
                  {"number", "name", "group", "main_account", "remark", "password", "fund_password",
                   "pre_balance"},
                  &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            SubAccount s;
            s.number = r.Text("number");
            s.name = r.Text("name");
            s.group = r.Text("group");
            s.mainAccount = r.Text("main_account");
            s.remark = r.Text("remark", false);
            s.password = r.Text("password");
            s.fundPassword = r.Text("fund_password");
            s.preBalance = r.Number("pre_balance");
            // Sub-account numbers must be exactly seven digits, e.g. 0012345. Letters or six
            // digits fail.
            if (r.ok() && !IsDigits(s.number, 7)) {
                r.Fail("number " + s.number + " is not seven decimal digits");
            }
            if (r.ok() && data_->FindSubAccount(s.number) != nullptr) {
                r.Fail("sub-account " + s.number + " appears twice");
            }
            if (r.ok() && data_->FindGroup(s.group) == nullptr) {
                r.Fail("unknown group " + s.group);
            }
            if (r.ok() && data_->FindMainAccount(s.mainAccount) == nullptr) {
                r.Fail("unknown main account " + s.mainAccount);
            }
            if (r.ok() && s.preBalance < 0) {
                r.Fail("pre_balance must not be negative");
            }
            if (!r.ok()) {
                return false;
            }
            data_->subAccounts.push_back(s);
        }
        return true;
    }

    bool Exchanges() {
        std::vector<TsvRow> rows;
        if (!Read("exchanges.tsv", {"id", "name"}, &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            Exchange e{r.Text("id"), r.Text("name")};
            if (!r.ok()) {
                return false;
            }
            data_->exchanges.push_back(e);
        }
        return true;
    }

    bool Instruments() {
        std::vector<TsvRow> rows;
        if (!Read("instruments.tsv",
                  {"exchange",
                   "code",
                   "name",
                   "product",
                   "multiplier",
                   "tick",
                   "delivery",
                   "pre_settlement",
                   "upper_limit",
                   "lower_limit",
                   "margin_long",
                   "margin_short",
                   "margin_per_lot",
                   "margin_add",
                   "open_fee",
                   "open_fee_per_lot",
                   "close_fee",
                   "close_fee_per_lot",
                   "close_today_fee",
                   "close_today_fee_per_lot",
                   "max_volume",
                   "single_side"},
                  &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            Instrument i;
            i.exchange = r.Text("exchange");
            i.code = r.Text("code");
            i.name = r.Text("name");
            i.product = r.Text("product");
            // Every row of this table is a plain futures instrument, class '1'. Combinations get
            // '3', and positions and history accept only '1'.
            i.productClass = '1';
            i.multiplier = static_cast<int>(r.Int("multiplier", 1, 1000000));
            i.tick = r.Number("tick");
            // Delivery is read as yyyymm within 190001..299912. The month part is checked further
            // down.
            i.delivery = static_cast<int>(r.Int("delivery", 190001, 299912));
            i.preSettlement = r.Number("pre_settlement");
            i.upperLimit = r.Number("upper_limit");
            i.lowerLimit = r.Number("lower_limit");
            const double marginLong = r.Number("margin_long");
            const double marginShort = r.Number("margin_short");
            const double perLot = r.Number("margin_per_lot");
            const double add = r.Number("margin_add");
            // The long and short money ratios share one per-lot amount. The account rates add
            // margin_add to both ratios but not to the per-lot amount, e.g. margin_long 0.08 with
            // margin_add 0.02 gives an account long ratio of 0.10.
            i.exchangeMargin = {marginLong, perLot, marginShort, perLot};
            i.accountMargin = {marginLong + add, perLot, marginShort + add, perLot};
            i.commission = {r.Number("open_fee"),        r.Number("open_fee_per_lot"),
                            r.Number("close_fee"),       r.Number("close_fee_per_lot"),
                            r.Number("close_today_fee"), r.Number("close_today_fee_per_lot")};
            i.maxLimitVolume = static_cast<int>(r.Int("max_volume", 1, 100000));
            // Market orders are capped at half the limit-order cap, rounded down but never below
            // one. max_volume 7 gives 3, and 1 gives 1.
            i.maxMarketVolume = std::max(1, i.maxLimitVolume / 2);
            i.singleSide = r.Choice("single_side", {"no", "yes"}) == 1;
            if (r.ok() && data_->FindExchange(i.exchange) == nullptr) {
                r.Fail("unknown exchange " + i.exchange);
            }
            if (r.ok() && data_->FindInstrument(i.code) != nullptr) {
                r.Fail("instrument " + i.code + " appears twice");
            }
            if (r.ok() && i.delivery % 100 > 12) {
                r.Fail("delivery must be yyyymm");
            }
            if (r.ok() && !(i.tick > 0)) {
                r.Fail("tick must be positive");
            }
            // Example: lower 2850, pre-settlement 3000, upper 3150 passes. A lower limit of 0, or
            // a pre-settlement outside the band, fails.
            if (r.ok() && !(i.lowerLimit > 0 && i.lowerLimit <= i.preSettlement &&
                            i.preSettlement <= i.upperLimit)) {
                r.Fail("limits must hold 0 < lower_limit <= pre_settlement <= upper_limit");
            }
            // Only prices already checked positive reach here, so the division in OnTick never
            // divides by a zero tick.
            if (r.ok() && !(OnTick(i.preSettlement, i.tick) && OnTick(i.upperLimit, i.tick) &&
                            OnTick(i.lowerLimit, i.tick))) {
                r.Fail("prices must be multiples of the tick");
            }
            if (!r.ok()) {
                return false;
            }
            data_->instruments.push_back(i);
        }
        return true;
    }

    bool Combinations() {
        std::vector<TsvRow> rows;
        if (!Read("combinations.tsv", {"exchange", "code", "name", "leg1", "leg2"}, &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            Instrument c;
            c.exchange = r.Text("exchange");
            c.code = r.Text("code");
            c.name = r.Text("name");
            c.leg1 = r.Text("leg1");
            c.leg2 = r.Text("leg2");
            // Legs are looked up only while the row is good, so the later dereferences of leg1 and
            // leg2 are reached only after the null check has passed.
            const Instrument* leg1 = r.ok() ? data_->FindInstrument(c.leg1) : nullptr;
            const Instrument* leg2 = r.ok() ? data_->FindInstrument(c.leg2) : nullptr;
            // Both legs must already be in the instrument list as class '1' futures. A combination
            // therefore can never be a leg of another combination.
            if (r.ok() && (leg1 == nullptr || leg2 == nullptr || leg1->productClass != '1' ||
                           leg2->productClass != '1')) {
                r.Fail("legs must be futures instruments listed before");
            }
            if (r.ok() && (leg1->exchange != c.exchange || leg2->exchange != c.exchange)) {
                r.Fail("legs must trade on the combination's exchange");
            }
            if (r.ok() && data_->FindInstrument(c.code) != nullptr) {
                r.Fail("instrument " + c.code + " appears twice");
            }
            if (!r.ok()) {
                return false;
            }
            // The product is the code's first word ("SP" of "SP m2509&m2601").
            c.product = c.code.substr(0, c.code.find(' '));
            c.productClass = '3';
            c.multiplier = leg1->multiplier;
            c.tick = leg1->tick;
            c.delivery = leg1->delivery;
            // Spread prices come from the legs. With leg1 at 3000 (limits 2850..3150) and leg2 at
            // 2900 (limits 2750..3050), pre-settlement is 100, the upper limit is 3150-2750=400
            // and the lower limit is 2850-3050=-200. The band is the widest spread the leg limits
            // allow, so it can go below zero.
            c.preSettlement = leg1->preSettlement - leg2->preSettlement;
            c.upperLimit = leg1->upperLimit - leg2->lowerLimit;
            c.lowerLimit = leg1->lowerLimit - leg2->upperLimit;
            // A spread order may not exceed the cap of either leg.
            c.maxLimitVolume = std::min(leg1->maxLimitVolume, leg2->maxLimitVolume);
            c.maxMarketVolume = std::min(leg1->maxMarketVolume, leg2->maxMarketVolume);
            // A spread is margined like the leg that bears the larger margin,
            // and charged that leg's commission.
            const auto lotMargin = [](const Instrument* leg) {
                // One lot's margin at pre-settlement takes the larger of the money ratios and the
                // larger per-lot amount. Price 3000, multiplier 10 and ratio 0.1 give 3000 plus
                // the per-lot amount.
                const MarginRate& m = leg->exchangeMargin;
                return leg->preSettlement * leg->multiplier *
                           std::max(m.longByMoney, m.shortByMoney) +
                       std::max(m.longByVolume, m.shortByVolume);
            };
            // On equal margins the first leg is chosen.
            const Instrument* rated = lotMargin(leg2) > lotMargin(leg1) ? leg2 : leg1;
            c.exchangeMargin = rated->exchangeMargin;
            c.accountMargin = rated->accountMargin;
            c.commission = rated->commission;
            data_->instruments.push_back(c);
        }
        return true;
    }

    bool Positions() {
        std::vector<TsvRow> rows;
        if (!Read("positions.tsv",
                  {"account", "instrument", "direction", "hedge", "volume", "open_price",
                   "open_date", "trade_id", "combination", "comb_trade_id"},
                  &rows)) {
            return false;
        }
        // Trade ids must be unique across the whole positions file, not only within one account.
        std::set<std::string> tradeIds;
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            StartPosition p;
            p.account = r.Text("account");
            p.instrument = r.Text("instrument");
            // Choice gives the index of the matching word, so buy maps to '0' and sell to '1'.
            p.direction = r.Choice("direction", {"buy", "sell"}) == 0 ? '0' : '1';
            // Hedge words "1", "2" and "3" become the characters '1', '2' and '3' by offsetting
            // from '1'.
            p.hedge = static_cast<char>('1' + r.Choice("hedge", {"1", "2", "3"}));
            p.volume = static_cast<int>(r.Int("volume", 1, 100000));
            p.openPrice = r.Number("open_price");
            p.openDate = r.Text("open_date");
            p.tradeId = r.Text("trade_id");
            p.combination = r.Text("combination", false);
            p.combTradeId = r.Text("comb_trade_id", false);
            // The word today is stored as an empty open date. Any other value must be an
            // eight-digit date.
            if (p.openDate == "today") {
                p.openDate.clear();
            } else if (r.ok() && !IsDigits(p.openDate, 8)) {
                r.Fail("open_date must be yyyymmdd or today");
            }
            const Instrument* instrument = r.ok() ? data_->FindInstrument(p.instrument) : nullptr;
            if (r.ok() && data_->FindSubAccount(p.account) == nullptr) {
                r.Fail("unknown sub-account " + p.account);
            }
            if (r.ok() && (instrument == nullptr || instrument->productClass != '1')) {
                r.Fail("instrument " + p.instrument + " is no futures instrument");
            }
            if (r.ok() && !(p.openPrice > 0)) {
                r.Fail("open_price must be positive");
            }
            if (r.ok() && !tradeIds.insert(p.tradeId).second) {
                r.Fail("trade_id " + p.tradeId + " appears twice");
            }
            // A leg row must name a combination that lists this instrument as one of its two legs,
            // and it must carry the combination's trade id.
            if (r.ok() && !p.combination.empty()) {
                const Instrument* c = data_->FindInstrument(p.combination);
                if (c == nullptr || c->productClass != '3' ||
                    (c->leg1 != p.instrument && c->leg2 != p.instrument)) {
                    r.Fail("combination " + p.combination + " has no leg " + p.instrument);
                } else if (p.combTradeId.empty()) {
                    r.Fail("a combination leg needs comb_trade_id");
                }
            }
            if (!r.ok()) {
                return false;
            }
            data_->positions.push_back(p);
        }
        return true;
    }

    // Optional: without the file the day has no orders but those of today's positions.
    bool Orders() {
        // Opening the file tests whether it exists. A missing file is not an error, but a present
        // file with a bad row still fails the load.
        if (!std::ifstream(directory_ + "/orders.tsv")) {
            return true;
        }
        std::vector<TsvRow> rows;
        if (!Read("orders.tsv",
                  {"account", "instrument", "direction", "offset", "hedge", "price", "volume",
                   "traded", "state", "time", "cancel_time", "text"},
                  &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            DayOrder o;
            o.account = r.Text("account");
            o.instrument = r.Text("instrument");
            o.direction = r.Choice("direction", {"buy", "sell"}) == 0 ? '0' : '1';
            o.offset =
                static_cast<char>('0' + r.Choice("offset", {"open", "close", "close_today"}));
            o.hedge = static_cast<char>('1' + r.Choice("hedge", {"1", "2", "3"}));
            o.price = r.Number("price");
            o.volume = static_cast<int>(r.Int("volume", 1, 100000));
            o.traded = static_cast<int>(r.Int("traded", 0, 100000));
            const int state =
                r.Choice("state", {"queued", "partly", "traded", "cancelled", "refused"});
            // The state index picks one letter from "qptcr": q queued, p partly, t traded, c
            // cancelled, r refused.
            o.state = "qptcr"[state];
            const std::string time = r.Text("time");
            const std::string cancelTime = r.Text("cancel_time", false);
            o.text = r.Text("text", false);
            const Instrument* instrument = r.ok() ? data_->FindInstrument(o.instrument) : nullptr;
            if (r.ok() && data_->FindSubAccount(o.account) == nullptr) {
                r.Fail("unknown sub-account " + o.account);
            }
            if (r.ok() && instrument == nullptr) {
                r.Fail("unknown instrument " + o.instrument);
            }
            if (r.ok() && !venue::NormalizeTime(time, &o.time)) {
                r.Fail("time must be hh:mm or hh:mm:ss");
            }
            // A cancel time is required and normalised only for cancelled orders. For other states
            // it is read but not stored.
            if (r.ok() && o.state == 'c' && !venue::NormalizeTime(cancelTime, &o.cancelTime)) {
                r.Fail("a cancelled order needs cancel_time hh:mm or hh:mm:ss");
            }
            // Traded lots must fit the state. With volume 5, traded needs 5, partly 1 to 4, and
            // cancelled 0 to 4. Queued and refused orders need 0.
            const bool tradedRight = o.state == 't'   ? o.traded == o.volume
                                     : o.state == 'p' ? o.traded > 0 && o.traded < o.volume
                                     : o.state == 'c' ? o.traded < o.volume
                                                      : o.traded == 0;
            if (r.ok() && !tradedRight) {
                r.Fail("traded does not fit the state " + r.Text("state"));
            }
            // Combination orders in the data must be untraded, whatever their state.
            if (r.ok() && instrument->productClass == '3' && o.traded > 0) {
                r.Fail("a combination order of the data may not have traded");
            }
            if (r.ok() && o.state == 'r' && o.text.empty()) {
                r.Fail("a refused order needs its reason in text");
            }
            if (!r.ok()) {
                return false;
            }
            data_->orders.push_back(o);
        }
        return true;
    }

    // Optional: without the file nobody moved money today.
    bool Transfers() {
        // As with orders, only a missing file is excused.
        if (!std::ifstream(directory_ + "/transfers.tsv")) {
            return true;
        }
        std::vector<TsvRow> rows;
        if (!Read("transfers.tsv", {"account", "kind", "amount", "time"}, &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            DayTransfer t;
            t.account = r.Text("account");
            // Index 0 (deposit) sets the flag, and withdraw clears it.
            t.deposit = r.Choice("kind", {"deposit", "withdraw"}) == 0;
            t.amount = r.Number("amount");
            const std::string time = r.Text("time");
            if (r.ok() && data_->FindSubAccount(t.account) == nullptr) {
                r.Fail("unknown sub-account " + t.account);
            }
            if (r.ok() && !(t.amount > 0)) {
                r.Fail("amount must be positive");
            }
            if (r.ok() && !venue::NormalizeTime(time, &t.time)) {
                r.Fail("time must be hh:mm or hh:mm:ss");
            }
            if (!r.ok()) {
                return false;
            }
            data_->transfers.push_back(t);
        }
        return true;
    }

    // Optional: without the file the exchanges keep their status all day.
    bool Sessions() {
        if (!std::ifstream(directory_ + "/sessions.tsv")) {
            return true;
        }
        std::vector<TsvRow> rows;
        if (!Read("sessions.tsv", {"exchange", "time", "status"}, &rows)) {
            return false;
        }
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            SessionTime t;
            t.exchange = r.Text("exchange");
            const std::string time = r.Text("time");
            // Status words map in order to '1' auction, '2' continuous, '3' break and '4' closed.
            t.status = static_cast<char>(
                '1' + r.Choice("status", {"auction", "continuous", "break", "closed"}));
            if (r.ok() && data_->FindExchange(t.exchange) == nullptr) {
                r.Fail("unknown exchange " + t.exchange);
            }
            if (r.ok() && !venue::NormalizeTime(time, &t.time)) {
                r.Fail("time must be hh:mm or hh:mm:ss");
            }
            if (!r.ok()) {
                return false;
            }
            data_->sessions.push_back(t);
        }
        return true;
    }

    // Optional: without the file the past days only opened the positions
    // carried into the trading day.
    bool History() {
        if (!std::ifstream(directory_ + "/history.tsv")) {
            return true;
        }
        std::vector<TsvRow> rows;
        if (!Read("history.tsv",
                  {"date", "account", "kind", "instrument", "direction", "offset", "price",
                   "volume", "amount"},
                  &rows)) {
            return false;
        }
        // Settings has already run, so the list of past days is complete before any history row is
        // checked.
        const std::vector<std::string>& days = data_->settings.pastDays;
        for (const TsvRow& row : rows) {
            RowReader r(row, error_);
            PastEntry e;
            e.date = r.Text("date");
            e.account = r.Text("account");
            // The kind index picks one letter from "tdwm": t trade, d deposit, w withdraw, m
            // marking.
            e.kind = "tdwm"[r.Choice("kind", {"trade", "deposit", "withdraw", "marking"})];
            if (r.ok() && std::find(days.begin(), days.end(), e.date) == days.end()) {
                r.Fail("date " + e.date + " is not one of past_days in settings.tsv");
            }
            if (r.ok() && data_->FindSubAccount(e.account) == nullptr) {
                r.Fail("unknown sub-account " + e.account);
            }
            // Only trade rows read the instrument, direction, offset, price and volume columns.
            // Other kinds use just date, account and amount.
            if (r.ok() && e.kind == 't') {
                e.instrument = r.Text("instrument");
                e.direction = r.Choice("direction", {"buy", "sell"}) == 0 ? '0' : '1';
                e.offset =
                    static_cast<char>('0' + r.Choice("offset", {"open", "close", "close_today"}));
                e.price = r.Number("price");
                e.volume = static_cast<int>(r.Int("volume", 1, 100000));
                e.amount = r.Number("amount", true);
                const Instrument* instrument =
                    r.ok() ? data_->FindInstrument(e.instrument) : nullptr;
                if (r.ok() && (instrument == nullptr || instrument->productClass != '1')) {
                    r.Fail("instrument " + e.instrument + " is no futures instrument");
                }
                if (r.ok() && !(e.price > 0)) {
                    r.Fail("price must be positive");
                }
                // A trade's amount holds its close profit, so an opening trade must carry zero.
                if (r.ok() && e.offset == '0' && e.amount != 0) {
                    r.Fail("an opening trade has no close profit in amount");
                }
            } else if (r.ok()) {
                e.amount = r.Number("amount");
                // A marking amount may take any sign. Deposits and withdrawals must be positive.
                if (r.ok() && e.kind != 'm' && !(e.amount > 0)) {
                    r.Fail("amount must be positive");
                }
            }
            if (!r.ok()) {
                return false;
            }
            data_->history.push_back(e);
        }
        return true;
    }

    bool Template() {
        const std::string path = directory_ + "/settlement.txt";
        // Binary mode keeps every byte as written, so the line-end handling below sees the file's
        // own CR and LF bytes.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            *error_ = path + ": cannot be read";
            return false;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text;
        // The template is stored as GBK. Text that GBK cannot represent fails the load rather than
        // being altered.
        if (!Utf8ToGbk(buffer.str(), &text)) {
            *error_ = path + ": not UTF-8 text that GBK can hold";
            return false;
        }
        // Statements travel with CR LF line ends, as the desktop program shows them.
        std::string crlf;
        // Every LF becomes CR LF and every CR is dropped. A file already using CR LF therefore
        // comes out with one CR per line, not two.
        for (char c : text) {
            if (c == '\n') {
                crlf += "\r\n";
            } else if (c != '\r') {
                crlf += c;
            }
        }
        // The date label is searched for in its GBK form, because the text has already been
        // converted.
        if (crlf.find(Gbk("日期：")) == std::string::npos) {
            *error_ = path + ": the template needs a line with 日期：{date}";
            return false;
        }
        data_->settlementTemplate = crlf;
        return true;
    }

    std::string directory_;
    DemoData* data_;
    std::string* error_;
};

}  // namespace

// The non-const finders give writable entries for administrators and sub-accounts. The const
// finders serve lookups during loading.
Administrator* DemoData::FindAdministrator(const std::string& id) {
    return FindBy(administrators, id, &Administrator::id);
}

const Group* DemoData::FindGroup(const std::string& id) const {
    return FindBy(groups, id, &Group::id);
}

const MainAccount* DemoData::FindMainAccount(const std::string& code) const {
    return FindBy(mainAccounts, code, &MainAccount::code);
}

SubAccount* DemoData::FindSubAccount(const std::string& number) {
    return FindBy(subAccounts, number, &SubAccount::number);
}

const SubAccount* DemoData::FindSubAccount(const std::string& number) const {
    return FindBy(subAccounts, number, &SubAccount::number);
}

const Exchange* DemoData::FindExchange(const std::string& id) const {
    return FindBy(exchanges, id, &Exchange::id);
}

const Instrument* DemoData::FindInstrument(const std::string& code) const {
    return FindBy(instruments, code, &Instrument::code);
}

bool LoadDemoData(const std::string& directory, DemoData* data, std::string* error) {
    // Loading fills a local DemoData, so a failure part-way leaves the caller's data exactly as it
    // was.
    DemoData loaded;
    std::string message;
    if (!Loader(directory, &loaded, &message).Run()) {
        *error = message.empty() ? directory + ": cannot be loaded" : message;
        return false;
    }
    *data = std::move(loaded);
    return true;
}

}  // namespace tradesim
