// Page files: the three versions read, version 03 written, every refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "shell/page/PageFile.h"

namespace {

// Marks state[0] with kind + 100 and state[87] with 0x5A; state[0] lies inside the 84 window bytes
// a version 02 file keeps and state[87] outside them, so the older-version test can tell what each
// version carries.
std::unique_ptr<PageFileNode> Leaf(int32_t kind, int32_t position, float ratio) {
    auto node = std::make_unique<PageFileNode>();
    node->leaf = true;
    node->position = position;
    node->ratio = ratio;
    node->settings.kind = kind;
    node->settings.state[0] = static_cast<uint8_t>(kind + 100);
    node->settings.state[87] = 0x5A;
    return node;
}

// Quotes on top; orders left and a detached positions window right below.
PageFileNode SampleTree() {
    // Each split's children have ratios summing to 1, 0.4 + 0.6 and 0.25 + 0.75, as in the system
    // pages; the top node keeps its default position and ratio.
    PageFileNode top;
    top.first = Leaf(1, kPaneTop, 0.4f);
    top.second = std::make_unique<PageFileNode>();
    top.second->position = kPaneBottom;
    top.second->ratio = 0.6f;
    top.second->first = Leaf(3, kPaneLeft, 0.25f);
    top.second->second = Leaf(2, kPaneRight, 0.75f);
    top.second->second->detached = 1;
    top.second->second->detachedRect = {10, 20, 310, 220};
    return top;
}

// Compares two trees node by node; for leaves only the rectangle's left and bottom and the first
// settingsBytes of the settings are compared. An inner node's children must be present on both
// sides before the walk goes down, and a failed ASSERT ends only the current call.
void ExpectSameTree(const PageFileNode& a, const PageFileNode& b, size_t settingsBytes) {
    EXPECT_EQ(a.position, b.position);
    EXPECT_FLOAT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.leaf, b.leaf);
    if (a.leaf) {
        EXPECT_EQ(a.detached, b.detached);
        EXPECT_EQ(a.detachedRect.left, b.detachedRect.left);
        EXPECT_EQ(a.detachedRect.bottom, b.detachedRect.bottom);
        EXPECT_EQ(std::memcmp(&a.settings, &b.settings, settingsBytes), 0);
        return;
    }
    ASSERT_EQ(!a.first, !b.first);
    ASSERT_EQ(!a.second, !b.second);
    if (a.first) {
        ExpectSameTree(*a.first, *b.first, settingsBytes);
    }
    if (a.second) {
        ExpectSameTree(*a.second, *b.second, settingsBytes);
    }
}

// Node data of an older version: 20-byte nodes (01) or 40 (02), window
// records of 4 (01) or 84 (02) bytes.
std::string OldNodeData(const PageFileNode& node, int version) {
    std::string data;
    struct Build {
        int version;
        std::string& data;
        // Writes the node's record cut to 20 or 40 bytes, then a leaf's window record, or else
        // each child straight after, so nodes lie in pre-order. A child's offset counts from the
        // start of the node data and is patched into the first four bytes of the parent's record
        // (first child) or the next four (second child).
        void Append(const PageFileNode& n) {
            const size_t at = data.size();
            PageNodeRecord record{};
            record.leaf = n.leaf;
            record.position = n.position;
            record.ratio = n.ratio;
            record.detached = n.detached;
            record.detachedRect[0] = n.detachedRect.left;
            record.detachedRect[1] = n.detachedRect.top;
            record.detachedRect[2] = n.detachedRect.right;
            record.detachedRect[3] = n.detachedRect.bottom;
            // Version 01's 20 bytes stop before the detached fields, which is why that version
            // keeps no detached state.
            data.append(reinterpret_cast<const char*>(&record), version == 1 ? 20 : 40);
            if (n.leaf) {
                data.append(reinterpret_cast<const char*>(&n.settings), version == 1 ? 4 : 84);
                return;
            }
            if (n.first) {
                // Taken before the child is appended, so it is where the child's record will
                // start.
                const uint32_t offset = static_cast<uint32_t>(data.size());
                std::memcpy(&data[at], &offset, 4);
                Append(*n.first);
            }
            if (n.second) {
                const uint32_t offset = static_cast<uint32_t>(data.size());
                std::memcpy(&data[at + 4], &offset, 4);
                Append(*n.second);
            }
        }
    } build{version, data};
    build.Append(node);
    return data;
}

// Builds a file of a zero-filled head of kPageHeadSize bytes holding the 8-byte magic, the name
// from byte 8 and the data length at byte 72, followed by the data; the path field stays zero.
std::string FileOf(const char* magic, const std::string& data, const char* name = "Page") {
    std::string bytes(kPageHeadSize, '\0');
    std::memcpy(&bytes[0], magic, 8);
    std::memcpy(&bytes[8], name, std::strlen(name));
    const uint32_t length = static_cast<uint32_t>(data.size());
    std::memcpy(&bytes[72], &length, 4);
    return bytes + data;
}

// Overwrites four bytes at the offset with the value's bytes as held in memory, the same way
// FileOf writes the length.
void PutU32(std::string& bytes, size_t at, uint32_t value) {
    std::memcpy(&bytes[at], &value, 4);
}

}  // namespace

TEST(PageFile, Version03RoundTrip) {
    const PageFileNode tree = SampleTree();
    const std::string bytes =
        BuildPageFile("\xce\xd2\xb5\xc4", "C:\\users\\page\\qrpage0.qpg", tree);
    EXPECT_EQ(bytes.compare(0, 8, "qrpage03"), 0);
    EXPECT_EQ(bytes.compare(40, 32, std::string("C:\\users\\page\\qrpage0.qpg\0\0\0\0\0\0\0", 32)),
              0);
    PageFileContent content;
    ASSERT_EQ(ParsePage(bytes, content), PageFileError::kNone);
    EXPECT_EQ(content.version, 3);
    EXPECT_EQ(content.name, "\xce\xd2\xb5\xc4");
    ExpectSameTree(content.top, tree, sizeof(WindowSettings));
    // Serializing the parsed tree gives exactly the bytes after the head, so writing and reading
    // agree byte for byte.
    EXPECT_EQ(SerializeNodeData(content.top), bytes.substr(kPageHeadSize));
}

// Both older formats parse, and every field the version did not store reads as zero.
TEST(PageFile, OlderVersionsReadWithTheRestZero) {
    const PageFileNode tree = SampleTree();
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        const char* magic = version == 1 ? "qrpage01" : "qrpage02";
        PageFileContent content;
        ASSERT_EQ(ParsePage(FileOf(magic, OldNodeData(tree, version)), content),
                  PageFileError::kNone);
        EXPECT_EQ(content.version, version);
        // The detached positions leaf: second child of the lower split.
        const PageFileNode& positions = *content.top.second->second;
        EXPECT_EQ(positions.settings.kind, 2);
        // Version 01 keeps the kind only and no detached state; 02 keeps 84 bytes.
        EXPECT_EQ(positions.settings.state[0], version == 1 ? 0 : 102);
        EXPECT_EQ(positions.settings.state[87], 0);
        EXPECT_EQ(positions.detached, version == 1 ? 0 : 1);
        EXPECT_EQ(positions.detachedRect.right, version == 1 ? 0 : 310);
        // The ratio lies in the first 20 bytes of a node, so both versions keep it.
        EXPECT_FLOAT_EQ(content.top.second->ratio, 0.6f);
    }
}

// A single version 01 leaf keeps its kind and leaves every state byte zero.
TEST(PageFile, Version01OrderPanelLeaf) {
    PageFileNode single;
    single.leaf = true;
    single.settings.kind = 5;
    PageFileContent content;
    ASSERT_EQ(ParsePage(FileOf("qrpage01", OldNodeData(single, 1)), content), PageFileError::kNone);
    EXPECT_TRUE(content.top.leaf);
    EXPECT_EQ(ShownWindowKind(content.top.settings.kind), 5);
    const WindowSettings zero;
    EXPECT_EQ(std::memcmp(content.top.settings.state, zero.state, sizeof(zero.state)), 0);
}

TEST(PageFile, KindsOutsideTheTableOpenBlank) {
    struct Case {
        int32_t stored, shown;
    } cases[] = {{0, 0}, {1, 1}, {10, 10}, {11, 0}, {-1, 0}, {0x7fffffff, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShownWindowKind(c.stored), c.shown) << c.stored;
    }
    PageFileNode leaf;
    leaf.leaf = true;
    leaf.settings.kind = 11;
    PageFileContent content;
    // A leaf with kind 11 does not make the file unreadable; only showing maps it to 0.
    ASSERT_EQ(ParsePage(BuildPageFile("x", "", leaf), content), PageFileError::kNone);
    EXPECT_EQ(ShownWindowKind(content.top.settings.kind), 0);
}

TEST(PageFile, Refusals) {
    const std::string good = BuildPageFile("Page", "", SampleTree());
    // Node data starts right after the head, so offsets in the data are relative to this position.
    const size_t nodes = kPageHeadSize;
    struct Case {
        const char* what;
        std::string bytes;
        PageFileError error;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", "", PageFileError::kTooShort});
    // The head alone, with no node, is too short.
    cases.push_back({"head only", good.substr(0, 76), PageFileError::kTooShort});
    {
        std::string b = good;
        // Byte 7 is the version digit of the magic, making "qrpage04".
        b[7] = '4';
        cases.push_back({"unknown version", b, PageFileError::kMagic});
    }
    // The file size must equal 76 plus the length L in the head, neither more nor less.
    cases.push_back({"one byte more than 76 + L", good + '\0', PageFileError::kSize});
    cases.push_back({"one byte less", good.substr(0, good.size() - 1), PageFileError::kSize});
    {
        std::string b = good;
        // The top node's first child points at the very end of the data, where no record fits.
        PutU32(b, nodes, static_cast<uint32_t>(good.size() - nodes));  // first child at the end
        cases.push_back({"child offset at the end of the data", b, PageFileError::kOutside});
    }
    {
        std::string b = good;
        // The top node's second child offset lies far beyond any data length.
        PutU32(b, nodes + 4, 0xFFFFFFF0u);
        cases.push_back({"child offset far outside", b, PageFileError::kOutside});
    }
    // Pre-order: top node at 0, the quotes leaf at 40, the lower split at 172.
    const size_t lower = nodes + 172;
    {
        // The last leaf's window record cut short: its node in the last 40 bytes.
        std::string b = good;
        // 172 = 40 for the top node + 40 for the quotes leaf's node + 92 for its window record.
        // Here the lower split's second child is moved to a node in the last 40 bytes, made a
        // valid leaf so that only its window record, which would begin at the file's end, is out
        // of range.
        const size_t last = good.size() - 40;
        PutU32(b, lower + 4, static_cast<uint32_t>(last - nodes));
        PutU32(b, last + 8, 1);   // a leaf
        PutU32(b, last + 12, 1);  // position 1
        PutU32(b, last + 16, 0);  // ratio 0
        cases.push_back({"window record outside", b, PageFileError::kOutside});
    }
    {
        std::string b = good;
        // The lower split's second child points at the lower split itself.
        PutU32(b, lower + 4, 172);
        cases.push_back({"a node its own child", b, PageFileError::kCycle});
    }
    {
        std::string b = good;
        // The lower split's first child points at the quotes leaf, already reached from the top
        // node: no loop, but a record used twice is refused just the same.
        PutU32(b, lower, 40);
        cases.push_back({"a record reached twice", b, PageFileError::kCycle});
    }
    {
        std::string b = good;
        // Byte 12 of the top node's record is its position; 7 is not an allowed position.
        PutU32(b, nodes + 12, 7);
        cases.push_back({"position 7", b, PageFileError::kBadRecord});
    }
    {
        std::string b = good;
        // Byte 16 is the ratio; this bit pattern is a float NaN.
        PutU32(b, nodes + 16, 0x7FC00000u);  // NaN
        cases.push_back({"ratio not a number", b, PageFileError::kBadRecord});
    }
    for (const Case& c : cases) {
        PageFileContent content;
        EXPECT_EQ(ParsePage(c.bytes, content), c.error) << c.what;
    }
    PageFileContent content;
    // The unedited file still parses, so each refusal above comes from its own edit.
    EXPECT_EQ(ParsePage(good, content), PageFileError::kNone);
}

TEST(PageFile, DeepChainsAreRefused) {
    // A chain of inner nodes, each the first child of the one before.
    std::string data;
    for (int i = 0; i < kMaxPageDepth + 2; ++i) {
        PageNodeRecord record{};
        // Each record's first child is the next record, so the chain grows one level per record;
        // the last one points just past the data.
        record.firstOffset = static_cast<uint32_t>((i + 1) * sizeof(record));
        record.position = kPaneLeft;
        record.ratio = 1.0f;
        data.append(reinterpret_cast<const char*>(&record), sizeof(record));
    }
    PageFileContent content;
    // The reported error is kTooDeep rather than kOutside, so the depth limit is hit before the
    // last pointer matters.
    EXPECT_EQ(ParsePage(FileOf("qrpage03", data), content), PageFileError::kTooDeep);
}

TEST(PageFile, SavingInPlaceKeepsNameAndPathBytes) {
    std::string existing = BuildPageFile("Old name", "C:\\root\\page\\qrpage3.qpg", SampleTree());
    existing.replace(0, 8, "qrpage02");
    existing[8 + 20] = 'Z';                // bytes after the name's NUL are kept too
    existing += std::string(200, '\x11');  // a larger old file is not shortened
    // The length at byte 72 is patched so the enlarged old file is itself consistent.
    PutU32(existing, 72, static_cast<uint32_t>(existing.size() - 76));

    PageFileNode single;
    single.leaf = true;
    single.settings.kind = 7;
    // Saving writes the magic "qrpage03" and the new tree but leaves bytes 8 to 71, name and path
    // with whatever follows their NULs, as they were.
    const std::string saved = UpdatePageFile(existing, single);
    EXPECT_EQ(saved.compare(0, 8, "qrpage03"), 0);
    EXPECT_EQ(saved.substr(8, 64), existing.substr(8, 64));
    // The old file is larger than the one-leaf tree needs, and the saved file keeps its size with
    // the length updated to match.
    EXPECT_EQ(saved.size(), existing.size());
    uint32_t length = 0;
    std::memcpy(&length, saved.data() + 72, 4);
    EXPECT_EQ(length, saved.size() - 76);
    PageFileContent content;
    // Old bytes left after the new tree still count inside the length, and the file parses all the
    // same.
    ASSERT_EQ(ParsePage(saved, content), PageFileError::kNone);
    EXPECT_EQ(content.name, "Old name");
    EXPECT_TRUE(content.top.leaf);
    EXPECT_EQ(content.top.settings.kind, 7);

    // A larger tree grows the file.
    const std::string grown = UpdatePageFile(BuildPageFile("n", "", single), SampleTree());
    ASSERT_EQ(ParsePage(grown, content), PageFileError::kNone);
    ExpectSameTree(content.top, SampleTree(), sizeof(WindowSettings));
}

TEST(PageFile, NameIsAtMost31Bytes) {
    const std::string bytes = BuildPageFile(std::string(40, 'n'), "", SampleTree());
    EXPECT_EQ(PageNameOf(bytes), std::string(31, 'n'));
    // Forty name bytes are cut to 31, and byte 39, the 32nd of the field, is the NUL.
    EXPECT_EQ(bytes[8 + 31], '\0');
}

TEST(PageFile, SystemPagesFromTheirDescription) {
    // The windows' kinds in the file's order: the desk; the monitoring page;
    // the trading page with quotes, orders and positions beside both order
    // panels, the lightning panel (5) over the click-price ladder (6); the
    // accounts over one account's trade details (4).
    struct Case {
        const char* file;
        std::vector<int32_t> kinds;
    } cases[] = {{"Default.qpg", {7, 8, 3, 2}},
                 {"qrpage0.qpg", {7, 8, 9, 10}},
                 {"qrpage1.qpg", {1, 3, 2, 5, 6}},
                 {"qrpage2.qpg", {7, 8, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A missing file reads as empty and fails the parse below, not silently.
        std::ifstream in(std::string(QOR_TEST_SYSPAGE_DIR) + "/" + c.file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        PageFileContent content;
        ASSERT_EQ(ParsePage(bytes.str(), content), PageFileError::kNone);
        EXPECT_EQ(content.version, 3);
        EXPECT_FALSE(content.name.empty());
        std::vector<int32_t> kinds;
        struct Count {
            std::vector<int32_t>& kinds;
            // Collects leaf kinds in pre-order; each inner node must have both children with
            // ratios summing to 1, and each leaf must show as a real window, kind 1 or above.
            void Walk(const PageFileNode& n) {
                if (n.leaf) {
                    EXPECT_GE(ShownWindowKind(n.settings.kind), 1);
                    kinds.push_back(n.settings.kind);
                    return;
                }
                ASSERT_TRUE(n.first && n.second);
                EXPECT_FLOAT_EQ(n.first->ratio + n.second->ratio, 1.0f);
                Walk(*n.first);
                Walk(*n.second);
            }
        } count{kinds};
        count.Walk(content.top);
        EXPECT_EQ(kinds, c.kinds);
        // In Default.qpg the top node's first child is the split holding kinds 7 and 8.
        if (std::string(c.file) == "Default.qpg") {
            // A user who logs in sees the desk at once: both account windows on top.
            ASSERT_TRUE(content.top.first && content.top.first->first && content.top.first->second);
            EXPECT_EQ(content.top.first->first->settings.kind, 7);
            EXPECT_EQ(content.top.first->second->settings.kind, 8);
        }
    }
}
