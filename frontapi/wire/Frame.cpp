/*
 * Builds outgoing frames and decodes incoming ones. BuildFrame uses whichever is shorter, the raw
 * or the zlib body, pads it with zeros to a multiple of 8 and encrypts it in place after the
 * header. DecodeBody decrypts into a stack buffer, then copies or expands the result into body
 * with a NUL. FrameReader keeps received bytes in one fixed buffer between start_ and end_.
 * Callers loop WriteSpace, receive, Commit, then call Next until it returns kNeedMore.
 */
#include "Frame.h"

#include <cstring>

#include "Compression.h"

namespace frontwire {

size_t BuildFrame(const DesCbc& key, const unsigned char* text, size_t length, unsigned char* out,
                  size_t outCapacity, size_t compressFrom) {
    if (out == nullptr || outCapacity < kFrameHeaderSize) {
        return 0;
    }
    // Empty text is sent as a bare header of zeros (length 0, uncompressed) and needs no key.
    if (length == 0) {
        std::memset(out, 0, kFrameHeaderSize);
        return kFrameHeaderSize;
    }
    if (text == nullptr || length > kMaxExpandedLength || !key.HasKey()) {
        return 0;
    }

    unsigned char compressed[kCompressBufferSize];
    size_t compressedLength = 0;
    // Texts below compressFrom skip zlib. A failed result, or one not strictly shorter, falls back
    // to the raw text: 100 bytes that compress to 100 stay raw.
    const bool useCompressed =
        length >= compressFrom &&
        CompressBody(text, length, compressed, sizeof compressed, &compressedLength) &&
        compressedLength < length;
    const unsigned char* body = useCompressed ? compressed : text;
    const size_t bodyLength = useCompressed ? compressedLength : length;

    // Example: a bodyLength of 13 pads to 16, giving a 19-byte frame.
    const size_t padded = PaddedLength(bodyLength);
    if (kFrameHeaderSize + padded > outCapacity) {
        return 0;
    }
    // Bytes 0-1 carry the unpadded length, low byte first; the receiver recomputes the padding
    // from it.
    out[0] = static_cast<unsigned char>(bodyLength & 0xFF);
    out[1] = static_cast<unsigned char>(bodyLength >> 8);
    out[2] = useCompressed ? 1 : 0;
    unsigned char* payload = out + kFrameHeaderSize;
    std::memcpy(payload, body, bodyLength);
    std::memset(payload + bodyLength, 0, padded - bodyLength);
    key.Encrypt(payload, payload, padded);
    return kFrameHeaderSize + padded;
}

bool DecodeBody(const DesCbc& key, bool compressed, const unsigned char* encrypted, size_t length,
                char* body, size_t bodyCapacity, size_t* bodyLength) {
    if (length > kMaxBodyLength || body == nullptr || bodyCapacity == 0) {
        return false;
    }
    // An empty uncompressed body needs no key; an empty compressed one goes on to ExpandBody,
    // which gets no input.
    if (length == 0 && !compressed) {
        body[0] = '\0';
        *bodyLength = 0;
        return true;
    }
    if (!key.HasKey()) {
        return false;
    }
    unsigned char plain[kMaxBodyLength];
    // length is at most 4088, itself a multiple of 8, so the padded length never exceeds plain.
    const size_t padded = PaddedLength(length);
    key.Decrypt(encrypted, plain, padded);

    size_t decoded = 0;
    if (compressed) {
        // One byte is kept back for the NUL written at body[decoded].
        size_t limit = bodyCapacity - 1;
        if (limit > kMaxExpandedLength) {
            limit = kMaxExpandedLength;
        }
        // A body that expands beyond the limit fails like a damaged one.
        if (!ExpandBody(plain, length, reinterpret_cast<unsigned char*>(body), limit, &decoded)) {
            return false;
        }
    } else {
        if (length + 1 > bodyCapacity) {
            return false;
        }
        std::memcpy(body, plain, length);
        decoded = length;
    }
    body[decoded] = '\0';
    *bodyLength = decoded;
    return true;
}

unsigned char* FrameReader::WriteSpace(size_t* capacity) {
    // Moving the unread bytes to the front keeps a partial frame contiguous. Because frames are
    // capped at the buffer size, the free space then covers the rest of that frame.
    if (start_ > 0) {
        std::memmove(buffer_, buffer_ + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    *capacity = sizeof buffer_ - end_;
    return buffer_ + end_;
}

void FrameReader::Commit(size_t count) {
    // Never trust a count beyond the space handed out.
    end_ = count > sizeof buffer_ - end_ ? sizeof buffer_ : end_ + count;
}

FrameReader::Result FrameReader::Next(const DesCbc& key, char* body, size_t bodyCapacity,
                                      size_t* bodyLength) {
    const size_t available = end_ - start_;
    if (available < kFrameHeaderSize) {
        return Result::kNeedMore;
    }
    const unsigned char* frame = buffer_ + start_;
    const size_t length = HeaderBodyLength(frame);
    const size_t size = FrameSize(length);
    // The size is checked before waiting for more bytes, because such a frame could never fully
    // arrive. For example, L = 4094 pads to 4096, giving a size of 4099, which is over 4096.
    if (size > kMaxFrameSize) {
        Reset();
        return Result::kTooLong;
    }
    if (available < size) {
        return Result::kNeedMore;
    }
    if (!DecodeBody(key, frame[2] != 0, frame + kFrameHeaderSize, length, body, bodyCapacity,
                    bodyLength)) {
        Reset();
        return Result::kBadBody;
    }
    // Only a decoded frame is consumed. Once nothing is left, both indices return to zero, so the
    // next WriteSpace has nothing to move.
    start_ += size;
    if (start_ == end_) {
        start_ = end_ = 0;
    }
    return Result::kBody;
}

void FrameReader::Reset() {
    start_ = end_ = 0;
}

}  // namespace frontwire
