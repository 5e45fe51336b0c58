// Start-up decisions without windows: the users' root directory with its
// writability test and replacement, the low disk space boundary and the main
// window's placement from WndPos.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "shell/DiskSpace.h"
#include "shell/ProgramDirectory.h"
#include "shell/UserRoot.h"
#include "shell/WindowPlacement.h"

namespace {

// A platform whose folders are given and whose calls are recorded.
struct FakeUserRootPlatform {
    // Returned by applicationData.
    std::string appData;
    // Directories that isWritable reports as unwritable, matched as exact strings with the
    // trailing backslash.
    std::vector<std::string> unwritable;
    // Every path passed to createDirectories, in call order.
    std::vector<std::string> created;
    // Every root passed to storeUserPath.
    std::vector<std::string> stored;

    // The lambdas capture this, so the fake must outlive the returned UserRootPlatform; the test
    // uses both within one loop iteration.
    UserRootPlatform Platform() {
        UserRootPlatform p;
        p.applicationData = [this] { return appData; };
        p.createDirectories = [this](const std::string& path) { created.push_back(path); };
        p.isWritable = [this](const std::string& dir) {
            for (const std::string& u : unwritable) {
                if (u == dir) {
                    return false;
                }
            }
            return true;
        };
        p.storeUserPath = [this](const std::string& root) { stored.push_back(root); };
        return p;
    }
};

}  // namespace

TEST(UserRoot, CasesOfTheConfiguredPath) {
    struct Case {
        const char* configured;
        const char* appData;
        bool writable;
        const char* expected;
        const char* stored;  // nullptr: nothing written back
    };
    const Case cases[] = {
        {"D:\\data", "C:\\AppData", true, "D:\\data\\", nullptr},
        {"D:\\data\\", "C:\\AppData", true, "D:\\data\\", nullptr},
        {"D:\\data", "C:\\AppData", false, "C:\\AppData\\qor\\data\\", "C:\\AppData\\qor\\data\\"},
        {"D:\\data\\\\", "C:\\AppData", false, "C:\\AppData\\qor\\data\\",
         "C:\\AppData\\qor\\data\\"},
        {"D:\\data", "", false, ".\\user\\data\\", ".\\user\\data\\"},
        {"nodir", "C:\\AppData", false, "C:\\AppData\\qor\\", "C:\\AppData\\qor\\"},
        {"", "C:\\AppData", true, "C:\\AppData\\qor\\", nullptr},
        {"", "", true, ".\\user\\", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        FakeUserRootPlatform fake;
        fake.appData = c.appData;
        if (!c.writable) {
            // The unwritable key gets a trailing backslash unless it has one already; only rows
            // with a non-empty configured path are marked unwritable.
            std::string unwritable = c.configured;
            if (unwritable.back() != '\\') {
                unwritable += '\\';
            }
            fake.unwritable.push_back(unwritable);
        }
        EXPECT_EQ(c.expected, ResolveUserRoot(c.configured, fake.Platform()));
        // The last directory created must be the resolved root, so the returned root exists on
        // every branch.
        ASSERT_FALSE(fake.created.empty());
        EXPECT_EQ(c.expected, fake.created.back());
        if (c.stored == nullptr) {
            EXPECT_TRUE(fake.stored.empty());
        } else {
            ASSERT_EQ(1u, fake.stored.size());
            EXPECT_EQ(c.stored, fake.stored[0]);
        }
    }
}

TEST(UserRoot, SystemPlatformCreatesTestsAndStores) {
    ScratchDir dir;
    const std::string userPathFile = dir.File("UserPath.ini");
    const UserRootPlatform platform = SystemUserRootPlatform(userPathFile);
    const std::string root = dir.File("a\\b\\c\\");
    // The nested a\b\c directory does not exist beforehand; resolving it must create every level
    // and return it with a trailing backslash.
    EXPECT_EQ(root, ResolveUserRoot(dir.File("a\\b\\c"), platform));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(root.c_str()));
    // The writability test leaves nothing behind, and nothing was written back.
    EXPECT_FALSE(FileExists(root + "___wt___.dat"));
    EXPECT_FALSE(FileExists(userPathFile));
    // A file where the directory should be cannot be written into.
    WriteTextFile(dir.File("blocked"), "x");
    // A plain file named "blocked" sits where the directory would be, so the probe cannot write
    // into "blocked\".
    EXPECT_FALSE(platform.isWritable(dir.File("blocked\\")));
    EXPECT_TRUE(platform.isWritable(root));
    platform.storeUserPath("E:\\x\\");
    char stored[MAX_PATH] = {};
    // storeUserPath is read back from the UserPath key of the Path section of the INI file.
    GetPrivateProfileStringA("Path", "UserPath", "", stored, MAX_PATH, userPathFile.c_str());
    EXPECT_STREQ("E:\\x\\", stored);
}

TEST(DiskSpace, WarningBelowFiftyMegabytes) {
    // 50 MB is 50 * 1024 * 1024 = 52428800 bytes: exactly that much is not low, and one byte less
    // is.
    EXPECT_FALSE(IsDiskSpaceLow(52428800));
    EXPECT_TRUE(IsDiskSpaceLow(52428799));
    EXPECT_FALSE(IsDiskSpaceLow(uint64_t{1} << 40));
    EXPECT_TRUE(IsDiskSpaceLow(0));
    EXPECT_EQ(L"D:盘剩余空间小于50M，Kestrel可能无法正常运行。  ", LowDiskSpaceText(L"D:\\data\\"));
    EXPECT_EQ(L".\\盘剩余空间小于50M，Kestrel可能无法正常运行。  ", LowDiskSpaceText(L".\\user\\"));
}

TEST(DiskSpace, QueryAnswersForAnExistingDirectory) {
    ScratchDir dir;
    uint64_t freeBytes = 0;
    EXPECT_TRUE(QueryFreeDiskSpace(dir.Path(), &freeBytes));
    EXPECT_GT(freeBytes, 0u);
}

// WndPos is state, left, top, width, height, with state 2 meaning maximised. Width 157 or height
// 144 is refused, while 158 by 145 is kept as {100, 100, 258, 245}, right being left plus width.
// Too few fields, junk, or a rectangle the monitor check rejects all give Maximized; an empty
// value gives Template.
TEST(WindowPlacement, WndPosRules) {
    struct Case {
        const char* wndPos;
        bool onMonitor;
        WindowPlacementChoice::Kind kind;
        RECT rect;
    };
    const Case cases[] = {
        {"", true, WindowPlacementChoice::Template, {}},
        {"2,0,0,0,0", true, WindowPlacementChoice::Maximized, {}},
        {"2,100,100,800,600", true, WindowPlacementChoice::Maximized, {}},
        {"0,100,100,157,600", true, WindowPlacementChoice::Maximized, {}},
        {"0,100,100,800,144", true, WindowPlacementChoice::Maximized, {}},
        {"0,100,100,158,145", true, WindowPlacementChoice::Rectangle, {100, 100, 258, 245}},
        {"0,100,100,800,600", true, WindowPlacementChoice::Rectangle, {100, 100, 900, 700}},
        {"0,100,100,800,600", false, WindowPlacementChoice::Maximized, {}},
        {"0,100", true, WindowPlacementChoice::Maximized, {}},
        {"junk", true, WindowPlacementChoice::Maximized, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wndPos);
        RECT asked = {};
        const WindowPlacementChoice choice = ChoosePlacement(c.wndPos, [&](const RECT& r) {
            asked = r;
            return c.onMonitor;
        });
        EXPECT_EQ(c.kind, choice.kind);
        if (c.kind == WindowPlacementChoice::Rectangle) {
            EXPECT_EQ(c.rect.left, choice.rect.left);
            EXPECT_EQ(c.rect.top, choice.rect.top);
            EXPECT_EQ(c.rect.right, choice.rect.right);
            EXPECT_EQ(c.rect.bottom, choice.rect.bottom);
            // The monitor check is expected to receive the computed rectangle, right edge
            // included.
            EXPECT_EQ(c.rect.right, asked.right);
        }
    }
}

TEST(WindowPlacement, StoredFormReadsBack) {
    const RECT rect = {100, 50, 900, 650};
    // The stored form holds width and height rather than edges: 900 - 100 = 800 and 650 - 50 =
    // 600.
    EXPECT_EQ("0,100,50,800,600", FormatWndPos(false, rect));
    EXPECT_EQ("2,100,50,800,600", FormatWndPos(true, rect));
    const WindowPlacementChoice choice =
        ChoosePlacement(FormatWndPos(false, rect), [](const RECT&) { return true; });
    EXPECT_EQ(WindowPlacementChoice::Rectangle, choice.kind);
    EXPECT_EQ(900, choice.rect.right);
    EXPECT_EQ(650, choice.rect.bottom);
}

// A path too deep for the buffer comes back cut off and filling it: the start
// must stop with its message rather than run from a wrong directory.
TEST(ProgramDirectory, PathsThatCannotBeEntered) {
    // The directory is the path before its last backslash, without the backslash.
    const std::wstring full = L"C:\\Kestrel\\QorAdmin.exe";
    std::wstring directory;
    EXPECT_TRUE(ProgramDirectoryOf(full.c_str(), static_cast<unsigned long>(full.size()), 1024,
                                   &directory));
    EXPECT_EQ(L"C:\\Kestrel", directory);
    struct Case {
        const wchar_t* path;
        unsigned long length;
        unsigned long capacity;
    } refused[] = {
        {L"", 0, 1024},                 // the call failed
        {full.c_str(), 24, 24},         // cut off: it filled the buffer
        {full.c_str(), 30, 24},         // longer than the buffer
        {L"QorAdmin.exe", 12, 1024},    // no directory
        {L"\\QorAdmin.exe", 13, 1024},  // no directory name before the file
        {nullptr, 5, 1024},
    };
    for (const Case& c : refused) {
        // Each refused row has a different length, so the length alone identifies it in the trace.
        SCOPED_TRACE(c.length);
        std::wstring unchanged = L"kept";
        EXPECT_FALSE(ProgramDirectoryOf(c.path, c.length, c.capacity, &unchanged));
        // A refused path must leave the output string untouched.
        EXPECT_EQ(L"kept", unchanged);
    }
}
