/*
 * Derives and checks 8-byte DES keys. StringToKey folds a text into key bits and fixes parity with
 * SetOddParity. It then runs the caller's raw CBC encryption over the zero-padded text and keeps
 * the last cipher block as the new key, fixing parity again. HasOddParity compares each byte with
 * its parity-corrected form, IsWeakKey compares the whole key against the fixed table, and
 * IsAcceptableKey requires both checks to pass.
 */
#include "DesKeys.h"

#include <cstring>
#include <vector>

namespace frontwire {
namespace deskeys {

namespace {

const unsigned char kWeakKeys[16][8] = {
    // weak
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},
    {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
    {0x1F, 0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E, 0x0E},
    {0xE0, 0xE0, 0xE0, 0xE0, 0xF1, 0xF1, 0xF1, 0xF1},
    // semi-weak
    {0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE},
    {0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01},
    {0x1F, 0xE0, 0x1F, 0xE0, 0x0E, 0xF1, 0x0E, 0xF1},
    {0xE0, 0x1F, 0xE0, 0x1F, 0xF1, 0x0E, 0xF1, 0x0E},
    {0x01, 0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1},
    {0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1, 0x01},
    {0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E, 0xFE},
    {0xFE, 0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E},
    {0x01, 0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E},
    {0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E, 0x01},
    {0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1, 0xFE},
    {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1},
};

// Counts ones in bits 1 to 7 only and ignores the incoming low bit, so the result depends on the
// top seven bits alone: 0x00 gives 0x01, 0x02 stays 0x02, and 0x03 gives 0x02.
unsigned char WithOddParity(unsigned char byte) {
    // The low bit is the parity bit: set it so the byte has an odd number of ones.
    unsigned ones = 0;
    for (int bit = 1; bit < 8; ++bit) {
        ones += (byte >> bit) & 1u;
    }
    return static_cast<unsigned char>((byte & 0xFE) | ((ones & 1u) == 0 ? 1 : 0));
}

// Mirrors the byte by swapping nibbles, then bit pairs, then single bits; 0x01 becomes 0x80 and
// 0xC0 becomes 0x03.
unsigned char ReverseBits(unsigned char j) {
    j = static_cast<unsigned char>(((j << 4) & 0xF0) | ((j >> 4) & 0x0F));
    j = static_cast<unsigned char>(((j << 2) & 0xCC) | ((j >> 2) & 0x33));
    j = static_cast<unsigned char>(((j << 1) & 0xAA) | ((j >> 1) & 0x55));
    return j;
}

}  // namespace

void SetOddParity(unsigned char key[8]) {
    for (int i = 0; i < 8; ++i) {
        key[i] = WithOddParity(key[i]);
    }
}

bool HasOddParity(const unsigned char key[8]) {
    for (int i = 0; i < 8; ++i) {
        // A byte passes only if its own low bit already equals the parity bit WithOddParity would
        // set.
        if (key[i] != WithOddParity(key[i])) {
            return false;
        }
    }
    return true;
}

bool IsWeakKey(const unsigned char key[8]) {
    for (const auto& weak : kWeakKeys) {
        if (std::memcmp(key, weak, 8) == 0) {
            return true;
        }
    }
    return false;
}

bool IsAcceptableKey(const unsigned char key[8]) {
    return HasOddParity(key) && !IsWeakKey(key);
}

void StringToKey(const char* text, unsigned char key[8], RawCbcEncrypt encrypt) {
    std::memset(key, 0, 8);
    const std::size_t length = std::strlen(text);
    // Fold the text into 56 key bits: forwards over the first 8 bytes of every
    // 16, bit-reversed backwards over the second 8.
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Index 9, for example, falls in the second half of its 16-byte group, so its reversed
        // byte is XORed into key[6]; the shift on forward bytes drops bit 7 and leaves the parity
        // bit clear.
        if (i % 16 < 8) {
            key[i % 8] ^= static_cast<unsigned char>(c << 1);
        } else {
            key[7 - i % 8] ^= ReverseBits(c);
        }
    }
    SetOddParity(key);
    if (length > 0) {
        // CBC checksum of the zero-padded text under that key, the key as IV;
        // its last block is the new key.
        std::vector<unsigned char> padded((length + 7) / 8 * 8, 0);
        std::memcpy(padded.data(), text, length);
        std::vector<unsigned char> cipher(padded.size());
        const unsigned char iv[8] = {key[0], key[1], key[2], key[3],
                                     key[4], key[5], key[6], key[7]};
        encrypt(key, iv, padded.data(), cipher.data(), padded.size());
        // The final CBC block depends on every text block, which is why it alone becomes the key.
        std::memcpy(key, cipher.data() + cipher.size() - 8, 8);
        std::memset(cipher.data(), 0, cipher.size());
        std::memset(padded.data(), 0, padded.size());
    }
    // The cipher block's low bits are arbitrary, so parity must be set again.
    SetOddParity(key);
}

}  // namespace deskeys
}  // namespace frontwire
