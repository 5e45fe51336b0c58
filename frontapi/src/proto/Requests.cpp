// Request texts of the sent operations. Formats are kept exactly as the server
// reads them; every value goes in as the caller gave it, except the cuts of the
// login and password texts and the defaults of unset order codes.
#include "proto/Requests.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Fields.h"
#include "GbkText.h"

namespace frontapi {
namespace {

#if defined(__GNUC__)
// Lets GCC and Clang check each format string against its arguments at compile time; elsewhere it
// expands to nothing.
#define FRONTAPI_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define FRONTAPI_PRINTF(f, a)
#endif

// Formats into buf; -1 when the text (with its NUL) does not fit. A %c of a NUL
// character code would put a NUL inside the text and end the record early on
// the server, so such bytes are dropped, leaving their field empty.
int Format(char* buf, size_t size, const char* format, ...) FRONTAPI_PRINTF(3, 4);

int Format(char* buf, size_t size, const char* format, ...) {
    if (buf == nullptr || size == 0) {
        return -1;
    }
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buf, size, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have, so n equal to size means the NUL did
    // not fit: a 256-byte buffer holds at most 255 characters. The partial text is cleared, so a
    // caller that ignores -1 sees an empty text.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        buf[0] = '\0';
        return -1;
    }
    // Compacts in place, dropping NULs written by %c; the returned length can therefore be smaller
    // than n, and it excludes the terminator.
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (buf[i] != '\0') {
            buf[kept++] = buf[i];
        }
    }
    buf[kept] = '\0';
    return kept;
}

// A text member copied with a guaranteed NUL, so a member filled to its last
// byte is read no further than its declared size.
template <size_t N>
struct Bounded {
    // One byte more than the member, so a member using all N bytes still gets its terminator.
    char value[N + 1];
};

// strnlen stops at N, so an unterminated member copies exactly N bytes. The copy is returned by
// value; the temporary lives until the end of the full expression, so passing .value straight into
// Format is valid.
template <size_t N>
Bounded<N> Str(const char (&member)[N]) {
    Bounded<N> out;
    size_t length = strnlen(member, N);
    std::memcpy(out.value, member, length);
    out.value[length] = '\0';
    return out;
}

// UserID is sent empty when it names the investor itself.
template <size_t U, size_t I>
Bounded<U> UserUnlessInvestor(const char (&userID)[U], const char (&investorID)[I]) {
    Bounded<U> user = Str(userID);
    // Both sides are bounded copies, so neither member is read past its declared size.
    if (std::strcmp(user.value, Str(investorID).value) == 0) {
        user.value[0] = '\0';
    }
    return user;
}

// Cuts a caller's text at its first '|' or '\'' (writing the NUL into the
// caller's record). A GBK double-byte character is skipped as a unit, as the
// server's field reader does, so its trail byte is never taken for a '|'.
template <size_t N>
void CutAtSeparator(char (&member)[N]) {
    // Scans at most N bytes and stops at the first NUL; a member without '|' or '\'' is left
    // unchanged.
    const std::string_view text(member, N);
    for (size_t i = 0; i < N && member[i] != '\0'; i += gbk::UnitLength(text, i)) {
        if (member[i] == '|' || member[i] == '\'') {
            member[i] = '\0';
            return;
        }
    }
}

// Used for order codes a caller left zeroed: a NUL code sends the fallback instead of an empty
// field.
char OrDefault(char code, char fallback) {
    return code == '\0' ? fallback : code;
}

}  // namespace

char RequestDirectionCode(char direction) {
    return direction == '0' ? '0' : '1';
}

char RequestOffsetCode(char offset) {
    switch (offset) {
        case '3':
            return '2';
        case '4':
        case '1':
            return '1';
        default:
            return '0';
    }
}

char RequestHedgeCode(char hedge) {
    return hedge == '2' || hedge == '3' ? hedge : '1';
}

// A null request returns -1 before anything is cut. The cuts change the caller's record before
// formatting, so they remain even when Format returns -1; UserID is not cut.
int BuildUserLogin(const RequestContext& context, CThostFtdcReqUserLoginField* request,
                   int requestID, char* buf, size_t size) {
    if (request == nullptr) {
        return -1;
    }
    CutAtSeparator(request->Password);
    CutAtSeparator(request->UserProductInfo);
    return Format(buf, size, "R|%s|%i|6011|5|%c|%s|%s|%s|", context.macText, requestID, '1',
                  Str(request->UserID).value, Str(request->Password).value,
                  Str(request->UserProductInfo).value);
}

// AccountFlag is printed twice, before UserID and as the last field; a NUL flag empties both
// fields.
int BuildUserPasswordUpdate(const RequestContext& context,
                            CThostFtdcUserPasswordUpdateField* request, int requestID, char* buf,
                            size_t size) {
    if (request == nullptr) {
        return -1;
    }
    CutAtSeparator(request->OldPassword);
    CutAtSeparator(request->NewPassword);
    return Format(buf, size, "R|%s|%i|6023||%c|%s|%s|%s|%c|", context.macText, requestID,
                  request->AccountFlag, Str(request->UserID).value, Str(request->OldPassword).value,
                  Str(request->NewPassword).value, request->AccountFlag);
}

// The account flag is fixed at '1', and the field after UserID is always empty.
int BuildUserLogout(const RequestContext& context, const CThostFtdcUserLogoutField& request,
                    int requestID, char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|6061||%c|%s||", context.macText, requestID, '1',
                  Str(request.UserID).value);
}

int BuildTradingAccountPasswordUpdate(const RequestContext& context,
                                      const CThostFtdcTradingAccountPasswordUpdateField& request,
                                      int requestID, char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|6024||%c|%s|%s|%s|%c|", context.macText, requestID,
                  request.AccountFlag, Str(request.AccountID).value, Str(request.OldPassword).value,
                  Str(request.NewPassword).value, request.AccountFlag);
}

// The account flag is fixed at '0', and the "" arguments are fields always sent empty. Only the
// first element of the combined offset and hedge flags is sent. Unset codes take defaults: price
// type '2', force close '0', time condition '3', volume condition '1', contingent condition '1'.
// Prices use three decimals, so 3500.5 goes out as 3500.500. The tick count is sent as a signed
// int.
int BuildOrderInsert(const RequestContext& context, const CThostFtdcInputOrderField& request,
                     int requestID, char* buf, size_t size) {
    return Format(
        buf, size,
        "R|%s|%i|6021||%c|%s|%s|%s|%s|%s|%s|%c|%c|%c|%i|%c|%.3f|%i|%c|%i|%s|%s|%c|%s|%"
        "c|%i|%c|%.3f|%i|",
        context.macText, requestID, '0', Str(request.InvestorID).value, "",
        UserUnlessInvestor(request.UserID, request.InvestorID).value, Str(request.OrderRef).value,
        "", Str(request.InstrumentID).value, RequestDirectionCode(request.Direction),
        RequestOffsetCode(request.CombOffsetFlag[0]), RequestHedgeCode(request.CombHedgeFlag[0]),
        request.VolumeTotalOriginal, OrDefault(request.OrderPriceType, '2'), request.LimitPrice,
        request.RequestID, OrDefault(request.ForceCloseReason, '0'),
        static_cast<int>(context.tickCount), "", "", OrDefault(request.TimeCondition, '3'),
        Str(request.GTDDate).value, OrDefault(request.VolumeCondition, '1'), request.MinVolume,
        OrDefault(request.ContingentCondition, '1'), request.StopPrice, request.IsSwapOrder);
}

// No defaults are applied here: every code goes through the Request...Code mappings. Price uses
// three decimals and both commissions two, so 1.5 goes out as 1.50.
int BuildOrderPatch(const RequestContext& context, const CThostFtdcInputPatchOrderField& request,
                    int requestID, char* buf, size_t size) {
    return Format(
        buf, size, "R|%s|%i|4053||%c|%s|%s|%s|%s|%s|%s|%c|%c|%c|%i|%.3f|%i|%.2f|%.2f|%i|%s|%s|",
        context.macText, requestID, '0', Str(request.InvestorID).value, "",
        UserUnlessInvestor(request.UserID, request.InvestorID).value, Str(request.OrderRef).value,
        "", Str(request.InstrumentID).value, RequestDirectionCode(request.Direction),
        RequestOffsetCode(request.CombOffsetFlag[0]), RequestHedgeCode(request.CombHedgeFlag[0]),
        request.Volume, request.Price, request.ExtraParam, request.BaseCommission,
        request.ExtraCommission, static_cast<int>(context.tickCount), "", "");
}

// ActionFlag is sent as given, so a NUL flag leaves its field empty. FrontID, SessionID and
// OrderRef go out together with ExchangeID and OrderSysID.
int BuildOrderAction(const RequestContext& context, const CThostFtdcInputOrderActionField& request,
                     int requestID, char* buf, size_t size) {
    return Format(buf, size,
                  "R|%s|%i|6022||%c|%s|%s|%s|%c|%s|%i|%i|%s|%s|%s|%i|%.3f|%s|%i|%i|%s|%s|",
                  context.macText, requestID, '0', Str(request.InvestorID).value, "",
                  UserUnlessInvestor(request.UserID, request.InvestorID).value, request.ActionFlag,
                  "", request.FrontID, request.SessionID, Str(request.OrderRef).value,
                  Str(request.ExchangeID).value, Str(request.OrderSysID).value,
                  request.VolumeChange, request.LimitPrice, Str(request.InstrumentID).value,
                  request.RequestID, request.OrderActionRef, "", "");
}

int BuildQueryMaxOrderVolume(const RequestContext& context,
                             const CThostFtdcQueryMaxOrderVolumeField& request, int requestID,
                             char* buf, size_t size) {
    // Between the instrument and the direction code it always sends a fixed '1' and a zero price,
    // printed as 0.000.
    return Format(buf, size, "R|%s|%i|6044||%c|%s|%s|%s|%s|%c|%.3f|%c|%c|%c|", context.macText,
                  requestID, '0', Str(request.InvestorID).value, "", "",
                  Str(request.InstrumentID).value, '1', 0.0,
                  RequestDirectionCode(request.Direction), RequestOffsetCode(request.OffsetFlag),
                  RequestHedgeCode(request.HedgeFlag));
}

// These three group queries take no caller record: the user and scope come from the login context,
// and they differ only in function code.
int BuildQryGroups(const RequestContext& context, int requestID, char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|4050||%c|%s|%s|%s|", context.macText, requestID, '1',
                  context.loginUserID, "", context.loginScope);
}

int BuildQryGroupAccounts(const RequestContext& context, int requestID, char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|4051||%c|%s|%s|%s|", context.macText, requestID, '1',
                  context.loginUserID, "", context.loginScope);
}

int BuildQryMainAccounts(const RequestContext& context, int requestID, char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|4052||%c|%s|%s|%s|", context.macText, requestID, '1',
                  context.loginUserID, "", context.loginScope);
}

int BuildQryOrder(const RequestContext& context, const CThostFtdcQryOrderField& request,
                  int requestID, char* buf, size_t size) {
    // The caller's AccountFlag is sent as given; a NUL flag leaves the field empty.
    return Format(buf, size, "R|%s|%i|6019||%c|%s|%s|%s|%s|%s|%s|%s|", context.macText, requestID,
                  request.AccountFlag, Str(request.InvestorID).value, "",
                  Str(request.ExchangeID).value, Str(request.InstrumentID).value,
                  Str(request.OrderSysID).value, Str(request.InsertTimeStart).value,
                  Str(request.InsertTimeEnd).value);
}

int BuildQryTrade(const RequestContext& context, const CThostFtdcQryTradeField& request,
                  int requestID, char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|6013||%c|%s|%s|%s|%s|%s|%s|%s|", context.macText, requestID,
                  request.AccountFlag, Str(request.InvestorID).value, "",
                  Str(request.ExchangeID).value, Str(request.InstrumentID).value,
                  Str(request.TradeID).value, Str(request.TradeTimeStart).value,
                  Str(request.TradeTimeEnd).value);
}

int BuildQryInvestorPosition(const RequestContext& context,
                             const CThostFtdcQryInvestorPositionField& request, int requestID,
                             char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|6014||%c|%s|%s|%s|%s|", context.macText, requestID,
                  request.AccountFlag, Str(request.InvestorID).value, "", "",
                  Str(request.InstrumentID).value);
}

int BuildQryTradingAccount(const RequestContext& context,
                           const CThostFtdcQryTradingAccountField& request, int requestID,
                           char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|6012||%c|%s|%s|", context.macText, requestID,
                  request.AccountFlag, Str(request.InvestorID).value, "");
}

int BuildQryExchange(const RequestContext& context, const CThostFtdcQryExchangeField& request,
                     int requestID, char* buf, size_t size) {
    // The user comes from the login context with a fixed flag '1', and only ExchangeID is taken
    // from the caller's record.
    return Format(buf, size, "R|%s|%i|6038||%c|%s|%s|%s|", context.macText, requestID, '1',
                  context.loginUserID, "", Str(request.ExchangeID).value);
}

int BuildQryInstrument(const RequestContext& context, const CThostFtdcQryInstrumentField& request,
                       int requestID, char* buf, size_t size) {
    // AccountFlag is sent twice, after the account id and as the last field.
    return Format(buf, size, "R|%s|%i|6018||%c|%s|%s|%s|%s|%s|%c|", context.macText, requestID,
                  request.AccountFlag, Str(request.InvestorID).value, "",
                  Str(request.ExchangeID).value, Str(request.InstrumentID).value,
                  Str(request.ProductID).value, request.AccountFlag);
}

int BuildQryDepthMarketData(const RequestContext& context,
                            const CThostFtdcQryDepthMarketDataField& request, int requestID,
                            char* buf, size_t size) {
    // Only InstrumentID is taken from the caller's record; the user and the fixed flag '1' come
    // from the login context.
    return Format(buf, size, "R|%s|%i|6017||%c|%s|%s|%s|%s|", context.macText, requestID, '1',
                  context.loginUserID, "", "", Str(request.InstrumentID).value);
}

int BuildQrySettlementInfo(const RequestContext& context,
                           const CThostFtdcQrySettlementInfoField& request, int requestID,
                           char* buf, size_t size) {
    // A fixed 0 is sent between the empty field and TradingDay.
    return Format(buf, size, "R|%s|%i|6072||%c|%s|%s|%i|%s|", context.macText, requestID,
                  request.AccountFlag, Str(request.InvestorID).value, "", 0,
                  Str(request.TradingDay).value);
}

int BuildQryInvestorPositionDetail(const RequestContext& context,
                                   const CThostFtdcQryInvestorPositionDetailField& request,
                                   int requestID, char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|6035||%c|%s|%s|%s|%s|", context.macText, requestID,
                  request.AccountFlag, Str(request.InvestorID).value, "", "",
                  Str(request.InstrumentID).value);
}

int BuildQryInvestorPositionCombineDetail(
    const RequestContext& context, const CThostFtdcQryInvestorPositionCombineDetailField& request,
    int requestID, char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|6036||%c|%s|%s|%s|%s|", context.macText, requestID,
                  request.AccountFlag, Str(request.InvestorID).value, "", "",
                  Str(request.CombInstrumentID).value);
}

int BuildQryBrokerTradingParams(const RequestContext& context,
                                const CThostFtdcQryBrokerTradingParamsField& request, int requestID,
                                char* buf, size_t size) {
    return Format(buf, size, "R|%s|%i|6026||%c|%s|%s|", context.macText, requestID,
                  request.AccountFlag, Str(request.InvestorID).value, "");
}

}  // namespace frontapi
