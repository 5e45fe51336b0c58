/*
 * Turns the trading service's CThostFtdc structures into the bridge's fixed-size records and
 * events, and builds the account header that keys them. Each To* function first zeroes its output
 * with memset, so any field it leaves alone reads as zero or empty text. It then copies text
 * through CopyText and narrows the service's flag characters to the few values the records use,
 * through the shared side and hedge helpers. PositionMerger is the one part with state: call Add
 * for each position row of an account, then Events to get one summed event per instrument,
 * direction and hedge. QuoteChanged compares whole records byte for byte, so it expects quotes
 * built by ToQuoteRecord.
 */
#include "BridgeRecords.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Text.h"
#include "Texts.h"

namespace tradebridge {

namespace {

// Long or short side of a record that carries a buy/sell direction.
char SideOf(char direction) {
    // Direction '0' becomes '2'; every other character, including an empty '\0', becomes '3'.
    // These are the same two values PositionMerger keeps for PosiDirection.
    return direction == '0' ? '2' : '3';
}

// Only '2' and '3' pass through. '1', '\0' and any unknown character all become '1', so records
// never carry an empty hedge.
char HedgeOf(char hedge) {
    return hedge == '2' || hedge == '3' ? hedge : '1';
}

// The first time among the stamps, as "hh:mm:ss"; empty when none is one.
std::string StampTime(std::string_view stamp) {
    // A negative clock means the stamp held no time; the caller then tries the next stamp or falls
    // back.
    const int32_t clock = ParseClock(stamp);
    if (clock < 0) {
        return std::string();
    }
    char text[16];
    // The clock is an hhmmss number: 93005 splits into 9, 30 and 5 and prints as "09:30:05".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", clock / 10000, clock / 100 % 100,
                  clock % 100);
    return text;
}

// The instrument of a combination "SP a&b" other than leg; empty when the
// identifier names no two legs.
std::string OtherLeg(std::string_view combination, std::string_view leg) {
    // The legs are the text after the first space, split at the first '&' after it. For "SP x&y",
    // leg "x" gives "y" and leg "y" gives "x"; a leg matching neither gives empty text.
    const size_t space = combination.find(' ');
    if (space == std::string_view::npos) {
        return std::string();
    }
    const size_t amp = combination.find('&', space + 1);
    if (amp == std::string_view::npos) {
        return std::string();
    }
    const std::string_view first = combination.substr(space + 1, amp - space - 1);
    const std::string_view second = combination.substr(amp + 1);
    if (leg == first) {
        return std::string(second);
    }
    if (leg == second) {
        return std::string(first);
    }
    return std::string();
}

void AppendLine(std::string* text, const char* label, double value) {
    char line[96];
    // Each line reads "label: value" with two decimals and ends in CRLF; snprintf cuts a line that
    // would pass 96 bytes.
    std::snprintf(line, sizeof line, "%s: %.2f\r\n", label, value);
    text->append(line);
}

}  // namespace

// A positive id makes a sub-account ref with flag '0'. Its header is keyed by the id's digits, and
// its investor id is the trimmed code, or those digits when the code is empty. Otherwise the code
// is required and makes a main-account ref with flag '1'. Example: id 12 with an empty code gives
// investor id "12" and header key "12". On any false return *out is left untouched.
bool MakeAccountRef(int accountId, const char* accountCode, AccountRef* out) {
    const std::string_view code = Trim(SafeText(accountCode));
    AccountRef ref;
    if (accountId > 0) {
        const std::string number = std::to_string(accountId);
        ref.flag = '0';
        ref.investorId = code.empty() ? number : std::string(code);
        ref.header = MakeHeader('0', number);
    } else {
        if (code.empty()) {
            return false;
        }
        ref.flag = '1';
        ref.investorId = std::string(code);
        ref.header = MakeHeader('1', code);
    }
    // The comparison uses >= because the fixed investor-id field needs one byte for its
    // terminator.
    if (ref.investorId.size() >= sizeof(TThostFtdcInvestorIDType)) {
        return false;  // would be cut and name another account
    }
    *out = ref;
    return true;
}

AccountHeader MakeHeader(char accountFlag, std::string_view investorId) {
    AccountHeader header{};
    // Only flag '1' makes a main-account header; any other flag, including '\0' from a zeroed
    // field, makes a sub-account header.
    header.kind = accountFlag == '1' ? ACCOUNT_KIND_MAIN : ACCOUNT_KIND_SUB;
    CopyText(header.key, Trim(investorId));
    return header;
}

// The trimmed text must be all digits. A daily statement takes empty text or exactly 8 digits,
// kept whole. A monthly one takes 6 or 8 digits and keeps the first 6, so "12345678" gives
// "123456". Empty text is accepted only for daily. On false, *day is not written.
bool StatementDay(std::string_view text, int kind, std::string* day) {
    text = Trim(text);
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    if (kind == BRIDGE_STATEMENT_DAILY && (text.empty() || text.size() == 8)) {
        *day = std::string(text);
        return true;
    }
    if (kind == BRIDGE_STATEMENT_MONTHLY && (text.size() == 6 || text.size() == 8)) {
        *day = std::string(text.substr(0, 6));
        return true;
    }
    return false;
}

int32_t OrderNumberOf(std::string_view orderRef, int32_t brokerOrderSeq) {
    const int32_t number = ParseInt(orderRef, 0);
    // An OrderRef that does not parse, or parses to zero or less, falls back to the broker's order
    // sequence.
    return number > 0 ? number : brokerOrderSeq;
}

void ToOrderRecord(const CThostFtdcOrderField& order, OrderRecord* out) {
    std::memset(out, 0, sizeof *out);
    out->account = MakeHeader(order.AccountFlag, FieldText(order.InvestorID));
    CopyText(out->exchange, FieldText(order.ExchangeID));
    CopyText(out->instrument, FieldText(order.InstrumentID));
    // FrontID and SessionID are stored twice, as decimal text here and as numbers in reserved5 and
    // reserved6 below.
    std::snprintf(out->reserved0, sizeof out->reserved0, "%d", order.FrontID);
    std::snprintf(out->reserved1, sizeof out->reserved1, "%d", order.SessionID);
    CopyText(out->statusMessage, FieldText(order.StatusMsg));
    // Only '0' stays '0'; every other direction becomes '1'.
    out->direction = order.Direction == '0' ? '0' : '1';
    // An empty offset flag defaults to '0'.
    out->offset = order.CombOffsetFlag[0] != '\0' ? order.CombOffsetFlag[0] : '0';
    out->hedge = HedgeOf(order.CombHedgeFlag[0]);
    out->submitStatus = order.OrderSubmitStatus;
    out->orderStatus = order.OrderStatus;
    // Price type '1' is kept; every other type becomes '2'.
    out->priceType = order.OrderPriceType == '1' ? '1' : '2';
    CopyText(out->insertTime, FieldText(order.InsertTime));
    // The cancel time is taken as the update time when present, and UpdateTime only when the order
    // has none.
    std::string_view update = FieldText(order.CancelTime);
    if (update.empty()) {
        update = FieldText(order.UpdateTime);
    }
    CopyText(out->updateTime, update);
    CopyText(out->orderSysId, FieldText(order.OrderSysID));
    CopyText(out->reserved2, FieldText(order.OrderRef));
    out->orderNumber = OrderNumberOf(FieldText(order.OrderRef), order.BrokerOrderSeq);
    out->totalVolume = order.VolumeTotalOriginal;
    out->tradedVolume = order.VolumeTraded;
    out->reserved5 = order.FrontID;
    out->reserved6 = order.SessionID;
    out->limitPrice = order.LimitPrice;
}

// Builds the record for an order the service refused before it existed. The caller supplies the
// account, exchange and order number, and the submit and order status are fixed at '4' and '5'.
// Times, order system id and traded volume stay zero from the memset.
void ToRejectedOrder(const CThostFtdcInputOrderField& input, const AccountHeader& account,
                     const char* exchange, int32_t orderNumber, std::string_view text,
                     OrderRecord* out) {
    std::memset(out, 0, sizeof *out);
    out->account = account;
    CopyText(out->exchange, SafeText(exchange));
    CopyText(out->instrument, FieldText(input.InstrumentID));
    CopyText(out->statusMessage, text);
    out->direction = input.Direction == '0' ? '0' : '1';
    out->offset = input.CombOffsetFlag[0] != '\0' ? input.CombOffsetFlag[0] : '0';
    out->hedge = HedgeOf(input.CombHedgeFlag[0]);
    out->submitStatus = '4';
    out->orderStatus = '5';
    out->priceType = input.OrderPriceType == '1' ? '1' : '2';
    CopyText(out->reserved2, FieldText(input.OrderRef));
    out->orderNumber = orderNumber;
    out->totalVolume = input.VolumeTotalOriginal;
    out->limitPrice = input.LimitPrice;
}

void ToTradeRecord(const CThostFtdcTradeField& trade, int32_t sequence, TradeRecord* out) {
    std::memset(out, 0, sizeof *out);
    out->account = MakeHeader(trade.AccountFlag, FieldText(trade.InvestorID));
    CopyText(out->instrument, FieldText(trade.InstrumentID));
    out->direction = trade.Direction == '0' ? '0' : '1';
    out->offset = trade.OffsetFlag != '\0' ? trade.OffsetFlag : '0';
    out->hedge = HedgeOf(trade.HedgeFlag);
    // Trade type '4' is kept; any other type becomes '0'.
    out->tradeType = trade.TradeType == '4' ? '4' : '0';
    CopyText(out->tradeTime, FieldText(trade.TradeTime));
    CopyText(out->orderSysId, FieldText(trade.OrderSysID));
    CopyText(out->tradeId, FieldText(trade.TradeID));
    out->orderNumber = OrderNumberOf(FieldText(trade.OrderRef), trade.BrokerOrderSeq);
    out->volume = trade.Volume;
    // The sequence comes from the caller, not from the trade structure.
    out->sequence = sequence;
    out->price = trade.Price;
}

void ToDetailRecord(const CThostFtdcInvestorPositionDetailField& detail,
                    const AccountHeader& account, PositionDetailRecord* out) {
    std::memset(out, 0, sizeof *out);
    out->account = account;
    CopyText(out->exchange, FieldText(detail.ExchangeID));
    CopyText(out->instrument, FieldText(detail.InstrumentID));
    CopyText(out->tradeId, FieldText(detail.TradeID));
    // Position details store the long or short side ('2' or '3'), not the buy/sell direction that
    // orders and trades carry.
    out->direction = SideOf(detail.Direction);
    out->hedge = HedgeOf(detail.HedgeFlag);
    out->tradeType = detail.TradeType == '4' ? '4' : '0';
    // An open date that does not parse becomes 0.
    out->openDate = ParseInt(FieldText(detail.OpenDate), 0);
    out->volume = detail.Volume;
    out->openPrice = detail.OpenPrice;
    out->margin = detail.Margin;
    out->closeProfitByDate = detail.CloseProfitByDate;
    out->closeProfitByTrade = detail.CloseProfitByTrade;
}

// Fills the same detail record as ToDetailRecord for one leg of a combination. Trade type is
// always '4', the volume comes from TotalAmt, and the second leg is found by splitting the
// combination identifier. Open price and close profits stay zero.
void ToCombinedDetailRecord(const CThostFtdcInvestorPositionCombineDetailField& detail,
                            const AccountHeader& account, PositionDetailRecord* out) {
    std::memset(out, 0, sizeof *out);
    out->account = account;
    CopyText(out->exchange, FieldText(detail.ExchangeID));
    CopyText(out->combination, FieldText(detail.CombInstrumentID));
    CopyText(out->instrument, FieldText(detail.InstrumentID));
    CopyText(out->secondLeg,
             OtherLeg(FieldText(detail.CombInstrumentID), FieldText(detail.InstrumentID)));
    out->legId = detail.LegID;
    out->combinationFlag = static_cast<char>(detail.LegMultiple);
    CopyText(out->tradeId, FieldText(detail.TradeID));
    out->direction = SideOf(detail.Direction);
    out->hedge = HedgeOf(detail.HedgeFlag);
    out->tradeType = '4';
    out->openDate = ParseInt(FieldText(detail.OpenDate), 0);
    out->volume = detail.TotalAmt;
    out->margin = detail.Margin;
}

std::string ProductNameOf(std::string_view instrumentName, std::string_view productId) {
    // Trims the name, strips trailing digits and '&', and trims again. For example "ab 2405"
    // becomes "ab " and then "ab". A name made only of digits ends empty and gives the trimmed
    // product id instead.
    instrumentName = Trim(instrumentName);
    // Digits and '&' are single bytes in GBK and never a trail byte (< 0x40).
    while (!instrumentName.empty() &&
           ((instrumentName.back() >= '0' && instrumentName.back() <= '9') ||
            instrumentName.back() == '&')) {
        instrumentName.remove_suffix(1);
    }
    // The second trim removes blanks that stood between the name and its digits.
    instrumentName = Trim(instrumentName);
    return std::string(instrumentName.empty() ? Trim(productId) : instrumentName);
}

void ToContractEvent(const CThostFtdcContractField& contract, const AccountHeader& account,
                     ContractEvent* out) {
    std::memset(out, 0, sizeof *out);
    CopyText(out->accountKey, FieldText(account.key));
    out->accountKind = account.kind;
    CopyText(out->exchange, FieldText(contract.ExchangeID));
    CopyText(out->instrument, FieldText(contract.InstrumentID));
    CopyText(out->exchangeInstrument, FieldText(contract.ExchangeInstID));
    CopyText(out->productName,
             ProductNameOf(FieldText(contract.InstrumentName), FieldText(contract.ProductID)));
    CopyText(out->productId, FieldText(contract.ProductID));
    out->productClass = contract.ProductClass;
    // secondClass is '1' only when MaxMarginSideAlgorithm is '1'; every other value, including
    // '\0', gives '0'.
    out->secondClass = contract.MaxMarginSideAlgorithm == '1' ? '1' : '0';
    out->volumeMultiple = contract.VolumeMultiple;
    out->maxMarketOrderVolume = contract.MaxMarketOrderVolume;
    out->minMarketOrderVolume = contract.MinMarketOrderVolume;
    out->deliveryYear = contract.DeliveryYear;
    out->deliveryMonth = contract.DeliveryMonth;
    out->maxLimitOrderVolume = contract.MaxLimitOrderVolume;
    out->minLimitOrderVolume = contract.MinLimitOrderVolume;
    out->priceTick = contract.PriceTick;
    // Row-major [4][3]: the event's order (long by money for hedge 1, 2, 3, ...).
    for (int row = 0; row < 4; ++row) {
        for (int hedge = 0; hedge < 3; ++hedge) {
            // Flattened index is row * 3 + hedge, so row 2, hedge column 1 lands at 7.
            out->accountMargins[row * 3 + hedge] = contract.RateBlockB[row][hedge];
            out->contractMargins[row * 3 + hedge] = contract.MarginRates[row][hedge];
        }
    }
}

// Builds a contract event that carries only the account's key and kind; every other field stays
// zero.
void ToContractEnd(const AccountHeader& account, ContractEvent* out) {
    std::memset(out, 0, sizeof *out);
    CopyText(out->accountKey, FieldText(account.key));
    out->accountKind = account.kind;
}

void ToQuoteRecord(const CThostFtdcDepthMarketDataField& quote, QuoteRecord* out) {
    std::memset(out, 0, sizeof *out);
    const int32_t clock = ParseClock(FieldText(quote.UpdateTime));
    // An update time that does not parse is stored as 0 rather than as a negative clock.
    out->updateTime = clock >= 0 ? clock : 0;
    CopyText(out->instrument, FieldText(quote.InstrumentID));
    out->preClose = PriceMilli(quote.PreClosePrice);
    out->open = PriceMilli(quote.OpenPrice);
    out->preSettlement = PriceMilli(quote.PreSettlementPrice);
    out->high = PriceMilli(quote.HighestPrice);
    out->low = PriceMilli(quote.LowestPrice);
    out->close = PriceMilli(quote.ClosePrice);
    out->last = PriceMilli(quote.LastPrice);
    out->upperLimit = PriceMilli(quote.UpperLimitPrice);
    out->lowerLimit = PriceMilli(quote.LowerLimitPrice);
    out->average = PriceMilli(quote.AveragePrice);
    out->settlement = PriceMilli(quote.SettlementPrice);
    // A negative volume is stored as 0.
    out->volume = quote.Volume > 0 ? static_cast<uint32_t>(quote.Volume) : 0;
    // Open interest is rounded half up, so 12.5 gives 13. NaN, infinities, values of zero or less,
    // and values at or above 4294967295 all give 0.
    const auto interest = [](double value) -> uint32_t {
        return std::isfinite(value) && value > 0 && value < 4294967295.0
                   ? static_cast<uint32_t>(value + 0.5)
                   : 0;
    };
    out->openInterest = interest(quote.OpenInterest);
    out->preOpenInterest = interest(quote.PreOpenInterest);
    // Non-finite turnover is stored as 0.0.
    out->turnover = std::isfinite(quote.Turnover) ? quote.Turnover : 0.0;
    // The five named book levels are gathered into arrays so one loop can convert them; a negative
    // level volume becomes 0.
    const double bids[5] = {quote.BidPrice1, quote.BidPrice2, quote.BidPrice3, quote.BidPrice4,
                            quote.BidPrice5};
    const int bidVolumes[5] = {quote.BidVolume1, quote.BidVolume2, quote.BidVolume3,
                               quote.BidVolume4, quote.BidVolume5};
    const double asks[5] = {quote.AskPrice1, quote.AskPrice2, quote.AskPrice3, quote.AskPrice4,
                            quote.AskPrice5};
    const int askVolumes[5] = {quote.AskVolume1, quote.AskVolume2, quote.AskVolume3,
                               quote.AskVolume4, quote.AskVolume5};
    for (int level = 0; level < 5; ++level) {
        out->bids[level].price = PriceMilli(bids[level]);
        out->bids[level].volume = bidVolumes[level] > 0 ? bidVolumes[level] : 0;
        out->asks[level].price = PriceMilli(asks[level]);
        out->asks[level].volume = askVolumes[level] > 0 ? askVolumes[level] : 0;
    }
    out->updateMillisec = quote.UpdateMillisec;
}

bool QuoteChanged(const QuoteRecord& before, const QuoteRecord& after) {
    QuoteRecord a = before;
    QuoteRecord b = after;
    // Both copies have their times cleared, so a quote that differs only in its update time or
    // milliseconds counts as unchanged. memcmp then compares every byte, including padding, which
    // ToQuoteRecord's memset has zeroed.
    a.updateTime = b.updateTime = 0;
    a.updateMillisec = b.updateMillisec = 0;
    return std::memcmp(&a, &b, sizeof a) != 0;
}

void ToFundsRecord(const CThostFtdcTradingAccountField& funds, const AccountHeader& account,
                   FundsRecord* out) {
    std::memset(out, 0, sizeof *out);
    out->account = account;
    out->equity = funds.Balance;
    out->closeProfit = funds.CloseProfit;
    out->positionProfit = funds.PositionProfit;
    out->commission = funds.Commission;
    out->previousEquity = funds.PreBalance;
    out->margin = funds.CurrMargin;
    // The frozen total is the sum of frozen margin, commission and cash. FundsText prints the same
    // sum.
    out->frozen = funds.FrozenMargin + funds.FrozenCommission + funds.FrozenCash;
    out->available = funds.Available;
    // Risk degree is margin over balance, so 2000 margin on 10000 balance gives 0.2. A balance of
    // 0.005 or less gives 0 and avoids dividing by zero or a negative.
    out->riskDegree = funds.Balance > 0.005 ? funds.CurrMargin / funds.Balance : 0.0;
    out->depositsMinusWithdrawals = funds.Deposit - funds.Withdraw;
    // The service carries a sub-account's capital split in these two members.
    out->priorityCapital = funds.Reserve;
    out->initialInvestment = funds.Credit;
}

// Produces readable text with one CRLF-ended "label: value" line each for account and trading day,
// then ten two-decimal amounts.
std::string FundsText(const CThostFtdcTradingAccountField& funds) {
    std::string text;
    text.append(texts::kAccountLabel).append(": ");
    text.append(FieldText(funds.AccountID)).append("\r\n");
    text.append(texts::kTradeDateLabel).append(": ");
    text.append(FieldText(funds.TradingDay)).append("\r\n");
    AppendLine(&text, texts::kBalanceLabel, funds.Balance);
    AppendLine(&text, texts::kPreBalanceLabel, funds.PreBalance);
    AppendLine(&text, texts::kAvailableLabel, funds.Available);
    AppendLine(&text, texts::kMarginLabel, funds.CurrMargin);
    AppendLine(&text, texts::kFrozenLabel,
               funds.FrozenMargin + funds.FrozenCommission + funds.FrozenCash);
    AppendLine(&text, texts::kCommissionLabel, funds.Commission);
    AppendLine(&text, texts::kCloseProfitLabel, funds.CloseProfit);
    AppendLine(&text, texts::kPositionProfitLabel, funds.PositionProfit);
    AppendLine(&text, texts::kDepositLabel, funds.Deposit);
    AppendLine(&text, texts::kWithdrawLabel, funds.Withdraw);
    return text;
}

void ToGroupRecord(const CThostFtdcGroupField& group, GroupRecord* out) {
    std::memset(out, 0, sizeof *out);
    CopyText(out->name, FieldText(group.GroupName));
    CopyText(out->identifier, FieldText(group.GroupID));
}

void ToAccountEvent(const CThostFtdcGroupAccountField& account, AccountEvent* out) {
    std::memset(out, 0, sizeof *out);
    const std::string_view id = Trim(FieldText(account.InvestorID));
    // A main account (flag '1') gets number 0 and is its own main code. A sub-account takes its
    // number from its id, 0 when the id is not a number, and names its main account through
    // MainAccountID.
    const bool main = account.AccountFlag == '1';
    out->number = main ? 0 : ParseInt(id, 0);
    CopyText(out->name, FieldText(account.InvestorName));
    CopyText(out->groupId, FieldText(account.GroupID));
    CopyText(out->code, id);
    CopyText(out->mainCode, main ? id : Trim(FieldText(account.MainAccountID)));
    if (!main) {
        CopyText(out->remark, FieldText(account.Remark));  // a main account has none
    }
}

// The number stays 0 from the memset, and the account id serves as both code and main code.
void ToMainAccountEvent(const CThostFtdcMainAccountField& account, AccountEvent* out) {
    std::memset(out, 0, sizeof *out);
    const std::string_view id = Trim(FieldText(account.AccountID));
    CopyText(out->name, FieldText(account.AccountName));
    CopyText(out->code, id);
    CopyText(out->mainCode, id);
}

void ToRiskRecord(const CThostFtdcRiskRecordField& risk, const char* localTime, RiskRecord* out) {
    std::memset(out, 0, sizeof *out);
    // The time is the first of the three stamps that parses. When none does, it is the caller's
    // local time.
    std::string time = StampTime(FieldText(risk.Stamp1));
    if (time.empty()) {
        time = StampTime(FieldText(risk.Stamp2));
    }
    if (time.empty()) {
        time = StampTime(FieldText(risk.Stamp3));
    }
    CopyText(out->time, time.empty() ? SafeText(localTime) : std::string_view(time));
    CopyText(out->accountKey, Trim(FieldText(risk.InvestorID)));
    CopyText(out->text, FieldText(risk.RiskMessage));
    CopyText(out->instrument, FieldText(risk.InstrumentID));
    // Order details are filled only when the record names an instrument; a record without one
    // keeps them zero.
    if (out->instrument[0] != '\0') {
        out->direction = risk.Direction == '0' ? '0' : '1';
        out->offset = risk.CombOffsetFlag[0] != '\0' ? risk.CombOffsetFlag[0] : '0';
        out->hedge = HedgeOf(risk.CombHedgeFlag[0]);
        out->priceType = risk.OrderPriceType == '1' ? '1' : '2';
        out->volume = risk.Volume;
        out->limitPrice = risk.LimitPrice;
    }
}

void ToRiskNotice(const CThostFtdcTradingNoticeInfoField& notice, RiskNoticeEvent* out) {
    std::memset(out, 0, sizeof *out);
    const std::string_view id = Trim(FieldText(notice.InvestorID));
    // Sub-accounts are numbers; anything else is a main-account code.
    if (IsDigits(id)) {
        CopyText(out->subAccount, id);
    } else {
        CopyText(out->mainAccount, id);
    }
    std::string text;
    const std::string time = StampTime(FieldText(notice.SendTime));
    // A parsable send time prefixes the text as "[hh:mm:ss] "; without one the content stands
    // alone.
    if (!time.empty()) {
        text = "[" + time + "] ";
    }
    text.append(FieldText(notice.FieldContent));
    CopyText(out->text, text);
}

void ToTransferEvent(const CThostFtdcTransferNoticeField& transfer, TransferEvent* out) {
    std::memset(out, 0, sizeof *out);
    // The header comes from the transfer's own account flag, so flag '1' names a main account and
    // anything else a sub-account.
    out->account = MakeHeader(transfer.AccountFlag, FieldText(transfer.AccountID));
    // Amount1 the sum moved; Amount2 and Amount3 the sub-account's priority
    // capital and initial investment after the move.
    out->amount = transfer.Amount1;
    out->priorityCapital = transfer.Amount2;
    out->initialInvestment = transfer.Amount3;
}

void ToMarginRateEvent(const CThostFtdcInstrumentMarginRateField& rate,
                       const AccountHeader& account, MarginRateEvent* out) {
    std::memset(out, 0, sizeof *out);
    out->account = account;
    CopyText(out->instrument, FieldText(rate.InstrumentID));
    out->hedge = HedgeOf(rate.HedgeFlag);
    out->longByMoney = rate.LongMarginRatioByMoney;
    out->longPerLot = rate.LongMarginRatioByVolume;
    out->shortByMoney = rate.ShortMarginRatioByMoney;
    out->shortPerLot = rate.ShortMarginRatioByVolume;
}

void ToCommissionRateEvent(const CThostFtdcInstrumentCommissionRateField& rate,
                           const AccountHeader& account, CommissionRateEvent* out) {
    std::memset(out, 0, sizeof *out);
    out->account = account;
    CopyText(out->instrument, FieldText(rate.InstrumentID));
    out->openByMoney = rate.OpenRatioByMoney;
    out->openPerLot = rate.OpenRatioByVolume;
    out->closeByMoney = rate.CloseRatioByMoney;
    out->closePerLot = rate.CloseRatioByVolume;
    out->closeTodayByMoney = rate.CloseTodayRatioByMoney;
    out->closeTodayPerLot = rate.CloseTodayRatioByVolume;
}

void ToMaxVolumeEvent(const CThostFtdcQueryMaxOrderVolumeField& answer,
                      const AccountHeader& account, MaxVolumeEvent* out) {
    std::memset(out, 0, sizeof *out);
    out->account = account;
    CopyText(out->instrument, FieldText(answer.InstrumentID));
    out->direction = answer.Direction == '0' ? '0' : '1';
    out->offset = answer.OffsetFlag != '\0' ? answer.OffsetFlag : '0';
    out->hedge = HedgeOf(answer.HedgeFlag);
    // A negative maximum volume is stored as 0.
    out->maxVolume = answer.MaxVolume > 0 ? answer.MaxVolume : 0;
}

void ToTradingParams(const CThostFtdcBrokerTradingParamsField& params, TradingParamsEvent* out) {
    std::memset(out, 0, sizeof *out);
    // The three parameter flags are copied unchanged, with no narrowing.
    out->marginPriceBasis = params.MarginPriceType;
    out->floatingProfitRule = params.Algorithm;
    out->closeProfitRule = params.AvailIncludeCloseProfit;
}

// Rows are keyed by instrument, direction and hedge. Direction '3' is kept and anything else
// becomes '2', so one key collects all rows for it. Volumes and costs add up: rows of 3 and 2 lots
// on the same key give 5. The settlement price is the last positive finite one seen.
void PositionMerger::Add(const CThostFtdcInvestorPositionField& position) {
    const std::string instrument(FieldText(position.InstrumentID));
    const char direction = position.PosiDirection == '3' ? '3' : '2';
    const char hedge = HedgeOf(position.HedgeFlag);
    Entry* entry = nullptr;
    // A linear search keeps entries in first-seen order, and Events reports them in that order.
    for (Entry& e : entries_) {
        if (e.instrument == instrument && e.direction == direction && e.hedge == hedge) {
            entry = &e;
            break;
        }
    }
    if (entry == nullptr) {
        entries_.push_back(Entry{instrument, direction, hedge, 0, 0.0, 0.0, 0.0});
        // The pointer is taken after push_back and used only within this call.
        entry = &entries_.back();
    }
    entry->volume += position.Position;
    entry->openCost += position.OpenCost;
    entry->positionCost += position.PositionCost;
    // A zero, negative or non-finite settlement price keeps the entry's earlier value, which
    // starts at 0.0.
    if (position.SettlementPrice > 0 && std::isfinite(position.SettlementPrice)) {
        entry->settlementPrice = position.SettlementPrice;
    }
}

// Emits one event per merged entry, all under the given account, with valueKind 1. The three value
// fields carry open cost, position cost and settlement price.
std::vector<PositionEvent> PositionMerger::Events(const AccountHeader& account) const {
    std::vector<PositionEvent> events;
    for (const Entry& e : entries_) {
        PositionEvent event;
        std::memset(&event, 0, sizeof event);
        event.account = account;
        CopyText(event.instrument, e.instrument);
        event.direction = e.direction;
        event.hedge = e.hedge;
        event.valueKind = 1;
        // The summed volume is capped at INT32_MAX rather than wrapped when narrowed.
        event.volume = e.volume > INT32_MAX ? INT32_MAX : static_cast<int32_t>(e.volume);
        event.value56 = e.openCost;
        event.value64 = e.positionCost;
        event.value72 = e.settlementPrice;
        events.push_back(event);
    }
    return events;
}

// Builds a '|'-separated list with each number printed by %.10g and non-finite values printed as
// 0. It walks each hedge column's four rows first, which is the reverse of the flattening in
// ToContractEvent. Then come six zeros and then every RateList value, so the list holds 18 entries
// before the first RateList value.
std::string RateListOf(const CThostFtdcContractField& contract) {
    std::string list;
    char number[32];
    const auto add = [&](double value) {
        std::snprintf(number, sizeof number, "%.10g", std::isfinite(value) ? value : 0.0);
        if (!list.empty()) {
            list.push_back('|');
        }
        list.append(number);
    };
    for (int hedge = 0; hedge < 3; ++hedge) {
        for (int row = 0; row < 4; ++row) {
            add(contract.RateBlockB[row][hedge]);
        }
    }
    // The six zero entries keep the RateList values starting at the 19th position.
    for (int unused = 0; unused < 6; ++unused) {
        add(0.0);
    }
    for (double value : contract.RateList) {
        add(value);
    }
    return list;
}

}  // namespace tradebridge
