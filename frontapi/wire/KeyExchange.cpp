/*
 * Runs the client half of the key exchange. It draws a 15-character printable secret, derives the
 * DES session key from it, and RSA-encrypts the secret behind the greeting tag. The reply frame is
 * then decoded with that key and must read exactly the expected reply. Each local buffer that held
 * the secret or key bytes is wiped with volatile writes before returning.
 */
#include "KeyExchange.h"

#include <cstring>

#include "Frame.h"
#include "ServiceKey.h"

namespace frontwire {

namespace {

// 256 / 95 = 2, so the limit is 190, and bytes 0-189 map to each printable character exactly
// twice.
constexpr unsigned kPrintableCount = 95;  // ' ' .. '~'
// Bytes at or above this would make the modulo uneven; they are drawn again.
constexpr unsigned kUnbiasedLimit = 256 / kPrintableCount * kPrintableCount;

// Overwrites secrets so they do not linger on the stack.
void Wipe(void* data, size_t length) {
    // Volatile writes keep the compiler from dropping the stores as dead.
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (length-- > 0) {
        *p++ = 0;
    }
}

}  // namespace

bool DrawSessionSecret(char secret[kSessionSecretSize]) {
    size_t filled = 0;
    unsigned char random[32];
    // Rejected bytes can leave a batch short, so 32-byte batches are drawn until 15 characters are
    // kept.
    while (filled < kSessionSecretLength) {
        if (!RandomBytes(random, sizeof random)) {
            Wipe(random, sizeof random);
            return false;
        }
        for (size_t i = 0; i < sizeof random && filled < kSessionSecretLength; ++i) {
            if (random[i] < kUnbiasedLimit) {
                // Example: byte 100 gives ' ' + 100 % 95 = ' ' + 5, which is '%'.
                secret[filled++] = static_cast<char>(' ' + random[i] % kPrintableCount);
            }
        }
    }
    secret[kSessionSecretLength] = '\0';
    Wipe(random, sizeof random);
    return true;
}

bool DeriveSessionKey(const char* secret, DesCbc& key) {
    unsigned char block[8];
    DesStringToKey(secret, block);
    const bool accepted = key.SetKeyChecked(block);
    Wipe(block, sizeof block);
    return accepted;
}

bool BuildGreeting(const char secret[kSessionSecretSize], unsigned char greeting[kGreetingSize]) {
    // Zero-initialised, so the 32 bytes after the secret and its NUL are zeros.
    unsigned char block[kSecretBlockSize] = {};
    std::memcpy(block, secret, kSessionSecretLength);
    block[kSessionSecretLength] = '\0';
    std::memcpy(greeting, GreetingTag(), kGreetingTagSize);
    const int written = RsaPublicEncrypt(ServicePublicKeyDer(), kServicePublicKeyDerSize, block,
                                         sizeof block, greeting + kGreetingTagSize, kRsaBlockSize);
    Wipe(block, sizeof block);
    // Succeeds only when RSA wrote a full 128-byte block.
    return written == static_cast<int>(kRsaBlockSize);
}

bool StartKeyExchange(DesCbc& key, unsigned char greeting[kGreetingSize]) {
    char secret[kSessionSecretSize];
    // The steps short-circuit: a failed draw leaves key untouched, while a refused key leaves key
    // with no key at all.
    bool ok = DrawSessionSecret(secret) && DeriveSessionKey(secret, key) &&
              BuildGreeting(secret, greeting);
    Wipe(secret, sizeof secret);
    return ok;
}

bool IsGreetingReplyBody(const char* body, size_t length) {
    return length == kGreetingReplyLength &&
           std::memcmp(body, kGreetingReply, kGreetingReplyLength) == 0;
}

bool CheckGreetingReply(const DesCbc& key, const unsigned char* frame, size_t frameLength) {
    if (frame == nullptr || frameLength < kFrameHeaderSize || frameLength > kMaxFrameSize) {
        return false;
    }
    const size_t length = HeaderBodyLength(frame);
    // The header length must match exactly the bytes received, so a short, long or concatenated
    // frame is refused before decrypting.
    if (FrameSize(length) != frameLength) {
        return false;
    }
    char body[kBodyBufferSize];
    size_t bodyLength = 0;
    return DecodeBody(key, frame[2] != 0, frame + kFrameHeaderSize, length, body, sizeof body,
                      &bodyLength) &&
           IsGreetingReplyBody(body, bodyLength);
}

}  // namespace frontwire
