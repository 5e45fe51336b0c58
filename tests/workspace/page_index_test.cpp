// The page list: the index file, the two page directories, the limits.
#include <gtest/gtest.h>

#include <cstring>

#include "MemoryPageStore.h"
#include "shell/page/PageFile.h"
#include "shell/page/PageIndex.h"

namespace {

// User page paths are built under this root; the last test checks the exact path it yields for
// slot 15.
const std::string kUserRoot = "C:\\qor\\8001\\";

// Builds a page file holding one leaf whose settings kind is 1, so the store holds a page the
// index accepts under the given name.
std::string PageBytes(const std::string& name) {
    PageFileNode leaf;
    leaf.leaf = true;
    leaf.settings.kind = 1;
    return BuildPageFile(name, "", leaf);
}

// Builds an index file: the version as 4 bytes in host order, then one zero-filled record of
// kPagePathSize bytes per path. Two paths give 4 + 2 * kPagePathSize bytes.
std::string IndexBytes(int32_t version, const std::vector<std::string>& paths) {
    std::string bytes(4 + paths.size() * kPagePathSize, '\0');
    // The path bytes are copied without a terminator; the record's zero fill supplies the NUL.
    std::memcpy(&bytes[0], &version, 4);
    for (size_t i = 0; i < paths.size(); ++i) {
        std::memcpy(&bytes[4 + i * kPagePathSize], paths[i].data(), paths[i].size());
        // Byte 259 lies past the NUL only for paths shorter than 259 bytes, which all the paths
        // here are.
        bytes[4 + i * kPagePathSize + 259] = 'x';  // padding after the NUL is ignored
    }
    return bytes;
}

// Returns the record names in list order, so a test can compare the whole order at once.
std::vector<std::string> Names(const PageIndex& index) {
    std::vector<std::string> names;
    for (const PageRecord& record : index.Records()) {
        names.push_back(record.name);
    }
    return names;
}

}  // namespace

// Index entries come first in index order, and the missing one is dropped. Then system pages are
// scanned, then user pages, with any page already listed by the index skipped. The user file of
// the wrong size and the default page never appear.
TEST(PageIndex, IndexOrderThenSystemThenUserPages) {
    MemoryPageStore store;
    store.files[SystemPagePath(0)] = PageBytes("sys0");
    store.files[SystemPagePath(3)] = PageBytes("sys3");
    store.files[UserPagePath(kUserRoot, 0)] = PageBytes("user0");
    store.files[UserPagePath(kUserRoot, 1)] = PageBytes("user1");
    // One extra byte breaks the size rule the comment names, so this user page is skipped by the
    // scan.
    store.files[UserPagePath(kUserRoot, 2)] = PageBytes("bad") + "x";  // size not 76 + L
    store.files[kDefaultPagePath] = PageBytes("default");              // never listed by scanning
    // The index names user1 first and a missing file; sys3 in another letter case.
    store.files[kPageIndexPath] =
        IndexBytes(1, {UserPagePath(kUserRoot, 1), "C:\\gone.qpg", ".\\SYSPAGE\\QRPAGE3.QPG"});
    // The index names sys3 in upper case, so this spelling is the one loaded; sys3 still appears
    // only once in the list.
    store.files[".\\SYSPAGE\\QRPAGE3.QPG"] = PageBytes("sys3");

    PageIndex index;
    index.Load(store, kUserRoot);
    EXPECT_EQ(Names(index), (std::vector<std::string>{"user1", "sys3", "sys0", "user0"}));
    // Find matches a lower-case spelling of the upper-case entry and returns its position, 1.
    EXPECT_EQ(index.Find(".\\syspage\\qrpage3.qpg"), 1);
    // Pages were added from the directories: the index is written again, in list order.
    PageIndex reread;
    // A fresh load reads the rewritten index, so equal names show it was written in list order.
    reread.Load(store, kUserRoot);
    EXPECT_EQ(Names(reread), Names(index));
    // Four records: the missing path was dropped when the index was written again.
    EXPECT_EQ(store.files[kPageIndexPath].size(), 4 + 4 * kPagePathSize);
}

// An index of version 2 is read as no index at all, so the existing file it names is not listed
// while the user directory still is.
TEST(PageIndex, AnotherVersionIsIgnoredButDirectoriesScanned) {
    MemoryPageStore store;
    store.files[UserPagePath(kUserRoot, 5)] = PageBytes("user5");
    store.files["C:\\elsewhere.qpg"] = PageBytes("elsewhere");
    store.files[kPageIndexPath] = IndexBytes(2, {"C:\\elsewhere.qpg"});
    PageIndex index;
    index.Load(store, kUserRoot);
    EXPECT_EQ(Names(index), (std::vector<std::string>{"user5"}));
}

// With no page added from the directories the index is not written, so its bytes still name the
// missing file.
TEST(PageIndex, NothingAddedLeavesTheIndexAlone) {
    MemoryPageStore store;
    store.files["C:\\a.qpg"] = PageBytes("a");
    const std::string indexBytes = IndexBytes(1, {"C:\\a.qpg", "C:\\missing.qpg"});
    store.files[kPageIndexPath] = indexBytes;
    PageIndex index;
    index.Load(store, kUserRoot);
    EXPECT_EQ(Names(index), (std::vector<std::string>{"a"}));
    EXPECT_EQ(store.files[kPageIndexPath], indexBytes);  // keeps the missing one until written
}

// Forty paths are indexed, but the list stops at kMaxPages; p31 is the last one kept and the
// system page finds no room.
TEST(PageIndex, AtMost32Pages) {
    MemoryPageStore store;
    std::vector<std::string> listed;
    for (int i = 0; i < 40; ++i) {
        const std::string path = "C:\\p" + std::to_string(i) + ".qpg";
        store.files[path] = PageBytes("p" + std::to_string(i));
        listed.push_back(path);
    }
    store.files[kPageIndexPath] = IndexBytes(1, listed);
    store.files[SystemPagePath(0)] = PageBytes("sys0");
    PageIndex index;
    index.Load(store, kUserRoot);
    // ASSERT stops the test before back() is used on a list of the wrong size.
    ASSERT_EQ(index.Size(), kMaxPages);
    EXPECT_TRUE(index.Full());
    EXPECT_EQ(index.Records().back().name, "p31");
    EXPECT_EQ(index.Find(SystemPagePath(0)), -1);
}

// FreeUserSlot returns the lowest slot without a file. It returns -1 once all kPageFileSlots are
// taken, and 7 again after only slot 7 is freed.
TEST(PageIndex, SixteenUserPageFiles) {
    MemoryPageStore store;
    for (int slot = 0; slot < kPageFileSlots; ++slot) {
        EXPECT_EQ(PageIndex::FreeUserSlot(store, kUserRoot), slot);
        store.files[UserPagePath(kUserRoot, slot)] = PageBytes("u");
    }
    EXPECT_EQ(PageIndex::FreeUserSlot(store, kUserRoot), -1);
    store.files.erase(UserPagePath(kUserRoot, 7));
    EXPECT_EQ(PageIndex::FreeUserSlot(store, kUserRoot), 7);
    EXPECT_EQ(UserPagePath(kUserRoot, 15), "C:\\qor\\8001\\page\\qrpage15.qpg");
}

// Each row gives three answers for one path. System means the path starts with the syspage
// directory in any letter case. Mentions is also true when that directory appears later in a path.
// Default holds for the system default file in any case and for the bare word "Default" only as
// written.
TEST(PageIndex, PathKinds) {
    struct Case {
        const char* path;
        bool system, mentions, isDefault;
    } cases[] = {
        {".\\syspage\\qrpage0.qpg", true, true, false},
        {".\\SysPage\\qrpage0.qpg", true, true, false},
        {"C:\\x\\.\\syspage\\a.qpg", false, true, false},
        {".\\syspage\\Default.qpg", true, true, true},
        {".\\SYSPAGE\\DEFAULT.QPG", true, true, true},
        {"Default", false, false, true},
        {"default", false, false, false},
        {"", false, false, false},
        {"C:\\qor\\page\\qrpage0.qpg", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsSystemPagePath(c.path), c.system);
        EXPECT_EQ(MentionsSystemPageDir(c.path), c.mentions);
        EXPECT_EQ(IsDefaultPagePath(c.path), c.isDefault);
    }
    // The second byte of a double-byte character is not a letter to fold.
    EXPECT_FALSE(SamePagePath("C:\\\xb0\x41.qpg", "C:\\\xb0\x61.qpg"));
    EXPECT_TRUE(SamePagePath("C:\\\xb0\x41\\A.qpg", "c:\\\xb0\x41\\a.QPG"));
}

// Moves past either end return false and change nothing; removing index 9 from three records is
// ignored.
TEST(PageIndex, MovesAndRemovals) {
    PageIndex index;
    for (const char* name : {"a", "b", "c"}) {
        index.Append({name, std::string("C:\\") + name});
    }
    EXPECT_FALSE(index.MoveUp(0));
    EXPECT_FALSE(index.MoveDown(2));
    EXPECT_TRUE(index.MoveDown(0));
    EXPECT_EQ(Names(index), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(index.MoveUp(2));
    EXPECT_EQ(Names(index), (std::vector<std::string>{"b", "c", "a"}));
    index.Remove(1);
    index.Remove(9);
    EXPECT_EQ(Names(index), (std::vector<std::string>{"b", "a"}));
}
