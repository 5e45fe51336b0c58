// The page list rebuilt from an index file and page files of any bytes. The
// input is a list of files, each a tag byte (0: the index, 1..16: system page
// slot 0..15, 17..32: user page slot 0..15, 33..: the path of an index entry
// of the same input, so that indexed paths outside the two directories exist)
// followed by a 16-bit length and the bytes. The list must be what the rules
// give: the index's entries first (version 1 only, at most 32, each file
// accepted by size and magic), then the system and the user pages not yet
// listed; the index is written again exactly when a directory added a page.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Check.h"
#include "FuzzInput.h"
#include "shell/page/PageFile.h"
#include "shell/page/PageIndex.h"

namespace {

using fuzzsupport::Expect;

const char kUserRoot[] = "U\\";

class MemoryStore : public PageStore {
  public:
    std::map<std::string, std::string> files;
    int writes = 0;

    bool Read(const std::string& path, std::string& bytes) const override {
        const auto found = files.find(path);
        if (found == files.end()) {
            return false;
        }
        bytes = found->second;
        return true;
    }
    bool Write(const std::string& path, const std::string& bytes) override {
        ++writes;
        files[path] = bytes;
        return true;
    }
    bool Exists(const std::string& path) const override { return files.count(path) != 0; }
    bool Remove(const std::string& path) override { return files.erase(path) != 0; }
};

// The list's acceptance as the format states it.
bool Accepted(const MemoryStore& store, const std::string& path) {
    const auto found = store.files.find(path);
    if (path.empty() || path.size() >= kPagePathSize || found == store.files.end()) {
        return false;
    }
    const std::string& b = found->second;
    if (b.size() <= 4 || b.size() < kPageHeadSize ||
        (b.compare(0, 8, "qrpage01") != 0 && b.compare(0, 8, "qrpage02") != 0 &&
         b.compare(0, 8, "qrpage03") != 0)) {
        return false;
    }
    uint32_t length = 0;
    std::memcpy(&length, b.data() + 72, sizeof length);
    return b.size() - kPageHeadSize == length;
}

std::string NameIn(const std::string& page) {
    std::string name = page.substr(8, 31);
    return name.substr(0, name.find('\0'));
}

std::vector<std::string> IndexedPaths(const std::string& index) {
    std::vector<std::string> paths;
    int32_t version = 0;
    if (index.size() >= 4) {
        std::memcpy(&version, index.data(), sizeof version);
    }
    for (size_t at = 4; version == 1 && at + kPagePathSize <= index.size(); at += kPagePathSize) {
        const std::string entry = index.substr(at, kPagePathSize);
        paths.push_back(entry.substr(0, entry.find('\0')));
    }
    return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzInput input(data, size);
    MemoryStore store;
    std::string index;
    bool haveIndex = false;
    std::vector<std::string> pending;  // files for index entries, in order
    while (!input.Empty()) {
        const uint8_t tag = input.Byte();
        const std::string bytes = input.Bytes(input.Short());
        if (tag == 0) {
            index = bytes;
            haveIndex = true;
        } else if (tag <= 16) {
            store.files[SystemPagePath(tag - 1)] = bytes;
        } else if (tag <= 32) {
            store.files[UserPagePath(kUserRoot, tag - 17)] = bytes;
        } else {
            pending.push_back(bytes);
        }
    }
    const std::vector<std::string> indexed =
        haveIndex ? IndexedPaths(index) : std::vector<std::string>();
    for (size_t i = 0; i < pending.size() && i < indexed.size(); ++i) {
        if (!indexed[i].empty() && store.files.count(indexed[i]) == 0) {
            store.files[indexed[i]] = pending[i];
        }
    }
    if (haveIndex) {
        store.files[kPageIndexPath] = index;
    }
    const MemoryStore before = store;

    // The expected list.
    std::vector<PageRecord> expected;
    for (const std::string& path : indexed) {
        if (expected.size() >= kMaxPages) {
            break;
        }
        if (Accepted(before, path)) {
            expected.push_back({NameIn(before.files.at(path)), path});
        }
    }
    bool added = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (int slot = 0; slot < kPageFileSlots && expected.size() < kMaxPages; ++slot) {
            const std::string path =
                pass == 0 ? SystemPagePath(slot) : UserPagePath(kUserRoot, slot);
            bool listed = false;
            for (const PageRecord& r : expected) {
                listed = listed || SamePagePath(r.path, path);
            }
            if (!listed && Accepted(before, path)) {
                expected.push_back({NameIn(before.files.at(path)), path});
                added = true;
            }
        }
    }

    PageIndex list;
    list.Load(store, kUserRoot);
    Expect(list.Size() == expected.size(), "number of pages listed");
    for (size_t i = 0; i < expected.size(); ++i) {
        Expect(list.Records()[i].path == expected[i].path, "listed path");
        Expect(list.Records()[i].name == expected[i].name, "listed name");
        Expect(
            list.Find(expected[i].path) >= 0 && list.Find(expected[i].path) <= static_cast<int>(i),
            "a listed page not found");
    }
    Expect(store.writes == (added ? 1 : 0), "index written when nothing was added");
    if (added) {
        const std::string& written = store.files.at(kPageIndexPath);
        Expect(written.size() == 4 + kPagePathSize * expected.size(), "written index size");
        const std::vector<std::string> paths = IndexedPaths(written);
        Expect(paths.size() == expected.size(), "written index entries");
        for (size_t i = 0; i < paths.size(); ++i) {
            Expect(paths[i] == expected[i].path, "written index path");
        }
        // Read again, the written index gives the same list and writes nothing.
        MemoryStore second = store;
        second.writes = 0;
        PageIndex reread;
        reread.Load(second, kUserRoot);
        Expect(reread.Size() == expected.size() && second.writes == 0,
               "the written index does not give the same list");
    }
    for (const auto& file : before.files) {
        if (file.first != kPageIndexPath) {
            Expect(store.files.at(file.first) == file.second, "a page file was changed");
        }
    }
    return 0;
}
