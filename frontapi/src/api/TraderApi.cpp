// The API object: creation, the socket thread with its connection state
// machine, sending frames, dispatching received bodies, and Release.
#include <cstdio>
#include <cstring>
#include <new>

#include "KeyExchange.h"
#include "Records.h"
#include "api/FlowDirectory.h"
#include "api/TraderApiImpl.h"
#include "net/AdapterAddress.h"
#include "net/FrontConnect.h"
#include "proto/Answers.h"

namespace frontapi {

namespace {

constexpr unsigned kKeyRetryPauseMs = 1000;
constexpr int kSendWaitMs = 10000;

}  // namespace

std::atomic<int> TraderApiImpl::liveObjects_{0};

TraderApiImpl::TraderApiImpl(const char* flowPath) : localTasks_(*this) {
    liveObjects_.fetch_add(1);
    PrepareFlowDirectory(flowPath, flowPath_, sizeof flowPath_);
    frontnet::CollectAdapterAddress(session_.macText);
}

TraderApiImpl::~TraderApiImpl() {
    liveObjects_.fetch_sub(1);
}

void TraderApiImpl::InvestorName(char out[16]) {
    std::lock_guard<std::mutex> lock(session_.mutex);
    std::memcpy(out, session_.investorName, 16);
}

void TraderApiImpl::Init() {
    bool expected = false;
    if (!started_.compare_exchange_strong(expected, true)) {
        return;  // threads run once per object
    }
    // A callback may call Release before the threads are even both started;
    // the lock keeps it from handing the object over to them before that.
    std::lock_guard<std::mutex> lock(lifeMutex_);
    localTasks_.SetExitHook([this] { ThreadEnded(); });
    if (localTasks_.Start()) {
        ++threadsRunning_;
    }
    try {
        socketThread_ = std::thread(&TraderApiImpl::SocketThread, this);
        ++threadsRunning_;
    } catch (...) {
        std::lock_guard<std::mutex> exitLock(exitMutex_);
        socketThreadDone_ = true;  // no thread to wait for
    }
}

int TraderApiImpl::Join() {
    if (socketThread_.joinable() && socketThread_.get_id() != std::this_thread::get_id()) {
        std::unique_lock<std::mutex> lock(exitMutex_);
        exitSignal_.wait(lock, [this] { return socketThreadDone_; });
    }
    return 0;
}

void TraderApiImpl::Release() {
    // Inside a callback this runs on one of the object's own threads, which
    // cannot be waited for here.
    const bool insideCallback = spiGate_.InsideCallback();
    // The caller may free its callback target once Release returns: from here
    // on no callback starts, and those under way on the other thread are over.
    // The requests still queued are dropped unanswered.
    spiGate_.Close();
    localTasks_.RequestStop();
    stopRequested_.store(1);
    waker_.Wake();
    {
        // A connect or proxy exchange in progress blocks on its socket; shutting
        // it down makes the attempt fail at once.
        std::lock_guard<std::mutex> lock(pendingMutex_);
        frontnet::ShutdownSocket(pendingSocket_);
    }
    bool ended = false;
    if (!insideCallback) {
        // Both threads share one bound.
        std::uint64_t deadline = frontnet::TickCountMs() + releaseWaitMs_;
        bool localDone = localTasks_.StopAndJoin(releaseWaitMs_);
        bool socketDone = true;
        if (socketThread_.joinable()) {
            std::uint64_t now = frontnet::TickCountMs();
            unsigned left = now >= deadline ? 0 : static_cast<unsigned>(deadline - now);
            std::unique_lock<std::mutex> lock(exitMutex_);
            socketDone = exitSignal_.wait_for(lock, std::chrono::milliseconds(left),
                                              [this] { return socketThreadDone_; });
        }
        ended = localDone && socketDone;
    }
    // A thread stuck in the platform is not ended by force, which would leave
    // its locks and memory in an unknown state; it can no longer call back.
    if (!ended && HandOverToThreads()) {
        return;
    }
    if (socketThread_.joinable()) {
        socketThread_.join();
    }
    delete this;
}

bool TraderApiImpl::HandOverToThreads() {
    std::lock_guard<std::mutex> lock(lifeMutex_);
    if (threadsRunning_ == 0) {
        return false;  // both are on their way out: join them
    }
    leftToThreads_ = true;
    if (socketThread_.joinable()) {
        socketThread_.detach();
    }
    localTasks_.Detach();
    return true;
}

void TraderApiImpl::ThreadEnded() {
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(lifeMutex_);
        last = --threadsRunning_ == 0 && leftToThreads_;
    }
    if (last) {
        delete this;
    }
}

const char* TraderApiImpl::GetTradingDay() {
    return session_.tradingDay;
}

void TraderApiImpl::RegisterFront(char* pszFrontAddress) {
    fronts_.Register(pszFrontAddress);
}

void TraderApiImpl::RegisterNameServer(char* pszNsAddress) {
    fronts_.Register(pszNsAddress);
}

void TraderApiImpl::RegisterSpi(CThostFtdcTraderSpi* pSpi) {
    spiGate_.Register(pSpi);
}

void TraderApiImpl::SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) {
    privateResumeType_ = nResumeType;
}

void TraderApiImpl::SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) {
    publicResumeType_ = nResumeType;
}

int TraderApiImpl::AddLocalTask(int type, int requestID, const void* data, size_t length) {
    return localTasks_.Add(type, requestID, data, length);
}

// ---------------------------------------------------------------------------
// Sending

int TraderApiImpl::SendRequest(long /*code*/, const char* text, int length) {
    if (!started_.load() || length < 0) {
        return -1;
    }
    return SendDes(reinterpret_cast<const unsigned char*>(text), static_cast<size_t>(length)) ? 0
                                                                                              : -1;
}

bool TraderApiImpl::SendDes(const unsigned char* text, size_t length) {
    unsigned char frame[frontwire::kMaxFrameSize];
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (connectionSocket_.load() == frontnet::kNoSocket) {
        return false;
    }
    size_t frameLength = frontwire::BuildFrame(sessionKey_, text, length, frame, sizeof frame);
    if (frameLength == 0) {
        return false;  // the text does not fit a frame
    }
    return SendFrame(frame, frameLength);
}

// Hands one whole frame to the socket. The socket is non-blocking: when its
// send buffer is momentarily full the rest waits for room (up to the send
// time-out) instead of being cut. The caller holds sendMutex_, so frames from
// several threads never interleave.
bool TraderApiImpl::SendFrame(const unsigned char* frame, size_t length) {
    frontnet::SocketHandle socket = connectionSocket_.load();
    size_t done = 0;
    while (done < length) {
        size_t sent = 0;
        frontnet::IoStatus status = frontnet::TrySend(socket, frame + done, length - done, &sent);
        if (status == frontnet::IoStatus::kOk) {
            done += sent;
            continue;
        }
        if (status == frontnet::IoStatus::kWouldBlock) {
            sendWaits_.fetch_add(1);
            if (frontnet::WaitSocket(socket, nullptr, true, kSendWaitMs) ==
                frontnet::WaitResult::kWritable) {
                continue;
            }
        }
        // Broken or stuck connection: the socket thread sees it closed and
        // reports the disconnection.
        frontnet::ShutdownSocket(socket);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Receiving

int TraderApiImpl::ProcessData(const char* body, size_t length, int isLastFront) {
    AnswerContext context;
    context.session = &session_;
    context.isLastFront = isLastFront != 0;
    int result = 1;
    frontwire::RecordIterator records(body, length);
    const char* record = nullptr;
    size_t recordLength = 0;
    while (records.Next(&record, &recordLength)) {
        SpiCall call(spiGate_);
        context.spi = call.Spi();
        if (DecodeAnswer(record, context) == 0) {
            result = 0;
        }
    }
    return result;
}

void TraderApiImpl::ProcessNotify(const char* record) {
    SpiCall call(spiGate_);
    DecodeNotification(record, call.Spi());
}

// ---------------------------------------------------------------------------
// Socket thread

void TraderApiImpl::SocketThread(TraderApiImpl* api) {
    api->RunSocketThread();
    {
        std::lock_guard<std::mutex> lock(api->exitMutex_);
        api->socketThreadDone_ = true;
        api->exitSignal_.notify_all();
    }
    api->ThreadEnded();  // last: it may free the object
}

bool TraderApiImpl::WaitOrStop(unsigned ms) {
    if (stopRequested_.load()) {
        return true;
    }
    frontnet::WaitResult r =
        frontnet::WaitSocket(frontnet::kNoSocket, &waker_, false, static_cast<int>(ms));
    if (r == frontnet::WaitResult::kWoken) {
        waker_.Drain();
    }
    return stopRequested_.load() != 0;
}

void TraderApiImpl::RunSocketThread() {
    frontnet::StartSocketLayer();
    int frontCount = fronts_.Count();
    if (frontCount == 0) {
        // Nothing to connect to: stay idle until Release.
        while (!WaitOrStop(60000)) {
        }
        return;
    }
    unsigned seed = static_cast<unsigned>(frontnet::TickCountMs());
    int front = static_cast<int>(seed % static_cast<unsigned>(frontCount));
    firstFront_ = front;
    int failuresInRow = 0;

    while (!stopRequested_.load()) {
        if (connectionSocket_.load() == frontnet::kNoSocket) {
            ConnectOutcome outcome = Connect(front);
            if (outcome == ConnectOutcome::kConnected) {
                failuresInRow = 0;
                continue;
            }
            if (outcome == ConnectOutcome::kRetrySameFront) {
                WaitOrStop(kKeyRetryPauseMs);
                continue;
            }
            front = (front + 1) % frontCount;
            // Every front refused in turn: pause before the next round instead
            // of hammering the network in a tight loop.
            if (++failuresInRow >= frontCount) {
                failuresInRow = 0;
                WaitOrStop(rotationPauseMs_);
            }
            continue;
        }
        ServeConnection(&front, frontCount);
    }
    std::lock_guard<std::mutex> lock(sendMutex_);
    frontnet::SocketHandle socket = connectionSocket_.exchange(frontnet::kNoSocket);
    if (socket != frontnet::kNoSocket) {
        frontnet::CloseSocket(socket);
    }
}

TraderApiImpl::ConnectOutcome TraderApiImpl::Connect(int front) {
    frontnet::SocketHandle socket = frontnet::OpenTcpSocket();
    if (socket == frontnet::kNoSocket) {
        return ConnectOutcome::kRetrySameFront;  // no socket to be had: wait and retry
    }
    SetPendingSocket(socket);
    ConnectOutcome outcome = Handshake(socket, fronts_.At(front));
    SetPendingSocket(frontnet::kNoSocket);
    if (outcome != ConnectOutcome::kConnected) {
        frontnet::CloseSocket(socket);
        return outcome;
    }
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        connectionSocket_.store(socket);
    }
    reader_.Reset();
    heartbeatClock_ = frontnet::TickCountMs();
    SpiCall call(spiGate_);
    if (CThostFtdcTraderSpi* spi = call.Spi()) {
        spi->OnFrontConnected();
    }
    return ConnectOutcome::kConnected;
}

void TraderApiImpl::SetPendingSocket(frontnet::SocketHandle socket) {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    pendingSocket_ = socket;
}

TraderApiImpl::ConnectOutcome TraderApiImpl::Handshake(frontnet::SocketHandle socket,
                                                       const frontnet::FrontEntry& entry) {
    if (stopRequested_.load() || !frontnet::ConnectFront(entry, socket)) {
        return ConnectOutcome::kNextFront;
    }
    unsigned char greeting[frontwire::kGreetingSize];
    if (!frontwire::StartKeyExchange(sessionKey_, greeting)) {
        return ConnectOutcome::kRetrySameFront;
    }
    if (!frontnet::SendAll(socket, greeting, sizeof greeting)) {
        return ConnectOutcome::kNextFront;
    }
    // The reply is one frame: read its length, then the rest of it.
    unsigned char frame[frontwire::kReceiveBufferSize];
    if (!frontnet::RecvExact(socket, frame, 2)) {
        return ConnectOutcome::kNextFront;
    }
    size_t frameLength = frontwire::FrameSize(frontwire::HeaderBodyLength(frame));
    if (frameLength > sizeof frame || !frontnet::RecvExact(socket, frame + 2, frameLength - 2)) {
        return ConnectOutcome::kNextFront;
    }
    if (!frontwire::CheckGreetingReply(sessionKey_, frame, frameLength) ||
        !frontnet::SetNonBlocking(socket)) {
        return ConnectOutcome::kNextFront;
    }
    return ConnectOutcome::kConnected;
}

void TraderApiImpl::Disconnect(int reason) {
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        frontnet::SocketHandle socket = connectionSocket_.exchange(frontnet::kNoSocket);
        if (socket != frontnet::kNoSocket) {
            frontnet::CloseSocket(socket);
        }
    }
    reader_.Reset();
    SpiCall call(spiGate_);
    if (CThostFtdcTraderSpi* spi = call.Spi()) {
        spi->OnFrontDisconnected(reason);
    }
}

// One round of the connected state: wait for data (or the heartbeat time),
// send the heartbeat when due, read and dispatch everything available.
void TraderApiImpl::ServeConnection(int* front, int frontCount) {
    frontnet::SocketHandle socket = connectionSocket_.load();
    std::uint64_t now = frontnet::TickCountMs();
    std::uint64_t due = heartbeatClock_ + heartbeatIntervalMs_;
    int waitMs = now >= due ? 0 : static_cast<int>(due - now);

    frontnet::WaitResult wait = frontnet::WaitSocket(socket, &waker_, false, waitMs);
    if (wait == frontnet::WaitResult::kError) {
        Disconnect(kReasonReadFailed);
        return;
    }
    if (wait == frontnet::WaitResult::kWoken) {
        waker_.Drain();
        if (stopRequested_.load()) {
            return;
        }
    }
    if (frontnet::TickCountMs() >= heartbeatClock_ + heartbeatIntervalMs_) {
        heartbeatClock_ = frontnet::TickCountMs();
        if (!SendDes(nullptr, 0)) {
            Disconnect(kReasonHeartbeatFailed);
            return;
        }
    }
    if (wait != frontnet::WaitResult::kReadable) {
        return;
    }
    for (;;) {
        size_t space = 0;
        unsigned char* into = reader_.WriteSpace(&space);
        size_t received = 0;
        frontnet::IoStatus status = frontnet::TryRecv(socket, into, space, &received);
        if (status == frontnet::IoStatus::kWouldBlock) {
            return;
        }
        if (status != frontnet::IoStatus::kOk || received == 0) {
            Disconnect(kReasonReadFailed);
            return;
        }
        reader_.Commit(received);
        int reason = DispatchFrames(*front, frontCount);
        if (reason == kMoveToNextFront) {
            *front = (*front + 1) % frontCount;
            Disconnect(kReasonBadData);
            return;
        }
        if (reason != 0) {
            Disconnect(reason);
            return;
        }
    }
}

// Decodes every whole frame in the receive buffer. Returns 0 to go on, a
// disconnect reason, or kMoveToNextFront.
int TraderApiImpl::DispatchFrames(int front, int frontCount) {
    for (;;) {
        size_t length = 0;
        frontwire::FrameReader::Result status =
            reader_.Next(sessionKey_, body_, sizeof body_, &length);
        if (status == frontwire::FrameReader::Result::kNeedMore) {
            return 0;
        }
        if (status != frontwire::FrameReader::Result::kBody) {
            return kReasonBadData;  // over-long frame or a body that does not expand
        }
        if (length == 0) {
            continue;  // the server's heartbeat
        }
        switch (frontwire::ClassifyRecord(body_)) {
            case frontwire::RecordKind::kAnswer: {
                int isLastFront = (front + 1) % frontCount == firstFront_;
                if (ProcessData(body_, length, isLastFront) == 0) {
                    return kMoveToNextFront;
                }
                break;
            }
            case frontwire::RecordKind::kNotification: {
                frontwire::RecordIterator records(body_, length);
                const char* record = nullptr;
                size_t recordLength = 0;
                while (records.Next(&record, &recordLength)) {
                    ProcessNotify(record);
                }
                break;
            }
            case frontwire::RecordKind::kEndOfSession:
                return kReasonBadData;
            default:
                break;  // heartbeats and unknown records
        }
        if (stopRequested_.load()) {
            return 0;
        }
    }
}

}  // namespace frontapi

// ---------------------------------------------------------------------------
// Creation

CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char* pszFlowPath) {
    return new (std::nothrow) frontapi::TraderApiImpl(pszFlowPath ? pszFlowPath : "");
}
