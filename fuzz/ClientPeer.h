#pragma once
// The client end of one simulator session on a socket pair: the real client key
// exchange, request records sent as frames, and answers read back with a
// deadline. Every frame the server sends must decode; anything else fails the
// run, as does a server that does not answer in time.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "Crypto.h"
#include "Frame.h"
#include "KeyExchange.h"
#include "ReadingSpi.h"
#include "Records.h"
#include "WaitFd.h"

namespace fuzzsupport {

// Long enough for a loaded machine, short enough to report a stall as such.
constexpr int kAnswerDeadlineMs = 20000;

class ClientPeer {
  public:
    explicit ClientPeer(int fd) : fd_(fd) {}
    ~ClientPeer() { Close(); }
    ClientPeer(const ClientPeer&) = delete;
    ClientPeer& operator=(const ClientPeer&) = delete;

    int Fd() const { return fd_; }
    const frontwire::DesCbc& Key() const { return key_; }
    void Close() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

    // Sends the greeting and checks the "ZKTS" reply. False when the key
    // exchange could not start or the server closed.
    bool Handshake() {
        unsigned char greeting[frontwire::kGreetingSize];
        if (!frontwire::StartKeyExchange(key_, greeting)) {
            return false;  // a refused random key: the client retries later
        }
        if (!SendAll(greeting, sizeof greeting)) {
            return false;
        }
        unsigned char frame[frontwire::kMaxFrameSize];
        if (!RecvExact(frame, 2)) {
            return false;
        }
        const size_t size = frontwire::FrameSize(frontwire::HeaderBodyLength(frame));
        if (size > sizeof frame || !RecvExact(frame + 2, size - 2)) {
            Fail("greeting reply frame");
        }
        if (!frontwire::CheckGreetingReply(key_, frame, size)) {
            Fail("greeting reply body");
        }
        return true;
    }

    // One frame holding the records, each with its NUL.
    bool SendRecords(const std::vector<std::string>& records) {
        std::string body;
        for (const std::string& record : records) {
            body += record;
            body.push_back('\0');
        }
        unsigned char frame[frontwire::kMaxFrameSize];
        const size_t size =
            frontwire::BuildFrame(key_, reinterpret_cast<const unsigned char*>(body.data()),
                                  body.size(), frame, sizeof frame);
        return size != 0 && SendAll(frame, size);
    }

    bool SendAll(const void* data, size_t length) {
        const char* p = static_cast<const char*>(data);
        while (length > 0) {
            const ssize_t n = send(fd_, p, length, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            p += n;
            length -= static_cast<size_t>(n);
        }
        return true;
    }

    // Reads until the last answer to requestID arrives; returns every answer
    // record of it in order. Other records (pushed ones) are skipped.
    std::vector<std::string> Answers(int requestID, int code) {
        std::vector<std::string> answers;
        const std::string prefix =
            "|" + std::to_string(code) + "|" + std::to_string(requestID) + "|";
        for (;;) {
            while (!records_.empty()) {
                std::string record = records_.front();
                records_.erase(records_.begin());
                if (frontwire::ClassifyRecord(record.c_str()) != frontwire::RecordKind::kAnswer ||
                    record.compare(1, prefix.size(), prefix) != 0) {
                    continue;
                }
                answers.push_back(record);
                if (frontwire::IsLastAnswer(record[0])) {
                    return answers;
                }
            }
            switch (Read(kAnswerDeadlineMs)) {
                case ReadResult::kData:
                    break;
                case ReadResult::kTimeout:
                    Fail("no answer from the server in time");
                    break;
                case ReadResult::kClosed:
                    Fail("the server closed a well-behaved session");
                    break;
            }
        }
    }

    enum class ReadResult { kData, kTimeout, kClosed };
    // Reads whatever the server sent, waiting at most waitMs for the first bytes.
    ReadResult Read(int waitMs) {
        const int ready = WaitFd(fd_, POLLIN, waitMs);
        if (ready == 0) {
            return ReadResult::kTimeout;
        }
        size_t space = 0;
        unsigned char* into = reader_.WriteSpace(&space);
        const ssize_t n = recv(fd_, into, space, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            return ReadResult::kTimeout;
        }
        if (n <= 0) {
            return ReadResult::kClosed;
        }
        reader_.Commit(static_cast<size_t>(n));
        TakeFrames();
        return ReadResult::kData;
    }
    // False when nothing came: time-out or the server closed.
    bool ReadSome(int waitMs) { return Read(waitMs) == ReadResult::kData; }

    // Reads until the server closes; false when it did not within the deadline.
    bool DrainToClose() {
        for (;;) {
            if (WaitFd(fd_, POLLIN, kAnswerDeadlineMs) <= 0) {
                return false;
            }
            size_t space = 0;
            unsigned char* into = reader_.WriteSpace(&space);
            const ssize_t n = recv(fd_, into, space, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                return true;
            }
            if (n > 0) {
                reader_.Commit(static_cast<size_t>(n));
                TakeFrames();
                records_.clear();
            }
        }
    }

  private:
    bool RecvExact(unsigned char* buffer, size_t length) {
        size_t done = 0;
        while (done < length) {
            if (WaitFd(fd_, POLLIN, kAnswerDeadlineMs) <= 0) {
                Fail("server does not answer the greeting");
            }
            const ssize_t n = recv(fd_, buffer + done, length - done, 0);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }

    void TakeFrames() {
        char body[frontwire::kBodyBufferSize];
        for (;;) {
            size_t length = 0;
            const frontwire::FrameReader::Result r = reader_.Next(key_, body, sizeof body, &length);
            if (r == frontwire::FrameReader::Result::kNeedMore) {
                return;
            }
            if (r != frontwire::FrameReader::Result::kBody) {
                Fail("the server sent a frame that does not decode");
            }
            frontwire::RecordIterator records(body, length);
            const char* record = nullptr;
            size_t recordLength = 0;
            while (records.Next(&record, &recordLength)) {
                if (frontwire::ClassifyRecord(record) == frontwire::RecordKind::kIgnored) {
                    Fail("the server sent a record of no known kind");
                }
                records_.emplace_back(record, recordLength);
            }
        }
    }

    int fd_;
    frontwire::DesCbc key_;
    frontwire::FrameReader reader_;
    std::vector<std::string> records_;
};

// A request record as the client writes it: R|mac|id|code|version|flag|fields...|
inline std::string RequestText(int requestID, int code, const std::string& version, char flag,
                               const std::vector<std::string>& fields) {
    std::string text = "R|00E04C123456|" + std::to_string(requestID) + "|" + std::to_string(code) +
                       "|" + version + "|" + std::string(1, flag) + "|";
    for (const std::string& field : fields) {
        text += field + "|";
    }
    return text;
}

}  // namespace fuzzsupport
