/*
 * Builds the page manager's controls at run time on an in-memory template and works them against
 * the caller's PageIndex. The list box mirrors index order. In save mode, picking a row copies its
 * name into the edit field, and OK turns the typed name and the selection into the chosen record.
 * In manage mode, OK deletes the selected page and the up and down buttons reorder it. The dialog
 * never writes the index itself: after a deletion or a move it only sets changed, so the caller
 * must check Changed and save.
 */
#include "shell/page/PageManagerDialog.h"

#include <commctrl.h>

#include "kernel/GbkWide.h"
#include "shell/list/CsvExport.h"
#include "shell/page/DialogTemplates.h"
#include "shell/win/WindowText.h"

namespace {

// Edit and list box controls get a sunken client edge. Every control is given the dialog's font so
// it matches the rest of the dialog.
HWND MakeControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 int x, int y, int width, int height) {
    const bool sunken = lstrcmpW(className, WC_EDITW) == 0 || lstrcmpW(className, WC_LISTBOXW) == 0;
    HWND control = CreateWindowExW(sunken ? WS_EX_CLIENTEDGE : 0, className, text,
                                   WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, SendMessageW(parent, WM_GETFONT, 0, 0), FALSE);
    return control;
}

}  // namespace

PageManagerDialog::PageManagerDialog(PageManagerMode mode, PageIndex& index, PageStore& store,
                                     std::string currentPath)
    : mode(mode), index(index), store(store), currentPath(std::move(currentPath)) {}

INT_PTR PageManagerDialog::Run(HWND owner) {
    // Static, so the template is built on the first run and reused by every later one. Its sizes
    // are in dialog units.
    static const InMemoryTemplate manager(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT, 0, 215, 170,
        L"页面管理");
    return RunModal(manager.Get(), owner);
}

bool PageManagerDialog::OnInitDialog() {
    const bool save = mode == PageManagerMode::kSave;
    MakeControl(hwnd, WC_LISTBOXW, L"", WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                kPageManagerList, 10, 10, 220, 200);
    MakeControl(hwnd, WC_STATICW, L"页面名称:", 0, -1, 10, 222, 70, 20);
    MakeControl(hwnd, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, kPageManagerName, 80, 220, 150,
                22);
    MakeControl(hwnd, WC_BUTTONW, L"上移", WS_TABSTOP, kPageManagerUp, 240, 10, 60, 24);
    MakeControl(hwnd, WC_BUTTONW, L"下移", WS_TABSTOP, kPageManagerDown, 240, 40, 60, 24);
    MakeControl(hwnd, WC_BUTTONW, save ? L"确定" : L"删除", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                240, 186, 60, 24);
    MakeControl(hwnd, WC_BUTTONW, save ? L"取消" : L"关闭", WS_TABSTOP, IDCANCEL, 240, 220, 60, 24);
    // Save mode hides the reorder buttons. The same OK control confirms in save mode and deletes
    // in manage mode.
    if (save) {
        ShowWindow(Item(kPageManagerUp), SW_HIDE);
        ShowWindow(Item(kPageManagerDown), SW_HIDE);
    }
    // The edit box takes at most 31 characters, yet Confirm still cuts the converted text to 31
    // bytes, because one character can take two bytes in the code page.
    SendMessageW(Item(kPageManagerName), EM_LIMITTEXT, 31, 0);
    // -1 leaves no row selected.
    FillList(-1);
    return true;
}

void PageManagerDialog::FillList(int select) {
    HWND list = Item(kPageManagerList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const PageRecord& record : index.Records()) {
        SendMessageW(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(WideFromGbk(record.name).c_str()));
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
}

int PageManagerDialog::Selected() const {
    return static_cast<int>(SendMessageW(Item(kPageManagerList), LB_GETCURSEL, 0, 0));
}

void PageManagerDialog::Confirm() {
    const std::string name =
        CutCodePageText(GbkFromWide(WindowText(Item(kPageManagerName), 64)), 31);
    if (name.empty()) {
        MessageBoxW(hwnd, L"请指定页面文件的名称。  ", L"未命名", MB_OK | MB_ICONWARNING);
        return;
    }
    const int selected = Selected();
    // With no row selected, the typed name goes to a new file, shown by an empty path.
    if (selected < 0 || selected >= static_cast<int>(index.Size())) {
        chosen = {name, ""};
        End(IDOK);
        return;
    }
    const PageRecord& record = index.Records()[static_cast<size_t>(selected)];
    const bool system = MentionsSystemPageDir(record.path);
    const std::wstring shown = WideFromGbk(record.name);
    // The typed name equals the selected record's name, ASCII case ignored. A system page is
    // refused; otherwise the whole record is taken after a yes. A no keeps the dialog open.
    if (SamePagePath(record.name, name)) {
        if (system) {
            MessageBoxW(hwnd, L"不允许覆盖系统页面。  ", L"提示", MB_OK | MB_ICONINFORMATION);
            return;
        }
        wchar_t question[160];
        wsprintfW(question, L"确定要覆盖页面 %s 吗？  ", shown.c_str());
        if (MessageBoxW(hwnd, question, L"确认", MB_YESNO | MB_ICONQUESTION) == IDYES) {
            chosen = record;
            End(IDOK);
        }
        return;
    }
    // A new name on a system row never overwrites that system page; a new file is made instead.
    if (system) {
        chosen = {name, ""};
        End(IDOK);
        return;
    }
    // A new name on a user row: yes keeps the record's path under the typed name, no makes a new
    // file.
    wchar_t question[200];
    wsprintfW(question, L"点击“是”覆盖已有页面 %s ，点击“否”创建新页面文件。  ", shown.c_str());
    const bool overwrite =
        MessageBoxW(hwnd, question, L"确认", MB_YESNO | MB_ICONQUESTION) == IDYES;
    chosen = {name, overwrite ? record.path : ""};
    End(IDOK);
}

void PageManagerDialog::Delete() {
    const int selected = Selected();
    if (selected < 0 || selected >= static_cast<int>(index.Size())) {
        return;
    }
    // A copy, so the record's fields stay usable while the index changes below.
    const PageRecord record = index.Records()[static_cast<size_t>(selected)];
    if (MentionsSystemPageDir(record.path)) {
        MessageBoxW(hwnd, L"不允许删除系统页面。  ", L"提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The page currently shown cannot be deleted; the paths compare ignoring ASCII case.
    if (SamePagePath(record.path, currentPath)) {
        MessageBoxW(hwnd, L"您不能删除当前正在使用的页面。  ", L"提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    wchar_t question[160];
    wsprintfW(question, L"确定删除页面 %s 吗？  ", WideFromGbk(record.name).c_str());
    if (MessageBoxW(hwnd, question, L"确认", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    // The file is removed first, then its record. changed tells the caller the index must be
    // saved.
    store.Remove(record.path);
    index.Remove(static_cast<size_t>(selected));
    changed = true;
    FillList(-1);
}

void PageManagerDialog::Move(bool up) {
    const int selected = Selected();
    if (selected < 0) {
        return;
    }
    const size_t at = static_cast<size_t>(selected);
    // MoveUp and MoveDown return false at the list's ends, so nothing changes and the selection
    // stays.
    if (up ? index.MoveUp(at) : index.MoveDown(at)) {
        changed = true;
        // The selection follows the moved row: moving row 2 up leaves row 1 selected.
        FillList(up ? selected - 1 : selected + 1);
    }
}

bool PageManagerDialog::OnCommand(int id, int code, HWND /*control*/) {
    switch (id) {
        case kPageManagerList:
            // Only save mode copies the picked name into the edit field; manage mode ignores
            // selection changes.
            if (code == LBN_SELCHANGE && mode == PageManagerMode::kSave) {
                const int selected = Selected();
                if (selected >= 0 && selected < static_cast<int>(index.Size())) {
                    SetWindowTextW(
                        Item(kPageManagerName),
                        WideFromGbk(index.Records()[static_cast<size_t>(selected)].name).c_str());
                }
            }
            return true;
        case IDOK:
            if (mode == PageManagerMode::kSave) {
                Confirm();
            } else {
                Delete();
            }
            return true;
        case IDCANCEL:
            End(IDCANCEL);
            return true;
        case kPageManagerUp:
        case kPageManagerDown:
            Move(id == kPageManagerUp);
            return true;
        default:
            return false;
    }
}
