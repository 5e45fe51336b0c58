// OpenSSL backend of the crypto seam. The classic DES and RSA entry points are
// deprecated in OpenSSL 3 but are exactly the primitives the protocol is defined by.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <climits>
#include <cstring>

#include "Crypto.h"

namespace frontwire {

static_assert(sizeof(DES_key_schedule) <= 256, "DesCbc::state_ too small for the schedule");

namespace {

DES_key_schedule* Schedule(const unsigned char* state) {
    // The schedule is only read by DES_ncbc_encrypt; the API just lacks const.
    return reinterpret_cast<DES_key_schedule*>(const_cast<unsigned char*>(state));
}

void Cbc(const unsigned char* state, const unsigned char* in, unsigned char* out, size_t length,
         int direction) {
    if (length == 0) {
        return;
    }
    DES_cblock iv = {0, 0, 0, 0, 0, 0, 0, 0};
    DES_ncbc_encrypt(in, out, static_cast<long>(length), Schedule(state), &iv, direction);
}

}  // namespace

void DesStringToKey(const char* text, unsigned char key[8]) {
    DES_cblock block;
    DES_string_to_key(text, &block);
    std::memcpy(key, block, 8);
}

DesCbc::DesCbc() {
    std::memset(state_, 0, sizeof state_);
}

DesCbc::~DesCbc() {
    OPENSSL_cleanse(state_, sizeof state_);
}

bool DesCbc::SetKeyChecked(const unsigned char key[8]) {
    DES_cblock block;
    std::memcpy(block, key, 8);
    DES_key_schedule schedule;
    const int rc = DES_set_key_checked(&block, &schedule);
    OPENSSL_cleanse(block, sizeof block);
    if (rc != 0) {
        // A refused key also ends the previous one: no frame may go out under it.
        OPENSSL_cleanse(&schedule, sizeof schedule);
        OPENSSL_cleanse(state_, sizeof state_);
        hasKey_ = false;
        return false;
    }
    std::memcpy(state_, &schedule, sizeof schedule);
    OPENSSL_cleanse(&schedule, sizeof schedule);
    hasKey_ = true;
    return true;
}

void DesCbc::Encrypt(const unsigned char* in, unsigned char* out, size_t length) const {
    Cbc(state_, in, out, length, DES_ENCRYPT);
}

void DesCbc::Decrypt(const unsigned char* in, unsigned char* out, size_t length) const {
    Cbc(state_, in, out, length, DES_DECRYPT);
}

int RsaPublicEncrypt(const unsigned char* der, size_t derLength, const unsigned char* in,
                     size_t inLength, unsigned char* out, size_t outCapacity) {
    if (der == nullptr || in == nullptr || out == nullptr || derLength > LONG_MAX ||
        inLength > INT_MAX) {
        return -1;
    }
    const unsigned char* cursor = der;
    RSA* rsa = d2i_RSAPublicKey(nullptr, &cursor, static_cast<long>(derLength));
    if (rsa == nullptr) {
        return -1;
    }
    int written = -1;
    const int modulusSize = RSA_size(rsa);
    // PKCS#1 v1.5 needs 11 bytes of padding inside the modulus.
    if (modulusSize > 0 && static_cast<size_t>(modulusSize) <= outCapacity &&
        inLength + 11 <= static_cast<size_t>(modulusSize)) {
        written = RSA_public_encrypt(static_cast<int>(inLength), in, out, rsa, RSA_PKCS1_PADDING);
        if (written != modulusSize) {
            written = -1;
        }
    }
    RSA_free(rsa);
    return written;
}

bool RandomBytes(unsigned char* buffer, size_t length) {
    while (length > 0) {
        const int chunk = length > INT_MAX ? INT_MAX : static_cast<int>(length);
        if (RAND_bytes(buffer, chunk) != 1) {
            return false;
        }
        buffer += chunk;
        length -= static_cast<size_t>(chunk);
    }
    return true;
}

}  // namespace frontwire
