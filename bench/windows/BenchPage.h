#pragma once
// A page frame for a window bench: a host window of the given size whose one
// blank window is turned into the kind measured.
#include <windows.h>

#include "WindowBench.h"
#include "WindowMessages.h"
#include "shell/page/PageFrame.h"
#include "shell/page/PageStore.h"
#include "shell/win/Wnd.h"

namespace windowbench {

struct BenchPage {
    explicit BenchPage(const WindowKindTable& kinds) : frame(kinds, store, [] { return false; }) {}
    bool Open(int width, int height) {
        static const bool registered = Wnd::RegisterClass(L"QorWindowBench");
        (void)registered;
        host.Create(L"QorWindowBench", L"window bench", WS_POPUP | WS_VISIBLE, 0, 0, 0, width,
                    height, nullptr);
        if (!frame.Create(host.Handle(), PageOpenMode::kBlank, "") || frame.Windows().empty()) {
            return false;
        }
        MoveWindow(frame.Handle(), 0, 0, width, height, TRUE);
        Pump();
        return true;
    }
    // The frame's window turned into the kind.
    PageWindow* MakeKind(int kind) {
        SendMessageW(frame.Handle(), kFrameChangeKindBase + kind, 0,
                     reinterpret_cast<LPARAM>(frame.Windows()[0]));
        return frame.Windows()[0];
    }

    class Host : public Wnd {};
    Host host;
    DiskPageStore store;
    PageFrame frame;
};

}  // namespace windowbench
