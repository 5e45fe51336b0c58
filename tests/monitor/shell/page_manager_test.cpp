// The page manager dialog in save mode, driven from a timer while it runs.
#include <gtest/gtest.h>

#include <functional>

#include "ControlTestSupport.h"
#include "shell/page/PageManagerDialog.h"

namespace {

// The action to take once the dialog is up; Drive runs it a single time and clears it, so any
// later tick finds nothing to do.
std::function<void(HWND)> step;

// Timer callback that finds the dialog by its window caption, because Run does not return while
// the dialog is open; until that window exists it just returns and waits for the next 50 ms tick.
void CALLBACK Drive(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(nullptr, L"页面管理");
    if (dialog != nullptr && step) {
        // The timer is killed and the step cleared before the step runs, so a tick handled while
        // the step's own messages are processed cannot run it a second time.
        KillTimer(nullptr, id);
        auto run = step;
        step = nullptr;
        run(dialog);
    }
}

}  // namespace

TEST(PageManager, SaveModeYieldsTheTypedNameForANewFile) {
    ScratchDir dir;
    DiskPageStore store;
    PageIndex index;
    index.Append({"sys", ".\\syspage\\qrpage0.qpg"});
    PageManagerDialog dialog(PageManagerMode::kSave, index, store, "");
    step = [](HWND window) {
        SetDlgItemTextW(window, kPageManagerName, L"Mine");
        SendMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    };
    // The timer is set before Run because the tick has to fire inside the dialog's message loop.
    // With no window, the id is chosen by the system and handed to Drive for KillTimer.
    SetTimer(nullptr, 0, 50, Drive);
    EXPECT_EQ(dialog.Run(nullptr), IDOK);
    EXPECT_EQ(dialog.Chosen().name, "Mine");
    // An empty path means the typed name is saved as a new file, not over an indexed page.
    EXPECT_EQ(dialog.Chosen().path, "");
}

TEST(PageManager, ChoosingASystemPageUnderAnotherNameMakesANewFile) {
    DiskPageStore store;
    PageIndex index;
    index.Append({"sys", ".\\syspage\\qrpage0.qpg"});
    PageManagerDialog dialog(PageManagerMode::kSave, index, store, "");
    step = [](HWND window) {
        // The system page is selected first, but the name typed after it differs, so no existing
        // path is returned.
        SendDlgItemMessageW(window, kPageManagerList, LB_SETCURSEL, 0, 0);
        SetDlgItemTextW(window, kPageManagerName, L"Other");
        SendMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    };
    SetTimer(nullptr, 0, 50, Drive);
    EXPECT_EQ(dialog.Run(nullptr), IDOK);
    EXPECT_EQ(dialog.Chosen().name, "Other");
    EXPECT_EQ(dialog.Chosen().path, "");
}
