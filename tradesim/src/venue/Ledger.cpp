/*
 * A per-trading-day ledger of sub-accounts, each filed under a main-account code, holding position
 * details, working orders and running deposit, withdrawal, commission and close-profit totals.
 * Book turns each trade into a new detail, or closes the oldest matching details and books close
 * profit and commission; SetPrice and SetWorking feed in prices and open orders. Funds, positions
 * and details are recomputed on every query: each detail is marked to the last price and margins
 * and frozen amounts come from the contract table. A code that is no sub-account but has
 * sub-accounts is answered with their sum, and CompleteFunds derives balance, available and risk
 * degree.
 */
#include "venue/Ledger.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {

namespace {

// Any side other than kBuy counts as short, so a short's price gain becomes a loss.
double Sign(char side) {
    return side == kBuy ? 1.0 : -1.0;
}

// Only these two offsets close; Book and BookClose treat every other offset as an open.
bool IsClose(char offset) {
    return offset == kClose || offset == kCloseToday;
}

}  // namespace

// Balance counts all close and position profit. Available follows the rules: when
// availIncludeCloseProfit is not '0', a non-negative close profit is left out but a loss still
// counts. Algorithm '1' counts all position profit, '2' only a loss, '3' only a gain, and any
// other value none. Example: preBalance 10000, positionProfit +300, margin 2000, algorithm '2'
// gives balance 10300 and available 8000.
void CompleteFunds(const FundsRules& rules, Funds* funds) {
    Funds& f = *funds;
    f.balance = Cents(f.preBalance + f.deposit - f.withdraw + f.closeProfit + f.positionProfit -
                      f.commission);
    double closeProfit = f.closeProfit;
    if (rules.availIncludeCloseProfit != '0' && closeProfit >= 0) {
        closeProfit = 0;
    }
    double positionProfit = 0;
    switch (rules.algorithm) {
        case '1':
            positionProfit = f.positionProfit;
            break;
        case '2':
            positionProfit = std::min(0.0, f.positionProfit);
            break;
        case '3':
            positionProfit = std::max(0.0, f.positionProfit);
            break;
        default:
            break;
    }
    f.available = Cents(f.preBalance + f.deposit - f.withdraw + closeProfit + positionProfit -
                        f.commission - f.margin - f.frozenMargin - f.frozenCommission);
    // Risk degree is margin over balance, e.g. 2000 / 10300 ≈ 0.194; a balance under 0.01 gives
    // 1.0 rather than dividing by zero or a negative.
    if (f.margin <= 0) {
        f.riskDegree = 0;
    } else {
        f.riskDegree = f.balance < 0.01 ? 1.0 : f.margin / f.balance;
    }
}

Ledger::Ledger(const ContractTable& contracts, std::string tradingDay, FundsRules rules)
    : contracts_(contracts), tradingDay_(std::move(tradingDay)), rules_(rules) {}

// Empty and duplicate numbers are refused; accountOrder_ keeps the order of adding, which
// SubAccounts follows.
bool Ledger::AddAccount(const std::string& number, const std::string& mainAccount,
                        double preBalance) {
    if (number.empty() || accounts_.count(number) != 0) {
        return false;
    }
    Account account;
    account.mainAccount = mainAccount;
    account.preBalance = preBalance;
    accounts_[number] = account;
    accountOrder_.push_back(number);
    return true;
}

bool Ledger::HasAccount(const std::string& number) const {
    return Find(number) != nullptr;
}

std::string Ledger::MainAccountOf(const std::string& number) const {
    const Account* account = Find(number);
    return account == nullptr ? std::string() : account->mainAccount;
}

// A linear pass over every account, so the result is in the order the accounts were added.
std::vector<std::string> Ledger::SubAccounts(const std::string& mainAccount) const {
    std::vector<std::string> out;
    for (const std::string& number : accountOrder_) {
        if (accounts_.at(number).mainAccount == mainAccount) {
            out.push_back(number);
        }
    }
    return out;
}

// A code that is itself a sub-account is never a main account, even if other accounts name it.
bool Ledger::IsMainAccount(const std::string& code) const {
    return Find(code) == nullptr && !SubAccounts(code).empty();
}

const Ledger::Account* Ledger::Find(const std::string& number) const {
    auto found = accounts_.find(number);
    return found == accounts_.end() ? nullptr : &found->second;
}

Ledger::Account* Ledger::Find(const std::string& number) {
    auto found = accounts_.find(number);
    return found == accounts_.end() ? nullptr : &found->second;
}

bool Ledger::AddDetail(const std::string& account, const Detail& detail) {
    Account* target = Find(account);
    // Refuses an unknown account, an instrument missing from the contract table or a non-positive
    // volume; details are appended without any duplicate check.
    if (target == nullptr || contracts_.Find(detail.instrument) == nullptr || detail.volume <= 0) {
        return false;
    }
    target->details.push_back(detail);
    return true;
}

// A last price of 0 is stored but LastPrice then falls back to the previous settlement.
void Ledger::SetPrice(const std::string& instrument, double last, double average) {
    prices_[instrument] = Prices{last, average};
}

// The whole list is replaced; an unknown account is ignored without a result.
void Ledger::SetWorking(const std::string& account, const std::vector<WorkingOrder>& orders) {
    if (Account* target = Find(account)) {
        target->working = orders;
    }
}

double Ledger::Settlement(const Contract& contract) const {
    return contract.preSettlement;
}

double Ledger::LastPrice(const Contract& contract) const {
    auto found = prices_.find(contract.code);
    if (found == prices_.end() || found->second.last == 0) {
        return contract.preSettlement;
    }
    return found->second.last;
}

// marginPriceType '1' uses the previous settlement, '2' the last price, and '3' the average price,
// or the settlement when there is none or it is 0. Any other value uses the price passed in, which
// is the order's price or the detail's open price.
double Ledger::MarginPrice(const Contract& contract, double orderPrice) const {
    auto found = prices_.find(contract.code);
    switch (rules_.marginPriceType) {
        case '1':
            return contract.preSettlement;
        case '2':
            return LastPrice(contract);
        case '3':
            if (found != prices_.end() && found->second.average != 0) {
                return found->second.average;
            }
            return contract.preSettlement;
        default:
            return orderPrice;
    }
}

// A detail that is no leg, that has no partner leg in the account, or whose contracts are unknown
// is always charged.
bool Ledger::BearsMargin(const Account& account, const Detail& detail) const {
    if (detail.combination.empty()) {
        return true;
    }
    // Of the two legs of a combination only the one with the larger margin is charged.
    for (const Detail& other : account.details) {
        if (other.combination != detail.combination || other.combTradeId != detail.combTradeId ||
            other.legId == detail.legId) {
            continue;
        }
        const Contract* mine = contracts_.Find(detail.instrument);
        const Contract* theirs = contracts_.Find(other.instrument);
        if (mine == nullptr || theirs == nullptr) {
            return true;
        }
        const double own = ExchangeMarginPerLot(*mine, detail.direction, mine->preSettlement);
        const double partner =
            ExchangeMarginPerLot(*theirs, other.direction, theirs->preSettlement);
        // A tie in exchange margin goes to the smaller legId, so exactly one leg of a pair is
        // charged.
        return own > partner || (own == partner && detail.legId < other.legId);
    }
    return true;
}

// Returns a copy with margin and position profit filled in. Today's details take margin at
// MarginPrice and older ones at the previous settlement. Example: long 2 lots, multiplier 10, last
// 105, open 100, settlement 102. Opened today, both profits are 100. Opened earlier, profit by
// trade is 100 and by date (105 − 102) × 20 = 60.
Detail Ledger::Marked(const Account& account, const Detail& detail) const {
    Detail out = detail;
    const Contract* contract = contracts_.Find(detail.instrument);
    if (contract == nullptr || detail.volume <= 0) {
        out.margin = out.positionProfitByTrade = out.positionProfitByDate = 0;
        return out;
    }
    const bool today = IsToday(detail);
    const double marginPrice =
        today ? MarginPrice(*contract, detail.openPrice) : contract->preSettlement;
    out.margin = BearsMargin(account, detail)
                     ? Cents(MarginPerLot(*contract, detail.direction, marginPrice) * detail.volume)
                     : 0;
    const double last = LastPrice(*contract);
    const double scale = detail.volume * contract->multiplier * Sign(detail.direction);
    const double base = today ? detail.openPrice : contract->preSettlement;
    out.positionProfitByTrade = Cents((last - detail.openPrice) * scale);
    out.positionProfitByDate = Cents((last - base) * scale);
    return out;
}

// On an exchange that splits today's positions, a close-today takes only today's details and a
// plain close only older ones; elsewhere any detail qualifies.
bool Ledger::CloseTakes(const Contract& contract, char offset, const Detail& detail) const {
    if (!contract.DistinguishesCloseToday()) {
        return true;
    }
    return offset == kCloseToday ? IsToday(detail) : !IsToday(detail);
}

// Counts the remaining lots of working close orders that would close `side` for this instrument
// and hedge; a close order runs opposite to the position it closes. On a split exchange only
// orders whose close-today flag matches `today` count.
int Ledger::FrozenClose(const Account& account, const std::string& instrument, char side,
                        char hedge, const Contract& contract, bool today) const {
    int frozen = 0;
    for (const WorkingOrder& order : account.working) {
        if (!IsClose(order.offset) || order.hedge != hedge) {
            continue;
        }
        if (contract.DistinguishesCloseToday() && (order.offset == kCloseToday) != today) {
            continue;
        }
        if (order.instrument == instrument && Opposite(order.direction) == side) {
            frozen += order.remaining;
            continue;
        }
        // A combination close holds both legs: the first on the order's closing side.
        const Contract* combination = contracts_.Find(order.instrument);
        if (combination != nullptr && combination->IsCombination()) {
            // The second leg is held on the order's own direction.
            const char legSide = combination->leg1 == instrument
                                     ? Opposite(order.direction)
                                     : (combination->leg2 == instrument ? order.direction : 0);
            if (legSide == side) {
                frozen += order.remaining;
            }
        }
    }
    return frozen;
}

// Lots still closable: matching held volume minus lots frozen by working close orders, never below
// 0. Example: 5 held and a close order with 3 remaining gives 2. An unknown account or contract
// gives 0.
int Ledger::Closable(const std::string& account, const std::string& instrument, char side,
                     char hedge, char offset) const {
    const Account* target = Find(account);
    const Contract* contract = contracts_.Find(instrument);
    if (target == nullptr || contract == nullptr) {
        return 0;
    }
    if (contract->IsCombination()) {
        // Combination positions are counted by their first legs.
        int open = 0;
        for (const Detail& detail : target->details) {
            // The offset is ignored here, and only close orders on the combination itself freeze
            // its lots.
            if (detail.combination == instrument && detail.legId == 0 && detail.direction == side &&
                detail.hedge == hedge) {
                open += detail.volume;
            }
        }
        int frozen = 0;
        for (const WorkingOrder& order : target->working) {
            if (order.instrument == instrument && IsClose(order.offset) &&
                Opposite(order.direction) == side && order.hedge == hedge) {
                frozen += order.remaining;
            }
        }
        return std::max(0, open - frozen);
    }
    int open = 0;
    for (const Detail& detail : target->details) {
        if (detail.instrument == instrument && detail.direction == side && detail.hedge == hedge &&
            CloseTakes(*contract, offset, detail)) {
            open += detail.volume;
        }
    }
    const bool today = offset == kCloseToday;
    return std::max(0, open - FrozenClose(*target, instrument, side, hedge, *contract, today));
}

// Only open orders with lots remaining freeze margin. A combination freezes the larger per-lot
// margin of its legs at their settlements, with the second leg on the opposite side. A plain order
// uses MarginPrice with the order's price.
double Ledger::FrozenMargin(const WorkingOrder& order) const {
    const Contract* contract = contracts_.Find(order.instrument);
    if (contract == nullptr || order.offset != kOpen || order.remaining <= 0) {
        return 0;
    }
    if (contract->IsCombination()) {
        const Contract* first = contracts_.Find(contract->leg1);
        const Contract* second = contracts_.Find(contract->leg2);
        if (first == nullptr || second == nullptr) {
            return 0;
        }
        const double a = MarginPerLot(*first, order.direction, first->preSettlement);
        const double b = MarginPerLot(*second, Opposite(order.direction), second->preSettlement);
        return Cents(std::max(a, b) * order.remaining);
    }
    const double price = MarginPrice(*contract, order.price);
    return Cents(MarginPerLot(*contract, order.direction, price) * order.remaining);
}

// Every offset freezes commission. A combination adds both legs' commission at their settlements,
// and an unknown leg adds nothing.
double Ledger::FrozenCommission(const WorkingOrder& order) const {
    const Contract* contract = contracts_.Find(order.instrument);
    if (contract == nullptr || order.remaining <= 0) {
        return 0;
    }
    if (contract->IsCombination()) {
        double sum = 0;
        for (const std::string& leg : {contract->leg1, contract->leg2}) {
            if (const Contract* legContract = contracts_.Find(leg)) {
                sum += TradeCommission(*legContract, order.offset, legContract->preSettlement,
                                       order.remaining);
            }
        }
        return Cents(sum);
    }
    return TradeCommission(*contract, order.offset, order.price, order.remaining);
}

// Indices of the details sorted by openDate compared as strings; the sort is stable, so details of
// one date keep their order in the list.
std::vector<size_t> Ledger::Oldest(const Account& account) const {
    std::vector<size_t> order(account.details.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return account.details[a].openDate < account.details[b].openDate;
    });
    return order;
}

// After legs are closed by a plain close, the same volume of the partner leg leaves the
// combination. It is merged into a plain detail with the same instrument, side, hedge, openDate
// and tradeId, or appended as a new one with no close history. Only the first partner found is
// changed.
void Ledger::MovePartnerToPlain(Account& account, const Detail& leg, int volume) {
    for (Detail& partner : account.details) {
        if (partner.combination != leg.combination || partner.combTradeId != leg.combTradeId ||
            partner.legId == leg.legId) {
            continue;
        }
        const int moved = std::min(volume, partner.volume);
        partner.volume -= moved;
        Detail plain = partner;
        plain.volume = moved;
        plain.tradeType = kTradeCommon;
        plain.combination.clear();
        plain.combTradeId.clear();
        plain.legId = 0;
        plain.closeVolume = 0;
        plain.closeProfitByTrade = plain.closeProfitByDate = plain.closeAmount = 0;
        for (Detail& existing : account.details) {
            if (existing.combination.empty() && existing.instrument == plain.instrument &&
                existing.direction == plain.direction && existing.hedge == plain.hedge &&
                existing.openDate == plain.openDate && existing.tradeId == plain.tradeId) {
                existing.volume += moved;
                return;
            }
        }
        account.details.push_back(plain);
        return;
    }
}

// Closes positions on the side opposite the trade. If matching volume falls short, it returns
// false before anything changes. Otherwise it closes oldest first in up to two rounds and sums
// close profit by date. Commission charges today's lots at the close-today rate and the rest at
// the close rate. Example: 3 plain lots and 2 leg lots, closing 4, takes 3 plain and 1 leg, and 1
// partner lot becomes plain.
bool Ledger::BookClose(Account& account, const Contract& contract, const TradeBooking& trade,
                       double* closeProfit, double* commission) {
    const char side = Opposite(trade.direction);
    auto takes = [&](const Detail& detail, bool legs) {
        if (detail.instrument != trade.instrument || detail.direction != side ||
            detail.hedge != trade.hedge || detail.volume <= 0 ||
            !CloseTakes(contract, trade.offset, detail)) {
            return false;
        }
        if (!trade.combination.empty()) {
            return detail.combination == trade.combination;
        }
        return legs != detail.combination.empty();
    };
    // Plain details first; legs of combinations only when they are not enough.
    const bool combinationClose = !trade.combination.empty();
    int available = 0;
    for (const Detail& detail : account.details) {
        if (takes(detail, false) || (!combinationClose && takes(detail, true))) {
            available += detail.volume;
        }
    }
    if (available < trade.volume) {
        return false;
    }
    int left = trade.volume;
    int todayLots = 0;
    *closeProfit = 0;
    for (int round = 0; round < 2 && left > 0; ++round) {
        const bool legs = round == 1;
        if (legs && combinationClose) {
            break;
        }
        for (size_t index : Oldest(account)) {
            if (left == 0) {
                break;
            }
            if (!takes(account.details[index], legs)) {
                continue;
            }
            Detail& detail = account.details[index];
            const int volume = std::min(left, detail.volume);
            // Signed by the held side: a long 2 lots, multiplier 10, opened at 100 and closed at
            // 110 gives profit by trade +200.
            const double scale = volume * contract.multiplier * Sign(side);
            const double base = IsToday(detail) ? detail.openPrice : contract.preSettlement;
            const double byTrade = Cents((trade.price - detail.openPrice) * scale);
            const double byDate = Cents((trade.price - base) * scale);
            detail.volume -= volume;
            detail.closeVolume += volume;
            detail.closeProfitByTrade = Cents(detail.closeProfitByTrade + byTrade);
            detail.closeProfitByDate = Cents(detail.closeProfitByDate + byDate);
            detail.closeAmount =
                Cents(detail.closeAmount + trade.price * volume * contract.multiplier);
            *closeProfit += byDate;
            todayLots += IsToday(detail) ? volume : 0;
            left -= volume;
            if (legs) {
                // The other leg of a broken combination becomes a plain position.
                const Detail leg = detail;
                MovePartnerToPlain(account, leg, volume);
            }
        }
    }
    *closeProfit = Cents(*closeProfit);
    *commission = Cents(TradeCommission(contract, kCloseToday, trade.price, todayLots) +
                        TradeCommission(contract, kClose, trade.price, trade.volume - todayLots));
    return true;
}

// Refuses an unknown account, an unknown or combination contract and a non-positive volume.
// Combination trades are booked leg by leg through the combination fields. A failed close leaves
// the account unchanged. An open appends a detail dated tradingDay_.
bool Ledger::Book(const std::string& account, const TradeBooking& trade, Booked* booked) {
    Account* target = Find(account);
    const Contract* contract = contracts_.Find(trade.instrument);
    if (target == nullptr || contract == nullptr || contract->IsCombination() ||
        trade.volume <= 0) {
        return false;
    }
    Booked result;
    double commission = 0;
    if (IsClose(trade.offset)) {
        if (!BookClose(*target, *contract, trade, &result.closeProfit, &commission)) {
            return false;
        }
    } else {
        commission = TradeCommission(*contract, trade.offset, trade.price, trade.volume);
        Detail detail;
        detail.instrument = trade.instrument;
        detail.direction = trade.direction;
        detail.hedge = trade.hedge;
        detail.volume = trade.volume;
        detail.openPrice = trade.price;
        detail.openDate = tradingDay_;
        detail.tradeId = trade.tradeId;
        detail.tradeType = trade.tradeType;
        detail.combination = trade.combination;
        detail.combTradeId = trade.combTradeId;
        detail.legId = trade.legId;
        target->details.push_back(detail);
    }
    // A commission given with the trade replaces the computed one in both the result and the
    // account total.
    result.commission = trade.commissionGiven ? Cents(trade.commission) : commission;
    target->commission = Cents(target->commission + result.commission);
    target->closeProfit = Cents(target->closeProfit + result.closeProfit);
    if (booked != nullptr) {
        *booked = result;
    }
    return true;
}

bool Ledger::Deposit(const std::string& account, double amount) {
    Account* target = Find(account);
    // !(amount > 0) also refuses NaN.
    if (target == nullptr || !(amount > 0)) {
        return false;
    }
    target->deposit = Cents(target->deposit + amount);
    return true;
}

bool Ledger::Withdraw(const std::string& account, double amount) {
    Account* target = Find(account);
    // A withdrawal may not exceed the recomputed available funds; the 0.001 margin lets an amount
    // equal to available pass despite float error.
    if (target == nullptr || !(amount > 0) || amount > SubFunds(*target).available + 0.001) {
        return false;
    }
    target->withdraw = Cents(target->withdraw + amount);
    return true;
}

// Recomputed from scratch on every call from details, working orders and the account's running
// totals; nothing is cached.
Funds Ledger::SubFunds(const Account& account) const {
    Funds funds;
    funds.preBalance = account.preBalance;
    funds.deposit = account.deposit;
    funds.withdraw = account.withdraw;
    funds.closeProfit = account.closeProfit;
    funds.commission = account.commission;

    // Margin of held positions; a single-side product is charged on its larger side.
    struct SideSums {
        double held[2] = {0, 0};
        double frozen[2] = {0, 0};
    };
    std::map<std::string, SideSums> singleSide;
    double plainMargin = 0;
    for (const Detail& raw : account.details) {
        const Detail detail = Marked(account, raw);
        funds.positionProfit += detail.positionProfitByDate;
        const Contract* contract = contracts_.Find(detail.instrument);
        if (contract != nullptr && contract->singleSide) {
            singleSide[contract->product].held[detail.direction == kBuy ? 0 : 1] += detail.margin;
        } else {
            plainMargin += detail.margin;
        }
    }
    double frozenMargin = 0;
    for (const WorkingOrder& order : account.working) {
        funds.frozenCommission += FrozenCommission(order);
        const double margin = FrozenMargin(order);
        const Contract* contract = contracts_.Find(order.instrument);
        if (contract != nullptr && contract->singleSide) {
            singleSide[contract->product].frozen[order.direction == kBuy ? 0 : 1] += margin;
        } else {
            frozenMargin += margin;
        }
    }
    // Example for one single-side product: held long 1000 and short 600, frozen short 700. Held
    // margin is 1000; with orders the larger side is 1300, so 300 is frozen.
    double singleMargin = 0;
    for (const auto& entry : singleSide) {
        const SideSums& sums = entry.second;
        const double held = std::max(sums.held[0], sums.held[1]);
        const double withOrders =
            std::max(sums.held[0] + sums.frozen[0], sums.held[1] + sums.frozen[1]);
        singleMargin += held;
        frozenMargin += withOrders - held;  // only the growth of the larger side
    }
    funds.margin = Cents(plainMargin + singleMargin);
    funds.frozenMargin = Cents(frozenMargin);
    funds.frozenCommission = Cents(funds.frozenCommission);
    funds.positionProfit = Cents(funds.positionProfit);
    CompleteFunds(rules_, &funds);
    return funds;
}

// A main account sums its sub-accounts' raw parts, rounds each, and recomputes balance, available
// and risk degree rather than summing them. A code with no sub-accounts gets zero funds.
Funds Ledger::FundsOf(const std::string& account) const {
    if (const Account* target = Find(account)) {
        return SubFunds(*target);
    }
    Funds sum;
    for (const std::string& number : SubAccounts(account)) {
        const Funds funds = SubFunds(accounts_.at(number));
        sum.preBalance += funds.preBalance;
        sum.deposit += funds.deposit;
        sum.withdraw += funds.withdraw;
        sum.closeProfit += funds.closeProfit;
        sum.commission += funds.commission;
        sum.positionProfit += funds.positionProfit;
        sum.margin += funds.margin;
        sum.frozenMargin += funds.frozenMargin;
        sum.frozenCommission += funds.frozenCommission;
    }
    for (double* member :
         {&sum.preBalance, &sum.deposit, &sum.withdraw, &sum.closeProfit, &sum.commission,
          &sum.positionProfit, &sum.margin, &sum.frozenMargin, &sum.frozenCommission}) {
        *member = Cents(*member);
    }
    CompleteFunds(rules_, &sum);
    return sum;
}

std::vector<PositionRow> Ledger::SubPositions(const Account& account) const {
    // One row per instrument, side and hedge (and today or not, where the
    // exchange keeps them apart), in the order the details first name them.
    struct Sums {
        PositionRow row;
        bool today = false;
        double openAmount = 0;      // Σ open price × volume
        double positionAmount = 0;  // Σ (today's open price or the settlement price) × volume
    };
    std::vector<Sums> rows;
    for (const Detail& raw : account.details) {
        const Contract* contract = contracts_.Find(raw.instrument);
        // Rows are only made from positive-volume details of known contracts, so the averages
        // below never divide by zero and the contract found there is never null.
        if (raw.volume <= 0 || contract == nullptr) {
            continue;
        }
        const Detail detail = Marked(account, raw);
        const bool today = IsToday(detail);
        const bool split = contract->DistinguishesCloseToday();
        auto same = std::find_if(rows.begin(), rows.end(), [&](const Sums& sums) {
            return sums.row.instrument == detail.instrument && sums.row.side == detail.direction &&
                   sums.row.hedge == detail.hedge && sums.today == (split && today);
        });
        if (same == rows.end()) {
            Sums sums;
            sums.today = split && today;
            PositionRow& row = sums.row;
            row.exchange = contract->exchange;
            row.instrument = contract->code;
            row.side = detail.direction;
            row.hedge = detail.hedge;
            // Only a split exchange has a today's row; other rows are whole.
            row.date = sums.today ? kTodayPosition : kHistoryPosition;
            row.preSettlement = contract->preSettlement;
            row.multiplier = contract->multiplier;
            const MarginRates& rates = contract->accountMargin;
            row.rateByMoney = detail.direction == kBuy ? rates.longByMoney : rates.shortByMoney;
            row.rateByVolume = detail.direction == kBuy ? rates.longByVolume : rates.shortByVolume;
            rows.push_back(sums);
            same = rows.end() - 1;
        }
        PositionRow& row = same->row;
        row.volume += detail.volume;
        row.todayVolume += today ? detail.volume : 0;
        row.margin = Cents(row.margin + detail.margin);
        row.positionProfit = Cents(row.positionProfit + detail.positionProfitByDate);
        same->openAmount += detail.openPrice * detail.volume;
        same->positionAmount +=
            (today ? detail.openPrice : contract->preSettlement) * detail.volume;
    }
    std::vector<PositionRow> out;
    for (Sums& sums : rows) {
        PositionRow& row = sums.row;
        // Volume-weighted averages: 2 lots at 100 and 3 at 110 give openAverage 106.
        row.openAverage = sums.openAmount / row.volume;
        row.positionAverage = sums.positionAmount / row.volume;
        const Contract* contract = contracts_.Find(row.instrument);
        // Frozen lots are counted per row, matching today's or older rows on split exchanges.
        row.frozen =
            FrozenClose(account, row.instrument, row.side, row.hedge, *contract, sums.today);
        out.push_back(row);
    }
    return out;
}

std::vector<PositionRow> Ledger::Positions(const std::string& account) const {
    if (const Account* target = Find(account)) {
        return SubPositions(*target);
    }
    // A main account holds what its sub-accounts hold, row by row.
    std::vector<PositionRow> merged;
    for (const std::string& number : SubAccounts(account)) {
        for (const PositionRow& row : SubPositions(accounts_.at(number))) {
            auto same = std::find_if(merged.begin(), merged.end(), [&](const PositionRow& other) {
                const Contract* contract = contracts_.Find(other.instrument);
                const bool split = contract != nullptr && contract->DistinguishesCloseToday();
                // Averages are re-weighted by volume; frozen, margin and profit are summed.
                return other.instrument == row.instrument && other.side == row.side &&
                       other.hedge == row.hedge && (!split || other.date == row.date);
            });
            if (same == merged.end()) {
                merged.push_back(row);
                continue;
            }
            const int volume = same->volume + row.volume;
            same->openAverage =
                (same->openAverage * same->volume + row.openAverage * row.volume) / volume;
            same->positionAverage =
                (same->positionAverage * same->volume + row.positionAverage * row.volume) / volume;
            same->volume = volume;
            same->todayVolume += row.todayVolume;
            same->frozen += row.frozen;
            same->margin = Cents(same->margin + row.margin);
            same->positionProfit = Cents(same->positionProfit + row.positionProfit);
        }
    }
    return merged;
}

// Includes fully closed details that still carry closed volume, all marked; a main account lists
// each sub-account in turn.
std::vector<Detail> Ledger::Details(const std::string& account) const {
    std::vector<Detail> out;
    std::vector<std::string> numbers;
    if (Find(account) != nullptr) {
        numbers.push_back(account);
    } else {
        numbers = SubAccounts(account);
    }
    for (const std::string& number : numbers) {
        const Account& target = accounts_.at(number);
        for (const Detail& detail : target.details) {
            if (detail.volume > 0 || detail.closeVolume > 0) {
                out.push_back(Marked(target, detail));
            }
        }
    }
    return out;
}

// Drops closed details (volume 0 or less) earliest in the list first and keeps the last `keep` of
// them; open details stay. Example: 5 closed with keep 2 removes the first 3.
void Ledger::ForgetClosedDetails(const std::string& account, size_t keep) {
    Account* target = Find(account);
    if (target == nullptr) {
        return;
    }
    std::vector<Detail>& details = target->details;
    const size_t closed = static_cast<size_t>(std::count_if(
        details.begin(), details.end(), [](const Detail& d) { return d.volume <= 0; }));
    if (closed <= keep) {
        return;
    }
    size_t toForget = closed - keep;
    std::vector<Detail> kept;
    kept.reserve(details.size() - toForget);
    for (Detail& detail : details) {  // oldest first
        if (toForget > 0 && detail.volume <= 0) {
            --toForget;
        } else {
            kept.push_back(std::move(detail));
        }
    }
    details.swap(kept);
}

// Only open legs of combinations, taken from Details and so already marked.
std::vector<Detail> Ledger::CombinedDetails(const std::string& account) const {
    std::vector<Detail> out;
    for (const Detail& detail : Details(account)) {
        if (!detail.combination.empty() && detail.volume > 0) {
            out.push_back(detail);
        }
    }
    return out;
}

}  // namespace venue
}  // namespace tradesim
