// The main window's pages without the kernel: the last page opened at start,
// the system pages as tabs of the skinned tab set, a tab click opening its
// page, tab 0 naming the user page, the import submenu and the default page
// command.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
// after windows.h
#include <commctrl.h>

#include "res/resource.h"
#include "shell/controls/QorTabSet.h"
#include "shell/page/PageWorkspace.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

// Stands in for the main window: its menu, a tab set, commands and
// notifications handed to the workspace.
class WorkspaceHost : public Wnd {
  public:
    PageWorkspace* workspace = nullptr;
    QorTabSet tabs;

    bool Create() {
        if (!Wnd::RegisterClass(L"QorWorkspaceHost") ||
            !Wnd::Create(L"QorWorkspaceHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0,
                         900, 700, nullptr)) {
            return false;
        }
        SetMenu(hwnd, LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINMENU)));
        return tabs.Create(hwnd, IDC_PAGE_TABS, RECT{0, 600, 600, 624});
    }

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_COMMAND && workspace != nullptr) {
            *result = 0;
            return workspace->OnCommand(LOWORD(wParam));
        }
        if (message == WM_NOTIFY && workspace != nullptr) {
            *result = 0;
            return workspace->OnTabNotify(*reinterpret_cast<const NMHDR*>(lParam));
        }
        if (message == WM_DRAWITEM && wParam == IDC_PAGE_TABS) {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            DrawBottomTabSet(tabs, draw->hDC, draw->rcItem, true);
            *result = TRUE;
            return true;
        }
        if (message == WM_SIZE && workspace != nullptr && workspace->FrameHandle() != nullptr) {
            MoveWindow(workspace->FrameHandle(), 0, 0, 880, 580, TRUE);
            MoveWindow(tabs.Handle(), 0, 600, tabs.PreferredWidth(), 24, TRUE);
        }
        return Wnd::OnMessage(message, wParam, lParam, result);
    }
};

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
        workspace->Start(host.Handle(), &host.tabs);
        PumpMessages(100);
    }
    void TearDown() override {
        host.workspace = nullptr;
        workspace.reset();
        SetCurrentDirectoryA(previous);
    }

    // A left click at x pixels into the tab (the pointer put there first,
    // as the tab set's notification is read with the click's position).
    void ClickTab(int index, int x = 8) {
        RECT item = {};
        ASSERT_TRUE(host.tabs.ItemRect(index, &item));
        POINT at = {item.left + x, 12};
        ClientToScreen(host.tabs.Handle(), &at);
        SetCursorPos(at.x, at.y);
        PostMessageW(host.tabs.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + x, 12));
        PostMessageW(host.tabs.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(item.left + x, 12));
        PumpMessages(200);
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
    ASSERT_EQ(host.tabs.Count(), 3);
    EXPECT_STREQ(host.tabs.Caption(0), L"我的页面 ");
    EXPECT_STREQ(host.tabs.Caption(1), L"账户监控");
    EXPECT_STREQ(host.tabs.Caption(2), L"交易下单");
    EXPECT_EQ(host.tabs.Selected(), -1);
    // No user page: "导入页面 (&I)" is a plain command opening the default page.
    HMENU pages = GetSubMenu(GetMenu(host.Handle()), 1);
    EXPECT_EQ(GetMenuItemID(pages, 9), static_cast<UINT>(ID_PAGE_IMPORT));
}

TEST_F(PageTabsTest, ATabOpensItsPageAndTheDefaultPageComesBack) {
    ClickTab(2);
    EXPECT_EQ(workspace->Frame()->PagePath(), ".\\syspage\\qrpage1.qpg");
    EXPECT_EQ(Kinds(*workspace->Frame()), (std::vector<int32_t>{1, 3, 2, 5, 6}));
    EXPECT_EQ(host.tabs.Selected(), 2);
    char last[300] = {};
    GetPrivateProfileStringA("Page", "Last", "", last, sizeof last, ".\\user.ini");
    EXPECT_STREQ(last, ".\\syspage\\qrpage1.qpg");

    ClickTab(1);
    EXPECT_EQ(workspace->Frame()->PagePath(), ".\\syspage\\qrpage0.qpg");
    EXPECT_EQ(Kinds(*workspace->Frame()), (std::vector<int32_t>{7, 8, 9, 10}));
    EXPECT_EQ(host.tabs.Selected(), 1);

    SendMessageW(host.Handle(), WM_COMMAND, ID_PAGE_IMPORT, 0);
    PumpMessages(100);
    EXPECT_EQ(workspace->Frame()->PagePath(), ".\\syspage\\Default.qpg");
    GetPrivateProfileStringA("Page", "Last", "", last, sizeof last, ".\\user.ini");
    EXPECT_STREQ(last, "Default");
    EXPECT_EQ(host.tabs.Selected(), -1);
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

TEST_F(PageTabsTest, TabZeroNamesTheUserPageAndItsTextOpensIt) {
    // A user page named "Mine": a system page's copy with another name.
    std::string bytes;
    DiskPageStore store;
    ASSERT_TRUE(store.Read(".\\syspage\\qrpage1.qpg", bytes));
    bytes.replace(8, 32, std::string("Mine") + std::string(28, '\0'));
    CreateDirectoryA(".\\user\\page", nullptr);
    ASSERT_TRUE(store.Write(".\\user\\page\\qrpage0.qpg", bytes));
    host.workspace = nullptr;
    workspace = std::make_unique<PageWorkspace>(kinds, ".\\user\\", [] { return true; });
    host.workspace = workspace.get();
    workspace->Start(host.Handle(), &host.tabs);
    PumpMessages(100);
    const int position = workspace->Index().Find(".\\user\\page\\qrpage0.qpg") + 1;
    ASSERT_GT(position, 0);

    SendMessageW(host.Handle(), WM_COMMAND, static_cast<WPARAM>(ID_PAGE_IMPORT + position), 0);
    PumpMessages(100);
    ASSERT_EQ(host.tabs.Count(), 3);
    EXPECT_STREQ(host.tabs.Caption(0), L"Mine ");
    EXPECT_EQ(host.tabs.Selected(), 0);
    // The tab set is placed as wide as its tabs.
    RECT placed;
    GetClientRect(host.tabs.Handle(), &placed);
    EXPECT_EQ(placed.right, host.tabs.PreferredWidth());

    // The selected tab drawn from the skin, with tab 0's drop-down mark.
    RECT zero;
    ASSERT_TRUE(host.tabs.ItemRect(0, &zero));
    {
        Rendering shot(host.tabs.Handle());
        const SkinBitmaps& b = CurrentSkin().bitmaps;
        EXPECT_EQ(shot.Pixel(zero.left + 2, 1), BitmapPixel(b.bottomTabSelected.Get(), 0, 1));
        EXPECT_EQ(shot.Pixel(zero.right - 12, (zero.top + zero.bottom) / 2 - 2),
                  CurrentSkin().colours.bottomTabTextSelected);
        RECT one;
        ASSERT_TRUE(host.tabs.ItemRect(1, &one));
        EXPECT_EQ(shot.Pixel(one.left + 2, 20), BitmapPixel(b.bottomTabItem.Get(), 0, 20));
    }

    // Another tab: tab 0 keeps the user page's name, not selected; a click
    // on that name opens the user page again.
    ClickTab(1);
    EXPECT_EQ(workspace->Frame()->PagePath(), ".\\syspage\\qrpage0.qpg");
    EXPECT_STREQ(host.tabs.Caption(0), L"Mine ");
    EXPECT_EQ(host.tabs.Selected(), 1);
    ClickTab(0, 8);
    EXPECT_EQ(workspace->Frame()->PagePath(), ".\\user\\page\\qrpage0.qpg");
    EXPECT_EQ(host.tabs.Selected(), 0);
    EXPECT_EQ(Kinds(*workspace->Frame()), (std::vector<int32_t>{1, 3, 2, 5, 6}));
}
