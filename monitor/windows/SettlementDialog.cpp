/*
 * Runs the modal settlement-statement dialog and registers it with the kernel as its statement
 * receiver for as long as the object lives. Query formats the picked day or month, disables the
 * query button and hands the text to the kernel. The answer arrives later through
 * ShowStatementFile or ShowStatementFailure, which show it and enable the button again. The rich
 * edit shows the statement unwrapped in a fixed font and opens its links in the browser. SaveAs
 * writes the shown text back as GBK, and Print draws it line by line on a chosen printer.
 */
#include "windows/SettlementDialog.h"

#include <commctrl.h>
#include <commdlg.h>
// after commdlg.h
#include <cderr.h>
#include <richedit.h>

#include <cstdio>
#include <string>

#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "res/resource.h"
#include "shell/DialogLook.h"
#include "shell/win/WindowText.h"
#include "windows/SettlementNames.h"

namespace {

constexpr int kLinkLimit = 512;

void ShowError(HWND owner, const wchar_t* text) {
    MessageBoxW(owner, text, L"错误", MB_OK | MB_ICONERROR);
}

}  // namespace

SettlementDialog::SettlementDialog(TradingKernel& kernel) : kernel_(kernel) {
    kernel_.SetStatementReceiver(this);
}

SettlementDialog::~SettlementDialog() {
    // The receiver is cleared only if it is still this dialog, so a newer receiver that took its
    // place is left alone.
    if (kernel_.OpenStatementReceiver() == this) {
        kernel_.SetStatementReceiver(nullptr);
    }
}

void SettlementDialog::Run(HWND owner) {
    // The dialog template's rich edit control needs this library loaded before RunModal creates
    // the dialog.
    LoadLibraryW(L"Msftedit.dll");
    RunModal(GetModuleHandleW(nullptr), IDD_SETTLEMENT, owner);
}

bool SettlementDialog::OnInitDialog() {
    CheckRadioButton(hwnd, IDC_SETTLE_DAILY, IDC_SETTLE_MONTHLY, IDC_SETTLE_DAILY);
    char tradeDate[BRIDGE_TRADE_DATE_SIZE] = {};
    const int date =
        kernel_.Bridge().GetTradeDate != nullptr ? kernel_.Bridge().GetTradeDate(tradeDate) : 0;
    SYSTEMTIME picked = {};
    GetLocalTime(&picked);
    // Without the bridge call, or with a date of 0 or less, the picker keeps today's local date.
    // Otherwise the number yyyymmdd is split by division: /10000 keeps yyyy, /100%100 keeps mm and
    // %100 keeps dd.
    if (date > 0) {
        picked.wYear = static_cast<WORD>(date / 10000);
        picked.wMonth = static_cast<WORD>(date / 100 % 100);
        picked.wDay = static_cast<WORD>(date % 100);
    }
    DateTime_SetSystemtime(Item(IDC_SETTLE_DATE), GDT_VALID, &picked);
    HWND months = Item(IDC_SETTLE_MONTH);
    // The picked date is rebuilt as yyyymmdd so that the month list starts from its month.
    const int from = picked.wYear * 10000 + picked.wMonth * 100 + picked.wDay;
    for (const std::wstring& month : StatementMonths(from)) {
        SendMessageW(months, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(month.c_str()));
    }
    // The first entry is selected, which is the newest month.
    SendMessageW(months, CB_SETCURSEL, 0, 0);
    HWND text = Item(IDC_SETTLE_TEXT);
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(FixedTextFont()), FALSE);
    SendMessageW(text, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(6, 6));
    SendMessageW(text, EM_AUTOURLDETECT, TRUE, 0);
    SendMessageW(text, EM_SETEVENTMASK, 0, ENM_LINK);
    SendMessageW(text, EM_SETTARGETDEVICE, 0, 1);  // no word wrap
    RECT rect;
    GetWindowRect(text, &rect);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
    // The control's left offset in dialog coordinates is kept. WM_SIZE keeps the same gap on the
    // right and at the bottom.
    textMargin_ = rect.left;
    ShowKind();
    return true;
}

bool SettlementDialog::Daily() const {
    return IsDlgButtonChecked(hwnd, IDC_SETTLE_DAILY) == BST_CHECKED;
}

void SettlementDialog::ShowKind() {
    const bool daily = Daily();
    SetDlgItemTextW(hwnd, IDC_SETTLE_LABEL, daily ? L"查询日期:" : L"查询月份:");
    ShowWindow(Item(IDC_SETTLE_DATE), daily ? SW_SHOW : SW_HIDE);
    ShowWindow(Item(IDC_SETTLE_MONTH), daily ? SW_HIDE : SW_SHOW);
}

int SettlementDialog::PickedDate() const {
    SYSTEMTIME picked = {};
    DateTime_GetSystemtime(Item(IDC_SETTLE_DATE), &picked);
    return picked.wYear * 10000 + picked.wMonth * 100 + picked.wDay;
}

int SettlementDialog::PickedMonth() const {
    // The combo text is yyyymm, and _wtoi reads those digits. Empty text gives 0, which Query
    // refuses.
    return _wtoi(WindowText(Item(IDC_SETTLE_MONTH), 15).c_str());
}

void SettlementDialog::Query() {
    SetDlgItemTextW(hwnd, IDC_SETTLE_TEXT, L"");
    char text[16];
    const bool daily = Daily();
    if (daily) {
        const int date = PickedDate();
        // The date is written back as yyyymmdd, with month and day padded to two digits, into 16
        // chars.
        std::snprintf(text, sizeof text, "%i%02i%02i", date / 10000, date / 100 % 100, date % 100);
    } else {
        const int month = PickedMonth();
        if (month == 0) {
            ShowError(hwnd, L"请指定查询月份。  ");
            return;
        }
        std::snprintf(text, sizeof text, "%i", month);
    }
    // The button stays disabled until an answer re-enables it. OnCommand checks the button, so
    // Enter cannot start a second query meanwhile.
    EnableWindow(Item(IDC_SETTLE_QUERY), FALSE);
    const int result = kernel_.QuerySettlement(text, daily ? 1 : 0);
    // A nonzero result means no answer will come, so the button is enabled again here.
    if (result != 0) {
        wchar_t message[64];
        wsprintfW(message, L"查询结算单失败（%i）。", result);
        ShowError(hwnd, message);
        EnableWindow(Item(IDC_SETTLE_QUERY), TRUE);
    }
}

void SettlementDialog::ShowStatementFile(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file != nullptr) {
        std::string bytes;
        char block[65536];
        size_t got = 0;
        // The whole file is read in 64 KB blocks. A file that cannot be opened leaves the text
        // cleared but still enables the button below.
        while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
            bytes.append(block, got);
        }
        std::fclose(file);
        std::wstring shown;
        // An empty file means there is no statement. The current radio chooses between the day
        // message and the month message.
        if (!bytes.empty()) {
            shown = L"\r\n" + WideFromGbk(bytes);
        } else {
            shown = Daily() ? L"\r\n 该日无结算单，或结算单还未生成。"
                            : L"\r\n 该月无结算单，或结算单还未生成。";
        }
        SetDlgItemTextW(hwnd, IDC_SETTLE_TEXT, shown.c_str());
    }
    EnableWindow(Item(IDC_SETTLE_QUERY), TRUE);
}

void SettlementDialog::ShowStatementFailure(const char* message) {
    // A null message shows as empty text.
    SetDlgItemTextW(hwnd, IDC_SETTLE_TEXT, WideFromGbk(message != nullptr ? message : "").c_str());
    EnableWindow(Item(IDC_SETTLE_QUERY), TRUE);
}

void SettlementDialog::SaveAs() {
    wchar_t name[MAX_PATH] = {};
    // lstrcpynW cuts the suggested name to fit MAX_PATH, counting its terminator.
    lstrcpynW(name, SuggestedStatementName(Daily(), PickedDate(), PickedMonth()).c_str(), MAX_PATH);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hwnd;
    // The filter is one pair of display text and pattern. The literal's own terminator supplies
    // the second zero that ends the list.
    dialog.lpstrFilter = L"文本文件 (*.txt)\0*.txt\0";
    dialog.lpstrFile = name;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameW(&dialog)) {
        return;
    }
    // A name typed without the suffix gets it: "a" becomes "a.txt", while "A.TXT" stays as it is.
    const std::wstring path = WithTxtExtension(name);
    // Up to 16 M characters of the control's text are read and converted to GBK, the encoding the
    // file was read in.
    const std::string text = GbkFromWide(WindowText(Item(IDC_SETTLE_TEXT), 16 * 1024 * 1024));
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) {
        return;  // a file that cannot be made is skipped
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void SettlementDialog::Print() {
    PRINTDLGW choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = hwnd;
    choice.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    if (!PrintDlgW(&choice)) {
        const DWORD error = CommDlgExtendedError();
        // Only a missing printer gets a message. Cancelling the print dialog also returns false
        // and stays silent.
        if (error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES) {
            ShowError(hwnd, L"没有可用的打印机，无法打印结算单。  ");
        }
        return;
    }
    HDC dc = choice.hDC;
    DOCINFOW document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = L"打印结算单";
    // A missing DC, or a document or first page that cannot start, ends printing with one error.
    // The DC is freed if there is one.
    if (dc == nullptr || StartDocW(dc, &document) <= 0 || StartPage(dc) <= 0) {
        ShowError(hwnd, L"打印失败。 ");
        if (dc != nullptr) {
            DeleteDC(dc);
        }
        return;
    }
    // Thousandths of an inch, 宋体 9 points, margins of 300.
    SetMapMode(dc, MM_HIENGLISH);
    // The height -125 is in thousandths of an inch; a negative value asks for the character
    // height, and 0.125 inch is 9/72 inch.
    HFONT font =
        CreateFontW(-125, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, L"宋体");
    HGDIOBJ previous = SelectObject(dc, font);
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    // HORZSIZE and VERTSIZE are in millimetres, and *10000/254 converts them to thousandths of an
    // inch: 210 mm gives 8267.
    const int width = GetDeviceCaps(dc, HORZSIZE) * 1000 * 10 / 254;
    const int height = GetDeviceCaps(dc, VERTSIZE) * 1000 * 10 / 254;
    const int margin = 300;
    // In MM_HIENGLISH, y grows upwards. Lines therefore go down the page as y becomes more
    // negative, starting 300 below the top.
    int y = -margin;
    HWND text = Item(IDC_SETTLE_TEXT);
    const int lines = static_cast<int>(SendMessageW(text, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < lines; ++i) {
        wchar_t line[2049] = {};
        *reinterpret_cast<WORD*>(line) = 2048;
        const int length =
            static_cast<int>(SendMessageW(text, EM_GETLINE, i, reinterpret_cast<LPARAM>(line)));
        SIZE size = {};
        GetTextExtentPoint32W(dc, line, length, &size);
        // rows estimates how many printed rows the line wraps to, plus 1.2 for spacing. advance is
        // that times the text height.
        const double rows = size.cx / (width - margin) + 1.2;
        const int advance = static_cast<int>(rows * size.cy);
        // When the next line would pass the bottom margin, a new page starts. The mapping mode and
        // font are set again for that page, and y returns to the top margin.
        if (-y + advance > height - margin) {
            EndPage(dc);
            StartPage(dc);
            SetMapMode(dc, MM_HIENGLISH);
            SelectObject(dc, font);
            y = -margin;
        }
        TextOutW(dc, margin, y, line, length);
        y -= advance;
    }
    EndPage(dc);
    EndDoc(dc);
    // The previous font goes back into the DC before the created font is deleted.
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
}

bool SettlementDialog::OnCommand(int id, int /*code*/, HWND /*control*/) {
    switch (id) {
        case IDC_SETTLE_DAILY:
        case IDC_SETTLE_MONTHLY:
            ShowKind();
            return true;
        case IDOK:
        case IDC_SETTLE_QUERY:
            // Enter (IDOK) also queries, but only while no query is waiting for its answer.
            if (IsWindowEnabled(Item(IDC_SETTLE_QUERY))) {
                Query();
            }
            return true;
        case IDC_SETTLE_SAVE:
            SaveAs();
            return true;
        case IDC_SETTLE_PRINT:
            Print();
            return true;
        case IDCANCEL:
            End(IDCANCEL);
            return true;
        default:
            return false;
    }
}

bool SettlementDialog::OnNotify(NMHDR* header, LRESULT* result) {
    // Only link events from the statement text are handled; everything else goes back to the
    // caller.
    if (header->idFrom != IDC_SETTLE_TEXT || header->code != EN_LINK) {
        return false;
    }
    const ENLINK* link = reinterpret_cast<const ENLINK*>(header);
    if (link->msg == WM_LBUTTONDOWN) {
        const LONG length = link->chrg.cpMax - link->chrg.cpMin;
        // The range must fit the buffer with its terminator, so a link can be 511 characters at
        // most.
        if (length >= kLinkLimit) {
            ShowError(hwnd, L"链接地址太长。  ");
        } else {
            wchar_t address[kLinkLimit + 1] = {};
            TEXTRANGEW range = {link->chrg, address};
            SendMessageW(header->hwndFrom, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
            if (!OpenInBrowser(address)) {
                ShowError(hwnd, L"无法启动浏览器。  ");
            }
        }
    }
    *result = 0;
    // Every link event is reported handled with result 0, and only a left-button press acts on it.
    return true;
}

bool SettlementDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    // textMargin_ stays 0 until OnInitDialog sets it. Resizes before then go to the base.
    if (message == WM_SIZE && textMargin_ > 0) {
        HWND text = Item(IDC_SETTLE_TEXT);
        RECT rect;
        GetWindowRect(text, &rect);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
        // The text keeps its top-left corner and stretches so that its right and bottom edges stay
        // textMargin_ from the client edges. A 600-wide client with a left of 10 gives a width of
        // 580.
        MoveWindow(text, rect.left, rect.top, LOWORD(lParam) - rect.left - textMargin_,
                   HIWORD(lParam) - rect.top - textMargin_, TRUE);
        *result = TRUE;
        return true;
    }
    return Dialog::OnMessage(message, wParam, lParam, result);
}
