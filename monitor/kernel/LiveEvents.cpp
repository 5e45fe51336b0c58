/*
 * Turns the bridge's live events into changes of the kernel's records. Handle dispatches each
 * event kind to a handler that finds the account from the record's header and stores or forwards
 * the record through the live day. Depending on the kind, the handler also logs it, plays its
 * numbered sound and tells the windows. It shares one LedgerContext with the live day, whose
 * market view reads contracts from the first sub-account. Before each event Handle checks whether
 * the kernel's load or refresh state changed and, if so, rereads the bridge facts. For several
 * kinds a null record is answered with an out-of-memory message.
 */
#include "kernel/LiveEvents.h"

#include <cstdio>
#include <cstring>

#include "kernel/GbkWide.h"
#include "kernel/KernelText.h"
#include "kernel/ParamFile.h"
#include "kernel/SoundTable.h"
#include "kernel/TradingKernel.h"
#include "ledger/FundsRules.h"
#include "ledger/MarginRules.h"
#include "ledger/PositionRules.h"
#include "ledger/RiskNotice.h"

namespace {

// A bridge text field as a terminated string.
template <size_t N>
std::string TextOf(const char (&field)[N]) {
    // strnlen stops at N when the field has no zero, so a full field is taken whole.
    return std::string(field, strnlen(field, N));
}

}  // namespace

std::wstring InsertRejectText(const char* text) {
    // Everything from "Server message:" on is dropped; a text without it is kept whole.
    std::string cut = text;
    const size_t server = cut.find("Server message:");
    if (server != std::string::npos) {
        cut.erase(server);
    }
    std::wstring wide = WideFromGbk(cut.c_str());
    // The first matching phrase appends the hint, and break keeps a second match from appending it
    // again.
    for (const wchar_t* phrase : {L"过平仓", L"仓位不足", L"超过可平仓数量", L"超过可平今数量",
                                  L"大于可平仓数量", L"超过可平数量"}) {
        if (wide.find(phrase) != std::wstring::npos) {
            wide +=
                L"\r\n\r\n\r\n提示：\r\n1. 如持仓数量显示不正确，请点击“刷新”按钮；\r\n2. "
                L"登录交易时，请选择网络类型相同、地理位置接近的站点。";
            break;
        }
    }
    return wide;
}

const ContractRecord* LiveEvents::BridgeMarket::QuoteContract(const char* instrument) const {
    if (kernel_.subAccounts.Empty()) {
        return nullptr;
    }
    // Contracts and quotes are looked up only in the first sub-account's table. With no
    // sub-accounts there is no contract.
    return FindContract(*kernel_.subAccounts[0], instrument);
}

const ContractRecord* LiveEvents::BridgeMarket::QuoteTable(int* count) const {
    if (kernel_.subAccounts.Empty()) {
        *count = 0;
        return nullptr;
    }
    const AccountNode& desk = *kernel_.subAccounts[0];
    *count = desk.contractCount;
    // Returns the table itself, with count set to its number of contracts.
    return desk.contracts.get();
}

bool LiveEvents::BridgeMarket::DistinguishesCloseToday(const ContractRecord& contract) const {
    const PFN_ProcessCloseToday closeToday = kernel_.Bridge().ProcessCloseToday;
    // A missing bridge function means close-today is not distinguished.
    return closeToday != nullptr && closeToday(&contract) != 0;
}

const RecordList<AccountNode*>* LiveEvents::BridgeMarket::SubAccounts() const {
    return &kernel_.subAccounts;
}

LiveEvents::LiveEvents(TradingKernel& kernel)
    : kernel_(kernel),
      market_(kernel),
      day_(context_, kernel.Sink(),
           LiveDesk{&kernel.subAccounts, &kernel.mainAccounts, &kernel.selectedAccount}) {
    // context_.market points at this object's own member market_, so it stays valid as long as
    // this LiveEvents lives.
    context_.market = &market_;
    // The day asks the load chain whether an account still has answers to come. kernel_.Load() is
    // reached at call time, not now.
    day_.SetAnswersToCome(
        [this](const AccountNode& account) { return kernel_.Load().AnswersPending(account); });
    // RiskMethod is read once, when the kernel is made.
    context_.riskMethod = ParamFile(kernel.ParamFilePath()).RiskMethod();
}

void LiveEvents::SetTradingParams(const char (&codes)[3]) {
    context_.params.marginPriceBasis = codes[0];
    context_.params.floatingProfitRule = codes[1];
    context_.params.closeProfitRule = codes[2];
}

void LiveEvents::ReadBridgeFacts() {
    const TradeBridgeApi& bridge = kernel_.Bridge();
    // Missing bridge functions give defaults: trade date 0, details kept and margins not
    // recomputed. Details are also kept when the trade system's short-name number is 0.
    context_.tradeDate = bridge.GetTradeDate != nullptr ? bridge.GetTradeDate(nullptr) : 0;
    context_.keepsDetails = bridge.GetShortNameOfTradeSystem == nullptr ||
                            bridge.GetShortNameOfTradeSystem(nullptr) == 0;
    context_.recomputesMargins = bridge.QueryMarginRate != nullptr;
}

bool LiveEvents::Handle(int kind, int channel, LPARAM data) {
    // The facts are reread and the holders invalidated only when loaded or refreshing changed
    // since the previous event, not on every event.
    if (kernel_.loaded != seenLoaded_ || kernel_.refreshing != seenRefreshing_) {
        seenLoaded_ = kernel_.loaded;
        seenRefreshing_ = kernel_.refreshing;
        ReadBridgeFacts();
        day_.InvalidateHolders();
    }
    const void* record = reinterpret_cast<const void*>(data);
    switch (kind) {
        case BRIDGE_EV_INSERT_REJECTED:
            // Rejections are acted on only for a non-zero channel.
            if (channel != 0) {
                OnInsertRejected(static_cast<const BridgeTextEvent*>(record));
            }
            return true;
        case BRIDGE_EV_CANCEL_REJECTED:
            if (channel != 0) {
                OnCancelRejected(static_cast<const CancelRejectEvent*>(record));
            }
            return true;
        case BRIDGE_EV_ORDER_RETURN:
            OnOrderReturn(static_cast<const OrderRecord*>(record));
            return true;
        case BRIDGE_EV_TRADE_RETURN:
            OnTradeReturn(static_cast<const TradeRecord*>(record));
            return true;
        case BRIDGE_EV_QUOTE_PUSH:
            OnQuotePush(channel, static_cast<const QuoteRecord*>(record));
            return true;
        case BRIDGE_EV_MAX_VOLUME:
            // Maximum volume and single position answers are used only from channel 0.
            if (channel == 0) {
                OnMaxVolume(static_cast<const MaxVolumeEvent*>(record));
            }
            return true;
        case BRIDGE_EV_SINGLE_POSITION:
            if (channel == 0) {
                OnSinglePosition(static_cast<const PositionEvent*>(record));
            }
            return true;
        case BRIDGE_EV_DEPOSIT:
        case BRIDGE_EV_WITHDRAWAL:
            OnTransfer(static_cast<const TransferEvent*>(record), kind == BRIDGE_EV_DEPOSIT);
            return true;
        case BRIDGE_EV_RISK_NOTICE:
            OnRiskNotice(static_cast<const RiskNoticeEvent*>(record));
            return true;
        case BRIDGE_EV_RISK_RECORD:
            OnRiskRecord(static_cast<const RiskRecord*>(record));
            return true;
        case BRIDGE_EV_MARKET_STATUS:
            OnMarketStatus(data);
            return true;
        case BRIDGE_EV_ERROR_TEXT:
            OnErrorText(channel, static_cast<const BridgeTextEvent*>(record));
            return true;
        case BRIDGE_EV_ACCOUNT_DATA:
            OnAccountData(static_cast<const AccountEvent*>(record));
            return true;
        // false tells the caller the kind is not handled here.
        default:
            return false;
    }
}

AccountNode* LiveEvents::AccountOf(const AccountHeader& header) const {
    // The header's key may fill its field with no zero; the extra byte keeps the copy terminated.
    char key[sizeof header.key + 1] = {};
    std::memcpy(key, header.key, sizeof header.key);
    return kernel_.FindAccount(header.kind, key);
}

// Without a loaded sound table nothing plays.
void LiveEvents::PlayNumbered(int number) {
    if (const SoundTable* sounds = kernel_.Sounds()) {
        PlaySound(*sounds, number, kernel_.Sink());
    }
}

void LiveEvents::MemoryWarning(ShortageList list, const wchar_t* text) {
    // The shortage is logged for its list before the warning box is shown.
    kernel_.TradeLog().MemoryShortage(list);
    kernel_.Sink().ShowMessage(text, BoxKind::Warning, false);
}

void LiveEvents::OnInsertRejected(const BridgeTextEvent* event) {
    if (event == nullptr) {
        kernel_.Sink().ShowMessage(L"系统内存不足。", BoxKind::Error, false);
        return;
    }
    // The server part is cut here too, so the trade log gets the shortened text, and
    // InsertRejectText's own cut then finds nothing.
    std::string text = TextOf(event->text);
    const size_t server = text.find("Server message:");
    if (server != std::string::npos) {
        text.erase(server);
    }
    kernel_.TradeLog().OrderRefused(text.c_str());
    kernel_.Sink().ShowMessage(InsertRejectText(text.c_str()).c_str(), BoxKind::Error, false);
}

void LiveEvents::OnCancelRejected(const CancelRejectEvent* event) {
    // The sound plays before the claim is asked, so a claimed rejection still sounds but is
    // neither logged nor shown.
    PlayNumbered(kSoundCancelRejected);
    if (cancelRejectClaim_ && cancelRejectClaim_(event)) {
        return;
    }
    if (event == nullptr) {
        kernel_.TradeLog().CancelRejected(nullptr);
        kernel_.Sink().ShowMessage(L"撤单出错，系统内存不足。", BoxKind::Error, false);
        return;
    }
    const std::string text = TextOf(event->text);
    kernel_.TradeLog().CancelRejected(text.c_str());
    kernel_.Sink().ShowMessage(WideFromGbk(text.c_str()).c_str(), BoxKind::Error, false);
}

void LiveEvents::OnOrderReturn(const OrderRecord* record) {
    if (record == nullptr) {
        MemoryWarning(ShortageList::Orders, L"内存不足，部分委托未能保存，程序可能无法正常运行。");
        return;
    }
    AccountNode* account = AccountOf(record->account);
    if (account == nullptr) {
        return;
    }
    // Missing rates for the order's instrument and hedge are asked for before the order is stored.
    kernel_.Load().AskMissingRates(*account, TextOf(record->instrument).c_str(), record->hedge);
    kernel_.Load().NoteLiveReturn();
    // A copy, because day_.OnOrderReturn takes a modifiable record. The observer then sees the
    // record as the day left it.
    OrderRecord incoming = *record;
    const OrderReturn result = day_.OnOrderReturn(*account, &incoming, kernel_.Time().TickCount());
    if (result.appendFailed) {
        MemoryWarning(ShortageList::Orders, L"内存不足，部分委托未能保存，程序可能无法正常运行。");
        return;
    }
    if (orderObserver_) {
        orderObserver_(*account, incoming);
    }
    // One sound per return, chosen by the change the day reports; kNone plays nothing.
    switch (result.change) {
        case OrderChange::kTraded:
            PlayNumbered(kSoundTrade);
            break;
        case OrderChange::kCancelled:
            PlayNumbered(kSoundCancelled);
            break;
        case OrderChange::kQueued:
            PlayNumbered(kSoundOrderPlaced);
            break;
        case OrderChange::kNone:
            break;
    }
}

void LiveEvents::OnTradeReturn(const TradeRecord* record) {
    if (record == nullptr) {
        MemoryWarning(ShortageList::Trades, L"内存不足，部分成交未能保存，程序可能无法正常运行。");
        return;
    }
    AccountNode* account = AccountOf(record->account);
    // Trades with a volume of 0 or less are dropped before any rate query or storage.
    if (account == nullptr || record->volume <= 0) {
        return;
    }
    kernel_.Load().AskMissingRates(*account, TextOf(record->instrument).c_str(), record->hedge);
    kernel_.Load().NoteLiveReturn();
    if (!day_.OnTradeReturn(*account, *record)) {
        MemoryWarning(ShortageList::Trades, L"内存不足，部分成交未能保存，程序可能无法正常运行。");
    }
}

void LiveEvents::OnQuotePush(int channel, const QuoteRecord* quote) {
    // Channel 4 quotes are never used, and channel 1 quotes only when QuoteFromTarn is set.
    if (quote == nullptr || channel == 4 ||
        (channel == 1 && kernel_.Settings().quoteFromTarn == 0)) {
        return;
    }
    day_.OnQuote(*quote, true);
}

void LiveEvents::OnMaxVolume(const MaxVolumeEvent* event) {
    const AccountNode* selected = kernel_.selectedAccount;
    // Only the selected account's answer goes on, and the windows receive the record by address in
    // the notify.
    if (event == nullptr || selected == nullptr || AccountOf(event->account) != selected) {
        return;
    }
    kernel_.Sink().SendNotify(kNotifyMaxVolume, 0, reinterpret_cast<intptr_t>(event));
}

void LiveEvents::OnSinglePosition(const PositionEvent* event) {
    if (event == nullptr) {
        return;
    }
    AccountNode* account = AccountOf(event->account);
    if (account == nullptr) {
        return;
    }
    // A negative index means no position was stored, and nothing else is done.
    const int index = ApplySinglePosition(context_, *account, *event);
    if (index < 0) {
        return;
    }
    // Funds are recomputed and sent only when UpdateProfits reports a change for this instrument.
    if (UpdateProfits(context_, *account, account->positions[index].instrument)) {
        RecomputeFunds(context_, &account->funds);
        day_.NotifyFunds(*account, 0);
    }
    kernel_.Sink().PositionsChanged(*account, account->positions[index].instrument);
    if (kernel_.selectedAccount == account) {
        kernel_.Sink().SendNotify(kNotifyPositions, kPositionsAverages, index);
    }
}

void LiveEvents::OnTransfer(const TransferEvent* event, bool deposit) {
    if (event == nullptr) {
        return;
    }
    if (AccountNode* account = AccountOf(event->account)) {
        day_.OnTransfer(*account, *event, deposit);
    }
}

void LiveEvents::OnRiskNotice(const RiskNoticeEvent* event) {
    if (event == nullptr) {
        return;
    }
    const std::string mainCode = TextOf(event->mainAccount);
    const std::string subNumber = TextOf(event->subAccount);
    // An empty main code means a sub-account notice, found by its number. Otherwise the main
    // account is found by its code.
    AccountNode* account = mainCode.empty()
                               ? kernel_.FindAccount(ACCOUNT_KIND_SUB, subNumber.c_str())
                               : kernel_.FindAccount(ACCOUNT_KIND_MAIN, mainCode.c_str());
    if (account == nullptr) {
        return;
    }
    char key[32];
    if (mainCode.empty()) {
        // The key is the sub-account's id in decimal, for example 1203, or the main code as given.
        std::snprintf(key, sizeof key, "%i", account->id);
    } else {
        std::snprintf(key, sizeof key, "%s", mainCode.c_str());
    }
    const LocalTime now = kernel_.Time().Now();
    char localTime[16];
    // Local time as hh:mm:ss, for example 09:05:07; 16 bytes hold the 8 characters and the zero.
    std::snprintf(localTime, sizeof localTime, "%02u:%02u:%02u", static_cast<unsigned>(now.hour),
                  static_cast<unsigned>(now.minute), static_cast<unsigned>(now.second));
    const RiskRecord record = BuildRiskRecord(*event, key, account->name, localTime);
    const int index = kernel_.riskRecords.Append(record);
    // When Append gives a negative index no notify is posted, but the notice is still shown.
    if (index >= 0) {
        kernel_.Sink().PostNotify(kNotifyRiskRecord, 0, index);
    }
    // The sound file plays only when a shower is set.
    if (riskNoticeShower_) {
        riskNoticeShower_(record);
        kernel_.Sink().PlaySoundFile("default.wav");
    }
}

void LiveEvents::OnRiskRecord(const RiskRecord* record) {
    if (record == nullptr) {
        MemoryWarning(ShortageList::RiskRecords, L"内存不足，部分风控记录未能保存。");
        return;
    }
    const std::string number = TextOf(record->accountKey);
    AccountNode* account = kernel_.FindAccount(ACCOUNT_KIND_SUB, number.c_str());
    if (account == nullptr) {
        return;
    }
    RiskRecord stored = *record;
    // The account's name replaces whatever name the record carried, cut to fit and terminated.
    std::memcpy(stored.accountName, account->name, sizeof stored.accountName);
    stored.accountName[sizeof stored.accountName - 1] = 0;
    const int index = kernel_.riskRecords.Append(stored);
    if (index >= 0) {
        kernel_.Sink().PostNotify(kNotifyRiskRecord, 0, index);
    }
}

void LiveEvents::OnMarketStatus(LPARAM data) {
    // data holds the status in its low word and the exchange index in its high word; exchange 2
    // with status s is 0x20000 + s.
    const int status = LOWORD(data);
    const int exchange = HIWORD(data);
    // Zero data means the status was cleared, which is logged only once the load has finished.
    if (data == 0) {
        if (kernel_.loaded > 0) {
            kernel_.TradeLog().MarketStatusCleared();
        }
        return;
    }
    if (status != BRIDGE_MARKET_OPEN && status != BRIDGE_MARKET_CLOSE) {
        return;
    }
    const PFN_GetExchange getExchange = kernel_.Bridge().GetExchange;
    const BridgeExchange* found = getExchange != nullptr ? getExchange(exchange) : nullptr;
    if (found == nullptr) {
        return;
    }
    const std::string name = TextOf(found->name);
    if (status == BRIDGE_MARKET_OPEN) {
        kernel_.TradeLog().MarketOpened(name.c_str());
        PlayNumbered(kSoundMarketOpen);
    } else {
        kernel_.TradeLog().MarketClosed(name.c_str());
        PlayNumbered(kSoundMarketClose);
    }
}

void LiveEvents::OnErrorText(int channel, const BridgeTextEvent* event) {
    // Channel 0 error texts are dropped.
    if (channel == 0) {
        return;
    }
    if (kernel_.loaded == 0) {
        // Until the load has finished the login dialog is the top window: the
        // text goes to its hint line. A box would disable the dialog, and one
        // hidden behind it would leave the user unable to retry or quit.
        const std::string text = event == nullptr ? ToGbk(L"系统内存不足。") : TextOf(event->text);
        kernel_.Sink().SendNotify(kNotifyProgress, 0, reinterpret_cast<intptr_t>(text.c_str()));
        return;
    }
    // After the load the text goes to an error box, converted to UTF-16.
    const std::wstring text = event == nullptr ? std::wstring(L"系统内存不足。")
                                               : WideFromGbk(TextOf(event->text).c_str());
    kernel_.Sink().ShowMessage(text.c_str(), BoxKind::Error, false);
}

void LiveEvents::OnAccountData(const AccountEvent* event) {
    if (event == nullptr) {
        return;
    }
    // A non-zero number names a sub-account; zero means a main account looked up by its code.
    AccountNode* account =
        event->number != 0 ? kernel_.FindSubAccount(event->number)
                           : kernel_.FindAccount(ACCOUNT_KIND_MAIN, TextOf(event->code).c_str());
    if (account == nullptr) {
        return;
    }
    // Each field is copied whole and its last byte zeroed, so a full field loses one byte rather
    // than staying unterminated.
    std::memcpy(account->name, event->name, sizeof account->name);
    account->name[sizeof account->name - 1] = 0;
    std::memcpy(account->mainCode, event->mainCode, sizeof account->mainCode);
    account->mainCode[sizeof account->mainCode - 1] = 0;
    std::memcpy(account->remark, event->remark, sizeof account->remark);
    account->remark[sizeof account->remark - 1] = 0;
    // NotifyFunds with 1, as after a trading parameter change.
    day_.NotifyFunds(*account, 1);
}
