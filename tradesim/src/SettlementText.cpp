// Settlement statements (6072): a text made from the data's template, sent as
// pieces P ... A.
#include "SettlementText.h"

#include <cstdio>
#include <map>

#include "AccountMath.h"
#include "Clock.h"
#include "DeskAnswers.h"
#include "Gbk.h"
#include "venue/DeskLink.h"

namespace tradesim {

namespace {

// The client takes at most 500 bytes of a piece; pieces stay well below.
constexpr size_t kPieceBytes = 400;

std::string Money(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

void Replace(std::string* text, const std::string& key, const std::string& value) {
    const std::string placeholder = "{" + key + "}";
    for (size_t at = text->find(placeholder); at != std::string::npos;
         at = text->find(placeholder, at + value.size())) {
        text->replace(at, placeholder.size(), value);
    }
}

// The lines of the trades table.
std::string TradeLines(const std::vector<const AccountState*>& accounts) {
    std::string lines;
    for (const AccountState* account : accounts) {
        for (const TradeEntry& t : account->trades) {
            const std::string side = Gbk(t.direction == '0' ? "买" : "卖");
            const std::string offset = Gbk(t.offset == '0'   ? "开"
                                           : t.offset == '2' ? "平今"
                                                             : "平");
            char line[256];
            std::snprintf(line, sizeof line, "|%-8s|%-10s|%-5s|%-5s|%13.3f|%4d|%17.2f|%10.2f|\r\n",
                          t.tradeDate.c_str(), t.instrument.c_str(), side.c_str(), offset.c_str(),
                          t.price, t.volume, t.price * t.volume, t.commission);
            lines += line;
        }
    }
    return lines.empty() ? Gbk("（无）\r\n") : lines;
}

// What a detail held: as it stands now (the trading day), or as the day
// started (earlier days: today's closes given back, today's opens left out).
int HeldVolume(const venue::Detail& d, bool startOfDay, const std::string& tradingDay) {
    if (!startOfDay) {
        return d.volume;
    }
    return d.openDate == tradingDay ? 0 : d.volume + d.closeVolume;
}

// The margin of the lots held, as the ledger charges them (of a combination
// only the leg with the larger margin).
double HeldMargin(const venue::Detail& d, int held) {
    const int now = d.volume;
    if (now > 0) {
        return d.margin / now * held;
    }
    return 0;
}

// The lines of the positions table, one per instrument, from the ledger's details.
std::string PositionLines(const DemoData& data, const std::vector<venue::Detail>& details,
                          bool startOfDay, const std::string& tradingDay, double* totalMargin) {
    struct Sums {
        int buy = 0, sell = 0;
        double buyAmount = 0, sellAmount = 0, margin = 0;
    };
    std::map<std::string, Sums> byInstrument;
    *totalMargin = 0;
    for (const venue::Detail& d : details) {
        const int held = HeldVolume(d, startOfDay, tradingDay);
        if (held <= 0) {
            continue;
        }
        Sums& s = byInstrument[d.instrument];
        (d.direction == '0' ? s.buy : s.sell) += held;
        (d.direction == '0' ? s.buyAmount : s.sellAmount) += d.openPrice * held;
        double margin = HeldMargin(d, held);
        if (d.volume == 0) {
            // Closed today: charged as the ledger charges a plain detail.
            const Instrument* i = data.FindInstrument(d.instrument);
            if (i != nullptr && d.combination.empty()) {
                const MarginRate& r = i->accountMargin;
                margin = (i->preSettlement * i->multiplier *
                              (d.direction == '0' ? r.longByMoney : r.shortByMoney) +
                          (d.direction == '0' ? r.longByVolume : r.shortByVolume)) *
                         held;
            }
        }
        s.margin += margin;
    }
    std::string lines;
    for (const auto& [code, s] : byInstrument) {
        const Instrument* i = data.FindInstrument(code);
        char line[256];
        std::snprintf(line, sizeof line, "|%-10s|%6d|%12.3f|%6d|%12.3f|%12.3f|%13.2f|\r\n",
                      code.c_str(), s.buy, s.buy > 0 ? s.buyAmount / s.buy : 0.0, s.sell,
                      s.sell > 0 ? s.sellAmount / s.sell : 0.0, i ? i->preSettlement : 0.0,
                      s.margin);
        lines += line;
        *totalMargin += s.margin;
    }
    return lines.empty() ? Gbk("（无）\r\n") : lines;
}

}  // namespace

std::string SettlementStatement(const DeskState& state, const Target& target,
                                const std::string& date) {
    const std::vector<const AccountState*> accounts(target.accounts.begin(), target.accounts.end());
    const bool startOfDay =
        date.size() == 8 ? date < state.tradingDay : date < state.tradingDay.substr(0, 6);
    // The live day's money as the venue marks it.
    const std::string code = target.kind == Target::Kind::kMainAccount ? target.main->code
                             : target.sub != nullptr                   ? target.sub->info->number
                                                                       : std::string();
    Funds f = VenueFunds(*state.venue, code);
    std::vector<venue::Detail> details;
    for (const AccountState* a : accounts) {
        const std::vector<venue::Detail> own = state.venue->DetailsOf(a->info->number);
        details.insert(details.end(), own.begin(), own.end());
    }
    double heldMargin = 0;
    const std::string positionLines =
        PositionLines(state.data, details, startOfDay, state.tradingDay, &heldMargin);
    if (startOfDay) {
        // Before the trading day: the equity the day started with and the
        // positions carried into it, whatever today closed of them.
        Funds start;
        start.preBalance = start.balance = f.preBalance;
        start.margin = heldMargin;
        start.available = start.balance - start.margin;
        f = start;
    }
    std::string account;
    std::string name;
    if (target.kind == Target::Kind::kMainAccount) {
        account = target.main->code;
        name = target.main->name;
    } else if (target.sub != nullptr) {
        account = target.sub->info->number;
        name = target.sub->info->name;
    }
    const double margin = f.margin;
    std::string text = state.data.settlementTemplate;
    Replace(&text, "company", state.data.settings.company);
    Replace(&text, "account", account);
    Replace(&text, "name", name);
    Replace(&text, "date", date);
    Replace(&text, "pre_balance", Money(f.preBalance));
    Replace(&text, "deposit", Money(f.deposit - f.withdraw));
    Replace(&text, "close_profit", Money(f.closeProfit));
    Replace(&text, "position_profit", Money(f.positionProfit));
    Replace(&text, "commission", Money(f.commission));
    Replace(&text, "balance", Money(f.balance));
    Replace(&text, "margin", Money(margin));
    Replace(&text, "frozen", Money(f.frozenMargin + f.frozenCommission));
    Replace(&text, "available", Money(f.available));
    Replace(&text, "risk", f.balance > 0 ? Money(margin / f.balance * 100) + "%" : "0.00%");
    Replace(&text, "trades", startOfDay ? Gbk("（无）\r\n") : TradeLines(accounts));
    Replace(&text, "positions", positionLines);
    return text;
}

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
            length = 1;  // a stray lead byte at the very end
        }
        pieces.push_back(text.substr(start, length));
        start += length;
    }
    return pieces;
}

Records AnswerSettlement(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    // No date asks for the last statement: that of the weekday before.
    std::string date = request.Text(10);
    if (date.empty()) {
        date = PreviousWeekday(state.tradingDay);
    }
    const bool digits = date.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || (date.size() != 8 && date.size() != 6)) {
        Fail(answer, errors::kBadDate);
        return answer.Records();
    }
    if (date > state.tradingDay.substr(0, date.size())) {
        Fail(answer, errors::kNoStatement);
        return answer.Records();
    }
    for (const std::string& piece :
         CutPieces(SettlementStatement(state, target, date), kPieceBytes)) {
        answer.Add(FieldList().Tail(piece));
    }
    return answer.Records();
}

}  // namespace tradesim
