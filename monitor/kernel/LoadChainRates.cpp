// The load's last step: the rates the accounts' records lack, asked one by
// one, and the rate answers (also those asked on demand by order entry).
#include <cstring>

#include "kernel/KernelComputations.h"
#include "kernel/KernelText.h"
#include "kernel/LoadChain.h"
#include "kernel/TradingKernel.h"
#include "model/ContractTable.h"

namespace {

constexpr char kCombinationClass = '3';

int HedgeIndex(char hedge) {
    return hedge >= '1' && hedge <= '3' ? hedge - '1' : 0;
}

bool MarginRatesMissing(const ContractRecord& contract, char hedge) {
    const RateBlock& r = contract.accountMargins[HedgeIndex(hedge)];
    return r.longByMoney == 0 && r.longPerLot == 0 && r.shortByMoney == 0 && r.shortPerLot == 0;
}

bool CommissionMissing(const ContractRecord& contract) {
    const CommissionBlock& c = contract.commission;
    return c.openByMoney == 0 && c.openPerLot == 0 && c.closeByMoney == 0 && c.closePerLot == 0 &&
           c.closeTodayByMoney == 0 && c.closeTodayPerLot == 0;
}

// A rate asked for an account; sub-accounts and main accounts are indexed
// apart, so the kind is part of the key.
std::string RateKey(const AccountNode& account, const ContractRecord& contract, char hedge,
                    bool margin) {
    return (account.id != 0 ? "S" : "M") + std::to_string(account.index) +
           (margin ? "|M|" : "|C|") + FieldText(contract.instrument) + "|" + (margin ? hedge : ' ');
}

}  // namespace

void LoadChain::RunRateCompletion() {
    step_ = LoadStep::Rates;
    // Every account is examined, the sub-accounts first: one that lacks
    // nothing does not end the pass, or the accounts after it would keep rates
    // of zero and their commission and margins would be recomputed as nothing.
    // Main accounts too: the contract answer brings no commission rates, and
    // the service's copy of a sub-account's trade recomputes the main
    // account's funds.
    bool asked = false;
    for (RecordList<AccountNode*>* list : {&kernel_.subAccounts, &kernel_.mainAccounts}) {
        for (AccountNode* account : *list) {
            const int result = AskMissingRate(*account);
            if (result < 0) {
                return;
            }
            asked = asked || result > 0;
        }
    }
    // A pass that finds nothing new to ask may still wait for answers: the
    // load ends with the last of them, when every record is charged.
    if (!asked && ratesOutstanding_ == 0) {
        Complete();
    }
}

void LoadChain::RateAnswered() {
    if (ratesOutstanding_ > 0) {
        --ratesOutstanding_;
    }
    if (step_ == LoadStep::Rates) {
        RunRateCompletion();
    }
}

const ContractRecord* LoadChain::LackingRate(const AccountNode& account, const char* instrument,
                                             char hedge, bool margin) const {
    // A contract that is known, not a combination, lacks the rate and was not
    // asked for it yet.
    auto lacking = [&](const ContractRecord* contract) -> const ContractRecord* {
        if (contract == nullptr || contract->productClass == kCombinationClass) {
            return nullptr;
        }
        if (margin ? !MarginRatesMissing(*contract, hedge) : !CommissionMissing(*contract)) {
            return nullptr;
        }
        return askedRates_.count(RateKey(account, *contract, hedge, margin)) == 0 ? contract
                                                                                  : nullptr;
    };
    // A combination has no rates of its own: its orders freeze and its trades
    // are charged by its legs' rates, so those are completed instead.
    const ContractRecord* contract = FindContract(account, instrument);
    if (contract != nullptr && contract->productClass == kCombinationClass) {
        const ContractRecord* first = lacking(FindContract(account, contract->leg1));
        return first != nullptr ? first : lacking(FindContract(account, contract->leg2));
    }
    return lacking(contract);
}

int LoadChain::SendRateQuery(AccountNode& account, const ContractRecord& contract, char hedge,
                             bool margin) {
    const TradeBridgeApi& bridge = kernel_.Bridge();
    const std::string instrument = FieldText(contract.instrument);
    const std::string key = RateKey(account, contract, hedge, margin);
    askedRates_.insert(key);
    const int loading = loading_ ? 1 : 0;
    const int error =
        margin ? bridge.QueryMarginRate(account.id, account.code, instrument.c_str(), &contract,
                                        hedge, loading)
               : bridge.QueryCommissionRate(account.id, account.code, instrument.c_str(), loading);
    if (error != 0) {
        askedRates_.erase(key);
    } else if (loading_) {
        ++ratesOutstanding_;
    }
    return error;
}

int LoadChain::AskMissingRate(AccountNode& account) {
    const TradeBridgeApi& bridge = kernel_.Bridge();
    auto ask = [&](const ContractRecord& contract, char hedge, bool margin) -> int {
        const int error = SendRateQuery(account, contract, hedge, margin);
        if (error != 0) {
            FailQuery(margin ? L"查保证金率失败 (%i) " : L"查手续费率失败 (%i) ", error);
            return -1;
        }
        Progress(FormatGbk(margin ? L"正在查询保证金率(%i) %s..." : L"正在查询手续费率(%i) %s...",
                           account.id, FieldText(contract.instrument).c_str()));
        return 1;
    };
    for (bool margin : {true, false}) {
        if (margin ? bridge.QueryMarginRate == nullptr : bridge.QueryCommissionRate == nullptr) {
            continue;
        }
        for (int i = account.orders.Size() - 1; i >= 0; --i) {
            const OrderRecord& o = account.orders[i];
            if (const ContractRecord* c = LackingRate(account, o.instrument, o.hedge, margin)) {
                return ask(*c, o.hedge, margin);
            }
        }
        for (int i = account.trades.Size() - 1; i >= 0; --i) {
            const TradeRecord& t = account.trades[i];
            if (const ContractRecord* c = LackingRate(account, t.instrument, t.hedge, margin)) {
                return ask(*c, t.hedge, margin);
            }
        }
        for (int i = account.positions.Size() - 1; i >= 0; --i) {
            const PositionRecord& p = account.positions[i];
            if (const ContractRecord* c = LackingRate(account, p.instrument, p.hedge, margin)) {
                return ask(*c, p.hedge, margin);
            }
        }
    }
    return 0;
}

void LoadChain::AskMissingRates(AccountNode& account, const char* instrument, char hedge) {
    if (loading_ || kernel_.loaded <= 0) {
        return;  // the load's rate completion asks what the records name
    }
    const TradeBridgeApi& bridge = kernel_.Bridge();
    // The instrument's own rates, or both legs' for a combination: each
    // contract's margin rates (whose answer asks the commission rate of its
    // instrument itself), or else its commission rates.
    const ContractRecord* contract = FindContract(account, instrument);
    if (contract == nullptr) {
        return;
    }
    const ContractRecord* asked[2] = {contract, nullptr};
    if (contract->productClass == kCombinationClass) {
        asked[0] = FindContract(account, contract->leg1);
        asked[1] = FindContract(account, contract->leg2);
    }
    for (const ContractRecord* one : asked) {
        if (one == nullptr) {
            continue;
        }
        if (bridge.QueryMarginRate != nullptr) {
            if (const ContractRecord* c = LackingRate(account, one->instrument, hedge, true)) {
                if (SendRateQuery(account, *c, hedge, true) == 0) {
                    askedRates_.insert(RateKey(account, *c, hedge, false));
                    continue;
                }
            }
        }
        if (bridge.QueryCommissionRate != nullptr) {
            if (const ContractRecord* c = LackingRate(account, one->instrument, hedge, false)) {
                SendRateQuery(account, *c, hedge, false);
            }
        }
    }
}

void LoadChain::OnMarginRate(int channel, const BridgeRecord& record) {
    if (channel != 0) {
        FailEvent(record, L"查保证金率失败，系统内存不足。");
        return;
    }
    if (record.IsEndMarker()) {
        return;
    }
    const MarginRateEvent& rate = *record.As<MarginRateEvent>();
    AccountNode* account = RecordAccount(rate.account, L"收到错误的保证金率数据");
    if (account == nullptr) {
        return;
    }
    ContractRecord* contract = FindContract(*account, rate.instrument);
    if (contract != nullptr) {
        RateBlock& block = contract->accountMargins[HedgeIndex(rate.hedge)];
        std::memcpy(block.instrument, contract->instrument, sizeof block.instrument);
        block.hedge = rate.hedge;
        block.longByMoney = rate.longByMoney;
        block.longPerLot = rate.longPerLot;
        block.shortByMoney = rate.shortByMoney;
        block.shortPerLot = rate.shortPerLot;
        kernel_.Computations().RatesStored(*account, contract->instrument, true, rate.hedge);
    }
    if (loading_) {
        RateAnswered();
        return;
    }
    // On demand (order entry): the commission rate of the same instrument follows.
    if (kernel_.loaded > 0 && kernel_.Bridge().QueryCommissionRate != nullptr) {
        const int error =
            kernel_.Bridge().QueryCommissionRate(account->id, account->code, rate.instrument, 0);
        if (error != 0) {
            FailQuery(L"查手续费率失败 (%i) ", error);
        }
    }
}

void LoadChain::OnCommissionRate(int channel, const BridgeRecord& record) {
    if (channel != 0) {
        FailEvent(record, L"查手续费率失败，系统内存不足。");
        return;
    }
    if (record.IsEndMarker()) {
        return;
    }
    const CommissionRateEvent& rate = *record.As<CommissionRateEvent>();
    AccountNode* account = RecordAccount(rate.account, L"收到错误的手续费率数据");
    if (account == nullptr) {
        return;
    }
    ContractRecord* contract = FindContract(*account, rate.instrument);
    if (contract != nullptr) {
        CommissionBlock& block = contract->commission;
        std::memcpy(block.instrument, contract->instrument, sizeof block.instrument);
        block.openByMoney = rate.openByMoney;
        block.openPerLot = rate.openPerLot;
        block.closeByMoney = rate.closeByMoney;
        block.closePerLot = rate.closePerLot;
        block.closeTodayByMoney = rate.closeTodayByMoney;
        block.closeTodayPerLot = rate.closeTodayPerLot;
        kernel_.Computations().RatesStored(*account, contract->instrument, false, 0);
    }
    if (loading_) {
        RateAnswered();
        return;
    }
    if (account == kernel_.selectedAccount) {
        kernel_.Sink().SendNotify(kNotifyRatesComplete, 0, 0);
    }
}
