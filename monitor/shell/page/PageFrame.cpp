/*
 * Hosts a page in a modeless dialog: a tree of PageNode whose leaves hold PageWindows, built from
 * a page file or as one blank window, laid out to the client area and written back through
 * Describe. windows owns each PageWindow, order lists the live ones in creation order and active
 * names the highlighted one; removals go through DestroyPageWindow, which updates all three.
 * Windows ask for splits, detaching, closing and kind changes by posting messages whose lParam is
 * the window pointer, honoured only while Known finds that pointer. Notices from the main window
 * reach the windows through Forward, newest window first.
 */
#include "shell/page/PageFrame.h"

#include <windowsx.h>

#include <algorithm>

#include "WindowMessages.h"
#include "model/OperationLog.h"
#include "res/resource.h"
#include "shell/page/ContractSelection.h"
#include "shell/page/PageIndex.h"
#include "shell/skin/Skin.h"

namespace {

// Added when a window floats and removed again when it docks, so both directions use the same set.
constexpr DWORD kFloatingStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

void FrameOnce(HDC dc, const RECT& rect, COLORREF colour) {
    const Brush brush(CreateSolidBrush(colour));
    FrameRect(dc, &rect, brush.Get());
}

}  // namespace

// autoSave is asked at each saving close; when it is empty or returns false the page is not
// written.
PageFrame::PageFrame(const WindowKindTable& kinds, PageStore& store, std::function<bool()> autoSave)
    : kinds(kinds), store(store), autoSave(std::move(autoSave)) {}

PageFrame::~PageFrame() {
    // Every window is destroyed without saving while the frame dialog still exists.
    CloseAll(false);
    Dialog::Close();  // before the workspace goes
}

bool PageFrame::Create(HWND mainWindow, PageOpenMode mode, const std::string& path) {
    // OnInitDialog reads both, so they are set before the dialog is created.
    openMode = mode;
    pagePath = path;
    return CreateModeless(GetModuleHandleW(nullptr), IDD_PAGEFRAME, mainWindow);
}

bool PageFrame::OnInitDialog() {
    SetWindowTextW(hwnd, L"MvFrame");
    RECT client;
    GetClientRect(hwnd, &client);
    clientWidth = client.right;
    clientHeight = client.bottom;
    // The root is a holder whose first child is the page's top node; ShowPage and Describe use the
    // same shape.
    root = std::make_unique<PageNode>();
    if (openMode == PageOpenMode::kBlank) {
        root->SetFirst(std::make_unique<PageNode>());
        CreateBlankWindow(*root->first);
        LayoutAll();
        Activate(order.empty() ? nullptr : order.front());
    } else {
        // The default page is read when asked for or when no path was given.
        ReadPage(openMode == PageOpenMode::kDefaultPage || pagePath.empty() ? kDefaultPagePath
                                                                            : pagePath);
    }
    return false;
}

bool PageFrame::OnCommand(int id, int /*code*/, HWND /*control*/) {
    // Enter and Esc reach the dialog as IDOK and IDCANCEL; they are claimed here and do nothing.
    return id == IDOK || id == IDCANCEL;
}

bool PageFrame::HasBlankWindow() const {
    // Kind 0 is the blank window.
    return std::any_of(order.begin(), order.end(),
                       [](const PageWindow* window) { return window->Kind() == 0; });
}

PageWindow* PageFrame::MakeWindow(PageNode& leaf, const WindowSettings& stored) {
    WindowSettings settings = stored;
    // A stored kind outside 1..10 becomes 0; a kind without a maker, or whose maker returns null,
    // gets a plain PageWindow.
    settings.kind = ShownWindowKind(stored.kind);
    std::unique_ptr<PageWindow> window;
    if (kinds.makers[settings.kind]) {
        window = kinds.makers[settings.kind](*this, leaf, settings);
    }
    if (!window) {
        window = std::make_unique<PageWindow>(*this, leaf, settings);
    }
    PageWindow* made = window.get();
    // The window is registered and bound to its leaf before Create; on a failed Create it is
    // unbound and destroyed again, so the caller gets null and the leaf has no window.
    windows.push_back(std::move(window));
    order.push_back(made);
    leaf.window = made;
    if (!made->Create()) {
        leaf.window = nullptr;
        DestroyPageWindow(made);
        return nullptr;
    }
    return made;
}

PageWindow* PageFrame::Known(LPARAM value) const {
    // A request may arrive after its window is gone: only live windows count.
    for (PageWindow* window : order) {
        // Compares pointer values only; no pointer is used before it matches a live window.
        if (reinterpret_cast<LPARAM>(window) == value) {
            return window;
        }
    }
    return nullptr;
}

void PageFrame::DestroyPageWindow(PageWindow* window) {
    if (active == window) {
        active = nullptr;
    }
    // Removed from order first, so Known no longer finds the window while its WM_CLOSE is handled.
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        if (it->get() == window) {
            // Taken out of windows before the close message is sent and deleted after it.
            std::unique_ptr<PageWindow> owned = std::move(*it);
            windows.erase(it);
            if (owned->Handle() != nullptr) {
                SendMessageW(owned->Handle(), WM_CLOSE, 0, 0);
            }
            owned.reset();
            break;
        }
    }
    // Requests still queued that name this window are dropped.
    ForgetRequestsOf(window);
}

void PageFrame::ForgetRequestsOf(const PageWindow* window) {
    if (hwnd == nullptr) {
        return;  // no queue of the frame's to look at
    }
    std::vector<MSG> kept;
    MSG message;
    // Takes every request in the frame's range out of its queue and reposts those naming another
    // window, in their old order at the end of the queue; with nullptr all are dropped.
    while (PeekMessageW(&message, hwnd, kFrameSplitTopBottom,
                        kFrameChangeKindBase + kLastWindowKind, PM_REMOVE)) {
        if (window != nullptr && message.lParam != reinterpret_cast<LPARAM>(window)) {
            kept.push_back(message);
        }
    }
    for (const MSG& request : kept) {
        PostMessageW(hwnd, request.message, request.wParam, request.lParam);
    }
}

void PageFrame::PlaceWindow(PageNode& leaf) {
    PageWindow* window = leaf.window;
    if (window == nullptr || window->Handle() == nullptr) {
        return;
    }
    // The 2-pixel inset leaves room for the two one-pixel frames Paint draws: a leaf at 0,0 of 200
    // by 100 places its window at 2,2 with 196 by 96.
    SetWindowPos(window->Handle(), nullptr, leaf.x + 2, leaf.y + 2, leaf.width - 4, leaf.height - 4,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The first placement tells the window it has been laid out.
    if (!window->IsLaidOut()) {
        PostMessageW(window->Handle(), kWindowLaidOut, 0, 0);
    }
}

void PageFrame::CreateBlankWindow(PageNode& leaf) {
    MakeWindow(leaf, WindowSettings());
}

void PageFrame::WindowMoved(PageWindow& window, PageNode& leaf) {
    // Rebinds the window to the node that now holds it.
    window.SetNode(leaf);
}

void PageFrame::LayoutAll() {
    if (root) {
        // The whole tree is sized to the client area recorded at initialisation and on WM_SIZE.
        LayoutPage(*root, clientWidth, clientHeight, *this);
    }
}

void PageFrame::RepaintBorders() {
    if (hwnd != nullptr) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
}

void PageFrame::UpdateOtherWindows(PageWindow* except) {
    for (PageWindow* window : order) {
        if (window != except && window->Handle() != nullptr) {
            UpdateWindow(window->Handle());
        }
    }
}

void PageFrame::WindowLaidOut(PageWindow* window) {
    // After a window's first layout the borders and the other windows are painted at once.
    RepaintBorders();
    UpdateOtherWindows(window);
}

void PageFrame::Activate(PageWindow* window) {
    // Null and the window already active are ignored.
    if (window == nullptr || window == active) {
        return;
    }
    if (active != nullptr) {
        active->SetActive(false);
    }
    active = window;
    window->SetActive(true);
    // The frame is repainted so Paint draws the borders in the active colours.
    InvalidateRect(hwnd, nullptr, TRUE);
    // Shown without taking activation.
    ShowWindow(window->Handle(), SW_SHOWNA);
    // A click on one of its controls keeps the focus there.
    HWND focus = GetFocus();
    if (focus != window->Handle() && !IsChild(window->Handle(), focus)) {
        SetFocus(window->Handle());
    }
}

void PageFrame::ShowDetached(bool shown) {
    for (PageWindow* window : order) {
        // Only floating windows; docked ones are children of the frame.
        if (window->Node().detached && window->Handle() != nullptr) {
            ShowWindow(window->Handle(), shown ? SW_SHOWNA : SW_HIDE);
        }
    }
}

void PageFrame::Split(PageWindow& window, SplitKind kind) {
    PageNode& leaf = window.Node();
    // CanSplit refuses when the panes would get too small; the user sees an error box and the tree
    // is unchanged.
    if (!CanSplit(leaf, kind)) {
        MessageBoxW(GetAncestor(hwnd, GA_ROOT), L"已有窗口太小，无法切分。  ", L"提示",
                    MB_OK | MB_ICONERROR | MB_TOPMOST);
        return;
    }
    // The new leaf gets a blank window, and the window that asked becomes active.
    PageNode& added = SplitLeaf(leaf, kind, *this);
    MakeWindow(added, WindowSettings());
    if (active != &window) {
        Activate(&window);
    }
    LayoutNode(leaf, *this, true, true);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PageFrame::Close(PageWindow& window) {
    PageNode& leaf = window.Node();
    if (!CloseLeaf(leaf, *this)) {
        return;  // the only pane of the page
    }
    // The leaf is freed (its parent took the sibling's content): until it is
    // destroyed the window points at the root, which is never detached.
    window.SetNode(*root);
    if (active == &window) {
        active = nullptr;
        // The first other live window in creation order takes over.
        for (PageWindow* other : order) {
            if (other != &window) {
                Activate(other);
                break;
            }
        }
    }
    // Destroyed only after the tree has dropped its leaf; the whole page is then laid out again.
    DestroyPageWindow(&window);
    LayoutAll();
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PageFrame::DetachOrDock(PageWindow& window, const PageRect* rect) {
    PageNode& leaf = window.Node();
    HWND handle = window.Handle();
    if (!leaf.detached) {
        // Without a given rectangle the last docked pane stays docked.
        if (rect == nullptr && CountDockedWindows(*root) < 2) {
            return;
        }
        RECT place;
        if (rect != nullptr) {
            place = {rect->left, rect->top, rect->right, rect->bottom};
        } else {
            GetWindowRect(handle, &place);
            // The window's own rectangle grown by 4 pixels on the sides and bottom and 22 on top:
            // a window at 100,100 to 300,200 floats at 96,78 to 304,204.
            place = {place.left - 4, place.top - 22, place.right + 4, place.bottom + 4};
        }
        leaf.detached = 1;
        const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
        // The child style is swapped for a floating frame and the parent dropped, so the window
        // becomes top-level and is kept above other windows.
        SetWindowLongPtrW(handle, GWL_STYLE, (style & ~WS_CHILD) | kFloatingStyles);
        SetWindowLongPtrW(handle, GWL_EXSTYLE,
                          GetWindowLongPtrW(handle, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
        SetParent(handle, nullptr);
        SetWindowPos(handle, HWND_TOPMOST, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    } else {
        leaf.detached = 0;
        // Docking reverses each step: no longer topmost, child style again, parented to the frame,
        // frame recomputed.
        SetWindowPos(handle, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
        SetWindowLongPtrW(handle, GWL_STYLE, (style & ~kFloatingStyles) | WS_CHILD);
        SetWindowLongPtrW(handle, GWL_EXSTYLE,
                          GetWindowLongPtrW(handle, GWL_EXSTYLE) & ~WS_EX_TOOLWINDOW);
        SetParent(handle, hwnd);
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    }
    // The page is laid out again after either move.
    LayoutAll();
    // The page and the moved window with all their children: a window that
    // changed its parent is not repainted by the moves alone.
    const UINT repaint = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
    RedrawWindow(hwnd, nullptr, nullptr, repaint);
    RedrawWindow(handle, nullptr, nullptr, repaint);
}

void PageFrame::ChangeKind(PageWindow& window, int32_t kind) {
    if (window.Kind() == kind) {
        return;
    }
    PageNode& leaf = window.Node();
    // The new window starts from default settings of the new kind; only its sequence is carried
    // over.
    WindowSettings settings;
    settings.kind = kind;
    const bool wasActive = active == &window;
    // MakeWindow points the leaf at the new window; when it fails the leaf is pointed back at the
    // old one, which stays.
    PageWindow* made = MakeWindow(leaf, settings);
    if (made == nullptr) {
        leaf.window = &window;
        return;
    }
    made->TakeSequence(window.Sequence());
    if (wasActive) {
        active = nullptr;
        window.SetActive(false);
        Activate(made);
    }
    LayoutNode(leaf, *this, true, true);
    // The old window goes only after the new one is laid out in its place; then the top-level
    // window holding the frame is activated.
    DestroyPageWindow(&window);
    SetActiveWindow(GetAncestor(hwnd, GA_ROOT));
}

void PageFrame::BuildNode(const PageFileNode& stored, PageNode& node) {
    node.position = stored.position;
    node.ratio = stored.ratio;
    node.detached = stored.detached;
    node.detachedRect = stored.detachedRect;
    if (node.parent != nullptr) {
        LayoutNode(node, *this, false, false);  // the rectangle, so windows open in place
    }
    // A stored leaf gets a window, and any children it has are ignored.
    if (stored.leaf) {
        MakeWindow(node, stored.settings);
        return;
    }
    if (stored.first) {
        node.SetFirst(std::make_unique<PageNode>());
        BuildNode(*stored.first, *node.first);
    }
    if (stored.second) {
        node.SetSecond(std::make_unique<PageNode>());
        BuildNode(*stored.second, *node.second);
    }
}

bool PageFrame::ReadPage(const std::string& path) {
    std::string bytes;
    PageFileContent content;
    // A missing file or any parse error falls back to a single window in ShowPage.
    const bool ok = store.Read(path, bytes) && ParsePage(bytes, content) == PageFileError::kNone;
    ShowPage(path, ok ? &content.top : nullptr);
    return ok;
}

void PageFrame::ShowPage(const std::string& path, const PageFileNode* top) {
    // The previous page closes without saving.
    CloseAll(false);
    root = std::make_unique<PageNode>();
    // Sized before building so BuildNode can lay out each node as it is made.
    root->width = clientWidth;
    root->height = clientHeight;
    pagePath = path;
    root->SetFirst(std::make_unique<PageNode>());
    if (top != nullptr) {
        BuildNode(*top, *root->first);
    } else {
        // The fallback page is marked with kDefaultPageMark instead of the path read and holds one
        // window of kind 1.
        pagePath = kDefaultPageMark;
        WindowSettings quotes;
        quotes.kind = 1;
        MakeWindow(*root->first, quotes);
    }
    if (!order.empty()) {
        Activate(order.front());
    }
    LayoutAll();
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PageFrame::DescribeNode(PageNode& node, PageFileNode& stored) {
    stored.position = node.position;
    stored.ratio = node.ratio;
    if (node.window != nullptr) {
        // A node holding a window is stored as a leaf; the window is asked to save its layout to
        // the node before the node's fields are copied.
        node.window->SaveLayoutToNode();
        stored.leaf = true;
        stored.detached = node.detached;
        stored.detachedRect = node.detachedRect;
        stored.settings = node.window->Settings();
        return;
    }
    if (node.first) {
        stored.first = std::make_unique<PageFileNode>();
        DescribeNode(*node.first, *stored.first);
    }
    if (node.second) {
        stored.second = std::make_unique<PageFileNode>();
        DescribeNode(*node.second, *stored.second);
    }
}

PageFileNode PageFrame::Describe() {
    // With no page the result is an inner node without children.
    PageFileNode top;
    if (root && root->first) {
        DescribeNode(*root->first, top);
    }
    return top;
}

bool PageFrame::WriteInPlace() {
    std::string existing;
    // Only an existing file other than the default page is updated; its 64 head bytes after the
    // magic are kept.
    if (pagePath.empty() || IsDefaultPagePath(pagePath) || !store.Read(pagePath, existing)) {
        return false;
    }
    return store.Write(pagePath, UpdatePageFile(existing, Describe()));
}

bool PageFrame::WriteNew(const std::string& path, const std::string& name) {
    // Written in 03 with this name and path; the frame takes the new path only after the write
    // succeeds.
    if (!store.Write(path, BuildPageFile(name, path, Describe()))) {
        return false;
    }
    pagePath = path;
    return true;
}

void PageFrame::CloseAll(bool allowSave) {
    // Saves only when allowed, when the callback exists and agrees, and when a page exists.
    if (allowSave && autoSave && autoSave() && root) {
        WriteInPlace();
    }
    while (!order.empty()) {
        // From the back, each removal shrinking order.
        DestroyPageWindow(order.back());
    }
    // Then every pending request is dropped, whichever window it named.
    ForgetRequestsOf(nullptr);
    active = nullptr;
    root.reset();
}

void PageFrame::Rebuild(int code) {
    // Code 29 must come before code 30: it keeps a description of the page, closes it with saving
    // and stops redrawing; 30 rebuilds from that description, or rereads the page file when there
    // was none, and redraws.
    if (code == 29) {
        // With no windows nothing is kept, so code 30 reads the page file or the default page.
        rebuildFrom = order.empty() ? nullptr : std::make_unique<PageFileNode>(Describe());
        CloseAll(true);
        SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    } else if (code == 30) {
        if (rebuildFrom != nullptr) {
            // The page keeps its path: a new page stays without a file.
            const std::string path = pagePath;
            ShowPage(path, rebuildFrom.get());
            rebuildFrom.reset();
        } else {
            ReadPage(pagePath.empty() ? std::string(kDefaultPagePath) : pagePath);
        }
        SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void PageFrame::Forward(int code, int argument, LPARAM data) {
    // Records come as pointers and indices as -1 or a position; the windows
    // get them typed. A notice whose record is missing reaches no window.
    const int index = static_cast<int>(data);
    const bool recordMissing =
        data == 0 && (code == kNotifyOperationLogged || code == kNotifyQuote ||
                      code == kNotifyContractSelected || code == kNotifyMaxVolume);
    if (recordMissing) {
        return;
    }
    // A copy, newest window first, so windows closed by an earlier handler do not disturb the
    // walk.
    const std::vector<PageWindow*> targets(order.rbegin(), order.rend());
    for (PageWindow* window : targets) {
        if (Known(reinterpret_cast<LPARAM>(window)) == nullptr) {
            continue;  // closed by an earlier window's handling
        }
        switch (code) {
            case kNotifyQuoteGroup:
                window->OnQuoteGroupChanged(index);
                break;
            case kNotifyOrders:
                window->OnOrdersChanged(index);
                break;
            case kNotifyTrades:
                window->OnTradesChanged(index);
                break;
            case kNotifyPositions:
                window->OnPositionsChanged(argument, index);
                break;
            case kNotifySubAccount:
                window->OnSubAccountChanged(argument, data);
                break;
            case kNotifyMainAccount:
                window->OnMainAccountChanged(argument, data);
                break;
            case kNotifySelection:
                window->OnAccountSelected();
                break;
            case kNotifyOperationLogged:
                window->OnOperationLogged(*reinterpret_cast<const OperationLogEntry*>(data));
                break;
            case kNotifyRiskRecord:
                window->OnRiskRecordAdded(index);
                break;
            case kNotifyLocatePosition:
                // The window that asked to locate a position is passed in data and is not told.
                if (reinterpret_cast<LPARAM>(window) != data) {
                    window->OnLocatePosition(argument);
                }
                break;
            case kNotifyQuote:
                window->OnQuoteChanged(argument, *reinterpret_cast<const ContractRecord*>(data));
                break;
            case kNotifyContractSelected:
                window->OnContractSelected(*reinterpret_cast<const ContractSelection*>(data));
                break;
            case kNotifyMaxVolume:
                window->OnMaxVolumeAnswer(*reinterpret_cast<const MaxVolumeEvent*>(data));
                break;
            case kNotifyRatesComplete:
                window->OnOpenableChanged();
                break;
            case kNotifyAutoOpenClose:
                window->OnAutoOpenCloseChanged(argument != 0, data);
                break;
            case kNotifyExchangeClock:
                window->OnClockTick(index);
                break;
            case kNotifySelectSubAccount:
                window->OnSelectSubAccount(index);
                break;
            // An unknown code ends the walk at its first window, so no window is told.
            default:
                return;
        }
    }
}

void PageFrame::CollectSubscriptions(SubscriptionEntry* list, int* count, int max) {
    const std::vector<PageWindow*> targets(order.rbegin(), order.rend());
    for (PageWindow* window : targets) {
        // Stops once count reaches max; each window gets the same list and count to append to.
        if (*count >= max) {
            break;
        }
        window->CollectSubscriptions(list, count, max);
    }
}

void PageFrame::Paint(HDC dc) {
    const SkinColours& colours = CurrentSkin().colours;
    // The whole client is filled with the splitter colour first, so gaps between panes show as
    // splitters.
    RECT client = {0, 0, clientWidth, clientHeight};
    const Brush fill(CreateSolidBrush(colours.splitter));
    FillRect(dc, &client, fill.Get());
    for (PageWindow* window : order) {
        const PageNode& leaf = window->Node();
        if (leaf.detached) {
            continue;
        }
        RECT outer = {leaf.x, leaf.y, leaf.x + leaf.width, leaf.y + leaf.height};
        // Two one-pixel frames around each docked window, both in the active colour for the active
        // window.
        RECT inner = {outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
        if (window == active) {
            FrameOnce(dc, outer, colours.activeSubWndBorder);
            FrameOnce(dc, inner, colours.activeSubWndBorder);
        } else {
            FrameOnce(dc, outer, colours.subWndBorder);
            FrameOnce(dc, inner, colours.subWndBorderInner);
        }
    }
}

int PageFrame::EdgePosition() const {
    // Valid only while drag.node is set; returns the dragged edge's coordinate in the current
    // layout.
    const PageNode& node = *drag.node;
    switch (drag.edge) {
        case PageEdge::kLeft:
            return node.x;
        case PageEdge::kRight:
            return node.x + node.width;
        case PageEdge::kTop:
            return node.y;
        default:
            return node.y + node.height;
    }
}

void PageFrame::InvertDragLine() {
    // The frame clips its children while painting; the line is drawn over them.
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~WS_CLIPCHILDREN);
    HDC dc = GetDCEx(hwnd, nullptr, DCX_CACHE);
    // DSTINVERT done twice restores the pixels, so lineShown tells whether the line is on screen
    // now.
    PatBlt(dc, line.left, line.top, line.right - line.left, line.bottom - line.top, DSTINVERT);
    ReleaseDC(hwnd, dc);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    lineShown = !lineShown;
}

void PageFrame::OnMouse(UINT message, int x, int y) {
    if (!root) {
        return;
    }
    if (message == WM_LBUTTONDOWN) {
        // A press that hits no edge starts no drag.
        drag = HitTestEdge(*root, x, y);
        if (drag.node == nullptr) {
            return;
        }
        dragging = true;
        SetCapture(hwnd);
    }
    if (!dragging) {
        const PageHit hit = HitTestEdge(*root, x, y);
        // Without a drag a move only sets the cursor: east-west on a vertical edge, north-south on
        // a horizontal one.
        LPCWSTR cursor = hit.node == nullptr        ? IDC_ARROW
                         : IsVerticalEdge(hit.edge) ? IDC_SIZEWE
                                                    : IDC_SIZENS;
        SetCursor(LoadCursorW(nullptr, cursor));
        return;
    }
    // The old line is erased before anything moves.
    if (lineShown) {
        InvertDragLine();
    }
    const bool horizontal = IsVerticalEdge(drag.edge);
    if (message == WM_MOUSEMOVE) {
        // The mouse's distance from the edge as laid out now: with the edge at x = 300 and the
        // mouse at 310, delta is 10. The layout is redone only when DragEdge accepts it.
        const int delta = (horizontal ? x : y) - EdgePosition();
        if (DragEdge(*root, drag, delta)) {
            LayoutPage(*root, clientWidth, clientHeight, *this, false, false);
        }
    }
    // Ending the drag leaves no line, since the old one was erased above.
    if (message == WM_LBUTTONUP || message == WM_CAPTURECHANGED) {
        dragging = false;
        drag = PageHit();
        // When another window has taken capture it is not released again.
        if (message == WM_LBUTTONUP) {
            ReleaseCapture();
        }
        LayoutAll();
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    const int at = EdgePosition();
    const PageNode& node = *drag.node;
    line = horizontal ? RECT{at - 1, node.y, at + 2, node.y + node.height}
                      : RECT{node.x, at - 1, node.x + node.width, at + 2};
    InvertDragLine();
}

bool PageFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    // The whole request range except kWindowLaidOut, which falls inside it; a request for a window
    // no longer known is claimed and dropped.
    if (message >= kFrameSplitTopBottom && message <= kFrameChangeKindBase + kLastWindowKind &&
        message != kWindowLaidOut) {
        PageWindow* window = Known(lParam);
        if (window != nullptr) {
            switch (message) {
                case kFrameSplitTopBottom:
                    Split(*window, SplitKind::kTopBottom);
                    break;
                case kFrameSplitLeftRight:
                    Split(*window, SplitKind::kLeftRight);
                    break;
                case kFrameDetachOrDock:
                    DetachOrDock(*window, reinterpret_cast<const PageRect*>(wParam));
                    break;
                case kFrameCloseWindow:
                    Close(*window);
                    break;
                default:
                    // Any other message in the range asks for kind message minus
                    // kFrameChangeKindBase: base + 3 gives kind 3.
                    ChangeKind(*window, static_cast<int32_t>(message - kFrameChangeKindBase));
                    break;
            }
        }
        *result = TRUE;
        return true;
    }
    switch (message) {
        case WM_SIZE:
            clientWidth = LOWORD(lParam);
            clientHeight = HIWORD(lParam);
            LayoutAll();
            InvalidateRect(hwnd, nullptr, TRUE);
            *result = TRUE;
            return true;
        case WM_ERASEBKGND:
            *result = TRUE;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            Paint(dc);
            EndPaint(hwnd, &paint);
            *result = TRUE;
            return true;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            *result = TRUE;
            return true;
        case WM_SETCURSOR:
            // Only over the frame's own client area; elsewhere the default handling sets the
            // cursor.
            if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd) {
                *result = TRUE;  // the mouse move sets it
                return true;
            }
            return false;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            OnMouse(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            *result = TRUE;
            return true;
        case WM_CAPTURECHANGED:
            // lParam is the window taking capture; only losing it to another window ends the drag,
            // and default handling still runs.
            if (dragging && reinterpret_cast<HWND>(lParam) != hwnd) {
                OnMouse(message, 0, 0);
            }
            return false;
        case WM_CLOSE:
            // Closes every window with the chance to save; the frame itself stays.
            CloseAll(true);
            *result = TRUE;
            return true;
        default:
            return Dialog::OnMessage(message, wParam, lParam, result);
    }
}
