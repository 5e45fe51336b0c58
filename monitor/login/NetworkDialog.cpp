/*
 * Edits one trade system's server groups and the user's proxy settings in a tabbed modal dialog.
 * Groups come from the program's .\qoradmin.ini under the given section and the proxy from the
 * user settings file; both are written back only when OK ends the dialog. The two tab pages are
 * modeless child dialogs whose commands and notifications go to the owner, which keeps groups_ as
 * the working copy and refills the list views from it. Cells are edited in place through a
 * temporary edit control. A speed test connects to every server of the selected group on detached
 * threads that report by posted message.
 */
#include "login/NetworkDialog.h"

#include <winsock.h>

#include "WindowMessages.h"
// after winsock.h
#include <commctrl.h>

#include <cstdlib>
#include <thread>

#include "WindowMessages.h"
#include "kernel/GbkWide.h"
#include "login/SpeedTestOrder.h"
#include "res/resource.h"
#include "shell/win/WindowText.h"

namespace {

constexpr char kProgramSettings[] = ".\\qoradmin.ini";
// Quote-list rows are reported as this base plus the index, so one message parameter tells both
// the list and the row: quote row 3 arrives as 100003.
constexpr int kQuoteRowBase = 100000;  // speed-test rows of the quote list
// These column indexes match the four columns added to both server lists in OnInitDialog; column 0
// holds the enable checkbox.
constexpr int kColumnAddress = 1;
constexpr int kColumnPort = 2;
constexpr int kColumnStatus = 3;

// One connection attempt: the milliseconds it took, or the failure time.
int MeasureConnect(const std::string& host, int port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        return kSpeedTestFailedMs;
    }
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    // A dotted address is used as it is; anything else is resolved by name, taking the first
    // address returned.
    address.sin_addr.s_addr = inet_addr(host.c_str());
    if (address.sin_addr.s_addr == INADDR_NONE) {
        hostent* entry = gethostbyname(host.c_str());
        if (entry == nullptr || entry->h_addr_list[0] == nullptr) {
            closesocket(s);
            return kSpeedTestFailedMs;
        }
        memcpy(&address.sin_addr, entry->h_addr_list[0], sizeof address.sin_addr);
    }
    // Only the blocking connect is timed, so name resolution is not counted.
    const DWORD start = GetTickCount();
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const DWORD elapsed = GetTickCount() - start;
    closesocket(s);
    if (!connected) {
        return kSpeedTestFailedMs;
    }
    // A success slower than the failure time is clamped just below it, so a reported value equal
    // to kSpeedTestFailedMs always means a failed attempt.
    return elapsed < static_cast<DWORD>(kSpeedTestFailedMs) ? static_cast<int>(elapsed)
                                                            : kSpeedTestFailedMs - 1;
}

void AddColumn(HWND list, int index, const wchar_t* title, int width) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(title);
    column.cx = width;
    SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

void SetCell(HWND list, int row, int column, const std::wstring& text) {
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

// Returns -1 when no row is selected.
int SelectedRow(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

void SelectRow(HWND list, int row) {
    // The row is both selected and focused, then scrolled into view.
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, row, FALSE);
}

}  // namespace

// A page of the tab: a child dialog whose commands and notifications go to the owner.
class NetworkDialog::Page : public Dialog {
  public:
    explicit Page(NetworkDialog& owner) : owner_(owner) {}

  protected:
    // Every command from a page is reported handled, whatever the owner does with it.
    bool OnCommand(int id, int /*code*/, HWND /*control*/) override {
        owner_.OnPageCommand(id);
        return true;
    }
    // The result is zeroed before the owner decides; the owner's return tells whether the
    // notification was handled.
    bool OnNotify(NMHDR* header, LRESULT* result) override {
        *result = 0;
        return owner_.OnPageNotify(header);
    }

  private:
    NetworkDialog& owner_;
};

NetworkDialog::NetworkDialog(std::string section, std::string userSettings)
    : section_(std::move(section)), userSettings_(std::move(userSettings)) {}

// Both pages are allocated in OnInitDialog and owned by this dialog.
NetworkDialog::~NetworkDialog() {
    delete servers_;
    delete proxy_;
}

bool NetworkDialog::Run(HWND owner, int selectedServer) {
    // A negative selection starts on the first group, and one past the end is reset once the
    // groups are read in OnInitDialog. Only IDOK counts as success, and it follows the save.
    selectedGroup_ = selectedServer < 0 ? 0 : selectedServer;
    return RunModal(GetModuleHandleW(nullptr), IDD_NETWORK, owner) == IDOK;
}

bool RunNetworkSettings(HWND owner, const std::string& section, const std::string& userSettings,
                        int selectedServer) {
    NetworkDialog dialog(section, userSettings);
    return dialog.Run(owner, selectedServer);
}

HWND NetworkDialog::ServersItem(int id) const {
    return servers_->Item(id);
}
HWND NetworkDialog::ProxyItem(int id) const {
    return proxy_->Item(id);
}

bool NetworkDialog::OnInitDialog() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND tabs = Item(IDC_NETWORK_TABS);
    TCITEMW tab = {};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<wchar_t*>(L"交易及行情");
    SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&tab));
    tab.pszText = const_cast<wchar_t*>(L"代理服务器");
    SendMessageW(tabs, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&tab));

    // Both pages are created at once and switched by showing and hiding, so controls on the hidden
    // page keep their state.
    servers_ = new Page(*this);
    proxy_ = new Page(*this);
    servers_->CreateModeless(instance, IDD_NETWORK_SERVERS, hwnd);
    proxy_->CreateModeless(instance, IDD_NETWORK_PROXY, hwnd);
    // The tab control's screen rectangle is mapped into the dialog's client coordinates, then
    // shrunk to the tabs' display area, where both pages are placed.
    RECT area;
    GetWindowRect(tabs, &area);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&area), 2);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (Page* page : {servers_, proxy_}) {
        SetWindowPos(page->Handle(), HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, 0);
    }

    HWND groups = ServersItem(IDC_GROUP_LIST);
    ListView_SetExtendedListViewStyle(groups, LVS_EX_FULLROWSELECT);
    AddColumn(groups, 0, L"服务器组", 130);
    // The trade and quote lists share one column layout that matches the kColumn constants. The
    // checkbox in column 0 shows each server's disabled flag inverted.
    for (int id : {IDC_TRADE_LIST, IDC_QUOTE_LIST}) {
        HWND list = ServersItem(id);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
        AddColumn(list, 0, L"启用", 40);
        AddColumn(list, 1, id == IDC_TRADE_LIST ? L"交易服务器地址" : L"行情服务器地址", 150);
        AddColumn(list, 2, L"端口", 60);
        AddColumn(list, 3, L"网络状况", 90);
    }
    // The groups read here are the working copy that every page command edits.
    groups_ = ReadServerGroups(kProgramSettings, section_);
    if (selectedGroup_ >= static_cast<int>(groups_.size())) {
        selectedGroup_ = 0;
    }
    FillGroups();
    ReadProxyPage();
    ShowPage(0);
    return true;
}

void NetworkDialog::ShowPage(int index) {
    TabCtrl_SetCurSel(Item(IDC_NETWORK_TABS), index);
    ShowWindow(servers_->Handle(), index == 0 ? SW_SHOW : SW_HIDE);
    ShowWindow(proxy_->Handle(), index == 1 ? SW_SHOW : SW_HIDE);
}

void NetworkDialog::FillGroups() {
    HWND list = ServersItem(IDC_GROUP_LIST);
    ListView_DeleteAllItems(list);
    for (size_t i = 0; i < groups_.size(); ++i) {
        const std::wstring name = WideFromGbk(groups_[i].name);
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<wchar_t*>(name.c_str());
        // Rows are inserted at their own index in ascending order, so the list follows groups_ row
        // for row.
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Selecting the row raises LVN_ITEMCHANGED, but OnPageNotify refills only when the row differs
    // from selectedGroup_. FillServers is therefore called explicitly below.
    if (!groups_.empty()) {
        SelectRow(list, selectedGroup_);
    }
    FillServers();
}

void NetworkDialog::FillServers() {
    // With no valid group, both lists are emptied through this shared empty vector.
    static const std::vector<ServerEntry> none;
    const bool any = selectedGroup_ >= 0 && selectedGroup_ < static_cast<int>(groups_.size());
    FillServerList(ServersItem(IDC_TRADE_LIST), any ? groups_[selectedGroup_].tradeServers : none);
    FillServerList(ServersItem(IDC_QUOTE_LIST), any ? groups_[selectedGroup_].quoteServers : none);
}

void NetworkDialog::FillServerList(HWND list, const std::vector<ServerEntry>& servers) {
    ListView_DeleteAllItems(list);
    for (size_t i = 0; i < servers.size(); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        // The row is inserted with empty text, and address and port go in as subitems. The status
        // column stays blank until a test writes it.
        item.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        SetCell(list, static_cast<int>(i), kColumnAddress, WideFromGbk(servers[i].host));
        SetCell(list, static_cast<int>(i), kColumnPort, std::to_wstring(servers[i].port));
        // The box is checked for enabled servers; the notification this raises writes the same
        // value back to disabled.
        ListView_SetCheckState(list, static_cast<int>(i), !servers[i].disabled);
    }
}

std::vector<ServerEntry>* NetworkDialog::ServersOf(int listId) {
    // Returns null when no group is selected or the id is neither server list; callers skip their
    // work on null.
    if (selectedGroup_ < 0 || selectedGroup_ >= static_cast<int>(groups_.size())) {
        return nullptr;
    }
    ServerGroupEntry& group = groups_[selectedGroup_];
    return listId == IDC_TRADE_LIST   ? &group.tradeServers
           : listId == IDC_QUOTE_LIST ? &group.quoteServers
                                      : nullptr;
}

void NetworkDialog::OnPageCommand(int id) {
    // A cell being edited is committed first, so the data and rows changed below include it.
    EndEdit(true);
    switch (id) {
        case IDC_GROUP_ADD:
            // A new group is appended and selected, and its name cell is opened for typing at
            // once.
            groups_.push_back(ServerGroupEntry());
            selectedGroup_ = static_cast<int>(groups_.size()) - 1;
            FillGroups();
            BeginEdit(ServersItem(IDC_GROUP_LIST), selectedGroup_, 0);
            break;
        case IDC_GROUP_DELETE: {
            // Deletion uses the list's highlighted row, not selectedGroup_, then falls back to the
            // first group.
            const int row = SelectedRow(ServersItem(IDC_GROUP_LIST));
            if (row < 0) {
                MessageBoxW(hwnd, L"请先选中需要删除的服务器组！", L"提示",
                            MB_OK | MB_ICONINFORMATION);
                break;
            }
            groups_.erase(groups_.begin() + row);
            selectedGroup_ = 0;
            FillGroups();
            break;
        }
        case IDC_TRADE_ADD:
        case IDC_QUOTE_ADD: {
            const int listId = id == IDC_TRADE_ADD ? IDC_TRADE_LIST : IDC_QUOTE_LIST;
            std::vector<ServerEntry>* servers = ServersOf(listId);
            if (servers == nullptr) {
                break;
            }
            // A blank server is appended and its address cell opened for editing.
            servers->push_back(ServerEntry());
            FillServers();
            BeginEdit(ServersItem(listId), static_cast<int>(servers->size()) - 1, kColumnAddress);
            break;
        }
        case IDC_TRADE_DELETE:
        case IDC_QUOTE_DELETE: {
            const int listId = id == IDC_TRADE_DELETE ? IDC_TRADE_LIST : IDC_QUOTE_LIST;
            const int row = SelectedRow(ServersItem(listId));
            std::vector<ServerEntry>* servers = ServersOf(listId);
            // The row is also checked against the vector, so a list row without a matching entry
            // is refused like no selection.
            if (row < 0 || servers == nullptr || row >= static_cast<int>(servers->size())) {
                MessageBoxW(hwnd, L"请先选中需要删除的服务器！", L"提示",
                            MB_OK | MB_ICONINFORMATION);
                break;
            }
            servers->erase(servers->begin() + row);
            FillServers();
            break;
        }
        case IDC_PROXY_USE:
        case IDC_PROXY_HTTP:
        case IDC_PROXY_SOCKS5:
        case IDC_PROXY_SOCKS4:
        case IDC_PROXY_LOGIN:
            // Any change of the use, kind or login boxes recomputes which proxy controls are
            // enabled.
            ApplyProxyRulesToPage();
            break;
        default:
            break;
    }
}

bool NetworkDialog::OnPageNotify(NMHDR* header) {
    const int id = static_cast<int>(header->idFrom);
    if (id == IDC_GROUP_LIST && header->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(header);
        // While speed-test results are pending, selecting another group is ignored, so the results
        // land on the group that was tested.
        if ((change->uNewState & LVIS_SELECTED) != 0 && change->iItem != selectedGroup_ &&
            pendingResults_ == 0) {
            selectedGroup_ = change->iItem;
            FillServers();
        }
        return true;
    }
    if ((id == IDC_TRADE_LIST || id == IDC_QUOTE_LIST) && header->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(header);
        std::vector<ServerEntry>* servers = ServersOf(id);
        // Only state changes that carry a state image, meaning the checkbox, update the flag.
        // Plain selection and focus changes leave disabled alone.
        if ((change->uChanged & LVIF_STATE) != 0 && servers != nullptr && change->iItem >= 0 &&
            change->iItem < static_cast<int>(servers->size()) &&
            (change->uNewState & LVIS_STATEIMAGEMASK) != 0) {
            (*servers)[change->iItem].disabled =
                !ListView_GetCheckState(header->hwndFrom, change->iItem);
        }
        return true;
    }
    if ((id == IDC_GROUP_LIST || id == IDC_TRADE_LIST || id == IDC_QUOTE_LIST) &&
        header->code == NM_DBLCLK) {
        const NMITEMACTIVATE* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
        // Group names are edited in column 0. In the server lists only the address and port cells
        // open an editor, not the checkbox or status cells.
        if (activate->iItem >= 0 && (id == IDC_GROUP_LIST || activate->iSubItem == kColumnAddress ||
                                     activate->iSubItem == kColumnPort)) {
            BeginEdit(header->hwndFrom, activate->iItem,
                      id == IDC_GROUP_LIST ? 0 : activate->iSubItem);
        }
        return true;
    }
    return false;
}

void NetworkDialog::BeginEdit(HWND list, int row, int column) {
    // Any open editor is committed first, so at most one exists.
    EndEdit(true);
    RECT cell = {};
    // Column 0 is measured by the item's label rectangle; other columns use their subitem
    // rectangle.
    if (column == 0) {
        ListView_GetItemRect(list, row, &cell, LVIR_LABEL);
    } else {
        ListView_GetSubItemRect(list, row, column, LVIR_LABEL, &cell);
    }
    wchar_t text[256] = {};
    // The editor starts with the cell's text, up to 255 characters, fully selected and in the
    // list's font. It is a child of the list itself.
    ListView_GetItemText(list, row, column, text, 256);
    editor_ = CreateWindowExW(0, L"EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                              cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top,
                              list, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(editor_, WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), FALSE);
    SendMessageW(editor_, EM_SETSEL, 0, -1);
    SetFocus(editor_);
    // The list, row and column are kept so EndEdit knows where the text goes.
    editList_ = list;
    editRow_ = row;
    editColumn_ = column;
}

void NetworkDialog::EndEdit(bool keep) {
    if (editor_ == nullptr) {
        return;
    }
    HWND editor = editor_;
    editor_ = nullptr;  // a focus change while destroying must not come back here
    // The text is read before the window is destroyed; with keep false it is then discarded.
    const std::wstring text = WindowText(editor, 255);
    DestroyWindow(editor);
    if (!keep) {
        return;
    }
    const int listId = GetDlgCtrlID(editList_);
    if (listId == IDC_GROUP_LIST) {
        // Rows are checked against the data, since the group or server may have been removed after
        // editing began.
        if (editRow_ < static_cast<int>(groups_.size())) {
            groups_[editRow_].name = GbkFromWide(text);
            SetCell(editList_, editRow_, 0, text);
        }
        return;
    }
    std::vector<ServerEntry>* servers = ServersOf(listId);
    if (servers == nullptr || editRow_ >= static_cast<int>(servers->size())) {
        return;
    }
    ServerEntry& server = (*servers)[editRow_];
    if (editColumn_ == kColumnAddress) {
        server.host = GbkFromWide(text);
        SetCell(editList_, editRow_, kColumnAddress, text);
    } else {
        // The port is parsed with _wtoi and the cell is rewritten from the number, so "80x" shows
        // 80 and non-numeric text becomes 0.
        server.port = _wtoi(text.c_str());
        SetCell(editList_, editRow_, kColumnPort, std::to_wstring(server.port));
    }
}

void NetworkDialog::StartSpeedTest() {
    // Only one test runs at a time, and only from the visible servers page.
    if (pendingResults_ > 0 || !IsWindowVisible(servers_->Handle())) {
        return;
    }
    std::vector<ServerEntry>* trade = ServersOf(IDC_TRADE_LIST);
    std::vector<ServerEntry>* quote = ServersOf(IDC_QUOTE_LIST);
    // Nothing is tested without a selected group or when the group has no servers.
    if (trade == nullptr || trade->size() + quote->size() == 0) {
        return;
    }
    testedGroup_ = selectedGroup_;
    // The servers page stays disabled until the last result arrives, so the lists cannot be edited
    // meanwhile.
    EnableWindow(servers_->Handle(), FALSE);
    const HWND target = hwnd;
    for (int listId : {IDC_TRADE_LIST, IDC_QUOTE_LIST}) {
        const std::vector<ServerEntry>& servers = listId == IDC_TRADE_LIST ? *trade : *quote;
        for (size_t i = 0; i < servers.size(); ++i) {
            SetCell(ServersItem(listId), static_cast<int>(i), kColumnStatus, L"正在测试");
            const int row = static_cast<int>(i) + (listId == IDC_QUOTE_LIST ? kQuoteRowBase : 0);
            // The count is raised before each thread starts, so it always equals the number of
            // results still to come.
            ++pendingResults_;
            // The thread reports by message only; a closed dialog just misses it.
            std::thread([target, row, host = servers[i].host, port = servers[i].port] {
                PostMessageW(target, kSpeedTestResultMessage,
                             static_cast<WPARAM>(MeasureConnect(host, port)), row);
            }).detach();
        }
    }
}

void NetworkDialog::OnSpeedTestResult(int timeMs, int row) {
    // Results are dropped when no test is pending or the selection has moved away from the tested
    // group.
    if (pendingResults_ <= 0 || testedGroup_ != selectedGroup_) {
        return;
    }
    // The row is decoded with the base: 100003 is quote row 3, while 3 is trade row 3.
    const int listId = row >= kQuoteRowBase ? IDC_QUOTE_LIST : IDC_TRADE_LIST;
    const int index = row % kQuoteRowBase;
    std::vector<ServerEntry>* servers = ServersOf(listId);
    if (servers != nullptr && index < static_cast<int>(servers->size())) {
        (*servers)[index].timeMs = timeMs;
        SetCell(ServersItem(listId), index, kColumnStatus, SpeedTestText(timeMs));
    }
    // Results arrive in any order; only the last one reorders the lists.
    if (--pendingResults_ > 0) {
        return;
    }
    // Each list is sorted by speed and refilled. Because FillServerList leaves the status blank,
    // it is rewritten from the stored times.
    for (int id : {IDC_TRADE_LIST, IDC_QUOTE_LIST}) {
        std::vector<ServerEntry>* list = ServersOf(id);
        SortBySpeed(list);
        FillServerList(ServersItem(id), *list);
        for (size_t i = 0; i < list->size(); ++i) {
            SetCell(ServersItem(id), static_cast<int>(i), kColumnStatus,
                    SpeedTestText((*list)[i].timeMs));
        }
    }
    EnableWindow(servers_->Handle(), TRUE);
}

void NetworkDialog::ReadProxyPage() {
    const ProxySettings settings = ReadProxySettings(userSettings_);
    CheckDlgButton(proxy_->Handle(), IDC_PROXY_USE,
                   settings.kind != ProxyKind::None ? BST_CHECKED : BST_UNCHECKED);
    // Without a proxy, or with HTTP, the HTTP option is the one checked.
    const int option = settings.kind == ProxyKind::Socks5   ? IDC_PROXY_SOCKS5
                       : settings.kind == ProxyKind::Socks4 ? IDC_PROXY_SOCKS4
                                                            : IDC_PROXY_HTTP;
    CheckRadioButton(proxy_->Handle(), IDC_PROXY_HTTP, IDC_PROXY_SOCKS4, option);
    SetWindowTextW(ProxyItem(IDC_PROXY_ADDRESS), WideFromGbk(settings.address).c_str());
    SetWindowTextW(ProxyItem(IDC_PROXY_PORT), std::to_wstring(settings.port).c_str());
    CheckDlgButton(proxy_->Handle(), IDC_PROXY_LOGIN,
                   settings.needsLogin ? BST_CHECKED : BST_UNCHECKED);
    SetWindowTextW(ProxyItem(IDC_PROXY_USER), WideFromGbk(settings.userName).c_str());
    SetWindowTextW(ProxyItem(IDC_PROXY_PASSWORD), WideFromGbk(settings.password).c_str());
    // The enabling rules are applied to the values just loaded.
    ApplyProxyRulesToPage();
}

ProxySettings NetworkDialog::ProxyFromPage() const {
    const HWND page = proxy_->Handle();
    ProxySettings settings;
    // The kind is set only when the use box is checked; address, port and credentials are read in
    // either case.
    if (IsDlgButtonChecked(page, IDC_PROXY_USE) == BST_CHECKED) {
        settings.kind =
            IsDlgButtonChecked(page, IDC_PROXY_SOCKS5) == BST_CHECKED   ? ProxyKind::Socks5
            : IsDlgButtonChecked(page, IDC_PROXY_SOCKS4) == BST_CHECKED ? ProxyKind::Socks4
                                                                        : ProxyKind::Http;
    }
    settings.address = GbkFromWide(WindowText(ProxyItem(IDC_PROXY_ADDRESS)));
    settings.port = _wtoi(WindowText(ProxyItem(IDC_PROXY_PORT)).c_str());
    settings.needsLogin = IsDlgButtonChecked(page, IDC_PROXY_LOGIN) == BST_CHECKED;
    settings.userName = GbkFromWide(WindowText(ProxyItem(IDC_PROXY_USER)));
    settings.password = GbkFromWide(WindowText(ProxyItem(IDC_PROXY_PASSWORD)));
    return settings;
}

void NetworkDialog::ApplyProxyRulesToPage() {
    const HWND page = proxy_->Handle();
    const bool use = IsDlgButtonChecked(page, IDC_PROXY_USE) == BST_CHECKED;
    const ProxyKind kind =
        IsDlgButtonChecked(page, IDC_PROXY_SOCKS4) == BST_CHECKED   ? ProxyKind::Socks4
        : IsDlgButtonChecked(page, IDC_PROXY_SOCKS5) == BST_CHECKED ? ProxyKind::Socks5
                                                                    : ProxyKind::Http;
    // ApplyProxyRules decides from the use box, the kind and the login box, and its result may
    // also uncheck the login box.
    const ProxyControlsState state =
        ApplyProxyRules(use, kind, IsDlgButtonChecked(page, IDC_PROXY_LOGIN) == BST_CHECKED);
    for (int id :
         {IDC_PROXY_HTTP, IDC_PROXY_SOCKS5, IDC_PROXY_SOCKS4, IDC_PROXY_ADDRESS, IDC_PROXY_PORT}) {
        EnableWindow(ProxyItem(id), state.detailsEnabled);
    }
    CheckDlgButton(page, IDC_PROXY_LOGIN, state.loginBoxChecked ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(ProxyItem(IDC_PROXY_LOGIN), state.loginBoxEnabled);
    EnableWindow(ProxyItem(IDC_PROXY_USER), state.credentialsEnabled);
    EnableWindow(ProxyItem(IDC_PROXY_PASSWORD), state.credentialsEnabled);
}

bool NetworkDialog::OnCommand(int id, int /*code*/, HWND /*control*/) {
    switch (id) {
        case IDOK:
            // Enter while a cell is being edited closes the editor and keeps the dialog open.
            if (editor_ != nullptr) {
                EndEdit(true);  // Enter ends the editing of a cell
                return true;
            }
            // Both the server groups and the proxy are saved before the dialog ends with IDOK.
            SaveServerGroups(kProgramSettings, section_, groups_);
            SaveProxySettings(userSettings_, ProxyFromPage());
            End(IDOK);
            return true;
        case IDCANCEL:
            // Escape while editing throws the edit away and keeps the dialog open.
            if (editor_ != nullptr) {
                EndEdit(false);
                return true;
            }
            End(IDCANCEL);
            return true;
        case IDC_NETWORK_SPEEDTEST:
            // The edit is committed first so the test uses the current host and port.
            EndEdit(true);
            StartSpeedTest();
            return true;
        default:
            return false;
    }
}

bool NetworkDialog::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom == IDC_NETWORK_TABS && header->code == TCN_SELCHANGE) {
        // Any cell edit is committed before the page changes.
        EndEdit(true);
        ShowPage(TabCtrl_GetCurSel(header->hwndFrom));
        *result = 0;
        return true;
    }
    return false;
}

bool NetworkDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    // This message is posted by the speed-test threads, with the time in wParam and the encoded
    // row in lParam.
    if (message == kSpeedTestResultMessage) {
        OnSpeedTestResult(static_cast<int>(wParam), static_cast<int>(lParam));
        *result = TRUE;
        return true;
    }
    return Dialog::OnMessage(message, wParam, lParam, result);
}
