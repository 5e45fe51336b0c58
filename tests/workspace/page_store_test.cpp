// The page files on the disk: a write replaces the file whole or leaves the
// previous one as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shell/page/PageStore.h"

namespace {

// Writes only the first half of the bytes, as a full disk would.
class HalfWritingStore : public DiskPageStore {
  protected:
    bool WriteContent(std::FILE* file, const std::string& bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size() / 2, file);
        return false;
    }
};

std::string ScratchPath(const char* name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + test->name() + "-" + name;
}

}  // namespace

TEST(DiskPageStore, AWriteThatFailsHalfWayLeavesThePreviousFileWhole) {
    const std::string path = ScratchPath("qrpage1.qpg");
    DiskPageStore disk;
    ASSERT_TRUE(disk.Write(path, "the previous page"));

    HalfWritingStore failing;
    EXPECT_FALSE(failing.Write(path, "a new page, cut off half way"));
    std::string bytes;
    ASSERT_TRUE(disk.Read(path, bytes));
    EXPECT_EQ("the previous page", bytes);
    EXPECT_FALSE(disk.Exists(DiskPageStore::TemporaryOf(path)));

    // A write that succeeds replaces it whole, and leaves no temporary file.
    ASSERT_TRUE(disk.Write(path, "the new page"));
    ASSERT_TRUE(disk.Read(path, bytes));
    EXPECT_EQ("the new page", bytes);
    EXPECT_FALSE(disk.Exists(DiskPageStore::TemporaryOf(path)));
    disk.Remove(path);
}

TEST(DiskPageStore, AFailedFirstWriteLeavesNoFile) {
    const std::string path = ScratchPath("qrpage.idx");
    HalfWritingStore failing;
    EXPECT_FALSE(failing.Write(path, "index"));
    DiskPageStore disk;
    EXPECT_FALSE(disk.Exists(path));
    EXPECT_FALSE(disk.Exists(DiskPageStore::TemporaryOf(path)));
}
