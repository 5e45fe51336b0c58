/*
 * Holds the split tree's structure and geometry. An inner node has up to two children placed left
 * and right or top and bottom, each with a ratio of the parent's width or height. Layout walks
 * down from the root and derives each child's rectangle from its parent's. It calls back through
 * PageLayoutHooks to place windows, create blank ones and report windows that moved to another
 * node. Splitting, closing and dragging change only the tree and the ratios; after a drag the
 * caller must lay the page out again before the rectangles follow. Wholly detached subtrees take
 * no room, and minimum pane sizes bound both layout and dragging.
 */
#include "shell/page/PageNode.h"

#include <cstdlib>
#include <utility>

PageNode* PageNode::Sibling() const {
    if (!parent) {
        return nullptr;
    }
    // A node that is its parent's first child gets the second; any other node gets the first.
    return parent->first.get() == this ? parent->second.get() : parent->first.get();
}

void PageNode::SetFirst(std::unique_ptr<PageNode> child) {
    first = std::move(child);
    // Reparenting is what lets Sibling and ComputeRect find the new parent. A null child just
    // empties the slot.
    if (first) {
        first->parent = this;
    }
}

void PageNode::SetSecond(std::unique_ptr<PageNode> child) {
    second = std::move(child);
    if (second) {
        second->parent = this;
    }
}

// A missing child counts as detached, so an inner node with no children counts as wholly detached.
// A leaf counts by its own flag only, with or without a window.
bool IsWhollyDetached(const PageNode& node) {
    if (node.IsLeaf()) {
        return node.detached != 0;
    }
    return (!node.first || IsWhollyDetached(*node.first)) &&
           (!node.second || IsWhollyDetached(*node.second));
}

int CountDockedWindows(const PageNode& node) {
    if (node.IsLeaf()) {
        return node.window && !node.detached ? 1 : 0;
    }
    return (node.first ? CountDockedWindows(*node.first) : 0) +
           (node.second ? CountDockedWindows(*node.second) : 0);
}

namespace {

int Share(int32_t size, double share) {
    // Rounds half up: 301 * 0.5 = 150.5 gives 151.
    return static_cast<int>(size * share + 0.5);
}

void ComputeRect(PageNode& node) {
    const PageNode& parent = *node.parent;
    const PageNode* sibling = node.Sibling();
    double share = node.ratio;
    // A detached subtree gives its room to the docked sibling. (An inner node
    // whose windows all float counts as detached too, so that it takes no room.)
    if (sibling && IsWhollyDetached(*sibling)) {
        share = 1.0;
    } else if (IsWhollyDetached(node)) {
        share = 0.0;
    }
    node.x = parent.x;
    node.y = parent.y;
    node.width = parent.width;
    node.height = parent.height;
    // Only one dimension is cut; any other position keeps the parent's whole rectangle. Right and
    // bottom panes are measured from the parent's far edge: with parent x 0, width 800 and ratio
    // 0.25, a right pane gets width 200 at x 600.
    switch (node.position) {
        case kPaneLeft:
            node.width = Share(parent.width, share);
            break;
        case kPaneRight:
            node.width = Share(parent.width, share);
            node.x = parent.x + parent.width - node.width;
            break;
        case kPaneTop:
            node.height = Share(parent.height, share);
            break;
        case kPaneBottom:
            node.height = Share(parent.height, share);
            node.y = parent.y + parent.height - node.height;
            break;
        default:
            break;
    }
}

void LayoutContent(PageNode& node, PageLayoutHooks& hooks, bool reposition, bool enforceMinimum) {
    // Detached windows are never placed here; they keep their own floating position.
    if (reposition && node.window && !node.detached) {
        hooks.PlaceWindow(node);
    }
    LayoutChildren(node, hooks, reposition, enforceMinimum);
}

}  // namespace

void LayoutNode(PageNode& node, PageLayoutHooks& hooks, bool reposition, bool enforceMinimum) {
    // The root has no parent and keeps the rectangle LayoutPage gave it.
    if (node.parent) {
        ComputeRect(node);
    }
    LayoutContent(node, hooks, reposition, enforceMinimum);
}

void LayoutChildren(PageNode& node, PageLayoutHooks& hooks, bool reposition, bool enforceMinimum) {
    if (enforceMinimum) {
        // Second before first, the same order as the layout below.
        PageNode* children[2] = {node.second.get(), node.first.get()};
        for (PageNode* child : children) {
            // Only children for which HasContent is false are checked. Such a pane is widened to
            // the minimum, or dropped in favour of its sibling, and then gets a blank window.
            if (!child || child->HasContent()) {
                continue;
            }
            const bool sideBySide = child->position == kPaneLeft || child->position == kPaneRight;
            const int room = sideBySide ? node.width : node.height;
            const int minimum = sideBySide ? kMinPaneWidth : kMinPaneHeight;
            PageNode* sibling = child->Sibling();
            // For room 300 and a minimum of 100, a ratio of 0.25 gives 75, which is too small.
            // Since 300 is not under 200, the child gets 100/300 and its sibling the remaining
            // 2/3.
            if (static_cast<int>(room * static_cast<double>(child->ratio)) < minimum) {
                // With no room for two minimum panes, the empty child is dropped and its sibling
                // takes the node's content. Layout then restarts on this node, because its
                // children have changed.
                if (room < 2 * minimum && sibling) {
                    PromoteSibling(node, *child, hooks);
                    LayoutContent(node, hooks, reposition, enforceMinimum);
                    return;
                }
                if (sibling) {
                    child->ratio = static_cast<float>(minimum) / static_cast<float>(room);
                    sibling->ratio = 1.0f - child->ratio;
                } else {
                    child->ratio = 1.0f;
                }
            }
            // Reached by every child without content, whether or not its ratio had to change.
            hooks.CreateBlankWindow(*child);
        }
    }
    if (node.second) {
        LayoutNode(*node.second, hooks, reposition, enforceMinimum);
    }
    if (node.first) {
        LayoutNode(*node.first, hooks, reposition, enforceMinimum);
    }
}

void LayoutPage(PageNode& root, int clientWidth, int clientHeight, PageLayoutHooks& hooks,
                bool reposition, bool enforceMinimum) {
    // The root always fills the client area. Layout continues from its children, since the root
    // needs no rectangle of its own computed.
    root.x = 0;
    root.y = 0;
    root.width = clientWidth;
    root.height = clientHeight;
    LayoutChildren(root, hooks, reposition, enforceMinimum);
}

void PromoteSibling(PageNode& parent, const PageNode& leaving, PageLayoutHooks& hooks) {
    // Both children are taken out. The leaving child and the emptied sibling node are freed on
    // return, while the sibling's window, flags and children move into parent. parent keeps its
    // own position and ratio, and with them its slot in the grandparent.
    std::unique_ptr<PageNode> first = std::move(parent.first);
    std::unique_ptr<PageNode> second = std::move(parent.second);
    PageNode* sibling = first.get() == &leaving ? second.get() : first.get();
    parent.window = nullptr;
    parent.detached = 0;
    parent.detachedRect = PageRect();
    // When parent held only the leaving child, it is left as an empty leaf.
    if (!sibling) {
        return;
    }
    parent.window = sibling->window;
    parent.detached = sibling->detached;
    parent.detachedRect = sibling->detachedRect;
    parent.SetFirst(std::move(sibling->first));
    parent.SetSecond(std::move(sibling->second));
    // WindowMoved tells the host that the window's node is now parent.
    if (parent.window) {
        hooks.WindowMoved(*parent.window, parent);
    }
}

bool CanSplit(const PageNode& leaf, SplitKind kind) {
    // Needs room for two minimum panes along the split direction.
    return kind == SplitKind::kTopBottom ? leaf.height >= 2 * kMinPaneHeight
                                         : leaf.width >= 2 * kMinPaneWidth;
}

PageNode& SplitLeaf(PageNode& leaf, SplitKind kind, PageLayoutHooks& hooks) {
    // The leaf becomes an inner node. kept (top or left) takes its window, and fresh (bottom or
    // right) starts empty and is returned for the caller to fill. Both rectangles are set now, so
    // the panes are usable before the next layout.
    auto kept = std::make_unique<PageNode>();
    auto fresh = std::make_unique<PageNode>();
    kept->window = leaf.window;
    leaf.window = nullptr;
    kept->x = fresh->x = leaf.x;
    kept->y = fresh->y = leaf.y;
    kept->width = fresh->width = leaf.width;
    kept->height = fresh->height = leaf.height;
    if (kind == SplitKind::kTopBottom) {
        fresh->position = kPaneBottom;
        // For height 301, fresh gets 151 rows starting at y + 150, and kept gets 150.
        fresh->height = Share(leaf.height, 0.5);
        fresh->y = leaf.y + leaf.height - fresh->height;
        kept->position = kPaneTop;
        kept->height = leaf.height - fresh->height;
    } else {
        fresh->position = kPaneRight;
        fresh->width = Share(leaf.width, 0.5);
        fresh->x = leaf.x + leaf.width - fresh->width;
        kept->position = kPaneLeft;
        kept->width = leaf.width - fresh->width;
    }
    kept->ratio = 0.5f;
    fresh->ratio = 0.5f;
    PageNode& added = *fresh;
    // added stays valid: moving the unique_ptr transfers ownership, not the object.
    leaf.SetFirst(std::move(kept));
    leaf.SetSecond(std::move(fresh));
    if (leaf.first->window) {
        hooks.WindowMoved(*leaf.first->window, *leaf.first);
    }
    return added;
}

bool CloseLeaf(PageNode& leaf, PageLayoutHooks& hooks) {
    PageNode* parent = leaf.parent;
    // On a true return, PromoteSibling has freed leaf, so the caller must not use leaf or its node
    // afterwards.
    if (!parent || !parent->parent || !leaf.IsLeaf()) {
        return false;  // the page's only pane, or not a pane at all
    }
    PromoteSibling(*parent, leaf, hooks);
    return true;
}

bool IsVerticalEdge(PageEdge edge) {
    return edge == PageEdge::kLeft || edge == PageEdge::kRight;
}

PageHit HitTestEdge(PageNode& node, int x, int y) {
    // Floating subtrees offer no edge to drag. The root is tested even when all its windows float.
    if (node.parent && IsWhollyDetached(node)) {
        return PageHit();
    }
    const bool inX = x >= node.x && x < node.x + node.width;
    const bool inY = y >= node.y && y < node.y + node.height;
    // Each edge is a band two pixels wide inside the node. A node's own edges are tested before
    // its children's, so an outer edge wins where bands overlap; left is tested before right, and
    // top before bottom.
    if (inY && x >= node.x && x < node.x + 2) {
        return {&node, PageEdge::kLeft};
    }
    if (inY && x >= node.x + node.width - 2 && x < node.x + node.width) {
        return {&node, PageEdge::kRight};
    }
    if (inX && y >= node.y && y < node.y + 2) {
        return {&node, PageEdge::kTop};
    }
    if (inX && y >= node.y + node.height - 2 && y < node.y + node.height) {
        return {&node, PageEdge::kBottom};
    }
    for (PageNode* child : {node.first.get(), node.second.get()}) {
        if (child) {
            PageHit hit = HitTestEdge(*child, x, y);
            if (hit.node) {
                return hit;
            }
        }
    }
    return PageHit();
}

// Counts the minimum-size panes that must fit along one direction (horizontal means widths).
// Side-by-side children add up, stacked ones take the larger count. For a left leaf beside a top
// and bottom pair, horizontal gives 1 + 1 = 2, and vertical gives max(1, 1 + 1) = 2.
int PaneCount(const PageNode& node, bool horizontal) {
    if (node.IsLeaf()) {
        return node.window && !node.detached ? 1 : 0;
    }
    // The children's direction is read from whichever child exists.
    const PageNode* any = node.first ? node.first.get() : node.second.get();
    const bool sideBySide = any->position == kPaneLeft || any->position == kPaneRight;
    const int a = node.first ? PaneCount(*node.first, horizontal) : 0;
    const int b = node.second ? PaneCount(*node.second, horizontal) : 0;
    if (sideBySide == horizontal) {
        return a + b;
    }
    return a > b ? a : b;
}

namespace {

bool InsertBorderPane(PageNode& root, PageHit& hit, int delta) {
    // Only a drag toward the page's inside adds a pane: right or down on the left or top border,
    // left or up on the others.
    const bool inward =
        (hit.edge == PageEdge::kLeft || hit.edge == PageEdge::kTop) ? delta > 0 : delta < 0;
    const int size = IsVerticalEdge(hit.edge) ? root.width : root.height;
    if (!inward || !root.first || size <= 0) {
        return false;
    }
    // The new pane is kept at least one pixel short of the whole size.
    const int distance = std::abs(delta) < size ? std::abs(delta) : size - 1;
    // The current top subtree is wrapped. inner takes its position and ratio, the pane takes
    // distance/size and the old content the rest. For size 1000 and a drag of 250 from the left
    // border, the pane gets 0.25 on the left and the old content 0.75 on the right.
    std::unique_ptr<PageNode> top = std::move(root.first);
    auto inner = std::make_unique<PageNode>();
    auto pane = std::make_unique<PageNode>();
    inner->position = top->position;
    inner->ratio = top->ratio;
    pane->ratio = static_cast<float>(distance) / static_cast<float>(size);
    top->ratio = 1.0f - pane->ratio;
    PageNode* added = pane.get();
    switch (hit.edge) {
        case PageEdge::kLeft:
            pane->position = kPaneLeft;
            top->position = kPaneRight;
            inner->SetFirst(std::move(pane));
            inner->SetSecond(std::move(top));
            // hit moves to the new pane's inner edge, so the rest of the drag moves the bar
            // between the pane and the old content.
            hit = {added, PageEdge::kRight};
            break;
        case PageEdge::kRight:
            top->position = kPaneLeft;
            pane->position = kPaneRight;
            inner->SetFirst(std::move(top));
            inner->SetSecond(std::move(pane));
            hit = {added, PageEdge::kLeft};
            break;
        case PageEdge::kTop:
            pane->position = kPaneTop;
            top->position = kPaneBottom;
            inner->SetFirst(std::move(pane));
            inner->SetSecond(std::move(top));
            hit = {added, PageEdge::kBottom};
            break;
        default:
            top->position = kPaneTop;
            pane->position = kPaneBottom;
            inner->SetFirst(std::move(top));
            inner->SetSecond(std::move(pane));
            hit = {added, PageEdge::kTop};
            break;
    }
    // Only root.first is wrapped; root.second is left as it was.
    root.SetFirst(std::move(inner));
    return true;
}

}  // namespace

bool DragEdge(PageNode& root, PageHit& hit, int delta) {
    if (!hit.node || hit.edge == PageEdge::kNone || delta == 0) {
        return false;
    }
    if (hit.node == &root) {
        return InsertBorderPane(root, hit, delta);
    }
    PageNode& node = *hit.node;
    // Only the edge facing the node's sibling moves here; a pane's outer edges belong to an
    // ancestor's bar.
    const bool between = (hit.edge == PageEdge::kRight && node.position == kPaneLeft) ||
                         (hit.edge == PageEdge::kLeft && node.position == kPaneRight) ||
                         (hit.edge == PageEdge::kBottom && node.position == kPaneTop) ||
                         (hit.edge == PageEdge::kTop && node.position == kPaneBottom);
    PageNode* parent = node.parent;
    if (!between || !parent || !parent->first || !parent->second) {
        return false;
    }
    PageNode& first = *parent->first;
    PageNode& second = *parent->second;
    // A floating side takes no room, so there is no bar between the two.
    if (IsWhollyDetached(first) || IsWhollyDetached(second)) {
        return false;
    }
    const bool horizontal = IsVerticalEdge(hit.edge);
    const int whole = horizontal ? parent->width : parent->height;
    const int unit = horizontal ? kMinPaneWidth : kMinPaneHeight;
    // Each side keeps room for its panes at their minimum size. For whole 800, a minimum of 100,
    // one pane first and two panes second, the new size is clamped to 100..600.
    const int minFirst = PaneCount(first, horizontal) * unit;
    const int maxFirst = whole - PaneCount(second, horizontal) * unit;
    const int oldFirst = horizontal ? first.width : first.height;
    if (whole <= 0 || minFirst > maxFirst) {
        return false;
    }
    int newFirst = oldFirst + delta;
    if (newFirst < minFirst) {
        newFirst = minFirst;
    }
    if (newFirst > maxFirst) {
        newFirst = maxFirst;
    }
    // False when the clamp leaves the size unchanged, so the caller need not lay out again.
    if (newFirst == oldFirst) {
        return false;
    }
    // Only the ratios change; the rectangles follow at the next layout.
    first.ratio = static_cast<float>(newFirst) / static_cast<float>(whole);
    second.ratio = 1.0f - first.ratio;
    return true;
}
