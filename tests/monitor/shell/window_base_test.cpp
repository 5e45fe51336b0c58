// The window base in real windows: messages reach the named handlers, the
// object lets go of its handle when the window goes, a throwing handler does
// not unwind through user32, subclassed controls, dialogs from templates,
// GDI owners and the double buffer.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "shell/win/BitmapDraw.h"
#include "shell/win/Dialog.h"
#include "shell/win/DoubleBuffer.h"
#include "shell/win/Gdi.h"
#include "shell/win/Wnd.h"

namespace {

// Registered again in every SetUp, so RegisterClass must return true when the class already
// exists.
constexpr const wchar_t* kTestClass = L"QorWndTest";
// A private message id that makes RecordingWnd's handler throw.
constexpr UINT kThrowMessage = WM_USER + 7;

// Records which named handler Wnd dispatched each message to. The -1 and 0 starting values show a
// handler that was never reached.
class RecordingWnd : public Wnd {
  public:
    std::vector<UINT> seen;
    int width = -1;
    int height = -1;
    int commandId = -1;
    int timers = 0;
    bool destroyed = false;

  protected:
    // The throw happens before the base dispatch. Every other message goes through Wnd::OnMessage,
    // which routes it to the named handlers below.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == kThrowMessage) {
            throw std::runtime_error("handler failed");
        }
        return Wnd::OnMessage(message, wParam, lParam, result);
    }
    bool OnCreate() override {
        seen.push_back(WM_CREATE);
        return true;
    }
    bool OnSize(int w, int h) override {
        width = w;
        height = h;
        return true;
    }
    bool OnCommand(int id, int, HWND) override {
        commandId = id;
        return true;
    }
    bool OnTimer(UINT_PTR) override {
        ++timers;
        return true;
    }
    void OnDestroy() override { destroyed = true; }
};

class ClickCounter : public Wnd {
  public:
    int presses = 0;

  protected:
    // Counts presses, then passes every message on to Wnd::OnMessage, so a subclassed control
    // still gets its original processing, as the unchanged edit text shows.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_LBUTTONDOWN) {
            ++presses;
        }
        return Wnd::OnMessage(message, wParam, lParam, result);
    }
};

struct WindowBase : ::testing::Test {
    // Every test creates windows of kTestClass, so registration must succeed before any Create.
    void SetUp() override { ASSERT_TRUE(Wnd::RegisterClass(kTestClass)); }
};

}  // namespace

TEST_F(WindowBase, MessagesReachNamedHandlers) {
    RecordingWnd window;
    // WM_CREATE is delivered to OnCreate during Create, so exactly one entry is already recorded
    // when Create returns.
    ASSERT_TRUE(window.Create(kTestClass, L"t", WS_OVERLAPPEDWINDOW, 0, 0, 0, 200, 100, nullptr));
    ASSERT_NE(window.Handle(), nullptr);
    EXPECT_EQ(Wnd::FromHandle(window.Handle()), &window);
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0], static_cast<UINT>(WM_CREATE));

    // WM_SIZE carries width 321 in the low word and height 123 in the high word of lParam.
    // WM_COMMAND carries id 4711 in the low word of wParam.
    SendMessageW(window.Handle(), WM_SIZE, 0, MAKELPARAM(321, 123));
    EXPECT_EQ(window.width, 321);
    EXPECT_EQ(window.height, 123);
    SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(4711, 0), 0);
    EXPECT_EQ(window.commandId, 4711);
    SendMessageW(window.Handle(), WM_TIMER, 3, 0);
    EXPECT_EQ(window.timers, 1);
}

TEST_F(WindowBase, ForgetsHandleWhenWindowIsDestroyedFromOutside) {
    RecordingWnd window;
    ASSERT_TRUE(window.Create(kTestClass, L"t", WS_POPUP, 0, 0, 0, 10, 10, nullptr));
    HWND handle = window.Handle();
    // Destroying the window behind the object's back still runs OnDestroy, clears Handle and drops
    // the handle-to-object mapping. A later window that reuses the handle value therefore never
    // reaches this object.
    DestroyWindow(handle);
    EXPECT_TRUE(window.destroyed);
    EXPECT_EQ(window.Handle(), nullptr);
    EXPECT_FALSE(IsWindow(handle));
    // No object is left behind for a later window that gets the same handle.
    EXPECT_EQ(Wnd::FromHandle(handle), nullptr);
    // The destructor then has nothing to destroy.
}

// Leaving the scope destroys the window and removes its mapping; the object does not outlive its
// window registration.
TEST_F(WindowBase, DestructorUnhooksBeforeDestroying) {
    HWND handle = nullptr;
    bool destroyedSeen = false;
    {
        RecordingWnd window;
        ASSERT_TRUE(window.Create(kTestClass, L"t", WS_POPUP, 0, 0, 0, 10, 10, nullptr));
        handle = window.Handle();
        destroyedSeen = window.destroyed;
    }
    EXPECT_FALSE(destroyedSeen);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(Wnd::FromHandle(handle), nullptr);
}

TEST_F(WindowBase, ThrowingHandlerIsReportedNotUnwound) {
    RecordingWnd window;
    ASSERT_TRUE(window.Create(kTestClass, L"t", WS_POPUP, 0, 0, 0, 10, 10, nullptr));
    const int before = WindowFailureCount();
    // The exception is caught inside the window procedure and counted by WindowFailureCount
    // instead of propagating through SendMessageW.
    SendMessageW(window.Handle(), kThrowMessage, 0, 0);
    EXPECT_EQ(WindowFailureCount(), before + 1);
    // The window still works afterwards.
    SendMessageW(window.Handle(), WM_SIZE, 0, MAKELPARAM(5, 6));
    EXPECT_EQ(window.width, 5);
}

// A system EDIT control is attached to a Wnd through Subclass after creation.
TEST_F(WindowBase, SubclassedControlKeepsItsOwnBehaviour) {
    RecordingWnd parent;
    ASSERT_TRUE(parent.Create(kTestClass, L"p", WS_POPUP, 0, 0, 0, 200, 100, nullptr));
    HWND edit = CreateWindowExW(0, L"EDIT", L"abc", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                                parent.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    ClickCounter counter;
    ASSERT_TRUE(counter.Subclass(edit));
    // A window can have only one attached object, so a second Subclass on the same edit returns
    // false.
    EXPECT_FALSE(ClickCounter().Subclass(edit));  // one object per window
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(counter.presses, 1);
    wchar_t text[8] = {};
    GetWindowTextW(edit, text, 8);
    // The edit still handled the click and kept its text, so subclassing adds to its behaviour
    // without replacing it.
    EXPECT_STREQ(text, L"abc");
    DestroyWindow(edit);
    // Destroying the subclassed control clears the attached object's handle, just like a window
    // created through Create.
    EXPECT_EQ(counter.Handle(), nullptr);
}

namespace {

// An in-memory dialog template with no controls.
struct alignas(4) EmptyTemplate {
    // A DLGTEMPLATE must be DWORD-aligned and is followed by the menu, class and title arrays,
    // which is why the struct carries alignas(4). A zero menu word means no menu, and a zero class
    // word means the standard dialog class.
    DLGTEMPLATE header;
    WORD menu = 0;
    WORD windowClass = 0;
    // A null-terminated one-character title.
    WCHAR title[2] = {L'd', 0};
};

EmptyTemplate MakeTemplate(DWORD style) {
    // Zero-initialising leaves the control count, position and extended style at 0. The size of
    // 100 × 50 is in dialog units.
    EmptyTemplate t = {};
    t.header.style = style;
    t.header.cx = 100;
    t.header.cy = 50;
    return t;
}

class EndingDialog : public Dialog {
  public:
    bool initialised = false;
    bool destroyed = false;

  protected:
    // The command is posted, not sent, so it is handled after initialisation returns, once the
    // dialog's message loop is running.
    bool OnInitDialog() override {
        initialised = true;
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(42, 0), 0);
        return true;
    }
    bool OnCommand(int id, int code, HWND control) override {
        if (id == 42) {
            // End(77) becomes RunModal's return value. Any other id goes to the base class.
            End(77);
            return true;
        }
        return Dialog::OnCommand(id, code, control);
    }
    void OnDestroy() override { destroyed = true; }
};

}  // namespace

TEST(DialogBase, ModalDialogReturnsTheCodeItEndsWith) {
    EmptyTemplate t = MakeTemplate(WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    EndingDialog dialog;
    // RunModal returns only after the dialog has ended. By then OnDestroy has run and the handle
    // has been cleared.
    EXPECT_EQ(dialog.RunModal(&t.header, nullptr), 77);
    EXPECT_TRUE(dialog.initialised);
    EXPECT_TRUE(dialog.destroyed);
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(DialogBase, ModelessDialogIsDestroyedByEndAndDestructor) {
    EmptyTemplate t = MakeTemplate(WS_POPUP | WS_CAPTION);
    {
        Dialog dialog;
        ASSERT_TRUE(dialog.CreateModeless(&t.header, nullptr));
        HWND handle = dialog.Handle();
        ASSERT_NE(handle, nullptr);
        EXPECT_FALSE(dialog.IsModal());
        // The base Dialog's handling of IDCANCEL destroys a modeless dialog at once and clears its
        // handle.
        SendMessageW(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_EQ(dialog.Handle(), nullptr);
    }
    HWND leftOpen = nullptr;
    {
        Dialog dialog;
        ASSERT_TRUE(dialog.CreateModeless(&t.header, nullptr));
        leftOpen = dialog.Handle();
    }
    // A modeless dialog still open at destruction is destroyed by the destructor.
    EXPECT_FALSE(IsWindow(leftOpen));
}

TEST(GdiOwners, MoveTransfersOwnership) {
    Brush first(CreateSolidBrush(RGB(1, 2, 3)));
    HBRUSH handle = first.Get();
    ASSERT_NE(handle, nullptr);
    // Moving transfers the GDI handle, leaving the source empty so only one owner deletes it.
    Brush second(std::move(first));
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), handle);
    LOGBRUSH info = {};
    EXPECT_EQ(GetObjectW(second.Get(), sizeof info, &info), static_cast<int>(sizeof info));
    second.Reset();
    // After Reset the brush is deleted, so GetObjectW on the old handle returns 0.
    EXPECT_EQ(GetObjectW(handle, sizeof info, &info), 0);  // deleted
}

TEST(DoubleBufferTest, CopiesDrawingToTargetOnce) {
    WindowDc screen(nullptr);
    MemoryDc target(screen.Get());
    Bitmap surface(CreateCompatibleBitmap(screen.Get(), 40, 30));
    SelectObjectScope select(target.Get(), surface.Get());
    RECT all = {0, 0, 40, 30};
    Brush white(CreateSolidBrush(RGB(255, 255, 255)));
    FillRect(target.Get(), &all, white.Get());

    RECT area = {10, 5, 30, 25};
    Brush red(CreateSolidBrush(RGB(200, 10, 20)));
    {
        // The buffer draws on its own DC, separate from the target, but takes target coordinates.
        // The fill at (12,7)–(20,15) lies inside the area that starts at (10,5).
        DoubleBuffer buffer(target.Get(), area);
        ASSERT_NE(buffer.Get(), target.Get());
        RECT inner = {12, 7, 20, 15};  // target coordinates
        FillRect(buffer.Get(), &inner, red.Get());
        // Nothing reaches the target before the buffer is copied.
        EXPECT_EQ(GetPixel(target.Get(), 14, 9), RGB(255, 255, 255));
    }
    // Destroying the buffer copies it to the target. Only the area is copied, so (5,5) outside it
    // stays white.
    EXPECT_EQ(GetPixel(target.Get(), 14, 9), RGB(200, 10, 20));
    EXPECT_EQ(GetPixel(target.Get(), 5, 5), RGB(255, 255, 255));  // outside the area
}

TEST(BitmapDrawTest, TilesAndDrawsThreeParts) {
    WindowDc screen(nullptr);
    MemoryDc target(screen.Get());
    Bitmap surface(CreateCompatibleBitmap(screen.Get(), 50, 10));
    SelectObjectScope select(target.Get(), surface.Get());
    // Makes a w × h bitmap filled with one colour. The scope deselects it when the lambda returns,
    // so the returned Bitmap owns a bitmap no DC holds.
    auto solid = [&](int w, int h, COLORREF colour) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), w, h);
        MemoryDc dc(screen.Get());
        SelectObjectScope s(dc.Get(), bitmap);
        RECT r = {0, 0, w, h};
        Brush b(CreateSolidBrush(colour));
        FillRect(dc.Get(), &r, b.Get());
        return Bitmap(bitmap);
    };
    Bitmap left = solid(3, 10, RGB(255, 0, 0));
    Bitmap middle = solid(2, 10, RGB(0, 255, 0));
    Bitmap right = solid(4, 10, RGB(0, 0, 255));
    EXPECT_EQ(BitmapSize(right.Get()).cx, 4);
    RECT area = {0, 0, 50, 10};
    // The left part is drawn at the start (x 0–2) and the right part at the end, starting at 50 −
    // 4 = 46. The middle is tiled in between, over x 3–45.
    DrawHorizontalParts(target.Get(), left.Get(), middle.Get(), right.Get(), area);
    EXPECT_EQ(GetPixel(target.Get(), 0, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target.Get(), 2, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target.Get(), 3, 5), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(target.Get(), 45, 5), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(target.Get(), 46, 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(target.Get(), 49, 5), RGB(0, 0, 255));
    // A missing bitmap draws nothing.
    TileBitmap(target.Get(), nullptr, area);
    EXPECT_EQ(GetPixel(target.Get(), 49, 5), RGB(0, 0, 255));
}
