/*
 * Declares the fixed-size records that the trader interface's requests and callbacks pass by
 * pointer. Each record is built from in-place NUL-terminated text arrays, single-character codes,
 * and int or double numbers typed in ThostFtdcUserApiDataType.h. Query records carry the filter
 * for a request, and the answer records carry the rows. Several request/answer pairs, such as
 * ReqTransfer/RspTransfer and ReqRepeal/RspRepeal, share one long run of members, and the answer
 * appends ErrorID and ErrorMsg. Member order and array sizes fix every byte offset, so inserting,
 * removing or reordering a member moves all later members. Two records of this service arrive
 * behind pointers of another type and must be reinterpreted as their comments show.
 */
#pragma once
// Records of the trader interface: plain structs with natural alignment, passed by
// pointer to the requests and callbacks of ThostFtdcTraderApi.h.
//
// Some records carry an added AccountFlag right after BrokerID. In requests it
// selects the account kind the record is about ('1' a main account, and the
// administrator's own session; '0' a sub-account); in answers the service sets it.
#include "ThostFtdcUserApiDataType.h"

// Login request. Each text member holds one byte less than its array size: Password takes at most
// 40 bytes, UserID 15 and BrokerID 10. A longer value has to be rejected or cut before copying,
// because an unterminated copy runs into the next member.
struct CThostFtdcReqUserLoginField {
    TThostFtdcDateType TradingDay;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcPasswordType Password;
    TThostFtdcProductInfoType UserProductInfo;
    TThostFtdcProductInfoType InterfaceProductInfo;
    TThostFtdcProtocolInfoType ProtocolInfo;
    // MacAddress has room for 20 characters, which is enough for the 17-character form of six
    // two-digit hex groups with separators.
    TThostFtdcMacAddressType MacAddress;
    // OneTimePassword uses the same 41-byte TThostFtdcPasswordType as Password, so it has the same
    // 40-byte limit.
    TThostFtdcPasswordType OneTimePassword;
    // ClientIPAddress holds at most 15 characters. That is exactly the longest dotted IPv4 text
    // (four three-digit groups and three dots), so IPv6 text does not fit.
    TThostFtdcIPAddressType ClientIPAddress;
};

// Login answer. FrontID, SessionID and MaxOrderRef have the same typedefs as the FrontID,
// SessionID and OrderRef members of CThostFtdcOrderField and CThostFtdcInputOrderActionField, so
// they copy across without conversion.
struct CThostFtdcRspUserLoginField {
    TThostFtdcDateType TradingDay;
    TThostFtdcTimeType LoginTime;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcSystemNameType SystemName;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    // MaxOrderRef is text of up to 12 characters, not an int. Any increment on it needs parsing
    // first, and the result must again fit the 12 characters of OrderRef; for example, a 13-digit
    // value would lose its NUL.
    TThostFtdcOrderRefType MaxOrderRef;
    // The four exchange times use TThostFtdcTimeType, the same 9-byte type as LoginTime, so one
    // formatting routine serves all five members.
    TThostFtdcTimeType SHFETime;
    TThostFtdcTimeType DCETime;
    TThostFtdcTimeType CZCETime;
    TThostFtdcTimeType FFEXTime;
};

// Logout carries only BrokerID and UserID. The same two members also begin
// CThostFtdcReqAuthenticateField and CThostFtdcRspAuthenticateField in the same order.
struct CThostFtdcUserLogoutField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
};

// AuthCode holds at most 16 bytes and UserProductInfo at most 10.
struct CThostFtdcReqAuthenticateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcProductInfoType UserProductInfo;
    TThostFtdcAuthCodeType AuthCode;
};

// The answer repeats BrokerID, UserID and UserProductInfo from the request but has no AuthCode
// member, so nothing in it echoes the code that was sent.
struct CThostFtdcRspAuthenticateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcUserIDType UserID;
    TThostFtdcProductInfoType UserProductInfo;
};

// ErrorID is an int and ErrorMsg holds at most 80 bytes of GBK text. Chinese characters take two
// bytes in GBK, so at most 40 of them fit, and a copy cut at an odd byte count can leave half a
// character.
struct CThostFtdcRspInfoField {
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

// ExchangeProperty is one character with no codes defined in the type header, so compare it only
// against values actually received.
struct CThostFtdcExchangeField {
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeNameType ExchangeName;
    TThostFtdcExchangePropertyType ExchangeProperty;
};

// Answers of this service to ReqQryInstrument arrive as CThostFtdcContractField behind a pointer
// of this type. That record puts AccountFlag and InvestorID first, so InstrumentID there starts at
// byte 14 instead of 0, and no member of this struct lines up with it.
struct CThostFtdcInstrumentField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    // InstrumentName has 20 bytes, 10 fewer than InstrumentID, which is at most 10 two-byte GBK
    // characters.
    TThostFtdcInstrumentNameType InstrumentName;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcInstrumentIDType ProductID;
    // ProductClass takes the THOST_FTDC_PC_ codes; for example, '3' marks a combination
    // instrument.
    TThostFtdcProductClassType ProductClass;
    TThostFtdcYearType DeliveryYear;
    TThostFtdcMonthType DeliveryMonth;
    // The volume bounds come in max/min pairs, first for market orders and then for limit orders.
    // All four are plain ints.
    TThostFtdcVolumeType MaxMarketOrderVolume;
    TThostFtdcVolumeType MinMarketOrderVolume;
    TThostFtdcVolumeType MaxLimitOrderVolume;
    TThostFtdcVolumeType MinLimitOrderVolume;
    TThostFtdcVolumeMultipleType VolumeMultiple;
    // PriceTick is a double, so a price built as 3 * 0.2 yields 0.6000000000000001 and does not
    // equal the literal 0.6. Rounding to a tick count before comparing avoids such misses.
    TThostFtdcPriceType PriceTick;
    TThostFtdcDateType CreateDate;
    TThostFtdcDateType OpenDate;
    TThostFtdcDateType ExpireDate;
    TThostFtdcDateType StartDelivDate;
    TThostFtdcDateType EndDelivDate;
    // InstLifePhase takes the THOST_FTDC_IP_ codes. IsTrading is an int TThostFtdcBoolType, so
    // test it for nonzero.
    TThostFtdcInstLifePhaseType InstLifePhase;
    TThostFtdcBoolType IsTrading;
    // PositionType takes THOST_FTDC_PT_ codes and PositionDateType takes THOST_FTDC_PDT_ codes.
    // These are two separate code sets that both use '1' and '2'.
    TThostFtdcPositionTypeType PositionType;
    TThostFtdcPositionDateTypeType PositionDateType;
    TThostFtdcRatioType LongMarginRatio;
    TThostFtdcRatioType ShortMarginRatio;
};

// Investor details. InvestorGroupID, CommModelID and MarginModelID reuse TThostFtdcInvestorIDType,
// so each holds at most 12 characters.
struct CThostFtdcInvestorField {
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorGroupID;
    TThostFtdcPartyNameType InvestorName;
    // IdentifiedCardType is a single code with none defined in the type header. IdentifiedCardNo
    // holds up to 50 characters.
    TThostFtdcIdCardTypeType IdentifiedCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcBoolType IsActive;
    TThostFtdcTelephoneType Telephone;
    TThostFtdcAddressType Address;
    TThostFtdcDateType OpenDate;
    TThostFtdcMobileType Mobile;
    TThostFtdcInvestorIDType CommModelID;
    TThostFtdcInvestorIDType MarginModelID;
};

// Links an InvestorID at one ExchangeID to a ClientID of up to 10 characters. ClientIDType is a
// single code with no defined values.
struct CThostFtdcTradingCodeField {
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcBoolType IsActive;
    TThostFtdcClientIDTypeType ClientIDType;
};

// With AccountFlag after BrokerID.
struct CThostFtdcTradingAccountField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcAccountIDType AccountID;
    // Every money member here is a double. A balance built by adding and subtracting several of
    // them carries rounding, so compare totals within a tolerance rather than with ==.
    TThostFtdcMoneyType PreMortgage;
    TThostFtdcMoneyType PreCredit;
    TThostFtdcMoneyType PreDeposit;
    TThostFtdcMoneyType PreBalance;
    TThostFtdcMoneyType PreMargin;
    TThostFtdcMoneyType InterestBase;
    TThostFtdcMoneyType Interest;
    TThostFtdcMoneyType Deposit;
    TThostFtdcMoneyType Withdraw;
    TThostFtdcMoneyType FrozenMargin;
    TThostFtdcMoneyType FrozenCash;
    TThostFtdcMoneyType FrozenCommission;
    TThostFtdcMoneyType CurrMargin;
    TThostFtdcMoneyType CashIn;
    TThostFtdcMoneyType Commission;
    TThostFtdcMoneyType CloseProfit;
    TThostFtdcMoneyType PositionProfit;
    TThostFtdcMoneyType Balance;
    TThostFtdcMoneyType Available;
    TThostFtdcMoneyType WithdrawQuota;
    TThostFtdcMoneyType Reserve;
    // TradingDay is 9-byte text and SettlementID is an int, both placed between money members.
    // Code that walks the doubles by pointer would therefore step over them wrongly; access
    // members by name.
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcMoneyType Credit;
    TThostFtdcMoneyType Mortgage;
    TThostFtdcMoneyType ExchangeMargin;
    TThostFtdcMoneyType DeliveryMargin;
    TThostFtdcMoneyType ExchangeDeliveryMargin;
};

// With AccountFlag after BrokerID.
struct CThostFtdcInvestorPositionField {
    // InstrumentID comes first and BrokerID second here, while CThostFtdcQryInvestorPositionField
    // starts with BrokerID. The two records share member names but not offsets.
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    // PosiDirection takes the THOST_FTDC_PD_ codes ('1' net, '2' long, '3' short), not the '0'/'1'
    // THOST_FTDC_D_ codes of order Direction. Testing it against THOST_FTDC_D_Buy ('0') never
    // matches.
    TThostFtdcPosiDirectionType PosiDirection;
    TThostFtdcHedgeFlagType HedgeFlag;
    // PositionDate takes the THOST_FTDC_PSD_ codes, '1' and '2'.
    TThostFtdcPositionDateType PositionDate;
    // YdPosition, Position and TodayPosition are three separate int members. Reading one gives no
    // other, so code that needs several must read each.
    TThostFtdcVolumeType YdPosition;
    TThostFtdcVolumeType Position;
    TThostFtdcVolumeType LongFrozen;
    TThostFtdcVolumeType ShortFrozen;
    TThostFtdcMoneyType LongFrozenAmount;
    TThostFtdcMoneyType ShortFrozenAmount;
    TThostFtdcVolumeType OpenVolume;
    TThostFtdcVolumeType CloseVolume;
    TThostFtdcMoneyType OpenAmount;
    TThostFtdcMoneyType CloseAmount;
    TThostFtdcMoneyType PositionCost;
    TThostFtdcMoneyType PreMargin;
    TThostFtdcMoneyType UseMargin;
    TThostFtdcMoneyType FrozenMargin;
    TThostFtdcMoneyType FrozenCash;
    TThostFtdcMoneyType FrozenCommission;
    TThostFtdcMoneyType CashIn;
    TThostFtdcMoneyType Commission;
    TThostFtdcMoneyType CloseProfit;
    TThostFtdcMoneyType PositionProfit;
    TThostFtdcPriceType PreSettlementPrice;
    TThostFtdcPriceType SettlementPrice;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcMoneyType OpenCost;
    TThostFtdcMoneyType ExchangeMargin;
    // The three Comb* members are int volumes next to the plain volume members LongFrozen and
    // ShortFrozen. Keep the two groups apart when summing.
    TThostFtdcVolumeType CombPosition;
    TThostFtdcVolumeType CombLongFrozen;
    TThostFtdcVolumeType CombShortFrozen;
    TThostFtdcMoneyType CloseProfitByDate;
    TThostFtdcMoneyType CloseProfitByTrade;
    TThostFtdcVolumeType TodayPosition;
    // MarginRateByMoney and MarginRateByVolume are both doubles of TThostFtdcRatioType.
    TThostFtdcRatioType MarginRateByMoney;
    TThostFtdcRatioType MarginRateByVolume;
};

// With AccountFlag after BrokerID.
struct CThostFtdcInstrumentMarginRateField {
    TThostFtdcInstrumentIDType InstrumentID;
    // InvestorRange sits between InstrumentID and BrokerID, so AccountFlag here is at a different
    // offset than in CThostFtdcQryInstrumentMarginRateField.
    TThostFtdcInvestorRangeType InvestorRange;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcRatioType LongMarginRatioByMoney;
    // The ByVolume members are typed TThostFtdcMoneyType while the ByMoney ones are
    // TThostFtdcRatioType. Both are double, so layout and arithmetic are the same.
    TThostFtdcMoneyType LongMarginRatioByVolume;
    TThostFtdcRatioType ShortMarginRatioByMoney;
    TThostFtdcMoneyType ShortMarginRatioByVolume;
    // IsRelative is an int TThostFtdcBoolType; read it as zero or nonzero.
    TThostFtdcBoolType IsRelative;
};

// With AccountFlag after BrokerID.
struct CThostFtdcInstrumentCommissionRateField {
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcInvestorRangeType InvestorRange;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    // Six rates in ByMoney/ByVolume pairs for open, close and close-today. The close-today pair is
    // separate from the close pair, so code choosing a rate has to look at the offset code it
    // trades with, for example THOST_FTDC_OF_CloseToday '3'.
    TThostFtdcRatioType OpenRatioByMoney;
    TThostFtdcRatioType OpenRatioByVolume;
    TThostFtdcRatioType CloseRatioByMoney;
    TThostFtdcRatioType CloseRatioByVolume;
    TThostFtdcRatioType CloseTodayRatioByMoney;
    TThostFtdcRatioType CloseTodayRatioByVolume;
};

// Depth snapshot. The five book levels are separate named members in the order BidPrice,
// BidVolume, AskPrice, AskVolume per level, not arrays, so a loop over levels needs explicit
// member access for each level.
struct CThostFtdcDepthMarketDataField {
    TThostFtdcDateType TradingDay;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcPriceType LastPrice;
    TThostFtdcPriceType PreSettlementPrice;
    TThostFtdcPriceType PreClosePrice;
    // PreOpenInterest and OpenInterest are TThostFtdcLargeVolumeType, a double, while Volume is an
    // int TThostFtdcVolumeType. Mixing them in one expression converts to double.
    TThostFtdcLargeVolumeType PreOpenInterest;
    TThostFtdcPriceType OpenPrice;
    TThostFtdcPriceType HighestPrice;
    TThostFtdcPriceType LowestPrice;
    // Volume is an int, so a cumulative count above 2147483647 cannot be held.
    TThostFtdcVolumeType Volume;
    TThostFtdcMoneyType Turnover;
    TThostFtdcLargeVolumeType OpenInterest;
    TThostFtdcPriceType ClosePrice;
    TThostFtdcPriceType SettlementPrice;
    // UpperLimitPrice and LowerLimitPrice are doubles like every price member. A limit check on
    // them falls under the same tick-rounding caution as PriceTick.
    TThostFtdcPriceType UpperLimitPrice;
    TThostFtdcPriceType LowerLimitPrice;
    TThostFtdcRatioType PreDelta;
    TThostFtdcRatioType CurrDelta;
    // The second-level time is text in UpdateTime, and the sub-second part is kept apart in the
    // int UpdateMillisec. A full timestamp needs both.
    TThostFtdcTimeType UpdateTime;
    TThostFtdcMillisecType UpdateMillisec;
    TThostFtdcPriceType BidPrice1;
    TThostFtdcVolumeType BidVolume1;
    TThostFtdcPriceType AskPrice1;
    TThostFtdcVolumeType AskVolume1;
    TThostFtdcPriceType BidPrice2;
    TThostFtdcVolumeType BidVolume2;
    TThostFtdcPriceType AskPrice2;
    TThostFtdcVolumeType AskVolume2;
    TThostFtdcPriceType BidPrice3;
    TThostFtdcVolumeType BidVolume3;
    TThostFtdcPriceType AskPrice3;
    TThostFtdcVolumeType AskVolume3;
    TThostFtdcPriceType BidPrice4;
    TThostFtdcVolumeType BidVolume4;
    TThostFtdcPriceType AskPrice4;
    TThostFtdcVolumeType AskVolume4;
    TThostFtdcPriceType BidPrice5;
    TThostFtdcVolumeType BidVolume5;
    TThostFtdcPriceType AskPrice5;
    TThostFtdcVolumeType AskVolume5;
    // AveragePrice is the last member, after all five book levels.
    TThostFtdcPriceType AveragePrice;
};

// With AccountFlag after BrokerID.
struct CThostFtdcSettlementInfoField {
    // TradingDay and SettlementID come before BrokerID here, so AccountFlag is not at offset 11 as
    // it is in records that start with BrokerID.
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcSequenceNoType SequenceNo;
    // Content holds at most 500 bytes. Any longer text has to come in several records, each with
    // its own int SequenceNo.
    TThostFtdcContentType Content;
};

// With AccountFlag after BrokerID.
struct CThostFtdcUserPasswordUpdateField {
    // OldPassword and NewPassword each hold at most 40 bytes. This record changes a UserID, while
    // CThostFtdcTradingAccountPasswordUpdateField uses AccountID.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcUserIDType UserID;
    TThostFtdcPasswordType OldPassword;
    TThostFtdcPasswordType NewPassword;
};

struct CThostFtdcInputOrderField {
    // New-order request. It has no AccountFlag, unlike CThostFtdcOrderField, which inserts one
    // after BrokerID. Every shared member after BrokerID therefore sits one byte further on in the
    // order record, so copy between them by name.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    // OrderRef is text of at most 12 characters.
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    // OrderPriceType takes the THOST_FTDC_OPT_ codes. LimitPrice is the price member for the
    // THOST_FTDC_OPT_LimitPrice ('2') case.
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    // CombOffsetFlag and CombHedgeFlag are strings of up to 4 codes, one per position. A
    // single-leg order sets index 0, for example '0' to open with '1' speculation, and leaves a
    // NUL after it.
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    // THOST_FTDC_TC_GTD ('4') means good till a given date, and GTDDate is the member that carries
    // that date.
    TThostFtdcTimeConditionType TimeCondition;
    TThostFtdcDateType GTDDate;
    // THOST_FTDC_VC_MV ('2') means at least a minimum volume, which MinVolume gives. For example,
    // VolumeTotalOriginal 10 with MinVolume 3 asks for at least 3 of the 10.
    TThostFtdcVolumeConditionType VolumeCondition;
    TThostFtdcVolumeType MinVolume;
    // ContingentCondition codes '5' through 'H' compare the last, ask or bid price with StopPrice.
    // The letters skip 'G', so a range check from '9' to 'H' also lets 'G' through.
    TThostFtdcContingentConditionType ContingentCondition;
    TThostFtdcPriceType StopPrice;
    // ForceCloseReason is '0' (THOST_FTDC_FCC_NotForceClose) for an order that is not a forced
    // close.
    TThostFtdcForceCloseReasonType ForceCloseReason;
    // IsAutoSuspend, UserForceClose and IsSwapOrder are int TThostFtdcBoolType flags; set them to
    // 0 or 1.
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcBoolType UserForceClose;
    TThostFtdcBoolType IsSwapOrder;
};

// With AccountFlag after BrokerID.
struct CThostFtdcOrderField {
    // Order status record. It holds the same order-entry members as CThostFtdcInputOrderField,
    // shifted by AccountFlag, and then exchange-side and status members.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    TThostFtdcTimeConditionType TimeCondition;
    TThostFtdcDateType GTDDate;
    TThostFtdcVolumeConditionType VolumeCondition;
    TThostFtdcVolumeType MinVolume;
    TThostFtdcContingentConditionType ContingentCondition;
    TThostFtdcPriceType StopPrice;
    TThostFtdcForceCloseReasonType ForceCloseReason;
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcRequestIDType RequestID;
    // OrderLocalID holds at most 12 characters and OrderSysID at most 20. A record may have one
    // filled before the other.
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcInstallIDType InstallID;
    // OrderSubmitStatus follows the request, from '0' insert sent to '6' modify refused.
    // OrderStatus follows the order itself, so an insert refusal shows in OrderSubmitStatus '4'.
    TThostFtdcOrderSubmitStatusType OrderSubmitStatus;
    TThostFtdcSequenceNoType NotifySequence;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcOrderSourceType OrderSource;
    // OrderStatus mixes digits '0' to '5' with letters 'a' to 'c'. In the character set the
    // letters sort after the digits, so a range test such as <= '5' separates the conditional
    // states from the rest.
    TThostFtdcOrderStatusType OrderStatus;
    TThostFtdcOrderTypeType OrderType;
    // VolumeTraded and VolumeTotal are separate ints, both next to VolumeTotalOriginal.
    TThostFtdcVolumeType VolumeTraded;
    TThostFtdcVolumeType VolumeTotal;
    TThostFtdcDateType InsertDate;
    TThostFtdcTimeType InsertTime;
    TThostFtdcTimeType ActiveTime;
    TThostFtdcTimeType SuspendTime;
    TThostFtdcTimeType UpdateTime;
    TThostFtdcTimeType CancelTime;
    TThostFtdcTraderIDType ActiveTraderID;
    TThostFtdcParticipantIDType ClearingPartID;
    TThostFtdcSequenceNoType SequenceNo;
    // FrontID, SessionID and OrderRef together carry the session values from
    // CThostFtdcRspUserLoginField. CThostFtdcInputOrderActionField has the same three members.
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcProductInfoType UserProductInfo;
    // StatusMsg uses the same 81-byte GBK type as ErrorMsg, so at most 40 two-byte characters fit.
    TThostFtdcErrorMsgType StatusMsg;
    TThostFtdcBoolType UserForceClose;
    TThostFtdcUserIDType ActiveUserID;
    // BrokerOrderSeq is an int sequence number, separate from the text OrderSysID and
    // OrderLocalID.
    TThostFtdcSequenceNoType BrokerOrderSeq;
    // RelativeOrderSysID has the same type as OrderSysID, so it can hold another order's
    // OrderSysID as is.
    TThostFtdcOrderSysIDType RelativeOrderSysID;
    TThostFtdcVolumeType ZCETotalTradedVolume;
    TThostFtdcBoolType IsSwapOrder;
};

struct CThostFtdcInputOrderActionField {
    // Cancel or modify request. It carries both the FrontID/SessionID/OrderRef members and the
    // ExchangeID/OrderSysID members of CThostFtdcOrderField, so either group can be copied from an
    // order record.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    // OrderActionRef is an int, while the OrderRef next to it is 12-character text.
    TThostFtdcOrderActionRefType OrderActionRef;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    // ActionFlag is '0' to delete or '3' to modify. LimitPrice and VolumeChange are the two values
    // a modify carries.
    TThostFtdcActionFlagType ActionFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeChange;
    TThostFtdcUserIDType UserID;
    TThostFtdcInstrumentIDType InstrumentID;
};

struct CThostFtdcOrderActionField {
    // The first 12 members match CThostFtdcInputOrderActionField in order and type, through
    // VolumeChange. After that this record places ActionDate and the exchange members before
    // UserID.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcOrderActionRefType OrderActionRef;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcActionFlagType ActionFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeChange;
    TThostFtdcDateType ActionDate;
    TThostFtdcTimeType ActionTime;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcInstallIDType InstallID;
    // OrderLocalID and ActionLocalID share TThostFtdcOrderLocalIDType, so each holds at most 12
    // characters.
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcOrderLocalIDType ActionLocalID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcBusinessUnitType BusinessUnit;
    // OrderActionStatus takes 'a' sent, 'b' accepted or 'c' refused. StatusMsg holds the 80-byte
    // text.
    TThostFtdcOrderActionStatusType OrderActionStatus;
    TThostFtdcUserIDType UserID;
    TThostFtdcErrorMsgType StatusMsg;
    TThostFtdcInstrumentIDType InstrumentID;
};

// With AccountFlag after BrokerID.
struct CThostFtdcTradeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcExchangeIDType ExchangeID;
    // TradeID and OrderSysID both hold up to 20 characters. OrderSysID has the type of
    // CThostFtdcOrderField.OrderSysID, which lets a trade be matched to its order together with
    // ExchangeID.
    TThostFtdcTradeIDType TradeID;
    TThostFtdcDirectionType Direction;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcTradingRoleType TradingRole;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    // OffsetFlag and HedgeFlag are single codes here, for example '3' to close today's position,
    // while order records carry the CombOffsetFlag and CombHedgeFlag strings.
    TThostFtdcOffsetFlagType OffsetFlag;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcPriceType Price;
    // Price is a double and Volume an int. Summing Volume over trades of one OrderSysID uses int
    // arithmetic.
    TThostFtdcVolumeType Volume;
    TThostFtdcDateType TradeDate;
    TThostFtdcTimeType TradeTime;
    // TradeType takes the THOST_FTDC_TRDT_ codes, from '0' ordinary to '4' combination-derived.
    // PriceSource and TradeSource have no codes defined in the type header.
    TThostFtdcTradeTypeType TradeType;
    TThostFtdcPriceSourceType PriceSource;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcParticipantIDType ClearingPartID;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcSequenceNoType SequenceNo;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcSequenceNoType BrokerOrderSeq;
    TThostFtdcTradeSourceType TradeSource;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQueryMaxOrderVolumeField {
    // The record is filled with direction, offset and hedge codes. MaxVolume is its only volume
    // member, an int.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcDirectionType Direction;
    TThostFtdcOffsetFlagType OffsetFlag;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcVolumeType MaxVolume;
};

struct CThostFtdcSettlementInfoConfirmField {
    // Confirmation carries no AccountFlag. ConfirmDate and ConfirmTime are 9-byte text.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcDateType ConfirmDate;
    TThostFtdcTimeType ConfirmTime;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQryOrderField {
    // InsertTimeStart and InsertTimeEnd are 9-byte time text that bounds the query, next to the
    // InstrumentID, ExchangeID and OrderSysID filters.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcTimeType InsertTimeStart;
    TThostFtdcTimeType InsertTimeEnd;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQryTradeField {
    // TradeTimeStart and TradeTimeEnd bound the query like the insert-time members of
    // CThostFtdcQryOrderField, with TradeID in place of OrderSysID.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcTradeIDType TradeID;
    TThostFtdcTimeType TradeTimeStart;
    TThostFtdcTimeType TradeTimeEnd;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQryInvestorPositionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQryTradingAccountField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
};

// Names an investor by BrokerID and InvestorID only, with no AccountFlag.
struct CThostFtdcQryInvestorField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

struct CThostFtdcQryTradingCodeField {
    // Filters on the same ExchangeID, ClientID and ClientIDType members that
    // CThostFtdcTradingCodeField carries.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcClientIDTypeType ClientIDType;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQryInstrumentMarginRateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    // HedgeFlag is one code, such as '1' speculation, so one record asks about one hedge kind.
    TThostFtdcHedgeFlagType HedgeFlag;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQryInstrumentCommissionRateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
};

struct CThostFtdcQryExchangeField {
    // The only member is ExchangeID, at most 8 characters.
    TThostFtdcExchangeIDType ExchangeID;
};

// Begins with AccountFlag and InvestorID: contracts and rates differ per account.
struct CThostFtdcQryInstrumentField {
    // There is no BrokerID, so AccountFlag is at byte 0, while most other query records hold it at
    // byte 11 after the 11-byte BrokerID.
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;    // account whose contract table is asked for
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcInstrumentIDType ProductID;
};

struct CThostFtdcQryDepthMarketDataField {
    // The only member is InstrumentID, at most 30 characters.
    TThostFtdcInstrumentIDType InstrumentID;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQrySettlementInfoField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    // TradingDay is the 9-byte date text that picks the statement.
    TThostFtdcDateType TradingDay;
};

struct CThostFtdcInstrumentStatusField {
    // InstrumentStatus takes '0' to '6' and EnterReason takes '1' to '3' (circuit breaker is '3').
    // EnterTime is time text and TradingSegmentSN an int.
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcSettlementGroupIDType SettlementGroupID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcInstrumentStatusType InstrumentStatus;
    TThostFtdcTradingSegmentSNType TradingSegmentSN;
    TThostFtdcTimeType EnterTime;
    TThostFtdcInstStatusEnterReasonType EnterReason;
};

struct CThostFtdcQryTransferBankField {
    // BankID holds at most 3 characters and BankBrchID at most 4. The answer record starts with
    // the same two members.
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBrchID;
};

struct CThostFtdcTransferBankField {
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBrchID;
    TThostFtdcBankNameType BankName;
    // IsActive is an int TThostFtdcBoolType.
    TThostFtdcBoolType IsActive;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQryInvestorPositionDetailField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
};

// With AccountFlag after BrokerID.
struct CThostFtdcInvestorPositionDetailField {
    // InstrumentID leads and BrokerID follows, matching CThostFtdcInvestorPositionField rather
    // than its query record, which starts with BrokerID.
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcDirectionType Direction;
    TThostFtdcDateType OpenDate;
    // TradeID, OpenDate and OpenPrice are the trade details this row carries, next to TradeType
    // and CombInstrumentID.
    TThostFtdcTradeIDType TradeID;
    TThostFtdcVolumeType Volume;
    TThostFtdcPriceType OpenPrice;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcTradeTypeType TradeType;
    TThostFtdcInstrumentIDType CombInstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    // The profit members come in ByDate and ByTrade pairs for close and position profit. Margin
    // and ExchMargin follow as plain money.
    TThostFtdcMoneyType CloseProfitByDate;
    TThostFtdcMoneyType CloseProfitByTrade;
    TThostFtdcMoneyType PositionProfitByDate;
    TThostFtdcMoneyType PositionProfitByTrade;
    TThostFtdcMoneyType Margin;
    TThostFtdcMoneyType ExchMargin;
    TThostFtdcRatioType MarginRateByMoney;
    TThostFtdcRatioType MarginRateByVolume;
    TThostFtdcPriceType LastSettlementPrice;
    TThostFtdcPriceType SettlementPrice;
    TThostFtdcVolumeType CloseVolume;
    TThostFtdcMoneyType CloseAmount;
};

struct CThostFtdcQryNoticeField {
    TThostFtdcBrokerIDType BrokerID;
};

struct CThostFtdcNoticeField {
    // Content holds at most 500 bytes, and SequenceLabel is a one-character text.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcContentType Content;
    TThostFtdcSequenceLabelType SequenceLabel;
};

struct CThostFtdcQrySettlementInfoConfirmField {
    // Has only BrokerID and InvestorID, with no AccountFlag.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

// With AccountFlag after BrokerID.
struct CThostFtdcTradingAccountPasswordUpdateField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    // Names the account by AccountID, where CThostFtdcUserPasswordUpdateField uses UserID. Both
    // carry 40-byte old and new passwords.
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType OldPassword;
    TThostFtdcPasswordType NewPassword;
};

struct CThostFtdcQryContractBankField {
    // Same BankID and BankBrchID members as the transfer bank query, preceded by BrokerID. The
    // answer adds a 100-byte BankName.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBrchID;
};

struct CThostFtdcContractBankField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBrchID;
    TThostFtdcBankNameType BankName;
};

// With AccountFlag after BrokerID.
struct CThostFtdcInvestorPositionCombineDetailField {
    // TradingDay, OpenDate, ExchangeID and SettlementID precede BrokerID, so AccountFlag sits
    // behind 42 bytes of date, exchange and int members instead of just BrokerID.
    TThostFtdcDateType TradingDay;
    TThostFtdcDateType OpenDate;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    // ComTradeID and TradeID share TThostFtdcTradeIDType. LegID and LegMultiple are ints, and
    // CombInstrumentID is last.
    TThostFtdcTradeIDType ComTradeID;
    TThostFtdcTradeIDType TradeID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcDirectionType Direction;
    TThostFtdcVolumeType TotalAmt;
    TThostFtdcMoneyType Margin;
    TThostFtdcMoneyType ExchMargin;
    TThostFtdcRatioType MarginRateByMoney;
    TThostFtdcRatioType MarginRateByVolume;
    TThostFtdcLegIDType LegID;
    TThostFtdcLegMultipleType LegMultiple;
    TThostFtdcInstrumentIDType CombInstrumentID;
};

struct CThostFtdcParkedOrderField {
    // Parked order. It has the members of CThostFtdcInputOrderField in the same order through
    // UserForceClose. After that it places ExchangeID, ParkedOrderID, UserType, Status and the
    // error pair before IsSwapOrder, which the input order keeps right after UserForceClose.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    TThostFtdcTimeConditionType TimeCondition;
    TThostFtdcDateType GTDDate;
    TThostFtdcVolumeConditionType VolumeCondition;
    TThostFtdcVolumeType MinVolume;
    TThostFtdcContingentConditionType ContingentCondition;
    TThostFtdcPriceType StopPrice;
    TThostFtdcForceCloseReasonType ForceCloseReason;
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcBoolType UserForceClose;
    TThostFtdcExchangeIDType ExchangeID;
    // ParkedOrderID holds at most 12 characters, and CThostFtdcRemoveParkedOrderField names a
    // parked order by this value.
    TThostFtdcParkedOrderIDType ParkedOrderID;
    TThostFtdcUserTypeType UserType;
    // Status takes '1' not sent, '2' sent or '3' removed. UserType takes '0' investor, '1'
    // operator or '2' administrator.
    TThostFtdcParkedOrderStatusType Status;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
    TThostFtdcBoolType IsSwapOrder;
};

struct CThostFtdcParkedOrderActionField {
    // The first 14 members, BrokerID through InstrumentID, match CThostFtdcInputOrderActionField
    // in order and type. The parked-action ID, UserType, Status and error members follow.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcOrderActionRefType OrderActionRef;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcActionFlagType ActionFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeChange;
    TThostFtdcUserIDType UserID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcParkedOrderActionIDType ParkedOrderActionID;
    TThostFtdcUserTypeType UserType;
    TThostFtdcParkedOrderStatusType Status;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

struct CThostFtdcQryParkedOrderField {
    // Filters parked orders by investor, InstrumentID and ExchangeID. The parked-action query has
    // the identical four members.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
};

struct CThostFtdcQryParkedOrderActionField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
};

struct CThostFtdcRemoveParkedOrderField {
    // Removes by BrokerID, InvestorID and the 12-character ParkedOrderID from
    // CThostFtdcParkedOrderField.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcParkedOrderIDType ParkedOrderID;
};

struct CThostFtdcRemoveParkedOrderActionField {
    // Removes by the ParkedOrderActionID of CThostFtdcParkedOrderActionField, the same
    // 12-character type.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcParkedOrderActionIDType ParkedOrderActionID;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQryInvestorPositionCombineDetailField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
    // The filter is CombInstrumentID, not InstrumentID.
    TThostFtdcInstrumentIDType CombInstrumentID;
};

// With SenderID after InvestorID.
struct CThostFtdcTradingNoticeInfoField {
    // Member order differs from CThostFtdcTradingNoticeField, which puts InvestorRange before
    // InvestorID and SequenceNo before FieldContent. The two notice records cannot share one copy
    // routine by offset.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcSenderIDType SenderID;  // who sent the notice
    TThostFtdcTimeType SendTime;
    TThostFtdcContentType FieldContent;
    // SequenceSeries is a short, while SequenceNo is an int.
    TThostFtdcSequenceSeriesType SequenceSeries;
    TThostFtdcSequenceNoType SequenceNo;
};

struct CThostFtdcTradingNoticeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorRangeType InvestorRange;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcSequenceSeriesType SequenceSeries;
    TThostFtdcUserIDType UserID;
    TThostFtdcTimeType SendTime;
    TThostFtdcSequenceNoType SequenceNo;
    // FieldContent holds at most 500 bytes of text.
    TThostFtdcContentType FieldContent;
};

struct CThostFtdcQryTradingNoticeField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

struct CThostFtdcErrorConditionalOrderField {
    // Holds the members of CThostFtdcOrderField without its AccountFlag and inserts ErrorID and
    // ErrorMsg before IsSwapOrder, so offsets differ from the order record from InvestorID on.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType VolumeTotalOriginal;
    TThostFtdcTimeConditionType TimeCondition;
    TThostFtdcDateType GTDDate;
    TThostFtdcVolumeConditionType VolumeCondition;
    TThostFtdcVolumeType MinVolume;
    TThostFtdcContingentConditionType ContingentCondition;
    TThostFtdcPriceType StopPrice;
    TThostFtdcForceCloseReasonType ForceCloseReason;
    TThostFtdcBoolType IsAutoSuspend;
    TThostFtdcBusinessUnitType BusinessUnit;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcOrderLocalIDType OrderLocalID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcClientIDType ClientID;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcTraderIDType TraderID;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcOrderSubmitStatusType OrderSubmitStatus;
    TThostFtdcSequenceNoType NotifySequence;
    TThostFtdcDateType TradingDay;
    TThostFtdcSettlementIDType SettlementID;
    TThostFtdcOrderSysIDType OrderSysID;
    TThostFtdcOrderSourceType OrderSource;
    TThostFtdcOrderStatusType OrderStatus;
    TThostFtdcOrderTypeType OrderType;
    TThostFtdcVolumeType VolumeTraded;
    TThostFtdcVolumeType VolumeTotal;
    TThostFtdcDateType InsertDate;
    TThostFtdcTimeType InsertTime;
    TThostFtdcTimeType ActiveTime;
    TThostFtdcTimeType SuspendTime;
    TThostFtdcTimeType UpdateTime;
    TThostFtdcTimeType CancelTime;
    TThostFtdcTraderIDType ActiveTraderID;
    TThostFtdcParticipantIDType ClearingPartID;
    TThostFtdcSequenceNoType SequenceNo;
    TThostFtdcFrontIDType FrontID;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcProductInfoType UserProductInfo;
    TThostFtdcErrorMsgType StatusMsg;
    TThostFtdcBoolType UserForceClose;
    TThostFtdcUserIDType ActiveUserID;
    TThostFtdcSequenceNoType BrokerOrderSeq;
    TThostFtdcOrderSysIDType RelativeOrderSysID;
    TThostFtdcVolumeType ZCETotalTradedVolume;
    // ErrorID and ErrorMsg come after ZCETotalTradedVolume and before IsSwapOrder, the last
    // member.
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
    TThostFtdcBoolType IsSwapOrder;
};

// With AccountFlag after BrokerID.
struct CThostFtdcQryBrokerTradingParamsField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;
};

struct CThostFtdcBrokerTradingParamsField {
    // The answer has no AccountFlag, even though its query record
    // CThostFtdcQryBrokerTradingParamsField has one after BrokerID.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    // MarginPriceType, Algorithm and AvailIncludeCloseProfit are single codes with no values
    // defined in the type header.
    TThostFtdcMarginPriceTypeType MarginPriceType;
    TThostFtdcAlgorithmType Algorithm;
    TThostFtdcIncludeCloseProfitType AvailIncludeCloseProfit;
};

struct CThostFtdcQryBrokerTradingAlgosField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentIDType InstrumentID;
};

struct CThostFtdcBrokerTradingAlgosField {
    // The three algorithm IDs are single codes with no values defined in the type header, keyed by
    // BrokerID, ExchangeID and InstrumentID.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcHandlePositionAlgoIDType HandlePositionAlgoID;
    TThostFtdcFindMarginRateAlgoIDType FindMarginRateAlgoID;
    TThostFtdcHandleTradingAccountAlgoIDType HandleTradingAccountAlgoID;
};

struct CThostFtdcCFMMCTradingAccountKeyField {
    // KeyID is an int and CurrentKey holds at most 20 characters. AccountID uses
    // TThostFtdcAccountIDType, while the query asks by InvestorID.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcParticipantIDType ParticipantID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcSequenceNoType KeyID;
    TThostFtdcCFMMCKeyType CurrentKey;
};

struct CThostFtdcQryCFMMCTradingAccountKeyField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
};

struct CThostFtdcEWarrantOffsetField {
    // TradingDay here is TThostFtdcTradeDateType, 9 bytes like TThostFtdcDateType. Direction and
    // HedgeFlag are single codes and Volume an int.
    TThostFtdcTradeDateType TradingDay;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcDirectionType Direction;
    TThostFtdcHedgeFlagType HedgeFlag;
    TThostFtdcVolumeType Volume;
};

struct CThostFtdcQryEWarrantOffsetField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentIDType InstrumentID;
};

struct CThostFtdcReqTransferField {
    // TradeCode holds at most 6 characters, for example 202001 or 202002 as in
    // CThostFtdcTransferNoticeField. Bank-side text members hold their typedef lengths minus the
    // NUL.
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcTradeDateType TradingDay;
    // PlateSerial and FutureSerial are ints, while BankSerial is 12-character text. Serials from
    // different sides cannot be compared without conversion.
    TThostFtdcSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    // BankPassWord and Password are both 40-byte password texts for different sides. BankPwdFlag
    // and SecuPwdFlag are single codes.
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    // TradeAmount and FutureFetchAmount are doubles of TThostFtdcTradeAmountType. CustFee and
    // BrokerFee are also double.
    TThostFtdcTradeAmountType TradeAmount;
    TThostFtdcTradeAmountType FutureFetchAmount;
    TThostFtdcFeePayFlagType FeePayFlag;
    TThostFtdcCustFeeType CustFee;
    TThostFtdcFutureFeeType BrokerFee;
    // Message holds up to 128 bytes and Digest up to 35.
    TThostFtdcAddInfoType Message;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
    TThostFtdcTransferStatusType TransferStatus;
};

struct CThostFtdcRspTransferField {
    // Identical to CThostFtdcReqTransferField member for member, with ErrorID and ErrorMsg
    // appended. The push callbacks of this service instead hand over CThostFtdcTransferNoticeField
    // bytes through this pointer type.
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcTradeDateType TradingDay;
    TThostFtdcSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcTradeAmountType TradeAmount;
    TThostFtdcTradeAmountType FutureFetchAmount;
    TThostFtdcFeePayFlagType FeePayFlag;
    TThostFtdcCustFeeType CustFee;
    TThostFtdcFutureFeeType BrokerFee;
    TThostFtdcAddInfoType Message;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
    TThostFtdcTransferStatusType TransferStatus;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

struct CThostFtdcReqRepealField {
    // The seven repeal members come first: two int interval and count members, two
    // single-character flags and three serials. The rest matches CThostFtdcReqTransferField in
    // order and type.
    TThostFtdcRepealTimeIntervalType RepealTimeInterval;
    TThostFtdcRepealedTimesType RepealedTimes;
    TThostFtdcBankRepealFlagType BankRepealFlag;
    TThostFtdcBrokerRepealFlagType BrokerRepealFlag;
    // The three repeal serials mirror PlateSerial (an int), BankSerial (12-character text) and
    // FutureSerial (an int) further down.
    TThostFtdcPlateSerialType PlateRepealSerial;
    TThostFtdcBankSerialType BankRepealSerial;
    TThostFtdcFutureSerialType FutureRepealSerial;
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcTradeDateType TradingDay;
    TThostFtdcSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcTradeAmountType TradeAmount;
    TThostFtdcTradeAmountType FutureFetchAmount;
    TThostFtdcFeePayFlagType FeePayFlag;
    TThostFtdcCustFeeType CustFee;
    TThostFtdcFutureFeeType BrokerFee;
    TThostFtdcAddInfoType Message;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
    TThostFtdcTransferStatusType TransferStatus;
};

struct CThostFtdcRspRepealField {
    // Same members as CThostFtdcReqRepealField, followed by ErrorID and ErrorMsg.
    TThostFtdcRepealTimeIntervalType RepealTimeInterval;
    TThostFtdcRepealedTimesType RepealedTimes;
    TThostFtdcBankRepealFlagType BankRepealFlag;
    TThostFtdcBrokerRepealFlagType BrokerRepealFlag;
    TThostFtdcPlateSerialType PlateRepealSerial;
    TThostFtdcBankSerialType BankRepealSerial;
    TThostFtdcFutureSerialType FutureRepealSerial;
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcTradeDateType TradingDay;
    TThostFtdcSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcTradeAmountType TradeAmount;
    TThostFtdcTradeAmountType FutureFetchAmount;
    TThostFtdcFeePayFlagType FeePayFlag;
    TThostFtdcCustFeeType CustFee;
    TThostFtdcFutureFeeType BrokerFee;
    TThostFtdcAddInfoType Message;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
    TThostFtdcTransferStatusType TransferStatus;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

struct CThostFtdcReqQueryAccountField {
    // Like CThostFtdcReqTransferField but without amounts or fees.
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcTradeDateType TradingDay;
    TThostFtdcSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    // FutureSerial comes before InstallID here, the reverse of CThostFtdcReqTransferField. Both
    // are ints, so a positional copy would swap them without any compile error.
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
};

struct CThostFtdcNotifyQueryAccountField {
    // The members of CThostFtdcReqQueryAccountField in the same order, then BankUseAmount and
    // BankFetchAmount as doubles, then ErrorID and ErrorMsg.
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcTradeDateType TradingDay;
    TThostFtdcSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcUserIDType UserID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcRequestIDType RequestID;
    TThostFtdcTIDType TID;
    TThostFtdcTradeAmountType BankUseAmount;
    TThostFtdcTradeAmountType BankFetchAmount;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

struct CThostFtdcTransferSerialField {
    // Transfer log row. It starts with the int PlateSerial and carries FutureAccType,
    // AvailabilityFlag and OperatorCode, which the request records do not have.
    TThostFtdcPlateSerialType PlateSerial;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcDateType TradingDay;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcFutureAccTypeType FutureAccType;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcInvestorIDType InvestorID;
    TThostFtdcFutureSerialType FutureSerial;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcTradeAmountType TradeAmount;
    TThostFtdcCustFeeType CustFee;
    TThostFtdcFutureFeeType BrokerFee;
    TThostFtdcAvailabilityFlagType AvailabilityFlag;
    TThostFtdcOperatorCodeType OperatorCode;
    // BankNewAccount uses the same 40-character type as BankAccount.
    TThostFtdcBankAccountType BankNewAccount;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

struct CThostFtdcQryTransferSerialField {
    // The serial query and the register query have identical members: BrokerID, AccountID and
    // BankID.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcBankIDType BankID;
};

struct CThostFtdcQryAccountregisterField {
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcBankIDType BankID;
};

struct CThostFtdcAccountregisterField {
    // TradeDay, RegDate and OutDate are 9-byte date text. OpenOrDestroy is a single code with no
    // values in the type header.
    TThostFtdcTradeDateType TradeDay;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcOpenOrDestroyType OpenOrDestroy;
    TThostFtdcTradeDateType RegDate;
    TThostFtdcTradeDateType OutDate;
    TThostFtdcTIDType TID;
    TThostFtdcCustTypeType CustType;
    TThostFtdcBankAccTypeType BankAccType;
};

struct CThostFtdcOpenAccountField {
    // Account opening. The cancel record that follows has exactly the same members in the same
    // order.
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcTradeDateType TradingDay;
    TThostFtdcSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcGenderType Gender;
    TThostFtdcCountryCodeType CountryCode;
    TThostFtdcCustTypeType CustType;
    // Address holds 100 bytes, ZipCode 6, the phone and fax members up to 40 or 20, and EMail 40.
    TThostFtdcAddressType Address;
    TThostFtdcZipCodeType ZipCode;
    TThostFtdcTelephoneType Telephone;
    TThostFtdcMobilePhoneType MobilePhone;
    TThostFtdcFaxType Fax;
    TThostFtdcEMailType EMail;
    TThostFtdcMoneyAccountStatusType MoneyAccountStatus;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcCashExchangeCodeType CashExchangeCode;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcTIDType TID;
    TThostFtdcUserIDType UserID;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

struct CThostFtdcCancelAccountField {
    // Member for member the same as CThostFtdcOpenAccountField, so the two layouts match byte for
    // byte.
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcTradeDateType TradingDay;
    TThostFtdcSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcGenderType Gender;
    TThostFtdcCountryCodeType CountryCode;
    TThostFtdcCustTypeType CustType;
    TThostFtdcAddressType Address;
    TThostFtdcZipCodeType ZipCode;
    TThostFtdcTelephoneType Telephone;
    TThostFtdcMobilePhoneType MobilePhone;
    TThostFtdcFaxType Fax;
    TThostFtdcEMailType EMail;
    TThostFtdcMoneyAccountStatusType MoneyAccountStatus;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcCashExchangeCodeType CashExchangeCode;
    TThostFtdcDigestType Digest;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcDeviceIDType DeviceID;
    TThostFtdcBankAccTypeType BankSecuAccType;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcBankAccountType BankSecuAcc;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcOperNoType OperNo;
    TThostFtdcTIDType TID;
    TThostFtdcUserIDType UserID;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

struct CThostFtdcChangeAccountField {
    // Shares the leading members with the open and cancel records through BankPassWord. It then
    // adds NewBankAccount and NewBankPassWord and moves BankAccType after Password, so offsets
    // differ from there on.
    TThostFtdcTradeCodeType TradeCode;
    TThostFtdcBankIDType BankID;
    TThostFtdcBankBrchIDType BankBranchID;
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcFutureBranchIDType BrokerBranchID;
    TThostFtdcTradeDateType TradeDate;
    TThostFtdcTradeTimeType TradeTime;
    TThostFtdcBankSerialType BankSerial;
    TThostFtdcTradeDateType TradingDay;
    TThostFtdcSerialType PlateSerial;
    TThostFtdcLastFragmentType LastFragment;
    TThostFtdcSessionIDType SessionID;
    TThostFtdcIndividualNameType CustomerName;
    TThostFtdcIdCardTypeType IdCardType;
    TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
    TThostFtdcGenderType Gender;
    TThostFtdcCountryCodeType CountryCode;
    TThostFtdcCustTypeType CustType;
    TThostFtdcAddressType Address;
    TThostFtdcZipCodeType ZipCode;
    TThostFtdcTelephoneType Telephone;
    TThostFtdcMobilePhoneType MobilePhone;
    TThostFtdcFaxType Fax;
    TThostFtdcEMailType EMail;
    TThostFtdcMoneyAccountStatusType MoneyAccountStatus;
    TThostFtdcBankAccountType BankAccount;
    TThostFtdcPasswordType BankPassWord;
    // NewBankAccount and NewBankPassWord use the same types as BankAccount and BankPassWord, with
    // 40-byte limits.
    TThostFtdcBankAccountType NewBankAccount;
    TThostFtdcPasswordType NewBankPassWord;
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPasswordType Password;
    TThostFtdcBankAccTypeType BankAccType;
    TThostFtdcInstallIDType InstallID;
    TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
    TThostFtdcCurrencyIDType CurrencyID;
    TThostFtdcBankCodingForFutureType BrokerIDByBank;
    TThostFtdcPwdFlagType BankPwdFlag;
    TThostFtdcPwdFlagType SecuPwdFlag;
    TThostFtdcTIDType TID;
    TThostFtdcDigestType Digest;
    TThostFtdcErrorIDType ErrorID;
    TThostFtdcErrorMsgType ErrorMsg;
};

// ----------------------------------------------------------------------------
// Records of this service
// ----------------------------------------------------------------------------

// Position correction by a virtual trade (ReqOrderPatch, OnRspOrderPatch).
struct CThostFtdcInputPatchOrderField {
    // Has no AccountFlag; the corrected account is named only through InvestorID.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcInvestorIDType InvestorID;  // sub-account to correct
    TThostFtdcInstrumentIDType InstrumentID;
    // OrderRef holds at most 12 characters like in order records.
    TThostFtdcOrderRefType OrderRef;
    TThostFtdcUserIDType UserID;
    TThostFtdcDirectionType Direction;
    // Because only index 0 is read, a string such as "31" acts as '3' (close today) and the '1' is
    // ignored.
    TThostFtdcCombOffsetFlagType CombOffsetFlag;  // first character used
    TThostFtdcCombHedgeFlagType CombHedgeFlag;    // first character used
    TThostFtdcPriceType Price;                    // price of the virtual trade
    TThostFtdcVolumeType Volume;                  // volume of the virtual trade
    TThostFtdcExtraParamType ExtraParam;          // sent as given and echoed back
    TThostFtdcMoneyType BaseCommission;           // base commission; 0 lets the server compute it
    TThostFtdcMoneyType ExtraCommission;  // additional commission; 0 lets the server compute it
};

// A sub-account group (OnRspQryGroups).
struct CThostFtdcGroupField {
    // GroupName comes before GroupID. GroupName holds 80 bytes of GBK, and GroupID at most 19
    // characters.
    TThostFtdcGroupNameType GroupName;
    TThostFtdcGroupIDType GroupID;
};

// A sub-account with its group (OnRspQryGroupAccounts, OnRtnGroupAccount).
struct CThostFtdcGroupAccountField {
    // No BrokerID precedes AccountFlag. GroupID has the type of CThostFtdcGroupField.GroupID, and
    // MainAccountID has the type of CThostFtdcMainAccountField.AccountID, so both match without
    // conversion.
    TThostFtdcAccountFlagType AccountFlag;  // '0' for a sub-account
    TThostFtdcInvestorIDType InvestorID;    // sub-account number
    TThostFtdcPartyNameType InvestorName;
    TThostFtdcGroupIDType GroupID;          // group the sub-account belongs to
    TThostFtdcAccountIDType MainAccountID;  // main account that carries it; may be empty
    // Remark holds at most 63 bytes, which is 31 two-byte GBK characters with one byte to spare.
    TThostFtdcRemarkType Remark;
};

// A main account (OnRspQryMainAccounts).
struct CThostFtdcMainAccountField {
    TThostFtdcAccountFlagType AccountFlag;  // always '1'
    // AccountID and the sub-account InvestorID types are both 13 bytes, so either identifier fits
    // the other's member.
    TThostFtdcAccountIDType AccountID;
    TThostFtdcPartyNameType AccountName;
};

// A risk-control record pushed by the server (OnRtnRiskRecord).
struct CThostFtdcRiskRecordField {
    // The order-entry members mirror CThostFtdcInputOrderField in their first run, but Volume
    // stands where VolumeTotalOriginal is there, and ExchangeID plus the stamps follow LimitPrice.
    TThostFtdcBrokerIDType BrokerID;
    TThostFtdcAccountFlagType AccountFlag;  // '0': risk records concern sub-accounts
    TThostFtdcInvestorIDType InvestorID;    // sub-account the record is about
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcUserIDType UserID;
    TThostFtdcOrderPriceTypeType OrderPriceType;
    TThostFtdcDirectionType Direction;
    TThostFtdcCombOffsetFlagType CombOffsetFlag;
    TThostFtdcCombHedgeFlagType CombHedgeFlag;
    TThostFtdcPriceType LimitPrice;
    TThostFtdcVolumeType Volume;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcRiskStampType Stamp1;         // carried as received
    TThostFtdcRiskStampType Stamp2;         // carried as received
    TThostFtdcRiskStampType Stamp3;         // carried as received
    // RiskMessage holds at most 256 bytes of GBK, which is 128 two-byte characters.
    TThostFtdcRiskMessageType RiskMessage;  // text shown to the administrator
};

// Contract of an account, as answered to ReqQryInstrument. OnRspQryInstrument
// receives it through a CThostFtdcInstrumentField pointer; read it as this record:
//     auto* contract = reinterpret_cast<CThostFtdcContractField*>(pInstrument);
struct CThostFtdcContractField {
    // InstrumentID sits at byte 14 here, after the 1-byte AccountFlag and the 13-byte InvestorID,
    // but at byte 0 in CThostFtdcInstrumentField. Read through the original pointer type, it would
    // return those leading bytes instead.
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    TThostFtdcInvestorIDType InvestorID;    // account the contract table belongs to
    TThostFtdcInstrumentIDType InstrumentID;
    TThostFtdcExchangeIDType ExchangeID;
    TThostFtdcInstrumentNameType InstrumentName;
    TThostFtdcExchangeInstIDType ExchangeInstID;
    TThostFtdcInstrumentIDType ProductID;
    TThostFtdcProductClassType ProductClass;
    TThostFtdcYearType DeliveryYear;
    TThostFtdcMonthType DeliveryMonth;
    TThostFtdcVolumeType MaxMarketOrderVolume;
    TThostFtdcVolumeType MinMarketOrderVolume;
    TThostFtdcVolumeType MaxLimitOrderVolume;
    TThostFtdcVolumeType MinLimitOrderVolume;
    TThostFtdcVolumeMultipleType VolumeMultiple;
    TThostFtdcPriceType PriceTick;
    TThostFtdcDateType CreateDate;
    TThostFtdcDateType OpenDate;
    TThostFtdcDateType ExpireDate;
    TThostFtdcDateType StartDelivDate;
    TThostFtdcDateType EndDelivDate;
    TThostFtdcInstLifePhaseType InstLifePhase;
    TThostFtdcBoolType IsTrading;
    TThostFtdcPositionTypeType PositionType;
    TThostFtdcPositionDateTypeType PositionDateType;
    // MaxMarginSideAlgorithm is one code and replaces the LongMarginRatio and ShortMarginRatio
    // doubles of CThostFtdcInstrumentField.
    TThostFtdcMaxMarginSideAlgorithmType MaxMarginSideAlgorithm;
    // Rows: long by money, long by volume, short by money, short by volume;
    // columns: hedge flag '1', '2', '3'.
    TThostFtdcRatioType MarginRates[4][3];
    // Index MarginRates as [row][hedge flag - '1']. For example, short by volume for hedge flag
    // '3' is MarginRates[3][2], and long by money for '1' is MarginRates[0][0]. RateBlockB has the
    // same 4 by 3 shape.
    TThostFtdcRatioType RateBlockB[4][3];  // carried as received
    // RateList holds six doubles after the two 12-double blocks.
    TThostFtdcRatioType RateList[6];       // carried as received
};

// Bank transfer result pushed by the server. OnRtnFromBankToFutureByFuture and
// OnRtnFromFutureToBankByFuture receive it through a CThostFtdcRspTransferField
// pointer; read it only as this (much shorter) record:
//     auto* notice = reinterpret_cast<CThostFtdcTransferNoticeField*>(pRspTransfer);
struct CThostFtdcTransferNoticeField {
    // The offsets here are AccountFlag at byte 0, TradeCode at 1 to 7, the three Info texts at 8
    // to 34, AccountID at 35 to 47, Reserved at 48 to 63 and CurrencyID at 64 to 67.
    TThostFtdcAccountFlagType AccountFlag;  // '1' main account or own session, '0' sub-account
    // Six digits plus the NUL fill the 7 bytes exactly. Compare the code as text with strcmp, not
    // as a number.
    TThostFtdcTradeCodeType TradeCode;      // 202001 bank to futures, 202002 futures to bank
    TThostFtdcTransferInfoType Info1;       // carried as received
    TThostFtdcTransferInfoType Info2;       // carried as received
    TThostFtdcTransferInfoType Info3;       // carried as received
    TThostFtdcAccountIDType AccountID;      // sub-account, or main account when AccountFlag is '1'
    char Reserved[16];                      // not used
    TThostFtdcCurrencyIDType CurrencyID;
    // Amount1 follows CurrencyID at the next boundary the platform's double alignment requires,
    // which is byte 72 when that alignment is 8.
    TThostFtdcMoneyType Amount1;  // carried as received
    TThostFtdcMoneyType Amount2;  // carried as received
    TThostFtdcMoneyType Amount3;  // carried as received
};
