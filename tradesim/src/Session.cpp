/*
 * Drives one client connection. Run first performs the handshake: it reads the fixed-size
 * greeting, opens it with the server key into key_, and sends the reply frame. It then injects any
 * configured fault and loops, receiving bytes into the FrameReader and passing each record of each
 * decoded body to the RequestHandler on this thread. Every send goes through SendRaw, which holds
 * sendMutex_, counts frames against the DropPlan and applies the split fault before SendLocked
 * writes with non-blocking sends and a bounded poll. Drop sets dropped_ and shuts the socket so a
 * blocked recv in Run returns; both of Run's exits shut the socket down and call OnSessionClosed.
 */
#include "Session.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "Records.h"
#include "RequestHandler.h"
#include "ServerKeyExchange.h"

namespace tradesim {

namespace {

// Each time send reports a full buffer, SendLocked waits this long in poll for room; any progress
// restarts the wait on the next EAGAIN.
constexpr int kSendTimeoutMs = 10000;
// Installed as SO_RCVTIMEO once the handshake succeeds; a recv that hits it fails with a non-EINTR
// errno and ends Run's read loop.
constexpr int kIdleLimitSeconds = 120;  // more than two heartbeat intervals

// Receives exactly length bytes (blocking socket). False on close or error.
bool RecvExact(int socket, unsigned char* buffer, size_t length) {
    // Loops over short reads. If recv returns 0 (peer closed) or fails with anything other than
    // EINTR, the result is false and the buffer is left partly filled. A length of 0 returns true
    // without calling recv.
    size_t done = 0;
    while (done < length) {
        ssize_t n = recv(socket, buffer + done, length - done, 0);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// drop_ is computed once from the fault and the id, so one fault setting can cut different
// sessions at different points.
Session::Session(int socket, int id, const ServerKeyExchange& keys, RequestHandler& handler,
                 Fault fault)
    : socket_(socket),
      id_(id),
      keys_(keys),
      handler_(handler),
      fault_(fault),
      drop_(PlanDrop(fault, id)) {}

// Only the destructor closes the descriptor; Run and Drop merely shut it down, so the number stays
// owned by this session until it is destroyed.
Session::~Session() {
    close(socket_);
}

// The flag is set before the shutdown so that Run's loop sees it once the shutdown wakes its recv.
// SendRaw calls this while holding sendMutex_, and it takes no lock of its own.
void Session::Drop() {
    dropped_.store(true);
    shutdown(socket_, SHUT_RDWR);
}

// Returns true only when the reply went out whole and the fault lets the session continue.
// handshaken_ is also set for kDropAfterGreeting and kWrongGreeting, which return false right
// after.
bool Session::Handshake() {
    unsigned char greeting[frontwire::kGreetingSize];
    if (drop_.point == DropPlan::Point::kReadingGreeting) {
        // Reads only cut % size bytes and answers nothing. For example, cut 200 with a 133-byte
        // greeting reads 67 bytes.
        RecvExact(socket_, greeting, drop_.cut % sizeof greeting);
        return false;
    }
    // On success, AcceptGreeting leaves in key_ the session key used for every later frame in both
    // directions.
    if (!RecvExact(socket_, greeting, sizeof greeting) ||
        !keys_.AcceptGreeting(greeting, sizeof greeting, key_)) {
        return false;
    }
    if (fault_ == Fault::kSilent) {
        // Keep the connection open and say nothing until the peer gives up.
        unsigned char sink[256];
        // Discards everything until recv returns 0 or fails. That includes hitting whatever
        // receive limit the socket already carries, since the idle limit is only set later in Run.
        while (recv(socket_, sink, sizeof sink, 0) > 0) {
        }
        return false;
    }
    unsigned char reply[frontwire::kMaxFrameSize];
    size_t length = 0;
    if (fault_ == Fault::kWrongGreeting) {
        static const unsigned char kWrong[] = {'Z', 'K', 'T', 'X'};
        // A well-formed frame under the right key whose body is not the expected reply.
        length = frontwire::BuildFrame(key_, kWrong, sizeof kWrong, reply, sizeof reply);
    } else {
        length = BuildGreetingReply(key_, reply, sizeof reply);
    }
    // Both builders return 0 when the frame does not fit or the key is missing.
    if (length == 0) {
        return false;
    }
    // SendLocked requires sendMutex_. The reply is written directly rather than through SendRaw,
    // so it never counts toward framesSent_ or the DropPlan's frame number.
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (drop_.point == DropPlan::Point::kSendingReply) {
        // Sends cut % length bytes. For example, cut 50 of a 24-byte reply sends 2 bytes, and a
        // cut that is a multiple of the length sends nothing.
        SendLocked(reply, drop_.cut % length);
        return false;
    }
    if (!SendLocked(reply, length)) {
        return false;
    }
    handshaken_.store(true);
    return fault_ != Fault::kDropAfterGreeting && fault_ != Fault::kWrongGreeting;
}

// Runs once, after a successful handshake. Each injected sequence goes out through SendRaw, so it
// counts as a frame for the DropPlan.
void Session::InjectAfterHandshake() {
    switch (fault_) {
        case Fault::kOverlongHeader: {
            // L = 4089 announces a frame one block longer than a receiver holds.
            const unsigned char header[3] = {0xF9, 0x0F, 0x00};
            SendRaw(header, sizeof header);
            break;
        }
        case Fault::kEndSession:
            SendRecord("E|");
            break;
        case Fault::kBadCompression: {
            // A flagged body whose bytes are not a zlib stream.
            const unsigned char text[16] = "not a zlib body";
            unsigned char frame[frontwire::kMaxFrameSize];
            // sizeof text is 16 and includes the terminating NUL, so the body carries 16 bytes.
            size_t length = frontwire::BuildFrame(key_, text, sizeof text, frame, sizeof frame);
            if (length > 0) {
                // Byte 2 of the header is the compression flag. Setting it after BuildFrame leaves
                // the body untouched but claims it is compressed.
                frame[2] = 1;
                SendRaw(frame, length);
            }
            break;
        }
        case Fault::kGarbage: {
            unsigned char garbage[64];
            for (size_t i = 0; i < sizeof garbage; ++i) {
                // Deterministic filler truncated to a byte: i=1 gives 48, and i=7 gives 270, which
                // becomes 14.
                garbage[i] = static_cast<unsigned char>(i * 37 + 11);
            }
            garbage[0] = 0x28;  // a plausible length, then nonsense
            garbage[1] = 0x00;
            garbage[2] = 0x07;  // neither 0 nor 1 as compression flag
            SendRaw(garbage, sizeof garbage);
            break;
        }
        default:
            break;
    }
}

void Session::Run() {
    if (!Handshake()) {
        // Tell the peer now, not when the thread is reaped.
        shutdown(socket_, SHUT_RDWR);
        handler_.OnSessionClosed(*this);
        return;
    }
    InjectAfterHandshake();
    // The greeting had the accept's short receive limit. A client sends nothing
    // but its heartbeat (every 45 s) while it has nothing to ask, so only a
    // longer silence means it is gone.
    timeval idle{};
    idle.tv_sec = kIdleLimitSeconds;
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
    char body[frontwire::kBodyBufferSize];
    // dropped_ is only checked between receives; a Drop during a blocked recv relies on its
    // shutdown to wake it.
    while (!dropped_.load()) {
        size_t space = 0;
        // WriteSpace exposes the free tail of the reader's buffer. Commit records how many bytes
        // recv put there, and Next then decodes every whole frame now buffered.
        unsigned char* into = reader_.WriteSpace(&space);
        ssize_t n = recv(socket_, into, space, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // n == 0 is an orderly close; any other failure, including the idle timeout, also ends the
        // session.
        if (n <= 0) {
            break;
        }
        reader_.Commit(static_cast<size_t>(n));
        bool broken = false;
        for (;;) {
            size_t length = 0;
            frontwire::FrameReader::Result r = reader_.Next(key_, body, sizeof body, &length);
            // A partial frame stays buffered inside the reader and is completed by the next recv.
            if (r == frontwire::FrameReader::Result::kNeedMore) {
                break;
            }
            if (r != frontwire::FrameReader::Result::kBody) {
                broken = true;  // a client that sends broken frames is cut off
                break;
            }
            // A zero-length body is a heartbeat and carries no records.
            if (length == 0) {
                heartbeats_.fetch_add(1);
                continue;
            }
            frontwire::RecordIterator records(body, length);
            const char* record = nullptr;
            size_t recordLength = 0;
            while (records.Next(&record, &recordLength)) {
                requests_.fetch_add(1);
                // No lock is held here, so the handler may answer through SendRecords, which takes
                // sendMutex_.
                handler_.OnRequest(*this, record, recordLength);
            }
        }
        if (broken) {
            break;
        }
    }
    shutdown(socket_, SHUT_RDWR);
    handler_.OnSessionClosed(*this);
}

// Each record is cut to kMaxBodyLength - 1 bytes so that it plus its NUL fits one frame. With a
// limit of 100, records of 60 and 50 bytes first make a 61-byte body; 61 + 50 + 1 = 112 exceeds
// 100, so that body is sent and the second record starts a 51-byte body sent at the end. An empty
// list sends nothing and returns true, and an empty record still adds one NUL.
bool Session::SendRecords(const std::vector<std::string>& records) {
    // Records go into frames of at most kMaxBodyLength bytes, each record with
    // its NUL; a record longer than a frame is cut (the answers are built
    // shorter than that).
    std::string body;
    for (const std::string& record : records) {
        size_t length = std::min(record.size(), frontwire::kMaxBodyLength - 1);
        // The non-empty test guarantees every body holds at least one record, so a single
        // maximum-length record never produces an empty frame.
        if (!body.empty() && body.size() + length + 1 > frontwire::kMaxBodyLength) {
            if (!SendFrameBody(body)) {
                return false;
            }
            body.clear();
        }
        body.append(record, 0, length);
        body.push_back('\0');
    }
    return body.empty() || SendFrameBody(body);
}

bool Session::SendFrameBody(const std::string& body) {
    // Room for one extra header ahead of the frame, used only by the coalesce fault.
    unsigned char frame[frontwire::kFrameHeaderSize + frontwire::kMaxFrameSize];
    size_t offset = 0;
    if (fault_ == Fault::kCoalesceFrames) {
        // An all-zero header is placed right before the real frame so both leave in the same send.
        std::memset(frame, 0, frontwire::kFrameHeaderSize);  // a heartbeat in front
        offset = frontwire::kFrameHeaderSize;
    }
    size_t length = frontwire::BuildFrame(key_, reinterpret_cast<const unsigned char*>(body.data()),
                                          body.size(), frame + offset, sizeof frame - offset,
                                          frontwire::kServerCompressFrom);
    if (length == 0) {
        return false;
    }
    return SendRaw(frame, offset + length);
}

// framesSent_ is counted under the lock for every call, so drop_.frame is a 1-based frame number
// after the greeting reply.
bool Session::SendRaw(const void* data, size_t length) {
    std::lock_guard<std::mutex> lock(sendMutex_);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (++framesSent_ == drop_.frame) {
        if (drop_.point == DropPlan::Point::kInsideFrame && length > 1) {
            // Sends between 1 and length - 1 bytes, never the whole frame. For example, length 40
            // with cut 100 sends 1 + 100 % 39 = 23 bytes.
            SendLocked(bytes, 1 + drop_.cut % (length - 1));
            Drop();
            return false;
        }
        if (drop_.point == DropPlan::Point::kAfterFrame) {
            // The whole frame goes out, then the connection is dropped; the result reports only
            // whether that frame was sent.
            const bool sent = SendLocked(bytes, length);
            Drop();
            return sent;
        }
    }
    if (fault_ == Fault::kSplitFrames && length > 1) {
        // The lock is held across the 20 ms pause, so other senders wait and bytes of different
        // frames never interleave. For example, 41 bytes go out as 20 and then 21.
        size_t half = length / 2;
        if (!SendLocked(bytes, half)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return SendLocked(bytes + half, length - half);
    }
    return SendLocked(bytes, length);
}

// Caller must hold sendMutex_. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
// MSG_DONTWAIT makes a full buffer return EAGAIN, so waiting is bounded by poll. Any other
// failure, a send of 0 or a poll timeout shuts the socket down, which also ends Run's recv.
bool Session::SendLocked(const unsigned char* data, size_t length) {
    size_t done = 0;
    while (done < length) {
        ssize_t n = send(socket_, data + done, length - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A slow reader: wait for room, but not forever.
            pollfd p{};
            p.fd = socket_;
            p.events = POLLOUT;
            if (poll(&p, 1, kSendTimeoutMs) > 0 && (p.revents & POLLOUT)) {
                continue;
            }
        }
        shutdown(socket_, SHUT_RDWR);
        return false;
    }
    return true;
}

}  // namespace tradesim
