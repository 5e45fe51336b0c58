// Geometry of a page's split tree: layout, split, close, detach and drags.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "shell/page/PageNode.h"

namespace {

// Stands in for the frame: windows are distinct addresses never dereferenced.
class FakeFrame : public PageLayoutHooks {
  public:
    // Each call hands out the address of a further byte in slots, so up to 64 distinct fake
    // windows exist.
    PageWindow* NewWindow() { return reinterpret_cast<PageWindow*>(&slots[created++]); }
    // The leaf's rectangle is copied at the call, so placed holds the last geometry each window
    // was given.
    void PlaceWindow(PageNode& leaf) override { placed[leaf.window] = leaf; }
    // Layout calls this for a leaf without a window; blanks counts the calls, so tests can tell
    // whether layout created one.
    void CreateBlankWindow(PageNode& leaf) override {
        leaf.window = NewWindow();
        ++blanks;
    }
    // homes records which leaf a window was last reported to live in.
    void WindowMoved(PageWindow& window, PageNode& leaf) override { homes[&window] = &leaf; }

    // Rect copies the four numbers, so a stored placement does not point into the tree.
    struct Rect {
        int x, y, width, height;
        Rect() = default;
        Rect(const PageNode& n) : x(n.x), y(n.y), width(n.width), height(n.height) {}
    };
    char slots[64] = {};
    int created = 0;
    int blanks = 0;
    std::map<PageWindow*, Rect> placed;
    std::map<PageWindow*, PageNode*> homes;
};

// Sets up a root whose single child leaf holds the first window, laid out at the given size; Top
// is that child.
struct Page {
    FakeFrame frame;
    PageNode root;
    PageWindow* first = nullptr;

    Page(int width, int height) {
        root.SetFirst(std::make_unique<PageNode>());
        first = frame.NewWindow();
        root.first->window = first;
        LayoutPage(root, width, height, frame);
    }
    PageNode& Top() { return *root.first; }
    // SplitLeaf turns the leaf into a container and returns the new pane. A window is given to it
    // before layout, so layout never needs a blank one.
    PageNode& Split(PageNode& leaf, SplitKind kind) {
        PageNode& added = SplitLeaf(leaf, kind, frame);
        added.window = frame.NewWindow();
        LayoutNode(leaf, frame, true, true);
        return added;
    }
};

void ExpectRect(const PageNode& node, int x, int y, int width, int height) {
    EXPECT_EQ(node.x, x);
    EXPECT_EQ(node.y, y);
    EXPECT_EQ(node.width, width);
    EXPECT_EQ(node.height, height);
}

}  // namespace

// Top/bottom splits need a height of 100 and left/right splits a width of 200. Each half is the
// size halved and rounded up, so 101 gives 51 and 51, with the new pane starting at 101 - 51 = 50,
// one pixel inside the kept one.
TEST(PageLayout, SplitNeedsRoomAndHalvesThePane) {
    struct Case {
        int width, height;
        SplitKind kind;
        bool allowed;
        int keptSize, newSize;  // height (top/bottom) or width (left/right), after layout
    } cases[] = {
        {300, 99, SplitKind::kTopBottom, false, 0, 0},
        {300, 100, SplitKind::kTopBottom, true, 50, 50},
        {300, 101, SplitKind::kTopBottom, true, 51, 51},  // halves rounded up overlap by one
        {199, 300, SplitKind::kLeftRight, false, 0, 0},
        {200, 300, SplitKind::kLeftRight, true, 100, 100},
        {201, 300, SplitKind::kLeftRight, true, 101, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Page page(c.width, c.height);
        ASSERT_EQ(CanSplit(page.Top(), c.kind), c.allowed);
        if (!c.allowed) {
            continue;
        }
        PageNode& added = page.Split(page.Top(), c.kind);
        PageNode& kept = *page.Top().first;
        // The old window keeps the top (left) part, the new one the rest.
        EXPECT_EQ(kept.window, page.first);
        EXPECT_EQ(page.frame.homes[page.first], &kept);
        if (c.kind == SplitKind::kTopBottom) {
            ExpectRect(kept, 0, 0, c.width, c.keptSize);
            ExpectRect(added, 0, c.height - c.newSize, c.width, c.newSize);
            EXPECT_EQ(added.position, kPaneBottom);
        } else {
            ExpectRect(kept, 0, 0, c.keptSize, c.height);
            ExpectRect(added, c.width - c.newSize, 0, c.newSize, c.height);
            EXPECT_EQ(added.position, kPaneRight);
        }
        // The placed snapshot matches the laid-out height, so layout placed the added window at
        // its final size.
        EXPECT_EQ(page.frame.placed[added.window].height, added.height);
    }
}

// Closing the upper of two stacked panes turns their container back into a leaf with the lower
// window, reported moved there; a page's only pane cannot be closed.
TEST(PageLayout, CloseGivesTheSiblingTheParentsPlace) {
    Page page(400, 300);
    EXPECT_FALSE(CloseLeaf(page.Top(), page.frame));  // the only pane stays

    PageNode& right = page.Split(page.Top(), SplitKind::kLeftRight);
    PageNode& lower = page.Split(right, SplitKind::kTopBottom);
    PageWindow* lowerWindow = lower.window;
    PageWindow* upperWindow = right.first->window;
    ASSERT_TRUE(CloseLeaf(*right.first, page.frame));
    // The right half is a leaf again holding the lower window, at full height.
    EXPECT_TRUE(right.IsLeaf());
    EXPECT_EQ(right.window, lowerWindow);
    EXPECT_EQ(page.frame.homes[lowerWindow], &right);
    LayoutPage(page.root, 400, 300, page.frame);
    // After layout the reclaimed right half spans x 200 to 400 at the full 300 height.
    ExpectRect(right, 200, 0, 200, 300);
    EXPECT_NE(right.window, upperWindow);
}

// A detached pane lays out with width 0 and its sibling takes the full 400 by 300. Clearing the
// flag gives back the 200-wide half.
TEST(PageLayout, DetachedPaneGivesItsRoomToTheSibling) {
    Page page(400, 300);
    PageNode& right = page.Split(page.Top(), SplitKind::kLeftRight);
    EXPECT_EQ(CountDockedWindows(page.root), 2);
    right.detached = 1;
    LayoutPage(page.root, 400, 300, page.frame);
    ExpectRect(*page.Top().first, 0, 0, 400, 300);
    EXPECT_EQ(right.width, 0);
    EXPECT_EQ(CountDockedWindows(page.root), 1);  // the frame refuses to detach the last one
    // A floating pane has no bar to grab.
    EXPECT_EQ(HitTestEdge(page.root, 399, 150).node, &page.root);
    right.detached = 0;
    LayoutPage(page.root, 400, 300, page.frame);
    ExpectRect(right, 200, 0, 200, 300);
}

// The added pane has no window, so layout must either widen it to the 100 minimum or, when the
// page is under 200 wide, remove it. Example: width 1000 at ratio 0.05 gives 50, widened to 100,
// leaving 900 for the other pane.
TEST(PageLayout, EmptyPaneGetsItsMinimumOrIsRemoved) {
    struct Case {
        int width;
        float ratio;
        bool kept;
        int emptyWidth;
    } cases[] = {
        {1000, 0.05f, true, 100},  // below the minimum: widened to 100
        {1000, 0.3f, true, 300},   // room enough: as it is
        {199, 0.05f, false, 0},    // less than twice the minimum: removed
        {200, 0.05f, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Page page(c.width, 300);
        // Here the added pane is left without a window, and both ratios are set so they sum to 1.
        PageNode& added = SplitLeaf(page.Top(), SplitKind::kLeftRight, page.frame);
        added.ratio = c.ratio;
        page.Top().first->ratio = 1.0f - c.ratio;
        LayoutPage(page.root, c.width, 300, page.frame);
        if (!c.kept) {
            EXPECT_TRUE(page.Top().IsLeaf());
            EXPECT_EQ(page.Top().window, page.first);
            EXPECT_EQ(page.frame.blanks, 0);
            ExpectRect(page.Top(), 0, 0, c.width, 300);
            continue;
        }
        EXPECT_EQ(page.frame.blanks, 1);
        EXPECT_NE(added.window, nullptr);
        EXPECT_EQ(added.width, c.emptyWidth);
        EXPECT_EQ(page.Top().first->width, c.width - c.emptyWidth);
    }
}

// Three panes side by side count 3 along the drag and 1 across. Stacking two in the first pane
// raises the across count to 2 and leaves the along count at 3.
TEST(PageLayout, PaneCountsAlongAndAcrossTheDrag) {
    Page page(800, 400);
    PageNode& right = page.Split(page.Top(), SplitKind::kLeftRight);
    page.Split(right, SplitKind::kLeftRight);
    EXPECT_EQ(PaneCount(page.Top(), true), 3);
    EXPECT_EQ(PaneCount(page.Top(), false), 1);
    page.Split(*page.Top().first, SplitKind::kTopBottom);
    EXPECT_EQ(PaneCount(page.Top(), false), 2);
    EXPECT_EQ(PaneCount(page.Top(), true), 3);
}

// On 600 wide each pane right of the bar keeps 100, so one pane there stops the bar at 500, two
// side by side at 400, and two stacked at 500. On 400 high the minimum is 50, giving 50 and 350.
TEST(PageLayout, InnerBarsKeepEveryPaneAtItsMinimum) {
    struct Case {
        const char* what;
        bool nestRight;   // the right half split again left/right
        bool nestAcross;  // the right half split top/bottom instead
        bool vertical;    // the page split top/bottom
        int delta;
        int firstAfter;
    } cases[] = {
        {"left shrinks to 100", false, false, false, -1000, 100},
        {"right shrinks to 100", false, false, false, 1000, 500},
        {"a free move", false, false, false, 50, 350},
        {"two panes side by side on the right", true, false, false, 1000, 400},
        {"stacked panes count once", false, true, false, 1000, 500},
        {"top shrinks to 50", false, false, true, -1000, 50},
        {"bottom shrinks to 50", false, false, true, 1000, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(600, 400);
        const SplitKind kind = c.vertical ? SplitKind::kTopBottom : SplitKind::kLeftRight;
        PageNode& second = page.Split(page.Top(), kind);
        if (c.nestRight) {
            page.Split(second, SplitKind::kLeftRight);
        }
        if (c.nestAcross) {
            page.Split(second, SplitKind::kTopBottom);
        }
        PageNode& first = *page.Top().first;
        // Grab the bar from the first pane's side.
        const int x = c.vertical ? 300 : first.width - 1;
        const int y = c.vertical ? first.height - 1 : 200;
        PageHit hit = HitTestEdge(page.root, x, y);
        ASSERT_EQ(hit.node, &first);
        ASSERT_TRUE(DragEdge(page.root, hit, c.delta));
        LayoutPage(page.root, 600, 400, page.frame);
        EXPECT_EQ(c.vertical ? first.height : first.width, c.firstAfter);
    }
}

// A hit just inside the right pane reports its left edge. Dragging it by -40 moves the same bar
// from 300 to 260, leaving 340 on the right.
TEST(PageLayout, GrabbingTheBarFromTheSecondPaneMovesTheSameBar) {
    Page page(600, 400);
    PageNode& right = page.Split(page.Top(), SplitKind::kLeftRight);
    PageHit hit = HitTestEdge(page.root, right.x + 1, 200);
    ASSERT_EQ(hit.node, &right);
    ASSERT_EQ(hit.edge, PageEdge::kLeft);
    ASSERT_TRUE(DragEdge(page.root, hit, -40));
    LayoutPage(page.root, 600, 400, page.frame);
    EXPECT_EQ(page.Top().first->width, 260);
    EXPECT_EQ(right.width, 340);
}

// An inward drag on the page's border inserts an empty pane and rewrites hit to it. Layouts during
// the drag make no window, and the final layout creates one and applies the minimum. Example: the
// right border moved by -30 then -20 gives 50, widened to 100.
TEST(PageLayout, OuterBorderDragInsertsANewPane) {
    struct Case {
        PageEdge border;
        int x, y, firstDelta, secondDelta;
        int pageSize;  // width for left/right borders, height for top/bottom
        bool kept;
        int paneSize;
    } cases[] = {
        {PageEdge::kLeft, 0, 200, 30, 90, 600, true, 120},
        {PageEdge::kRight, 599, 200, -30, -20, 600, true, 100},  // widened to the minimum
        {PageEdge::kTop, 300, 0, 10, 5, 400, true, 50},
        {PageEdge::kBottom, 300, 399, -80, 0, 400, true, 80},
        {PageEdge::kLeft, 0, 200, 30, 0, 150, false, 0},  // page narrower than 200: removed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.border));
        const bool sideways = c.border == PageEdge::kLeft || c.border == PageEdge::kRight;
        const int width = sideways ? c.pageSize : 600;
        const int height = sideways ? 400 : c.pageSize;
        Page page(width, height);
        // The point is kept inside the page for every case's width.
        PageHit hit = HitTestEdge(page.root, c.x < width ? c.x : width - 1, c.y);
        ASSERT_EQ(hit.node, &page.root);
        ASSERT_EQ(hit.edge, c.border);
        // Outward drags on the border do nothing.
        PageHit outward = hit;
        EXPECT_FALSE(DragEdge(page.root, outward, -c.firstDelta));
        ASSERT_TRUE(DragEdge(page.root, hit, c.firstDelta));
        // A successful border drag replaces hit.node with the inserted pane, which is how the test
        // reaches it.
        PageNode* pane = hit.node;
        ASSERT_NE(pane, &page.root);
        EXPECT_TRUE(pane->IsLeaf());
        EXPECT_EQ(pane->window, nullptr);
        // A layout with both flags false, as while the mouse is still down, leaves the inserted
        // pane without a window.
        LayoutPage(page.root, width, height, page.frame, false, false);
        EXPECT_EQ(page.frame.blanks, 0);  // no window while the drag goes on
        // The second drag goes through the rewritten hit, so it resizes the inserted pane rather
        // than inserting another.
        DragEdge(page.root, hit, c.secondDelta);
        LayoutPage(page.root, width, height, page.frame);  // button up
        if (!c.kept) {
            EXPECT_TRUE(page.Top().IsLeaf());
            EXPECT_EQ(page.Top().window, page.first);
            continue;
        }
        EXPECT_EQ(page.frame.blanks, 1);
        EXPECT_NE(pane->window, nullptr);
        EXPECT_EQ(sideways ? pane->width : pane->height, c.paneSize);
    }
}
