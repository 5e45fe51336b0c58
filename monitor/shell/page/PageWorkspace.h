#pragma once
// The main window's pages: the current page frame, the page list, the page
// commands of the menu, the "导入页面 (&I)" submenu and the page tabs. The
// main window hands its commands, tab notifications and kernel notifications
// here and places the frame.
#include <functional>
#include <memory>
#include <string>

#include "shell/page/PageFrame.h"
#include "shell/page/PageIndex.h"
#include "shell/page/PageStore.h"
#include "shell/page/WindowKinds.h"

class QorTabSet;

constexpr int kPageOpenFirst = 32781;  // open page k: 32780 + k
constexpr int kPageOpenLast = 32980;

class PageWorkspace {
  public:
    PageWorkspace(const WindowKindTable& kinds, std::string userRoot,
                  std::function<bool()> autoSavePages);
    ~PageWorkspace();

    // Loads the page list and opens the last page in the main window; the
    // page tabs are the main window's tab set (bottom style).
    void Start(HWND mainWindow, QorTabSet* tabs);
    HWND FrameHandle() const;
    PageFrame* Frame() const { return frame.get(); }
    const PageIndex& Index() const { return index; }

    // A page command (new, save, save as, manager, default page, open page k).
    bool OnCommand(int id);
    // The page tabs' notifications: another tab selected (-551) or the
    // selected tab clicked again (-552).
    bool OnTabNotify(const NMHDR& header);
    // Kernel notifications for the page's windows (29 and 30 rebuild the page).
    void OnKernelNotify(int code, int argument, LPARAM data);
    // KernelNotify 27: the page's windows append their contracts.
    void CollectSubscriptions(SubscriptionEntry* list, int* count, int max);
    // The frame closes, saving the page when pages are saved automatically.
    void Shutdown();

    void RebuildTabs();
    // Rebuilds the "导入页面 (&I)" submenu; checked = list position (1-based),
    // 0 none, -1 the page named by [Page] Last.
    void RebuildImportMenu(int checked);

  private:
    bool ReplaceFrame(PageOpenMode mode, const std::string& path);
    bool AskToSaveUnsaved();
    bool RefuseBlankWindows();
    void SaveInPlace();
    void SaveAs();
    void Manage();
    void OpenDefault();
    void OpenPage(int k);
    void ShowUserPageMenu();
    std::string LastPage() const;
    void SetLastPage(const std::string& path);
    bool IsUserPage(const std::string& path) const;

    const WindowKindTable& kinds;
    std::string userRoot;
    std::function<bool()> autoSavePages;
    DiskPageStore store;
    PageIndex index;
    std::unique_ptr<PageFrame> frame;
    HWND mainWindow = nullptr;
    QorTabSet* tabs = nullptr;
    std::wstring tabZeroText;
};
