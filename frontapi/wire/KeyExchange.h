#pragma once
// Client side of the key exchange that opens every connection: a fresh DES
// session key, sent to the service RSA-encrypted in a 133-byte greeting.
#include <cstddef>

#include "Crypto.h"

namespace frontwire {

constexpr size_t kSessionSecretLength = 15;  // printable characters, then a NUL
constexpr size_t kSessionSecretSize = 16;
constexpr size_t kSecretBlockSize = 48;  // secret and NUL, then 32 zero bytes
constexpr size_t kRsaBlockSize = 128;
constexpr size_t kGreetingTagSize = 5;                              // "ZKTAD"
constexpr size_t kGreetingSize = kGreetingTagSize + kRsaBlockSize;  // 133
constexpr char kGreetingReply[] = "ZKTS";
constexpr size_t kGreetingReplyLength = 4;

// Draws 15 characters between ' ' and '~' from the crypto generator and ends
// them with a NUL. Returns false when the generator fails.
bool DrawSessionSecret(char secret[kSessionSecretSize]);

// Derives the DES key from the secret (DES string-to-key) and loads it into key
// with parity and weak-key checks. Returns false when the key is refused.
bool DeriveSessionKey(const char* secret, DesCbc& key);

// Builds the greeting for a given secret: "ZKTAD" followed by the 48-byte secret
// block encrypted with the embedded service key. Returns false when RSA fails.
bool BuildGreeting(const char secret[kSessionSecretSize], unsigned char greeting[kGreetingSize]);

// The whole client step: draw a secret, load the session key into key and build
// the greeting. Returns false when the key is refused or the greeting cannot be
// built (the attempt is then abandoned and retried later).
bool StartKeyExchange(DesCbc& key, unsigned char greeting[kGreetingSize]);

// True when a decoded greeting-reply body is exactly the 4 bytes "ZKTS".
bool IsGreetingReplyBody(const char* body, size_t length);

// Checks a whole greeting-reply frame (header included, frameLength bytes as
// received): the header must announce exactly frameLength bytes within the
// frame limit, and the body must decode to "ZKTS".
bool CheckGreetingReply(const DesCbc& key, const unsigned char* frame, size_t frameLength);

}  // namespace frontwire
