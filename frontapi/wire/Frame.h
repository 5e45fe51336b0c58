#pragma once
// Frames: a 3-byte header (16-bit little-endian body length L, compression flag)
// and the body zero-padded to a multiple of 8 and DES-CBC encrypted.
#include <cstddef>

#include "Crypto.h"

namespace frontwire {

constexpr size_t kFrameHeaderSize = 3;
// The receiver holds at most one whole frame of this size.
constexpr size_t kReceiveBufferSize = 4096;
constexpr size_t kMaxFrameSize = kReceiveBufferSize;
constexpr size_t kMaxBodyLength = kMaxFrameSize - kFrameHeaderSize - 5;  // 4088
// An expanded body plus the NUL the receiver appends must fit in 4096 bytes.
constexpr size_t kMaxExpandedLength = 4095;
constexpr size_t kCompressBufferSize = 4096;
// Size of a buffer that can take any decoded body and its NUL.
constexpr size_t kBodyBufferSize = kMaxExpandedLength + 1;
// zlib level used for bodies that get shorter by it.
constexpr int kCompressionLevel = 6;

constexpr size_t PaddedLength(size_t length) {
    return (length + 7) / 8 * 8;
}
constexpr size_t FrameSize(size_t length) {
    return kFrameHeaderSize + PaddedLength(length);
}

// Builds one frame of text into out. The body is compressed when that makes it
// strictly shorter; empty text gives the three zero bytes (heartbeat).
// Returns the frame size, or 0 when the text is longer than a receiver can take
// (over kMaxExpandedLength bytes), the frame does not fit in outCapacity, or a
// non-empty text has no key to encrypt it. With an out buffer of kMaxFrameSize,
// 0 means the receiver could not take the frame either (text up to
// kMaxBodyLength bytes always goes; up to kMaxExpandedLength when it compresses).
// Texts shorter than compressFrom are not tried with zlib at all; the library
// tries every text, a server may spare itself short ones (kServerCompressFrom).
size_t BuildFrame(const DesCbc& key, const unsigned char* text, size_t length, unsigned char* out,
                  size_t outCapacity, size_t compressFrom = 1);

// Where a server starts trying zlib. zlib adds 6 bytes of header and checksum
// and a block header to what it saves, so a short answer (a status, an empty
// list, a heartbeat reply) almost never gets shorter, while the attempt costs
// several microseconds, more than encrypting the frame. The receiver takes
// either form.
constexpr size_t kServerCompressFrom = 64;

// Decrypts one body (encrypted points right after the header, PaddedLength(length)
// bytes), expands it when compressed is true, and NUL-terminates it in body.
// *bodyLength gets the decoded length without the NUL. Returns false when a
// non-empty body has no key, the length exceeds kMaxBodyLength, expansion fails, the expanded body
// exceeds kMaxExpandedLength, or the result and its NUL do not fit in bodyCapacity.
bool DecodeBody(const DesCbc& key, bool compressed, const unsigned char* encrypted, size_t length,
                char* body, size_t bodyCapacity, size_t* bodyLength);

// Reads the body length L from a frame header (needs at least 2 bytes).
inline size_t HeaderBodyLength(const unsigned char* header) {
    return static_cast<size_t>(header[0]) | static_cast<size_t>(header[1]) << 8;
}

// The receive side of one connection: collects bytes from the socket and cuts
// them into frames. Partial frames are kept until the rest arrives.
class FrameReader {
  public:
    enum class Result {
        kNeedMore,  // no whole frame buffered; receive more
        kBody,      // one frame decoded into the body buffer
        kTooLong,   // a header announced a frame over kMaxFrameSize
        kBadBody,   // a body could not be expanded or does not fit
    };

    FrameReader() = default;

    // Where the next receive goes and how much it may write there. Moves any
    // partial frame to the start of the buffer first, so the space is never
    // smaller than what a pending frame still needs.
    unsigned char* WriteSpace(size_t* capacity);
    // Records that count bytes were written at WriteSpace.
    void Commit(size_t count);

    // Takes the next whole frame, decodes it into body (NUL-terminated; use a
    // buffer of kBodyBufferSize) and sets *bodyLength. An empty frame gives
    // kBody with length 0. After kTooLong or kBadBody the connection is unusable:
    // the buffer is discarded (as by Reset) and later calls give kNeedMore.
    Result Next(const DesCbc& key, char* body, size_t bodyCapacity, size_t* bodyLength);

    // Forgets everything buffered (new connection).
    void Reset();

    size_t Buffered() const { return end_ - start_; }

  private:
    unsigned char buffer_[kReceiveBufferSize];
    size_t start_ = 0;
    size_t end_ = 0;
};

}  // namespace frontwire
