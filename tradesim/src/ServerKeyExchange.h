#pragma once
// Service side of the key exchange: the private key that opens the client's
// greeting, and the "ZKTS" reply that confirms the session key.
#include <cstddef>

#include "Crypto.h"
#include "KeyExchange.h"

namespace tradesim {

class ServerKeyExchange {
  public:
    ServerKeyExchange() = default;
    ~ServerKeyExchange();
    ServerKeyExchange(const ServerKeyExchange&) = delete;
    ServerKeyExchange& operator=(const ServerKeyExchange&) = delete;

    // Loads the PEM private key (PKCS#1 or PKCS#8, RSA). Returns false when the
    // file cannot be read or holds no RSA key; a key already loaded is kept.
    bool LoadPrivateKey(const char* pemPath);
    bool HasKey() const { return key_ != nullptr; }

    // Opens a 133-byte greeting ("ZKTAD" and the RSA block) and loads the
    // client's session key into sessionKey. Returns false for a wrong tag or
    // length, a block that does not decrypt to the 48-byte secret block, or a
    // refused DES key. The secret is the NUL-terminated text in its first 16 bytes.
    // Safe to call from several threads at once.
    bool AcceptGreeting(const unsigned char* greeting, size_t length,
                        frontwire::DesCbc& sessionKey) const;

  private:
    void* key_ = nullptr;  // EVP_PKEY, kept out of this header
};

// Builds the reply frame (body "ZKTS") under the session key. Returns the frame
// size, or 0 when it does not fit in capacity or the key is missing.
size_t BuildGreetingReply(const frontwire::DesCbc& sessionKey, unsigned char* out, size_t capacity);

}  // namespace tradesim
