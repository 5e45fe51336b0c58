/*
 * Holds the server's RSA private key and performs the server side of the session greeting.
 * LoadPrivateKey accepts only an RSA key whose size equals frontwire::kRsaBlockSize, and replaces
 * an earlier key only on success. AcceptGreeting checks the tag and RSA-decrypts the following
 * block with PKCS#1 v1.5 padding. It then derives the DES-CBC session key from the secret text.
 * BuildGreetingReply frames the fixed reply under that key, and plaintext copies of the secret are
 * wiped with OPENSSL_cleanse on each path after decryption.
 */
#include "ServerKeyExchange.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstring>

#include "Frame.h"

namespace tradesim {

namespace {

// key_ is held untyped; this casts it back to the OpenSSL key type.
EVP_PKEY* Key(void* key) {
    return static_cast<EVP_PKEY*>(key);
}

}  // namespace

ServerKeyExchange::~ServerKeyExchange() {
    EVP_PKEY_free(Key(key_));
}

bool ServerKeyExchange::LoadPrivateKey(const char* pemPath) {
    if (pemPath == nullptr) {
        return false;
    }
    BIO* file = BIO_new_file(pemPath, "r");
    if (file == nullptr) {
        return false;
    }
    EVP_PKEY* key = PEM_read_bio_PrivateKey(file, nullptr, nullptr, nullptr);
    BIO_free(file);
    if (key == nullptr) {
        return false;
    }
    // EVP_PKEY_get_size gives the RSA modulus size in bytes, and it must equal the block size the
    // greeting carries.
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA ||
        EVP_PKEY_get_size(key) != static_cast<int>(frontwire::kRsaBlockSize)) {
        EVP_PKEY_free(key);
        return false;
    }
    // The old key is freed only after the new one has passed every check, so a failed load keeps
    // the previous key.
    EVP_PKEY_free(Key(key_));
    key_ = key;
    return true;
}

bool ServerKeyExchange::AcceptGreeting(const unsigned char* greeting, size_t length,
                                       frontwire::DesCbc& sessionKey) const {
    // The greeting must be exactly the tag followed by one RSA block; any other length is rejected
    // before decryption.
    if (key_ == nullptr || greeting == nullptr || length != frontwire::kGreetingSize ||
        std::memcmp(greeting, "ZKTAD", frontwire::kGreetingTagSize) != 0) {
        return false;
    }
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(Key(key_), nullptr);
    if (context == nullptr) {
        return false;
    }
    unsigned char block[frontwire::kRsaBlockSize];
    size_t blockLength = sizeof block;
    const bool decrypted =
        EVP_PKEY_decrypt_init(context) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_decrypt(context, block, &blockLength, greeting + frontwire::kGreetingTagSize,
                         frontwire::kRsaBlockSize) == 1;
    EVP_PKEY_CTX_free(context);
    // The client always sends the 48-byte secret block.
    if (!decrypted || blockLength != frontwire::kSecretBlockSize) {
        OPENSSL_cleanse(block, sizeof block);
        return false;
    }
    // The secret is the NUL-terminated text at the start of the block.
    char secret[frontwire::kSessionSecretSize + 1] = {};
    std::memcpy(secret, block, frontwire::kSessionSecretSize);
    OPENSSL_cleanse(block, sizeof block);
    const bool accepted = frontwire::DeriveSessionKey(secret, sessionKey);
    OPENSSL_cleanse(secret, sizeof secret);
    return accepted;
}

size_t BuildGreetingReply(const frontwire::DesCbc& sessionKey, unsigned char* out,
                          size_t capacity) {
    return frontwire::BuildFrame(sessionKey,
                                 reinterpret_cast<const unsigned char*>(frontwire::kGreetingReply),
                                 frontwire::kGreetingReplyLength, out, capacity);
}

}  // namespace tradesim
