// The skinned standard controls: edit input modes as a table, and each
// control rendered in a real window with a few pixels probed against the skin.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "shell/controls/EditInput.h"
#include "shell/controls/MenuHook.h"
#include "shell/controls/SkinnedButton.h"
#include "shell/controls/SkinnedCheck.h"
#include "shell/controls/SkinnedCombo.h"
#include "shell/controls/SkinnedEdit.h"
#include "shell/controls/SkinnedListBox.h"
#include "shell/controls/SkinnedSpin.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

// Each row gives the mode flags, the typed character, the text already in the box, the selection
// start and end, and whether AcceptEditChar lets the character in. For example,
// kEditPositiveInteger refuses '0' into empty text at 0..0 because it would lead. It accepts '0'
// after "5" at 1..1, and also with 0..1 selected, because the selection is replaced.
TEST(EditInputTest, Modes) {
    const struct {
        int flags;
        wchar_t typed;
        const wchar_t* text;
        int start, end;
        bool accepted;
    } cases[] = {
        {0, L'x', L"", 0, 0, true},  // no flag: everything
        {kEditDigits, L'7', L"12", 2, 2, true},
        {kEditDigits, L'-', L"", 0, 0, false},
        {kEditDigits, L'.', L"1", 1, 1, false},
        {kEditDigits, L'\b', L"1", 1, 1, true},          // Backspace always
        {kEditPositiveInteger, L'0', L"", 0, 0, false},  // no leading zero
        {kEditPositiveInteger, L'0', L"5", 1, 1, true},
        {kEditPositiveInteger, L'0', L"5", 0, 1, true},  // replacing a selection
        {kEditPositiveInteger, L'5', L"", 0, 0, true},
        {kEditPositiveInteger, L'-', L"", 0, 0, false},
        {kEditSignedInteger, L'-', L"", 0, 0, true},
        {kEditSignedInteger, L'-', L"-5", 0, 0, false},  // already negative
        {kEditSignedInteger, L'-', L"5", 1, 1, false},   // not at position 0
        {kEditSignedInteger, L'3', L"-", 1, 1, true},
        {kEditSignedInteger, L'.', L"3", 1, 1, false},
        {kEditDecimal, L'.', L"3", 1, 1, true},
        {kEditDecimal, L'.', L"3.1", 3, 3, false},  // one point only
        {kEditDecimal, L'-', L"3.1", 0, 0, true},
        {kEditDecimal, L'-', L"-3.1", 0, 0, false},
        {kEditDecimal, L'a', L"", 0, 0, false},
    };
    for (const auto& c : cases) {
        // The failure message prints the flags, the typed character narrowed to char, and the
        // selection start, so a failing row can be found in the table.
        EXPECT_EQ(AcceptEditChar(c.flags, c.typed, c.text, c.start, c.end), c.accepted)
            << c.flags << " '" << static_cast<char>(c.typed) << "' in " << c.start;
    }
}

namespace {

// Fixture for the window tests: it loads the default skin, creates a 400 by 300 recording parent,
// and gives a helper that makes visible child controls of that parent.
struct SkinnedControls : ::testing::Test {
    RecordingParent parent;
    void SetUp() override {
        // The skin is loaded before any control is attached, because every test below compares
        // pixels against CurrentSkin() bitmaps and colours; if the parent cannot be created, the
        // ASSERT in SetUp stops the test.
        LoadDefaultSkin(0, 1);
        ASSERT_TRUE(parent.Create(400, 300));
    }
    // For a child window the HMENU argument carries its control identifier, so id is passed
    // through INT_PTR into that handle type.
    HWND Child(const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int w, int h,
               int id) {
        return CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                               parent.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    }
};

}  // namespace

// The button's state is checked in sequence: normal, pressed by BM_SETSTATE, hot on mouse move,
// default after BS_DEFPUSHBUTTON, and disabled after EnableWindow.
TEST_F(SkinnedControls, ButtonStatesAndFace) {
    SkinnedButton button;
    ASSERT_TRUE(button.Attach(Child(L"BUTTON", L"确定", BS_PUSHBUTTON, 10, 10, 90, 26, 1)));
    EXPECT_EQ(button.State(), kButtonNormal);
    SendMessageW(button.Handle(), BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(button.State(), kButtonPressed);
    // The pressed state is released before the mouse move, so that hot is what State() reports
    // next.
    SendMessageW(button.Handle(), BM_SETSTATE, FALSE, 0);
    SendMessageW(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(button.State(), kButtonHot);
    // Leaving clears hot first, so the default style is what shows.
    SendMessageW(button.Handle(), WM_MOUSELEAVE, 0, 0);
    SendMessageW(button.Handle(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(button.State(), kButtonDefault);
    EnableWindow(button.Handle(), FALSE);
    EXPECT_EQ(button.State(), kButtonDisabled);

    // The parent draws it when it wants to, with the state in itemData.
    int drawnState = -1;
    // The callback records the state the parent receives in itemData; after the rendering below,
    // that value is expected to be kButtonDisabled.
    parent.drawItem = [&](DRAWITEMSTRUCT* draw) {
        drawnState = static_cast<int>(draw->itemData);
        return false;  // and lets the button draw its own face
    };
    Rendering shot(button.Handle());
    EXPECT_EQ(drawnState, kButtonDisabled);
    const SkinBitmaps& b = CurrentSkin().bitmaps;
    // The middle of the face, left of the caption, is the middle tile's.
    EXPECT_EQ(shot.Pixel(12, 13), BitmapPixel(b.hButton[kButtonDisabled].Get(), 2, 13));
}

TEST_F(SkinnedControls, CheckAndRadioShowTheirTicks) {
    SkinnedCheck check;
    SkinnedCheck radio;
    ASSERT_TRUE(check.Attach(Child(L"BUTTON", L"锁定", BS_AUTOCHECKBOX, 10, 50, 80, 20, 2)));
    ASSERT_TRUE(radio.Attach(Child(L"BUTTON", L"开仓", BS_AUTORADIOBUTTON, 10, 80, 80, 20, 3)));
    EXPECT_FALSE(check.IsRadio());
    EXPECT_TRUE(radio.IsRadio());
    SendMessageW(check.Handle(), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(check.Ticked());
    const SkinBitmaps& b = CurrentSkin().bitmaps;
    // The tick's size comes from the ticked check bitmap, and the tick is centred in the
    // 20-pixel-high control: a 13-pixel-high bitmap gives top (20 - 13) / 2 = 3.
    const SIZE size = BitmapSize(b.check[1][0].Get());
    const int top = (20 - size.cy) / 2;
    Rendering ticked(check.Handle());
    Rendering empty(radio.Handle());
    // The ticked box is probed one row below the tick's top in its middle column, and the unticked
    // radio at the tick's centre against radio[0][0].
    EXPECT_EQ(ticked.Pixel(size.cx / 2, top + 1), BitmapPixel(b.check[1][0].Get(), size.cx / 2, 1));
    EXPECT_EQ(empty.Pixel(size.cx / 2, top + size.cy / 2),
              BitmapPixel(b.radio[0][0].Get(), size.cx / 2, size.cy / 2));
    // The caption is written right of the tick in the button colour.
    RECT caption = {size.cx + 5, 0, 80, 20};
    // The caption area starts 5 pixels right of the tick and runs to the control's 80-pixel width;
    // any pixel of buttonText colour there passes.
    EXPECT_GT(ticked.Count(caption, CurrentSkin().colours.buttonText), 0);
}

// State() is expected to be 1 for the upper half pressed, 2 for the lower half, 0 for neither and
// 5 when disabled. In the 22-pixel-high spin, y 3 lies in the upper half and y 18 in the lower.
TEST_F(SkinnedControls, SpinFollowsThePressedHalf) {
    SkinnedSpin spin;
    ASSERT_TRUE(spin.Attach(Child(UPDOWN_CLASSW, L"", 0, 200, 10, 16, 22, 4)));
    EXPECT_EQ(spin.State(), 0);
    SendMessageW(spin.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3));
    EXPECT_EQ(spin.State(), 1);
    // Moving off the pressed half with the button still down drops the state back to 0.
    SendMessageW(spin.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 18));  // off that half
    EXPECT_EQ(spin.State(), 0);
    SendMessageW(spin.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 18));
    SendMessageW(spin.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 18));
    EXPECT_EQ(spin.State(), 2);
    SendMessageW(spin.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 18));
    // Releasing keeps state 2 while the pointer is over the lower half; only WM_MOUSELEAVE resets
    // it.
    EXPECT_EQ(spin.State(), 2);  // the pointer is still over it
    SendMessageW(spin.Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(spin.State(), 0);
    EnableWindow(spin.Handle(), FALSE);
    EXPECT_EQ(spin.State(), 5);
    Rendering shot(spin.Handle());
    EXPECT_EQ(shot.Pixel(0, 0), BitmapPixel(CurrentSkin().bitmaps.spin[5].Get(), 0, 0));
}

// The edit is attached with the signed-integer input mode, so typed characters are filtered as in
// the table above.
TEST_F(SkinnedControls, EditFrameAndInputMode) {
    SkinnedEdit edit;
    ASSERT_TRUE(edit.Attach(Child(L"EDIT", L"", WS_BORDER, 10, 120, 100, 24, 5), kEditSignedInteger,
                            false, true));
    RECT window;
    RECT client;
    GetWindowRect(edit.Handle(), &window);
    GetClientRect(edit.Handle(), &client);
    // The client area is 4 pixels narrower than the window, which leaves room for the two-pixel
    // frame on each side.
    EXPECT_EQ(client.right, window.right - window.left - 4);  // two pixels each side
    // The first '-' goes in at position 0 and '1' follows. 'x' is refused, and the second '-' is
    // refused because the text is already negative. '2' is accepted, so the text ends as "-12".
    for (wchar_t typed : {L'-', L'1', L'x', L'-', L'2'}) {
        SendMessageW(edit.Handle(), WM_CHAR, typed, 0);
    }
    wchar_t text[16] = {};
    GetWindowTextW(edit.Handle(), text, 16);
    EXPECT_STREQ(text, L"-12");
    SendMessageW(edit.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(edit.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    // One click, down and up, must reach the parent as exactly one kEditPressed notification.
    ASSERT_EQ(parent.notifyCodes.size(), 1u);
    EXPECT_EQ(parent.notifyCodes[0], kEditPressed);
    // The frame: EditBorder outside, the Edit colour inside.
    UpdateWindow(parent.Handle());
    // The parent's pending paint runs first, and then a full non-client paint is forced (wParam 1
    // means the whole frame), so rows 0 and 1 of the window DC hold the frame just drawn.
    SendMessageW(edit.Handle(), WM_NCPAINT, 1, 0);
    HDC dc = GetWindowDC(edit.Handle());
    const COLORREF outer = GetPixel(dc, 10, 0);
    const COLORREF inner = GetPixel(dc, 10, 1);
    ReleaseDC(edit.Handle(), dc);
    // GetPixel returns CLR_INVALID when the pixel cannot be read back; in that case the colour
    // checks are skipped rather than failed.
    if (outer != CLR_INVALID) {  // a display that can be read back
        EXPECT_EQ(outer, CurrentSkin().colours.editBorder);
        EXPECT_EQ(inner, CurrentSkin().colours.edit);
    }
}

TEST_F(SkinnedControls, ComboFrameAndButton) {
    SkinnedCombo combo;
    // The item is added and selected before Attach, so the box is skinned with a selection already
    // showing.
    HWND box = Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST, 10, 160, 150, 200, 6);
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"验证码"));
    SendMessageW(box, CB_SETCURSEL, 0, 0);
    ASSERT_TRUE(combo.Attach(box, true));
    EXPECT_EQ(combo.ButtonState(), 0);
    Rendering shot(box);
    RECT client;
    GetClientRect(box, &client);
    // Across the top edge, row 0 is the border colour and row 1 is the edit colour, the same frame
    // as the edit's.
    EXPECT_EQ(shot.Pixel(client.right / 2, 0), CurrentSkin().colours.editBorder);
    EXPECT_EQ(shot.Pixel(client.right / 2, 1), CurrentSkin().colours.edit);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    const SIZE button = BitmapSize(CurrentSkin().bitmaps.comboButton[0].Get());
    const int bw = info.rcButton.right - info.rcButton.left;
    const int bh = info.rcButton.bottom - info.rcButton.top;
    // The button's own frame-free middle row, stretched from the bitmap.
    EXPECT_EQ(shot.Pixel(info.rcButton.left + bw / 2, info.rcButton.top + bh - 2),
              BitmapPixel(CurrentSkin().bitmaps.comboButton[0].Get(), button.cx / 2,
                          (bh - 2) * button.cy / bh));
    // The wheel is off for this box: the selection stays.
    SendMessageW(box, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
    // After one downward wheel notch of -120, the selection is expected to stay at index 0.
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
}

TEST(MenuFrame, BorderAndGradientFromTheSkin) {
    ScratchDir dir;
    // COLORREF values are 0x00BBGGRR, so 255 is RGB(255, 0, 0) and 16711680 (0xFF0000) is RGB(0,
    // 0, 255): a red dark end and a blue light end.
    LoadScratchSkin(dir, "[COLOR]\r\nMenuSideBarDark=255\r\nMenuSideBarLight=16711680\r\n");
    WindowDc screen(nullptr);
    MemoryDc dc(screen.Get());
    // A 60 by 100 bitmap compatible with the screen is selected into a memory DC, so GetPixel
    // reads back what PaintMenuFrame drew; the scope object handles the selection.
    Bitmap surface(CreateCompatibleBitmap(screen.Get(), 60, 100));
    SelectObjectScope select(dc.Get(), surface.Get());
    PaintMenuFrame(dc.Get(), 60, 100);
    EXPECT_EQ(GetPixel(dc.Get(), 0, 50), RGB(255, 0, 0));      // border
    EXPECT_EQ(GetPixel(dc.Get(), 1, 50), RGB(255, 255, 255));  // white frame
    const COLORREF top = GetPixel(dc.Get(), 5, 3);
    const COLORREF bottom = GetPixel(dc.Get(), 5, 96);
    EXPECT_GT(GetRValue(top), 200);  // dark end (red here) at the top
    EXPECT_LT(GetBValue(top), 40);
    EXPECT_GT(GetBValue(bottom), 200);  // light end at the bottom
    EXPECT_LT(GetRValue(bottom), 40);

    // Equal colours: a plain fill.
    LoadScratchSkin(dir, "[COLOR]\r\nMenuSideBarDark=255\r\nMenuSideBarLight=255\r\n");
    PaintMenuFrame(dc.Get(), 60, 100);
    // With both ends red there is nothing to blend, so even the bottom row of the side bar is red.
    EXPECT_EQ(GetPixel(dc.Get(), 5, 96), RGB(255, 0, 0));
}

// What a popup menu's window looks like while it is open, seen from a timer
// inside the menu's own loop (which then closes the menu).
struct MenuLook {
    // Set when the menu window carries the QorMenuProc property.
    bool takenOver = false;
    int width = 0;
    COLORREF border = CLR_INVALID;  // the window's left edge, halfway down
    // Read three columns in from the left edge, halfway down.
    COLORREF sideBar = CLR_INVALID;
};
// The timer callback has no parameter for user data, so its findings go through this global, which
// is reset before each menu opens.
MenuLook menuLook;

// Runs once inside the modal loop of TrackPopupMenu. It kills its own timer first so that it does
// not fire again. It finds the open popup by the system menu window class, records what that popup
// looks like, and then calls EndMenu so that TrackPopupMenu returns.
void CALLBACK LookAtMenu(HWND owner, UINT, UINT_PTR timer, DWORD) {
    KillTimer(owner, timer);
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu != nullptr && IsWindowVisible(menu)) {
        menuLook.takenOver = GetPropW(menu, L"QorMenuProc") != nullptr;
        RECT rect;
        GetWindowRect(menu, &rect);
        menuLook.width = rect.right - rect.left;
        HDC dc = GetWindowDC(menu);
        const int middle = (rect.bottom - rect.top) / 2;
        menuLook.border = GetPixel(dc, 0, middle);
        menuLook.sideBar = GetPixel(dc, 3, middle);  // its first column
        ReleaseDC(menu, dc);
    }
    EndMenu();
}

// Opens a two-item popup from a small owner window and lets the 100 ms timer inspect and close it.
// If no visible popup was found, the returned width stays 0.
MenuLook OpenPopupMenu() {
    HWND owner = CreateWindowW(L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"菜单项");
    AppendMenuW(menu, MF_STRING, 2, L"另一项");
    menuLook = MenuLook();
    SetForegroundWindow(owner);
    SetTimer(owner, 1, 100, LookAtMenu);
    // With TPM_RETURNCMD, any chosen command is returned instead of being sent to the owner; the
    // result is ignored here.
    TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner, nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    return menuLook;
}

TEST(MenuHookTest, APopupMenuIsTakenOverAndWidened) {
    ScratchDir dir;
    // Both side bar colours are red, so the side bar pixel is red wherever in the gradient it
    // falls.
    LoadScratchSkin(dir, "[COLOR]\r\nMenuSideBarDark=255\r\nMenuSideBarLight=255\r\n");
    const MenuLook plain = OpenPopupMenu();
    ASSERT_GT(plain.width, 0) << "the popup menu did not open";
    EXPECT_FALSE(plain.takenOver);
    ASSERT_TRUE(InstallMenuHook());
    const MenuLook skinned = OpenPopupMenu();
    RemoveMenuHook();
    EXPECT_TRUE(skinned.takenOver);
    // The hooked menu must be exactly 5 pixels wider than the same menu opened without the hook.
    EXPECT_EQ(plain.width + 5, skinned.width);
    EXPECT_NE(RGB(255, 0, 0), plain.border);
    EXPECT_EQ(RGB(255, 0, 0), skinned.border);   // the skin's border
    EXPECT_EQ(RGB(255, 0, 0), skinned.sideBar);  // and its side bar, one colour here
    // After RemoveMenuHook, a newly opened menu no longer carries the property.
    EXPECT_FALSE(OpenPopupMenu().takenOver);     // removed: menus are the platform's again
}

TEST(MenuHookTest, InstallsOnceAndRemoves) {
    // A second install while the first is active is still expected to succeed; one RemoveMenuHook
    // follows.
    EXPECT_TRUE(InstallMenuHook());
    EXPECT_TRUE(InstallMenuHook());
    RemoveMenuHook();
}
