// Program entry: makes the program directory the working directory, creates
// and starts the kernel, and reports a start that failed. The login dialog and
// the main window come in later; until then the program ends after the start.
#include <windows.h>

#include <new>

#include "MessageSink.h"
#include "TimeSource.h"
#include "TradingKernel.h"

namespace {

void Fail(const wchar_t* text) {
    MessageBoxW(nullptr, text, L"错误", MB_OK | MB_ICONERROR | MB_TOPMOST);
}

bool EnterProgramDirectory() {
    wchar_t path[1024];
    const DWORD length = GetModuleFileNameW(nullptr, path, 1024);
    if (length == 0 || length >= 1024) {
        return false;
    }
    wchar_t* slash = wcsrchr(path, L'\\');
    if (slash == nullptr) {
        return false;
    }
    *slash = L'\0';
    return SetCurrentDirectoryW(path) != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (!EnterProgramDirectory()) {
        Fail(L"Kestrel安装路径太深，无法正常运行。  ");
        return 1;
    }
    static SystemTimeSource time;
    static WindowMessageSink sink;
    KernelEnvironment environment;
    environment.time = &time;
    environment.sink = &sink;
    TradingKernel* kernel = new (std::nothrow) TradingKernel(environment);
    if (kernel == nullptr || kernel->subscription == nullptr ||
        kernel->subscriptionScratch == nullptr) {
        delete kernel;
        Fail(L"内存不足，Kestrel初始化失败。  ");
        return 1;
    }
    if (!kernel->Create() || !kernel->Start()) {
        wchar_t text[64];
        wsprintfW(text, L"Kestrel初始化失败(%i)。", kernel->createState);
        Fail(text);
        delete kernel;
        return 1;
    }
    kernel->Reset();
    delete kernel;
    return 0;
}
