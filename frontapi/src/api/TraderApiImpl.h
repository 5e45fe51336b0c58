#pragma once
// The API object behind CThostFtdcTraderApi: fronts, the socket thread with its
// connection state machine, the local task thread, and the request operations.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "Crypto.h"
#include "Frame.h"
#include "ThostFtdcTraderApi.h"
#include "api/LocalTaskQueue.h"
#include "api/LocalTasks.h"
#include "api/SessionState.h"
#include "api/SpiGate.h"
#include "net/FrontAddress.h"
#include "net/Socket.h"

namespace frontapi {

// Disconnect reasons passed to OnFrontDisconnected.
constexpr int kReasonReadFailed = 0x1001;       // receive error or the peer closed
constexpr int kReasonHeartbeatFailed = 0x1002;  // the heartbeat frame could not be sent
constexpr int kReasonBadData = 0x2003;          // bad frame, "E" record, or move to next front

class TraderApiImpl final : public CThostFtdcTraderApi, private LocalTaskEnv {
  public:
    explicit TraderApiImpl(const char* flowPath);

    // Test hooks: the heartbeat interval (45 s in production) and the pause
    // after a whole rotation of fronts failed to connect.
    void SetHeartbeatIntervalMs(unsigned ms) { heartbeatIntervalMs_ = ms; }
    void SetRotationPauseMs(unsigned ms) { rotationPauseMs_ = ms; }
    // How long Release waits for the threads to end (10 s in production).
    void SetReleaseWaitMs(unsigned ms) { releaseWaitMs_ = ms; }
    // API objects alive in the process (created and not yet destroyed).
    static int LiveObjects() { return liveObjects_.load(); }
    const char* MacText() const { return session_.macText; }
    const char* FlowPathText() const { return flowPath_; }
    bool IsConnected() const { return connectionSocket_.load() != frontnet::kNoSocket; }
    int FrontCount() const { return fronts_.Count(); }
    // How often a frame had to wait for room in the socket's send buffer.
    unsigned long SendWaits() const { return sendWaits_.load(); }

    // CThostFtdcTraderApi
    // Release: no callback starts once it is called, and it returns only when
    // the callbacks running on the object's other threads have returned, so
    // the caller may free its callback target afterwards. Then the threads
    // are stopped and the object destroyed. Called from inside a callback it
    // cannot wait for the thread it runs on: it returns at once and the last
    // thread of the object frees it on its way out; the same happens when a
    // thread does not end within the release wait (stuck in the platform).
    void Release() override;
    void Init() override;
    int Join() override;
    const char* GetTradingDay() override;
    void RegisterFront(char* pszFrontAddress) override;
    void RegisterNameServer(char* pszNsAddress) override;
    void RegisterSpi(CThostFtdcTraderSpi* pSpi) override;
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override;
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) override;

    int ReqAuthenticate(CThostFtdcReqAuthenticateField* p, int nRequestID) override;
    int ReqUserLogin(CThostFtdcReqUserLoginField* p, int nRequestID) override;
    int ReqUserLogout(CThostFtdcUserLogoutField* p, int nRequestID) override;
    int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* p, int nRequestID) override;
    int ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField* p,
                                        int nRequestID) override;
    int ReqOrderInsert(CThostFtdcInputOrderField* p, int nRequestID) override;
    int ReqOrderPatch(CThostFtdcInputPatchOrderField* p, int nRequestID) override;
    int ReqParkedOrderInsert(CThostFtdcParkedOrderField* p, int nRequestID) override;
    int ReqParkedOrderAction(CThostFtdcParkedOrderActionField* p, int nRequestID) override;
    int ReqOrderAction(CThostFtdcInputOrderActionField* p, int nRequestID) override;
    int ReqQueryMaxOrderVolume(CThostFtdcQueryMaxOrderVolumeField* p, int nRequestID) override;
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* p, int nRequestID) override;
    int ReqRemoveParkedOrder(CThostFtdcRemoveParkedOrderField* p, int nRequestID) override;
    int ReqRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField* p,
                                   int nRequestID) override;
    int ReqQryGroups(int nRequestID) override;
    int ReqQryGroupAccounts(int nRequestID) override;
    int ReqQryMainAccounts(int nRequestID) override;
    int ReqQryOrder(CThostFtdcQryOrderField* p, int nRequestID) override;
    int ReqQryTrade(CThostFtdcQryTradeField* p, int nRequestID) override;
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* p, int nRequestID) override;
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField* p, int nRequestID) override;
    int ReqQryInvestor(CThostFtdcQryInvestorField* p, int nRequestID) override;
    int ReqQryTradingCode(CThostFtdcQryTradingCodeField* p, int nRequestID) override;
    int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField* p,
                                   int nRequestID) override;
    int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField* p,
                                       int nRequestID) override;
    int ReqQryExchange(CThostFtdcQryExchangeField* p, int nRequestID) override;
    int ReqQryInstrument(CThostFtdcQryInstrumentField* p, int nRequestID) override;
    int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField* p, int nRequestID) override;
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* p, int nRequestID) override;
    int ReqQryTransferBank(CThostFtdcQryTransferBankField* p, int nRequestID) override;
    int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField* p,
                                     int nRequestID) override;
    int ReqQryNotice(CThostFtdcQryNoticeField* p, int nRequestID) override;
    int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField* p,
                                    int nRequestID) override;
    int ReqQryInvestorPositionCombineDetail(CThostFtdcQryInvestorPositionCombineDetailField* p,
                                            int nRequestID) override;
    int ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField* p,
                                     int nRequestID) override;
    int ReqQryEWarrantOffset(CThostFtdcQryEWarrantOffsetField* p, int nRequestID) override;
    int ReqQryTransferSerial(CThostFtdcQryTransferSerialField* p, int nRequestID) override;
    int ReqQryAccountregister(CThostFtdcQryAccountregisterField* p, int nRequestID) override;
    int ReqQryContractBank(CThostFtdcQryContractBankField* p, int nRequestID) override;
    int ReqQryParkedOrder(CThostFtdcQryParkedOrderField* p, int nRequestID) override;
    int ReqQryParkedOrderAction(CThostFtdcQryParkedOrderActionField* p, int nRequestID) override;
    int ReqQryTradingNotice(CThostFtdcQryTradingNoticeField* p, int nRequestID) override;
    int ReqQryBrokerTradingParams(CThostFtdcQryBrokerTradingParamsField* p,
                                  int nRequestID) override;
    int ReqQryBrokerTradingAlgos(CThostFtdcQryBrokerTradingAlgosField* p, int nRequestID) override;
    int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField* p, int nRequestID) override;
    int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField* p, int nRequestID) override;
    int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* p,
                                         int nRequestID) override;

    // Queues a request answered by the library itself. Returns 1, or 0 when the
    // pool has no block.
    int AddLocalTask(int type, int requestID, const void* data, size_t length);
    // Sends one request text as one frame. Returns 0, or -1 when not started,
    // not connected or the send failed.
    int SendRequest(long code, const char* text, int length);
    // Dispatches the answer records of one body; 0 when the login decoder asks
    // for the next front.
    int ProcessData(const char* body, size_t length, int isLastFront);
    void ProcessNotify(const char* record);

    static void SocketThread(TraderApiImpl* api);

  protected:
    ~TraderApiImpl() override;

  private:
    // LocalTaskEnv
    CThostFtdcTraderSpi* Spi() override { return spiGate_.Enter(); }
    void SpiDone() override { spiGate_.Leave(); }
    const char* FlowPath() override { return flowPath_; }
    void InvestorName(char out[16]) override;

    bool SendDes(const unsigned char* text, size_t length);
    bool SendFrame(const unsigned char* frame, size_t length);

    // Socket thread steps.
    enum class ConnectOutcome { kConnected, kNextFront, kRetrySameFront };
    static constexpr int kMoveToNextFront = -1;
    void RunSocketThread();
    ConnectOutcome Connect(int front);
    ConnectOutcome Handshake(frontnet::SocketHandle socket, const frontnet::FrontEntry& entry);
    void ServeConnection(int* front, int frontCount);
    int DispatchFrames(int front, int frontCount);
    void Disconnect(int reason);
    bool WaitOrStop(unsigned ms);
    void SetPendingSocket(frontnet::SocketHandle socket);
    // Each thread's last step; frees the object when Release left it to the
    // threads and this was the last one.
    void ThreadEnded();
    // Leaves the object to its threads when one still runs (false when none does).
    bool HandOverToThreads();

    std::atomic<int> stopRequested_{0};
    std::atomic<frontnet::SocketHandle> connectionSocket_{frontnet::kNoSocket};
    frontnet::SocketHandle pendingSocket_ = frontnet::kNoSocket;  // while connecting
    std::mutex pendingMutex_;
    std::thread socketThread_;
    std::atomic<bool> started_{false};
    frontwire::DesCbc sessionKey_;
    SpiGate spiGate_;
    THOST_TE_RESUME_TYPE privateResumeType_ = THOST_TERT_QUICK;
    THOST_TE_RESUME_TYPE publicResumeType_ = THOST_TERT_QUICK;
    frontnet::FrontList fronts_;
    char flowPath_[262] = {};
    SessionState session_;
    LocalTaskQueue localTasks_;

    std::mutex sendMutex_;  // one frame at a time on the socket, whole
    std::atomic<unsigned long> sendWaits_{0};
    frontnet::Waker waker_;
    frontwire::FrameReader reader_;
    char body_[frontwire::kBodyBufferSize];
    int firstFront_ = 0;
    std::uint64_t heartbeatClock_ = 0;
    unsigned heartbeatIntervalMs_ = 45000;
    unsigned rotationPauseMs_ = 1000;
    unsigned releaseWaitMs_ = 10000;
    static std::atomic<int> liveObjects_;

    std::mutex exitMutex_;
    std::condition_variable exitSignal_;
    bool socketThreadDone_ = false;

    std::mutex lifeMutex_;
    int threadsRunning_ = 0;
    bool leftToThreads_ = false;
};

}  // namespace frontapi
