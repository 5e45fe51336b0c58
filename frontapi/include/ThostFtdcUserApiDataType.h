#pragma once
// Data types of the trader interface. Texts are NUL-terminated GBK byte strings
// stored in place; the array length includes the NUL. Codes are single characters.

// Where a topic stream resumes after login. The library records the choice only.
enum THOST_TE_RESUME_TYPE {
    THOST_TERT_RESTART = 0,  // replay from the start of the trading day
    THOST_TERT_RESUME = 1,   // continue after the last item received
    THOST_TERT_QUICK = 2,    // only items after login
};

// ----------------------------------------------------------------------------
// Texts
// ----------------------------------------------------------------------------

typedef char TThostFtdcAccountIDType[13];
typedef char TThostFtdcAddInfoType[129];
typedef char TThostFtdcAddressType[101];
typedef char TThostFtdcAuthCodeType[17];
typedef char TThostFtdcBankAccountType[41];
typedef char TThostFtdcBankBrchIDType[5];
typedef char TThostFtdcBankCodingForFutureType[33];
typedef char TThostFtdcBankIDType[4];
typedef char TThostFtdcBankNameType[101];
typedef char TThostFtdcBankSerialType[13];
typedef char TThostFtdcBrokerIDType[11];
typedef char TThostFtdcBusinessUnitType[21];
typedef char TThostFtdcCFMMCKeyType[21];
typedef char TThostFtdcClientIDType[11];
typedef char TThostFtdcCombHedgeFlagType[5];
typedef char TThostFtdcCombOffsetFlagType[5];
typedef char TThostFtdcContentType[501];
typedef char TThostFtdcCountryCodeType[21];
typedef char TThostFtdcCurrencyIDType[4];
typedef char TThostFtdcDateType[9];
typedef char TThostFtdcDeviceIDType[3];
typedef char TThostFtdcDigestType[36];
typedef char TThostFtdcEMailType[41];
typedef char TThostFtdcErrorMsgType[81];
typedef char TThostFtdcExchangeIDType[9];
typedef char TThostFtdcExchangeInstIDType[31];
typedef char TThostFtdcExchangeNameType[31];
typedef char TThostFtdcFaxType[41];
typedef char TThostFtdcFutureBranchIDType[31];
typedef char TThostFtdcGroupIDType[20];    // code of a sub-account group
typedef char TThostFtdcGroupNameType[81];  // name of a sub-account group
typedef char TThostFtdcIPAddressType[16];
typedef char TThostFtdcIdentifiedCardNoType[51];
typedef char TThostFtdcIndividualNameType[51];
typedef char TThostFtdcInstrumentIDType[31];
typedef char TThostFtdcInstrumentNameType[21];
typedef char TThostFtdcInvestorIDType[13];
typedef char TThostFtdcMacAddressType[21];
typedef char TThostFtdcMobilePhoneType[21];
typedef char TThostFtdcMobileType[41];
typedef char TThostFtdcOperNoType[17];
typedef char TThostFtdcOperatorCodeType[17];
typedef char TThostFtdcOrderLocalIDType[13];
typedef char TThostFtdcOrderRefType[13];
typedef char TThostFtdcOrderSysIDType[21];
typedef char TThostFtdcParkedOrderActionIDType[13];
typedef char TThostFtdcParkedOrderIDType[13];
typedef char TThostFtdcParticipantIDType[11];
typedef char TThostFtdcPartyNameType[81];
typedef char TThostFtdcPasswordType[41];
typedef char TThostFtdcProductInfoType[11];
typedef char TThostFtdcProtocolInfoType[11];
typedef char TThostFtdcRemarkType[64];        // free remark on a sub-account
typedef char TThostFtdcRiskMessageType[257];  // text of a risk-control record
typedef char TThostFtdcRiskStampType[9];      // risk record stamp, as received
typedef char TThostFtdcSenderIDType[13];      // sender of a trading notice
typedef char TThostFtdcSequenceLabelType[2];
typedef char TThostFtdcSettlementGroupIDType[9];
typedef char TThostFtdcSystemNameType[41];
typedef char TThostFtdcTelephoneType[41];
typedef char TThostFtdcTimeType[9];
typedef char TThostFtdcTradeCodeType[7];
typedef char TThostFtdcTradeDateType[9];
typedef char TThostFtdcTradeIDType[21];
typedef char TThostFtdcTradeTimeType[9];
typedef char TThostFtdcTraderIDType[21];
typedef char TThostFtdcTransferInfoType[9];  // transfer notice detail, as received
typedef char TThostFtdcUserIDType[16];
typedef char TThostFtdcZipCodeType[7];

// ----------------------------------------------------------------------------
// Numbers
// ----------------------------------------------------------------------------

typedef int TThostFtdcBoolType;
typedef double TThostFtdcCustFeeType;
typedef int TThostFtdcErrorIDType;
typedef int TThostFtdcExtraParamType;  // extra value of a position correction, echoed back
typedef int TThostFtdcFrontIDType;
typedef double TThostFtdcFutureFeeType;
typedef int TThostFtdcFutureSerialType;
typedef int TThostFtdcInstallIDType;
typedef double TThostFtdcLargeVolumeType;
typedef int TThostFtdcLegIDType;
typedef int TThostFtdcLegMultipleType;
typedef int TThostFtdcMillisecType;
typedef double TThostFtdcMoneyType;
typedef int TThostFtdcMonthType;
typedef int TThostFtdcOrderActionRefType;
typedef int TThostFtdcPlateSerialType;
typedef double TThostFtdcPriceType;
typedef double TThostFtdcRatioType;
typedef int TThostFtdcRepealTimeIntervalType;
typedef int TThostFtdcRepealedTimesType;
typedef int TThostFtdcRequestIDType;
typedef int TThostFtdcSequenceNoType;
typedef short TThostFtdcSequenceSeriesType;
typedef int TThostFtdcSerialType;
typedef int TThostFtdcSessionIDType;
typedef int TThostFtdcSettlementIDType;
typedef int TThostFtdcTIDType;
typedef double TThostFtdcTradeAmountType;
typedef int TThostFtdcTradingSegmentSNType;
typedef int TThostFtdcVolumeMultipleType;
typedef int TThostFtdcVolumeType;
typedef int TThostFtdcYearType;

// ----------------------------------------------------------------------------
// Single-character codes
// ----------------------------------------------------------------------------

typedef char TThostFtdcAccountFlagType;  // '1' main account or own session, '0' sub-account
#define THOST_FTDC_ACF_SubAccount '0'    // sub-account
#define THOST_FTDC_ACF_MainAccount '1'   // main account, or the administrator's own session

typedef char TThostFtdcActionFlagType;
#define THOST_FTDC_AF_Delete '0'  // delete (cancel the order)
#define THOST_FTDC_AF_Modify '3'  // modify

typedef char TThostFtdcAlgorithmType;
typedef char TThostFtdcAvailabilityFlagType;
typedef char TThostFtdcBankAccTypeType;
typedef char TThostFtdcBankRepealFlagType;
typedef char TThostFtdcBrokerRepealFlagType;
typedef char TThostFtdcCashExchangeCodeType;
typedef char TThostFtdcClientIDTypeType;
typedef char TThostFtdcContingentConditionType;
#define THOST_FTDC_CC_Immediately '1'                     // immediately
#define THOST_FTDC_CC_Touch '2'                           // stop (stop-loss touch)
#define THOST_FTDC_CC_TouchProfit '3'                     // take-profit touch
#define THOST_FTDC_CC_ParkedOrder '4'                     // parked order
#define THOST_FTDC_CC_LastPriceGreaterThanStopPrice '5'   // last price > stop price
#define THOST_FTDC_CC_LastPriceGreaterEqualStopPrice '6'  // last price >= stop price
#define THOST_FTDC_CC_LastPriceLesserThanStopPrice '7'    // last price < stop price
#define THOST_FTDC_CC_LastPriceLesserEqualStopPrice '8'   // last price <= stop price
#define THOST_FTDC_CC_AskPriceGreaterThanStopPrice '9'    // best ask > stop price
#define THOST_FTDC_CC_AskPriceGreaterEqualStopPrice 'A'   // best ask >= stop price
#define THOST_FTDC_CC_AskPriceLesserThanStopPrice 'B'     // best ask < stop price
#define THOST_FTDC_CC_AskPriceLesserEqualStopPrice 'C'    // best ask <= stop price
#define THOST_FTDC_CC_BidPriceGreaterThanStopPrice 'D'    // best bid > stop price
#define THOST_FTDC_CC_BidPriceGreaterEqualStopPrice 'E'   // best bid >= stop price
#define THOST_FTDC_CC_BidPriceLesserThanStopPrice 'F'     // best bid < stop price
#define THOST_FTDC_CC_BidPriceLesserEqualStopPrice 'H'  // best bid <= stop price (there is no 'G')

typedef char TThostFtdcCustTypeType;
typedef char TThostFtdcDirectionType;
#define THOST_FTDC_D_Buy '0'   // buy
#define THOST_FTDC_D_Sell '1'  // sell

typedef char TThostFtdcExchangePropertyType;
typedef char TThostFtdcFeePayFlagType;
typedef char TThostFtdcFindMarginRateAlgoIDType;
typedef char TThostFtdcForceCloseReasonType;
#define THOST_FTDC_FCC_NotForceClose '0'            // not a forced close
#define THOST_FTDC_FCC_LackDeposit '1'              // insufficient funds
#define THOST_FTDC_FCC_ClientOverPositionLimit '2'  // client over position limit
#define THOST_FTDC_FCC_MemberOverPositionLimit '3'  // member over position limit
#define THOST_FTDC_FCC_NotMultiple '4'              // position not a whole multiple
#define THOST_FTDC_FCC_Violation '5'                // rule violation
#define THOST_FTDC_FCC_Other '6'                    // other
#define THOST_FTDC_FCC_PersonDeliv '7'              // natural person near delivery

typedef char TThostFtdcFutureAccTypeType;
typedef char TThostFtdcGenderType;
typedef char TThostFtdcHandlePositionAlgoIDType;
typedef char TThostFtdcHandleTradingAccountAlgoIDType;
typedef char TThostFtdcHedgeFlagType;
#define THOST_FTDC_HF_Speculation '1'  // speculation
#define THOST_FTDC_HF_Arbitrage '2'    // arbitrage
#define THOST_FTDC_HF_Hedge '3'        // hedging

typedef char TThostFtdcIdCardTypeType;
typedef char TThostFtdcIncludeCloseProfitType;
typedef char TThostFtdcInstLifePhaseType;
#define THOST_FTDC_IP_NotStart '0'  // not yet listed
#define THOST_FTDC_IP_Started '1'   // listed
#define THOST_FTDC_IP_Pause '2'     // suspended
#define THOST_FTDC_IP_Expired '3'   // expired

typedef char TThostFtdcInstStatusEnterReasonType;
#define THOST_FTDC_IER_Automatic '1'  // switched automatically
#define THOST_FTDC_IER_Manual '2'     // switched by hand
#define THOST_FTDC_IER_Fuse '3'       // circuit breaker

typedef char TThostFtdcInstrumentStatusType;
#define THOST_FTDC_IS_BeforeTrading '0'    // before the open
#define THOST_FTDC_IS_NoTrading '1'        // not trading
#define THOST_FTDC_IS_Continous '2'        // continuous trading
#define THOST_FTDC_IS_AuctionOrdering '3'  // call auction, order entry
#define THOST_FTDC_IS_AuctionBalance '4'   // call auction, price balancing
#define THOST_FTDC_IS_AuctionMatch '5'     // call auction, matching
#define THOST_FTDC_IS_Closed '6'           // closed

typedef char TThostFtdcInvestorRangeType;
typedef char TThostFtdcLastFragmentType;
typedef char TThostFtdcMarginPriceTypeType;
typedef char TThostFtdcMaxMarginSideAlgorithmType;  // margin side rule, carried as received
typedef char TThostFtdcMoneyAccountStatusType;
typedef char TThostFtdcOffsetFlagType;
#define THOST_FTDC_OF_Open '0'             // open
#define THOST_FTDC_OF_Close '1'            // close
#define THOST_FTDC_OF_ForceClose '2'       // forced close
#define THOST_FTDC_OF_CloseToday '3'       // close today's position
#define THOST_FTDC_OF_CloseYesterday '4'   // close earlier-day position
#define THOST_FTDC_OF_ForceOff '5'         // forced reduction
#define THOST_FTDC_OF_LocalForceClose '6'  // forced close decided locally

typedef char TThostFtdcOpenOrDestroyType;
typedef char TThostFtdcOrderActionStatusType;
#define THOST_FTDC_OAS_Submitted 'a'  // action sent
#define THOST_FTDC_OAS_Accepted 'b'   // action accepted
#define THOST_FTDC_OAS_Rejected 'c'   // action refused

typedef char TThostFtdcOrderPriceTypeType;
#define THOST_FTDC_OPT_AnyPrice '1'                 // any price (market)
#define THOST_FTDC_OPT_LimitPrice '2'               // limit price
#define THOST_FTDC_OPT_BestPrice '3'                // best price
#define THOST_FTDC_OPT_LastPrice '4'                // last traded price
#define THOST_FTDC_OPT_LastPricePlusOneTicks '5'    // last price plus 1 tick
#define THOST_FTDC_OPT_LastPricePlusTwoTicks '6'    // last price plus 2 ticks
#define THOST_FTDC_OPT_LastPricePlusThreeTicks '7'  // last price plus 3 ticks
#define THOST_FTDC_OPT_AskPrice1 '8'                // best ask
#define THOST_FTDC_OPT_AskPrice1PlusOneTicks '9'    // best ask plus 1 tick
#define THOST_FTDC_OPT_AskPrice1PlusTwoTicks 'A'    // best ask plus 2 ticks
#define THOST_FTDC_OPT_AskPrice1PlusThreeTicks 'B'  // best ask plus 3 ticks
#define THOST_FTDC_OPT_BidPrice1 'C'                // best bid
#define THOST_FTDC_OPT_BidPrice1PlusOneTicks 'D'    // best bid plus 1 tick
#define THOST_FTDC_OPT_BidPrice1PlusTwoTicks 'E'    // best bid plus 2 ticks
#define THOST_FTDC_OPT_BidPrice1PlusThreeTicks 'F'  // best bid plus 3 ticks

typedef char TThostFtdcOrderSourceType;
typedef char TThostFtdcOrderStatusType;
#define THOST_FTDC_OST_AllTraded '0'              // completely filled
#define THOST_FTDC_OST_PartTradedQueueing '1'     // partly filled, rest still working in the book
#define THOST_FTDC_OST_PartTradedNotQueueing '2'  // partly filled, rest no longer in the book
#define THOST_FTDC_OST_NoTradeQueueing '3'        // nothing filled, working in the book
#define THOST_FTDC_OST_NoTradeNotQueueing '4'     // nothing filled, not in the book
#define THOST_FTDC_OST_Canceled '5'               // cancelled
#define THOST_FTDC_OST_Unknown 'a'                // unknown (not yet confirmed)
#define THOST_FTDC_OST_NotTouched 'b'             // conditional order not yet triggered
#define THOST_FTDC_OST_Touched 'c'                // conditional order triggered

typedef char TThostFtdcOrderSubmitStatusType;
#define THOST_FTDC_OSS_InsertSubmitted '0'  // insert sent
#define THOST_FTDC_OSS_CancelSubmitted '1'  // cancel sent
#define THOST_FTDC_OSS_ModifySubmitted '2'  // modify sent
#define THOST_FTDC_OSS_Accepted '3'         // accepted
#define THOST_FTDC_OSS_InsertRejected '4'   // insert refused
#define THOST_FTDC_OSS_CancelRejected '5'   // cancel refused
#define THOST_FTDC_OSS_ModifyRejected '6'   // modify refused

typedef char TThostFtdcOrderTypeType;
#define THOST_FTDC_ORDT_Normal '0'                 // normal order
#define THOST_FTDC_ORDT_DeriveFromQuote '1'        // derived from a quote
#define THOST_FTDC_ORDT_DeriveFromCombination '2'  // derived from a combination
#define THOST_FTDC_ORDT_Combination '3'            // combination order
#define THOST_FTDC_ORDT_ConditionalOrder '4'       // conditional order
#define THOST_FTDC_ORDT_Swap '5'                   // swap order

typedef char TThostFtdcParkedOrderStatusType;
#define THOST_FTDC_PAOS_NotSend '1'  // not yet sent
#define THOST_FTDC_PAOS_Send '2'     // sent
#define THOST_FTDC_PAOS_Deleted '3'  // removed

typedef char TThostFtdcPosiDirectionType;
#define THOST_FTDC_PD_Net '1'    // net
#define THOST_FTDC_PD_Long '2'   // long
#define THOST_FTDC_PD_Short '3'  // short

typedef char TThostFtdcPositionDateType;
#define THOST_FTDC_PSD_Today '1'    // position opened today
#define THOST_FTDC_PSD_History '2'  // position carried from earlier days

typedef char TThostFtdcPositionDateTypeType;
#define THOST_FTDC_PDT_UseHistory '1'    // today/earlier positions kept apart
#define THOST_FTDC_PDT_NoUseHistory '2'  // no separate earlier-day positions

typedef char TThostFtdcPositionTypeType;
#define THOST_FTDC_PT_Net '1'    // net positions
#define THOST_FTDC_PT_Gross '2'  // gross (long and short kept apart)

typedef char TThostFtdcPriceSourceType;
typedef char TThostFtdcProductClassType;
#define THOST_FTDC_PC_Futures '1'      // futures
#define THOST_FTDC_PC_Options '2'      // options
#define THOST_FTDC_PC_Combination '3'  // combination (spread) instrument
#define THOST_FTDC_PC_Spot '4'         // spot
#define THOST_FTDC_PC_EFP '5'          // exchange of futures for physicals

typedef char TThostFtdcPwdFlagType;
typedef char TThostFtdcTimeConditionType;
#define THOST_FTDC_TC_IOC '1'  // immediate or cancel
#define THOST_FTDC_TC_GFS '2'  // good for this session
#define THOST_FTDC_TC_GFD '3'  // good for the day
#define THOST_FTDC_TC_GTD '4'  // good till the given date
#define THOST_FTDC_TC_GTC '5'  // good till cancelled
#define THOST_FTDC_TC_GFA '6'  // good for the call auction

typedef char TThostFtdcTradeSourceType;
typedef char TThostFtdcTradeTypeType;
#define THOST_FTDC_TRDT_Common '0'              // ordinary trade
#define THOST_FTDC_TRDT_OptionsExecution '1'    // option exercise
#define THOST_FTDC_TRDT_OTC '2'                 // OTC trade
#define THOST_FTDC_TRDT_EFPDerived '3'          // derived from EFP
#define THOST_FTDC_TRDT_CombinationDerived '4'  // derived from a combination

typedef char TThostFtdcTradingRoleType;
typedef char TThostFtdcTransferStatusType;
typedef char TThostFtdcUserTypeType;
#define THOST_FTDC_UT_Investor '0'   // investor
#define THOST_FTDC_UT_Operator '1'   // operator
#define THOST_FTDC_UT_SuperUser '2'  // administrator

typedef char TThostFtdcVolumeConditionType;
#define THOST_FTDC_VC_AV '1'  // any volume
#define THOST_FTDC_VC_MV '2'  // at least the minimum volume
#define THOST_FTDC_VC_CV '3'  // all of the volume

typedef char TThostFtdcYesNoIndicatorType;
