// Windows only: the DLL bound the way the desktop program binds it (module
// handle or LoadLibrary, operations by name, version check), and a GBK path.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include "TempDir.h"
#include "tallylog.h"

namespace {

// Reuses the module if the test program already has it loaded; otherwise it loads it by name.
HMODULE BindLibrary() {
    HMODULE module = GetModuleHandleA("tallylog.dll");
    return module != nullptr ? module : LoadLibraryA("tallylog.dll");
}

template <typename T>
T Lookup(HMODULE module, const char* name) {
    // Goes through void* to turn GetProcAddress's result into the typed function pointer. The
    // result is null when the name is not exported.
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

TEST(TallyLogBinding, OffersTheSixOperationsByName) {
    HMODULE module = BindLibrary();
    ASSERT_NE(nullptr, module);
    auto getVersion = Lookup<TallyGetDllVersionFn>(module, "GetDllVersion");
    auto open = Lookup<TallyOpenFn>(module, "Open");
    auto close = Lookup<TallyCloseFn>(module, "Close");
    auto errorMsg = Lookup<TallyGetErrorMsgFn>(module, "GetErrorMsg");
    auto log = Lookup<TallyLogFn>(module, "Log");
    auto logs = Lookup<TallyLogsFn>(module, "Logs");
    // All six lookups must succeed before any of them is called.
    ASSERT_TRUE(getVersion && open && close && errorMsg && log && logs);
    EXPECT_EQ(1, getVersion());

    TempDir dir;
    // Backslash separators and two directories that do not exist yet, as the desktop program
    // passes them.
    const std::string path = dir.Sub("admin\\tradelog\\20240131.qhl");
    TallyLogHandle handle = nullptr;
    ASSERT_EQ(0, open(path.c_str(), 1, &handle));
    EXPECT_EQ(0, log(handle, 3002, "0|1.4.20", 0, 0));
    const char* texts[2] = {"0|", "1234"};
    EXPECT_EQ(0, logs(handle, 3012, texts, 2, 0, 0));
    close(handle);
    // The file must have grown past 16 bytes, which shows the writes reached it.
    EXPECT_GT(std::filesystem::file_size(path), 16u);
    EXPECT_STREQ("\xce\xb4\xd6\xaa\xb4\xed\xce\xf3", errorMsg(99));  // 未知错误
}

TEST(TallyLogBinding, TakesGbkPaths) {
    TempDir dir;
    // ...\用户\tradelog\20240131.qhl, the directory name in GBK.
    const std::string path = dir.path().string() + "\\\xd3\xc3\xbb\xa7\\tradelog\\20240131.qhl";
    TallyLogHandle handle = nullptr;
    ASSERT_EQ(0, Open(path.c_str(), 1, &handle));
    EXPECT_EQ(0, Log(handle, 1, "x", 0, 0));
    Close(handle);
    // The same path spelled as wide characters must name a regular file. That holds only if Open
    // read the narrow path as GBK.
    const std::wstring wide = dir.path().wstring() + L"\\\u7528\u6237\\tradelog\\20240131.qhl";
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_EQ(0u, attributes & FILE_ATTRIBUTE_DIRECTORY);
}
#endif
