/*
 * Keeps the list of known pages and the index file that stores it, and the path comparisons the
 * shell uses on page paths. Load first takes the paths listed in the index file, then scans the 16
 * system and 16 user slots for files not yet listed, and rewrites the index only when the scan
 * added one. Load adds each path through TryAppend, which reads the file and takes the record's
 * name from it. Paths compare ignoring ASCII case, with double-byte awareness.
 */
#include "shell/page/PageIndex.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "shell/page/PageFile.h"

const char kPageIndexPath[] = ".\\qrpage.idx";
const char kSystemPageDir[] = ".\\syspage\\";
const char kDefaultPagePath[] = ".\\syspage\\Default.qpg";
const char kDefaultPageMark[] = "Default";

namespace {

// A byte in this range opens a double-byte character; the byte after it is compared exactly.
bool IsLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-blind comparison of b against a at position at, up to b's length.
bool MatchAt(const std::string& a, size_t at, const std::string& b) {
    // False when fewer than b.size() bytes of a remain after at.
    if (a.size() - at < b.size()) {
        return false;
    }
    // trail is true when the previous byte of a was a lead byte, so the current byte is its second
    // half and must match exactly. For lead 0x81 followed by 'A', that 'A' is not folded to 'a'.
    // After a second byte, trail resets, so a second byte in the lead range does not open another
    // pair.
    bool trail = false;
    for (size_t i = 0; i < b.size(); ++i) {
        const char x = a[at + i];
        const char y = b[i];
        if (trail ? x != y : Fold(x) != Fold(y)) {
            return false;
        }
        trail = !trail && IsLeadByte(static_cast<unsigned char>(x));
    }
    return true;
}

}  // namespace

bool SamePagePath(const std::string& a, const std::string& b) {
    // The equal length test keeps a mere prefix from matching.
    return a.size() == b.size() && MatchAt(a, 0, b);
}

bool IsSystemPagePath(const std::string& path) {
    return MatchAt(path, 0, kSystemPageDir);
}

bool MentionsSystemPageDir(const std::string& path) {
    for (size_t at = 0; at < path.size(); ++at) {
        if (MatchAt(path, at, kSystemPageDir)) {
            return true;
        }
    }
    return false;
}

bool IsDefaultPagePath(const std::string& path) {
    // The bare mark must match exactly, letter case included.
    return path == kDefaultPageMark || SamePagePath(path, kDefaultPagePath);
}

// For example, slot 3 gives .\syspage\qrpage3.qpg.
std::string SystemPagePath(int slot) {
    return std::string(kSystemPageDir) + "qrpage" + std::to_string(slot) + ".qpg";
}

std::string UserPagePath(const std::string& userRoot, int slot) {
    // userRoot is joined as it stands, so it must already end with a separator.
    return userRoot + "page\\qrpage" + std::to_string(slot) + ".qpg";
}

bool PageIndex::TryAppend(const PageStore& store, const std::string& path) {
    std::string bytes;
    // A path of 260 bytes or more is refused so that it fits one index entry with its terminating
    // zero. Empty paths, unreadable files and contents IsAcceptablePage rejects are refused as
    // well.
    if (path.empty() || path.size() >= kPagePathSize || !store.Read(path, bytes) ||
        !IsAcceptablePage(bytes)) {
        return false;
    }
    records.push_back({PageNameOf(bytes), path});
    return true;
}

void PageIndex::Load(PageStore& store, const std::string& userRoot) {
    records.clear();
    std::string index;
    // An index shorter than its header, or with a version other than 1, adds nothing, but the
    // directory scan below still runs.
    if (store.Read(kPageIndexPath, index) && index.size() >= kPageIndexHeadSize) {
        int32_t version = 0;
        std::memcpy(&version, index.data(), sizeof(version));
        for (size_t at = kPageIndexHeadSize;
             version == 1 && !Full() && index.size() - at >= kPagePathSize; at += kPagePathSize) {
            const char* entry = index.data() + at;
            // Entries are zero-padded; strnlen stops at the first zero or after 260 bytes. An
            // all-zero entry yields an empty path, which TryAppend refuses.
            TryAppend(store, std::string(entry, strnlen(entry, kPagePathSize)));
        }
    }
    bool added = false;
    // Pass 0 scans the system slots, pass 1 the user slots. Find skips paths the index already
    // listed.
    for (int pass = 0; pass < 2; ++pass) {
        for (int slot = 0; slot < kPageFileSlots && !Full(); ++slot) {
            const std::string path =
                pass == 0 ? SystemPagePath(slot) : UserPagePath(userRoot, slot);
            if (Find(path) < 0 && TryAppend(store, path)) {
                added = true;
            }
        }
    }
    // A listed file that failed to load stays in the index file unless the scan forced this
    // rewrite.
    if (added) {
        Save(store);
    }
}

bool PageIndex::Save(PageStore& store) const {
    // Zero-filled, so each entry's unused tail is zeros. Three records give 4 + 3 * 260 = 784
    // bytes.
    std::string index(kPageIndexHeadSize + records.size() * kPagePathSize, '\0');
    const int32_t version = 1;
    std::memcpy(&index[0], &version, sizeof(version));
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string& path = records[i].path;
        // At most 259 bytes are copied, which leaves at least one zero per entry.
        std::memcpy(&index[kPageIndexHeadSize + i * kPagePathSize], path.data(),
                    path.size() < kPagePathSize - 1 ? path.size() : kPagePathSize - 1);
    }
    return store.Write(kPageIndexPath, index);
}

int PageIndex::Find(const std::string& path) const {
    for (size_t i = 0; i < records.size(); ++i) {
        if (SamePagePath(records[i].path, path)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PageIndex::FreeUserSlot(const PageStore& store, const std::string& userRoot) {
    for (int slot = 0; slot < kPageFileSlots; ++slot) {
        // The first slot whose file is missing, whether or not the index lists it.
        if (!store.Exists(UserPagePath(userRoot, slot))) {
            return slot;
        }
    }
    return -1;
}

void PageIndex::Remove(size_t position) {
    if (position < records.size()) {
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

bool PageIndex::MoveUp(size_t position) {
    if (position == 0 || position >= records.size()) {
        return false;
    }
    std::swap(records[position], records[position - 1]);
    return true;
}

bool PageIndex::MoveDown(size_t position) {
    // Covers both the last position and any position past the end.
    if (position + 1 >= records.size()) {
        return false;
    }
    std::swap(records[position], records[position + 1]);
    return true;
}
