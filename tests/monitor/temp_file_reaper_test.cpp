// The bridge's temporary files, deleted off the kernel's thread: every queued
// file is gone after a drain, and after the reaper's end without one.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "kernel/TempFileReaper.h"

namespace {

std::vector<std::string> MakeFiles(const ScratchDir& dir, const std::string& stem, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(dir.File(stem + std::to_string(i) + ".tmp"));
        WriteTextFile(paths.back(), "funds text");
    }
    return paths;
}

TEST(TempFileReaperTest, QueuedFilesAreGoneAfterADrain) {
    ScratchDir dir;
    TempFileReaper reaper;
    const std::vector<std::string> paths = MakeFiles(dir, "qbf", 50);
    for (const std::string& path : paths) {
        reaper.Delete(path);
    }
    reaper.Delete("");                             // nothing named: ignored
    reaper.Delete(dir.File("never-written.tmp"));  // already gone: no harm
    reaper.Drain();
    for (const std::string& path : paths) {
        EXPECT_FALSE(FileExists(path)) << path;
    }
    reaper.Drain();  // nothing queued: returns at once
}

TEST(TempFileReaperTest, AHoldKeepsTheFilesUntilItIsLetGo) {
    ScratchDir dir;
    TempFileReaper reaper;
    reaper.Hold(true);
    const std::vector<std::string> paths = MakeFiles(dir, "held", 10);
    for (const std::string& path : paths) {
        reaper.Delete(path);
    }
    Sleep(200);  // time enough for a thread that should not run
    for (const std::string& path : paths) {
        EXPECT_TRUE(FileExists(path)) << path;
    }
    reaper.Hold(false);
    reaper.Drain();
    for (const std::string& path : paths) {
        EXPECT_FALSE(FileExists(path)) << path;
    }
}

TEST(TempFileReaperTest, TheEndDeletesWhatIsStillQueued) {
    ScratchDir dir;
    const std::vector<std::string> paths = MakeFiles(dir, "end", 50);
    {
        TempFileReaper reaper;
        reaper.Hold(true);  // still held at the end
        for (const std::string& path : paths) {
            reaper.Delete(path);
        }
    }
    for (const std::string& path : paths) {
        EXPECT_FALSE(FileExists(path)) << path;
    }
}

}  // namespace
