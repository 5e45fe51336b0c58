/*
 * Runs the program's main dialog. It sets the icon, menu, title and placement from settings,
 * builds the page workspace with its bottom tab strip and status bar, and passes menu commands,
 * tab notifications and kernel notifications on to them. The kernel reaches the window through
 * kKernelNotifyMessage, which packs a code in the low word of wParam and a signed argument in the
 * high word; OnKernelNotify handles a few codes itself and hands the rest to the workspace.
 * Shutdown is the single exit path: it confirms, saves the last page and the window position,
 * resets the kernel and ends the dialog.
 */
#include "shell/MainWindow.h"

#include <commctrl.h>
// after windows.h
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/GbkWide.h"
#include "kernel/QuoteSubscription.h"
#include "kernel/TradingKernel.h"
#include "kernel/WindowMessageSink.h"
#include "res/resource.h"
#include "shell/DialogLook.h"
#include "shell/ExitQuestion.h"
#include "shell/FundsDialog.h"
#include "shell/UnlockDialog.h"
#include "shell/WindowPlacement.h"
#include "shell/page/ContractSelection.h"
#include "shell/page/PageWorkspace.h"
#include "shell/skin/FontSetMenu.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

constexpr int kBottomBarHeight = 22;  // without StatusBar.bmp
// A relative path, so user.ini is read and written in the process's current directory.
constexpr char kUserIni[] = ".\\user.ini";

// The about box: program name, version link and the maker's site.
class AboutDialog : public Dialog {
  protected:
    bool OnInitDialog() override {
        wchar_t version[64];
        // The <a> markup makes the version text a link, and its clicks arrive in OnNotify.
        wsprintfW(version, L"<a>%u.%u.%u</a>", 1u, 4u, 20u);
        SetDlgItemTextW(hwnd, IDC_ABOUT_VERSION, version);
        // The focus goes to 确定, not to the first link: Enter closes the box
        // instead of opening the browser.
        SetFocus(GetDlgItem(hwnd, IDOK));
        return false;
    }
    bool OnNotify(NMHDR* header, LRESULT* result) override {
        // NM_RETURN is Enter on a focused link, so the keyboard opens the same address as a click.
        if (header->code != NM_CLICK && header->code != NM_RETURN) {
            return false;
        }
        wchar_t address[256];
        if (header->idFrom == IDC_ABOUT_VERSION) {
            wsprintfW(address, L"https://help.kestrel.example.com/qorhelp/update.htm#v%u",
                      10040020u);
        } else if (header->idFrom == IDC_ABOUT_SITE) {
            lstrcpyW(address, L"https://kestrel.example.com/");
        } else {
            return false;
        }
        if (!OpenInBrowser(address)) {
            MessageBoxW(hwnd, L"无法启动浏览器。  ", L"错误", MB_OK | MB_ICONERROR);
        }
        *result = 0;
        return true;
    }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        // Transparent text over the skin's brush makes the labels draw on the skin background
        // instead of the system face colour.
        if (message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC) {
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            *result = reinterpret_cast<INT_PTR>(DialogBackgroundBrush());
            return true;
        }
        return Dialog::OnMessage(message, wParam, lParam, result);
    }
};

std::string ReadProfile(const char* file, const char* section, const char* key,
                        const char* fallback) {
    // The value is bounded to 512 bytes, and GetPrivateProfileStringA truncates anything longer.
    char value[512] = {};
    GetPrivateProfileStringA(section, key, fallback, value, sizeof value, file);
    return value;
}

// A click on the main window while a box or dialog it owns is up (the main
// window is disabled): that window comes to the front, so that the user
// finds what the program waits for.
void BringOwnedWindowForward(HWND owner) {
    HWND popup = GetLastActivePopup(owner);
    // No popup, the owner itself, or a hidden popup means nothing is waiting, so nothing is
    // brought forward.
    if (popup == nullptr || popup == owner || !IsWindowVisible(popup)) {
        return;
    }
    // Out of its band of the order and back to the top of it: a window that
    // leads the order already is placed again over whatever covers it.
    const bool topmost = (GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(popup, topmost ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, keep);
    SetWindowPos(popup, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    SetForegroundWindow(popup);
}

bool IsButtonDown(UINT message) {
    // Only button presses count, so moving the cursor over the disabled window never pulls the
    // popup forward.
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
}

}  // namespace

MainWindow::MainWindow(TradingKernel& kernel, WindowMessageSink& sink, std::string userRoot,
                       std::string loginPassword, MainWindowActions actions)
    : kernel_(kernel),
      sink_(sink),
      userRoot_(std::move(userRoot)),
      loginPassword_(std::move(loginPassword)),
      actions_(std::move(actions)),
      statusSource_(kernel) {}

MainWindow::~MainWindow() {
    // The login password is overwritten in place before the string releases its buffer.
    SecureZeroMemory(&loginPassword_[0], loginPassword_.size());
}

void MainWindow::Run() {
    RunModal(GetModuleHandleW(nullptr), IDD_MAINWINDOW, nullptr);
}

std::string MainWindow::AdministratorId() const {
    char identifier[BRIDGE_INVESTOR_ID_SIZE] = {};
    // GetInvestor is a bridge function pointer. When it is absent the buffer stays zeroed and the
    // returned id is empty.
    if (kernel_.Bridge().GetInvestor != nullptr) {
        kernel_.Bridge().GetInvestor(nullptr, identifier, nullptr);
    }
    return identifier;
}

bool MainWindow::OnInitDialog() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    icon_ = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QORADMIN));
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    // The sink gets this window before the workspace and status bar are built, so it has a target
    // for the notifications that follow.
    sink_.SetTopWindow(hwnd);
    SetMenu(hwnd, LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAINMENU)));
    BuildFontSetMenu(GetMenu(hwnd), ".\\", CurrentSkin().choice.fontSet);
    SetWindowTextW(hwnd, (WideFromGbk(AdministratorId()) + L" - Kestrel").c_str());
    PlaceFromSettings();

    // The program-wide param.ini supplies the default, the user's qoradmin.ini overrides it, and
    // any value but "0" means on.
    const std::string programDefault = ReadProfile(".\\param.ini", "Page", "AutoSave", "1");
    const std::string userFile = userRoot_ + "qoradmin.ini";
    autoSavePages_ =
        ReadProfile(userFile.c_str(), "Page", "AutoSave", programDefault.c_str()) != "0";
    // Stored once through the toggle, so that the check mark and the file agree.
    autoSavePages_ = !autoSavePages_;
    ToggleAutoSave();

    // The status bar keeps the place Layout gives it (right of the page tabs).
    statusBar_.Create(hwnd, RECT{0, 0, 0, 0}, &statusSource_, &tip_);
    tabSet_.Create(hwnd, IDC_PAGE_TABS, RECT{0, 0, 0, 0});
    // Static, so the fallback table lives as long as the program when no window kinds were
    // supplied.
    static const WindowKindTable kBlankOnly;
    workspace_ = std::make_unique<PageWorkspace>(
        actions_.windowKinds != nullptr ? *actions_.windowKinds : kBlankOnly, userRoot_,
        [this] { return autoSavePages_; });
    workspace_->Start(hwnd, &tabSet_);
    // Runs only once the tabs and the workspace exist, because it sizes the frame, the tabs and
    // the status bar together.
    Layout();

    if (kernel_.Settings().onTop) {
        // Cleared first because ToggleOnTop flips it. The toggle also writes "1" back to the user
        // settings file.
        onTop_ = false;
        ToggleOnTop();
    }
    if (workspace_->FrameHandle() != nullptr) {
        SetFocus(workspace_->FrameHandle());
    }
    closeWindowKey_.Install(hwnd, ID_PAGE_CLOSEWINDOW);
    // Posted, so the first quote subscription runs from the message loop after OnInitDialog has
    // returned.
    PostMessageW(hwnd, kKernelNotifyMessage, kNotifySubscribe, 0);
    // False keeps the dialog manager from moving the focus set above.
    return false;
}

void MainWindow::PlaceFromSettings() {
    // The test handed to ChoosePlacement is true only when the rectangle overlaps a monitor.
    const WindowPlacementChoice choice = ChoosePlacement(
        ReadProfile(kUserIni, "Param", "WndPos", ""),
        [](const RECT& rect) { return MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) != nullptr; });
    switch (choice.kind) {
        case WindowPlacementChoice::Template:
            // Template keeps the size and position of the dialog resource.
            break;
        case WindowPlacementChoice::Maximized:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            break;
        case WindowPlacementChoice::Rectangle:
            // The window is restored first, so MoveWindow sets the normal rectangle of a window
            // that is not maximized.
            ShowWindow(hwnd, SW_RESTORE);
            MoveWindow(hwnd, choice.rect.left, choice.rect.top,
                       choice.rect.right - choice.rect.left, choice.rect.bottom - choice.rect.top,
                       TRUE);
            break;
    }
}

void MainWindow::Layout() {
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    // The bottom bar is as high as the skin's StatusBar.bmp.
    const int skinBar = BitmapSize(CurrentSkin().bitmaps.statusBar.Get()).cy;
    // A zero bitmap height falls back to 22 pixels.
    const int bar = skinBar > 0 ? skinBar : kBottomBarHeight;
    if (workspace_ != nullptr && workspace_->FrameHandle() != nullptr) {
        MoveWindow(workspace_->FrameHandle(), 0, 0, width, height - bar, TRUE);
    }
    int tabWidth = 0;
    if (tabSet_.Handle() != nullptr) {
        // The tabs get their preferred width, capped at the client width, and the status bar takes
        // the rest: 800 pixels wide with 300 of tabs leaves 500.
        tabWidth = std::min(width, tabSet_.PreferredWidth());
        MoveWindow(tabSet_.Handle(), 0, height - bar, tabWidth, bar, TRUE);
    }
    if (statusBar_.Handle() != nullptr) {
        MoveWindow(statusBar_.Handle(), tabWidth, height - bar, width - tabWidth, bar, TRUE);
    }
}

void MainWindow::ToggleOnTop() {
    onTop_ = !onTop_;
    SetWindowPos(hwnd, onTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CheckMenuItem(GetMenu(hwnd), ID_SYSTEM_ONTOP,
                  MF_BYCOMMAND | (onTop_ ? MF_CHECKED : MF_UNCHECKED));
    // The choice is written at once under [param] OnTop in the user settings file.
    WritePrivateProfileStringA("param", "OnTop", onTop_ ? "1" : "0",
                               kernel_.UserSettingsFile().c_str());
}

void MainWindow::ToggleAutoSave() {
    autoSavePages_ = !autoSavePages_;
    CheckMenuItem(GetMenu(hwnd), ID_PAGE_AUTOSAVE,
                  MF_BYCOMMAND | (autoSavePages_ ? MF_CHECKED : MF_UNCHECKED));
    WritePrivateProfileStringA("Page", "AutoSave", autoSavePages_ ? "1" : "0",
                               (userRoot_ + "qoradmin.ini").c_str());
}

void MainWindow::Lock() {
    // The floating windows go too: a locked desk shows no account data.
    PageFrame* frame = workspace_ != nullptr ? workspace_->Frame() : nullptr;
    if (frame != nullptr) {
        frame->ShowDetached(false);
    }
    ShowWindow(hwnd, SW_HIDE);
    // Run is modal, so the main window stays hidden until the unlock dialog ends.
    UnlockDialog unlock(AdministratorId(), loginPassword_);
    unlock.Run(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    // The stored frame is used again only if the workspace still holds that same frame.
    if (frame != nullptr && frame == workspace_->Frame()) {
        frame->ShowDetached(true);
    }
    SetForegroundWindow(hwnd);
}

void MainWindow::OpenFolder(const std::string& path, const wchar_t* failure) {
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(hwnd, L"open", WideFromGbk(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32.
    if (result <= 32) {
        MessageBoxW(hwnd, failure, L"错误", MB_OK | MB_ICONERROR);
    }
}

void MainWindow::ShowAbout() {
    AboutDialog about;
    about.RunModal(GetModuleHandleW(nullptr), IDD_ABOUT, hwnd);
}

void MainWindow::ShowFunds() {
    AccountNode* account = kernel_.selectedAccount;
    // The dialog opens only when a funds query could be started for the selected account.
    if (account == nullptr || !kernel_.QueryFunds(account)) {
        return;
    }
    FundsDialog dialog(*account);
    // The pointer to this stack object is set only while Run blocks, so funds notifications reach
    // the dialog only while it exists.
    fundsDialog_ = &dialog;
    dialog.Run(hwnd);
    fundsDialog_ = nullptr;
}

bool MainWindow::OnCommand(int id, int /*code*/, HWND /*control*/) {
    switch (id) {
        case IDOK:
            return true;  // Enter does nothing
        case IDCANCEL:
            // Escape does nothing. A cancel while the key is up, such as the close box, goes to
            // Shutdown.
            if (!IsEscapeCancel(id)) {
                Shutdown();
            }
            return true;
        case ID_SYSTEM_EXIT:
            Shutdown();
            return true;
        case ID_SYSTEM_ONTOP:
            ToggleOnTop();
            return true;
        case ID_SYSTEM_LOCK:
            Lock();
            return true;
        case ID_PAGE_AUTOSAVE:
            ToggleAutoSave();
            return true;
        case ID_QUERY_FUNDS:
            ShowFunds();
            return true;
        case ID_QUERY_REFRESH:
            kernel_.Refresh();  // refused with its own text when too soon or still running
            return true;
        case ID_QUERY_SETTLEMENT:
            if (kernel_.selectedAccount == nullptr) {
                MessageBoxW(hwnd, L"请先选择要查询的账号。  ", L"错误", MB_OK | MB_ICONERROR);
            } else if (actions_.settlement) {
                actions_.settlement(kernel_, hwnd);
            }
            return true;
        case ID_TOOLS_CORRECTION:
            // A zero or negative id is no sub-account, so position correction needs a positive id.
            if (kernel_.selectedAccount == nullptr || kernel_.selectedAccount->id <= 0) {
                MessageBoxW(hwnd, L"请先选择要修正持仓的子账号。  ", L"错误", MB_OK | MB_ICONERROR);
            } else if (actions_.positionCorrection) {
                actions_.positionCorrection(hwnd);
            }
            return true;
        case ID_QUERY_RISK:
            if (actions_.riskNotices) {
                actions_.riskNotices(hwnd);
            }
            return true;
        case ID_TOOLS_USERDIR:
            OpenFolder(userRoot_, L"无法打开用户配置文件所在的目录。  ");
            return true;
        case ID_TOOLS_LOGDIR:
            OpenFolder(kernel_.UserDirectory() + "tradelog\\", L"无法打开交易日志所在的目录。  ");
            return true;
        case ID_HELP_ABOUT:
            ShowAbout();
            return true;
        default:
            // Font-set menu ids are tried before the workspace gets the command.
            if (ChooseFontSet(id, GetMenu(hwnd), hwnd)) {
                // The tabs measure their captions again in the new font, and
                // the bottom bar takes the new font set's height.
                if (workspace_ != nullptr) {
                    workspace_->RebuildTabs();
                }
                Layout();
                return true;
            }
            return workspace_ != nullptr && workspace_->OnCommand(id);
    }
}

bool MainWindow::OnNotify(NMHDR* header, LRESULT* /*result*/) {
    return workspace_ != nullptr && workspace_->OnTabNotify(*header);
}

bool MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_SIZE:
            Layout();
            *result = TRUE;
            return true;
        case WM_DRAWITEM:
            // Only the page tab strip is drawn here; every other owner-drawn item gets the default
            // handling.
            if (wParam == IDC_PAGE_TABS && tabSet_.Handle() != nullptr) {
                const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                DrawBottomTabSet(tabSet_, draw->hDC, draw->rcItem, true);
                *result = TRUE;
                return true;
            }
            return Dialog::OnMessage(message, wParam, lParam, result);
        case WM_SETCURSOR:
            // HTERROR with a button press in the high word marks a click on this window while a
            // popup it owns keeps it disabled.
            if (LOWORD(lParam) == static_cast<WORD>(HTERROR) && IsButtonDown(HIWORD(lParam))) {
                BringOwnedWindowForward(hwnd);
            }
            // Still passed on afterwards, so the default handling of the click continues.
            return Dialog::OnMessage(message, wParam, lParam, result);
        case WM_CLOSE:
            // The close box goes through the same confirmation as the menu's exit, and the
            // dialog's default close handling does not run.
            Shutdown();
            *result = TRUE;
            return true;
        case kKernelNotifyMessage:
            // The high word is cast to short so a negative argument survives: 0xFFFF arrives as
            // -1.
            OnKernelNotify(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), lParam);
            *result = TRUE;
            return true;
        default:
            return Dialog::OnMessage(message, wParam, lParam, result);
    }
}

void MainWindow::OnKernelNotify(int code, int argument, LPARAM data) {
    // Once the automatic exit has been requested, every later notification is dropped while the
    // shutdown is pending.
    if (autoExit_) {
        return;
    }
    switch (code) {
        case kNotifyConnection:
            statusBar_.RepaintAll();
            break;
        case kNotifyExchangeClock:
            statusBar_.RepaintClocks();
            if (workspace_ != nullptr) {
                workspace_->OnKernelNotify(code, argument, data);
            }
            break;
        case kNotifyAutoOpenClose: {
            if (workspace_ != nullptr) {
                workspace_->OnKernelNotify(code, argument, data);
            }
            // Any non-zero argument is stored as 1, and zero as 0.
            kernel_.StoreParam("AutoOC", argument != 0 ? 1 : 0);
            break;
        }
        case kNotifySubscribe:
            // The workspace's windows fill the subscription list; without a workspace the callback
            // adds nothing.
            RefreshQuoteSubscription(kernel_, [this](SubscriptionEntry* list, int* count, int max) {
                if (workspace_ != nullptr) {
                    workspace_->CollectSubscriptions(list, count, max);
                }
            });
            break;
        case kNotifyContractSelected:
            if (workspace_ != nullptr) {
                workspace_->OnKernelNotify(code, argument, data);
            }
            LocateSelectedContract(data);
            break;
        case kNotifySubAccount:
        case kNotifyMainAccount:
            if (fundsDialog_ != nullptr) {
                fundsDialog_->OnFundsChanged(code, argument);
            }
            if (workspace_ != nullptr) {
                workspace_->OnKernelNotify(code, argument, data);
            }
            break;
        case kNotifyAutoExit:
            autoExit_ = true;
            // The posted IDCANCEL leads to Shutdown, and ConfirmExit lets it through without a
            // question because autoExit_ is set.
            PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
            break;
        default:
            if (workspace_ != nullptr) {
                workspace_->OnKernelNotify(code, argument, data);
            }
            break;
    }
}

void MainWindow::LocateSelectedContract(LPARAM data) {
    const auto* selection = reinterpret_cast<const ContractSelection*>(data);
    if (selection == nullptr || kernel_.selectedAccount == nullptr) {
        return;
    }
    // One more zeroed byte ends the copy, since the contract field may fill its whole size without
    // a terminator.
    char contract[sizeof selection->contract + 1] = {};
    std::memcpy(contract, selection->contract, sizeof selection->contract);
    const int position = FindPositionOfContract(*kernel_.selectedAccount, contract);
    // A negative result means the account holds no position in the contract. Otherwise the
    // position goes out as the argument of a notification sent to this window, with the sender in
    // data, so the workspace receives it through OnKernelNotify.
    if (position >= 0) {
        // The other windows show where the account holds it.
        SendMessageW(hwnd, kKernelNotifyMessage,
                     MAKEWPARAM(kNotifyLocatePosition, static_cast<WORD>(position)),
                     reinterpret_cast<LPARAM>(selection->sender));
    }
}

bool MainWindow::ConfirmShutdown() {
    PageFrame* frame = workspace_ != nullptr ? workspace_->Frame() : nullptr;
    ExitQuestionParts parts;
    parts.ask = [this](const wchar_t* text, UINT flags) {
        return MessageBoxW(hwnd, text, L"确认", flags);
    };
    // With no frame the page counts as having a file, so only the plain exit question is asked.
    parts.pageHasFile = [frame] { return frame == nullptr || !frame->PagePath().empty(); };
    parts.hasBlankWindow = [frame] { return frame != nullptr && frame->HasBlankWindow(); };
    parts.refuseBlankWindows = [this] {
        MessageBoxW(hwnd, L"请先指定空白窗口的内容。  ", L"提示", MB_OK | MB_ICONINFORMATION);
    };
    // ConfirmExit reaches saveAs only for a frame without a path. Such a frame exists only when
    // workspace_ is set.
    parts.saveAs = [this] { workspace_->OnCommand(ID_PAGE_SAVEAS); };
    return ConfirmExit(autoExit_, parts);
}

void MainWindow::Shutdown() {
    if (!ConfirmShutdown()) {
        return;
    }
    // The key hook goes first, so Ctrl+F4 posts nothing to a window that is closing.
    closeWindowKey_.Remove();
    if (workspace_ != nullptr) {
        // The next start opens the page the user had last.
        const PageFrame* frame = workspace_->Frame();
        // Only a saved page is recorded; an unsaved page leaves the previous Last entry as it was.
        if (frame != nullptr && !frame->PagePath().empty()) {
            WritePrivateProfileStringA("Page", "Last", frame->PagePath().c_str(), kUserIni);
        }
        workspace_->Shutdown();
    }
    kernel_.Reset();
    RECT rect;
    GetWindowRect(hwnd, &rect);
    const bool maximizedOrMinimized = IsZoomed(hwnd) || IsIconic(hwnd);
    WritePrivateProfileStringA("Param", "WndPos", FormatWndPos(maximizedOrMinimized, rect).c_str(),
                               kUserIni);
    tip_.Destroy();
    statusBar_.Destroy();
    // The automatic-exit notice, with the local time of the exit, is shown before the dialog ends.
    if (autoExit_) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        wchar_t text[128];
        wsprintfW(text,
                  L"Kestrel已自动退出，因为认证服务断开超过10分钟。\n\n退出时间: %02u:%02u:%02u",
                  now.wHour, now.wMinute, now.wSecond);
        MessageBoxW(hwnd, text, L"提示", MB_OK | MB_ICONERROR | MB_TOPMOST);
    }
    // Ends the modal loop that Run started.
    End(IDCANCEL);
}
