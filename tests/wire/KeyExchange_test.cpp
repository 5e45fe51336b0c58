// Client side of the key exchange: session secret, key, greeting and reply check.
#include "KeyExchange.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CryptoVectors.h"
#include "Frame.h"
#include "OpensslHelpers.h"

namespace frontwire {
namespace {

using Bytes = std::vector<unsigned char>;

// Copies at most 8 bytes of the text into a zeroed 8-byte block, so "ZKTS" is followed by four
// zero bytes, and encrypts that one block. Two keys that give the same bytes for the same block
// act as the same key, which is how the client and service keys are compared below. Its only
// caller sits inside the OpenSSL guard, hence the unused marker.
[[maybe_unused]] Bytes EncryptBlock(const DesCbc& key, const char* text) {
    unsigned char block[8] = {};
    std::memcpy(block, text, std::strlen(text) < 8 ? std::strlen(text) : 8);
    Bytes out(8);
    key.Encrypt(block, out.data(), 8);
    return out;
}

// Draws 2000 secrets and checks each one: 15 characters from space to tilde, the 95 printable
// ASCII values, then a NUL at index 15.
TEST(SessionSecret, FifteenPrintableCharactersAndNul) {
    std::set<char> seen;
    std::set<std::string> secrets;
    for (int i = 0; i < 2000; ++i) {
        char secret[kSessionSecretSize];
        // Filling with 'Z' first means a NUL found at index 15 was written by the draw and was not
        // already in the buffer.
        std::memset(secret, 'Z', sizeof secret);
        ASSERT_TRUE(DrawSessionSecret(secret));
        ASSERT_EQ('\0', secret[15]);
        for (int j = 0; j < 15; ++j) {
            ASSERT_GE(secret[j], ' ');
            ASSERT_LE(secret[j], '~');
            seen.insert(secret[j]);
        }
        // Building the string stops at the first NUL, so each set entry is the 15 drawn
        // characters.
        secrets.insert(secret);
    }
    // 30000 draws over 95 values: every value shows up, and no secret repeats.
    EXPECT_EQ(95u, seen.size());
    EXPECT_EQ(2000u, secrets.size());
}

TEST(SessionKey, DerivedFromTheSecret) {
    DesCbc key;
    ASSERT_TRUE(DeriveSessionKey(wirevectors::kReplySecret, key));
    EXPECT_TRUE(key.HasKey());
    // The empty text maps to the weak key 01..01, which the check refuses.
    DesCbc weak;
    EXPECT_FALSE(DeriveSessionKey("", weak));
    EXPECT_FALSE(weak.HasKey());
}

TEST(GreetingReply, KnownFrameIsAccepted) {
    DesCbc key;
    ASSERT_TRUE(DeriveSessionKey(wirevectors::kReplySecret, key));
    // The stored frame is 11 bytes: a 3-byte head and one 8-byte encrypted block holding the
    // 4-byte reply padded to 8.
    EXPECT_TRUE(CheckGreetingReply(key, wirevectors::kReplyFrame, sizeof wirevectors::kReplyFrame));
    // Our own builder gives the same bytes.
    unsigned char frame[kMaxFrameSize];
    // Building the reply with the same key must reproduce those 11 bytes exactly, so the builder
    // and the checker agree on head layout and padding.
    const size_t size = BuildFrame(key, reinterpret_cast<const unsigned char*>(kGreetingReply),
                                   kGreetingReplyLength, frame, sizeof frame);
    EXPECT_EQ(Bytes(wirevectors::kReplyFrame, wirevectors::kReplyFrame + 11),
              Bytes(frame, frame + size));
}

// Only the exact 4 bytes "ZKTS" pass: a trailing NUL, a missing or extra letter, lower case, the
// empty body and the greeting's own tag are all refused.
TEST(GreetingReply, BodyMustBeExactlyZkts) {
    struct Case {
        std::string body;
        bool accepted;
    } const cases[] = {
        {"ZKTS", true},   {std::string("ZKTS\0", 5), false},
        {"ZKT", false},   {"zkts", false},
        {"ZKTSZ", false}, {"", false},
        {"ZKTAD", false},
    };
    DesCbc key;
    ASSERT_TRUE(DeriveSessionKey(wirevectors::kReplySecret, key));
    for (const auto& c : cases) {
        // The body check alone and the full frame check must give the same verdict for every case.
        EXPECT_EQ(c.accepted, IsGreetingReplyBody(c.body.data(), c.body.size())) << c.body;
        unsigned char frame[kMaxFrameSize];
        const size_t size = BuildFrame(key, reinterpret_cast<const unsigned char*>(c.body.data()),
                                       c.body.size(), frame, sizeof frame);
        // Even the empty body must yield a frame, so its refusal comes from the reply check and
        // not from a missing frame.
        ASSERT_GT(size, 0u);
        EXPECT_EQ(c.accepted, CheckGreetingReply(key, frame, size)) << c.body;
    }
}

TEST(GreetingReply, RefusesBadFrames) {
    DesCbc key;
    ASSERT_TRUE(DeriveSessionKey(wirevectors::kReplySecret, key));
    const unsigned char* good = wirevectors::kReplyFrame;
    // Another session key.
    DesCbc other;
    ASSERT_TRUE(DeriveSessionKey("another secret!", other));
    // Under a different key the frame decrypts to other bytes, so the body check fails.
    EXPECT_FALSE(CheckGreetingReply(other, good, 11));
    // Cut short, or with bytes beyond the announced frame.
    EXPECT_FALSE(CheckGreetingReply(key, good, 10));
    unsigned char longer[19] = {};
    std::memcpy(longer, good, 11);
    // 19 bytes are the good frame plus 8 zero bytes, one extra block past the announced size.
    EXPECT_FALSE(CheckGreetingReply(key, longer, sizeof longer));
    // Two bytes are fewer than the 3-byte head.
    EXPECT_FALSE(CheckGreetingReply(key, good, 2));
    // A null buffer with a nonzero length is refused.
    EXPECT_FALSE(CheckGreetingReply(key, nullptr, 11));
    // Flagged as compressed, but not a zlib stream.
    unsigned char flagged[11];
    std::memcpy(flagged, good, 11);
    // Byte 2 is the same flag the compressed-reply test below sets to 1.
    flagged[2] = 1;
    EXPECT_FALSE(CheckGreetingReply(key, flagged, 11));
}

TEST(GreetingReply, CompressedReplyIsExpanded) {
    DesCbc key;
    ASSERT_TRUE(DeriveSessionKey(wirevectors::kReplySecret, key));
    unsigned char packed[64];
    uLongf packedLength = sizeof packed;
    // Compresses the 4 reply bytes at zlib level 6 into at most 64 bytes; packedLength comes back
    // as the actual compressed size.
    ASSERT_EQ(Z_OK, compress2(packed, &packedLength,
                              reinterpret_cast<const unsigned char*>(kGreetingReply), 4, 6));
    // The frame is the 3-byte head plus the compressed bytes padded up to whole blocks, the
    // padding left zero.
    Bytes frame(3 + PaddedLength(packedLength), 0);
    // Byte 0 holds the compressed length, which fits one byte here; byte 1 stays 0 and byte 2 = 1
    // marks the body compressed.
    frame[0] = static_cast<unsigned char>(packedLength);
    frame[2] = 1;
    std::memcpy(frame.data() + 3, packed, packedLength);
    // Encrypts in place from byte 3, leaving the 3-byte head unencrypted.
    key.Encrypt(frame.data() + 3, frame.data() + 3, frame.size() - 3);
    EXPECT_TRUE(CheckGreetingReply(key, frame.data(), frame.size()));
}

TEST(Greeting, TagAndRsaBlock) {
    unsigned char greeting[kGreetingSize];
    // The greeting is the 5-byte tag "ZKTAD" followed by a 128-byte RSA block, 133 bytes in all.
    ASSERT_TRUE(BuildGreeting(wirevectors::kReplySecret, greeting));
    EXPECT_EQ(0, std::memcmp(greeting, "ZKTAD", 5));
    EXPECT_EQ(133u, kGreetingSize);
#ifdef WIRE_TESTS_HAVE_OPENSSL
    // The service opens it to the secret, its NUL and 32 zero bytes.
    Bytes plain;
    ASSERT_TRUE(wiretest::DemoPrivateDecrypt(greeting + 5, 128, &plain));
    Bytes expected(48, 0);
    std::memcpy(expected.data(), wirevectors::kReplySecret, 15);
    EXPECT_EQ(expected, plain);
#endif
}

#ifdef WIRE_TESTS_HAVE_OPENSSL
// Runs five full exchanges and plays the service's part in each: open the RSA block with the demo
// private key, read the secret and derive a key from it.
TEST(Greeting, ServiceDerivesTheSameSessionKey) {
    std::set<Bytes> greetings;
    for (int i = 0; i < 5; ++i) {
        DesCbc clientKey;
        unsigned char greeting[kGreetingSize];
        ASSERT_TRUE(StartKeyExchange(clientKey, greeting));
        ASSERT_TRUE(clientKey.HasKey());
        greetings.insert(Bytes(greeting, greeting + kGreetingSize));

        Bytes plain;
        ASSERT_TRUE(wiretest::DemoPrivateDecrypt(greeting + 5, 128, &plain));
        ASSERT_EQ(48u, plain.size());
        // The string stops at the first NUL, so it must be exactly 15 characters, and the other 33
        // bytes, the NUL and 32 padding bytes, must all be zero.
        const std::string secret(reinterpret_cast<const char*>(plain.data()));
        EXPECT_EQ(15u, secret.size());
        EXPECT_EQ(Bytes(33, 0), Bytes(plain.begin() + 15, plain.end()));
        DesCbc serviceKey;
        ASSERT_TRUE(DeriveSessionKey(secret.c_str(), serviceKey));
        // Equal ciphertexts for the same block show that client and service hold the same key.
        EXPECT_EQ(EncryptBlock(clientKey, "ZKTS"), EncryptBlock(serviceKey, "ZKTS"));
    }
    EXPECT_EQ(5u, greetings.size());  // a new secret every time
}
#endif

}  // namespace
}  // namespace frontwire
