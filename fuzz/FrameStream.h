#pragma once
// Turns a fuzz input into the byte stream a peer sends after the key
// exchange. The input is a list of segments, each a tag byte and its data:
//   tag % 4 == 0  raw:        n (1 byte), then n bytes sent as they are
//   tag % 4 == 1  text frame: n (2 bytes, LE), then n bytes of body text, framed
//                 as a sender does (compressed when that is shorter)
//   tag % 4 == 2  compressed: n (2 bytes), then n bytes of body text, always
//                 zlib-compressed and flagged, however long the result
//   tag % 4 == 3  crafted:    a 3-byte header as given (length, any flag
//                 byte), then the padded body's plain bytes from the input,
//                 encrypted
// Encryption makes raw bytes decrypt to noise, so the framed kinds are what
// lets the fuzzer reach the record decoders behind the frame layer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Compression.h"
#include "Crypto.h"
#include "Frame.h"
#include "FuzzInput.h"

namespace fuzzsupport {

struct FrameStream {
    std::string bytes;
    // Bodies a receiver must decode, in order; meaningful only while wellFormed.
    std::vector<std::string> bodies;
    // Only text frames and compressed frames that fit: the receiver must decode
    // exactly the bodies above. Cleared by raw and crafted segments, and
    // after the first compressed body that expands beyond what a receiver takes.
    bool wellFormed = true;
    // How many frames a well-formed stream holds before it goes bad.
    size_t goodFrames = 0;
};

inline void AppendEncrypted(const frontwire::DesCbc& key, const unsigned char header[3],
                            std::string plain, FrameStream* stream) {
    plain.resize(frontwire::PaddedLength(frontwire::HeaderBodyLength(header)), '\0');
    std::string encrypted(plain.size(), '\0');
    if (!plain.empty()) {
        key.Encrypt(reinterpret_cast<const unsigned char*>(plain.data()),
                    reinterpret_cast<unsigned char*>(&encrypted[0]), plain.size());
    }
    stream->bytes.append(reinterpret_cast<const char*>(header), 3);
    stream->bytes += encrypted;
}

inline FrameStream BuildFrameStream(const frontwire::DesCbc& key, FuzzInput& input) {
    FrameStream stream;
    while (!input.Empty()) {
        const uint8_t tag = input.Byte();
        switch (tag % 4) {
            case 0:
                stream.bytes += input.Bytes(input.Byte());
                stream.wellFormed = false;
                break;
            case 1: {
                const std::string text = input.Bytes(input.Short() % 4096);
                unsigned char frame[frontwire::kMaxFrameSize];
                const size_t size =
                    frontwire::BuildFrame(key, reinterpret_cast<const unsigned char*>(text.data()),
                                          text.size(), frame, sizeof frame);
                if (size == 0) {
                    break;  // a sender cannot send it
                }
                stream.bytes.append(reinterpret_cast<const char*>(frame), size);
                if (stream.wellFormed) {
                    stream.bodies.push_back(text);
                    ++stream.goodFrames;
                }
                break;
            }
            case 2: {
                const std::string text = input.Bytes(input.Short());
                unsigned char packed[frontwire::kCompressBufferSize];
                size_t packedLength = 0;
                if (!frontwire::CompressBody(reinterpret_cast<const unsigned char*>(text.data()),
                                             text.size(), packed, sizeof packed, &packedLength) ||
                    packedLength > frontwire::kMaxBodyLength) {
                    break;
                }
                const unsigned char header[3] = {static_cast<unsigned char>(packedLength & 0xFF),
                                                 static_cast<unsigned char>(packedLength >> 8), 1};
                AppendEncrypted(key, header,
                                std::string(reinterpret_cast<const char*>(packed), packedLength),
                                &stream);
                if (stream.wellFormed) {
                    if (text.size() > frontwire::kMaxExpandedLength) {
                        stream.wellFormed = false;  // the receiver must refuse it
                    } else {
                        stream.bodies.push_back(text);
                        ++stream.goodFrames;
                    }
                }
                break;
            }
            default: {
                unsigned char header[3];
                header[0] = input.Byte();
                header[1] = input.Byte() % 0x11;  // mostly lengths a receiver takes
                header[2] = input.Byte();
                const size_t padded = frontwire::PaddedLength(frontwire::HeaderBodyLength(header));
                AppendEncrypted(key, header, input.Bytes(padded), &stream);
                stream.wellFormed = false;
                break;
            }
        }
    }
    return stream;
}

}  // namespace fuzzsupport
