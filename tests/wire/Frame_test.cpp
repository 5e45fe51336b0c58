// Frames: building, the receive-side reader and body decoding.
#include "Frame.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Crypto.h"

namespace frontwire {
namespace {

using Bytes = std::vector<unsigned char>;

// Each test gets a key derived from a fixed string, which SetKeyChecked must accept, and a single
// FrameReader that the test feeds with bytes.
class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsigned char key[8];
        DesStringToKey("frame test key", key);
        ASSERT_TRUE(key_.SetKeyChecked(key));
    }

    // Builds into a frame of the largest size and shrinks it to the size BuildFrame returns. A
    // refused build gives an empty vector.
    Bytes Build(const std::string& text) {
        Bytes frame(kMaxFrameSize);
        const size_t size = BuildFrame(key_, reinterpret_cast<const unsigned char*>(text.data()),
                                       text.size(), frame.data(), frame.size());
        frame.resize(size);
        return frame;
    }

    // A frame exactly as given (body already compressed or not), bypassing the
    // sender's choice; used for frames a sound sender would never produce.
    Bytes Raw(const Bytes& body, bool flagged, size_t announced) {
        // Header as written here: bytes 0 and 1 hold the announced length, low byte first, and
        // byte 2 holds the compressed flag. The body follows, zero-padded to a multiple of 8.
        // Because `announced` is separate, a test can state a length that does not match the body.
        Bytes frame(kFrameHeaderSize + PaddedLength(body.size()), 0);
        frame[0] = static_cast<unsigned char>(announced & 0xFF);
        frame[1] = static_cast<unsigned char>(announced >> 8);
        frame[2] = flagged ? 1 : 0;
        std::memcpy(frame.data() + kFrameHeaderSize, body.data(), body.size());
        // The whole padded length is encrypted in place, since DES works on 8-byte blocks.
        key_.Encrypt(frame.data() + kFrameHeaderSize, frame.data() + kFrameHeaderSize,
                     PaddedLength(body.size()));
        return frame;
    }
    // Announces the real body length.
    Bytes Raw(const Bytes& body, bool flagged) { return Raw(body, flagged, body.size()); }

    static Bytes Compress(const Bytes& data) {
        Bytes out(compressBound(data.size()));
        uLongf length = out.size();
        EXPECT_EQ(Z_OK, compress2(out.data(), &length, data.data(), data.size(), 6));
        out.resize(length);
        return out;
    }

    std::string Decrypted(const Bytes& frame) {
        Bytes body(frame.begin() + kFrameHeaderSize, frame.end());
        key_.Decrypt(body.data(), body.data(), body.size());
        return std::string(body.begin(), body.end());
    }

    // Copies straight into the reader's free space and commits it. The assertion stops a test from
    // feeding more bytes than fit.
    void Feed(const Bytes& data) {
        size_t capacity = 0;
        unsigned char* space = reader_.WriteSpace(&capacity);
        ASSERT_GE(capacity, data.size());
        std::memcpy(space, data.data(), data.size());
        reader_.Commit(data.size());
    }

    // `length` is preset to 12345 so that a value not written would be noticed. For a body, the
    // byte at buffer[length] must be the NUL that DecodeBody adds.
    FrameReader::Result Next(std::string* body) {
        char buffer[kBodyBufferSize];
        size_t length = 12345;
        const auto result = reader_.Next(key_, buffer, sizeof buffer, &length);
        if (result == FrameReader::Result::kBody) {
            EXPECT_EQ('\0', buffer[length]);
            body->assign(buffer, length);
        }
        return result;
    }

    DesCbc key_;
    FrameReader reader_;
};

// Random bytes: zlib cannot shorten them.
std::string Incompressible(size_t length, unsigned seed) {
    // A fixed seed makes every run produce the same bytes.
    std::mt19937 random(seed);
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text.push_back(static_cast<char>(random()));
    }
    return text;
}

// PaddedLength rounds up to a multiple of 8, and FrameSize adds the 3-byte header. FrameSize(4088)
// is 4091 and fits in kMaxFrameSize. FrameSize(4089) is 3+4096 and does not fit.
TEST(FrameSizes, PaddingAndFrameSize) {
    struct Case {
        size_t length, padded;
    } const cases[] = {{0, 0},  {1, 8},   {7, 8},       {8, 8},
                       {9, 16}, {40, 40}, {4088, 4088}, {4089, 4096}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.padded, PaddedLength(c.length)) << c.length;
        EXPECT_EQ(3 + c.padded, FrameSize(c.length)) << c.length;
    }
    EXPECT_EQ(4088u, kMaxBodyLength);
    EXPECT_LE(FrameSize(kMaxBodyLength), kMaxFrameSize);
    EXPECT_GT(FrameSize(kMaxBodyLength + 1), kMaxFrameSize);
}

// These 40 random bytes do not compress below 40, so they go uncompressed. The frame is 3+40 = 43
// bytes, the header is 0x28 0x00, and the flag is 0.
TEST_F(FrameTest, TextThatWouldGrowIsSentPlain) {
    const std::string text = Incompressible(40, 1);
    uLongf compressedLength = kCompressBufferSize;
    unsigned char scratch[kCompressBufferSize];
    ASSERT_EQ(Z_OK, compress2(scratch, &compressedLength,
                              reinterpret_cast<const unsigned char*>(text.data()), 40, 6));
    // If zlib ever shortened this text, the case would test nothing, so it stops here.
    ASSERT_GE(compressedLength, 40u);  // precondition of this case
    const Bytes frame = Build(text);
    ASSERT_EQ(43u, frame.size());
    EXPECT_EQ(0x28, frame[0]);
    EXPECT_EQ(0x00, frame[1]);
    EXPECT_EQ(0x00, frame[2]);
    EXPECT_EQ(text, Decrypted(frame));
}

// The header keeps the real length 9, while the body is padded to 16. Decryption shows the 7 zero
// pad bytes.
TEST_F(FrameTest, NineBytesArePaddedToSixteen) {
    const Bytes frame = Build("R|abcdef|");
    ASSERT_EQ(19u, frame.size());
    EXPECT_EQ(9, frame[0]);
    EXPECT_EQ(0, frame[2]);
    EXPECT_EQ(std::string("R|abcdef|") + std::string(7, '\0'), Decrypted(frame));
}

// Thirty copies of one record compress well. The flag is 1, the header carries the compressed
// length, and the frame size follows from that length.
TEST_F(FrameTest, CompressibleTextIsFlagged) {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += "P|6012|17|100001|rb2410|0|2|3650.000000|";
    }
    const Bytes frame = Build(text);
    ASSERT_GT(frame.size(), 0u);
    EXPECT_EQ(1, frame[2]);
    const size_t length = HeaderBodyLength(frame.data());
    EXPECT_LT(length, text.size());
    EXPECT_EQ(FrameSize(length), frame.size());
    Feed(frame);
    std::string body;
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ(text, body);
}

// An empty text is just the header with a zero length and flag. A DesCbc without a key can build
// it.
TEST_F(FrameTest, EmptyTextIsThreeZeroBytes) {
    EXPECT_EQ((Bytes{0, 0, 0}), Build(""));
    DesCbc noKey;  // the heartbeat needs no key
    unsigned char out[3] = {9, 9, 9};
    EXPECT_EQ(3u, BuildFrame(noKey, nullptr, 0, out, sizeof out));
    EXPECT_EQ((Bytes{0, 0, 0}), Bytes(out, out + 3));
}

// BuildFrame returns 0 when it refuses a text.
TEST_F(FrameTest, BuildRefusesWhatCannotBeSentOrReceived) {
    unsigned char out[kMaxFrameSize];
    const std::string text = Incompressible(kMaxExpandedLength + 1, 2);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    // Longer than any receiver can take, even when it compresses well.
    const std::string zeros(kMaxExpandedLength + 1, '0');
    // Too long once expanded (over kMaxExpandedLength), even though it would compress to almost
    // nothing.
    EXPECT_EQ(0u, BuildFrame(key_, reinterpret_cast<const unsigned char*>(zeros.data()),
                             zeros.size(), out, sizeof out));
    // Plain text just past the largest body: the frame would not fit.
    EXPECT_EQ(0u, BuildFrame(key_, data, kMaxBodyLength + 1, out, sizeof out));
    EXPECT_EQ(FrameSize(kMaxBodyLength), BuildFrame(key_, data, kMaxBodyLength, out, sizeof out));
    // Too small an output buffer, and no key.
    EXPECT_EQ(0u, BuildFrame(key_, data, 9, out, 18));
    EXPECT_EQ(0u, BuildFrame(key_, data, 9, out, 2));
    DesCbc noKey;
    EXPECT_EQ(0u, BuildFrame(noKey, data, 9, out, sizeof out));
}

// A server may leave texts under a length uncompressed; from that length on
// the library's rule holds again.
TEST_F(FrameTest, TextsUnderTheCompressThresholdGoAsTheyAre) {
    // The last argument of BuildFrame is a length threshold. Below it, text goes uncompressed even
    // when repetitive. With threshold 1, the same text is compressed.
    const std::string repetitive(kServerCompressFrom - 1, 'a');
    const std::string longer(kServerCompressFrom, 'a');
    struct Case {
        const std::string* text;
        size_t compressFrom;
        bool flagged;
    } cases[] = {
        {&repetitive, 1, true},
        {&repetitive, kServerCompressFrom, false},
        {&longer, kServerCompressFrom, true},
    };
    for (const Case& c : cases) {
        unsigned char out[kMaxFrameSize];
        const size_t size = BuildFrame(key_, reinterpret_cast<const unsigned char*>(c.text->data()),
                                       c.text->size(), out, sizeof out, c.compressFrom);
        ASSERT_GT(size, kFrameHeaderSize);
        EXPECT_EQ(c.flagged ? 1 : 0, out[2]) << c.text->size() << " from " << c.compressFrom;
        if (!c.flagged) {
            EXPECT_EQ(c.text->size(), HeaderBodyLength(out));
        }
        char body[kBodyBufferSize];
        size_t bodyLength = 0;
        // Decodes with the flag from byte 2 and the length from the header, as a receiver would.
        ASSERT_TRUE(DecodeBody(key_, out[2] == 1, out + kFrameHeaderSize, HeaderBodyLength(out),
                               body, sizeof body, &bodyLength));
        EXPECT_EQ(*c.text, std::string(body, bodyLength));
    }
}

// kMaxExpandedLength bytes of 'x' compress to a small body, and the reader expands them back in
// full.
TEST_F(FrameTest, LargestCompressedTextRoundTrips) {
    const std::string text(kMaxExpandedLength, 'x');
    Feed(Build(text));
    std::string body;
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ(text, body);
}

// An empty frame is a body of its own: three bytes consumed, an empty string returned.
TEST_F(FrameTest, ReaderAcceptsEmptyFrame) {
    Feed({0, 0, 0});
    std::string body = "stale";
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ("", body);
    EXPECT_EQ(FrameReader::Result::kNeedMore, Next(&body));
    EXPECT_EQ(0u, reader_.Buffered());
}

// The reader keeps the partial bytes (10 after the second feed) until the whole frame has arrived.
TEST_F(FrameTest, ReaderWaitsForASplitFrame) {
    const std::string text = "A|6011|1|0|ok|";
    const Bytes frame = Build(text);
    std::string body;
    // Split inside the header, then inside the body.
    Feed(Bytes(frame.begin(), frame.begin() + 2));
    EXPECT_EQ(FrameReader::Result::kNeedMore, Next(&body));
    Feed(Bytes(frame.begin() + 2, frame.begin() + 10));
    EXPECT_EQ(FrameReader::Result::kNeedMore, Next(&body));
    EXPECT_EQ(10u, reader_.Buffered());
    Feed(Bytes(frame.begin() + 10, frame.end()));
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ(text, body);
    EXPECT_EQ(FrameReader::Result::kNeedMore, Next(&body));
}

// Three whole frames and 5 bytes of a fourth in one feed.
TEST_F(FrameTest, ReaderTakesSeveralFramesFromOneReceive) {
    const std::string first = "A|6012|3|x|";
    const std::string second(500, 'y');
    const Bytes a = Build(first);
    const Bytes b = Build(second);
    const Bytes c = Build("P|third|");
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), {0, 0, 0});
    all.insert(all.end(), c.begin(), c.begin() + 5);  // and the start of a fourth
    Feed(all);
    std::string body;
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ(first, body);
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ(second, body);
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ("", body);
    EXPECT_EQ(FrameReader::Result::kNeedMore, Next(&body));
    // The partial frame moves to the front and the whole buffer is free again.
    size_t capacity = 0;
    reader_.WriteSpace(&capacity);
    // Once the complete frames are read, the 5 leftover bytes are moved to the start of the
    // buffer, so all of it except those bytes can take new data.
    EXPECT_EQ(kReceiveBufferSize - 5, capacity);
    Feed(Bytes(c.begin() + 5, c.end()));
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ("P|third|", body);
}

TEST_F(FrameTest, ReaderByteByByte) {
    std::vector<std::string> texts = {"A|1|", std::string(3000, 'z'), "", "T|notice|"};
    Bytes all;
    for (const auto& text : texts) {
        const Bytes frame = Build(text);
        all.insert(all.end(), frame.begin(), frame.end());
    }
    std::vector<std::string> seen;
    std::string body;
    for (unsigned char byte : all) {
        Feed({byte});
        // Reads until kNeedMore after every byte, because one byte can complete a frame.
        while (Next(&body) == FrameReader::Result::kBody) {
            seen.push_back(body);
        }
    }
    EXPECT_EQ(texts, seen);
}

TEST_F(FrameTest, ReaderFillsToTheLastByte) {
    // The largest frame (4091 bytes) and the start of the next fill the buffer.
    const std::string text = Incompressible(kMaxBodyLength, 3);
    const Bytes frame = Build(text);
    ASSERT_EQ(FrameSize(kMaxBodyLength), frame.size());
    const Bytes next = Build("A|next|");
    // A frame of the largest size plus this many bytes of the next one fill the receive buffer
    // exactly.
    const size_t head = kReceiveBufferSize - frame.size();
    Bytes all = frame;
    all.insert(all.end(), next.begin(), next.begin() + head);
    Feed(all);
    EXPECT_EQ(kReceiveBufferSize, reader_.Buffered());
    std::string body;
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ(text, body);
    // Only the start of the next frame is buffered, so the reader waits. Compacting the buffer
    // then makes room for the rest.
    EXPECT_EQ(FrameReader::Result::kNeedMore, Next(&body));
    Feed(Bytes(next.begin() + head, next.end()));
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ("A|next|", body);
}

TEST_F(FrameTest, ReaderRefusesOverlongHeader) {
    // Announces 4089, one more than kMaxBodyLength, which gives kTooLong.
    Feed({0xF9, 0x0F, 0x00, 1, 2, 3});  // L = 4089
    std::string body;
    EXPECT_EQ(FrameReader::Result::kTooLong, Next(&body));
    // The rest of the buffer is discarded.
    EXPECT_EQ(0u, reader_.Buffered());
    EXPECT_EQ(FrameReader::Result::kNeedMore, Next(&body));

    // The largest length the two bytes can hold, with the flag set, is refused in the same way.
    Feed({0xFF, 0xFF, 0x01});
    EXPECT_EQ(FrameReader::Result::kTooLong, Next(&body));
}

TEST_F(FrameTest, ReaderRefusesCorruptCompressedBody) {
    Bytes compressed = Compress(Bytes(200, 'q'));
    compressed[compressed.size() / 2] ^= 0x5A;
    // The checksum is damaged as well, so the corrupt stream cannot pass as valid.
    compressed.back() ^= 0xFF;  // and the checksum
    Feed(Raw(compressed, true));
    std::string body;
    EXPECT_EQ(FrameReader::Result::kBadBody, Next(&body));
    // A bad body also clears the buffer.
    EXPECT_EQ(0u, reader_.Buffered());

    // A plain body flagged as compressed is no zlib stream either.
    Feed(Raw(Bytes{'A', '|', '1', '|'}, true));
    EXPECT_EQ(FrameReader::Result::kBadBody, Next(&body));
    // A flagged empty body cannot be expanded.
    Feed({0, 0, 1});
    EXPECT_EQ(FrameReader::Result::kBadBody, Next(&body));
}

// Expanded sizes up to kMaxExpandedLength are accepted, and one byte more is refused.
TEST_F(FrameTest, ReaderExpansionLimit) {
    struct Case {
        size_t expanded;
        bool accepted;
    } const cases[] = {{kMaxExpandedLength - 1, true},
                       {kMaxExpandedLength, true},
                       {kMaxExpandedLength + 1, false},
                       {100000, false}};
    for (const auto& c : cases) {
        // Reset between cases so a refused frame leaves nothing for the next one.
        reader_.Reset();
        Feed(Raw(Compress(Bytes(c.expanded, 'w')), true));
        std::string body;
        const auto result = Next(&body);
        if (c.accepted) {
            ASSERT_EQ(FrameReader::Result::kBody, result) << c.expanded;
            EXPECT_EQ(std::string(c.expanded, 'w'), body);
        } else {
            EXPECT_EQ(FrameReader::Result::kBadBody, result) << c.expanded;
        }
    }
}

TEST_F(FrameTest, ReaderResetForgetsPartialFrame) {
    const Bytes frame = Build("A|partial|");
    Feed(Bytes(frame.begin(), frame.begin() + 7));
    // Reset drops the 7 bytes of the partial frame, so the next frame is read from its start.
    reader_.Reset();
    EXPECT_EQ(0u, reader_.Buffered());
    Feed(Build("A|fresh|"));
    std::string body;
    ASSERT_EQ(FrameReader::Result::kBody, Next(&body));
    EXPECT_EQ("A|fresh|", body);
}

TEST_F(FrameTest, CommitNeverRunsPastTheBuffer) {
    size_t capacity = 0;
    reader_.WriteSpace(&capacity);
    // Committing more than the free space stops at the buffer size.
    reader_.Commit(capacity + 100);
    EXPECT_EQ(kReceiveBufferSize, reader_.Buffered());
}

TEST_F(FrameTest, DecodeBodyHonoursCapacity) {
    const Bytes frame = Build("A|abc|");
    char body[kBodyBufferSize];
    size_t length = 0;
    // Skips the 3-byte header. The 6-byte body needs 7 bytes of room, for the text and its NUL.
    ASSERT_TRUE(DecodeBody(key_, false, frame.data() + 3, 6, body, 7, &length));
    EXPECT_EQ(6u, length);
    EXPECT_STREQ("A|abc|", body);
    // No room for the NUL.
    EXPECT_FALSE(DecodeBody(key_, false, frame.data() + 3, 6, body, 6, &length));
    // A compressed body that expands past the caller's buffer.
    const Bytes packed = Raw(Compress(Bytes(100, 'c')), true);
    EXPECT_FALSE(DecodeBody(key_, true, packed.data() + 3, HeaderBodyLength(packed.data()), body,
                            100, &length));
    ASSERT_TRUE(DecodeBody(key_, true, packed.data() + 3, HeaderBodyLength(packed.data()), body,
                           101, &length));
    EXPECT_EQ(100u, length);
    // Over the largest body, and no key.
    EXPECT_FALSE(
        DecodeBody(key_, false, frame.data() + 3, kMaxBodyLength + 1, body, sizeof body, &length));
    DesCbc noKey;
    EXPECT_FALSE(DecodeBody(noKey, false, frame.data() + 3, 6, body, sizeof body, &length));
}

TEST_F(FrameTest, WrongKeyGivesOtherText) {
    const Bytes frame = Build("A|6011|1|secret|");
    DesCbc other;
    unsigned char key[8];
    DesStringToKey("another key", key);
    ASSERT_TRUE(other.SetKeyChecked(key));
    char body[kBodyBufferSize];
    size_t length = 0;
    // Without compression there is no checksum to fail, so decoding with the wrong key succeeds
    // but gives other bytes. 16 is the padded length of this 16-byte text.
    ASSERT_TRUE(DecodeBody(other, false, frame.data() + 3, 16, body, sizeof body, &length));
    EXPECT_NE(0, std::memcmp(body, "A|6011|1|secret|", 16));
}

}  // namespace
}  // namespace frontwire
