// The client's receive path after the key exchange: a frame stream (see
// FrameStream.h) under a fixed session key, received in chunks of varying size
// and handled as the socket thread does: each body decoded, answers handed to
// the API object's ProcessData, pushed records to ProcessNotify, with a
// callback target that reads all it gets. A stream of well-formed frames must
// come out body for body, however it is cut.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameStream.h"
#include "KeyExchange.h"
#include "ReadingSpi.h"
#include "Records.h"
#include "api/TraderApiImpl.h"

namespace {

using fuzzsupport::Fail;

struct Fixture {
    frontwire::DesCbc key;
    fuzzsupport::ReadingSpi spi;
    frontapi::TraderApiImpl* api = nullptr;

    Fixture() {
        if (!frontwire::DeriveSessionKey("fixed fuzz key.", key)) {
            Fail("session key refused");
        }
        // Never started: the fuzzer plays the socket thread's part.
        api = static_cast<frontapi::TraderApiImpl*>(CThostFtdcTraderApi::CreateFtdcTraderApi(""));
        api->RegisterSpi(&spi);
    }
};

Fixture& Shared() {
    static Fixture* fixture = new Fixture();
    return *fixture;
}

// Chunk sizes as a socket might deliver them.
size_t ChunkSize(uint32_t* state) {
    static const size_t kSizes[] = {1, 2, 3, 5, 8, 13, 64, 509, 1500, 4096};
    *state = *state * 1103515245u + 12345u;
    return kSizes[(*state >> 16) % (sizeof kSizes / sizeof kSizes[0])];
}

// Dispatches one decoded body. Returns false when the body ends the session.
bool Dispatch(Fixture& f, const char* body, size_t length, int isLastFront) {
    if (length == 0) {
        return true;  // heartbeat
    }
    switch (frontwire::ClassifyRecord(body)) {
        case frontwire::RecordKind::kAnswer:
            f.api->ProcessData(body, length, isLastFront);
            return true;
        case frontwire::RecordKind::kNotification: {
            frontwire::RecordIterator records(body, length);
            const char* record = nullptr;
            size_t recordLength = 0;
            while (records.Next(&record, &recordLength)) {
                if (std::strlen(record) != recordLength) {
                    Fail("record length");
                }
                f.api->ProcessNotify(record);
            }
            return true;
        }
        case frontwire::RecordKind::kEndOfSession:
            return false;
        default:
            return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& f = Shared();
    fuzzsupport::FuzzInput input(data, size);
    const uint8_t settings = input.Byte();
    const int isLastFront = settings & 1;
    uint32_t chunkState = settings >> 1;
    const fuzzsupport::FrameStream stream = fuzzsupport::BuildFrameStream(f.key, input);

    frontwire::FrameReader reader;
    char body[frontwire::kBodyBufferSize];
    size_t sent = 0;
    size_t decoded = 0;
    bool inSync = true;  // no connection was dropped yet
    while (sent < stream.bytes.size()) {
        size_t space = 0;
        unsigned char* into = reader.WriteSpace(&space);
        if (space == 0) {
            Fail("receive buffer full without a whole frame");
        }
        size_t n = ChunkSize(&chunkState);
        n = n < space ? n : space;
        n = n < stream.bytes.size() - sent ? n : stream.bytes.size() - sent;
        std::memcpy(into, stream.bytes.data() + sent, n);
        reader.Commit(n);
        sent += n;
        for (;;) {
            size_t length = 0;
            const frontwire::FrameReader::Result result =
                reader.Next(f.key, body, sizeof body, &length);
            if (result == frontwire::FrameReader::Result::kNeedMore) {
                break;
            }
            if (result != frontwire::FrameReader::Result::kBody) {
                // The socket thread drops the connection; the rest of the
                // stream plays the part of the next one.
                if (stream.wellFormed && inSync) {
                    Fail("well-formed stream refused");
                }
                if (inSync && decoded < stream.goodFrames) {
                    Fail("good frame refused");
                }
                inSync = false;
                break;
            }
            if (length >= sizeof body || body[length] != '\0') {
                Fail("body not terminated");
            }
            if (inSync && decoded < stream.bodies.size() &&
                (decoded < stream.goodFrames || stream.wellFormed)) {
                const std::string& expected = stream.bodies[decoded];
                if (length != expected.size() || std::memcmp(body, expected.data(), length) != 0) {
                    Fail("decoded body differs from the one sent");
                }
            }
            ++decoded;
            if (!Dispatch(f, body, length, isLastFront)) {
                reader.Reset();
                inSync = false;
                break;
            }
        }
    }
    if (stream.wellFormed && inSync && decoded != stream.bodies.size()) {
        Fail("frames lost");
    }
    return 0;
}
