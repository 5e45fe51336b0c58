#pragma once
// The list of known pages (at most 32): system pages shipped in .\syspage\,
// user pages under the user's root. Kept in the index file .\qrpage.idx as
// int32 version 1 and one 260-byte path per page; the names come from the
// page files themselves.
#include <string>
#include <vector>

#include "shell/page/PageStore.h"

constexpr size_t kMaxPages = 32;
constexpr int kPageFileSlots = 16;  // qrpage0 .. qrpage15 in each directory
constexpr size_t kPagePathSize = 260;
constexpr size_t kPageIndexHeadSize = 4;

extern const char kPageIndexPath[];    // ".\\qrpage.idx"
extern const char kSystemPageDir[];    // ".\\syspage\\"
extern const char kDefaultPagePath[];  // ".\\syspage\\Default.qpg"
extern const char kDefaultPageMark[];  // "Default"

struct PageRecord {
    std::string name;  // at most 31 bytes
    std::string path;  // at most 259 bytes
};

// Letter case is ignored (ASCII letters only: the second byte of a double-byte
// character is never folded).
bool SamePagePath(const std::string& a, const std::string& b);
bool IsSystemPagePath(const std::string& path);       // begins with .\syspage\ .
bool MentionsSystemPageDir(const std::string& path);  // .\syspage\ anywhere
bool IsDefaultPagePath(const std::string& path);      // "Default" or the default page file
std::string SystemPagePath(int slot);
std::string UserPagePath(const std::string& userRoot, int slot);

class PageIndex {
  public:
    const std::vector<PageRecord>& Records() const { return records; }
    std::vector<PageRecord>& Records() { return records; }
    size_t Size() const { return records.size(); }
    bool Full() const { return records.size() >= kMaxPages; }

    // Rebuilds the list from the index file and the two page directories;
    // writes the index again when the directories added pages.
    void Load(PageStore& store, const std::string& userRoot);
    bool Save(PageStore& store) const;

    // List position (0-based) of a path, -1 when it is not listed.
    int Find(const std::string& path) const;
    // The first free user page file, -1 when all 16 exist.
    static int FreeUserSlot(const PageStore& store, const std::string& userRoot);
    void Append(const PageRecord& record) { records.push_back(record); }
    void Remove(size_t position);
    // Swaps with the neighbour above (below); false at the list's end.
    bool MoveUp(size_t position);
    bool MoveDown(size_t position);

  private:
    bool TryAppend(const PageStore& store, const std::string& path);
    std::vector<PageRecord> records;
};
