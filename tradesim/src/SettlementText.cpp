// Settlement statements (6072): a text made from the data's template, sent as
// pieces P ... A.
#include "SettlementText.h"

#include <cstdio>
#include <map>

#include "DeskAnswers.h"
#include "Gbk.h"
#include "StatementHistory.h"
#include "venue/DeskLink.h"

namespace tradesim {

namespace {

// The client takes at most 500 bytes of a piece; pieces stay well below.
constexpr size_t kPieceBytes = 400;

// Rounds to two decimals with printf. For example, 1234.5 gives "1234.50", and negative values
// keep their sign.
std::string Money(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// Replaces every occurrence. The search resumes after the inserted value, so a value that contains
// its own placeholder is not expanded again: "{a}-{a}" with a = "{a}x" gives "{a}x-{a}x".
void Replace(std::string* text, const std::string& key, const std::string& value) {
    const std::string placeholder = "{" + key + "}";
    for (size_t at = text->find(placeholder); at != std::string::npos;
         at = text->find(placeholder, at + value.size())) {
        text->replace(at, placeholder.size(), value);
    }
}

// A direction of '0' is shown as buy and anything else as sell. An offset of '0' is open, '2' is
// close-today and anything else is close. The amount column is price * volume. Widths count bytes
// of the GBK text, and snprintf truncates lines beyond 255 bytes.
std::string TradeLine(const std::string& date, const std::string& instrument, char direction,
                      char offset, double price, int volume, double commission) {
    const std::string side = Gbk(direction == '0' ? "买" : "卖");
    const std::string offsetText = Gbk(offset == '0' ? "开" : offset == '2' ? "平今" : "平");
    char line[256];
    std::snprintf(line, sizeof line, "|%-8s|%-10s|%-5s|%-5s|%13.3f|%4d|%17.2f|%10.2f|\r\n",
                  date.c_str(), instrument.c_str(), side.c_str(), offsetText.c_str(), price, volume,
                  price * volume, commission);
    return line;
}

// The lines of the live day's trades table.
std::string TradeLines(const std::vector<const AccountState*>& accounts) {
    std::string lines;
    for (const AccountState* account : accounts) {
        for (const TradeEntry& t : account->trades) {
            lines += TradeLine(t.tradeDate, t.instrument, t.direction, t.offset, t.price, t.volume,
                               t.commission);
        }
    }
    return lines;
}

// The lines of the positions table, one per instrument, from the ledger's details.
std::string PositionLines(const DemoData& data, const std::vector<venue::Detail>& details) {
    // Details with no volume are skipped. Each side's average open price is its amount divided by
    // its volume: buying 2 at 100 and 3 at 110 gives 5 at (200 + 330) / 5 = 106.000. The map
    // orders the lines by instrument code.
    struct Sums {
        int buy = 0, sell = 0;
        double buyAmount = 0, sellAmount = 0, margin = 0;
    };
    std::map<std::string, Sums> byInstrument;
    for (const venue::Detail& d : details) {
        if (d.volume <= 0) {
            continue;
        }
        Sums& s = byInstrument[d.instrument];
        (d.direction == '0' ? s.buy : s.sell) += d.volume;
        (d.direction == '0' ? s.buyAmount : s.sellAmount) += d.openPrice * d.volume;
        s.margin += d.margin;
    }
    std::string lines;
    for (const auto& [code, s] : byInstrument) {
        // An instrument missing from the data prints a pre-settlement price of 0.
        const Instrument* i = data.FindInstrument(code);
        char line[256];
        std::snprintf(line, sizeof line, "|%-10s|%6d|%12.3f|%6d|%12.3f|%12.3f|%13.2f|\r\n",
                      code.c_str(), s.buy, s.buy > 0 ? s.buyAmount / s.buy : 0.0, s.sell,
                      s.sell > 0 ? s.sellAmount / s.sell : 0.0, i ? i->preSettlement : 0.0,
                      s.margin);
        lines += line;
    }
    return lines;
}

// The figures of one statement: a day's, or a month's summed from its days.
struct Figures {
    double preBalance = 0;
    double deposit = 0;  // net of withdrawals
    double closeProfit = 0;
    double positionProfit = 0;
    double commission = 0;
    double balance = 0;
    double margin = 0;
    double frozen = 0;
    double available = 0;
    std::string trades;     // table lines
    std::string positions;  // table lines
};

// Concatenates the venue's details per account, in the target's account order.
std::vector<venue::Detail> DetailsOf(const DeskState& state, const Target& target) {
    std::vector<venue::Detail> details;
    for (const AccountState* a : target.accounts) {
        const std::vector<venue::Detail> own = state.venue->DetailsOf(a->info->number);
        details.insert(details.end(), own.begin(), own.end());
    }
    return details;
}

// The trading day as it stands.
Figures LiveFigures(const DeskState& state, const Target& target) {
    // The funds are looked up by the main account's code or the sub-account's number, and by an
    // empty code when the target has neither.
    const std::string code = target.kind == Target::Kind::kMainAccount ? target.main->code
                             : target.sub != nullptr                   ? target.sub->info->number
                                                                       : std::string();
    const venue::Funds f = state.venue->FundsOf(code);
    Figures out;
    out.preBalance = f.preBalance;
    out.deposit = f.deposit - f.withdraw;
    out.closeProfit = f.closeProfit;
    out.positionProfit = f.positionProfit;
    out.commission = f.commission;
    out.balance = f.balance;
    out.margin = f.margin;
    // The frozen figure sums frozen margin and frozen commission; past days leave it at 0.
    out.frozen = f.frozenMargin + f.frozenCommission;
    out.available = f.available;
    out.trades = TradeLines(
        std::vector<const AccountState*>(target.accounts.begin(), target.accounts.end()));
    out.positions = PositionLines(state.data, DetailsOf(state, target));
    return out;
}

// A past day from the end-of-day records of the target's sub-accounts.
Figures PastFigures(const DeskState& state, const Target& target,
                    const std::vector<std::vector<DayRecord>>& records, size_t dayIndex) {
    // Needs a non-empty records vector with an entry at dayIndex for every sub-account. Money and
    // trades are summed across sub-accounts, each trade dated with the day. Margin and positions
    // are recomputed as held at that day, and available is balance minus margin.
    Figures out;
    const std::string& day = records.front()[dayIndex].date;
    for (const std::vector<DayRecord>& account : records) {
        const DayRecord& r = account[dayIndex];
        out.preBalance += r.preBalance;
        out.deposit += r.deposit - r.withdraw;
        out.closeProfit += r.closeProfit;
        out.positionProfit += r.positionProfit;
        out.commission += r.commission;
        out.balance += r.balance;
        for (const PastTrade& t : r.trades) {
            out.trades += TradeLine(day, t.instrument, t.direction, t.offset, t.price, t.volume,
                                    t.commission);
        }
    }
    std::vector<const SubAccount*> subs;
    for (const AccountState* a : target.accounts) {
        subs.push_back(a->info);
    }
    const HeldPositions held = PositionsHeld(state.data, subs, day, state.tradingDay);
    out.positions = PositionLines(state.data, held.details);
    out.margin = held.margin;
    out.available = out.balance - out.margin;
    return out;
}

// A month: the money it started with, the sums of its days' flows and trades,
// and the last day's equity, margin and positions.
Figures MonthFigures(const std::vector<Figures>& days) {
    // days must not be empty. The last day supplies balance, margin, frozen, available and
    // positions. For example, days with pre-balances 1000 and 1050 and deposits 20 and 0 give a
    // pre-balance of 1000 and a deposit of 20.
    Figures out = days.back();
    out.preBalance = days.front().preBalance;
    out.deposit = out.closeProfit = out.positionProfit = out.commission = 0;
    out.trades.clear();
    for (const Figures& d : days) {
        out.deposit += d.deposit;
        out.closeProfit += d.closeProfit;
        out.positionProfit += d.positionProfit;
        out.commission += d.commission;
        out.trades += d.trades;
    }
    return out;
}

std::string Render(const DeskState& state, const Target& target, const std::string& date,
                   const Figures& f) {
    // A sub-account target without a sub leaves account and name empty.
    std::string account;
    std::string name;
    if (target.kind == Target::Kind::kMainAccount) {
        account = target.main->code;
        name = target.main->name;
    } else if (target.sub != nullptr) {
        account = target.sub->info->number;
        name = target.sub->info->name;
    }
    const std::string none = Gbk("（无）\r\n");
    std::string text = state.data.settlementTemplate;
    Replace(&text, "company", state.data.settings.company);
    Replace(&text, "account", account);
    Replace(&text, "name", name);
    Replace(&text, "date", date);
    Replace(&text, "pre_balance", Money(f.preBalance));
    Replace(&text, "deposit", Money(f.deposit));
    Replace(&text, "close_profit", Money(f.closeProfit));
    Replace(&text, "position_profit", Money(f.positionProfit));
    Replace(&text, "commission", Money(f.commission));
    Replace(&text, "balance", Money(f.balance));
    Replace(&text, "margin", Money(f.margin));
    Replace(&text, "frozen", Money(f.frozen));
    Replace(&text, "available", Money(f.available));
    // Risk is margin over balance: margin 300 on a balance of 1200 gives "25.00%"; a balance of
    // zero or less shows "0.00%".
    Replace(&text, "risk", f.balance > 0 ? Money(f.margin / f.balance * 100) + "%" : "0.00%");
    // Empty tables are replaced by a single GBK "none" line.
    Replace(&text, "trades", f.trades.empty() ? none : f.trades);
    Replace(&text, "positions", f.positions.empty() ? none : f.positions);
    return text;
}

}  // namespace

std::string SettlementStatement(const DeskState& state, const Target& target,
                                const std::string& date) {
    // date matches as a prefix: "202403" selects every day of that month, and an 8-digit date
    // selects at most one day.
    const std::vector<std::string> pastDays = PastTradingDays(state.data, state.tradingDay);
    std::vector<std::vector<DayRecord>> records;  // per sub-account of the target
    std::vector<Figures> days;
    for (size_t i = 0; i < pastDays.size(); ++i) {
        if (pastDays[i].compare(0, date.size(), date) != 0 || target.accounts.empty()) {
            continue;
        }
        // Records are built once, over all past days, so the index i addresses the same day in
        // each sub-account's vector.
        if (records.empty()) {
            for (const AccountState* a : target.accounts) {
                records.push_back(PastRecords(state.data, *a->info, pastDays));
            }
        }
        days.push_back(PastFigures(state, target, records, i));
    }
    // The live trading day is appended after the past days. PastTradingDays only keeps days before
    // it, so a day date never yields two figures.
    if (state.tradingDay.compare(0, date.size(), date) == 0) {
        days.push_back(LiveFigures(state, target));
    }
    if (days.empty()) {
        return std::string();
    }
    return Render(state, target, date, date.size() == 6 ? MonthFigures(days) : days.front());
}

// Up to maxBytes + 1 bytes are examined so PrefixLength can see one byte past the limit. A piece
// that does not end the text is shortened to just after its last CRLF, which must lie within it
// and not at position 0. With maxBytes 400, a line end at 150 gives a 152-byte piece. The final
// piece is never shortened.
std::vector<std::string> CutPieces(const std::string& text, size_t maxBytes) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const std::string rest = text.substr(start, maxBytes + 1);
        size_t length = gbk::PrefixLength(rest, maxBytes);
        if (start + length < text.size()) {
            // Prefer to end the piece after a line end.
            const size_t lineEnd = rest.rfind("\r\n", length >= 2 ? length - 2 : 0);
            if (lineEnd != std::string::npos && lineEnd + 2 <= length && lineEnd > 0) {
                length = lineEnd + 2;
            }
        }
        if (length == 0) {
            // Forcing at least one byte keeps start advancing, so the loop cannot stall.
            length = 1;  // a stray lead byte at the very end
        }
        pieces.push_back(text.substr(start, length));
        start += length;
    }
    return pieces;
}

Records AnswerSettlement(DeskState& state, Caller& caller, const Request& request) {
    // Field 7 is the account id and field 10 the date. A flag of '1' is passed to both AnswerSet
    // and Resolve.
    const std::string& id = request.Text(7);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    // No date asks for the last statement: that of the last past trading day.
    std::string date = request.Text(10);
    if (date.empty()) {
        const std::vector<std::string> pastDays = PastTradingDays(state.data, state.tradingDay);
        // With no past days at all, the trading day itself is used.
        date = pastDays.empty() ? state.tradingDay : pastDays.back();
    }
    const bool digits = date.find_first_not_of("0123456789") == std::string::npos;
    // Only all-digit dates of 8 (day) or 6 (month) characters are accepted; an empty date was
    // already filled in above.
    if (!digits || (date.size() != 8 && date.size() != 6)) {
        Fail(answer, errors::kBadDate);
        return answer.Records();
    }
    // A day or month without a statement (a holiday, before the records, not
    // settled yet) gets an empty statement: one last answer without text.
    for (const std::string& piece :
         CutPieces(SettlementStatement(state, target, date), kPieceBytes)) {
        // An empty statement yields no pieces, so nothing is added here.
        answer.Add(FieldList().Tail(piece));
    }
    return answer.Records();
}

}  // namespace tradesim
