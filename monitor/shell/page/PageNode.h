#pragma once
// The split tree of a page and its geometry: layout with ratios and minimum
// sizes, split, close, detach counting, the border and bar drags. Plain C++
// with no window: the frame supplies the windows through PageLayoutHooks and
// the tests drive the arithmetic directly.
#include <cstdint>
#include <memory>

class PageWindow;  // opaque here: the tree only carries the pointer

enum PanePosition : int32_t { kPaneLeft = 1, kPaneRight = 2, kPaneTop = 3, kPaneBottom = 4 };

// Minimum pane sizes: side by side (width) and stacked (height).
constexpr int kMinPaneWidth = 100;
constexpr int kMinPaneHeight = 50;

struct PageRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct PageNode {
    PageNode* parent = nullptr;
    std::unique_ptr<PageNode> first;
    std::unique_ptr<PageNode> second;
    PageWindow* window = nullptr;  // a leaf's window, owned by the frame
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 1;
    int32_t height = 1;
    int32_t position = kPaneLeft;
    int32_t detached = 0;
    PageRect detachedRect;
    float ratio = 1.0f;

    bool IsLeaf() const { return !first && !second; }
    bool HasContent() const { return window != nullptr || !IsLeaf(); }
    PageNode* Sibling() const;
    void SetFirst(std::unique_ptr<PageNode> child);
    void SetSecond(std::unique_ptr<PageNode> child);
};

// What the layout asks of the frame.
class PageLayoutHooks {
  public:
    virtual ~PageLayoutHooks() = default;
    // Moves a docked leaf's window to its node rectangle (inset by 2 pixels).
    virtual void PlaceWindow(PageNode& leaf) = 0;
    // Creates a blank window in an empty leaf and stores it in leaf.window.
    virtual void CreateBlankWindow(PageNode& leaf) = 0;
    // A window's leaf changed (its content moved up into the parent node).
    virtual void WindowMoved(PageWindow& window, PageNode& leaf) = 0;
};

// A leaf, or an inner node whose children are all wholly detached.
bool IsWhollyDetached(const PageNode& node);
// Leaves holding a window that is not detached.
int CountDockedWindows(const PageNode& node);

// Computes node's rectangle from its parent's; then its children's. With
// reposition, docked windows are moved; with enforceMinimum, empty leaves are
// sized to the minimum (or removed when there is no room) and get a blank window.
void LayoutNode(PageNode& node, PageLayoutHooks& hooks, bool reposition, bool enforceMinimum);
void LayoutChildren(PageNode& node, PageLayoutHooks& hooks, bool reposition, bool enforceMinimum);
// The whole page in a client area of the given size.
void LayoutPage(PageNode& root, int clientWidth, int clientHeight, PageLayoutHooks& hooks,
                bool reposition = true, bool enforceMinimum = true);

// The parent takes over the content (window or children, detached state) of
// the given child's sibling; both children are freed. Used by close and by
// the removal of an empty pane without room.
void PromoteSibling(PageNode& parent, const PageNode& leaving, PageLayoutHooks& hooks);

enum class SplitKind { kTopBottom, kLeftRight };
// Top/bottom needs 100 pixels of height, left/right 200 of width.
bool CanSplit(const PageNode& leaf, SplitKind kind);
// Turns the leaf into an inner node: the old content in the top (left) child,
// a new empty leaf in the bottom (right) child, which is returned.
PageNode& SplitLeaf(PageNode& leaf, SplitKind kind, PageLayoutHooks& hooks);

// Closes a leaf: false when it is the only pane. The leaf's window is not
// touched (the frame destroys it); the parent takes the sibling's content.
bool CloseLeaf(PageNode& leaf, PageLayoutHooks& hooks);

// Edges of split bars and of the page border.
enum class PageEdge { kNone, kLeft, kRight, kTop, kBottom };
struct PageHit {
    PageNode* node = nullptr;
    PageEdge edge = PageEdge::kNone;
};
// Depth first, a node before its first and then its second child.
PageHit HitTestEdge(PageNode& root, int x, int y);
bool IsVerticalEdge(PageEdge edge);  // left or right: the bar moves horizontally

// Panes side by side along the direction of a drag (horizontal for left and
// right edges): 1 for a leaf with a docked window, the sum for a split along
// the direction, the larger for a split across it.
int PaneCount(const PageNode& node, bool horizontal);

// Moves the dragged edge by delta pixels. On the page border (the root) an
// inward drag inserts a new empty pane along the border and the hit becomes
// that pane's inner edge. Between siblings the sizes change, neither below
// its minimum. Returns whether the tree changed; the caller lays it out.
bool DragEdge(PageNode& root, PageHit& hit, int delta);
