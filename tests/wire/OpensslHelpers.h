#pragma once
// Test-side access to OpenSSL: the reference implementation the crypto seam is
// checked against, and the demo service private key for opening RSA blocks.
// Absent on builds without OpenSSL (the Windows backend); tests guard on it.
#if __has_include(<openssl/evp.h>) && defined(QOR_SERVICE_PRIVATE_KEY)
#define WIRE_TESTS_HAVE_OPENSSL 1
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <vector>

namespace wiretest {

// Decrypts an RSA PKCS#1 v1.5 block with the demo private key. Returns false
// when the key cannot be loaded or the block does not decrypt.
inline bool DemoPrivateDecrypt(const unsigned char* block, size_t length,
                               std::vector<unsigned char>* plain) {
    BIO* file = BIO_new_file(QOR_SERVICE_PRIVATE_KEY, "r");
    if (file == nullptr) {
        return false;
    }
    EVP_PKEY* key = PEM_read_bio_PrivateKey(file, nullptr, nullptr, nullptr);
    BIO_free(file);
    if (key == nullptr) {
        return false;
    }
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    size_t size = 0;
    bool ok = context != nullptr && EVP_PKEY_decrypt_init(context) == 1 &&
              EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
              EVP_PKEY_decrypt(context, nullptr, &size, block, length) == 1;
    if (ok) {
        plain->resize(size);
        ok = EVP_PKEY_decrypt(context, plain->data(), &size, block, length) == 1;
        plain->resize(ok ? size : 0);
    }
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace wiretest
#endif
