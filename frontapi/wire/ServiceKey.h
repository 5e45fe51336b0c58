#pragma once
// The greeting constant "   ZKTAD" followed by the service's 1024-bit RSA public
// key as a 140-byte DER RSAPublicKey. Generated at build time from the key file
// named by the QOR_SERVICE_PUBLIC_KEY CMake option.
namespace frontwire {
extern const unsigned char kServiceKeyBlock[8 + 140];
inline const unsigned char* GreetingTag() {
    return kServiceKeyBlock + 3;
}  // "ZKTAD"
inline const unsigned char* ServicePublicKeyDer() {
    return kServiceKeyBlock + 8;
}
constexpr unsigned kServicePublicKeyDerSize = 140;
}  // namespace frontwire
