#include "api/LocalTasks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "api/LocalTaskQueue.h"
#include "api/ParamFile.h"

namespace frontapi {

// "正确" (correct)
const char kTextCorrect[] = "\xd5\xfd\xc8\xb7";
// "暂不支持此功能" (this function is not supported yet)
const char kTextUnsupported[] = "\xd4\xdd\xb2\xbb\xd6\xa7\xb3\xd6\xb4\xcb\xb9\xa6\xc4\xdc";

namespace {

// Callers rely on these sizes: the whole record is copied into the queue.
static_assert(sizeof(CThostFtdcReqAuthenticateField) == 55, "record layout");
static_assert(sizeof(CThostFtdcParkedOrderField) == 296, "record layout");
static_assert(sizeof(CThostFtdcParkedOrderActionField) == 256, "record layout");
static_assert(sizeof(CThostFtdcSettlementInfoConfirmField) == 42, "record layout");
static_assert(sizeof(CThostFtdcRemoveParkedOrderField) == 37, "record layout");
static_assert(sizeof(CThostFtdcRemoveParkedOrderActionField) == 37, "record layout");
static_assert(sizeof(CThostFtdcQryTradingCodeField) == 45, "record layout");
static_assert(sizeof(CThostFtdcQryTransferBankField) == 9, "record layout");
static_assert(sizeof(CThostFtdcQryNoticeField) == 11, "record layout");
static_assert(sizeof(CThostFtdcQrySettlementInfoConfirmField) == 24, "record layout");
static_assert(sizeof(CThostFtdcQryCFMMCTradingAccountKeyField) == 24, "record layout");
static_assert(sizeof(CThostFtdcQryEWarrantOffsetField) == 64, "record layout");
static_assert(sizeof(CThostFtdcQryTransferSerialField) == 28, "record layout");
static_assert(sizeof(CThostFtdcQryAccountregisterField) == 28, "record layout");
static_assert(sizeof(CThostFtdcQryContractBankField) == 20, "record layout");
static_assert(sizeof(CThostFtdcQryParkedOrderField) == 64, "record layout");
static_assert(sizeof(CThostFtdcQryParkedOrderActionField) == 64, "record layout");
static_assert(sizeof(CThostFtdcQryTradingNoticeField) == 24, "record layout");
static_assert(sizeof(CThostFtdcQryBrokerTradingAlgosField) == 51, "record layout");
static_assert(sizeof(CThostFtdcReqTransferField) == 704, "record layout");
static_assert(sizeof(CThostFtdcReqQueryAccountField) == 524, "record layout");
static_assert(sizeof(CThostFtdcQryInvestorField) == 24, "record layout");
static_assert(sizeof(CThostFtdcQryInstrumentMarginRateField) == 57, "record layout");
static_assert(sizeof(CThostFtdcQryInstrumentCommissionRateField) == 56, "record layout");

struct LocalRequest {
    int type;
    size_t size;
};

constexpr LocalRequest kLocalRequests[] = {
    {kTaskAuthenticate, sizeof(CThostFtdcReqAuthenticateField)},
    {kTaskParkedOrderInsert, sizeof(CThostFtdcParkedOrderField)},
    {kTaskParkedOrderAction, sizeof(CThostFtdcParkedOrderActionField)},
    {kTaskSettlementInfoConfirm, sizeof(CThostFtdcSettlementInfoConfirmField)},
    {kTaskRemoveParkedOrder, sizeof(CThostFtdcRemoveParkedOrderField)},
    {kTaskRemoveParkedOrderAction, sizeof(CThostFtdcRemoveParkedOrderActionField)},
    {kTaskQryTradingCode, sizeof(CThostFtdcQryTradingCodeField)},
    {kTaskQryTransferBank, sizeof(CThostFtdcQryTransferBankField)},
    {kTaskQryNotice, sizeof(CThostFtdcQryNoticeField)},
    {kTaskQrySettlementInfoConfirm, sizeof(CThostFtdcQrySettlementInfoConfirmField)},
    {kTaskQryCFMMCTradingAccountKey, sizeof(CThostFtdcQryCFMMCTradingAccountKeyField)},
    {kTaskQryEWarrantOffset, sizeof(CThostFtdcQryEWarrantOffsetField)},
    {kTaskQryTransferSerial, sizeof(CThostFtdcQryTransferSerialField)},
    {kTaskQryAccountregister, sizeof(CThostFtdcQryAccountregisterField)},
    {kTaskQryContractBank, sizeof(CThostFtdcQryContractBankField)},
    {kTaskQryParkedOrder, sizeof(CThostFtdcQryParkedOrderField)},
    {kTaskQryParkedOrderAction, sizeof(CThostFtdcQryParkedOrderActionField)},
    {kTaskQryTradingNotice, sizeof(CThostFtdcQryTradingNoticeField)},
    {kTaskQryBrokerTradingAlgos, sizeof(CThostFtdcQryBrokerTradingAlgosField)},
    {kTaskFromBankToFutureByFuture, sizeof(CThostFtdcReqTransferField)},
    {kTaskFromFutureToBankByFuture, sizeof(CThostFtdcReqTransferField)},
    {kTaskQueryBankAccountMoneyByFuture, sizeof(CThostFtdcReqQueryAccountField)},
    {kTaskQryInvestor, sizeof(CThostFtdcQryInvestorField)},
    {kTaskQryInstrumentMarginRate, sizeof(CThostFtdcQryInstrumentMarginRateField)},
    {kTaskQryInstrumentCommissionRate, sizeof(CThostFtdcQryInstrumentCommissionRateField)},
};

const char* const kExchanges[] = {"SHFE", "DCE", "CZCE", "CFFEX", "INE"};
constexpr int kExchangeCount = sizeof kExchanges / sizeof kExchanges[0];

// The caller's record as a zeroed copy: the queue may hold fewer bytes than
// the record has, and the payload need not be aligned for it.
template <class Record>
Record RecordOf(const void* data, size_t length) {
    Record record;
    std::memset(&record, 0, sizeof record);
    if (data != nullptr) {
        std::memcpy(&record, data, length < sizeof record ? length : sizeof record);
    }
    return record;
}

// Copies a text member; the source need not be NUL-terminated.
template <size_t N, size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
    const size_t limit = (M < N ? M : N - 1);
    size_t length = 0;
    while (length < limit && from[length] != '\0') {
        ++length;
    }
    std::memcpy(to, from, length);
    to[length] = '\0';
}

template <size_t N>
void CopyString(char (&to)[N], const char* from) {
    size_t length = 0;
    while (length < N - 1 && from[length] != '\0') {
        ++length;
    }
    std::memcpy(to, from, length);
    to[length] = '\0';
}

CThostFtdcRspInfoField RspInfo(int errorID, const char* message) {
    CThostFtdcRspInfoField info;
    std::memset(&info, 0, sizeof info);
    info.ErrorID = errorID;
    CopyString(info.ErrorMsg, message);
    return info;
}

bool EqualNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a;
        char y = *b;
        if (x >= 'a' && x <= 'z') {
            x = static_cast<char>(x - 'a' + 'A');
        }
        if (y >= 'a' && y <= 'z') {
            y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y) {
            return false;
        }
        if (x == '\0') {
            return true;
        }
    }
}

// The InvestorID read as an integer (leading blanks, sign, digits), without
// its sign, in decimal.
template <size_t N>
void ClientIDOf(char (&to)[N], const char* investorID) {
    const long long value = std::strtoll(investorID, nullptr, 10);
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    char text[24];
    std::snprintf(text, sizeof text, "%llu", magnitude);
    CopyString(to, text);
}

void AnswerTradingCode(CThostFtdcTraderSpi* spi, int requestID, const void* data, size_t length) {
    const auto request = RecordOf<CThostFtdcQryTradingCodeField>(data, length);
    CThostFtdcRspInfoField info = RspInfo(0, kTextCorrect);
    CThostFtdcTradingCodeField code;
    std::memset(&code, 0, sizeof code);
    CopyText(code.BrokerID, request.BrokerID);
    CopyText(code.InvestorID, request.InvestorID);
    ClientIDOf(code.ClientID, code.InvestorID);
    code.IsActive = 1;
    code.ClientIDType = '1';

    if (request.ExchangeID[0] != '\0') {
        char wanted[sizeof request.ExchangeID];
        CopyText(wanted, request.ExchangeID);
        for (const char* exchange : kExchanges) {
            if (EqualNoCase(exchange, wanted)) {
                CopyString(code.ExchangeID, exchange);
                spi->OnRspQryTradingCode(&code, &info, requestID, true);
                return;
            }
        }
        spi->OnRspQryTradingCode(nullptr, &info, requestID, true);
        return;
    }
    for (int i = 0; i < kExchangeCount; ++i) {
        CopyString(code.ExchangeID, kExchanges[i]);
        CThostFtdcRspInfoField each = info;  // a callee may scribble on it
        spi->OnRspQryTradingCode(&code, &each, requestID, i == kExchangeCount - 1);
    }
}

void AnswerSettlementConfirmQuery(CThostFtdcTraderSpi* spi, int requestID, const void* data,
                                  size_t length) {
    const auto request = RecordOf<CThostFtdcQrySettlementInfoConfirmField>(data, length);
    CThostFtdcSettlementInfoConfirmField confirm;
    std::memset(&confirm, 0, sizeof confirm);
    CopyText(confirm.BrokerID, request.BrokerID);
    CopyText(confirm.InvestorID, request.InvestorID);

    const std::time_t now = std::time(nullptr);
    std::tm local;
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::snprintf(confirm.ConfirmDate, sizeof confirm.ConfirmDate, "%u%02u%02u",
                  static_cast<unsigned>(local.tm_year + 1900) % 10000u,
                  static_cast<unsigned>(local.tm_mon + 1) % 100u,
                  static_cast<unsigned>(local.tm_mday) % 100u);
    std::snprintf(confirm.ConfirmTime, sizeof confirm.ConfirmTime, "%02u:%02u:%02u",
                  static_cast<unsigned>(local.tm_hour) % 100u,
                  static_cast<unsigned>(local.tm_min) % 100u,
                  static_cast<unsigned>(local.tm_sec) % 100u);
    CThostFtdcRspInfoField info = RspInfo(0, kTextCorrect);
    spi->OnRspQrySettlementInfoConfirm(&confirm, &info, requestID, true);
}

std::string ParamFilePath(LocalTaskEnv& env) {
    const char* flowPath = env.FlowPath();
    return std::string(flowPath != nullptr ? flowPath : "") + "param.dat";
}

void AnswerMarginRate(LocalTaskEnv& env, CThostFtdcTraderSpi* spi, int requestID, const void* data,
                      size_t length) {
    const auto request = RecordOf<CThostFtdcQryInstrumentMarginRateField>(data, length);
    CThostFtdcInstrumentMarginRateField rate;
    std::memset(&rate, 0, sizeof rate);
    CopyText(rate.BrokerID, request.BrokerID);
    rate.AccountFlag = request.AccountFlag;
    CopyText(rate.InvestorID, request.InvestorID);
    CopyText(rate.InstrumentID, request.InstrumentID);
    rate.HedgeFlag = request.HedgeFlag;
    rate.InvestorRange = '1';

    // Four fields per hedge flag: speculation 1-4, arbitrage 5-8, hedge 9-12.
    int first = 0;
    switch (request.HedgeFlag) {
        case '1':
            first = 1;
            break;
        case '2':
            first = 5;
            break;
        case '3':
            first = 9;
            break;
        default:
            break;
    }
    if (first != 0) {
        char list[kRateListSize];
        ReadRateList(ParamFilePath(env).c_str(), rate.AccountFlag, rate.InvestorID,
                     rate.InstrumentID, list);
        rate.LongMarginRatioByMoney = RateField(list, first);
        rate.LongMarginRatioByVolume = RateField(list, first + 1);
        rate.ShortMarginRatioByMoney = RateField(list, first + 2);
        rate.ShortMarginRatioByVolume = RateField(list, first + 3);
    }
    spi->OnRspQryInstrumentMarginRate(&rate, nullptr, requestID, true);
}

void AnswerCommissionRate(LocalTaskEnv& env, CThostFtdcTraderSpi* spi, int requestID,
                          const void* data, size_t length) {
    const auto request = RecordOf<CThostFtdcQryInstrumentCommissionRateField>(data, length);
    CThostFtdcInstrumentCommissionRateField rate;
    std::memset(&rate, 0, sizeof rate);
    CopyText(rate.BrokerID, request.BrokerID);
    rate.AccountFlag = request.AccountFlag;
    CopyText(rate.InvestorID, request.InvestorID);
    CopyText(rate.InstrumentID, request.InstrumentID);
    rate.InvestorRange = '1';

    char list[kRateListSize];
    ReadRateList(ParamFilePath(env).c_str(), rate.AccountFlag, rate.InvestorID, rate.InstrumentID,
                 list);
    rate.OpenRatioByMoney = RateField(list, 19);
    rate.OpenRatioByVolume = RateField(list, 20);
    rate.CloseRatioByMoney = RateField(list, 21);
    rate.CloseRatioByVolume = RateField(list, 22);
    rate.CloseTodayRatioByMoney = RateField(list, 23);
    rate.CloseTodayRatioByVolume = RateField(list, 24);
    spi->OnRspQryInstrumentCommissionRate(&rate, nullptr, requestID, true);
}

// The caller's record comes back with an answer text.
template <class Record, class Callback>
void Echo(CThostFtdcTraderSpi* spi, Callback callback, int errorID, const char* message,
          int requestID, const void* data, size_t length) {
    Record record = RecordOf<Record>(data, length);
    CThostFtdcRspInfoField info = RspInfo(errorID, message);
    (spi->*callback)(&record, &info, requestID, true);
}

template <class Record, class Callback>
void Refuse(CThostFtdcTraderSpi* spi, Callback callback, int requestID, const void* data,
            size_t length) {
    Echo<Record>(spi, callback, -1, kTextUnsupported, requestID, data, length);
}

}  // namespace

size_t LocalRecordSize(int type) {
    for (const LocalRequest& request : kLocalRequests) {
        if (request.type == type) {
            return request.size;
        }
    }
    return 0;
}

int QueueLocalRequest(LocalTaskQueue& queue, int type, int requestID, const void* record) {
    const size_t size = LocalRecordSize(type);
    if (size == 0) {
        return -2;
    }
    return queue.Add(type, requestID, record, size) ? 0 : -2;
}

void AnswerLocalTask(LocalTaskEnv& env, const LocalTask& task) {
    AnswerLocalTask(env, task.type, task.requestID, task.Data(), task.length);
}

namespace {

void RaiseAnswer(LocalTaskEnv& env, CThostFtdcTraderSpi* spi, int type, int requestID,
                 const void* data, size_t length) {
    using Spi = CThostFtdcTraderSpi;
    switch (type) {
        case kTaskAuthenticate: {
            const auto request = RecordOf<CThostFtdcReqAuthenticateField>(data, length);
            CThostFtdcRspAuthenticateField answer;
            std::memset(&answer, 0, sizeof answer);
            CopyText(answer.BrokerID, request.BrokerID);
            CopyText(answer.UserID, request.UserID);
            CopyText(answer.UserProductInfo, request.UserProductInfo);
            CThostFtdcRspInfoField info = RspInfo(0, kTextCorrect);
            spi->OnRspAuthenticate(&answer, &info, requestID, true);
            break;
        }
        case kTaskParkedOrderInsert:
            Refuse<CThostFtdcParkedOrderField>(spi, &Spi::OnRspParkedOrderInsert, requestID, data,
                                               length);
            break;
        case kTaskParkedOrderAction:
            Refuse<CThostFtdcParkedOrderActionField>(spi, &Spi::OnRspParkedOrderAction, requestID,
                                                     data, length);
            break;
        case kTaskSettlementInfoConfirm:
            Echo<CThostFtdcSettlementInfoConfirmField>(spi, &Spi::OnRspSettlementInfoConfirm, 0,
                                                       kTextCorrect, requestID, data, length);
            break;
        case kTaskRemoveParkedOrder:
            Refuse<CThostFtdcRemoveParkedOrderField>(spi, &Spi::OnRspRemoveParkedOrder, requestID,
                                                     data, length);
            break;
        case kTaskRemoveParkedOrderAction:
            Refuse<CThostFtdcRemoveParkedOrderActionField>(spi, &Spi::OnRspRemoveParkedOrderAction,
                                                           requestID, data, length);
            break;
        case kTaskQryTradingCode:
            AnswerTradingCode(spi, requestID, data, length);
            break;
        case kTaskQryTransferBank:
            spi->OnRspQryTransferBank(nullptr, nullptr, requestID, true);
            break;
        case kTaskQryNotice:
            spi->OnRspQryNotice(nullptr, nullptr, requestID, true);
            break;
        case kTaskQrySettlementInfoConfirm:
            AnswerSettlementConfirmQuery(spi, requestID, data, length);
            break;
        case kTaskQryCFMMCTradingAccountKey:
            spi->OnRspQryCFMMCTradingAccountKey(nullptr, nullptr, requestID, true);
            break;
        case kTaskQryEWarrantOffset:
            spi->OnRspQryEWarrantOffset(nullptr, nullptr, requestID, true);
            break;
        case kTaskQryTransferSerial:
            spi->OnRspQryTransferSerial(nullptr, nullptr, requestID, true);
            break;
        case kTaskQryAccountregister:
            spi->OnRspQryAccountregister(nullptr, nullptr, requestID, true);
            break;
        case kTaskQryContractBank:
            spi->OnRspQryContractBank(nullptr, nullptr, requestID, true);
            break;
        case kTaskQryParkedOrder:
            spi->OnRspQryParkedOrder(nullptr, nullptr, requestID, true);
            break;
        case kTaskQryParkedOrderAction:
            spi->OnRspQryParkedOrderAction(nullptr, nullptr, requestID, true);
            break;
        case kTaskQryTradingNotice:
            spi->OnRspQryTradingNotice(nullptr, nullptr, requestID, true);
            break;
        case kTaskQryBrokerTradingAlgos: {
            const auto request = RecordOf<CThostFtdcQryBrokerTradingAlgosField>(data, length);
            CThostFtdcBrokerTradingAlgosField algos;
            std::memset(&algos, 0, sizeof algos);
            CopyText(algos.BrokerID, request.BrokerID);
            CopyText(algos.ExchangeID, request.ExchangeID);
            CopyText(algos.InstrumentID, request.InstrumentID);
            algos.HandlePositionAlgoID = '1';
            algos.FindMarginRateAlgoID = '1';
            algos.HandleTradingAccountAlgoID = '1';
            spi->OnRspQryBrokerTradingAlgos(&algos, nullptr, requestID, true);
            break;
        }
        case kTaskFromBankToFutureByFuture:
            Refuse<CThostFtdcReqTransferField>(spi, &Spi::OnRspFromBankToFutureByFuture, requestID,
                                               data, length);
            break;
        case kTaskFromFutureToBankByFuture:
            Refuse<CThostFtdcReqTransferField>(spi, &Spi::OnRspFromFutureToBankByFuture, requestID,
                                               data, length);
            break;
        case kTaskQueryBankAccountMoneyByFuture:
            Refuse<CThostFtdcReqQueryAccountField>(spi, &Spi::OnRspQueryBankAccountMoneyByFuture,
                                                   requestID, data, length);
            break;
        case kTaskQryInvestor: {
            const auto request = RecordOf<CThostFtdcQryInvestorField>(data, length);
            CThostFtdcInvestorField investor;
            std::memset(&investor, 0, sizeof investor);
            CopyText(investor.InvestorID, request.InvestorID);
            char name[16] = {};
            env.InvestorName(name);
            name[sizeof name - 1] = '\0';
            CopyText(investor.InvestorName, name);
            CThostFtdcRspInfoField info = RspInfo(0, "");
            spi->OnRspQryInvestor(&investor, &info, requestID, true);
            break;
        }
        case kTaskQryInstrumentMarginRate:
            AnswerMarginRate(env, spi, requestID, data, length);
            break;
        case kTaskQryInstrumentCommissionRate:
            AnswerCommissionRate(env, spi, requestID, data, length);
            break;
        default:
            break;  // the quit marker and unknown types have no answer
    }
}

}  // namespace

void AnswerLocalTask(LocalTaskEnv& env, int type, int requestID, const void* data, size_t length) {
    CThostFtdcTraderSpi* spi = env.Spi();
    if (spi == nullptr) {
        return;
    }
    RaiseAnswer(env, spi, type, requestID, data, length);
    env.SpiDone();
}

}  // namespace frontapi
