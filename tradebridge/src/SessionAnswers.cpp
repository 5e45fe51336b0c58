// Query answers: each record converted and posted to the kernel, the end of
// each answer marked.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform.h"
#include "RecordMemory.h"
#include "SessionSupport.h"
#include "Text.h"
#include "Texts.h"
#include "TraderSession.h"

namespace tradebridge {

// Shared path of the list answers. A stopping session, or an answer HandleFailure takes as failed,
// ends the call, and an unknown request id is dropped. Each non-null record goes to post with the
// copied pending entry. The last piece posts the end marker of kind even when it carried no
// record.
template <typename Record, typename Post>
void TraderSession::AnswerList(int requestId, CThostFtdcRspInfoField* info, bool last,
                               const Record* record, int kind, Post post) {
    if (stopping_ || HandleFailure(requestId, info)) {
        return;
    }
    Pending pending;
    if (!FindPending(requestId, last, &pending)) {
        return;
    }
    if (record != nullptr) {
        post(*record, pending);
    }
    if (last) {
        poster_.PostEnd(kind);
    }
}

void TraderSession::OnRspQryGroups(CThostFtdcGroupField* pGroup, CThostFtdcRspInfoField* pRspInfo,
                                   int nRequestID, bool bIsLast) {
    AnswerList(nRequestID, pRspInfo, bIsLast, pGroup, BRIDGE_EV_GROUP,
               [&](const CThostFtdcGroupField& source, const Pending&) {
                   GroupRecord group;
                   ToGroupRecord(source, &group);
                   poster_.PostCopy(BRIDGE_EV_GROUP, 0, group);
               });
}

void TraderSession::OnRspQryGroupAccounts(CThostFtdcGroupAccountField* pGroupAccount,
                                          CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                          bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    // Converted outside WithPending, so the callback only does bookkeeping.
    AccountEvent event;
    if (pGroupAccount != nullptr) {
        ToAccountEvent(*pGroupAccount, &event);
    }
    // Set only when a main account (number 0) is listed a second time in this answer; that repeat
    // is not posted.
    bool repeated = false;
    const bool known = WithPending(nRequestID, [&](Pending& pending) {
        if (pGroupAccount == nullptr) {
            return;
        }
        // Main accounts are nodes of the kernel too: each one its sub-accounts
        // name is announced once, after the sub-accounts, unless the service
        // listed it among the group accounts itself.
        if (event.number == 0) {
            // Example: subs S1 and S2 of main M, then the end, post S1, S2 and one synthesised
            // node M. If M itself was listed, no node is made.
            repeated = !pending.listedMains.insert(std::string(FieldText(event.code))).second;
        }
        const std::string main(FieldText(event.mainCode));
        auto& seen = pending.mainAccounts;
        // mainAccounts keeps each main code once, in first-seen order, which is the order the
        // nodes are posted in.
        if (!main.empty() && std::find(seen.begin(), seen.end(), main) == seen.end()) {
            seen.push_back(main);
        }
        if (!main.empty()) {
            // mainCodes_ and mainOfSub_ belong to the session and outlive this request.
            mainCodes_.insert(main);
        }
        if (event.number != 0) {
            mainOfSub_[std::string(FieldText(event.code))] = main;
        }
    });
    // An unknown request posts nothing, not even the end marker.
    if (!known) {
        return;
    }
    if (pGroupAccount != nullptr && !repeated) {
        poster_.PostCopy(BRIDGE_EV_GROUP_ACCOUNT, 0, event);
    }
    if (bIsLast) {
        Pending pending;
        // The copy taken here holds both lists as they stand after the last piece.
        if (!FindPending(nRequestID, true, &pending)) {
            return;
        }
        for (const std::string& main : pending.mainAccounts) {
            if (pending.listedMains.count(main) != 0) {
                continue;
            }
            AccountEvent node;
            // Zeroing leaves number 0, so the node goes out as a main account.
            std::memset(&node, 0, sizeof node);
            CopyText(node.code, main);
            CopyText(node.mainCode, main);
            CopyText(node.name, main);  // named by the main-account answers
            poster_.PostCopy(BRIDGE_EV_GROUP_ACCOUNT, 0, node);
        }
        // The end marker follows the synthesised nodes, so the kernel has every node before it.
        poster_.PostEnd(BRIDGE_EV_GROUP_ACCOUNT);
    }
}

void TraderSession::OnRspQryMainAccounts(CThostFtdcMainAccountField* pMainAccount,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                         bool bIsLast) {
    AnswerList(nRequestID, pRspInfo, bIsLast, pMainAccount, BRIDGE_EV_MAIN_ACCOUNT,
               [&](const CThostFtdcMainAccountField& source, const Pending&) {
                   AccountEvent event;
                   ToMainAccountEvent(source, &event);
                   poster_.PostCopy(BRIDGE_EV_MAIN_ACCOUNT, 0, event);
               });
}

void TraderSession::OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
    AnswerList(nRequestID, pRspInfo, bIsLast, pOrder, BRIDGE_EV_ORDER,
               [&](const CThostFtdcOrderField& source, const Pending& pending) {
                   // An account without records is answered with one blank record.
                   if (source.InstrumentID[0] == '\0') {
                       return;
                   }
                   OrderRecord order;
                   ToOrderRecord(source, &order);
                   // The queried account's header replaces the converted one before NumberOrder
                   // sees the record.
                   order.account = pending.account.header;
                   NumberOrder(source, &order);
                   poster_.PostCopy(BRIDGE_EV_ORDER, 0, order);
               });
}

void TraderSession::OnRspQryTrade(CThostFtdcTradeField* pTrade, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
    AnswerList(nRequestID, pRspInfo, bIsLast, pTrade, BRIDGE_EV_TRADE,
               [&](const CThostFtdcTradeField& source, const Pending& pending) {
                   // Blank record of an account without trades, as for orders.
                   if (source.InstrumentID[0] == '\0') {
                       return;
                   }
                   TradeRecord trade;
                   // tradeSequence_ counts across every trade answer of the session and advances
                   // only for non-blank trades.
                   ToTradeRecord(source, ++tradeSequence_, &trade);
                   trade.account = pending.account.header;
                   NumberTrade(source, &trade);
                   poster_.PostCopy(BRIDGE_EV_TRADE, 0, trade);
               });
}

void TraderSession::OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* pInvestorPosition,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                             bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    // Positions are gathered in the pending entry and combined by positions.Events only when the
    // answer ends; blank records are left out.
    if (pInvestorPosition != nullptr && pInvestorPosition->InstrumentID[0] != '\0') {
        WithPending(nRequestID,
                    [&](Pending& pending) { pending.positions.Add(*pInvestorPosition); });
    }
    if (!bIsLast) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, true, &pending)) {
        return;
    }
    for (const PositionEvent& event : pending.positions.Events(pending.account.header)) {
        // A single-position query posts only the events of its direction and hedge, possibly none,
        // and no end marker. Only the full query ends with the BRIDGE_EV_POSITION end.
        if (pending.kind == BRIDGE_EV_SINGLE_POSITION &&
            (event.direction != pending.direction || event.hedge != pending.hedge)) {
            continue;
        }
        poster_.PostCopy(pending.kind, 0, event);
    }
    if (pending.kind == BRIDGE_EV_POSITION) {
        poster_.PostEnd(BRIDGE_EV_POSITION);
    }
}

void TraderSession::OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                           bool bIsLast) {
    AnswerList(nRequestID, pRspInfo, bIsLast, pTradingAccount, BRIDGE_EV_FUNDS,
               [&](const CThostFtdcTradingAccountField& source, const Pending& pending) {
                   // The end marker comes from AnswerList; PostFunds posts the record itself.
                   PostFunds(source, pending.account.header);
               });
}

void TraderSession::PostFunds(const CThostFtdcTradingAccountField& source,
                              const AccountHeader& account) {
    FundsRecord funds;
    ToFundsRecord(source, account, &funds);
    // The temporary file is written before the record is built. When that fails, path is empty and
    // the record starts with a lone NUL.
    const std::string path = WriteTempFile("qbf", FundsText(source), kLongPathLength);
    // The path, its NUL, then the record right behind it.
    const size_t size = path.size() + 1 + sizeof funds;
    // Example: a 20-character path takes 21 bytes with its NUL, and funds starts at offset 21 of
    // the zeroed block.
    auto* record = static_cast<char*>(AllocRecord(size));
    if (record == nullptr) {
        std::remove(path.c_str());
        // On allocation failure the temporary file is removed, and the sink gets the funds event
        // with 1 and no record, bypassing poster_.
        sink_.Post(BRIDGE_EV_FUNDS, 1, nullptr);
        return;
    }
    std::memcpy(record, path.c_str(), path.size() + 1);
    std::memcpy(record + path.size() + 1, &funds, sizeof funds);
    // When posting fails the temporary file is removed; an empty path has no file to remove.
    if (!poster_.PostOwned(BRIDGE_EV_FUNDS, 0, record) && !path.empty()) {
        std::remove(path.c_str());
    }
}

// For queries answered by one record, answered marks that a record came in an earlier piece, so a
// closing piece without a record is not a failure. Example: (record, not last) then (null, last)
// posts one record. (null, last) alone calls FailWithoutRecord. (record, last) posts its record
// with no check.
template <typename Record, typename Post>
void TraderSession::AnswerOneRecord(int requestId, CThostFtdcRspInfoField* info, bool last,
                                    const Record* record, Post post) {
    if (stopping_ || HandleFailure(requestId, info)) {
        return;
    }
    Pending pending;
    if (!FindPending(requestId, last, &pending)) {
        return;
    }
    if (record != nullptr) {
        if (!last) {
            // Set only on a non-last piece, since the last piece ends the request and its own
            // record is posted right below.
            WithPending(requestId, [](Pending& entry) { entry.answered = true; });
        }
        post(*record, pending);
    } else if (last && !pending.answered) {
        FailWithoutRecord(pending);
    }
}

void TraderSession::OnRspQryInstrumentMarginRate(
    CThostFtdcInstrumentMarginRateField* pInstrumentMarginRate, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    AnswerOneRecord(nRequestID, pRspInfo, bIsLast, pInstrumentMarginRate,
                    [&](const CThostFtdcInstrumentMarginRateField& rate, const Pending& pending) {
                        MarginRateEvent event;
                        ToMarginRateEvent(rate, pending.account.header, &event);
                        poster_.PostCopy(BRIDGE_EV_MARGIN_RATE, 0, event);
                    });
}

void TraderSession::OnRspQryInstrumentCommissionRate(
    CThostFtdcInstrumentCommissionRateField* pInstrumentCommissionRate,
    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    AnswerOneRecord(
        nRequestID, pRspInfo, bIsLast, pInstrumentCommissionRate,
        [&](const CThostFtdcInstrumentCommissionRateField& rate, const Pending& pending) {
            CommissionRateEvent event;
            ToCommissionRateEvent(rate, pending.account.header, &event);
            poster_.PostCopy(BRIDGE_EV_COMMISSION_RATE, 0, event);
        });
}

void TraderSession::OnRspQueryMaxOrderVolume(
    CThostFtdcQueryMaxOrderVolumeField* pQueryMaxOrderVolume, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    AnswerOneRecord(nRequestID, pRspInfo, bIsLast, pQueryMaxOrderVolume,
                    [&](const CThostFtdcQueryMaxOrderVolumeField& limits, const Pending& pending) {
                        MaxVolumeEvent event;
                        ToMaxVolumeEvent(limits, pending.account.header, &event);
                        poster_.PostCopy(BRIDGE_EV_MAX_VOLUME, 0, event);
                    });
}

void TraderSession::OnRspQryBrokerTradingParams(
    CThostFtdcBrokerTradingParamsField* pBrokerTradingParams, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    AnswerOneRecord(nRequestID, pRspInfo, bIsLast, pBrokerTradingParams,
                    [&](const CThostFtdcBrokerTradingParamsField& params, const Pending&) {
                        TradingParamsEvent event;
                        ToTradingParams(params, &event);
                        poster_.PostCopy(BRIDGE_EV_TRADING_PARAMS, 0, event);
                    });
}

void TraderSession::OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                       bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    // Looked up with false for every piece, record or not. Only the last piece repeats the lookup
    // with true, after the rates are gathered.
    if (!FindPending(nRequestID, false, &pending)) {
        return;
    }
    if (pInstrument != nullptr) {
        // The library answers in its per-account contract layout.
        const auto* contract = reinterpret_cast<const CThostFtdcContractField*>(pInstrument);
        ContractEvent event;
        ToContractEvent(*contract, pending.account.header, &event);
        // Each instrument's rate list is collected in the pending entry and reaches the rate
        // sections only when the answer ends.
        WithPending(nRequestID, [&](Pending& entry) {
            entry.rates.emplace_back(std::string(FieldText(contract->InstrumentID)),
                                     RateListOf(*contract));
        });
        // Each contract is posted as it arrives, before the answer ends.
        poster_.PostCopy(BRIDGE_EV_CONTRACT, 0, event);
    }
    if (bIsLast && FindPending(nRequestID, true, &pending)) {
        // The rates are kept before the closing contract event is posted.
        KeepRates(pending);
        ContractEvent end;
        ToContractEnd(pending.account.header, &end);
        poster_.PostCopy(BRIDGE_EV_CONTRACT, 0, end);
    }
}

void TraderSession::KeepRates(const Pending& pending) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The section name is "c", the account flag, then the investor id; a later answer overwrites
    // an instrument's line in it.
    auto& section =
        rateSections_["c" + std::string(1, pending.account.flag) + pending.account.investorId];
    for (const auto& rate : pending.rates) {
        section[rate.first] = rate.second;
    }
    // FlushRateFile rewrites param.dat only while this flag is set.
    rateFileStale_ = true;
}

void TraderSession::FlushRateFile() {
    // The library answers rate queries from "param.dat" in its flow directory:
    // section "c<flag><investor>", one line per instrument. Written once before
    // the rate queries rather than once per account's contracts: the file holds
    // every account, so writing it per answer grew with the square of the desk.
    std::string text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!rateFileStale_) {
            return;
        }
        // Cleared before the text is built, so rates kept during the write set it again and a
        // later flush picks them up.
        rateFileStale_ = false;
        for (const auto& entry : rateSections_) {
            // The text is built under mutex_ from the kept sections; the file itself is written
            // after the lock is released.
            text.append("[").append(entry.first).append("]\r\n");
            for (const auto& line : entry.second) {
                text.append(line.first).append("=").append(line.second).append("\r\n");
            }
        }
    }
    if (!ReplaceFileContent(config_.flowPath + "param.dat", text)) {
        std::lock_guard<std::mutex> lock(mutex_);
        rateFileStale_ = true;  // the next rate query tries again
    }
}

// Serves two kinds of request. A kernel quote query gets every record and an end marker. A poll
// gets only changed subscribed quotes and no marker.
void TraderSession::OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                            bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending)) {
        return;
    }
    if (pDepthMarketData != nullptr) {
        QuoteRecord quote;
        ToQuoteRecord(*pDepthMarketData, &quote);
        // Update runs for both kinds, so the last quote is stored even when it goes out as a query
        // answer.
        const bool changed = quotes_.Update(quote);
        // A quote query answers with each record as BRIDGE_EV_QUOTE, whether or not it changed.
        if (!pending.quotePoll) {
            poster_.PostCopy(BRIDGE_EV_QUOTE, 0, quote);
        } else if (changed) {
            poster_.PostCopy(BRIDGE_EV_QUOTE_PUSH, 0, quote);
        }
    }
    if (bIsLast) {
        // A poll posts no end marker; its last piece only lowers pollsOutstanding_.
        if (pending.quotePoll) {
            std::lock_guard<std::mutex> lock(mutex_);
            --pollsOutstanding_;
        } else {
            poster_.PostEnd(BRIDGE_EV_QUOTE);
        }
    }
}

void TraderSession::OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                           bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    if (pSettlementInfo != nullptr) {
        WithPending(nRequestID, [&](Pending& pending) {
            // Pieces of the statement are joined in arrival order with nothing between them.
            pending.text.append(FieldText(pSettlementInfo->Content));
        });
    }
    if (!bIsLast) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, true, &pending)) {
        return;
    }
    // The whole statement goes to a temporary file with prefix "qs", its path bounded by
    // kShortPathLength; the event carries that path in its text field.
    const std::string path = WriteTempFile("qs", pending.text, kShortPathLength);
    if (path.empty()) {
        // No file means no event: the request fails with the file-failed text.
        PostFailure(pending, texts::kFileFailedText);
        return;
    }
    SettlementEvent event;
    std::memset(&event, 0, sizeof event);
    CopyText(event.text, path);
    // accountId comes from the pending request, not from the statement.
    event.accountId = pending.accountId;
    if (!poster_.PostCopy(BRIDGE_EV_SETTLEMENT, 0, event)) {
        // If posting fails no one will read the file, so it is removed.
        std::remove(path.c_str());
    }
}

void TraderSession::OnRspQryInvestorPositionDetail(
    CThostFtdcInvestorPositionDetailField* pInvestorPositionDetail,
    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    AnswerList(nRequestID, pRspInfo, bIsLast, pInvestorPositionDetail, BRIDGE_EV_DETAIL,
               [&](const CThostFtdcInvestorPositionDetailField& source, const Pending& pending) {
                   // Blank records of accounts without details are skipped, here and in the
                   // combined details below.
                   if (source.InstrumentID[0] == '\0') {
                       return;
                   }
                   PositionDetailRecord detail;
                   ToDetailRecord(source, pending.account.header, &detail);
                   poster_.PostCopy(BRIDGE_EV_DETAIL, 0, detail);
               });
}

void TraderSession::OnRspQryInvestorPositionCombineDetail(
    CThostFtdcInvestorPositionCombineDetailField* pInvestorPositionCombineDetail,
    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    AnswerList(
        nRequestID, pRspInfo, bIsLast, pInvestorPositionCombineDetail, BRIDGE_EV_COMBINED_DETAIL,
        [&](const CThostFtdcInvestorPositionCombineDetailField& source, const Pending& pending) {
            if (source.InstrumentID[0] == '\0') {
                return;
            }
            PositionDetailRecord detail;
            // Combined details use the same record type under their own event kind; the end marker
            // again comes from AnswerList.
            ToCombinedDetailRecord(source, pending.account.header, &detail);
            poster_.PostCopy(BRIDGE_EV_COMBINED_DETAIL, 0, detail);
        });
}

}  // namespace tradebridge
