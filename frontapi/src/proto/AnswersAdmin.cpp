// Decoders of the login, logout, password, settlement, exchange, administrator
// and order-operation answers. Each builds its records on the stack for the one
// callback it raises.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "Fields.h"
#include "proto/AnswerFields.h"
#include "proto/Answers.h"
#include "proto/DecoderTable.h"

namespace frontapi {

using frontwire::FieldReader;

namespace {

// GBK texts of the service.
const char kTextCorrect[] = "\xD5\xFD\xC8\xB7";                         // "正确"
// OnLoginResult matches these refusal texts as substrings of ErrorMsg to decide between moving on
// to the next front and reporting the failure.
const char kTextWrongPassword[] = "\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3";   // "密码错误"
const char kTextLoginForbidden[] = "\xBD\xFB\xD6\xB9\xB5\xC7\xC2\xBC";  // "禁止登录"
const char kTextForwardFailed[] =
    "\xD7\xAA\xB7\xA2\xC3\xFC\xC1\xEE\xCA\xA7\xB0\xDC";  // "转发命令失败"

// Copied as it is into SystemName of every successful login record.
const char kSystemName[] = "VivudorOzuzoda";

// The start of every answer: fields 1 to 3 read, the reader at field 4.
struct Answer {
    // fields must stay declared before header: members are built in declaration order, so
    // ReadAnswerHeader reads from an already constructed reader.
    FieldReader fields;
    AnswerHeader header;
    explicit Answer(const char* record) : fields(record), header(ReadAnswerHeader(fields)) {}
};

// Builds the info passed with successful answers, whose record has no error fields.
CThostFtdcRspInfoField RspInfo(int errorID, const char* message) {
    CThostFtdcRspInfoField info{};
    info.ErrorID = errorID;
    CopyText(info.ErrorMsg, message);
    return info;
}

// An integer hhmmss as "hh:mm:ss".
void FormatClockTime(TThostFtdcTimeType& out, int hhmmss) {
    // A negative value becomes 00:00:00. 93005 gives "09:30:05", and digits above the sixth are
    // dropped, e.g. 1234567 gives "23:45:67". The output is bounded by the member's size.
    const unsigned value = hhmmss < 0 ? 0u : static_cast<unsigned>(hhmmss);
    std::snprintf(out, sizeof out, "%02u:%02u:%02u", value / 10000 % 100, value / 100 % 100,
                  value % 100);
}

void FormatLocalTime(TThostFtdcTimeType& out) {
    // Takes the clock time of this machine, not of the server, using the thread-safe conversion of
    // each platform.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    FormatClockTime(out, local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec);
}

// Substring test, so extra text around a known refusal still matches.
bool Contains(const char* text, const char* part) {
    return std::strstr(text, part) != nullptr;
}

}  // namespace

// Login (6011). A refusal for a wrong password, a barred login or a failed
// forward moves on to the next front unless this was the last one; the text is
// remembered so that the last front can report the first real reason instead
// of a forwarding failure.
int OnLoginResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    // Sized from the session member, so the later copy into the session always fits.
    char userID[sizeof(SessionState::loginUserID)];
    answer.fields.Text(userID, sizeof userID);
    SessionState* session = context.session;

    if (!ReadAnswerStatus(answer.fields)) {
        CThostFtdcRspInfoField info = ReadRspInfo(answer.fields);
        // A forward failure is told apart from the other two refusals because it must not replace
        // a reason that was already remembered.
        const bool forwardFailed = Contains(info.ErrorMsg, kTextForwardFailed);
        const bool tryNextFront = forwardFailed || Contains(info.ErrorMsg, kTextWrongPassword) ||
                                  Contains(info.ErrorMsg, kTextLoginForbidden);
        // Returning 0 without a callback asks the socket thread to rotate; the SPI hears only the
        // final outcome.
        if (tryNextFront && !context.isLastFront) {
            if (session != nullptr) {
                std::lock_guard<std::mutex> lock(session->mutex);
                // Keeps the first real reason, e.g. front 1 says wrong password and front 2 says
                // forward failed: the stored text stays "wrong password", but any later
                // non-forward refusal replaces it.
                if (!forwardFailed || session->loginFailureText[0] == '\0') {
                    CopyText(session->loginFailureText, info.ErrorMsg);
                }
            }
            return 0;
        }
        // On the last front, a forward failure is reported with the remembered text while keeping
        // this record's ErrorID.
        if (forwardFailed && session != nullptr) {
            std::lock_guard<std::mutex> lock(session->mutex);
            if (session->loginFailureText[0] != '\0') {
                CopyText(info.ErrorMsg, session->loginFailureText);
            }
        }
        if (context.spi != nullptr) {
            context.spi->OnRspUserLogin(nullptr, &info, answer.header.requestID,
                                        answer.header.isLast);
        }
        return 1;
    }

    CThostFtdcRspUserLoginField login{};
    char investorName[sizeof(SessionState::investorName)];
    char loginScope[sizeof(SessionState::loginScope)];
    answer.fields.Text(investorName, sizeof investorName);
    answer.fields.Text(loginScope, sizeof loginScope);
    ReadText(answer.fields, login.TradingDay);
    // One field between the trading day and FrontID is not used.
    answer.fields.Skip();
    login.FrontID = answer.fields.Int();
    login.SessionID = answer.fields.Int();
    FormatClockTime(login.SHFETime, answer.fields.Int());
    FormatClockTime(login.DCETime, answer.fields.Int());
    FormatClockTime(login.CZCETime, answer.fields.Int());
    FormatClockTime(login.FFEXTime, answer.fields.Int());
    // LoginTime is not in the record; it is the local clock at decoding time.
    FormatLocalTime(login.LoginTime);
    CopyText(login.UserID, userID);
    CopyText(login.SystemName, kSystemName);
    // MaxOrderRef is always "1".
    CopyText(login.MaxOrderRef, "1");

    // The session is updated before the callback, so the SPI's handler already sees the new login
    // state.
    if (session != nullptr) {
        std::lock_guard<std::mutex> lock(session->mutex);
        CopyText(session->loginUserID, userID);
        CopyText(session->investorName, investorName);
        CopyText(session->loginScope, loginScope);
        CopyText(session->tradingDay, login.TradingDay);
    }
    if (context.spi != nullptr) {
        CThostFtdcRspInfoField info = RspInfo(0, kTextCorrect);
        context.spi->OnRspUserLogin(&login, &info, answer.header.requestID, answer.header.isLast);
    }
    return 1;
}

// Logout (6061).
int OnLogoutResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    CThostFtdcUserLogoutField logout{};
    ReadText(answer.fields, logout.UserID);
    // Without an SPI, decoding stops after the user id.
    if (context.spi == nullptr) {
        return 1;
    }
    if (ReadAnswerStatus(answer.fields)) {
        CThostFtdcRspInfoField info = RspInfo(0, kTextCorrect);
        context.spi->OnRspUserLogout(&logout, &info, answer.header.requestID, answer.header.isLast);
    } else {
        CThostFtdcRspInfoField info = ReadRspInfo(answer.fields);
        // A failed logout passes a null record with the error.
        context.spi->OnRspUserLogout(nullptr, &info, answer.header.requestID, answer.header.isLast);
    }
    return 1;
}

// Password of the user (6023). The record names the account on failure too.
int OnModifyTradePasswordResult(const char* record, char flag, AnswerContext& context) {
    Answer answer(record);
    CThostFtdcUserPasswordUpdateField update{};
    // flag comes from the dispatcher and is copied into AccountFlag.
    update.AccountFlag = flag;
    ReadText(answer.fields, update.UserID);
    CThostFtdcRspInfoField info{};
    const bool ok = ReadAnswerStatus(answer.fields);
    if (ok) {
        ReadText(answer.fields, update.OldPassword);
        ReadText(answer.fields, update.NewPassword);
    } else {
        info = ReadRspInfo(answer.fields);
    }
    if (context.spi != nullptr) {
        // The record, with at least the user id, is passed in both cases, and the info only on
        // failure.
        context.spi->OnRspUserPasswordUpdate(&update, ok ? nullptr : &info, answer.header.requestID,
                                             answer.header.isLast);
    }
    return 1;
}

// Password of the funds account (6024).
int OnModifyFundPasswordResult(const char* record, char flag, AnswerContext& context) {
    Answer answer(record);
    CThostFtdcTradingAccountPasswordUpdateField update{};
    update.AccountFlag = flag;
    ReadText(answer.fields, update.AccountID);
    CThostFtdcRspInfoField info{};
    const bool ok = ReadAnswerStatus(answer.fields);
    if (ok) {
        // Overwrites the account read from field 4 with the one that follows the status.
        ReadText(answer.fields, update.AccountID);
        ReadText(answer.fields, update.OldPassword);
        ReadText(answer.fields, update.NewPassword);
    } else {
        info = ReadRspInfo(answer.fields);
    }
    if (context.spi != nullptr) {
        context.spi->OnRspTradingAccountPasswordUpdate(
            &update, ok ? nullptr : &info, answer.header.requestID, answer.header.isLast);
    }
    return 1;
}

// Settlement statement (6072): one piece of text per answer; the rest of the
// record after the status is the piece, separators included.
int OnQuerySettlementResult(const char* record, char flag, AnswerContext& context) {
    Answer answer(record);
    CThostFtdcSettlementInfoField settlement{};
    settlement.AccountFlag = flag;
    ReadText(answer.fields, settlement.InvestorID);
    CThostFtdcRspInfoField info{};
    const bool ok = ReadAnswerStatus(answer.fields);
    if (ok) {
        // The rest is truncated to Content's size at a whole GBK character.
        CopyText(settlement.Content, answer.fields.Rest());
    } else {
        info = ReadRspInfo(answer.fields);
    }
    if (context.spi != nullptr) {
        context.spi->OnRspQrySettlementInfo(&settlement, ok ? nullptr : &info,
                                            answer.header.requestID, answer.header.isLast);
    }
    return 1;
}

// Exchanges (6038).
int OnQueryExchangeResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    // Skips the account field; it is not used.
    answer.fields.Skip();
    if (context.spi == nullptr) {
        return 1;
    }
    if (!ReadAnswerStatus(answer.fields)) {
        CThostFtdcRspInfoField info = ReadRspInfo(answer.fields);
        context.spi->OnRspQryExchange(nullptr, &info, answer.header.requestID,
                                      answer.header.isLast);
        return 1;
    }
    CThostFtdcExchangeField exchange{};
    ReadText(answer.fields, exchange.ExchangeID);
    ReadText(answer.fields, exchange.ExchangeName);
    // ExchangeProperty is always '0'.
    exchange.ExchangeProperty = '0';
    // An answer with an empty ExchangeID passes a null record, e.g. a final answer that carries no
    // row.
    context.spi->OnRspQryExchange(exchange.ExchangeID[0] != '\0' ? &exchange : nullptr, nullptr,
                                  answer.header.requestID, answer.header.isLast);
    return 1;
}

// Groups (4050).
int OnQueryGroupResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    answer.fields.Skip();
    if (context.spi == nullptr) {
        return 1;
    }
    if (!ReadAnswerStatus(answer.fields)) {
        CThostFtdcRspInfoField info = ReadRspInfo(answer.fields);
        context.spi->OnRspQryGroups(nullptr, &info, answer.header.requestID, answer.header.isLast);
        return 1;
    }
    CThostFtdcGroupField group{};
    ReadText(answer.fields, group.GroupName);
    // One field between the group name and the group id is not used.
    answer.fields.Skip();
    ReadText(answer.fields, group.GroupID);
    context.spi->OnRspQryGroups(group.GroupName[0] != '\0' ? &group : nullptr, nullptr,
                                answer.header.requestID, answer.header.isLast);
    return 1;
}

// Sub-accounts with their groups (4051).
int OnQueryGroupAccountResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    answer.fields.Skip();
    if (context.spi == nullptr) {
        return 1;
    }
    if (!ReadAnswerStatus(answer.fields)) {
        CThostFtdcRspInfoField info = ReadRspInfo(answer.fields);
        context.spi->OnRspQryGroupAccounts(nullptr, &info, answer.header.requestID,
                                           answer.header.isLast);
        return 1;
    }
    CThostFtdcGroupAccountField account{};
    ReadText(answer.fields, account.InvestorID);
    ReadText(answer.fields, account.InvestorName);
    ReadText(answer.fields, account.GroupID);
    ReadText(answer.fields, account.MainAccountID);
    // First() takes the first character of the field as the flag.
    account.AccountFlag = answer.fields.First();
    ReadText(answer.fields, account.Remark);
    context.spi->OnRspQryGroupAccounts(account.InvestorID[0] != '\0' ? &account : nullptr, nullptr,
                                       answer.header.requestID, answer.header.isLast);
    return 1;
}

// Main accounts (4052).
int OnQueryMainAccountResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    answer.fields.Skip();
    if (context.spi == nullptr) {
        return 1;
    }
    if (!ReadAnswerStatus(answer.fields)) {
        CThostFtdcRspInfoField info = ReadRspInfo(answer.fields);
        context.spi->OnRspQryMainAccounts(nullptr, &info, answer.header.requestID,
                                          answer.header.isLast);
        return 1;
    }
    CThostFtdcMainAccountField account{};
    // AccountFlag is always '1' for main accounts.
    account.AccountFlag = '1';
    ReadText(answer.fields, account.AccountID);
    ReadText(answer.fields, account.AccountName);
    context.spi->OnRspQryMainAccounts(account.AccountID[0] != '\0' ? &account : nullptr, nullptr,
                                      answer.header.requestID, answer.header.isLast);
    return 1;
}

// Maximum order volume (6044): fields 6 and 7 are the volume on success and the
// error on failure; the request's instrument and codes follow either way.
int OnQueryMaxResult(const char* record, char flag, AnswerContext& context) {
    Answer answer(record);
    CThostFtdcQueryMaxOrderVolumeField query{};
    query.AccountFlag = flag;
    ReadText(answer.fields, query.InvestorID);
    CThostFtdcRspInfoField info{};
    // info stays zeroed on success, and it is passed either way, so a success arrives with ErrorID
    // 0.
    if (ReadAnswerStatus(answer.fields)) {
        query.MaxVolume = answer.fields.Int();
        // Skipping field 7 on success puts both paths at field 8 together.
        answer.fields.Skip();
    } else {
        info = ReadRspInfo(answer.fields);
    }
    answer.fields.Skip();
    ReadText(answer.fields, query.InstrumentID);
    query.Direction = DirectionFromService(answer.fields.First());
    query.OffsetFlag = OffsetFromService(answer.fields.First());
    query.HedgeFlag = HedgeFromService(answer.fields.First());
    if (context.spi != nullptr) {
        context.spi->OnRspQueryMaxOrderVolume(&query, &info, answer.header.requestID,
                                              answer.header.isLast);
    }
    return 1;
}

// Order insertion (6021): only a refusal is answered here; an accepted order is
// reported by the order notifications.
int OnOrderInsertResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    CThostFtdcInputOrderField order{};
    ReadText(answer.fields, order.InvestorID);
    CThostFtdcRspInfoField info{};
    if (ReadAnswerStatus(answer.fields)) {
        answer.fields.Skip();
    } else {
        info = ReadRspInfo(answer.fields);
    }
    // Success leaves ErrorID at 0 and raises no callback; a failure that carries ErrorID 0 is
    // dropped too.
    if (info.ErrorID == 0 || context.spi == nullptr) {
        return 1;
    }
    // Field 8 is not used; the request's echoed fields start at field 9.
    answer.fields.Skip();
    ReadText(answer.fields, order.InstrumentID);
    order.Direction = DirectionFromService(answer.fields.First());
    order.CombOffsetFlag[0] = OffsetFromService(answer.fields.First());
    order.CombHedgeFlag[0] = HedgeFromService(answer.fields.First());
    order.VolumeTotalOriginal = answer.fields.Int();
    order.LimitPrice = answer.fields.Double();
    order.OrderPriceType = PriceTypeFromService(answer.fields.First());
    order.RequestID = answer.fields.Int();
    // OrderRef is read raw, not trimmed, so it comes back as the server sent it.
    ReadRaw(answer.fields, order.OrderRef);
    ReadText(answer.fields, order.UserID);
    order.ForceCloseReason = answer.fields.First();
    order.TimeCondition = answer.fields.First();
    ReadText(answer.fields, order.GTDDate);
    order.VolumeCondition = answer.fields.First();
    order.MinVolume = answer.fields.Int();
    order.ContingentCondition = answer.fields.First();
    order.StopPrice = answer.fields.Double();
    order.IsSwapOrder = answer.fields.Int();
    context.spi->OnRspOrderInsert(&order, &info, answer.header.requestID, answer.header.isLast);
    return 1;
}

// Position correction (4053): always answered, laid out like 6021 up to the
// payload.
int OnOrderPatchResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    CThostFtdcInputPatchOrderField patch{};
    ReadText(answer.fields, patch.InvestorID);
    CThostFtdcRspInfoField info{};
    if (ReadAnswerStatus(answer.fields)) {
        answer.fields.Skip();
    } else {
        info = ReadRspInfo(answer.fields);
    }
    // Unlike 6021, the callback is raised on success too, with ErrorID 0.
    if (context.spi == nullptr) {
        return 1;
    }
    answer.fields.Skip();
    ReadText(answer.fields, patch.InstrumentID);
    patch.Direction = DirectionFromService(answer.fields.First());
    patch.CombOffsetFlag[0] = OffsetFromService(answer.fields.First());
    patch.CombHedgeFlag[0] = HedgeFromService(answer.fields.First());
    patch.Volume = answer.fields.Int();
    patch.Price = answer.fields.Double();
    patch.ExtraParam = answer.fields.Int();
    ReadRaw(answer.fields, patch.OrderRef);
    ReadText(answer.fields, patch.UserID);
    patch.BaseCommission = answer.fields.Double();
    patch.ExtraCommission = answer.fields.Double();
    context.spi->OnRspOrderPatch(&patch, &info, answer.header.requestID, answer.header.isLast);
    return 1;
}

// Order action (6022): only a refusal raises the callback.
int OnOrderActionResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    CThostFtdcInputOrderActionField action{};
    ReadText(answer.fields, action.InvestorID);
    CThostFtdcRspInfoField info{};
    // No field is skipped here: the echoed request starts right after the error fields, at field
    // 8.
    if (!ReadAnswerStatus(answer.fields)) {
        info = ReadRspInfo(answer.fields);
    }
    if (info.ErrorID == 0 || context.spi == nullptr) {
        return 1;
    }
    ReadText(answer.fields, action.ExchangeID);
    ReadText(answer.fields, action.InstrumentID);
    action.VolumeChange = answer.fields.Int();
    action.LimitPrice = answer.fields.Double();
    action.RequestID = answer.fields.Int();
    ReadRaw(answer.fields, action.OrderRef);
    ReadText(answer.fields, action.UserID);
    action.OrderActionRef = answer.fields.Int();
    action.FrontID = answer.fields.Int();
    action.SessionID = answer.fields.Int();
    ReadRaw(answer.fields, action.OrderSysID);
    action.ActionFlag = answer.fields.First();
    // With an empty user id, the investor id is used in its place.
    if (action.UserID[0] == '\0') {
        CopyText(action.UserID, action.InvestorID);
    }
    context.spi->OnRspOrderAction(&action, &info, answer.header.requestID, answer.header.isLast);
    return 1;
}

// Trading parameters (6026).
int OnQueryTradeParamsResult(const char* record, char /*flag*/, AnswerContext& context) {
    Answer answer(record);
    CThostFtdcBrokerTradingParamsField params{};
    ReadText(answer.fields, params.InvestorID);
    if (context.spi == nullptr) {
        return 1;
    }
    if (!ReadAnswerStatus(answer.fields)) {
        CThostFtdcRspInfoField info = ReadRspInfo(answer.fields);
        context.spi->OnRspQryBrokerTradingParams(nullptr, &info, answer.header.requestID,
                                                 answer.header.isLast);
        return 1;
    }
    // Three one-character fields, each taken by its first character.
    params.MarginPriceType = answer.fields.First();
    params.Algorithm = answer.fields.First();
    params.AvailIncludeCloseProfit = answer.fields.First();
    context.spi->OnRspQryBrokerTradingParams(&params, nullptr, answer.header.requestID,
                                             answer.header.isLast);
    return 1;
}

// Maps each function code to its decoder; each decoder receives the record, the account flag and
// the context. Entries are kept in ascending code order.
const DecoderEntry kAdminDecoders[] = {
    {4050, OnQueryGroupResult},
    {4051, OnQueryGroupAccountResult},
    {4052, OnQueryMainAccountResult},
    {4053, OnOrderPatchResult},
    {6011, OnLoginResult},
    {6021, OnOrderInsertResult},
    {6022, OnOrderActionResult},
    {6023, OnModifyTradePasswordResult},
    {6024, OnModifyFundPasswordResult},
    {6026, OnQueryTradeParamsResult},
    {6038, OnQueryExchangeResult},
    {6044, OnQueryMaxResult},
    {6061, OnLogoutResult},
    {6072, OnQuerySettlementResult},
};
// The entry count, computed from the array so that it follows any added entry.
const size_t kAdminDecoderCount = sizeof kAdminDecoders / sizeof kAdminDecoders[0];

}  // namespace frontapi
