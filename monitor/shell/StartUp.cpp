/*
 * Brings the program up step by step and takes it down again: common controls, the program's own
 * directory as working directory, the users' root from UserPath.ini with its page subdirectory,
 * the skin and menu hook, Winsock 1.1, the kernel and then the order desk. Each failure shows an
 * error box and returns 1, with WSACleanup once Winsock has started. The main window runs only
 * after a successful login, and the tear-down runs after either outcome.
 */
#include "shell/StartUp.h"

#include <winsock.h>
// after winsock.h
#include <commctrl.h>

#include <memory>
#include <new>

#include "kernel/GbkWide.h"
#include "kernel/OrderDesk.h"
#include "kernel/TimeSource.h"
#include "kernel/TradingKernel.h"
#include "kernel/WindowMessageSink.h"
#include "shell/DiskSpace.h"
#include "shell/ProgramDirectory.h"
#include "shell/UserRoot.h"
#include "shell/controls/MenuHook.h"
#include "shell/skin/Skin.h"

namespace {

void Fail(const wchar_t* text) {
    MessageBoxW(nullptr, text, L"错误", MB_OK | MB_ICONERROR | MB_TOPMOST);
}

bool EnterProgramDirectory() {
    wchar_t path[1024];
    // When the path does not fit, the returned length equals 1024, which ProgramDirectoryOf
    // rejects, so a cut-off path never becomes the working directory.
    const DWORD length = GetModuleFileNameW(nullptr, path, 1024);
    std::wstring directory;
    return ProgramDirectoryOf(path, length, 1024, &directory) &&
           SetCurrentDirectoryW(directory.c_str()) != 0;
}

void WarnWhenDiskIsFull(const std::string& userRoot) {
    uint64_t freeBytes = 0;
    if (QueryFreeDiskSpace(userRoot, &freeBytes) && IsDiskSpaceLow(freeBytes)) {
        MessageBoxW(nullptr, LowDiskSpaceText(WideFromGbk(userRoot)).c_str(), L"警告",
                    MB_OK | MB_ICONWARNING | MB_TOPMOST);
    }
}

}  // namespace

int StartUp(const StartUpParts& parts) {
    INITCOMMONCONTROLSEX controls = {
        sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_LINK_CLASS | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    // This must come first, because the relative paths ".\\UserPath.ini" and ".\\" below are
    // resolved against this directory.
    if (!EnterProgramDirectory()) {
        Fail(L"Kestrel安装路径太深，无法正常运行。  ");
        return 1;
    }
    const std::string configured = ReadUserPath(".\\UserPath.ini");
    const std::string userRoot =
        ResolveUserRoot(configured, SystemUserRootPlatform(".\\UserPath.ini"));
    CreateDirectoryChain(userRoot + "page\\");
    WarnWhenDiskIsFull(userRoot);
    LoadSkin(nullptr, ".\\");
    InstallMenuHook();  // popup menus of every window drawn in the skin

    WSADATA wsa;
    if (WSAStartup(MAKEWORD(1, 1), &wsa) != 0) {
        Fail(L"Kestrel网络初始化（WSAStartup）失败。  ");
        return 1;
    }
    // These are static so that the kernel's pointers to them, set just below, stay valid for the
    // whole run.
    static SystemTimeSource time;
    static WindowMessageSink sink;
    KernelEnvironment environment;
    environment.time = &time;
    environment.sink = &sink;
    environment.userRoot = userRoot;
    std::unique_ptr<TradingKernel> kernel(new (std::nothrow) TradingKernel(environment));
    // The constructor can leave these two members null, so they are checked along with the
    // allocation itself.
    if (kernel == nullptr || kernel->subscription == nullptr ||
        kernel->subscriptionScratch == nullptr) {
        Fail(L"内存不足，Kestrel初始化失败。  ");
        WSACleanup();
        return 1;
    }
    if (!kernel->Create() || !kernel->Start()) {
        wchar_t text[64];
        // The kernel's createState number is put into the message.
        wsprintfW(text, L"Kestrel初始化失败(%i)。", kernel->createState);
        Fail(text);
        WSACleanup();
        return 1;
    }

    // The windows place orders through the desk; its questions are message boxes.
    static MessageBoxPrompt prompt;
    std::unique_ptr<OrderDesk> desk(new (std::nothrow) OrderDesk(*kernel, prompt));
    if (desk == nullptr) {
        Fail(L"内存不足，Kestrel初始化失败。  ");
        WSACleanup();
        return 1;
    }
    desk->Install();
    kernel->orderDesk = desk.get();
    // This hook is optional; an empty function is skipped.
    if (parts.orderDeskReady) {
        parts.orderDeskReady(*desk);
    }

    std::string password;
    // Without a runLogin no window is shown, but the function still tears down and returns 0.
    if (parts.runLogin && parts.runLogin(*kernel, sink, userRoot, &password)) {
        MainWindow window(*kernel, sink, userRoot, password, parts.actions);
        window.Run();
    }
    // This overwrites the password's bytes before the string releases its memory.
    SecureZeroMemory(&password[0], password.size());
    sink.SetTopWindow(nullptr);
    kernel->Reset();
    // The kernel's link to the desk is cleared before either object is destroyed.
    kernel->orderDesk = nullptr;
    kernel.reset();  // destroys the kernel window
    desk.reset();    // after the kernel, whose clock and events call into it
    RemoveMenuHook();
    WSACleanup();
    return 0;
}
