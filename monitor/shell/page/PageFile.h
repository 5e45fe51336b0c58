#pragma once
// Page files: a 76-byte head (magic, name, start of the path, length L of the
// node data) and L bytes of node data, a tree of records located by offsets.
// Read in versions 01, 02 and 03, written in 03. Plain bytes in and out; the
// frame turns the description into nodes and windows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "shell/page/PageNode.h"

// A window's state in a page: its kind and 88 bytes the kind uses itself.
struct WindowSettings {
    int32_t kind = 0;
    uint8_t state[88] = {};
};
static_assert(sizeof(WindowSettings) == 92, "WindowSettings is 92 bytes in page files");

struct PageFileHead {
    char magic[8];
    char name[32];
    char pathStart[32];
    uint32_t nodeDataLength;
};
static_assert(sizeof(PageFileHead) == 76, "page file head is 76 bytes");
static_assert(offsetof(PageFileHead, name) == 8 && offsetof(PageFileHead, nodeDataLength) == 72,
              "page file head layout");

struct PageNodeRecord {
    uint32_t firstOffset;
    uint32_t secondOffset;
    int32_t leaf;
    int32_t position;
    float ratio;
    int32_t detached;
    int32_t detachedRect[4];
};
static_assert(sizeof(PageNodeRecord) == 40, "node record is 40 bytes (20 in version 01)");
static_assert(offsetof(PageNodeRecord, ratio) == 16 && offsetof(PageNodeRecord, detached) == 20,
              "node record layout");

constexpr size_t kPageHeadSize = sizeof(PageFileHead);
constexpr size_t kPageNameSize = 32;
// Larger node data is not a page this program wrote; deeper trees cannot be
// shown (every pane is at least 50 pixels).
constexpr uint32_t kMaxPageNodeData = 1u << 20;
constexpr int kMaxPageDepth = 64;

// One node of a page as stored: a leaf carries its window's settings.
struct PageFileNode {
    int32_t position = kPaneLeft;
    float ratio = 1.0f;
    int32_t detached = 0;
    PageRect detachedRect;
    bool leaf = false;
    WindowSettings settings;
    std::unique_ptr<PageFileNode> first;
    std::unique_ptr<PageFileNode> second;
};

struct PageFileContent {
    int version = 3;
    std::string name;  // bytes in the program's code page, at most 31
    PageFileNode top;
};

enum class PageFileError {
    kNone,
    kTooShort,   // fewer than 77 bytes
    kMagic,      // not qrpage01/02/03
    kSize,       // size is not 76 + L (or L too large)
    kOutside,    // a record does not lie wholly inside the node data
    kCycle,      // a record reached twice
    kTooDeep,    // deeper than any page can be
    kBadRecord,  // position outside 1..4 or a ratio that is not a share
};

// The kind of window a stored kind opens: kinds outside 1..10 give a blank window.
constexpr int32_t kLastWindowKind = 10;
inline int32_t ShownWindowKind(int32_t storedKind) {
    return storedKind >= 1 && storedKind <= kLastWindowKind ? storedKind : 0;
}

// The version (1, 2, 3) of a magic, 0 when it is none.
int PageMagicVersion(const char* magic);
// The test of the page list: larger than 4 bytes, a known magic, size 76 + L.
bool IsAcceptablePage(const std::string& bytes);
// The page's name from offset 8 (up to the first NUL, at most 31 bytes).
std::string PageNameOf(const std::string& bytes);

PageFileError ParsePage(const std::string& bytes, PageFileContent& content);

// The node data of a tree in version 03, records in pre-order.
std::string SerializeNodeData(const PageFileNode& top);
// A new file: magic 03, name and path start as given (cut to 32 bytes each).
std::string BuildPageFile(const std::string& name, const std::string& path,
                          const PageFileNode& top);
// Saving in place: the magic and the tree are replaced, the 64 bytes at
// offset 8 kept; the file is not shortened and L covers it whole.
std::string UpdatePageFile(const std::string& existing, const PageFileNode& top);
