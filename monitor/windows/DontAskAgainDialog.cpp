/*
 * Shows a modal yes/no question with a "don't ask again" check box and reports both answers. The
 * question is cut to 255 GBK bytes, and the dialog is resized around the measured text and centred
 * over its owner before it shows. AskDontAskAgain reports the tick only when the dialog was
 * accepted. ConfirmOrStopAsking then stores 1 under a setting key, for callers that check that key
 * before asking again.
 */
#include "windows/DontAskAgainDialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "res/resource.h"
#include "shell/controls/SkinnedButton.h"
#include "shell/controls/SkinnedCheck.h"
#include "shell/win/Dialog.h"
#include "windows/GbkPrefix.h"

namespace {

constexpr size_t kQuestionBytes = 255;
// The widest the question may make the dialog before its lines wrap, in
// dialog units.
constexpr int kWidestQuestion = 400;

std::wstring ShownQuestion(const wchar_t* question) {
    const std::string gbk = ToGbk(question != nullptr ? question : L"");
    // The GBK text is cut to the length GbkPrefixLength allows within 255 bytes, then turned back
    // to wide text for display.
    return WideFromGbk(gbk.substr(0, GbkPrefixLength(gbk, kQuestionBytes)));
}

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    // The rect's two corners are mapped from screen to the dialog's client coordinates, as
    // SetWindowPos expects for a child.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void MoveBy(HWND dialog, HWND control, int dx, int dy) {
    const RECT rect = ClientRectOf(dialog, control);
    SetWindowPos(control, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The size the text takes in the control's font: its own lines up to
// maxWidth, wrapped at maxWidth beyond.
SIZE MeasureText(HWND control, const std::wstring& text, int maxWidth) {
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_EDITCONTROL;
    RECT measured = {0, 0, maxWidth, 0};
    // The first pass, without word break, gives the text's natural width with only its own line
    // breaks.
    DrawTextW(dc, text.c_str(), -1, &measured, format);
    // Text wider than the limit is measured again, wrapped, and its width is pinned to the limit.
    if (measured.right > maxWidth) {
        measured = RECT{0, 0, maxWidth, 0};
        DrawTextW(dc, text.c_str(), -1, &measured, format | DT_WORDBREAK);
        measured.right = maxWidth;
    }
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    // The height is at least one line of the font, so an empty question still keeps one line's
    // room.
    return SIZE{measured.right, std::max<LONG>(measured.bottom, metrics.tmHeight)};
}

// Centred over the owner (the screen without one), kept on its monitor.
void CentreOverOwner(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTONEAREST),
                    &monitor);
    const RECT& work = monitor.rcWork;
    RECT around = work;
    // A hidden or minimised owner gives no useful frame, so the dialog centres on the monitor's
    // work area instead.
    if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &around);
    }
    RECT window;
    GetWindowRect(dialog, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = (around.left + around.right - width) / 2;
    int y = (around.top + around.bottom - height) / 2;
    // The clamp keeps the dialog on the work area: with work 0 to 1920, width 400 and an owner
    // centred at 100, x would be -100 and becomes 0.
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class DontAskAgainDialog : public Dialog {
  public:
    explicit DontAskAgainDialog(std::wstring question) : question_(std::move(question)) {}
    // Close runs when the object is destroyed, whichever way the modal loop ended.
    ~DontAskAgainDialog() override { Close(); }

    bool Run(HWND owner) {
        return RunModal(GetModuleHandleW(nullptr), IDD_DONT_ASK_AGAIN, owner) == IDOK;
    }
    bool Ticked() const { return ticked_; }

  protected:
    bool OnInitDialog() override {
        SetDlgItemTextW(hwnd, IDC_ASK_QUESTION, question_.c_str());
        // The size is fitted before centring, so the centring uses the final size.
        FitToQuestion();
        CentreOverOwner(hwnd);
        noMore_.Attach(Item(IDC_ASK_NOMORE));
        ok_.Attach(Item(IDOK));
        cancel_.Attach(Item(IDCANCEL));
        SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDOK)), TRUE);
        // False leaves the focus where WM_NEXTDLGCTL put it, on the OK button, instead of letting
        // the dialog choose.
        return false;  // the focus is set
    }

    bool OnCommand(int id, int code, HWND control) override {
        if (id == IDOK) {
            // The check is read only on OK, so a cancelled dialog leaves ticked_ false.
            ticked_ = IsDlgButtonChecked(hwnd, IDC_ASK_NOMORE) == BST_CHECKED;
        }
        return Dialog::OnCommand(id, code, control);
    }

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        LRESULT colour = 0;
        if (SkinControlColour(message, wParam, &colour)) {
            *result = static_cast<INT_PTR>(colour);
            return true;
        }
        return Dialog::OnMessage(message, wParam, lParam, result);
    }

  private:
    // The text takes the size of the question, never narrower than the
    // template made it; the buttons keep their place below it at the right,
    // the box below it at the left, and the dialog grows or shrinks alike.
    void FitToQuestion() {
        HWND text = Item(IDC_ASK_QUESTION);
        const RECT placed = ClientRectOf(hwnd, text);
        const int placedWidth = placed.right - placed.left;
        const int placedHeight = placed.bottom - placed.top;
        RECT widest = {0, 0, kWidestQuestion, 0};
        // Converts the 400-dialog-unit limit to pixels for this dialog's font.
        MapDialogRect(hwnd, &widest);
        // The wrap limit is never smaller than the template's own width.
        const SIZE size = MeasureText(text, question_, std::max<int>(widest.right, placedWidth));
        // Two pixels of slack are added to the measured width, and the text never gets narrower
        // than the template. With a placed width of 200 and a measured 300, the width is 302 and
        // dx is 102.
        const int width = std::max<int>(size.cx + 2, placedWidth);
        const int dx = width - placedWidth;
        const int dy = size.cy - placedHeight;
        SetWindowPos(text, nullptr, 0, 0, width, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The buttons follow the text's right and bottom edges; the check box moves only down,
        // keeping its left place.
        MoveBy(hwnd, Item(IDOK), dx, dy);
        MoveBy(hwnd, Item(IDCANCEL), dx, dy);
        MoveBy(hwnd, Item(IDC_ASK_NOMORE), 0, dy);
        RECT window;
        GetWindowRect(hwnd, &window);
        // The dialog grows by the same dx and dy, so the margins around the moved controls stay as
        // the template set them.
        SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + dx,
                     window.bottom - window.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    std::wstring question_;
    bool ticked_ = false;
    SkinnedCheck noMore_;
    SkinnedButton ok_;
    SkinnedButton cancel_;
};

}  // namespace

bool AskDontAskAgain(HWND owner, const wchar_t* question, bool* dontAskAgain) {
    DontAskAgainDialog dialog(ShownQuestion(question));
    const bool accepted = dialog.Run(owner);
    if (dontAskAgain != nullptr) {
        *dontAskAgain = accepted && dialog.Ticked();
    }
    return accepted;
}

bool ConfirmOrStopAsking(HWND owner, TradingKernel& kernel, const wchar_t* question,
                         const char* settingKey) {
    bool dontAskAgain = false;
    if (!AskDontAskAgain(owner, question, &dontAskAgain)) {
        return false;
    }
    if (dontAskAgain && settingKey != nullptr) {
        // The setting is stored only after a confirmed question with the box ticked; a cancel
        // stores nothing and returns false.
        kernel.StoreParam(settingKey, 1);
    }
    return true;
}
