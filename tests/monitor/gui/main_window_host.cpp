// Runs the main window over a kernel with the fake bridge (administrator 8001,
// login password 123456), for the tests that drive it with keys and mouse.
//   main_window_host PROGRAM_DIR     (ends with 0 when the window has closed)
#include <windows.h>

#include "KernelTestSupport.h"
#include "kernel/TradingKernel.h"
#include "kernel/WindowMessageSink.h"
#include "shell/MainWindow.h"
#include "shell/skin/Skin.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || !SetCurrentDirectoryW(argv[1])) {
        return 2;
    }
    LoadSkin(nullptr, ".\\");
    static ManualTime time;
    static WindowMessageSink sink;
    const TradeBridgeApi bridge = MakeFakeBridgeApi();
    FakeBridge().investorId = "8001";
    KernelEnvironment environment;
    environment.time = &time;
    environment.sink = &sink;
    environment.userRoot = ".\\user\\";
    environment.bridgeTable = &bridge;
    CreateDirectoryA(".\\user", nullptr);
    TradingKernel kernel(environment);
    if (!kernel.Create() || !kernel.Start()) {
        return 3;
    }
    MainWindow window(kernel, sink, ".\\user\\", "123456", MainWindowActions());
    window.Run();
    return 0;
}
