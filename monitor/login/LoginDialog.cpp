/*
 * Runs the modal login dialog. It places the skinned fields from the skin's login settings, fills
 * the server list from the bridge, restores saved choices, and paints its own picture,
 * verification code and hint line. On login it checks the input, opens the day's trade log, saves
 * the choices, disables the controls and calls the bridge's TradeInitialize; after that, kernel
 * notifications drive it. Progress texts pass through the HintPacer, a failed load re-enables the
 * controls after a kernel reset, and a completed load ends the dialog with IDOK.
 */
#include "login/LoginDialog.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>

#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "kernel/WindowMessageSink.h"
#include "login/LoginRules.h"
#include "login/ServerGroups.h"
#include "res/resource.h"
#include "shell/DialogLook.h"
#include "shell/controls/SkinnedCombo.h"
#include "shell/controls/SkinnedEdit.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"
#include "shell/win/DoubleBuffer.h"
#include "shell/win/Gdi.h"
#include "shell/win/WindowText.h"
#include "windows/InfoTextDialog.h"

namespace {

constexpr int kDragBand = 250;  // pressing the mouse in this top band drags the dialog
// This is the verification picture's size in pixels at layout_.verify; its four characters start
// 20 px apart from x+4, so the last starts at x+64.
constexpr int kCodeWidth = 88;
constexpr int kCodeHeight = 32;
// Used only when the skin has no login picture or its size cannot be read.
constexpr int kDialogWidth = 640;
constexpr int kDialogHeight = 460;
// Texts to confirm during the login that no part of the kernel sends yet.
constexpr int kNotifyCustomerInfo = 3;
constexpr int kNotifyNotice = 4;
constexpr wchar_t kInitialHint[] = L"请选择网络类型相同、地理位置接近的站点。";
// Timers with other ids go on to Dialog::OnMessage.
constexpr UINT_PTR kHintTimer = 1;

// With keepHeight the control keeps its current height and takes only position and width from the
// skin, which is how the security combo box is placed.
void Place(HWND control, const RECT& rect, bool keepHeight = false) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (keepHeight) {
        RECT current;
        GetWindowRect(control, &current);
        SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left,
                     current.bottom - current.top, flags);
        return;
    }
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, flags);
}

// The check box's place from the skin, wide enough for the tick picture and
// its whole caption.
RECT CheckBoxPlace(HWND check, RECT place) {
    HDC dc = GetDC(check);
    if (dc == nullptr) {
        return place;
    }
    SIZE text = {};
    {
        // The measure uses the control's own font; the block ends and restores the old font before
        // the DC is released.
        SelectObjectScope font(dc, reinterpret_cast<HFONT>(SendMessageW(check, WM_GETFONT, 0, 0)));
        const std::wstring caption = WindowText(check);
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    }
    ReleaseDC(check, dc);
    // The width is tick picture, 5 px gap, caption and 2 px spare; a 13 px tick and a 60 px
    // caption need 80 px. The place only ever widens.
    const int needed = BitmapSize(CurrentSkin().bitmaps.check[0][0].Get()).cx + 5 + text.cx + 2;
    if (place.right - place.left < needed) {
        place.right = place.left + needed;
    }
    return place;
}

// These controls get FieldColours in every colour message, the WM_CTLCOLORSTATIC and
// WM_CTLCOLORBTN ones included.
bool IsField(int id) {
    return id == IDC_LOGIN_ACCOUNT || id == IDC_LOGIN_PASSWORD || id == IDC_LOGIN_CODE ||
           id == IDC_LOGIN_SECURITY || id == IDC_LOGIN_SERVERS;
}

// The text is cut to maxChars wide characters before the GBK conversion; Login passes the same
// limits set by EM_LIMITTEXT in OnInitDialog.
std::string FieldText(HWND field, size_t maxChars) {
    std::wstring text = WindowText(field);
    if (text.size() > maxChars) {
        text.resize(maxChars);
    }
    return GbkFromWide(text);
}

}  // namespace

// A skinned field that also watches its keys: Up and Down move between the
// fields, and losing the focus may hide the keypad.
template <class Skinned>
class LoginDialog::FieldKeys : public Skinned {
  public:
    explicit FieldKeys(LoginDialog& owner) : owner_(owner) {}

  protected:
    // Up and Down are consumed only when OnFieldKey moved the focus; at the ends of the chain or
    // in the combo box the skinned control still gets them.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) &&
            owner_.OnFieldKey(this->hwnd, static_cast<UINT>(wParam))) {
            *result = 0;
            return true;
        }
        if (message == WM_KILLFOCUS) {
            // Decided after the focus has arrived where it goes.
            PostMessageW(owner_.hwnd, WM_APP, 0, 0);
        }
        return Skinned::OnMessage(message, wParam, lParam, result);
    }

  private:
    LoginDialog& owner_;
};

LoginDialog::LoginDialog(TradingKernel& kernel, WindowMessageSink& sink, std::string userRoot)
    : kernel_(kernel),
      sink_(sink),
      userRoot_(std::move(userRoot)),
      layout_(CurrentSkin().settings.login) {}

LoginDialog::~LoginDialog() = default;

// Returns true only when the dialog ends with IDOK, which only the load-complete notification
// does.
bool LoginDialog::Run() {
    return RunModal(GetModuleHandleW(nullptr), IDD_LOGIN, nullptr) == IDOK;
}

bool LoginDialog::OnInitDialog() {
    SetWindowTextW(hwnd, L"Kestrel登录");
    sink_.SetTopWindow(hwnd);
    char shortName[BRIDGE_SYSTEM_NAME_SIZE] = {};
    if (kernel_.Bridge().GetShortNameOfTradeSystem != nullptr) {
        kernel_.Bridge().GetShortNameOfTradeSystem(shortName);
    }
    // section_ is the bridge's short name, or empty without that function, and it names the
    // settings section, so it is set before FillServers and LoadSavedValues read it.
    section_ = shortName;
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_QORADMIN));
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    ApplyLayout();
    SendDlgItemMessageW(hwnd, IDC_LOGIN_ACCOUNT, EM_LIMITTEXT, 31, 0);
    SendDlgItemMessageW(hwnd, IDC_LOGIN_PASSWORD, EM_LIMITTEXT, 47, 0);
    SendDlgItemMessageW(hwnd, IDC_LOGIN_CODE, EM_LIMITTEXT, 15, 0);
    HWND security = Item(IDC_LOGIN_SECURITY);
    // The item index is the security type: LoadSavedValues selects by it and SecurityType compares
    // with it, so this order must match kSecurityCode and kSecurityDynamicPassword.
    SendMessageW(security, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"验证码"));
    SendMessageW(security, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"动态密码"));
    // The wrappers stay in fields_ for the dialog's life; the security combo is wrapped too, so
    // losing the focus there also posts the keypad check, although OnFieldKey moves nothing from
    // it.
    for (int id : {IDC_LOGIN_ACCOUNT, IDC_LOGIN_PASSWORD, IDC_LOGIN_CODE}) {
        auto field = std::make_unique<FieldKeys<SkinnedEdit>>(*this);
        field->Attach(Item(id));
        fields_.push_back(std::move(field));
    }
    auto combo = std::make_unique<FieldKeys<SkinnedCombo>>(*this);
    combo->Attach(security);
    fields_.push_back(std::move(combo));
    servers_.Attach(Item(IDC_LOGIN_SERVERS));
    saveAccount_.Attach(Item(IDC_LOGIN_SAVEACCOUNT));
    loginButton_.Attach(Item(IDOK));
    exitButton_.Attach(Item(IDCANCEL));
    FillServers();
    LoadSavedValues();
    NewCode();
    SetHint(kInitialHint);
    // The size of the skin's picture, centred on the screen.
    int width = kDialogWidth;
    int height = kDialogHeight;
    HBITMAP picture = CurrentSkin().bitmaps.login.Get();
    BITMAP info = {};
    if (picture != nullptr && GetObjectW(picture, sizeof info, &info) != 0) {
        width = info.bmWidth;
        height = info.bmHeight;
    }
    // The dialog takes the picture's size and is centred on the primary screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
    // A saved account puts the focus on the password; returning false keeps the dialog manager
    // from moving the focus again.
    const HWND first = GetWindowTextLengthW(Item(IDC_LOGIN_ACCOUNT)) > 0 ? Item(IDC_LOGIN_PASSWORD)
                                                                         : Item(IDC_LOGIN_ACCOUNT);
    SetFocus(first);
    return false;
}

void LoginDialog::ApplyLayout() {
    RECT password = layout_.edit2;
    // Without the skin's picture the keypad area would lie under the field.
    if (password.right > layout_.softkb.left && password.top < layout_.softkb.bottom &&
        password.bottom > layout_.softkb.top) {
        // A field ending at 400 beside a keypad starting at 380 ends at 376.
        password.right = layout_.softkb.left - 4;
    }
    Place(Item(IDC_LOGIN_ACCOUNT), layout_.edit1);
    Place(Item(IDC_LOGIN_PASSWORD), password);
    Place(Item(IDC_LOGIN_CODE), layout_.edit3);
    Place(Item(IDC_LOGIN_SECURITY), layout_.combo1, true);
    Place(Item(IDC_LOGIN_SERVERS), layout_.list1);
    Place(Item(IDC_LOGIN_NETWORK), layout_.sysLink1);
    // The link overlaps the server list's corner in the default layout: keep it on top.
    SetWindowPos(Item(IDC_LOGIN_NETWORK), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Place(Item(IDC_LOGIN_SAVEACCOUNT), CheckBoxPlace(Item(IDC_LOGIN_SAVEACCOUNT), layout_.check1));
    Place(Item(IDC_LOGIN_HINT), layout_.static1);
    // It is hidden so it never paints over the line that DrawHint draws.
    ShowWindow(Item(IDC_LOGIN_HINT), SW_HIDE);
    Place(Item(IDOK), layout_.button1);
    Place(Item(IDCANCEL), layout_.button2);
}

void LoginDialog::FillServers() {
    HWND list = Item(IDC_LOGIN_SERVERS);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const TradeBridgeApi& bridge = kernel_.Bridge();
    const int count = bridge.GetServerCount != nullptr ? bridge.GetServerCount() : 0;
    for (int index = 0; index < count; ++index) {
        char name[BRIDGE_SERVER_NAME_SIZE] = {};
        bridge.GetServerName(index, name, sizeof name);
        // The first empty name ends the list, whatever the count said.
        if (name[0] == '\0') {
            break;
        }
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(name).c_str()));
    }
    // A saved value that is not a number reads as 0; an index out of range, an empty list
    // included, falls back to 0.
    int saved = std::atoi(ReadProfileText(SettingsFile(), section_, "server", "0").c_str());
    if (saved < 0 || saved >= static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0))) {
        saved = 0;
    }
    SendMessageW(list, LB_SETCURSEL, saved, 0);
}

void LoginDialog::LoadSavedValues() {
    const std::string file = SettingsFile();
    // The box is checked unless the saved value is "0", so a missing key leaves it checked.
    const bool saveAccount = ReadProfileText(file, section_, "SaveAccount", "1") != "0";
    CheckDlgButton(hwnd, IDC_LOGIN_SAVEACCOUNT, saveAccount ? BST_CHECKED : BST_UNCHECKED);
    // The security type lives in the shared "Param" section, not the per-system one; any value
    // other than the two known ones means the code.
    int security = std::atoi(ReadProfileText(file, "Param", "SecType", "0").c_str());
    if (security != kSecurityCode && security != kSecurityDynamicPassword) {
        security = kSecurityCode;
    }
    SendDlgItemMessageW(hwnd, IDC_LOGIN_SECURITY, CB_SETCURSEL, security, 0);
    if (saveAccount) {
        SetDlgItemTextW(hwnd, IDC_LOGIN_ACCOUNT,
                        WideFromGbk(ReadProfileText(file, section_, "Account")).c_str());
    }
}

int LoginDialog::SecurityType() const {
    // Any other selection, CB_ERR included, counts as the code.
    return SendDlgItemMessageW(hwnd, IDC_LOGIN_SECURITY, CB_GETCURSEL, 0, 0) ==
                   kSecurityDynamicPassword
               ? kSecurityDynamicPassword
               : kSecurityCode;
}

void LoginDialog::NewCode() {
    code_ = MakeVerificationCode(random_);
    // The angle runs from 0 to 29.9 degrees and serves as both escapement and orientation in
    // DrawCode.
    std::uniform_int_distribution<int> angle(0, 299);  // tenths of a degree
    std::uniform_int_distribution<unsigned> colour(0, 0xFFFFFF);
    for (int i = 0; i < 4; ++i) {
        codeAngles_[i] = angle(random_);
        codeColors_[i] = colour(random_) % 0x808080;
    }
    RECT picture = {layout_.verify.left, layout_.verify.top, layout_.verify.left + kCodeWidth,
                    layout_.verify.top + kCodeHeight};
    // Only the picture area is invalidated, without erasing; PaintDialog redraws it from its
    // buffer.
    InvalidateRect(hwnd, &picture, FALSE);
}

void LoginDialog::DrawCode(HDC dc) {
    const int x0 = layout_.verify.left;
    const int y0 = layout_.verify.top;
    RECT picture = {x0, y0, x0 + kCodeWidth, y0 + kCodeHeight};
    FillRect(dc, &picture, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH frame = CreateSolidBrush(CurrentSkin().colours.editBorder);
    FrameRect(dc, &picture, frame);
    DeleteObject(frame);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < 4; ++i) {
        // Each character gets its own font, turned by its angle and deleted once the character is
        // drawn.
        HFONT font = CreateFontW(22, 0, codeAngles_[i], codeAngles_[i], FW_BOLD, FALSE, FALSE,
                                 FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        HGDIOBJ previous = SelectObject(dc, font);
        SetTextColor(dc, codeColors_[i]);
        // Each char of code_ becomes one wide character unchanged.
        const wchar_t digit = static_cast<wchar_t>(code_[i]);
        // Rotated text turns about its top left corner: start lower for room.
        TextOutW(dc, x0 + i * 20 + 4, y0 + 8, &digit, 1);
        SelectObject(dc, previous);
        DeleteObject(font);
    }
}

void LoginDialog::PaintDialog() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    {
        // Only what needs it: during the load that is the hint line alone.
        DoubleBuffer buffer(dc, paint.rcPaint);
        HDC target = buffer.Get();
        HBITMAP picture = CurrentSkin().bitmaps.login.Get();
        if (picture != nullptr) {
            DrawBitmap(target, picture, 0, 0);
        } else {
            PaintWithoutPicture(target, client);
        }
        // The picture shows only while the code is the chosen security type; changing the combo
        // invalidates the whole dialog.
        if (SecurityType() == kSecurityCode) {
            DrawCode(target);
        }
        DrawHint(target);
    }
    // The buffer's block has closed before EndPaint, while the paint DC is still valid.
    EndPaint(hwnd, &paint);
}

// The hint line is drawn here on the picture, in the skin's message colour;
// its static control only holds the text.
void LoginDialog::DrawHint(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    // The skin's message colour applies only over its picture; on the plain background the system
    // button text colour is used.
    SetTextColor(dc, CurrentSkin().bitmaps.login ? layout_.msgColor : GetSysColor(COLOR_BTNTEXT));
    SelectObjectScope font(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    RECT where = layout_.static1;
    const std::wstring text = WindowText(Item(IDC_LOGIN_HINT));
    DrawTextW(dc, text.c_str(), -1, &where, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// A skin without its picture: a plain head band, the labels and the keypad area.
void LoginDialog::PaintWithoutPicture(HDC dc, const RECT& client) {
    FillRect(dc, &client, DialogBackgroundBrush());
    RECT band = {0, 0, client.right, 200};
    HBRUSH head = CreateSolidBrush(RGB(31, 78, 121));
    FillRect(dc, &band, head);
    DeleteObject(head);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    SelectObjectScope title(dc, CurrentSkin().boldText.Get());
    DrawTextW(dc, L"Kestrel", -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SelectObjectScope font(dc, CurrentSkin().text.Get());
    const struct {
        // These are references into layout_, used only while this function runs.
        const RECT& field;
        const wchar_t* text;
    } labels[] = {
        {layout_.edit1, L"管理员"}, {layout_.edit2, L"密  码"}, {layout_.edit3, L"验  证"}};
    for (const auto& label : labels) {
        // Every label uses edit1's left, in a column from 60 to 6 px before it, with its own
        // field's top and bottom; an edit1.left of 200 gives 140 to 194.
        RECT where = {layout_.edit1.left - 60, label.field.top, layout_.edit1.left - 6,
                      label.field.bottom};
        DrawTextW(dc, label.text, -1, &where, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    RECT keypad = layout_.softkb;
    DrawEdge(dc, &keypad, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    DrawTextW(dc, L"软键盘", -1, &keypad, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Static texts, the link and the check box lie on the skin's picture: their
// background is the picture at their place, drawn here, and the brush they
// fill with is hollow; their text is in the skin's message colour.
INT_PTR LoginDialog::ControlBackground(HDC dc, HWND control) {
    SetBkMode(dc, TRANSPARENT);
    HBITMAP picture = CurrentSkin().bitmaps.login.Get();
    if (picture == nullptr) {
        // Without the picture the control fills with the dialog's background brush and keeps its
        // text colour.
        return reinterpret_cast<INT_PTR>(DialogBackgroundBrush());
    }
    SetTextColor(dc, layout_.msgColor);
    RECT rect;
    GetWindowRect(control, &rect);
    // Screen coordinates become dialog coordinates, which are also the offsets into the picture,
    // since PaintDialog draws it at 0,0.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
    MemoryDc source(dc);
    SelectObjectScope select(source.Get(), picture);
    BitBlt(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, source.Get(), rect.left,
           rect.top, SRCCOPY);
    // The hollow brush keeps the control's fill from covering the picture just copied.
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
}

// Edits, the combo box and the server list: the skin's field colours; the
// text of a disabled field in the disabled colour.
INT_PTR LoginDialog::FieldColours(HDC dc, HWND control) {
    const Skin& skin = CurrentSkin();
    if (!skin.editBrush) {
        // A skin without a field brush leaves the system text colours and the window brush.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    }
    SetTextColor(
        dc, IsWindowEnabled(control) ? skin.colours.listText : skin.colours.buttonTextDisabled);
    SetBkColor(dc, skin.colours.edit);
    return reinterpret_cast<INT_PTR>(skin.editBrush.Get());
}

// "登录" and "退出" are the skin's LoginButton pictures (normal, hot, pressed,
// disabled, default) with their caption; without the pictures, skinned buttons.
bool LoginDialog::DrawItem(const DRAWITEMSTRUCT& draw) {
    // Only the two buttons are drawn here; false lets default drawing go on.
    if (draw.CtlType != ODT_BUTTON || (draw.CtlID != IDOK && draw.CtlID != IDCANCEL)) {
        return false;  // the check box draws its own caption
    }
    const Skin& skin = CurrentSkin();
    const int state = static_cast<int>(draw.itemData);
    // itemData picks the picture; outside 0 to 4, or when the picture is missing,
    // DrawSkinnedButton draws the button.
    HBITMAP face = state >= 0 && state < 5 ? skin.bitmaps.loginButton[state].Get() : nullptr;
    const std::wstring caption = WindowText(draw.hwndItem);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(draw.hwndItem, WM_GETFONT, 0, 0));
    if (face == nullptr) {
        DrawSkinnedButton(draw.hDC, draw.rcItem, state, caption.c_str(), font);
        return true;
    }
    StretchBitmap(draw.hDC, face, draw.rcItem);
    SelectObjectScope select(draw.hDC, font);
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, state == kButtonDisabled ? skin.colours.buttonTextDisabled
                                                    : skin.colours.buttonText);
    RECT area = draw.rcItem;
    DrawTextW(draw.hDC, caption.c_str(), -1, &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return true;
}

bool LoginDialog::OnLeftButton(POINT point) {
    const RECT picture = {layout_.verify.left, layout_.verify.top, layout_.verify.left + kCodeWidth,
                          layout_.verify.top + kCodeHeight};
    // A click renews the code only while its picture is shown.
    if (PtInRect(&picture, point) && SecurityType() == kSecurityCode) {
        NewCode();
        return true;
    }
    if (PtInRect(&layout_.softkb, point)) {
        HWND password = Item(IDC_LOGIN_PASSWORD);
        // A click on the keypad area is consumed even when the password field is disabled during
        // the load.
        if (IsWindowEnabled(password)) {
            SetFocus(password);
            keypad_.ShowBelow(password);
        }
        return true;
    }
    if (point.y < kDragBand) {
        // Releasing the capture and sending a caption press lets the system drag the dialog as if
        // by its title bar.
        ReleaseCapture();
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return true;
    }
    return false;
}

bool LoginDialog::OnFieldKey(HWND field, UINT key) {
    const int id = GetDlgCtrlID(field);
    // Down runs account, password, code and Up the reverse; other fields and the ends of the chain
    // return false.
    int next = 0;
    if (key == VK_DOWN) {
        next = id == IDC_LOGIN_ACCOUNT    ? IDC_LOGIN_PASSWORD
               : id == IDC_LOGIN_PASSWORD ? IDC_LOGIN_CODE
                                          : 0;
    } else {
        next = id == IDC_LOGIN_CODE       ? IDC_LOGIN_PASSWORD
               : id == IDC_LOGIN_PASSWORD ? IDC_LOGIN_ACCOUNT
                                          : 0;
    }
    if (next == 0) {
        return false;
    }
    SetFocus(Item(next));
    return true;
}

bool LoginDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_ERASEBKGND:
            *result = TRUE;
            return true;
        case WM_PAINT:
            PaintDialog();
            *result = TRUE;
            return true;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            *result = FieldColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            HWND control = reinterpret_cast<HWND>(lParam);
            // Disabled fields ask as static texts do; they keep the field look.
            *result = IsField(GetDlgCtrlID(control)) ? FieldColours(dc, control)
                                                     : ControlBackground(dc, control);
            return true;
        }
        case WM_DRAWITEM:
            if (!DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
                return false;
            }
            // For WM_DRAWITEM the dialog procedure's answer goes through DWLP_MSGRESULT, set here
            // as well as the result.
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
            *result = TRUE;
            return true;
        case WM_LBUTTONDOWN: {
            // The coordinates are signed, so points left of or above the client area stay
            // negative.
            const POINT point = {static_cast<short>(LOWORD(lParam)),
                                 static_cast<short>(HIWORD(lParam))};
            *result = TRUE;
            return OnLeftButton(point);
        }
        case WM_TIMER:
            if (wParam != kHintTimer) {
                return Dialog::OnMessage(message, wParam, lParam, result);
            }
            ApplyHintSteps(hintPacer_.OnTick(GetTickCount()));
            *result = TRUE;
            return true;
        case WM_APP:
            keypad_.HideUnlessFocused();
            *result = TRUE;
            return true;
        case WM_CLOSE:
            Cancel();
            *result = TRUE;
            return true;
        case kKernelNotifyMessage:
            // The code is in the low word and a signed argument in the high word, so -1 stays -1.
            OnKernelNotify(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), lParam);
            *result = TRUE;
            return true;
        default:
            return Dialog::OnMessage(message, wParam, lParam, result);
    }
}

bool LoginDialog::OnCommand(int id, int code, HWND /*control*/) {
    switch (id) {
        case IDOK: {
            // Enter moves along the fields before it starts the login.
            const int focus = GetDlgCtrlID(GetFocus());
            if (focus == IDC_LOGIN_ACCOUNT) {
                SetFocus(Item(IDC_LOGIN_PASSWORD));
            } else if (focus == IDC_LOGIN_PASSWORD || focus == IDC_LOGIN_SECURITY) {
                SetFocus(Item(IDC_LOGIN_CODE));
            } else {
                // Enter in the code field, or a press of the button while it holds the focus,
                // starts the login.
                Login();
            }
            return true;
        }
        case IDCANCEL:
            Cancel();
            return true;
        case IDC_LOGIN_SECURITY:
            if (code == CBN_SELCHANGE) {
                // The whole dialog is repainted so the code picture appears or disappears with the
                // type.
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return true;
        default:
            return false;
    }
}

bool LoginDialog::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom == IDC_LOGIN_NETWORK &&
        (header->code == NM_CLICK || header->code == NM_RETURN)) {
        OpenNetworkSettings();
        *result = 0;
        return true;
    }
    return false;
}

void LoginDialog::OpenNetworkSettings() {
    const int selected =
        static_cast<int>(SendDlgItemMessageW(hwnd, IDC_LOGIN_SERVERS, LB_GETCURSEL, 0, 0));
    // The list is refilled only when the settings callback reports a change; FillServers then
    // selects the saved index, not the one read here.
    if (networkSettings_ && networkSettings_(hwnd, section_, selected)) {
        FillServers();
    }
}

void LoginDialog::KeepHint(const std::wstring& text) {
    // The recorder gets every text, including paced ones that are never painted.
    if (hintRecorder_) {
        hintRecorder_(text);
    }
    hint_ = text;
}

void LoginDialog::SetHint(const std::wstring& text) {
    KeepHint(text);
    // This counts as shown now, so a progress text within the next tick waits.
    hintPacer_.Shown(GetTickCount());
    ShowHint();
}

// A progress text of the load: kept as the newest, shown when the pacer says.
void LoginDialog::SetProgressHint(const std::wstring& text) {
    KeepHint(text);
    ApplyHintSteps(hintPacer_.OnText(GetTickCount()));
}

// The static control holds the text shown; the dialog draws it: repaint its line.
void LoginDialog::ShowHint() {
    // The control's text is what DrawHint reads, and only the line's rectangle is invalidated.
    SetDlgItemTextW(hwnd, IDC_LOGIN_HINT, hint_.c_str());
    RECT rect = layout_.static1;
    InvalidateRect(hwnd, &rect, FALSE);
}

// A paced text is painted at once: while the bridge's answers keep the queue
// busy no paint message would come.
void LoginDialog::ApplyHintSteps(HintPacer::Steps steps) {
    if (steps.show) {
        ShowHint();
        UpdateWindow(hwnd);
    }
    // Stop never asks to start the timer, so this recursion goes only one level deep.
    if (steps.startTimer && SetTimer(hwnd, kHintTimer, HintPacer::kTickMs, nullptr) == 0) {
        // No timer: what waits is shown now, later texts as the pacer says.
        ApplyHintSteps(hintPacer_.Stop(GetTickCount()));
        return;
    }
    if (steps.stopTimer) {
        KillTimer(hwnd, kHintTimer);
    }
}

void LoginDialog::EnableControls(bool enable) {
    for (int id : {IDC_LOGIN_SERVERS, IDC_LOGIN_ACCOUNT, IDC_LOGIN_PASSWORD, IDC_LOGIN_CODE,
                   IDC_LOGIN_SECURITY, IDC_LOGIN_SAVEACCOUNT, IDC_LOGIN_NETWORK, IDOK}) {
        EnableWindow(Item(id), enable ? TRUE : FALSE);
    }
    if (!enable) {
        keypad_.Hide();
    }
}

void LoginDialog::Login() {
    // A second Enter while the bridge connects is ignored.
    if (loggingIn_) {
        return;
    }
    SetHint(L"");
    LoginInput input;
    HWND list = Item(IDC_LOGIN_SERVERS);
    const int server = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    // No selection (LB_ERR) reaches CheckLoginInput as serverSelected false.
    input.serverSelected = server >= 0;
    input.account = FieldText(Item(IDC_LOGIN_ACCOUNT), 31);
    input.password = FieldText(Item(IDC_LOGIN_PASSWORD), 47);
    input.code = FieldText(Item(IDC_LOGIN_CODE), 15);
    input.securityType = SecurityType();
    input.expectedCode = code_;
    const LoginRefusal refusal = CheckLoginInput(input);
    // A refusal saves nothing, and a wrong code is replaced by a new picture.
    if (refusal != LoginRefusal::None) {
        SetHint(LoginRefusalText(refusal));
        if (refusal == LoginRefusal::WrongCode) {
            NewCode();
        }
        return;
    }

    SYSTEMTIME today;
    GetLocalTime(&today);
    // The local date becomes yyyymmdd, so year Y, month 3, day 7 give Y*10000 + 307.
    const int32_t date = today.wYear * 10000 + today.wMonth * 100 + today.wDay;
    if (!kernel_.OpenTradeLog(input.account.c_str(), date)) {
        return;  // the kernel has said why
    }

    wchar_t serverName[BRIDGE_SERVER_NAME_SIZE] = {};
    SendMessageW(list, LB_GETTEXT, server, reinterpret_cast<LPARAM>(serverName));
    const std::string settings = SettingsFile();
    // The chosen server's network kind and the settings path go to goupdate.ini in the working
    // directory.
    WritePrivateProfileStringA("Options", "NetWork", NetworkKindOfServer(GbkFromWide(serverName)),
                               ".\\goupdate.ini");
    WritePrivateProfileStringA("Options", "Proxy", settings.c_str(), ".\\goupdate.ini");
    EnableControls(false);
    const bool saveAccount = IsDlgButtonChecked(hwnd, IDC_LOGIN_SAVEACCOUNT) == BST_CHECKED;
    // The choices are saved before connecting, so they remain even if the connection fails; the
    // account is stored only when the box is checked and is cleared otherwise.
    WritePrivateProfileStringA(section_.c_str(), "server", std::to_string(server).c_str(),
                               settings.c_str());
    WritePrivateProfileStringA("Param", "SecType", std::to_string(input.securityType).c_str(),
                               settings.c_str());
    WritePrivateProfileStringA(section_.c_str(), "SaveAccount", saveAccount ? "1" : "0",
                               settings.c_str());
    WritePrivateProfileStringA(section_.c_str(), "Account",
                               saveAccount ? input.account.c_str() : "", settings.c_str());

    SetHint(L"正在连接服务器...");
    UpdateWindow(hwnd);
    loggingIn_ = true;
    // The code field's text is the dynamic password; with the verification code an empty string is
    // passed.
    const std::string dynamicPassword =
        input.securityType == kSecurityDynamicPassword ? input.code : std::string();
    const int result = kernel_.Bridge().TradeInitialize(
        kernel_.window, kBridgeEventMessage, server, 0, "", input.account.c_str(),
        input.password.c_str(), dynamicPassword.c_str(), "", "", settings.c_str(), "1.4A", 0);
    password_ = input.password;
    // A non-zero result is an immediate failure, so its text is shown and the controls return; on
    // zero the kernel's notifications carry the load.
    if (result != 0) {
        loggingIn_ = false;
        SetHint(TradeInitializeFailureText(result));
        EnableControls(true);
    }
}

void LoginDialog::OnKernelNotify(int code, int argument, LPARAM data) {
    const char* text = reinterpret_cast<const char*>(data);
    switch (code) {
        case kNotifyProgress:
            if (text != nullptr) {
                SetProgressHint(WideFromGbk(text));
            }
            break;
        case kNotifyLoadFailed:
            // This works in two passes. With a text, the text is shown and painted, then the
            // dialog posts itself the same code with no text. The reset and re-enabling therefore
            // follow on a later message, after the paint.
            if (text != nullptr) {
                SetHint(WideFromGbk(text));
                ApplyHintSteps(hintPacer_.Stop(GetTickCount()));
                UpdateWindow(hwnd);  // before the session is reset
                PostMessageW(hwnd, kKernelNotifyMessage, kNotifyLoadFailed, 0);
            } else {
                ApplyHintSteps(hintPacer_.Stop(GetTickCount()));
                kernel_.Reset();
                loggingIn_ = false;
                EnableControls(true);
            }
            break;
        case kNotifyConnecting: {
            HWND list = Item(IDC_LOGIN_SERVERS);
            // The argument is the server being connected to; an index outside the list is ignored.
            if (argument >= 0 && argument < SendMessageW(list, LB_GETCOUNT, 0, 0)) {
                SendMessageW(list, LB_SETCURSEL, argument, 0);
            }
            break;
        }
        case kNotifyCustomerInfo:
        case kNotifyNotice:
        case kNotifyStatement: {
            const int kind = code == kNotifyCustomerInfo ? kInfoCustomer
                             : code == kNotifyNotice     ? kInfoNotice
                                                         : kInfoStatement;
            // The line shows the newest text behind the box.
            ApplyHintSteps(hintPacer_.Flush(GetTickCount()));
            // A null text opens the box empty.
            InfoTextDialog info(kind, text != nullptr ? text : "");
            // Closing the box with anything but OK resets the kernel and ends the dialog.
            if (info.Run(hwnd) != IDOK) {
                Cancel();
            }
            break;
        }
        case kNotifyLoadComplete:
            // The last text of the load is the one shown when the dialog closes.
            ApplyHintSteps(hintPacer_.Stop(GetTickCount()));
            loggingIn_ = false;
            // This ends the modal loop, so Run returns true.
            End(IDOK);
            break;
        default:
            break;
    }
}

void LoginDialog::Cancel() {
    // WM_CLOSE and the exit button also reach this; the kernel is reset before the dialog ends.
    keypad_.Hide();
    kernel_.Reset();
    End(IDCANCEL);
}
