// The simulator's side of the key exchange against the client's.
#include "ServerKeyExchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Frame.h"
#include "KeyExchange.h"
#include "ServiceKey.h"

namespace tradesim {
namespace {

using Bytes = std::vector<unsigned char>;

// Encrypts one fixed 8-byte block: four letters, with the remaining four bytes zero by aggregate
// initialisation. Equal ciphertexts are how these tests decide two DesCbc objects hold the same
// key.
Bytes Encrypt(const frontwire::DesCbc& key) {
    unsigned char block[8] = {'Z', 'K', 'T', 'S'};
    Bytes out(8);
    key.Encrypt(block, out.data(), 8);
    return out;
}

class ServerKeyExchangeTest : public ::testing::Test {
  protected:
    // If the private key fails to load, every fixture test stops before its body.
    void SetUp() override { ASSERT_TRUE(keys_.LoadPrivateKey(QOR_SERVICE_PRIVATE_KEY)); }
    ServerKeyExchange keys_;
};

TEST(ServerKeyExchangeLoad, RefusesMissingOrWrongFiles) {
    ServerKeyExchange keys;
    // Refuses a null path, a missing file and a directory, and leaves no key loaded.
    EXPECT_FALSE(keys.LoadPrivateKey(nullptr));
    EXPECT_FALSE(keys.LoadPrivateKey("no/such/key.pem"));
    EXPECT_FALSE(keys.LoadPrivateKey(QOR_TRADESIM_DATA));  // a directory
    EXPECT_FALSE(keys.HasKey());
    // The greeting carries the tag and zeros. Without a loaded key AcceptGreeting must refuse it
    // and report false.
    unsigned char greeting[frontwire::kGreetingSize] = {'Z', 'K', 'T', 'A', 'D'};
    frontwire::DesCbc key;
    EXPECT_FALSE(keys.AcceptGreeting(greeting, sizeof greeting, key));
}

TEST_F(ServerKeyExchangeTest, BothSidesAgreeOnTheSessionKey) {
    // Five separate exchanges are run, each started afresh by the client side.
    for (int i = 0; i < 5; ++i) {
        frontwire::DesCbc clientKey;
        unsigned char greeting[frontwire::kGreetingSize];
        ASSERT_TRUE(frontwire::StartKeyExchange(clientKey, greeting));
        frontwire::DesCbc serviceKey;
        ASSERT_TRUE(keys_.AcceptGreeting(greeting, sizeof greeting, serviceKey));
        EXPECT_EQ(Encrypt(clientKey), Encrypt(serviceKey));

        unsigned char reply[frontwire::kMaxFrameSize];
        // A reply built from the agreed key is 11 bytes, and the client's CheckGreetingReply must
        // accept it.
        const size_t size = BuildGreetingReply(serviceKey, reply, sizeof reply);
        EXPECT_EQ(11u, size);
        EXPECT_TRUE(frontwire::CheckGreetingReply(clientKey, reply, size));
    }
}

TEST_F(ServerKeyExchangeTest, RefusesBadGreetings) {
    frontwire::DesCbc clientKey;
    unsigned char greeting[frontwire::kGreetingSize];
    ASSERT_TRUE(frontwire::StartKeyExchange(clientKey, greeting));
    frontwire::DesCbc key;
    // One byte short and a null buffer are both refused before any decryption matters.
    EXPECT_FALSE(keys_.AcceptGreeting(greeting, sizeof greeting - 1, key));
    EXPECT_FALSE(keys_.AcceptGreeting(nullptr, sizeof greeting, key));

    unsigned char changed[frontwire::kGreetingSize];
    std::memcpy(changed, greeting, sizeof changed);
    changed[0] = 'X';  // wrong tag
    EXPECT_FALSE(keys_.AcceptGreeting(changed, sizeof changed, key));
    std::memcpy(changed, greeting, sizeof changed);
    changed[5] ^= 0xFF;  // the RSA block no longer decrypts to padded data
    changed[6] ^= 0xFF;
    EXPECT_FALSE(keys_.AcceptGreeting(changed, sizeof changed, key));
    // After all the refusals, the DesCbc passed in still holds no key.
    EXPECT_FALSE(key.HasKey());
}

// A greeting built around a given secret block of any size.
void GreetingFor(const unsigned char* block, size_t length, unsigned char* greeting) {
    // The greeting is the five-byte tag followed by a 128-byte RSA ciphertext under the service
    // public key. A fatal ASSERT here ends only this helper, not the calling test.
    std::memcpy(greeting, "ZKTAD", 5);
    ASSERT_EQ(128, frontwire::RsaPublicEncrypt(frontwire::ServicePublicKeyDer(),
                                               frontwire::kServicePublicKeyDerSize, block, length,
                                               greeting + 5, 128));
}

TEST_F(ServerKeyExchangeTest, RefusesAWeakSessionKey) {
    // An empty secret derives the weak DES key 01..01.
    unsigned char block[frontwire::kSecretBlockSize] = {};
    unsigned char greeting[frontwire::kGreetingSize];
    GreetingFor(block, sizeof block, greeting);
    frontwire::DesCbc key;
    EXPECT_FALSE(keys_.AcceptGreeting(greeting, sizeof greeting, key));
}

TEST_F(ServerKeyExchangeTest, RefusesASecretBlockOfAnotherSize) {
    unsigned char block[64] = "0123456789abcde";
    unsigned char greeting[frontwire::kGreetingSize];
    frontwire::DesCbc key;
    // The block holds 15 characters, a NUL and zeros. Every length but 48 is refused, and 48 is
    // then accepted with the same content.
    for (size_t length : {16u, 47u, 49u, 64u}) {
        GreetingFor(block, length, greeting);
        EXPECT_FALSE(keys_.AcceptGreeting(greeting, sizeof greeting, key)) << length;
    }
    GreetingFor(block, 48, greeting);
    EXPECT_TRUE(keys_.AcceptGreeting(greeting, sizeof greeting, key));
}

TEST_F(ServerKeyExchangeTest, SecretWithoutNulIsCutAtSixteenBytes) {
    // A client that fills the whole block: only the first 16 bytes count.
    unsigned char block[frontwire::kSecretBlockSize];
    std::memset(block, 'k', sizeof block);
    unsigned char greeting[frontwire::kGreetingSize];
    GreetingFor(block, sizeof block, greeting);
    frontwire::DesCbc serviceKey;
    ASSERT_TRUE(keys_.AcceptGreeting(greeting, sizeof greeting, serviceKey));
    frontwire::DesCbc expected;
    // The expected key is derived from just the first 16 'k' bytes. Agreement shows that the
    // remaining bytes of the block were ignored.
    ASSERT_TRUE(frontwire::DeriveSessionKey("kkkkkkkkkkkkkkkk", expected));
    EXPECT_EQ(Encrypt(expected), Encrypt(serviceKey));
}

TEST_F(ServerKeyExchangeTest, SeveralSessionsAtOnce) {
    // Four threads share keys_, ten exchanges each. Each thread writes only its own slot of
    // agreed, so the vector needs no lock, and a full run gives {10,10,10,10}.
    constexpr int kThreads = 4;
    std::vector<int> agreed(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t, &agreed] {
            for (int i = 0; i < 10; ++i) {
                frontwire::DesCbc clientKey, serviceKey;
                unsigned char greeting[frontwire::kGreetingSize];
                if (frontwire::StartKeyExchange(clientKey, greeting) &&
                    keys_.AcceptGreeting(greeting, sizeof greeting, serviceKey) &&
                    Encrypt(clientKey) == Encrypt(serviceKey)) {
                    ++agreed[t];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::vector<int>(kThreads, 10), agreed);
}

TEST(GreetingReplyFrame, NeedsKeyAndRoom) {
    frontwire::DesCbc noKey;
    unsigned char reply[frontwire::kMaxFrameSize];
    // With no key the reply builder writes nothing and returns 0.
    EXPECT_EQ(0u, BuildGreetingReply(noKey, reply, sizeof reply));
    frontwire::DesCbc key;
    ASSERT_TRUE(frontwire::DeriveSessionKey("0123456789abcde", key));
    // A 10-byte buffer cannot hold the 11-byte reply, so 0 is returned even with a valid key.
    EXPECT_EQ(0u, BuildGreetingReply(key, reply, 10));
}

}  // namespace
}  // namespace tradesim
