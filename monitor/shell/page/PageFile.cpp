/*
 * Converts page files between bytes and a tree of PageFileNode. Reading checks the head (magic,
 * then size 76 + L), copies the node data and walks it from offset 0, each record's child offsets
 * counting from the start of that data. Records and settings are shorter in versions 01 and 02 and
 * are zero-filled to the 03 layout. Writing always emits 03: records in pre-order, each child's
 * offset patched into its parent once the child's place is known.
 */
#include "shell/page/PageFile.h"

#include <cmath>
#include <cstring>
#include <set>

namespace {

// Host byte order; the caller guarantees four bytes at the offset.
uint32_t ReadU32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

void WriteU32(std::string& bytes, size_t at, uint32_t value) {
    std::memcpy(&bytes[at], &value, sizeof(value));
}

// visited holds every offset read so far, so a record reached twice, by a loop or by two parents
// sharing it, fails.
struct NodeReader {
    const std::string& data;  // node data only
    int version;
    std::set<uint32_t> visited;

    // Version 01 records end after ratio (20 bytes), so detached and the rectangle stay zero from
    // record{}.
    size_t NodeSize() const { return version == 1 ? 20 : sizeof(PageNodeRecord); }
    // Settings grow from the kind alone (4 bytes) to 84 in 02 and all 92 in 03; bytes not stored
    // stay zero.
    size_t WindowSize() const { return version == 1 ? 4 : version == 2 ? 84 : 92; }

    PageFileError Read(uint32_t offset, int depth, PageFileNode& node) {
        if (depth > kMaxPageDepth) {
            return PageFileError::kTooDeep;
        }
        if (!visited.insert(offset).second) {
            return PageFileError::kCycle;
        }
        // Written as a subtraction so a huge offset cannot overflow: with 100 bytes of data in
        // version 03, offset 70 fails since only 30 bytes remain for a 40-byte record.
        if (offset > data.size() || data.size() - offset < NodeSize()) {
            return PageFileError::kOutside;
        }
        PageNodeRecord record{};
        std::memcpy(&record, data.data() + offset, NodeSize());
        if (record.position < kPaneLeft || record.position > kPaneBottom ||
            !std::isfinite(record.ratio) || record.ratio < 0.0f || record.ratio > 1.0f) {
            return PageFileError::kBadRecord;
        }
        node.position = record.position;
        node.ratio = record.ratio;
        node.detached = record.detached;
        node.detachedRect = {record.detachedRect[0], record.detachedRect[1], record.detachedRect[2],
                             record.detachedRect[3]};
        node.leaf = record.leaf != 0;
        if (node.leaf) {
            // The settings follow their record directly; at is at most data.size() after the check
            // above, so the subtraction cannot wrap.
            const size_t at = offset + NodeSize();
            if (data.size() - at < WindowSize()) {
                return PageFileError::kOutside;
            }
            node.settings = WindowSettings();
            std::memcpy(&node.settings, data.data() + at, WindowSize());
            return PageFileError::kNone;
        }
        // Offset 0 means no child: it is the top record's place, so no child can lie there.
        if (record.firstOffset != 0) {
            node.first = std::make_unique<PageFileNode>();
            // The first error ends the whole read; content may then hold part of the tree.
            const PageFileError error = Read(record.firstOffset, depth + 1, *node.first);
            if (error != PageFileError::kNone) {
                return error;
            }
        }
        if (record.secondOffset != 0) {
            node.second = std::make_unique<PageFileNode>();
            return Read(record.secondOffset, depth + 1, *node.second);
        }
        return PageFileError::kNone;
    }
};

// Appends the record with zero offsets, then each child: its offset is the data size just before
// it is appended, written back by index because append may move the buffer. A leaf's children are
// never written.
void AppendTree(std::string& data, const PageFileNode& node) {
    const size_t at = data.size();
    PageNodeRecord record{};
    record.leaf = node.leaf ? 1 : 0;
    record.position = node.position;
    record.ratio = node.ratio;
    if (node.leaf) {
        record.detached = node.detached;
        record.detachedRect[0] = node.detachedRect.left;
        record.detachedRect[1] = node.detachedRect.top;
        record.detachedRect[2] = node.detachedRect.right;
        record.detachedRect[3] = node.detachedRect.bottom;
    }
    data.append(reinterpret_cast<const char*>(&record), sizeof(record));
    if (node.leaf) {
        data.append(reinterpret_cast<const char*>(&node.settings), sizeof(node.settings));
        return;
    }
    if (node.first) {
        WriteU32(data, at + offsetof(PageNodeRecord, firstOffset),
                 static_cast<uint32_t>(data.size()));
        AppendTree(data, *node.first);
    }
    if (node.second) {
        WriteU32(data, at + offsetof(PageNodeRecord, secondOffset),
                 static_cast<uint32_t>(data.size()));
        AppendTree(data, *node.second);
    }
}

// Copies at most size bytes and no terminator; the head starts zeroed, so a name cut to 31 bytes
// still ends in NUL while a 32-byte path fills its field.
void CopyField(std::string& bytes, size_t at, const std::string& text, size_t size) {
    std::memcpy(&bytes[at], text.data(), text.size() < size ? text.size() : size);
}

}  // namespace

// Needs eight readable bytes: "qrpage02" gives 2, "qrpage04" gives 0.
int PageMagicVersion(const char* magic) {
    if (std::memcmp(magic, "qrpage0", 7) != 0) {
        return 0;
    }
    return magic[7] >= '1' && magic[7] <= '3' ? magic[7] - '0' : 0;
}

bool IsAcceptablePage(const std::string& bytes) {
    if (bytes.size() < kPageHeadSize || PageMagicVersion(bytes.data()) == 0) {
        return false;
    }
    const uint32_t length = ReadU32(bytes, offsetof(PageFileHead, nodeDataLength));
    // The size must match exactly: with L = 140 the file is 216 bytes, one more or fewer is
    // refused.
    return length <= kMaxPageNodeData && bytes.size() == kPageHeadSize + length;
}

std::string PageNameOf(const std::string& bytes) {
    if (bytes.size() < kPageHeadSize) {
        return std::string();
    }
    const char* name = bytes.data() + offsetof(PageFileHead, name);
    size_t length = 0;
    while (length < kPageNameSize - 1 && name[length] != '\0') {
        ++length;
    }
    return std::string(name, length);
}

PageFileError ParsePage(const std::string& bytes, PageFileContent& content) {
    // At least one byte of node data is needed; since this check runs first, a short file reports
    // kTooShort even with a bad magic.
    if (bytes.size() < kPageHeadSize + 1) {
        return PageFileError::kTooShort;
    }
    const int version = PageMagicVersion(bytes.data());
    if (version == 0) {
        return PageFileError::kMagic;
    }
    if (!IsAcceptablePage(bytes)) {
        return PageFileError::kSize;
    }
    content = PageFileContent();
    content.version = version;
    content.name = PageNameOf(bytes);
    // Offsets count from the first byte of this copy of the node data.
    NodeReader reader{bytes.substr(kPageHeadSize), version, {}};
    return reader.Read(0, 0, content.top);
}

std::string SerializeNodeData(const PageFileNode& top) {
    std::string data;
    AppendTree(data, top);
    return data;
}

std::string BuildPageFile(const std::string& name, const std::string& path,
                          const PageFileNode& top) {
    std::string bytes(kPageHeadSize, '\0');
    std::memcpy(&bytes[0], "qrpage03", 8);
    CopyField(bytes, offsetof(PageFileHead, name), name, kPageNameSize - 1);
    CopyField(bytes, offsetof(PageFileHead, pathStart), path, 32);
    bytes += SerializeNodeData(top);
    WriteU32(bytes, offsetof(PageFileHead, nodeDataLength),
             static_cast<uint32_t>(bytes.size() - kPageHeadSize));
    return bytes;
}

std::string UpdatePageFile(const std::string& existing, const PageFileNode& top) {
    // Bytes past the new tree are kept: a file of 76 + 200 bytes saved with 120 bytes of tree
    // stays 276 bytes, its last 80 old and unreached by offsets, and L becomes 200.
    std::string bytes = existing;
    // A file shorter than the head is padded with zeros, giving an empty name and path start.
    if (bytes.size() < kPageHeadSize) {
        bytes.resize(kPageHeadSize, '\0');
    }
    std::memcpy(&bytes[0], "qrpage03", 8);
    const std::string data = SerializeNodeData(top);
    if (bytes.size() < kPageHeadSize + data.size()) {
        bytes.resize(kPageHeadSize + data.size(), '\0');
    }
    bytes.replace(kPageHeadSize, data.size(), data);
    WriteU32(bytes, offsetof(PageFileHead, nodeDataLength),
             static_cast<uint32_t>(bytes.size() - kPageHeadSize));
    return bytes;
}
