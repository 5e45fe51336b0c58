#pragma once
// The page manager: the list of pages with a name field. In save mode it
// yields the record to save under (a typed name with an existing path to
// overwrite, or with an empty path for a new file); in manage mode it deletes
// pages and moves them up and down the list.
#include <string>

#include "shell/page/PageIndex.h"
#include "shell/win/Dialog.h"

enum class PageManagerMode { kSave, kManage };

class PageManagerDialog : public Dialog {
  public:
    PageManagerDialog(PageManagerMode mode, PageIndex& index, PageStore& store,
                      std::string currentPath);

    // IDOK with the chosen record (save mode), IDCANCEL otherwise.
    INT_PTR Run(HWND owner);
    const PageRecord& Chosen() const { return chosen; }
    // Manage mode: a page was deleted or moved (the index needs saving).
    bool Changed() const { return changed; }

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

  private:
    void FillList(int select);
    int Selected() const;
    void Confirm();
    void Delete();
    void Move(bool up);

    PageManagerMode mode;
    PageIndex& index;
    PageStore& store;
    std::string currentPath;
    PageRecord chosen;
    bool changed = false;
};

// Control identifiers of the page manager.
constexpr int kPageManagerList = 1001;
constexpr int kPageManagerName = 1002;
constexpr int kPageManagerUp = 1003;
constexpr int kPageManagerDown = 1004;
