#pragma once
// The trader interface: CThostFtdcTraderApi (requests) and CThostFtdcTraderSpi
// (callbacks). Both classes are used through their virtual tables, so the order
// of the virtual functions below is part of the binary interface: do not reorder,
// insert or remove any of them.
#include "ThostFtdcUserApiDataType.h"
#include "ThostFtdcUserApiStruct.h"

#if defined(_WIN32)
#if defined(FRONTAPI_BUILDING)
#define FRONTAPI_EXPORT __declspec(dllexport)
#else
#define FRONTAPI_EXPORT __declspec(dllimport)
#endif
#else
#define FRONTAPI_EXPORT __attribute__((visibility("default")))
#endif

// Callbacks. Derive from this class and override what you need; every callback
// has an empty default. Callbacks come from two threads of the API object: the
// socket thread (connection events, server answers, pushed records) and the
// local task thread (requests the library answers itself), so a local answer may
// overtake a server answer. Record pointers are valid during the call only: copy
// what you keep. A record pointer is null when an answer carries no record.
//
// Answers that end a request carry bIsLast; a query answered with several
// records calls its callback once per record.
class CThostFtdcTraderSpi {
  public:
    // A connection to a front is up (key exchange done). Log in again now: a
    // session does not survive a reconnection.
    virtual void OnFrontConnected() {}
    // The connection dropped; the library reconnects by itself. nReason: 0x1001
    // read failed or peer closed, 0x1002 heartbeat send failed, 0x2003 protocol
    // error or login refused on this front (the next front is tried).
    virtual void OnFrontDisconnected(int /*nReason*/) {}
    // Never raised by this library.
    virtual void OnHeartBeatWarning(int /*nTimeLapse*/) {}

    virtual void OnRspAuthenticate(CThostFtdcRspAuthenticateField* /*pRspAuthenticate*/,
                                   CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                   bool /*bIsLast*/) {}
    virtual void OnRspUserLogin(CThostFtdcRspUserLoginField* /*pRspUserLogin*/,
                                CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                bool /*bIsLast*/) {}
    virtual void OnRspUserLogout(CThostFtdcUserLogoutField* /*pUserLogout*/,
                                 CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                 bool /*bIsLast*/) {}
    virtual void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* /*pUserPasswordUpdate*/,
                                         CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                         bool /*bIsLast*/) {}
    virtual void OnRspTradingAccountPasswordUpdate(
        CThostFtdcTradingAccountPasswordUpdateField* /*pTradingAccountPasswordUpdate*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspOrderInsert(CThostFtdcInputOrderField* /*pInputOrder*/,
                                  CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // Position correction answered (always raised; pRspInfo->ErrorID 0 on success).
    virtual void OnRspOrderPatch(CThostFtdcInputPatchOrderField* /*pInputPatchOrder*/,
                                 CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                 bool /*bIsLast*/) {}
    virtual void OnRspParkedOrderInsert(CThostFtdcParkedOrderField* /*pParkedOrder*/,
                                        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    virtual void OnRspParkedOrderAction(CThostFtdcParkedOrderActionField* /*pParkedOrderAction*/,
                                        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    virtual void OnRspOrderAction(CThostFtdcInputOrderActionField* /*pInputOrderAction*/,
                                  CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    virtual void OnRspQueryMaxOrderVolume(
        CThostFtdcQueryMaxOrderVolumeField* /*pQueryMaxOrderVolume*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspSettlementInfoConfirm(
        CThostFtdcSettlementInfoConfirmField* /*pSettlementInfoConfirm*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspRemoveParkedOrder(CThostFtdcRemoveParkedOrderField* /*pRemoveParkedOrder*/,
                                        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    virtual void OnRspRemoveParkedOrderAction(
        CThostFtdcRemoveParkedOrderActionField* /*pRemoveParkedOrderAction*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}

    // Administrator queries: groups, sub-accounts with their group, main accounts.
    // An entry without its key (name or id) comes as a null record.
    virtual void OnRspQryGroups(CThostFtdcGroupField* /*pGroup*/,
                                CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                bool /*bIsLast*/) {}
    virtual void OnRspQryGroupAccounts(CThostFtdcGroupAccountField* /*pGroupAccount*/,
                                       CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                       bool /*bIsLast*/) {}
    virtual void OnRspQryMainAccounts(CThostFtdcMainAccountField* /*pMainAccount*/,
                                      CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                      bool /*bIsLast*/) {}

    virtual void OnRspQryOrder(CThostFtdcOrderField* /*pOrder*/,
                               CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                               bool /*bIsLast*/) {}
    virtual void OnRspQryTrade(CThostFtdcTradeField* /*pTrade*/,
                               CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                               bool /*bIsLast*/) {}
    virtual void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* /*pInvestorPosition*/,
                                          CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                          bool /*bIsLast*/) {}
    virtual void OnRspQryTradingAccount(CThostFtdcTradingAccountField* /*pTradingAccount*/,
                                        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    virtual void OnRspQryInvestor(CThostFtdcInvestorField* /*pInvestor*/,
                                  CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    virtual void OnRspQryTradingCode(CThostFtdcTradingCodeField* /*pTradingCode*/,
                                     CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                     bool /*bIsLast*/) {}
    virtual void OnRspQryInstrumentMarginRate(
        CThostFtdcInstrumentMarginRateField* /*pInstrumentMarginRate*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInstrumentCommissionRate(
        CThostFtdcInstrumentCommissionRateField* /*pInstrumentCommissionRate*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryExchange(CThostFtdcExchangeField* /*pExchange*/,
                                  CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // The record is a CThostFtdcContractField (see ThostFtdcUserApiStruct.h); cast
    // pInstrument to it, the published layout does not apply.
    virtual void OnRspQryInstrument(CThostFtdcInstrumentField* /*pInstrument*/,
                                    CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                    bool /*bIsLast*/) {}
    virtual void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* /*pDepthMarketData*/,
                                         CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                         bool /*bIsLast*/) {}
    virtual void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* /*pSettlementInfo*/,
                                        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    virtual void OnRspQryTransferBank(CThostFtdcTransferBankField* /*pTransferBank*/,
                                      CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                      bool /*bIsLast*/) {}
    virtual void OnRspQryInvestorPositionDetail(
        CThostFtdcInvestorPositionDetailField* /*pInvestorPositionDetail*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryNotice(CThostFtdcNoticeField* /*pNotice*/,
                                CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                bool /*bIsLast*/) {}
    virtual void OnRspQrySettlementInfoConfirm(
        CThostFtdcSettlementInfoConfirmField* /*pSettlementInfoConfirm*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInvestorPositionCombineDetail(
        CThostFtdcInvestorPositionCombineDetailField* /*pInvestorPositionCombineDetail*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryCFMMCTradingAccountKey(
        CThostFtdcCFMMCTradingAccountKeyField* /*pCFMMCTradingAccountKey*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryEWarrantOffset(CThostFtdcEWarrantOffsetField* /*pEWarrantOffset*/,
                                        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    virtual void OnRspQryTransferSerial(CThostFtdcTransferSerialField* /*pTransferSerial*/,
                                        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    virtual void OnRspQryAccountregister(CThostFtdcAccountregisterField* /*pAccountregister*/,
                                         CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                         bool /*bIsLast*/) {}

    // Never raised by this library.
    virtual void OnRspError(CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                            bool /*bIsLast*/) {}
    virtual void OnRtnOrder(CThostFtdcOrderField* /*pOrder*/) {}
    virtual void OnRtnTrade(CThostFtdcTradeField* /*pTrade*/) {}
    // Never raised by this library: a refused insert comes as OnRspOrderInsert,
    // a refused action as OnRspOrderAction.
    virtual void OnErrRtnOrderInsert(CThostFtdcInputOrderField* /*pInputOrder*/,
                                     CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void OnErrRtnOrderAction(CThostFtdcOrderActionField* /*pOrderAction*/,
                                     CThostFtdcRspInfoField* /*pRspInfo*/) {}
    // A risk-control record pushed by the server.
    virtual void OnRtnRiskRecord(CThostFtdcRiskRecordField* /*pRiskRecord*/) {}
    virtual void OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField* /*pInstrumentStatus*/) {}
    virtual void OnRtnTradingNotice(CThostFtdcTradingNoticeInfoField* /*pTradingNoticeInfo*/) {}
    // A sub-account record pushed by the server.
    virtual void OnRtnGroupAccount(CThostFtdcGroupAccountField* /*pGroupAccount*/) {}
    // Never raised by this library.
    virtual void OnRtnErrorConditionalOrder(
        CThostFtdcErrorConditionalOrderField* /*pErrorConditionalOrder*/) {}

    virtual void OnRspQryContractBank(CThostFtdcContractBankField* /*pContractBank*/,
                                      CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                      bool /*bIsLast*/) {}
    virtual void OnRspQryParkedOrder(CThostFtdcParkedOrderField* /*pParkedOrder*/,
                                     CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                     bool /*bIsLast*/) {}
    virtual void OnRspQryParkedOrderAction(CThostFtdcParkedOrderActionField* /*pParkedOrderAction*/,
                                           CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                           bool /*bIsLast*/) {}
    virtual void OnRspQryTradingNotice(CThostFtdcTradingNoticeField* /*pTradingNotice*/,
                                       CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                       bool /*bIsLast*/) {}
    virtual void OnRspQryBrokerTradingParams(
        CThostFtdcBrokerTradingParamsField* /*pBrokerTradingParams*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryBrokerTradingAlgos(
        CThostFtdcBrokerTradingAlgosField* /*pBrokerTradingAlgos*/,
        CThostFtdcRspInfoField* /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}

    // Bank transfers. Of these, only the two ...ByFuture notifications below and
    // the three OnRsp... answers (which refuse) are raised.
    virtual void OnRtnFromBankToFutureByBank(CThostFtdcRspTransferField* /*pRspTransfer*/) {}
    virtual void OnRtnFromFutureToBankByBank(CThostFtdcRspTransferField* /*pRspTransfer*/) {}
    virtual void OnRtnRepealFromBankToFutureByBank(CThostFtdcRspRepealField* /*pRspRepeal*/) {}
    virtual void OnRtnRepealFromFutureToBankByBank(CThostFtdcRspRepealField* /*pRspRepeal*/) {}
    // The record is a CThostFtdcTransferNoticeField (see ThostFtdcUserApiStruct.h);
    // cast pRspTransfer to it and read nothing beyond it.
    virtual void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* /*pRspTransfer*/) {}
    virtual void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* /*pRspTransfer*/) {}
    virtual void OnRtnRepealFromBankToFutureByFutureManual(
        CThostFtdcRspRepealField* /*pRspRepeal*/) {}
    virtual void OnRtnRepealFromFutureToBankByFutureManual(
        CThostFtdcRspRepealField* /*pRspRepeal*/) {}
    virtual void OnRtnQueryBankBalanceByFuture(
        CThostFtdcNotifyQueryAccountField* /*pNotifyQueryAccount*/) {}
    virtual void OnErrRtnBankToFutureByFuture(CThostFtdcReqTransferField* /*pReqTransfer*/,
                                              CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void OnErrRtnFutureToBankByFuture(CThostFtdcReqTransferField* /*pReqTransfer*/,
                                              CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void OnErrRtnRepealBankToFutureByFutureManual(CThostFtdcReqRepealField* /*pReqRepeal*/,
                                                          CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void OnErrRtnRepealFutureToBankByFutureManual(CThostFtdcReqRepealField* /*pReqRepeal*/,
                                                          CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void OnErrRtnQueryBankBalanceByFuture(
        CThostFtdcReqQueryAccountField* /*pReqQueryAccount*/,
        CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void OnRtnRepealFromBankToFutureByFuture(CThostFtdcRspRepealField* /*pRspRepeal*/) {}
    virtual void OnRtnRepealFromFutureToBankByFuture(CThostFtdcRspRepealField* /*pRspRepeal*/) {}
    virtual void OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField* /*pReqTransfer*/,
                                               CThostFtdcRspInfoField* /*pRspInfo*/,
                                               int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField* /*pReqTransfer*/,
                                               CThostFtdcRspInfoField* /*pRspInfo*/,
                                               int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQueryBankAccountMoneyByFuture(
        CThostFtdcReqQueryAccountField* /*pReqQueryAccount*/, CThostFtdcRspInfoField* /*pRspInfo*/,
        int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRtnOpenAccountByBank(CThostFtdcOpenAccountField* /*pOpenAccount*/) {}
    virtual void OnRtnCancelAccountByBank(CThostFtdcCancelAccountField* /*pCancelAccount*/) {}
    virtual void OnRtnChangeAccountByBank(CThostFtdcChangeAccountField* /*pChangeAccount*/) {}
};

// Requests. Create the object with CreateFtdcTraderApi, register fronts and the
// callback target, call Init, log in after OnFrontConnected, and end with
// Release (never delete the object).
//
// Every Req... operation returns 0 when the request was sent or queued, -1 when
// it could not be sent (not connected, Init not called, or the send failed) and
// -2 when the local queue is full. Requests marked "sent" go to the server; the
// others are answered by the library itself on its local task thread.
//
// A sent request becomes one '|'-separated text, and the record members listed
// next to it are copied into that text as they are, without escaping. A '|'
// inside such a value shifts every field after it, so the server reads a
// different request (another account, instrument or price); so does a character
// code (OrderPriceType, TimeCondition, ...) set to '|'. Keeping '|' out of these
// values is the caller's responsibility. Only the passwords of the login
// and of ReqUserPasswordUpdate, and the login's UserProductInfo, are cut at the
// first '|' or '\'' by the library (the cut is written into the caller's record).
class FRONTAPI_EXPORT CThostFtdcTraderApi {
  public:
    // Creates an API object. pszFlowPath is a directory for the object's files
    // (created if missing; it also holds the rate file param.dat). Returns null
    // when out of memory.
    static CThostFtdcTraderApi* CreateFtdcTraderApi(const char* pszFlowPath = "");

    // Stops both threads (waiting up to 10 s) and destroys the object.
    virtual void Release() = 0;
    // Starts the socket and local task threads; a second call does nothing.
    virtual void Init() = 0;
    // Waits until the socket thread has ended; returns 0.
    virtual int Join() = 0;
    // Trading day of the last successful login; empty before.
    virtual const char* GetTradingDay() = 0;
    // Adds a front (at most 16; call before Init). Forms: "tcp://host:port", or
    // "socks4://", "socks5://" or "http://" followed by
    // "host:port/user:password@proxyhost:proxyport" (user and password may be empty).
    virtual void RegisterFront(char* pszFrontAddress) = 0;
    // Same as RegisterFront.
    virtual void RegisterNameServer(char* pszNsAddress) = 0;
    virtual void RegisterSpi(CThostFtdcTraderSpi* pSpi) = 0;
    // Recorded only; the service has no topic streams to resume.
    virtual void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;
    virtual void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;

    // Answered locally.
    virtual int ReqAuthenticate(CThostFtdcReqAuthenticateField* pReqAuthenticate,
                                int nRequestID) = 0;
    // Sent: UserID; Password and UserProductInfo, each cut at the first '|' or '\''.
    virtual int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLogin, int nRequestID) = 0;
    // Sent: UserID.
    virtual int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) = 0;
    // Sent: UserID; OldPassword and NewPassword, each cut at the first '|' or '\''.
    virtual int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate,
                                      int nRequestID) = 0;
    // Sent: AccountID, OldPassword, NewPassword (passwords are not cut here).
    virtual int ReqTradingAccountPasswordUpdate(
        CThostFtdcTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate,
        int nRequestID) = 0;
    // Sent: InvestorID, UserID, OrderRef, InstrumentID, GTDDate. An accepted order is
    // reported through OnRtnOrder only; OnRspOrderInsert reports a refusal.
    virtual int ReqOrderInsert(CThostFtdcInputOrderField* pInputOrder, int nRequestID) = 0;
    // Sent: InvestorID, UserID, OrderRef, InstrumentID. Corrects a sub-account
    // position by a virtual trade.
    virtual int ReqOrderPatch(CThostFtdcInputPatchOrderField* pInputPatchOrder, int nRequestID) = 0;
    // Answered locally (refused: parked orders are not supported).
    virtual int ReqParkedOrderInsert(CThostFtdcParkedOrderField* pParkedOrder, int nRequestID) = 0;
    virtual int ReqParkedOrderAction(CThostFtdcParkedOrderActionField* pParkedOrderAction,
                                     int nRequestID) = 0;
    // Sent: InvestorID, UserID, OrderRef, ExchangeID, OrderSysID, InstrumentID.
    // OnRspOrderAction reports a refusal only.
    virtual int ReqOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction,
                               int nRequestID) = 0;
    // Sent: InvestorID, InstrumentID.
    virtual int ReqQueryMaxOrderVolume(CThostFtdcQueryMaxOrderVolumeField* pQueryMaxOrderVolume,
                                       int nRequestID) = 0;
    // Answered locally (accepted).
    virtual int ReqSettlementInfoConfirm(
        CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm, int nRequestID) = 0;
    // Answered locally (refused).
    virtual int ReqRemoveParkedOrder(CThostFtdcRemoveParkedOrderField* pRemoveParkedOrder,
                                     int nRequestID) = 0;
    virtual int ReqRemoveParkedOrderAction(
        CThostFtdcRemoveParkedOrderActionField* pRemoveParkedOrderAction, int nRequestID) = 0;

    // Sent (no caller values). Administrator queries for the logged-in user: groups,
    // sub-accounts with their group, main accounts.
    virtual int ReqQryGroups(int nRequestID) = 0;
    virtual int ReqQryGroupAccounts(int nRequestID) = 0;
    virtual int ReqQryMainAccounts(int nRequestID) = 0;

    // Sent: InvestorID, ExchangeID, InstrumentID, OrderSysID, InsertTimeStart,
    // InsertTimeEnd.
    virtual int ReqQryOrder(CThostFtdcQryOrderField* pQryOrder, int nRequestID) = 0;
    // Sent: InvestorID, ExchangeID, InstrumentID, TradeID, TradeTimeStart, TradeTimeEnd.
    virtual int ReqQryTrade(CThostFtdcQryTradeField* pQryTrade, int nRequestID) = 0;
    // Sent: InvestorID, InstrumentID.
    virtual int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition,
                                       int nRequestID) = 0;
    // Sent: InvestorID.
    virtual int ReqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount,
                                     int nRequestID) = 0;
    // Answered locally.
    virtual int ReqQryInvestor(CThostFtdcQryInvestorField* pQryInvestor, int nRequestID) = 0;
    virtual int ReqQryTradingCode(CThostFtdcQryTradingCodeField* pQryTradingCode,
                                  int nRequestID) = 0;
    // Answered locally from the rate file param.dat in the flow directory.
    virtual int ReqQryInstrumentMarginRate(
        CThostFtdcQryInstrumentMarginRateField* pQryInstrumentMarginRate, int nRequestID) = 0;
    virtual int ReqQryInstrumentCommissionRate(
        CThostFtdcQryInstrumentCommissionRateField* pQryInstrumentCommissionRate,
        int nRequestID) = 0;
    // Sent: ExchangeID.
    virtual int ReqQryExchange(CThostFtdcQryExchangeField* pQryExchange, int nRequestID) = 0;
    // Sent: InvestorID, ExchangeID, InstrumentID, ProductID. Answered with
    // CThostFtdcContractField records (see OnRspQryInstrument).
    virtual int ReqQryInstrument(CThostFtdcQryInstrumentField* pQryInstrument, int nRequestID) = 0;
    // Sent: InstrumentID.
    virtual int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField* pQryDepthMarketData,
                                      int nRequestID) = 0;
    // Sent: InvestorID, TradingDay.
    virtual int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* pQrySettlementInfo,
                                     int nRequestID) = 0;
    // Answered locally.
    virtual int ReqQryTransferBank(CThostFtdcQryTransferBankField* pQryTransferBank,
                                   int nRequestID) = 0;
    // Sent: InvestorID, InstrumentID.
    virtual int ReqQryInvestorPositionDetail(
        CThostFtdcQryInvestorPositionDetailField* pQryInvestorPositionDetail, int nRequestID) = 0;
    // Answered locally.
    virtual int ReqQryNotice(CThostFtdcQryNoticeField* pQryNotice, int nRequestID) = 0;
    virtual int ReqQrySettlementInfoConfirm(
        CThostFtdcQrySettlementInfoConfirmField* pQrySettlementInfoConfirm, int nRequestID) = 0;
    // Sent: InvestorID, CombInstrumentID.
    virtual int ReqQryInvestorPositionCombineDetail(
        CThostFtdcQryInvestorPositionCombineDetailField* pQryInvestorPositionCombineDetail,
        int nRequestID) = 0;
    // Answered locally.
    virtual int ReqQryCFMMCTradingAccountKey(
        CThostFtdcQryCFMMCTradingAccountKeyField* pQryCFMMCTradingAccountKey, int nRequestID) = 0;
    virtual int ReqQryEWarrantOffset(CThostFtdcQryEWarrantOffsetField* pQryEWarrantOffset,
                                     int nRequestID) = 0;
    virtual int ReqQryTransferSerial(CThostFtdcQryTransferSerialField* pQryTransferSerial,
                                     int nRequestID) = 0;
    virtual int ReqQryAccountregister(CThostFtdcQryAccountregisterField* pQryAccountregister,
                                      int nRequestID) = 0;
    virtual int ReqQryContractBank(CThostFtdcQryContractBankField* pQryContractBank,
                                   int nRequestID) = 0;
    virtual int ReqQryParkedOrder(CThostFtdcQryParkedOrderField* pQryParkedOrder,
                                  int nRequestID) = 0;
    virtual int ReqQryParkedOrderAction(CThostFtdcQryParkedOrderActionField* pQryParkedOrderAction,
                                        int nRequestID) = 0;
    virtual int ReqQryTradingNotice(CThostFtdcQryTradingNoticeField* pQryTradingNotice,
                                    int nRequestID) = 0;
    // Sent: InvestorID.
    virtual int ReqQryBrokerTradingParams(
        CThostFtdcQryBrokerTradingParamsField* pQryBrokerTradingParams, int nRequestID) = 0;
    // Answered locally.
    virtual int ReqQryBrokerTradingAlgos(
        CThostFtdcQryBrokerTradingAlgosField* pQryBrokerTradingAlgos, int nRequestID) = 0;
    // Answered locally (refused: bank transfers are not supported).
    virtual int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                            int nRequestID) = 0;
    virtual int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                            int nRequestID) = 0;
    virtual int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount,
                                                 int nRequestID) = 0;

  protected:
    // Use Release.
    virtual ~CThostFtdcTraderApi() {}
};
