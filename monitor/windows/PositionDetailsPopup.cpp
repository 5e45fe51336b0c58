#include "windows/PositionDetailsPopup.h"

#include <algorithm>
#include <cstring>

#include "WindowMessages.h"
#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "model/FieldText.h"
#include "shell/page/DialogTemplates.h"
#include "shell/skin/Skin.h"
#include "windows/PositionTable.h"

namespace {

constexpr int kListId = 1133;
// Never read nor written: the pop-up's columns keep their own widths.
const ColumnLayoutKey kDetailColumns = {"PositionDetail", "PositionDetail",
                                        kPositionDetailColumnCount,
                                        "90|120|70|37|37|42|42|80|80|84|50"};

PositionDetailsPopup* shared = nullptr;

const wchar_t* ColumnName(int column) {
    return PositionDetailColumnName(column);
}

std::wstring ConvertGbk(const char* text) {
    return WideFromGbk(text);
}

const DLGTEMPLATE* PopupTemplate() {
    static const InMemoryTemplate popup(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | DS_SETFONT, 0, 420,
        160, L"明细");
    return popup.Get();
}

}  // namespace

std::wstring PositionDetailsPopup::Table::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= kPositionDetailColumnCount) {
        return L"";
    }
    return rows[static_cast<size_t>(row)].cells[column];
}

CellInk PositionDetailsPopup::Table::Ink(int row, int column) const {
    // 合约, 方向 and 属性 in the inks of the positions list's columns 1 to 3.
    if (column < 2 || column > 4) {
        return CellInk::Plain;
    }
    return PositionCellInk(column - 1, Cell(row, column));
}

PositionDetailsPopup::PositionDetailsPopup()
    : model_(table_, kPositionDetailColumnCount, ColumnName),
      pane_(model_, kDetailColumns, kListId, false) {
    shared = this;
}

PositionDetailsPopup::~PositionDetailsPopup() {
    Close();  // while the list and the rows are still there
    if (shared == this) {
        shared = nullptr;
    }
}

PositionDetailsPopup* PositionDetailsPopup::Shared() {
    return shared;
}

void PositionDetailsPopup::ShowPosition(TradingKernel& kernel, HWND owner, const AccountNode& main,
                                        const char* instrument, char direction) {
    kernel_ = &kernel;
    mainCode_ = FieldText(main.code);
    instrument_ = instrument != nullptr ? instrument : "";
    direction_ = direction;
    if (hwnd == nullptr) {
        HWND top = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
        if (!CreateModeless(PopupTemplate(), top)) {
            return;
        }
    }
    kernel.Sink().SetPositionWatcher(this);
    Refill();
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
}

void PositionDetailsPopup::PositionsChanged(const AccountNode& account, const char* instrument) {
    if (hwnd == nullptr || refillPosted_ || account.id == 0 ||
        mainCode_ != FieldText(account.mainCode) ||
        (instrument != nullptr && instrument_ != instrument)) {
        return;
    }
    // A trade or a load changes many positions in a row: one refill after them.
    refillPosted_ = PostMessageW(hwnd, kDetailsRefill, 0, 0) != FALSE;
}

void PositionDetailsPopup::Refill() {
    refillPosted_ = false;
    table_.rows.clear();
    const AccountNode* main =
        kernel_ != nullptr ? kernel_->FindAccount(ACCOUNT_KIND_MAIN, mainCode_.c_str()) : nullptr;
    if (main != nullptr) {
        table_.rows = BuildPositionDetailRows(kernel_->subAccounts, *main, instrument_.c_str(),
                                              direction_, ConvertGbk);
    }
    if (pane_.List() != nullptr) {
        pane_.ShowRows(-1);
    }
}

bool PositionDetailsPopup::OnInitDialog() {
    pane_.Create(hwnd, true);
    pane_.List()->RestoreDefaults();  // the columns' own widths
    const Skin& skin = CurrentSkin();
    SendMessageW(pane_.Handle(), LVM_SETBKCOLOR, 0, static_cast<LPARAM>(skin.colours.listRow1));
    if (HFONT font = skin.text.Get()) {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(pane_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    pane_.EndSetUp();
    // Wide enough for the eleven columns, beside the owner's top left.
    RECT window;
    GetWindowRect(hwnd, &window);
    const int width = std::max<int>(window.right - window.left, 732 + 60);
    const int height = std::max<int>(window.bottom - window.top, 220);
    RECT owner = {};
    if (HWND parent = GetWindow(hwnd, GW_OWNER)) {
        GetWindowRect(parent, &owner);
    }
    SetWindowPos(hwnd, nullptr, owner.left + 80, owner.top + 80, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    return false;
}

void PositionDetailsPopup::OnDestroy() {
    if (kernel_ != nullptr) {
        kernel_->Sink().SetPositionWatcher(nullptr);
    }
    kernel_ = nullptr;
}

void PositionDetailsPopup::Layout() {
    if (pane_.List() == nullptr) {
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    const RECT area{11, 11, std::max<LONG>(11, client.right - 10),
                    std::max<LONG>(11, client.bottom - 11)};
    pane_.Place(area);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PositionDetailsPopup::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    const Skin& skin = CurrentSkin();
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, skin.backGroundBrush.Get());
    RECT frame{10, 10, std::max<LONG>(12, client.right - 9),
               std::max<LONG>(12, client.bottom - 10)};
    HBRUSH border = CreateSolidBrush(skin.colours.listBorder);
    FrameRect(dc, &frame, border);
    DeleteObject(border);
    EndPaint(hwnd, &paint);
}

bool PositionDetailsPopup::OnCommand(int id, int /*code*/, HWND /*control*/) {
    // Enter and Escape hide it; it is shown again by the next click.
    if (id == IDOK || id == IDCANCEL) {
        ShowWindow(hwnd, SW_HIDE);
        return true;
    }
    return false;
}

bool PositionDetailsPopup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case kDetailsRefill:
            Refill();
            *result = TRUE;
            return true;
        case WM_SIZE:
            Layout();
            break;
        case WM_PAINT:
            Paint();
            *result = TRUE;
            return true;
        case WM_ERASEBKGND:
            *result = TRUE;
            return true;
        case WM_CLOSE:
            ShowWindow(hwnd, SW_HIDE);
            *result = TRUE;
            return true;
        case WM_DRAWITEM: {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (pane_.List() != nullptr && draw->hwndItem == pane_.Handle()) {
                pane_.List()->DrawRow(*draw, &model_);
                *result = TRUE;
                return true;
            }
            break;
        }
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (pane_.List() == nullptr || header->hwndFrom != pane_.Handle()) {
                break;
            }
            if (header->code == LVN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
                if ((info->item.mask & LVIF_TEXT) != 0 && info->item.cchTextMax > 0) {
                    const std::wstring text = model_.Cell(info->item.iItem, info->item.iSubItem);
                    lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
                }
            } else if (header->code == static_cast<UINT>(kListHotCellNotify)) {
                const auto* cell = reinterpret_cast<const ListCellNotify*>(lParam);
                pane_.ShowCellTip(cell->item, cell->subItem);
            } else if (header->code == static_cast<UINT>(NM_CLICK)) {
                const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
                if (kernel_ != nullptr && row >= 0 && row < table_.RowCount()) {
                    // The sub-account monitor selects the sub-account.
                    kernel_->Sink().PostNotify(kNotifySelectSubAccount, 0,
                                               table_.rows[static_cast<size_t>(row)].subAccount);
                }
            } else if (header->code == LVN_KEYDOWN) {
                const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
                if (key == VK_RETURN || key == VK_ESCAPE) {
                    ShowWindow(hwnd, SW_HIDE);
                }
            }
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
            *result = TRUE;
            return true;
        }
        default:
            break;
    }
    return Dialog::OnMessage(message, wParam, lParam, result);
}
