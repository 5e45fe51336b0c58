// A page file of any bytes, as the page list and the page frame read it. A
// file is refused for exactly the reasons the page format gives (too short, an
// unknown magic, a size other than 76 + L) or for a tree that does not lie
// inside its node data; an accepted page is written again, new and in place,
// and reads back as the same tree; its tree is built and laid out as the frame
// does, every pane inside its parent.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Check.h"
#include "shell/page/PageFile.h"
#include "shell/page/PageNode.h"

namespace {

using fuzzsupport::Expect;

uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The magic as the format lists them.
int VersionOf(const std::string& bytes) {
    for (int v = 1; v <= 3; ++v) {
        const std::string magic = "qrpage0" + std::to_string(v);
        if (bytes.compare(0, 8, magic) == 0) {
            return v;
        }
    }
    return 0;
}

size_t CheckStored(const PageFileNode& node, int version, int depth, size_t* leaves) {
    Expect(depth <= kMaxPageDepth, "tree deeper than allowed");
    Expect(node.position >= kPaneLeft && node.position <= kPaneBottom, "position outside 1..4");
    Expect(std::isfinite(node.ratio) && node.ratio >= 0.0f && node.ratio <= 1.0f,
           "ratio not a share");
    if (node.leaf) {
        Expect(!node.first && !node.second, "leaf with children");
        ++*leaves;
        // Versions 01 and 02 store less of the settings; the rest reads as 0.
        const size_t stored = version == 1 ? 4 : version == 2 ? 84 : 92;
        const unsigned char* raw = reinterpret_cast<const unsigned char*>(&node.settings);
        for (size_t i = stored; i < sizeof node.settings; ++i) {
            Expect(raw[i] == 0, "settings beyond the version's record not zero");
        }
        return 1;
    }
    size_t count = 1;
    if (node.first) {
        count += CheckStored(*node.first, version, depth + 1, leaves);
    }
    if (node.second) {
        count += CheckStored(*node.second, version, depth + 1, leaves);
    }
    return count;
}

// Written pages keep the detached state of leaves only.
void ExpectSameTree(const PageFileNode& a, const PageFileNode& b) {
    Expect(a.position == b.position, "position changed by writing");
    Expect(std::memcmp(&a.ratio, &b.ratio, sizeof a.ratio) == 0, "ratio changed by writing");
    Expect(a.leaf == b.leaf, "leaf flag changed by writing");
    if (a.leaf) {
        Expect(a.detached == b.detached, "detached flag changed by writing");
        Expect(a.detachedRect.left == b.detachedRect.left &&
                   a.detachedRect.top == b.detachedRect.top &&
                   a.detachedRect.right == b.detachedRect.right &&
                   a.detachedRect.bottom == b.detachedRect.bottom,
               "detached rectangle changed by writing");
        Expect(std::memcmp(&a.settings, &b.settings, sizeof a.settings) == 0,
               "window settings changed by writing");
        return;
    }
    Expect(!a.first == !b.first && !a.second == !b.second, "children changed by writing");
    if (a.first) {
        ExpectSameTree(*a.first, *b.first);
    }
    if (a.second) {
        ExpectSameTree(*a.second, *b.second);
    }
}

// The frame's hooks without windows: a blank pane gets a stand-in pointer.
class Hooks : public PageLayoutHooks {
  public:
    void PlaceWindow(PageNode& leaf) override {
        Expect(leaf.window != nullptr && leaf.IsLeaf(), "placed a pane without window");
    }
    void CreateBlankWindow(PageNode& leaf) override {
        leaf.window = reinterpret_cast<PageWindow*>(&blank_);
    }
    void WindowMoved(PageWindow&, PageNode&) override {}

  private:
    int blank_ = 0;
};

// As the frame builds a page: each node laid out from its parent as it comes.
void BuildNode(const PageFileNode& stored, PageNode& node, Hooks& hooks, int* window) {
    node.position = stored.position;
    node.ratio = stored.ratio;
    node.detached = stored.detached;
    node.detachedRect = stored.detachedRect;
    if (node.parent != nullptr) {
        LayoutNode(node, hooks, false, false);
    }
    if (stored.leaf) {
        node.window = reinterpret_cast<PageWindow*>(window);
        return;
    }
    if (stored.first) {
        node.SetFirst(std::make_unique<PageNode>());
        BuildNode(*stored.first, *node.first, hooks, window);
    }
    if (stored.second) {
        node.SetSecond(std::make_unique<PageNode>());
        BuildNode(*stored.second, *node.second, hooks, window);
    }
}

void CheckInside(const PageNode& node) {
    Expect(node.width >= 0 && node.height >= 0, "pane of negative size");
    if (node.parent != nullptr) {
        const PageNode& p = *node.parent;
        Expect(
            node.x >= p.x && node.y >= p.y &&
                static_cast<int64_t>(node.x) + node.width <= static_cast<int64_t>(p.x) + p.width &&
                static_cast<int64_t>(node.y) + node.height <= static_cast<int64_t>(p.y) + p.height,
            "pane outside its parent");
    }
    if (node.first) {
        CheckInside(*node.first);
    }
    if (node.second) {
        CheckInside(*node.second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The page list's test and the name it shows.
    const int version = size >= 8 ? VersionOf(bytes) : 0;
    const bool sized = size >= kPageHeadSize && size - kPageHeadSize == U32At(bytes, 72);
    Expect(IsAcceptablePage(bytes) == (version != 0 && sized), "page list's test");
    const std::string name = PageNameOf(bytes);
    Expect(name.size() <= kPageNameSize - 1 && name.find('\0') == std::string::npos,
           "name longer than 31 bytes or holding a NUL");
    if (size >= kPageHeadSize) {
        Expect(bytes.compare(8, name.size(), name) == 0, "name not the bytes at offset 8");
    }

    PageFileContent content;
    const PageFileError error = ParsePage(bytes, content);
    if (size < kPageHeadSize + 1) {
        Expect(error == PageFileError::kTooShort, "a file under 77 bytes not refused as short");
        return 0;
    }
    if (version == 0) {
        Expect(error == PageFileError::kMagic, "an unknown magic not refused");
        return 0;
    }
    if (!sized) {
        Expect(error == PageFileError::kSize, "a size other than 76 + L not refused");
        return 0;
    }
    if (error != PageFileError::kNone) {
        Expect(error == PageFileError::kOutside || error == PageFileError::kCycle ||
                   error == PageFileError::kTooDeep || error == PageFileError::kBadRecord,
               "a sized page refused for a reason of the head");
        return 0;
    }
    Expect(content.version == version, "version not the magic's");
    Expect(content.name == name, "page name not the list's");
    size_t leaves = 0;
    const size_t nodes = CheckStored(content.top, version, 0, &leaves);

    // Written as a new file: the same tree, every record once, in version 03.
    const std::string written = BuildPageFile(content.name, "", content.top);
    Expect(written.size() == kPageHeadSize + 40 * nodes + 92 * leaves, "written size");
    PageFileContent again;
    Expect(ParsePage(written, again) == PageFileError::kNone, "a written page is refused");
    Expect(again.version == 3 && again.name == content.name, "written head");
    ExpectSameTree(content.top, again.top);

    // Saved in place: the name and path bytes stay, the file is not shortened.
    const std::string updated = UpdatePageFile(bytes, content.top);
    Expect(updated.size() >= bytes.size(), "a page saved in place got shorter");
    Expect(updated.compare(8, 64, bytes, 8, 64) == 0, "saving in place changed offsets 8..71");
    PageFileContent reread;
    Expect(ParsePage(updated, reread) == PageFileError::kNone, "a page saved in place is refused");
    ExpectSameTree(content.top, reread.top);

    // Built and laid out as the frame does.
    Hooks hooks;
    int window = 0;
    PageNode root;
    root.width = 1000;
    root.height = 700;
    root.SetFirst(std::make_unique<PageNode>());
    BuildNode(content.top, *root.first, hooks, &window);
    LayoutPage(root, 1000, 700, hooks);
    CheckInside(root);
    return 0;
}
