// The crypto seam against fixed known answers (shared by every backend) and,
// where OpenSSL is at hand, against OpenSSL itself.
// DES_string_to_key is deprecated in OpenSSL 3 but is the reference here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "Crypto.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CryptoVectors.h"
#include "OpensslHelpers.h"
#include "ServiceKey.h"

#ifdef WIRE_TESTS_HAVE_OPENSSL
#include <openssl/des.h>
#endif

namespace frontwire {
namespace {

// Copies raw bytes into a vector, so gtest can compare them and print both sides on failure.
std::vector<unsigned char> Bytes(const unsigned char* data, size_t length) {
    return std::vector<unsigned char>(data, data + length);
}

// Each vector's text must give exactly its 8-byte key.
TEST(DesStringToKey, MatchesKnownAnswers) {
    for (const auto& vector : wirevectors::kStringToKey) {
        unsigned char key[8];
        DesStringToKey(vector.text, key);
        EXPECT_EQ(Bytes(key, 8), Bytes(vector.key, 8)) << "text \"" << vector.text << "\"";
    }
}

#ifdef WIRE_TESTS_HAVE_OPENSSL
TEST(DesStringToKey, MatchesOpensslForManyStrings) {
    // A fixed seed makes every run produce the same strings, so a failing round can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 2000; ++round) {
        // Lengths past 8 and 16 exercise the folding; bytes 1..255 include GBK.
        const size_t length = random() % 40;
        std::string text;
        for (size_t i = 0; i < length; ++i) {
            // 1 + x % 255 gives bytes 1 to 255, never 0, so c_str never ends the text early.
            text.push_back(static_cast<char>(1 + random() % 255));
        }
        unsigned char ours[8];
        DesStringToKey(text.c_str(), ours);
        DES_cblock reference;
        DES_string_to_key(text.c_str(), &reference);
        // ASSERT stops at the first differing round, and the message names that round.
        ASSERT_EQ(Bytes(ours, 8), Bytes(reference, 8)) << "round " << round;
    }
}
#endif

TEST(DesCbc, TextbookBlock) {
    DesCbc des;
    ASSERT_TRUE(des.SetKeyChecked(wirevectors::kTextbookKey));
    unsigned char out[8];
    // With a zero IV, a single CBC block is plain DES on that block, so the textbook answer
    // applies.
    des.Encrypt(wirevectors::kTextbookPlain, out, 8);
    EXPECT_EQ(Bytes(out, 8), Bytes(wirevectors::kTextbookCipher, 8));
    des.Decrypt(wirevectors::kTextbookCipher, out, 8);
    EXPECT_EQ(Bytes(out, 8), Bytes(wirevectors::kTextbookPlain, 8));
}

TEST(DesCbc, ChainedBlocksKnownAnswerInPlace) {
    DesCbc des;
    ASSERT_TRUE(des.SetKeyChecked(wirevectors::kTextbookKey));
    // The plain text is padded with zeros to 32 bytes, four blocks. Encrypt and Decrypt are called
    // with the same buffer as input and output.
    unsigned char buffer[32] = {};
    std::memcpy(buffer, wirevectors::kCbcPlainText, wirevectors::kCbcPlainLength);
    des.Encrypt(buffer, buffer, sizeof buffer);
    EXPECT_EQ(Bytes(buffer, 32), Bytes(wirevectors::kCbcCipher, 32));
    des.Decrypt(buffer, buffer, sizeof buffer);
    EXPECT_EQ(0, std::memcmp(buffer, wirevectors::kCbcPlainText, wirevectors::kCbcPlainLength));
    // The zero padding must come back as zeros after decrypting.
    EXPECT_EQ(0, buffer[30]);
    EXPECT_EQ(0, buffer[31]);
}

TEST(DesCbc, EveryCallStartsFromZeroIv) {
    DesCbc des;
    ASSERT_TRUE(des.SetKeyChecked(wirevectors::kTextbookKey));
    // Two equal blocks in one call chain (differ); a second call starts afresh.
    unsigned char twice[16];
    std::memcpy(twice, wirevectors::kTextbookPlain, 8);
    std::memcpy(twice + 8, wirevectors::kTextbookPlain, 8);
    des.Encrypt(twice, twice, 16);
    EXPECT_EQ(Bytes(twice, 8), Bytes(wirevectors::kTextbookCipher, 8));
    // The second block is chained to the first block's ciphertext, so the same plain block
    // encrypts differently.
    EXPECT_NE(Bytes(twice + 8, 8), Bytes(wirevectors::kTextbookCipher, 8));
    unsigned char again[8];
    des.Encrypt(wirevectors::kTextbookPlain, again, 8);
    // A new call does not carry the chain over from the previous call.
    EXPECT_EQ(Bytes(again, 8), Bytes(wirevectors::kTextbookCipher, 8));
}

TEST(DesCbc, RoundTripOfFrameSizedBuffers) {
    std::mt19937 random(7);
    DesCbc des;
    unsigned char key[8];
    DesStringToKey("round trip", key);
    ASSERT_TRUE(des.SetKeyChecked(key));
    // Every length is a multiple of the 8-byte block.
    for (size_t length : {8u, 16u, 64u, 1000u, 4088u}) {
        std::vector<unsigned char> plain(length);
        for (auto& byte : plain) {
            byte = static_cast<unsigned char>(random());
        }
        std::vector<unsigned char> cipher(length), back(length);
        des.Encrypt(plain.data(), cipher.data(), length);
        EXPECT_NE(cipher, plain);
        des.Decrypt(cipher.data(), back.data(), length);
        EXPECT_EQ(back, plain) << "length " << length;
    }
}

// Caller threads encrypt while the socket thread decrypts with the same key;
// neither may see the other's chaining state.
TEST(DesCbc, EncryptAndDecryptAtOnceFromSeveralThreads) {
    // The expected ciphertext is computed once on this thread. Even-numbered threads then encrypt
    // and odd-numbered ones decrypt, 300 rounds each, and every mismatch is counted.
    DesCbc des;
    ASSERT_TRUE(des.SetKeyChecked(wirevectors::kTextbookKey));
    std::vector<unsigned char> plain(1024);
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    std::vector<unsigned char> expected(plain.size());
    des.Encrypt(plain.data(), expected.data(), plain.size());
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        const bool encrypt = t % 2 == 0;
        threads.emplace_back([&, encrypt] {
            std::vector<unsigned char> out(plain.size());
            for (int round = 0; round < 300; ++round) {
                if (encrypt) {
                    des.Encrypt(plain.data(), out.data(), out.size());
                    // Atomic because all four threads add to it.
                    wrong += out != expected;
                } else {
                    des.Decrypt(expected.data(), out.data(), out.size());
                    wrong += out != plain;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(0, wrong.load());
}

// A new session key replaces the old one in both directions.
TEST(DesCbc, NewKeyReplacesTheOldOne) {
    unsigned char otherKey[8];
    DesStringToKey("another session", otherKey);
    DesCbc des;
    ASSERT_TRUE(des.SetKeyChecked(wirevectors::kTextbookKey));
    unsigned char first[8];
    des.Encrypt(wirevectors::kTextbookPlain, first, 8);
    ASSERT_TRUE(des.SetKeyChecked(otherKey));
    unsigned char second[8];
    des.Encrypt(wirevectors::kTextbookPlain, second, 8);
    // The new key changes the output. A fresh object with the same key must give the same block,
    // so nothing from the old key remains.
    EXPECT_NE(Bytes(first, 8), Bytes(second, 8));
    DesCbc fresh;
    ASSERT_TRUE(fresh.SetKeyChecked(otherKey));
    unsigned char reference[8];
    fresh.Encrypt(wirevectors::kTextbookPlain, reference, 8);
    EXPECT_EQ(Bytes(second, 8), Bytes(reference, 8));
    unsigned char back[8];
    // Decryption uses the new key as well.
    des.Decrypt(second, back, 8);
    EXPECT_EQ(Bytes(back, 8), Bytes(wirevectors::kTextbookPlain, 8));
    // Switching back restores the textbook answer.
    ASSERT_TRUE(des.SetKeyChecked(wirevectors::kTextbookKey));
    des.Encrypt(wirevectors::kTextbookPlain, second, 8);
    EXPECT_EQ(Bytes(second, 8), Bytes(wirevectors::kTextbookCipher, 8));
}

TEST(DesCbc, RefusesWeakAndBadParityKeys) {
    for (const auto& key : wirevectors::kRefusedKeys) {
        DesCbc des;
        // A refused key leaves the object without any key.
        EXPECT_FALSE(des.SetKeyChecked(key));
        EXPECT_FALSE(des.HasKey());
    }
}

TEST(DesCbc, RefusedKeyDropsThePreviousOne) {
    DesCbc des;
    EXPECT_FALSE(des.HasKey());
    ASSERT_TRUE(des.SetKeyChecked(wirevectors::kTextbookKey));
    EXPECT_TRUE(des.HasKey());
    // The refusal also drops the earlier valid key, rather than keeping it.
    EXPECT_FALSE(des.SetKeyChecked(wirevectors::kRefusedKeys[0]));
    EXPECT_FALSE(des.HasKey());
}

TEST(RsaPublicEncrypt, EmbeddedKeyGivesOneModulusBlock) {
    unsigned char block[48] = "secret";
    unsigned char out[128];
    // The 48-byte input gives 128 bytes, one block the size of the key's modulus.
    EXPECT_EQ(128, RsaPublicEncrypt(ServicePublicKeyDer(), kServicePublicKeyDerSize, block,
                                    sizeof block, out, sizeof out));
    // PKCS#1 v1.5 padding is random: the same input never gives the same block.
    unsigned char second[128];
    ASSERT_EQ(128, RsaPublicEncrypt(ServicePublicKeyDer(), kServicePublicKeyDerSize, block,
                                    sizeof block, second, sizeof second));
    EXPECT_NE(Bytes(out, 128), Bytes(second, 128));
}

TEST(RsaPublicEncrypt, RefusesBadInput) {
    unsigned char in[128] = {};
    unsigned char out[256];
    const unsigned char* der = ServicePublicKeyDer();
    // Too small an output buffer.
    EXPECT_EQ(-1, RsaPublicEncrypt(der, kServicePublicKeyDerSize, in, 48, out, 127));
    // More than the modulus minus 11 bytes of padding.
    EXPECT_EQ(-1, RsaPublicEncrypt(der, kServicePublicKeyDerSize, in, 118, out, sizeof out));
    EXPECT_EQ(128, RsaPublicEncrypt(der, kServicePublicKeyDerSize, in, 117, out, sizeof out));
    // A damaged or cut DER key.
    EXPECT_EQ(-1, RsaPublicEncrypt(der, kServicePublicKeyDerSize - 20, in, 48, out, sizeof out));
    unsigned char damaged[kServicePublicKeyDerSize];
    std::memcpy(damaged, der, sizeof damaged);
    damaged[0] ^= 0xFF;
    EXPECT_EQ(-1, RsaPublicEncrypt(damaged, sizeof damaged, in, 48, out, sizeof out));
    EXPECT_EQ(-1, RsaPublicEncrypt(nullptr, 0, in, 48, out, sizeof out));
}

#ifdef WIRE_TESTS_HAVE_OPENSSL
TEST(RsaPublicEncrypt, DemoPrivateKeyOpensTheBlock) {
    unsigned char block[48] = {};
    // Copies the 15 characters and their terminating null into a zeroed 48-byte block.
    std::memcpy(block, "0123456789abcde", 16);
    unsigned char out[128];
    ASSERT_EQ(128, RsaPublicEncrypt(ServicePublicKeyDer(), kServicePublicKeyDerSize, block,
                                    sizeof block, out, sizeof out));
    std::vector<unsigned char> plain;
    // The demo private key must recover all 48 bytes, including the zero tail.
    ASSERT_TRUE(wiretest::DemoPrivateDecrypt(out, sizeof out, &plain));
    EXPECT_EQ(plain, Bytes(block, sizeof block));
}
#endif

TEST(RandomBytes, FillsAndVaries) {
    unsigned char first[64] = {};
    unsigned char second[64] = {};
    ASSERT_TRUE(RandomBytes(first, sizeof first));
    ASSERT_TRUE(RandomBytes(second, sizeof second));
    // 512 random bits: equal buffers or an all-zero buffer mean no randomness.
    EXPECT_NE(Bytes(first, 64), Bytes(second, 64));
    EXPECT_NE(Bytes(first, 64), std::vector<unsigned char>(64, 0));
    // A zero length is accepted and returns true.
    EXPECT_TRUE(RandomBytes(first, 0));
}

}  // namespace
}  // namespace frontwire
