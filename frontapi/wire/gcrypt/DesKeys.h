#pragma once
// Classic DES key handling that the crypto libraries other than OpenSSL lack:
// string-to-key, odd parity and the weak-key list, bit for bit as OpenSSL's
// DES_string_to_key, DES_check_key_parity and DES_is_weak_key. Needs only a
// raw DES-CBC encryption, so any backend (and a test against OpenSSL) can use it.
#include <cstddef>

namespace frontwire {
namespace deskeys {

// Encrypts length bytes (a multiple of 8) with DES-CBC under key, starting
// from iv, without parity or weak-key checks.
using RawCbcEncrypt = void (*)(const unsigned char key[8], const unsigned char iv[8],
                               const unsigned char* in, unsigned char* out, std::size_t length);

void SetOddParity(unsigned char key[8]);
bool HasOddParity(const unsigned char key[8]);
// The 4 weak and 12 semi-weak keys.
bool IsWeakKey(const unsigned char key[8]);
// What DES_set_key_checked accepts: odd parity and not weak.
bool IsAcceptableKey(const unsigned char key[8]);

void StringToKey(const char* text, unsigned char key[8], RawCbcEncrypt encrypt);

}  // namespace deskeys
}  // namespace frontwire
