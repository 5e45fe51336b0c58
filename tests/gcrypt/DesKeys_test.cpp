// The classic DES key handling of the libgcrypt backend, compiled natively and
// compared with OpenSSL's own functions on many inputs.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "DesKeys.h"

#include <gtest/gtest.h>
#include <openssl/des.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using frontwire::deskeys::HasOddParity;
using frontwire::deskeys::IsAcceptableKey;
using frontwire::deskeys::IsWeakKey;
using frontwire::deskeys::SetOddParity;
using frontwire::deskeys::StringToKey;

// The raw primitive DesKeys needs, here from OpenSSL without any key checks.
void OpensslCbc(const unsigned char key[8], const unsigned char iv[8], const unsigned char* in,
                unsigned char* out, std::size_t length) {
    // DES_ncbc_encrypt writes the final chaining block back into chain, so the iv is copied first
    // to leave the caller's array unchanged; DES_set_key_unchecked builds the schedule without
    // parity or weak-key checks, so StringToKey can use any intermediate key.
    DES_cblock block;
    std::memcpy(block, key, 8);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&block, &schedule);
    DES_cblock chain;
    std::memcpy(chain, iv, 8);
    DES_ncbc_encrypt(in, out, static_cast<long>(length), &schedule, &chain, DES_ENCRYPT);
}

// Runs StringToKey with OpenSSL's raw CBC as its cipher and returns the 8 key bytes as a vector,
// so EXPECT_EQ can compare and print them.
std::vector<unsigned char> Ours(const std::string& text) {
    unsigned char key[8];
    StringToKey(text.c_str(), key, OpensslCbc);
    return std::vector<unsigned char>(key, key + 8);
}

// The expected key is OpenSSL's own DES_string_to_key on the same bytes.
std::vector<unsigned char> Reference(const std::string& text) {
    DES_cblock key;
    DES_string_to_key(text.c_str(), &key);
    return std::vector<unsigned char>(key, key + 8);
}

TEST(DesKeys, StringToKeyEqualsOpensslOnChosenStrings) {
    // The lengths sit around the 8 and 16 byte boundaries (7, 8, 9, 16, 17), plus empty, long and
    // high-bit input.
    const std::vector<std::string> texts = {
        "",
        "a",
        "password",
        "ZKTAD",
        "1234567",
        "12345678",
        "123456789",
        "0123456789abcdef",
        "0123456789abcdefg",
        " !\"#$%&'()*+,-.",
        "~~~~~~~~~~~~~~~",
        "\xd6\xd0\xce\xc4\xca\xd6\xb6\xaf",  // GBK bytes
        std::string(100, 'x'),
        std::string(255, '\xff'),
    };
    for (const std::string& text : texts) {
        // Only the length is printed because the text may hold unprintable bytes.
        EXPECT_EQ(Reference(text), Ours(text)) << "text of length " << text.size();
    }
}

TEST(DesKeys, StringToKeyEqualsOpensslOnManyRandomStrings) {
    // A fixed seed makes every run draw the same strings, so a failing round number reproduces.
    std::mt19937 random(1702);
    for (int round = 0; round < 20000; ++round) {
        // Session keys are 15 printable characters; other lengths and bytes
        // exercise the folding past 8 and 16 and the bit reversal.
        const bool sessionLike = round % 2 == 0;
        // Even rounds take 15 characters; odd rounds take 0 to 69 bytes.
        const std::size_t length = sessionLike ? 15 : random() % 70;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            // Session-like bytes are 32..126 (printable ASCII); the others are 1..255, never 0,
            // because c_str would end the string at a zero byte for both sides.
            text.push_back(
                static_cast<char>(sessionLike ? 32 + random() % 95 : 1 + random() % 255));
        }
        // ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(Reference(text), Ours(text)) << "round " << round;
    }
}

TEST(DesKeys, ParityAndWeakKeysFollowOpenssl) {
    std::vector<std::vector<unsigned char>> keys = {
        {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},  // weak
        {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1},  // semi-weak
        {0x1F, 0x1F, 0x01, 0x01, 0x0E, 0x0E, 0x01, 0x01},  // only weak to libgcrypt
        {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1},  // textbook key, odd parity
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    };
    std::mt19937 random(99);
    for (int i = 0; i < 5000; ++i) {
        std::vector<unsigned char> key(8);
        for (auto& byte : key) {
            byte = static_cast<unsigned char>(random());
        }
        // Half the random keys get odd parity; DES_set_key_checked rejects bad parity before it
        // looks for weak keys, so without this nearly no random key would reach the weak-key
        // comparison.
        if (i % 2 == 0) {
            DES_set_odd_parity(reinterpret_cast<DES_cblock*>(key.data()));
        }
        keys.push_back(key);
    }
    for (const auto& key : keys) {
        DES_cblock block;
        std::memcpy(block, key.data(), 8);
        EXPECT_EQ(DES_check_key_parity(&block) == 1, HasOddParity(key.data()));
        EXPECT_EQ(DES_is_weak_key(&block) == 1, IsWeakKey(key.data()));
        DES_key_schedule schedule;
        // DES_set_key_checked returns 0 only for a key with odd parity that is not weak, and
        // IsAcceptableKey must agree on every key.
        EXPECT_EQ(DES_set_key_checked(&block, &schedule) == 0, IsAcceptableKey(key.data()));

        unsigned char ours[8];
        std::memcpy(ours, key.data(), 8);
        SetOddParity(ours);
        DES_set_odd_parity(&block);
        EXPECT_EQ(0, std::memcmp(ours, block, 8));
    }
}

}  // namespace
