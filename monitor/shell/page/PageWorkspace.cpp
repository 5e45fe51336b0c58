/*
 * Owns the main window's page frame and the page index. It turns page menu commands, tab
 * notifications and kernel notifications into frame operations. Start loads the index and opens
 * the last page. Opening, saving and managing pages change the frame, the index and the Last entry
 * in user.ini, and then rebuild the import submenu and the tabs to match. Page choices from menus
 * and tabs are posted back to the main window as WM_COMMAND ids and return through OnCommand.
 */
#include "shell/page/PageWorkspace.h"

#include "kernel/GbkWide.h"
#include "res/resource.h"
#include "shell/controls/QorTabSet.h"
#include "shell/page/PageManagerDialog.h"

namespace {

// Relative, so it resolves against the working directory.
constexpr char kUserIni[] = ".\\user.ini";
constexpr int kPageMenuPosition = 1;    // "页面" in the menu bar
constexpr int kImportMenuPosition = 9;  // "导入页面 (&I)" in it
const wchar_t kMyPages[] = L"我的页面 ";

}  // namespace

PageWorkspace::PageWorkspace(const WindowKindTable& kinds, std::string userRoot,
                             std::function<bool()> autoSavePages)
    : kinds(kinds), userRoot(std::move(userRoot)), autoSavePages(std::move(autoSavePages)) {}

PageWorkspace::~PageWorkspace() {
    Shutdown();
}

// Reads [Page] Last, falling back to kDefaultPagePath when it is missing; values longer than the
// buffer are cut off.
std::string PageWorkspace::LastPage() const {
    char value[kPagePathSize] = {};
    GetPrivateProfileStringA("Page", "Last", kDefaultPagePath, value, sizeof value, kUserIni);
    return value;
}

void PageWorkspace::SetLastPage(const std::string& path) {
    WritePrivateProfileStringA("Page", "Last", path.c_str(), kUserIni);
}

// A user page is a non-empty path that is neither the default page nor under the system page
// directory.
bool PageWorkspace::IsUserPage(const std::string& path) const {
    return !path.empty() && !IsDefaultPagePath(path) && !MentionsSystemPageDir(path);
}

HWND PageWorkspace::FrameHandle() const {
    return frame ? frame->Handle() : nullptr;
}

void PageWorkspace::Start(HWND main, QorTabSet* tabSet) {
    mainWindow = main;
    tabs = tabSet;
    index.Load(store, userRoot);
    std::string path = LastPage();
    std::string bytes;
    // The last page is read only to test it; an empty or unreadable one falls back to the default
    // page.
    if (path.empty() || !store.Read(path, bytes)) {
        path = kDefaultPagePath;
    }
    ReplaceFrame(PageOpenMode::kLastPage, path);
    RebuildImportMenu(-1);
    RebuildTabs();
}

// The new frame is created before the old one is touched, so a failed creation keeps the old frame
// and returns false.
bool PageWorkspace::ReplaceFrame(PageOpenMode mode, const std::string& path) {
    RECT area = {};
    if (frame) {
        GetWindowRect(frame->Handle(), &area);
        // The old frame's screen rectangle is converted to the main window's client coordinates so
        // the new frame can take its place.
        MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&area), 2);
    }
    auto made = std::make_unique<PageFrame>(kinds, store, autoSavePages);
    if (!made->Create(mainWindow, mode, path)) {
        return false;
    }
    std::unique_ptr<PageFrame> old = std::move(frame);
    frame = std::move(made);
    if (old) {
        MoveWindow(frame->Handle(), area.left, area.top, area.right - area.left,
                   area.bottom - area.top, TRUE);
        // The old frame's windows are closed only after the new frame is in place.
        old->CloseAll(true);
        old.reset();
    } else {
        SendMessageW(mainWindow, WM_SIZE, 0, 0);  // the main window places its parts
    }
    return true;
}

void PageWorkspace::Shutdown() {
    // Resetting the frame makes a second call, such as the destructor's, do nothing.
    if (frame) {
        frame->CloseAll(true);
        frame.reset();
    }
}

bool PageWorkspace::RefuseBlankWindows() {
    if (frame && frame->HasBlankWindow()) {
        MessageBoxW(mainWindow, L"请先指定空白窗口的内容。  ", L"提示", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    return false;
}

bool PageWorkspace::AskToSaveUnsaved() {
    // Only an unnamed page (empty path) asks. Declining still returns true; false comes only when
    // saving is refused because of blank windows.
    if (!frame || !frame->PagePath().empty()) {
        return true;
    }
    if (MessageBoxW(mainWindow, L"是否保存当前页面？  ", L"确认",
                    MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) != IDYES) {
        return true;
    }
    if (RefuseBlankWindows()) {
        return false;
    }
    SaveInPlace();
    return true;
}

void PageWorkspace::SaveInPlace() {
    if (frame->PagePath().empty()) {
        SaveAs();
    } else if (!IsDefaultPagePath(frame->PagePath())) {
        frame->WriteInPlace();
    }
}

void PageWorkspace::SaveAs() {
    PageManagerDialog dialog(PageManagerMode::kSave, index, store, frame->PagePath());
    if (dialog.Run(mainWindow) != IDOK) {
        return;
    }
    PageRecord record = dialog.Chosen();
    // An empty path means a new page: a free user slot is taken, the page directory is created,
    // and the index and Last entry are saved before the page file is written.
    if (record.path.empty()) {
        const int slot = PageIndex::FreeUserSlot(store, userRoot);
        if (index.Full() || slot < 0) {
            MessageBoxW(mainWindow, L"页面文件的数目已经达到上限，无法创建新页面。  ", L"提示",
                        MB_OK | MB_ICONERROR);
            return;
        }
        CreateDirectoryA((userRoot + "page").c_str(), nullptr);
        record.path = UserPagePath(userRoot, slot);
        index.Append(record);
        index.Save(store);
        SetLastPage(record.path);
    }
    if (!frame->WriteNew(record.path, record.name)) {
        return;
    }
    index.Load(store, userRoot);
    // An unknown path gives -1 + 1 = 0, which checks no item, since item positions start at 1.
    RebuildImportMenu(index.Find(record.path) + 1);
}

void PageWorkspace::Manage() {
    PageManagerDialog dialog(PageManagerMode::kManage, index, store,
                             frame ? frame->PagePath() : std::string());
    dialog.Run(mainWindow);
    if (dialog.Changed()) {
        index.Save(store);
        RebuildImportMenu(-1);
        RebuildTabs();
    }
}

void PageWorkspace::OpenDefault() {
    // Nothing happens when the default page is already shown, or when saving is refused for blank
    // windows.
    if (frame->PagePath() == kDefaultPageMark || !AskToSaveUnsaved()) {
        return;
    }
    frame->CloseAll(true);
    frame->ReadPage(kDefaultPagePath);
    RebuildImportMenu(0);
    // The Last entry stores kDefaultPageMark rather than the path that was read.
    SetLastPage(kDefaultPageMark);
    RebuildTabs();
}

void PageWorkspace::OpenPage(int k) {
    // k is a 1-based index position: k = 3 opens Records()[2].
    if (k < 1 || k > static_cast<int>(index.Size())) {
        return;
    }
    const PageRecord record = index.Records()[static_cast<size_t>(k - 1)];
    // Reopening the current page reloads it only when it is a system page.
    if (SamePagePath(record.path, frame->PagePath())) {
        if (IsSystemPagePath(record.path)) {
            frame->CloseAll(true);
            frame->ReadPage(record.path);
        }
        RebuildTabs();
        return;
    }
    if (!AskToSaveUnsaved()) {
        return;
    }
    std::string bytes;
    PageFileContent content;
    // The file is read and parsed before the current windows close, so an unreadable page leaves
    // the open one as it is.
    if (!store.Read(record.path, bytes) || ParsePage(bytes, content) != PageFileError::kNone) {
        MessageBoxW(mainWindow, L"无法导入指定的页面。  ", L"提示", MB_OK | MB_ICONERROR);
        RebuildTabs();
        return;
    }
    frame->CloseAll(true);
    frame->ReadPage(record.path);
    RebuildImportMenu(k);
    SetLastPage(record.path);
    RebuildTabs();
}

bool PageWorkspace::OnCommand(int id) {
    if (!frame) {
        return false;
    }
    PageWindow* active = frame->ActiveWindow();
    switch (id) {
        case ID_PAGE_NEW:
            if (AskToSaveUnsaved()) {
                ReplaceFrame(PageOpenMode::kBlank, "");
                RebuildImportMenu(0);
                RebuildTabs();
            }
            return true;
        case ID_PAGE_SAVE:
            if (RefuseBlankWindows()) {
                return true;
            }
            // The default page is never saved in place; saving it goes through Save As.
            if (!IsDefaultPagePath(frame->PagePath())) {
                SaveInPlace();
                RebuildTabs();
            } else {
                SaveAs();
                RebuildTabs();
            }
            return true;
        case ID_PAGE_SAVEAS:
            if (!RefuseBlankWindows()) {
                SaveAs();
                RebuildTabs();
            }
            return true;
        case ID_PAGE_MANAGE:
            Manage();
            return true;
        case ID_PAGE_SPLIT_H:
        case ID_PAGE_SPLIT_V:
        case ID_PAGE_CLOSEWINDOW:
            if (active != nullptr) {
                // Split and close reach the frame the same way a window's context menu sends them,
                // with the active window as lParam.
                const UINT message = id == ID_PAGE_SPLIT_H   ? kFrameSplitTopBottom
                                     : id == ID_PAGE_SPLIT_V ? kFrameSplitLeftRight
                                                             : kFrameCloseWindow;
                PostMessageW(frame->Handle(), message, 0, reinterpret_cast<LPARAM>(active));
            }
            return true;
        case ID_PAGE_IMPORT:
            OpenDefault();
            return true;
        default:
            if (id >= kPageOpenFirst && id <= kPageOpenLast) {
                // Import menu items carry ID_PAGE_IMPORT plus the index position, so subtracting
                // it gives OpenPage's k.
                OpenPage(id - ID_PAGE_IMPORT);
                return true;
            }
            return false;
    }
}

void PageWorkspace::RebuildImportMenu(int checked) {
    HMENU pages = GetSubMenu(GetMenu(mainWindow), kPageMenuPosition);
    if (pages == nullptr) {
        return;
    }
    if (checked < 0) {
        const std::string last = LastPage();
        // With no explicit check, a stored Last path longer than 10 characters is looked up in the
        // index; otherwise no item is checked.
        checked = last.size() > 10 ? index.Find(last) + 1 : 0;
    }
    // The item at kImportMenuPosition is replaced each time: a plain command when no user page
    // exists, otherwise a popup of the user pages.
    DeleteMenu(pages, kImportMenuPosition, MF_BYPOSITION);
    HMENU list = CreatePopupMenu();
    int items = 0;
    for (size_t i = 0; i < index.Size(); ++i) {
        const PageRecord& record = index.Records()[i];
        if (!IsUserPage(record.path)) {
            continue;
        }
        // Positions count every record, including skipped system pages: with records [system, user
        // A], A gets ID_PAGE_IMPORT + 2.
        const int position = static_cast<int>(i) + 1;
        AppendMenuW(list, MF_STRING | (position == checked ? MF_CHECKED : 0),
                    static_cast<UINT_PTR>(ID_PAGE_IMPORT + position),
                    WideFromGbk(record.name).c_str());
        ++items;
    }
    if (items == 0) {
        DestroyMenu(list);
        InsertMenuW(pages, kImportMenuPosition, MF_BYPOSITION | MF_STRING, ID_PAGE_IMPORT,
                    L"导入页面 (&I)");
    } else {
        InsertMenuW(pages, kImportMenuPosition, MF_BYPOSITION | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(list), L"导入页面 (&I)");
    }
    DrawMenuBar(mainWindow);
}

void PageWorkspace::RebuildTabs() {
    if (tabs == nullptr || tabs->Handle() == nullptr || !frame) {
        return;
    }
    if (tabZeroText.empty()) {
        tabZeroText = kMyPages;  // tab 0 keeps its text until a user page is opened
    }
    // Tab 0 is the user-page tab and shows the current user page's name with a trailing space.
    // Tabs 1 onwards list the system pages in index order. selected stays -1 when the current page
    // is in neither.
    tabs->Clear();
    const std::string& current = frame->PagePath();
    int selected = -1;
    const int currentPosition = index.Find(current);
    if (IsUserPage(current) && currentPosition >= 0) {
        tabZeroText =
            WideFromGbk(index.Records()[static_cast<size_t>(currentPosition)].name) + L" ";
        selected = 0;
    }
    tabs->AddItem(tabZeroText.c_str());
    int tab = 1;
    for (size_t i = 0; i < index.Size(); ++i) {
        const PageRecord& record = index.Records()[i];
        if (!IsSystemPagePath(record.path)) {
            continue;
        }
        tabs->AddItem(WideFromGbk(record.name).c_str());
        if (SamePagePath(record.path, current)) {
            selected = tab;
        }
        ++tab;
    }
    tabs->Select(selected, false);
    // The tab set is as wide as its tabs: the main window places it again.
    SendMessageW(mainWindow, WM_SIZE, 0, 0);
}

void PageWorkspace::ShowUserPageMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, ID_PAGE_NEW, L"新建页面 (&N)");
    AppendMenuW(menu, MF_STRING, ID_PAGE_SAVEAS, L"另存页面 (&E)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const std::string& current = frame->PagePath();
    for (size_t i = 0; i < index.Size(); ++i) {
        const PageRecord& record = index.Records()[i];
        if (!IsUserPage(record.path)) {
            continue;
        }
        // The same length test as RebuildImportMenu guards the check mark.
        const bool checked = current.size() > 10 && SamePagePath(record.path, current);
        AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : 0),
                    static_cast<UINT_PTR>(ID_PAGE_IMPORT + static_cast<int>(i) + 1),
                    WideFromGbk(record.name).c_str());
    }
    RECT tab = {};
    tabs->ItemRect(0, &tab);
    POINT corner = {tab.left, tab.top};
    ClientToScreen(tabs->Handle(), &corner);
    // Opens upwards from the tab's top-left corner.
    const int command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_LEFTALIGN,
                                       corner.x, corner.y, 0, mainWindow, nullptr);
    DestroyMenu(menu);
    if (command != 0) {
        // The choice is posted, so it runs through OnCommand after the menu code returns.
        PostMessageW(mainWindow, WM_COMMAND, static_cast<WPARAM>(command), 0);
    } else {
        RebuildTabs();  // restores the selection the click changed
    }
}

bool PageWorkspace::OnTabNotify(const NMHDR& header) {
    if (tabs == nullptr || header.hwndFrom != tabs->Handle() || !frame) {
        return false;
    }
    const int selected = tabs->Selected();
    // Clicking the already selected tab 0 opens the user-page menu; other repeated clicks are
    // swallowed.
    if (header.code == kTabSelectedClickedAgain) {
        if (selected == 0) {
            ShowUserPageMenu();
        }
        return true;
    }
    if (header.code != kTabSelectionChanged) {
        return false;
    }
    if (selected > 0) {
        int tab = 0;
        for (size_t i = 0; i < index.Size(); ++i) {
            // Tab n maps to the nth system record: with records [user, sys1, sys2], tab 2 stops at
            // i = 2 and posts kPageOpenFirst + 2.
            if (IsSystemPagePath(index.Records()[i].path) && ++tab == selected) {
                PostMessageW(mainWindow, WM_COMMAND, static_cast<WPARAM>(kPageOpenFirst + i), 0);
                break;
            }
        }
        return true;
    }
    // Tab 0: its drop-down arrow (the last 20 pixels) or "我的页面 " opens the
    // user-page menu; its text opens the user page of that name.
    RECT tab = {};
    tabs->ItemRect(0, &tab);
    const DWORD at = GetMessagePos();
    // GetMessagePos packs screen coordinates as signed 16-bit values, so they are cast through
    // short to keep negative positions on other monitors.
    POINT click = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    ScreenToClient(tabs->Handle(), &click);
    if (click.x >= tab.right - 20 || tabZeroText == kMyPages) {
        ShowUserPageMenu();
        return true;
    }
    std::wstring name = tabZeroText;
    // The space RebuildTabs appended is removed before matching names.
    if (!name.empty() && name.back() == L' ') {
        name.pop_back();
    }
    for (size_t i = 0; i < index.Size(); ++i) {
        if (IsUserPage(index.Records()[i].path) && WideFromGbk(index.Records()[i].name) == name) {
            PostMessageW(mainWindow, WM_COMMAND, static_cast<WPARAM>(kPageOpenFirst + i), 0);
            return true;
        }
    }
    // When no user page has that name, the tabs are rebuilt to restore the previous selection.
    RebuildTabs();
    return true;
}

void PageWorkspace::CollectSubscriptions(SubscriptionEntry* list, int* count, int max) {
    if (frame) {
        frame->CollectSubscriptions(list, count, max);
    }
}

void PageWorkspace::OnKernelNotify(int code, int argument, LPARAM data) {
    if (!frame) {
        return;
    }
    // Codes 29 and 30 rebuild the frame; every other code is forwarded to it.
    if (code == 29 || code == 30) {
        frame->Rebuild(code);
    } else {
        frame->Forward(code, argument, data);
    }
}
