#pragma once
// The crypto seam: everything the protocol needs from a crypto library.
// Two backends implement it: openssl/ (Linux) and gcrypt/ (Windows build).
#include <cstddef>
#include <cstdint>

namespace frontwire {

// Classic DES string-to-key, bit-for-bit equal to OpenSSL's DES_string_to_key.
void DesStringToKey(const char* text, unsigned char key[8]);

// DES in CBC mode with an all-zero IV for every call.
class DesCbc {
  public:
    DesCbc();
    ~DesCbc();
    DesCbc(const DesCbc&) = delete;
    DesCbc& operator=(const DesCbc&) = delete;

    // Builds the key schedule with parity and weak-key checks
    // (DES_set_key_checked). Returns false when the key is refused; a refused
    // key also drops the previous one (HasKey() is then false).
    bool SetKeyChecked(const unsigned char key[8]);
    bool HasKey() const { return hasKey_; }

    // length must be a multiple of 8; in and out may be the same buffer.
    void Encrypt(const unsigned char* in, unsigned char* out, size_t length) const;
    void Decrypt(const unsigned char* in, unsigned char* out, size_t length) const;

  private:
    bool hasKey_ = false;
    // Backend-specific key state; mutable for backends that keep per-call
    // state such as locks.
    alignas(16) mutable unsigned char state_[256];
};

// RSA PKCS#1 v1.5 encryption with a DER-encoded RSAPublicKey.
// Returns the number of bytes written to out (the modulus size), or -1.
int RsaPublicEncrypt(const unsigned char* der, size_t derLength, const unsigned char* in,
                     size_t inLength, unsigned char* out, size_t outCapacity);

// Fills buffer with random bytes from the backend's generator.
bool RandomBytes(unsigned char* buffer, size_t length);

}  // namespace frontwire
