/*
 * Runs the load after login and each manual refresh as a chain of bridge queries. First come the
 * investor, the groups, the group accounts and the main accounts. Then, for every account, the
 * chain queries contracts, then quotes once, then orders, trades, positions, details, combination
 * details and funds, and during a load the trading parameters last. Each answer handler ignores
 * records unless `step_` names its step, stores records into the kernel's account lists, and on an
 * end marker finishes the current account and calls `Next`. `Next` counts finished accounts, keeps
 * a few queries in flight and moves to the following step. `loading_` marks the first load and
 * `kernel_.refreshing` a refresh. `Fail` ends either of them, and storage losses gather in
 * `kernel_.saveFailures`.
 */
#include "kernel/LoadChain.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "kernel/GbkWide.h"
#include "kernel/KernelComputations.h"
#include "kernel/KernelText.h"
#include "kernel/ParamFile.h"
#include "kernel/TradingKernel.h"
#include "ledger/OrderRules.h"
#include "model/ContractTable.h"
#include "model/OrderMerge.h"
#include "model/RecordSort.h"

namespace {

// saveFailures bits.
constexpr int kLostOrder = 1;
// Distinct powers of two, so each list's loss can be set and reported on its own;
// `ReportSaveFailure` reports each bit at most once per load or refresh.
constexpr int kLostTrade = 2;
constexpr int kLostPosition = 4;
constexpr int kLostDetail = 8;

// Copies min(N, M) bytes, then forces a terminator into the target's last byte. Example: N = 8 and
// M = 16 copies 8 bytes and sets to[7] to zero, keeping 7 characters. When M < N, bytes from M to
// N - 2 keep whatever the target held.
template <std::size_t N, std::size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
    constexpr std::size_t n = N < M ? N : M;
    std::memcpy(to, from, n);
    to[N - 1] = '\0';
}

}  // namespace

// Positions run over the sub accounts first, then the main accounts; the per-account steps and
// `AnswersPending` share this numbering.
int LoadChain::AccountCount() const {
    return kernel_.subAccounts.Size() + kernel_.mainAccounts.Size();
}

// With 3 sub accounts and 2 main accounts, position 4 gives mainAccounts[1], and position 5 or -1
// gives null.
AccountNode* LoadChain::AccountAt(int position) const {
    const int subs = kernel_.subAccounts.Size();
    if (position < 0 || position >= AccountCount()) {
        return nullptr;
    }
    return position < subs ? kernel_.subAccounts[position] : kernel_.mainAccounts[position - subs];
}

// An unknown account fails the whole chain with the given text, and the null return tells the
// caller to drop the record.
AccountNode* LoadChain::RecordAccount(const AccountHeader& header, const wchar_t* unknownText) {
    AccountNode* account = kernel_.FindAccount(header.kind, header.key);
    if (account == nullptr) {
        Fail(ToGbk(unknownText));
    }
    return account;
}

// ---------------------------------------------------------------------------
// Texts

void LoadChain::Progress(const std::string& text) {
    // Progress texts go out only during the first load; a refresh shows none.
    if (loading_) {
        kernel_.Sink().SendNotify(kNotifyProgress, 0, reinterpret_cast<intptr_t>(text.c_str()));
    }
}

// Ends the current step, releases the hold on temporary files and closes the contract cache.
// During a load it sends the load-failed notice with the GBK text. Otherwise it ends a refresh and
// shows the text, converted to wide characters, in an error box.
void LoadChain::Fail(const std::string& text) {
    step_ = LoadStep::None;
    kernel_.TempFiles().Hold(false);
    cache_.Close();
    cacheAccount_ = nullptr;
    if (loading_) {
        loading_ = false;
        kernel_.Sink().SendNotify(kNotifyLoadFailed, 0, reinterpret_cast<intptr_t>(text.c_str()));
        return;
    }
    kernel_.refreshing = 0;
    kernel_.Sink().ShowMessage(FromGbk(text.c_str(), text.size()).c_str(), BoxKind::Error, false);
}

void LoadChain::FailQuery(const wchar_t* format, int error) {
    Fail(FormatGbk(format, error));
}

// An end marker on a failed channel carries no text, so the memory-shortage text is used; any
// other record carries the bridge's own error text.
void LoadChain::FailEvent(const BridgeRecord& record, const wchar_t* memoryText) {
    if (record.IsEndMarker()) {
        Fail(ToGbk(memoryText));
        return;
    }
    Fail(FieldText(record.As<BridgeTextEvent>()->text));
}

// Acts only when the bit is set in the kernel and has not yet been reported. It logs the shortage
// to the trade log, then warns through a progress text during a load or a warning box otherwise.
void LoadChain::ReportSaveFailure(int bit, ShortageList list, const wchar_t* warning) {
    if ((kernel_.saveFailures & bit) == 0 || (reportedFailures_ & bit) != 0) {
        return;
    }
    reportedFailures_ |= bit;
    kernel_.TradeLog().MemoryShortage(list);
    if (loading_) {
        Progress(ToGbk(warning));
    } else {
        kernel_.Sink().ShowMessage(warning, BoxKind::Warning, false);
    }
}

// ---------------------------------------------------------------------------
// Investor, groups and accounts

void LoadChain::OnInvestor(int channel, BridgeRecord& record) {
    // Every per-run counter is reset before anything else, so a repeated load starts clean.
    // Because `loading_` is set first, a failure here goes out as a load failure.
    step_ = LoadStep::None;
    loading_ = true;
    issued_ = 0;
    finished_ = 0;
    reportedFailures_ = 0;
    askedRates_.clear();
    ratesOutstanding_ = 0;
    liveReturns_ = 0;
    cache_.Close();
    cacheAccount_ = nullptr;
    if (channel != 0 || record.IsEndMarker()) {
        Fail(ToGbk(L"查询账号信息失败。"));
        return;
    }
    const TradeBridgeApi& bridge = kernel_.Bridge();
    // One byte larger than the bridge fields and zeroed, so a name that fills its field still ends
    // in a terminator.
    char name[BRIDGE_INVESTOR_NAME_SIZE + 1] = {};
    char identifier[BRIDGE_INVESTOR_ID_SIZE + 1] = {};
    bridge.GetInvestor(name, identifier, nullptr);
    std::memset(tradeDateText_, 0, sizeof tradeDateText_);
    tradeDate_ = bridge.GetTradeDate(tradeDateText_);
    tradeDateText_[BRIDGE_TRADE_DATE_SIZE - 1] = '\0';
    std::memcpy(kernel_.investorName, name, sizeof kernel_.investorName - 1);

    // When the trade log cannot be opened the load simply stops; no load-failed notice is sent
    // from here.
    if (!kernel_.OpenTradeLog(identifier, tradeDate_)) {
        loading_ = false;
        return;
    }
    kernel_.CleanTradeLogs(tradeDate_);
    kernel_.WriteDiskRecord();
    kernel_.ResetTradingDayFiles(tradeDateText_);
    kernel_.TradeLog().Version();

    kernel_.loadPhase = 0;
    kernel_.loaded = 0;
    kernel_.LoadUserSettings();
    // The investor record names a temporary file, which is deleted before the record is released.
    const InvestorEvent* investor = record.As<InvestorEvent>();
    const std::string temporary = FieldText(investor->tempPath);
    if (!temporary.empty()) {
        DeleteFileA(temporary.c_str());
    }
    record.Release();

    // The step is set before the query, so an answer delivered during the call is already
    // accepted.
    step_ = LoadStep::Groups;
    const int error = bridge.QueryGroups();
    if (error != 0) {
        FailQuery(L"查询组结构失败 (%i) ", error);
        return;
    }
    Progress(ToGbk(L"正在查询组结构..."));
}

void LoadChain::OnGroup(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::Groups) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询组结构失败，系统内存不足");
        return;
    }
    if (!record.IsEndMarker()) {
        // After an append failure `Fail` resets the step, so the rest of the group records are
        // ignored.
        if (kernel_.groups.Append(*record.As<GroupRecord>()) < 0) {
            Fail(ToGbk(L"查询组结构失败，系统内存不足"));
        }
        return;
    }
    QueryGroupAccounts();
}

void LoadChain::QueryGroupAccounts() {
    step_ = LoadStep::GroupAccounts;
    const int error = kernel_.Bridge().QueryGroupAccounts();
    if (error != 0) {
        FailQuery(L"查询组内账号失败 (%i) ", error);
        return;
    }
    Progress(ToGbk(L"正在查询组内账号..."));
}

void LoadChain::OnGroupAccount(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::GroupAccounts) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询组内账号失败，系统内存不足");
        return;
    }
    if (record.IsEndMarker()) {
        // A manager with no sub accounts cannot be loaded.
        if (kernel_.subAccounts.Empty()) {
            Fail(ToGbk(L"该管理员没有可管理的子账号"));
            return;
        }
        QueryMainAccounts();
        return;
    }
    const AccountEvent& event = *record.As<AccountEvent>();
    // Allocated with nothrow, so a shortage becomes a failed step rather than an exception.
    AccountNode* node = new (std::nothrow) AccountNode;
    if (node == nullptr) {
        Fail(ToGbk(L"查询组内账号失败，系统内存不足"));
        return;
    }
    node->id = event.number;
    CopyText(node->name, event.name);
    CopyText(node->groupId, event.groupId);
    CopyText(node->code, event.code);
    CopyText(node->mainCode, event.mainCode);
    CopyText(node->remark, event.remark);
    // The group name comes from the groups loaded in the previous step; an account whose group is
    // not found keeps its default group name.
    for (const GroupRecord& group : kernel_.groups) {
        if (std::strncmp(group.identifier, event.groupId, sizeof group.identifier) == 0) {
            CopyText(node->groupName, group.name);
            break;
        }
    }
    // Number 0 marks a main account. `index` keeps the node's place in its own list, which
    // `AnswersPending` turns back into a chain position.
    RecordList<AccountNode*>& list = node->id != 0 ? kernel_.subAccounts : kernel_.mainAccounts;
    node->index = list.Append(node);
    // The node is not in any list, so it must be deleted here.
    if (node->index < 0) {
        delete node;
        Fail(ToGbk(L"查询组内账号失败，系统内存不足"));
    }
}

void LoadChain::QueryMainAccounts() {
    step_ = LoadStep::MainAccounts;
    const int error = kernel_.Bridge().QueryMainAccounts();
    if (error != 0) {
        FailQuery(L"查询主账号失败 (%i) ", error);
        return;
    }
    Progress(ToGbk(L"正在查询主账号..."));
}

void LoadChain::OnMainAccount(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::MainAccounts) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询主账号失败，系统内存不足");
        return;
    }
    if (!record.IsEndMarker()) {
        const AccountEvent& event = *record.As<AccountEvent>();
        // The name goes onto every main account with the same code; events whose code matches none
        // are ignored.
        for (AccountNode* node : kernel_.mainAccounts) {
            if (std::strncmp(node->code, event.code, sizeof node->code) == 0) {
                CopyText(node->name, event.name);
            }
        }
        return;
    }
    Begin(LoadStep::Contracts);
}

// ---------------------------------------------------------------------------
// Per-account steps

void LoadChain::Begin(LoadStep step) {
    // Steps the bridge cannot serve are skipped. Without both detail queries, Details falls
    // through to CombinationDetails and then to Funds.
    const TradeBridgeApi& bridge = kernel_.Bridge();
    if (step == LoadStep::Details && bridge.QueryInvestorPositionDetail == nullptr) {
        step = LoadStep::CombinationDetails;
    }
    if (step == LoadStep::CombinationDetails && bridge.QueryCombinePositionDetail == nullptr) {
        step = LoadStep::Funds;
    }
    step_ = step;
    issued_ = 0;
    finished_ = 0;
    kernel_.loadAccount = 0;
    // Every funds answer names a temporary file: deleted once the step is over.
    kernel_.TempFiles().Hold(step == LoadStep::Funds);
    if (!IssueMore()) {
        return;
    }
    // Only the contracts step announces itself and clears `kernel_.loaded`, and only once at least
    // one account has been asked.
    if (step == LoadStep::Contracts && issued_ > 0) {
        Progress(ToGbk(L"查询合约费率..."));
        kernel_.loaded = 0;
    }
}

bool LoadChain::IssueMore() {
    const LoadStep step = step_;
    // Keeps at most `kQueriesInFlight` accounts asked but unanswered. With a limit of 2 and 5
    // accounts, positions 0 and 1 are asked first, and each finished account lets one more be
    // asked.
    while (issued_ < AccountCount() && issued_ - finished_ < kQueriesInFlight) {
        // Counted before the call: an answer handled inside it may ask for more.
        if (!Issue(issued_++)) {
            return false;
        }
        if (step_ != step) {
            return false;  // a synchronous answer ended the step already
        }
    }
    return true;
}

// The position maps to an account through `AccountAt`; an out-of-range position or a step without
// a query stops issuing.
bool LoadChain::Issue(int position) {
    AccountNode* account = AccountAt(position);
    if (account == nullptr) {
        return false;
    }
    const TradeBridgeApi& bridge = kernel_.Bridge();
    // Order, trade and position queries are told whether this is the first load or a refresh.
    const int loading = loading_ ? 1 : 0;
    int error = 0;
    const wchar_t* failure = nullptr;
    switch (step_) {
        case LoadStep::Contracts:
            error = bridge.QueryContract(account->id, account->code);
            failure = L"查询合约失败 (%i) ";
            break;
        case LoadStep::Orders:
            error = bridge.QueryOrder(account->id, account->code, loading);
            failure = L"查询当日委托失败 (%i) ";
            break;
        case LoadStep::Trades:
            error = bridge.QueryTrade(account->id, account->code, 0, 0, loading);
            failure = L"查询当日成交失败 (%i) ";
            break;
        case LoadStep::Positions:
            error = bridge.QueryInvestorPosition(account->id, account->code, loading);
            failure = L"查询持仓失败 (%i) ";
            break;
        case LoadStep::Details:
            error = bridge.QueryInvestorPositionDetail(account->id, account->code);
            failure = L"查询持仓明细失败 (%i) ";
            break;
        case LoadStep::CombinationDetails:
            error = bridge.QueryCombinePositionDetail(account->id, account->code);
            failure = L"查询组合持仓明细失败 (%i) ";
            break;
        case LoadStep::Funds:
            error = bridge.QueryTradingAccount(account->id, account->code, tradeDateText_,
                                               position == 0 ? 0 : 1);
            failure = L"查资金失败 (%i) ";
            break;
        default:
            return false;
    }
    if (error != 0) {
        FailQuery(failure, error);
        return false;
    }
    return true;
}

bool LoadChain::ChainContinues() const {
    return loading_ || kernel_.refreshing != 0;
}

// When neither a load nor a refresh is running, as after `Stop` or `Fail`, a late answer just
// drops the step.
void LoadChain::Next() {
    if (!ChainContinues()) {
        step_ = LoadStep::None;
        kernel_.TempFiles().Hold(false);
        return;
    }
    // One more account is answered. With 3 accounts, the third end marker brings `finished_` to 3
    // and moves the chain to the next step.
    ++finished_;
    kernel_.loadAccount = finished_;
    if (finished_ < AccountCount()) {
        IssueMore();
        return;
    }
    switch (step_) {
        case LoadStep::Contracts:
            BeginQuotes();
            break;
        case LoadStep::Orders:
            Begin(LoadStep::Trades);
            break;
        case LoadStep::Trades:
            Begin(LoadStep::Positions);
            break;
        case LoadStep::Positions:
            Begin(LoadStep::Details);
            break;
        case LoadStep::Details:
            Begin(LoadStep::CombinationDetails);
            break;
        case LoadStep::CombinationDetails:
            Begin(LoadStep::Funds);
            break;
        // A refresh ends with the funds step; a load goes on to the trading parameters.
        case LoadStep::Funds:
            kernel_.TempFiles().Hold(false);
            if (loading_) {
                BeginTradingParams();
            } else {
                step_ = LoadStep::None;
                kernel_.refreshing = 0;
            }
            break;
        default:
            step_ = LoadStep::None;
            break;
    }
}

void LoadChain::OnContract(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::Contracts) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询合约失败，系统内存不足");
        return;
    }
    // Only a null record ends the Contracts step's answer here; an account's own end is the record
    // with an empty instrument, handled below.
    if (record.IsEndMarker()) {
        return;  // the contract answer ends with an empty instrument, not a null record
    }
    const ContractEvent& event = *record.As<ContractEvent>();
    AccountHeader header = {};
    header.kind = event.accountKind;
    std::memcpy(header.key, event.accountKey, sizeof header.key);
    AccountNode* account = RecordAccount(header, L"收到错误的合约数据");
    if (account == nullptr) {
        return;
    }
    // An account's contracts are streamed into a cache file. Records for another account close the
    // previous file and start a new one, resetting the count.
    if (event.instrument[0] != '\0') {
        if (cacheAccount_ != account) {
            cache_.Close();
            cacheAccount_ = account;
            receivedContracts_ = 0;
            const std::string path =
                ContractCachePath(kernel_.UserDirectory(), event.accountKind, event.accountKey);
            if (!cache_.Begin(path, tradeDate_)) {
                cache_.Discard();
                Fail(ToGbk(L"写入临时文件失败"));
                return;
            }
        }
        ContractRecord contract;
        BuildContractRecord(event, &contract);
        if (!cache_.Append(contract)) {
            cache_.Discard();
            Fail(ToGbk(L"写入临时文件失败"));
            return;
        }
        ++receivedContracts_;
        Progress(FormatGbk(L"查询合约费率(%s)...%i", FieldText(contract.instrument).c_str(),
                           receivedContracts_));
        return;
    }

    // The account's end marker: its table comes back from the file.
    const int count = cacheAccount_ == account ? receivedContracts_ : 0;
    cacheAccount_ = nullptr;
    receivedContracts_ = 0;
    if (count < 1) {
        cache_.Close();
        Fail(ToGbk(L"没有可以交易的合约。"));
        return;
    }
    std::unique_ptr<ContractRecord[]> table;
    // The table is read back from the file with the expected count and trade date; a shortage and
    // a bad read give different texts.
    const ContractCacheRead read = cache_.Finish(count, tradeDate_, &table);
    if (read == ContractCacheRead::NoMemory) {
        Fail(ToGbk(L"内存不足"));
        return;
    }
    if (read != ContractCacheRead::Read) {
        Fail(ToGbk(L"读取临时文件失败"));
        return;
    }
    if (!InstallContractTable(*account, std::move(table), count,
                              kernel_.Bridge().GetExchangeByCode)) {
        Fail(ToGbk(L"内存不足"));
        return;
    }
    Next();
}

// Without a quote query, a quote event with zero data is posted to the kernel's window, so the
// chain moves on through the window's messages rather than inside this call.
void LoadChain::BeginQuotes() {
    step_ = LoadStep::Quotes;
    const TradeBridgeApi& bridge = kernel_.Bridge();
    if (bridge.QueryQuote == nullptr) {
        PostMessageW(kernel_.window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_QUOTE, 0), 0);
        return;
    }
    const int error = bridge.QueryQuote();
    if (error != 0) {
        FailQuery(L"查询行情失败 (%i) ", error);
        return;
    }
    Progress(ToGbk(L"更新合约行情..."));
}

void LoadChain::OnQuote(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::Quotes) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询行情失败，系统内存不足");
        return;
    }
    if (record.IsEndMarker()) {
        Begin(LoadStep::Orders);
        return;
    }
    const QuoteRecord& quote = *record.As<QuoteRecord>();
    // Quotes are stored only on the first sub account's contract table; instruments not found
    // there still appear in the progress text.
    if (kernel_.subAccounts.Empty()) {
        return;
    }
    ContractRecord* contract = FindContract(*kernel_.subAccounts[0], quote.instrument);
    if (contract != nullptr) {
        kernel_.Computations().StoreQuote(*contract, quote);
    }
    Progress(FormatGbk(L"更新合约行情...%s", FieldText(quote.instrument).c_str()));
}

void LoadChain::OnOrder(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::Orders) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询当日委托失败，系统内存不足。");
        return;
    }
    if (!record.IsEndMarker()) {
        const OrderRecord& order = *record.As<OrderRecord>();
        AccountNode* account = RecordAccount(order.account, L"收到错误的当日委托数据");
        if (account == nullptr) {
            return;
        }
        // An order returned since the lists were emptied is in the answer
        // too: one record per order, which never moves backwards.
        const bool stored = liveReturns_ > 0 ? StoreAnsweredOrder(*account, order) >= 0
                                             : AppendOrder(account->orders, order) >= 0;
        if (!stored) {
            kernel_.saveFailures |= kLostOrder;
        }
        Progress(FormatGbk(L"正在查询当日委托(%i)...%i", account->id, account->orders.Size()));
        return;
    }
    // The end marker finishes the current account: its orders are sorted and computed, and the
    // order view is told to reload if that account is selected.
    AccountNode* account = Current();
    ReportSaveFailure(kLostOrder, ShortageList::Orders,
                      L"内存不足，部分委托未能保存，程序可能无法正常运行。");
    if (account != nullptr) {
        SortOrders(account->orders);
        kernel_.Computations().OrdersLoaded(*account);
        if (account == kernel_.selectedAccount) {
            kernel_.Sink().SendNotify(kNotifyOrders, 0, -1);
        }
    }
    Next();
}

void LoadChain::OnTrade(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::Trades) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询当日成交失败，系统内存不足。");
        return;
    }
    if (!record.IsEndMarker()) {
        // Copied, because the trade is normalized and may gain an order system id before it is
        // stored.
        TradeRecord trade = *record.As<TradeRecord>();
        AccountNode* account = RecordAccount(trade.account, L"收到错误的当日成交数据");
        if (account == nullptr) {
            return;
        }
        kernel_.Computations().NormalizeTrade(*account, trade);
        // A missing order system id is taken from the order with the same number, found among the
        // orders loaded in the previous step.
        if (trade.orderSysId[0] == '\0') {
            const OrderRecord* order = FindOrder(*account, trade.orderNumber);
            if (order != nullptr) {
                CopyText(trade.orderSysId, order->orderSysId);
            }
        }
        // A trade returned since the lists were emptied is in the answer too.
        if ((liveReturns_ == 0 || FindTradeIndex(*account, trade) < 0) &&
            account->trades.Append(trade) < 0) {
            kernel_.saveFailures |= kLostTrade;
        }
        Progress(FormatGbk(L"正在查询当日成交(%i)...%i", account->id, account->trades.Size()));
        return;
    }
    AccountNode* account = Current();
    ReportSaveFailure(kLostTrade, ShortageList::Trades,
                      L"内存不足，部分成交未能保存，程序可能无法正常运行。");
    if (account != nullptr) {
        SortTrades(account->trades);
        // For the selected account, the trade view is told to reload before `TradesLoaded` runs
        // and the order view after it.
        const bool selected = account == kernel_.selectedAccount;
        if (selected) {
            kernel_.Sink().SendNotify(kNotifyTrades, 0, -1);
        }
        kernel_.Computations().TradesLoaded(*account);
        if (selected) {
            kernel_.Sink().SendNotify(kNotifyOrders, 0, -1);
        }
    }
    Next();
}

void LoadChain::OnPosition(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::Positions) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询持仓失败，系统内存不足。");
        return;
    }
    if (!record.IsEndMarker()) {
        const PositionEvent& position = *record.As<PositionEvent>();
        AccountNode* account = RecordAccount(position.account, L"收到错误的持仓数据");
        // A position the computations could not store marks the position loss bit; an unknown
        // account has already failed the chain.
        if (account != nullptr && !kernel_.Computations().ConvertPosition(*account, position)) {
            kernel_.saveFailures |= kLostPosition;
        }
        return;
    }
    AccountNode* account = Current();
    ReportSaveFailure(kLostPosition, ShortageList::Positions,
                      L"内存不足，部分持仓未能保存，程序可能无法正常运行。");
    if (account != nullptr) {
        SortPositions(account->positions);
        kernel_.Computations().PositionsLoaded(*account);
        kernel_.Sink().PositionsChanged(*account, nullptr);
        if (account == kernel_.selectedAccount) {
            kernel_.Sink().SendNotify(kNotifyPositions, kPositionsReplaced, -1);
        }
        // Only a refresh posts the subscribe notice after the positions are replaced; the first
        // load posts none here.
        if (!loading_) {
            kernel_.Sink().PostNotify(kNotifySubscribe, 0, 0);
        }
    }
    Next();
}

void LoadChain::OnDetail(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::Details) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询持仓明细失败，系统内存不足。");
        return;
    }
    if (!record.IsEndMarker()) {
        const PositionDetailRecord& detail = *record.As<PositionDetailRecord>();
        AccountNode* account = RecordAccount(detail.account, L"收到错误的持仓明细数据");
        if (account == nullptr) {
            return;
        }
        if (account->details.Append(detail) < 0) {
            kernel_.saveFailures |= kLostDetail;
        }
        Progress(FormatGbk(L"正在查询持仓明细(%i)...%i", account->id, account->details.Size()));
        return;
    }
    AccountNode* account = Current();
    ReportSaveFailure(kLostDetail, ShortageList::Details,
                      L"内存不足，部分持仓明细未能保存，程序可能无法正常运行。");
    if (account != nullptr) {
        SortDetails(account->details);
        kernel_.Computations().DetailsLoaded(*account);
        if (account == kernel_.selectedAccount) {
            kernel_.Sink().SendNotify(kNotifyPositions, kPositionsMargins, -1);
            kernel_.Sink().SendNotify(kNotifyDetails, 0, -1);
        }
    }
    Next();
}

// Combination details are merged by the computations rather than appended, and no loss bit is kept
// for them.
void LoadChain::OnCombinationDetail(int channel, const BridgeRecord& record) {
    if (step_ != LoadStep::CombinationDetails) {
        return;
    }
    if (channel != 0) {
        FailEvent(record, L"查询组合持仓明细失败，系统内存不足。");
        return;
    }
    if (!record.IsEndMarker()) {
        const PositionDetailRecord& detail = *record.As<PositionDetailRecord>();
        AccountNode* account = RecordAccount(detail.account, L"收到错误的组合持仓明细数据");
        if (account != nullptr) {
            kernel_.Computations().MergeCombinationDetail(*account, detail);
        }
        return;
    }
    AccountNode* account = Current();
    if (account != nullptr) {
        kernel_.Computations().CombinationDetailsLoaded(*account);
        if (account == kernel_.selectedAccount) {
            kernel_.Sink().SendNotify(kNotifyPositions, kPositionsMargins, -1);
            kernel_.Sink().SendNotify(kNotifyDetails, 0, -1);
        }
    }
    Next();
}

// Funds answers are handled in any step, since `QueryFunds` asks for one account on its own. An
// error outside the funds step shows the bridge's text in a box and does not end any chain.
void LoadChain::OnFunds(int channel, const BridgeRecord& record) {
    if (channel != 0) {
        if (step_ == LoadStep::Funds) {
            FailEvent(record, L"查资金失败，系统内存不足。");
        } else if (!record.IsEndMarker()) {
            const std::string text = FieldText(record.As<BridgeTextEvent>()->text);
            kernel_.Sink().ShowMessage(FromGbk(text.c_str(), text.size()).c_str(), BoxKind::Error,
                                       false);
        }
        return;
    }
    if (!record.IsEndMarker()) {
        // The temporary file is deleted before the account lookup, so it goes even when the
        // account is unknown.
        const std::string temporary = FundsEventPath(record.Get());
        FundsRecord funds;
        FundsEventCopy(record.Get(), &funds);
        kernel_.TempFiles().Delete(temporary);
        AccountNode* account = kernel_.FindAccount(funds.account.kind, funds.account.key);
        if (account == nullptr) {
            if (step_ == LoadStep::Funds) {
                Fail(ToGbk(L"收到错误的账户资金数据"));
            }
            return;
        }
        account->funds = funds;
        kernel_.Computations().FundsLoaded(*account);
        return;
    }
    // Only the funds step advances on an end marker; a single query's end marker is ignored.
    if (step_ == LoadStep::Funds) {
        Next();
    }
}

// ---------------------------------------------------------------------------
// Trading parameters, rates and the end of the load

void LoadChain::BeginTradingParams() {
    // Without a parameter query, the codes from the parameter file are used and the load completes
    // at once.
    step_ = LoadStep::TradingParams;
    const TradeBridgeApi& bridge = kernel_.Bridge();
    if (bridge.QueryTradingParams == nullptr) {
        // The installation's codes stand in for the bridge's answer.
        ParamFile(kernel_.ParamFilePath()).TradingCodes(kernel_.tradingParams);
        kernel_.Computations().TradingParamsChanged(kernel_.tradingParams);
        Complete();
        return;
    }
    const int error = bridge.QueryTradingParams();
    if (error != 0) {
        FailQuery(L"查交易参数失败 (%i) ", error);
        return;
    }
    Progress(ToGbk(L"正在查询交易参数..."));
}

void LoadChain::OnTradingParams(int channel, const BridgeRecord& record) {
    if (channel != 0) {
        if (step_ == LoadStep::TradingParams) {
            FailEvent(record, L"查交易参数失败，系统内存不足。");
        }
        return;
    }
    if (record.IsEndMarker()) {
        return;
    }
    // The three codes are applied whenever they arrive; the rate completion runs only in this step
    // during a load.
    const TradingParamsEvent& params = *record.As<TradingParamsEvent>();
    kernel_.tradingParams[0] = params.marginPriceBasis;
    kernel_.tradingParams[1] = params.floatingProfitRule;
    kernel_.tradingParams[2] = params.closeProfitRule;
    kernel_.Computations().TradingParamsChanged(kernel_.tradingParams);
    if (step_ == LoadStep::TradingParams && loading_) {
        RunRateCompletion();
    }
}

// The load state is set to 1 before the default volumes and the settings record are written, and
// the completion notice is posted last.
void LoadChain::Complete() {
    step_ = LoadStep::None;
    loading_ = false;
    kernel_.loaded = 1;
    kernel_.ApplyDefaultVolumes();
    kernel_.WriteSettingsRecord();
    kernel_.loadPhase = 1;
    kernel_.Sink().PostNotify(kNotifyLoadComplete, 0, 0);
}

// The account's chain position is rebuilt as in `AccountAt`. Example: 3 sub accounts and main
// account index 1 give position 4. In the positions step with `finished_` = 4 the result is {true,
// true}; with `finished_` = 5 it is {false, true}.
AnswersToCome LoadChain::AnswersPending(const AccountNode& account) const {
    if (!ChainContinues()) {
        return {};
    }
    // The answers of a step come back account after account, in the order
    // the accounts were asked: those before finished_ are in.
    const int position =
        account.id != 0 ? account.index : kernel_.subAccounts.Size() + account.index;
    switch (step_) {
        case LoadStep::Contracts:
        case LoadStep::Quotes:
        case LoadStep::Orders:
        case LoadStep::Trades:
            return {true, true};
        case LoadStep::Positions:
            return {position >= finished_, true};
        case LoadStep::Details:
            return {false, position >= finished_};
        default:
            return {};
    }
}

// Counted only while a load or refresh runs; a nonzero count makes the order and trade handlers
// merge instead of append.
void LoadChain::NoteLiveReturn() {
    if (ChainContinues()) {
        ++liveReturns_;
    }
}

// Drops the chain without any notice or box, releasing the temporary files and the contract cache.
void LoadChain::Stop() {
    step_ = LoadStep::None;
    ratesOutstanding_ = 0;
    kernel_.TempFiles().Hold(false);
    loading_ = false;
    cache_.Close();
    cacheAccount_ = nullptr;
    receivedContracts_ = 0;
}

// ---------------------------------------------------------------------------
// Refresh and single queries

bool LoadChain::Refresh() {
    // Refused before a completed load. A tick of 0 is moved to 1, because 0 in
    // `lastManualQueryTick` means no query yet.
    if (kernel_.loaded <= 0) {
        return false;
    }
    uint32_t now = kernel_.Time().TickCount();
    if (now == 0) {
        now = 1;
    }
    // Unsigned subtraction keeps the gap right across a tick wrap. Example: interval 3000, last
    // 10000, now 11500 gives 1500 < 3000, and the box says 3 seconds.
    if (kernel_.lastManualQueryTick != 0 &&
        now - kernel_.lastManualQueryTick < kernel_.minQueryIntervalMs) {
        wchar_t text[128];
        std::swprintf(text, sizeof text / sizeof text[0],
                      L"为减轻对交易服务器的压力，两次查询之间应间隔 %u 秒。  ",
                      kernel_.minQueryIntervalMs / 1000);
        kernel_.Sink().ShowMessage(text, BoxKind::NoticeWarn, false);
        return false;
    }
    // The tick is stored before the busy check, so a refused refresh still starts a new interval.
    kernel_.lastManualQueryTick = now;
    if (kernel_.refreshing == 1 || kernel_.Bridge().IsReady() == 0) {
        kernel_.Sink().ShowMessage(
            L"前次查询尚未完成，请稍后重试。\r\n\r\n"
            L"建议：当日委托、当日成交和持仓均为自动刷新，通常您无需手动刷新，更不必频繁刷新。  ",
            BoxKind::NoticeWarn, false);
        return false;
    }
    kernel_.refreshing = 1;
    kernel_.saveFailures = 0;
    reportedFailures_ = 0;
    liveReturns_ = 0;
    // Every account is queried again, so every account's lists start empty.
    for (int i = 0; i < AccountCount(); ++i) {
        AccountNode* account = AccountAt(i);
        account->orders.Clear();
        account->trades.Clear();
        account->positions.Clear();
        account->details.Clear();
        kernel_.Sink().PositionsChanged(*account, nullptr);
    }
    MessageSink& sink = kernel_.Sink();
    sink.SendNotify(kNotifyOrders, 0, -1);
    sink.SendNotify(kNotifyTrades, 0, -1);
    sink.SendNotify(kNotifyPositions, kPositionsReplaced, -1);
    sink.SendNotify(kNotifyDetails, 0, -1);
    // With no accounts the refresh ends at once.
    if (AccountCount() == 0) {
        kernel_.refreshing = 0;
        return true;
    }
    Begin(LoadStep::Orders);
    return true;
}

// Allowed only after a completed load and outside a refresh. The answer reaches `OnFunds` outside
// the funds step, so an unknown account there is ignored rather than failing a chain.
bool LoadChain::QueryFunds(const AccountNode* account) {
    if (account == nullptr || kernel_.loaded != 1 || kernel_.refreshing != 0) {
        return false;
    }
    const int error =
        kernel_.Bridge().QueryTradingAccount(account->id, account->code, tradeDateText_, 0);
    if (error != 0) {
        wchar_t text[64];
        std::swprintf(text, sizeof text / sizeof text[0], L"查资金失败 (%i) ", error);
        kernel_.Sink().ShowMessage(text, BoxKind::Error, false);
        return false;
    }
    return true;
}
