#pragma once
// The page: a child dialog of the main window holding the split tree and its
// windows. It acts on the windows' posted requests (split, close, detach or
// dock, kind change), lays the tree out, paints the pane borders, lets the
// user drag the bars and the page border, and reads and writes its page file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/page/PageFile.h"
#include "shell/page/PageHost.h"
#include "shell/page/PageNode.h"
#include "shell/page/PageStore.h"
#include "shell/page/PageWindow.h"
#include "shell/page/WindowKinds.h"
#include "shell/win/Dialog.h"

struct SubscriptionEntry;

enum class PageOpenMode { kLastPage = 0, kBlank = 1, kDefaultPage = 2 };

class PageFrame : public Dialog, public PageLayoutHooks, public PageHost {
  public:
    // autoSave tells whether closing the page saves it in place.
    PageFrame(const WindowKindTable& kinds, PageStore& store, std::function<bool()> autoSave);
    ~PageFrame() override;

    // Creates the frame in the main window and opens its content: one blank
    // window, or the page file (pagePath, else the default page).
    bool Create(HWND mainWindow, PageOpenMode mode, const std::string& pagePath);

    const std::string& PagePath() const { return pagePath; }
    void SetPagePath(const std::string& path) { pagePath = path; }
    const std::vector<PageWindow*>& Windows() const { return order; }
    PageWindow* ActiveWindow() const { return active; }
    PageNode& Root() { return *root; }
    bool HasBlankWindow() const;

    // Reads a page file into the frame (windows built, first one active, full
    // layout). A file that cannot be read opens as "Default" with one quotes window.
    bool ReadPage(const std::string& path);
    // The same with a stored tree instead of a file's (path is the page's own).
    void ShowPage(const std::string& path, const PageFileNode* top);
    // The tree as stored, after every window saved its layout into its node.
    PageFileNode Describe();
    // In place: the file must exist; the 64 bytes at offset 8 are kept.
    bool WriteInPlace();
    // A new (or truncated) file with the given name; the page takes its path.
    bool WriteNew(const std::string& path, const std::string& name);
    // Closes every window (saving first when autoSave says so) and frees the tree.
    void CloseAll(bool allowSave = true);
    // KernelNotify 29 (empty the page) and 30 (build it again). The page comes
    // back as it was before 29, splits and floating windows the user has not
    // saved included (a new page has no file to read them from); only a page
    // that held no window is read from its file.
    void Rebuild(int code);
    // Forwards a kernel notification to the windows, last created first.
    void Forward(int code, int argument, LPARAM data);
    // KernelNotify 27: every window, last created first, appends the
    // subscription entries of its contracts while count < max.
    void CollectSubscriptions(SubscriptionEntry* list, int* count, int max);

    HWND Handle() const override { return Dialog::Handle(); }
    void Activate(PageWindow* window) override;
    void WindowLaidOut(PageWindow* window) override;
    // Hides the floating windows (while the program is locked) or shows them again.
    void ShowDetached(bool shown);
    void LayoutAll();
    void RepaintBorders();
    void UpdateOtherWindows(PageWindow* except);

    // PageLayoutHooks
    void PlaceWindow(PageNode& leaf) override;
    void CreateBlankWindow(PageNode& leaf) override;
    void WindowMoved(PageWindow& window, PageNode& leaf) override;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

  private:
    PageWindow* MakeWindow(PageNode& leaf, const WindowSettings& settings);
    PageWindow* Known(LPARAM window) const;
    void DestroyPageWindow(PageWindow* window);
    // Drops the requests still queued from a window that is gone (from every
    // window when null): a new window may be made at the same address, and a
    // stale split, close or detach must not reach it.
    void ForgetRequestsOf(const PageWindow* window);
    void BuildNode(const PageFileNode& stored, PageNode& node);
    void DescribeNode(PageNode& node, PageFileNode& stored);
    void Split(PageWindow& window, SplitKind kind);
    void Close(PageWindow& window);
    void DetachOrDock(PageWindow& window, const PageRect* rect);
    void ChangeKind(PageWindow& window, int32_t kind);
    void Paint(HDC dc);
    void OnMouse(UINT message, int x, int y);
    void InvertDragLine();
    int EdgePosition() const;

    const WindowKindTable& kinds;
    PageStore& store;
    std::function<bool()> autoSave;
    std::unique_ptr<PageNode> root;
    std::vector<std::unique_ptr<PageWindow>> windows;
    std::vector<PageWindow*> order;  // creation order
    PageWindow* active = nullptr;
    PageOpenMode openMode = PageOpenMode::kLastPage;
    std::string pagePath;
    // The page as it stood when a rebuild emptied it.
    std::unique_ptr<PageFileNode> rebuildFrom;
    int clientWidth = 0;
    int clientHeight = 0;
    PageHit drag;
    bool dragging = false;
    bool lineShown = false;
    RECT line = {};
};
