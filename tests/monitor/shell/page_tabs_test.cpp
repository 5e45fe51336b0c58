// The main window's pages without the kernel: the last page opened at start,
// the system pages as tabs, a tab click opening its page, the import submenu
// and the default page command.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
// after windows.h
#include <commctrl.h>

#include "res/resource.h"
#include "shell/page/PageWorkspace.h"

namespace {

// Stands in for the main window: its menu, a tab set, commands and
// notifications handed to the workspace.
class WorkspaceHost : public Wnd {
  public:
    PageWorkspace* workspace = nullptr;
    HWND tabs = nullptr;

    bool Create() {
        if (!Wnd::RegisterClass(L"QorWorkspaceHost") ||
            !Wnd::Create(L"QorWorkspaceHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0,
                         900, 700, nullptr)) {
            return false;
        }
        SetMenu(hwnd, LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINMENU)));
        tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | TCS_BOTTOM, 0, 600,
                               600, 24, hwnd, reinterpret_cast<HMENU>(IDC_PAGE_TABS),
                               GetModuleHandleW(nullptr), nullptr);
        return tabs != nullptr;
    }

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_COMMAND && workspace != nullptr) {
            *result = 0;
            return workspace->OnCommand(LOWORD(wParam));
        }
        if (message == WM_SIZE && workspace != nullptr && workspace->FrameHandle() != nullptr) {
            MoveWindow(workspace->FrameHandle(), 0, 0, 880, 580, TRUE);
        }
        return Wnd::OnMessage(message, wParam, lParam, result);
    }
};

std::wstring TabText(HWND tabs, int index) {
    wchar_t text[64] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

std::vector<int32_t> Kinds(const PageFrame& frame) {
    std::vector<int32_t> kinds;
    for (const PageWindow* window : frame.Windows()) {
        kinds.push_back(window->Kind());
    }
    return kinds;
}

class PageTabsTest : public testing::Test {
  protected:
    void SetUp() override {
        LoadDefaultSkin(0, 0);
        GetCurrentDirectoryA(MAX_PATH, previous);
        const std::string pages = TestProgramDirectory() + "syspage\\";
        CreateDirectoryA(dir.File("syspage").c_str(), nullptr);
        CreateDirectoryA(dir.File("user").c_str(), nullptr);
        for (const char* name : {"Default.qpg", "qrpage0.qpg", "qrpage1.qpg"}) {
            ASSERT_TRUE(
                CopyFileA((pages + name).c_str(), (dir.File("syspage\\") + name).c_str(), FALSE));
        }
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
        ASSERT_TRUE(host.Create());
        workspace = std::make_unique<PageWorkspace>(kinds, ".\\user\\", [] { return true; });
        host.workspace = workspace.get();
        workspace->Start(host.Handle(), host.tabs);
        PumpMessages(100);
    }
    void TearDown() override {
        host.workspace = nullptr;
        workspace.reset();
        SetCurrentDirectoryA(previous);
    }

    void ClickTab(int index) {
        SendMessageW(host.tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        NMHDR header = {host.tabs, IDC_PAGE_TABS, static_cast<UINT>(TCN_SELCHANGE)};
        workspace->OnTabNotify(header);
        PumpMessages(150);
    }

    char previous[MAX_PATH] = {};
    ScratchDir dir;
    WindowKindTable kinds;
    WorkspaceHost host;
    std::unique_ptr<PageWorkspace> workspace;
};

}  // namespace

TEST_F(PageTabsTest, StartsOnTheDefaultPageWithTheSystemPagesAsTabs) {
    ASSERT_NE(workspace->Frame(), nullptr);
    EXPECT_EQ(workspace->Frame()->PagePath(), ".\\syspage\\Default.qpg");
    EXPECT_EQ(Kinds(*workspace->Frame()), (std::vector<int32_t>{7, 8, 3, 2}));
    ASSERT_EQ(SendMessageW(host.tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(TabText(host.tabs, 0), L"我的页面 ");
    EXPECT_EQ(TabText(host.tabs, 1), L"账户监控");
    EXPECT_EQ(TabText(host.tabs, 2), L"交易下单");
    EXPECT_EQ(SendMessageW(host.tabs, TCM_GETCURSEL, 0, 0), -1);
    // No user page: "导入页面 (&I)" is a plain command opening the default page.
    HMENU pages = GetSubMenu(GetMenu(host.Handle()), 1);
    EXPECT_EQ(GetMenuItemID(pages, 9), static_cast<UINT>(ID_PAGE_IMPORT));
}

TEST_F(PageTabsTest, ATabOpensItsPageAndTheDefaultPageComesBack) {
    ClickTab(2);
    EXPECT_EQ(workspace->Frame()->PagePath(), ".\\syspage\\qrpage1.qpg");
    EXPECT_EQ(Kinds(*workspace->Frame()), (std::vector<int32_t>{1, 5, 3, 2}));
    EXPECT_EQ(SendMessageW(host.tabs, TCM_GETCURSEL, 0, 0), 2);
    char last[300] = {};
    GetPrivateProfileStringA("Page", "Last", "", last, sizeof last, ".\\user.ini");
    EXPECT_STREQ(last, ".\\syspage\\qrpage1.qpg");

    ClickTab(1);
    EXPECT_EQ(workspace->Frame()->PagePath(), ".\\syspage\\qrpage0.qpg");
    EXPECT_EQ(Kinds(*workspace->Frame()), (std::vector<int32_t>{7, 8, 9, 10}));
    EXPECT_EQ(SendMessageW(host.tabs, TCM_GETCURSEL, 0, 0), 1);

    SendMessageW(host.Handle(), WM_COMMAND, ID_PAGE_IMPORT, 0);
    PumpMessages(100);
    EXPECT_EQ(workspace->Frame()->PagePath(), ".\\syspage\\Default.qpg");
    GetPrivateProfileStringA("Page", "Last", "", last, sizeof last, ".\\user.ini");
    EXPECT_STREQ(last, "Default");
    EXPECT_EQ(SendMessageW(host.tabs, TCM_GETCURSEL, 0, 0), -1);
}

TEST_F(PageTabsTest, SystemPagesAreNotOverwrittenByTheDefaultPage) {
    // The default page is never written, even when saving automatically.
    std::string before;
    DiskPageStore store;
    ASSERT_TRUE(store.Read(".\\syspage\\Default.qpg", before));
    PostMessageW(workspace->Frame()->Handle(), kFrameCloseWindow, 0,
                 reinterpret_cast<LPARAM>(workspace->Frame()->Windows()[0]));
    PumpMessages(100);
    workspace->Shutdown();
    std::string after;
    ASSERT_TRUE(store.Read(".\\syspage\\Default.qpg", after));
    EXPECT_EQ(after, before);
}
