// The page frame in real windows: split, close, detach and dock, kind
// changes, bar drags with the mouse, saving and reopening, forwarding, and
// requests of closed windows that must not reach new ones.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "ControlTestSupport.h"
#include "shell/page/PageFrame.h"
#include "shell/page/PageIndex.h"
#include "shell/skin/Skin.h"

namespace {

// A window kind that counts the notifications it was given.
class CountingWindow : public PageWindow {
  public:
    using PageWindow::PageWindow;
    void OnOrdersChanged(int index) override { calls.push_back({Sequence(), index}); }
    static std::vector<std::pair<int32_t, LPARAM>> calls;
};
std::vector<std::pair<int32_t, LPARAM>> CountingWindow::calls;

// A window kind whose memory goes to the next window made, as the heap may
// hand it out: the last one freed is taken first.
class ReusedWindow : public PageWindow {
  public:
    using PageWindow::PageWindow;
    static void* operator new(size_t size) {
        if (size > sizeof(Slot) || freed.empty()) {
            return ::operator new(size);
        }
        void* memory = freed.back();
        freed.pop_back();
        return memory;
    }
    static void operator delete(void* memory) {
        for (Slot& slot : slots) {
            if (memory == &slot) {
                freed.push_back(memory);
                return;
            }
        }
        ::operator delete(memory);
    }

  private:
    struct alignas(std::max_align_t) Slot {
        unsigned char bytes[1024];
    };
    static Slot slots[2];
    static std::vector<void*> freed;
};
static_assert(sizeof(ReusedWindow) <= 1024, "a slot holds the window");
ReusedWindow::Slot ReusedWindow::slots[2];
std::vector<void*> ReusedWindow::freed = {&ReusedWindow::slots[1], &ReusedWindow::slots[0]};

class PageFrameTest : public testing::Test {
  protected:
    void SetUp() override {
        LoadDefaultSkin(0, 0);
        kinds.makers[3] = [](PageHost& host, PageNode& node, const WindowSettings& settings) {
            return std::unique_ptr<PageWindow>(new CountingWindow(host, node, settings));
        };
        kinds.makers[2] = [](PageHost& host, PageNode& node, const WindowSettings& settings) {
            return std::unique_ptr<PageWindow>(new ReusedWindow(host, node, settings));
        };
        ASSERT_TRUE(parent.Create(800, 600));
        Open(PageOpenMode::kBlank, "");
    }

    void Open(PageOpenMode mode, const std::string& path) {
        frame = std::make_unique<PageFrame>(kinds, store, [] { return false; });
        ASSERT_TRUE(frame->Create(parent.Handle(), mode, path));
        MoveWindow(frame->Handle(), 0, 0, 800, 600, TRUE);
        PumpMessages(50);
    }

    void Post(UINT message, PageWindow* window, WPARAM wParam = 0) {
        PostMessageW(frame->Handle(), message, wParam, reinterpret_cast<LPARAM>(window));
        PumpMessages(80);
    }

    // A window's rectangle in the frame's client coordinates.
    RECT Placed(PageWindow* window) {
        RECT rect;
        GetWindowRect(window->Handle(), &rect);
        MapWindowPoints(nullptr, frame->Handle(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    void ExpectPlaced(PageWindow* window, int left, int top, int right, int bottom) {
        const RECT rect = Placed(window);
        EXPECT_EQ(rect.left, left);
        EXPECT_EQ(rect.top, top);
        EXPECT_EQ(rect.right, right);
        EXPECT_EQ(rect.bottom, bottom);
    }

    WindowKindTable kinds;
    DiskPageStore store;
    RecordingParent parent;
    std::unique_ptr<PageFrame> frame;
};

}  // namespace

TEST_F(PageFrameTest, BlankPageHasOneActiveBlankWindow) {
    ASSERT_EQ(frame->Windows().size(), 1u);
    PageWindow* window = frame->Windows()[0];
    EXPECT_EQ(window->Kind(), 0);
    EXPECT_EQ(frame->ActiveWindow(), window);
    EXPECT_TRUE(frame->HasBlankWindow());
    ExpectPlaced(window, 2, 2, 798, 598);
    wchar_t title[32] = {};
    GetWindowTextW(window->Handle(), title, 32);
    EXPECT_STREQ(title, L"空白窗口");
    // The active window's border: two pixels in ActiveSubWndBorder around its pane.
    Rendering rendering(frame->Handle());
    EXPECT_EQ(rendering.Pixel(400, 0), CurrentSkin().colours.activeSubWndBorder);
    EXPECT_EQ(rendering.Pixel(400, 1), CurrentSkin().colours.activeSubWndBorder);
    EXPECT_EQ(rendering.Pixel(0, 300), CurrentSkin().colours.activeSubWndBorder);
}

TEST_F(PageFrameTest, SplitCloseAndTheRemainingWindowFillsThePage) {
    PageWindow* first = frame->Windows()[0];
    Post(kFrameSplitTopBottom, first);
    ASSERT_EQ(frame->Windows().size(), 2u);
    PageWindow* lower = frame->Windows()[1];
    ExpectPlaced(first, 2, 2, 798, 298);
    ExpectPlaced(lower, 2, 302, 798, 598);
    EXPECT_EQ(frame->ActiveWindow(), first);

    Post(kFrameSplitLeftRight, lower);
    ASSERT_EQ(frame->Windows().size(), 3u);
    PageWindow* right = frame->Windows()[2];
    ExpectPlaced(lower, 2, 302, 398, 598);
    ExpectPlaced(right, 402, 302, 798, 598);

    HWND closed = lower->Handle();
    Post(kFrameCloseWindow, lower);
    EXPECT_FALSE(IsWindow(closed));
    ASSERT_EQ(frame->Windows().size(), 2u);
    ExpectPlaced(right, 2, 302, 798, 598);
    // A request of a window that is gone is ignored.
    Post(kFrameCloseWindow, lower);
    EXPECT_EQ(frame->Windows().size(), 2u);

    Post(kFrameCloseWindow, first);
    ASSERT_EQ(frame->Windows().size(), 1u);
    EXPECT_EQ(frame->ActiveWindow(), right);
    ExpectPlaced(right, 2, 2, 798, 598);
    Post(kFrameCloseWindow, right);  // the last pane stays
    EXPECT_EQ(frame->Windows().size(), 1u);
}

TEST_F(PageFrameTest, DetachAndDockAgain) {
    PageWindow* first = frame->Windows()[0];
    Post(kFrameDetachOrDock, first);  // the only docked window stays
    EXPECT_TRUE(GetWindowLongPtrW(first->Handle(), GWL_STYLE) & WS_CHILD);

    Post(kFrameSplitLeftRight, first);
    PageWindow* right = frame->Windows()[1];
    Post(kFrameDetachOrDock, right);
    EXPECT_FALSE(GetWindowLongPtrW(right->Handle(), GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(GetWindowLongPtrW(right->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetParent(right->Handle()), nullptr);
    ExpectPlaced(first, 2, 2, 798, 598);  // the sibling takes the whole page
    Post(kFrameDetachOrDock, first);      // the last docked window does not float
    EXPECT_TRUE(GetWindowLongPtrW(first->Handle(), GWL_STYLE) & WS_CHILD);

    // Closing the floating window docks it again.
    SendMessageW(right->Handle(), WM_CLOSE, 0, 0);
    PumpMessages(80);
    ASSERT_TRUE(IsWindow(right->Handle()));
    EXPECT_TRUE(GetWindowLongPtrW(right->Handle(), GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetParent(right->Handle()), frame->Handle());
    ExpectPlaced(right, 402, 2, 798, 598);
    ExpectPlaced(first, 2, 2, 398, 598);
}

TEST_F(PageFrameTest, KindChangeKeepsTheSequenceAndReplacesTheWindow) {
    PageWindow* blank = frame->Windows()[0];
    const int32_t sequence = blank->Sequence();
    HWND old = blank->Handle();
    Post(kFrameChangeKindBase + 3, blank);
    ASSERT_EQ(frame->Windows().size(), 1u);
    PageWindow* orders = frame->Windows()[0];
    EXPECT_EQ(orders->Kind(), 3);
    EXPECT_NE(dynamic_cast<CountingWindow*>(orders), nullptr);
    EXPECT_EQ(orders->Sequence(), sequence);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(frame->ActiveWindow(), orders);
    EXPECT_FALSE(frame->HasBlankWindow());
    ExpectPlaced(orders, 2, 2, 798, 598);
    wchar_t title[32] = {};
    GetWindowTextW(orders->Handle(), title, 32);
    EXPECT_STREQ(title, L"委托");
    // The same kind again changes nothing.
    Post(kFrameChangeKindBase + 3, orders);
    EXPECT_EQ(frame->Windows()[0], orders);
}

TEST_F(PageFrameTest, NotificationsGoToTheWindowsLastCreatedFirst) {
    Post(kFrameChangeKindBase + 3, frame->Windows()[0]);
    Post(kFrameSplitLeftRight, frame->Windows()[0]);
    Post(kFrameChangeKindBase + 3, frame->Windows()[1]);
    ASSERT_EQ(frame->Windows().size(), 2u);
    CountingWindow::calls.clear();
    frame->Forward(9, 0, 42);
    frame->Forward(10, 0, 43);  // nobody listens to trades
    ASSERT_EQ(CountingWindow::calls.size(), 2u);
    EXPECT_EQ(CountingWindow::calls[0].first, frame->Windows()[1]->Sequence());
    EXPECT_EQ(CountingWindow::calls[1].first, frame->Windows()[0]->Sequence());
    EXPECT_EQ(CountingWindow::calls[0].second, 42);
}

TEST_F(PageFrameTest, DraggingTheBarWithTheMouse) {
    PageWindow* left = frame->Windows()[0];
    Post(kFrameSplitLeftRight, left);
    PageWindow* right = frame->Windows()[1];
    // The bar lies between x = 398 and 402; grab it and pull far to the left.
    SendMessageW(frame->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(399, 300));
    SendMessageW(frame->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(250, 300));
    SendMessageW(frame->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 300));
    SendMessageW(frame->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 300));
    PumpMessages(50);
    ExpectPlaced(left, 2, 2, 98, 598);  // never below 100 pixels
    ExpectPlaced(right, 102, 2, 798, 598);
    EXPECT_NE(GetCapture(), frame->Handle());

    // The page border dragged inwards makes a new pane at the top.
    SendMessageW(frame->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(500, 0));
    SendMessageW(frame->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 150));
    SendMessageW(frame->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(500, 150));
    PumpMessages(50);
    ASSERT_EQ(frame->Windows().size(), 3u);
    PageWindow* top = frame->Windows()[2];
    EXPECT_EQ(top->Kind(), 0);
    ExpectPlaced(top, 2, 2, 798, 148);
    ExpectPlaced(right, 102, 152, 798, 598);
}

TEST_F(PageFrameTest, SavedPageOpensAgainTheSame) {
    ScratchDir dir;
    Post(kFrameChangeKindBase + 1, frame->Windows()[0]);
    Post(kFrameSplitTopBottom, frame->Windows()[0]);
    Post(kFrameChangeKindBase + 7, frame->Windows()[1]);
    const std::string path = dir.File("page.qpg");
    ASSERT_TRUE(frame->WriteNew(path, "Mine"));
    EXPECT_EQ(frame->PagePath(), path);

    Open(PageOpenMode::kLastPage, path);
    EXPECT_EQ(frame->PagePath(), path);
    ASSERT_EQ(frame->Windows().size(), 2u);
    EXPECT_EQ(frame->Windows()[0]->Kind(), 1);
    EXPECT_EQ(frame->Windows()[1]->Kind(), 7);
    ExpectPlaced(frame->Windows()[0], 2, 2, 798, 298);
    ExpectPlaced(frame->Windows()[1], 2, 302, 798, 598);
    EXPECT_EQ(frame->ActiveWindow(), frame->Windows()[0]);

    // Saving in place keeps the name.
    Post(kFrameCloseWindow, frame->Windows()[1]);
    ASSERT_TRUE(frame->WriteInPlace());
    std::string bytes;
    ASSERT_TRUE(store.Read(path, bytes));
    EXPECT_EQ(PageNameOf(bytes), "Mine");
    PageFileContent content;
    ASSERT_EQ(ParsePage(bytes, content), PageFileError::kNone);
    EXPECT_TRUE(content.top.leaf);
    EXPECT_EQ(content.top.settings.kind, 1);
}

TEST_F(PageFrameTest, UnreadablePageOpensAsDefaultWithQuotes) {
    ScratchDir dir;
    WriteTextFile(dir.File("bad.qpg"), "qrpage03 too short");
    Open(PageOpenMode::kLastPage, dir.File("bad.qpg"));
    EXPECT_EQ(frame->PagePath(), "Default");
    ASSERT_EQ(frame->Windows().size(), 1u);
    EXPECT_EQ(frame->Windows()[0]->Kind(), 1);
    EXPECT_FALSE(frame->WriteInPlace());  // the default page is never written
}

TEST_F(PageFrameTest, RebuildEmptiesThePageAndReopensItFromItsFile) {
    ScratchDir dir;
    Post(kFrameChangeKindBase + 2, frame->Windows()[0]);
    Post(kFrameSplitLeftRight, frame->Windows()[0]);
    Post(kFrameChangeKindBase + 9, frame->Windows()[1]);
    const std::string path = dir.File("page.qpg");
    ASSERT_TRUE(frame->WriteNew(path, "Rebuilt"));
    frame->Rebuild(29);  // before a skin change: no window is left
    EXPECT_TRUE(frame->Windows().empty());
    EXPECT_EQ(frame->ActiveWindow(), nullptr);
    frame->Rebuild(30);  // after it: the page comes back from its file
    PumpMessages(80);
    ASSERT_EQ(frame->Windows().size(), 2u);
    EXPECT_EQ(frame->Windows()[0]->Kind(), 2);
    EXPECT_EQ(frame->Windows()[1]->Kind(), 9);
    EXPECT_EQ(frame->PagePath(), path);
    ExpectPlaced(frame->Windows()[1], 402, 2, 798, 598);
}

// A change of the font set empties the page and builds it again: what the user
// built and has not saved (a new page has no file at all) comes back as it was.
TEST_F(PageFrameTest, RebuildKeepsWhatWasNotSaved) {
    ScratchDir dir;
    const std::string path = dir.File("page.qpg");
    Post(kFrameChangeKindBase + 2, frame->Windows()[0]);
    ASSERT_TRUE(frame->WriteNew(path, "Saved with one window"));
    Post(kFrameSplitLeftRight, frame->Windows()[0]);
    Post(kFrameChangeKindBase + 9, frame->Windows()[1]);
    frame->Rebuild(29);
    frame->Rebuild(30);
    PumpMessages(80);
    ASSERT_EQ(frame->Windows().size(), 2u);
    EXPECT_EQ(frame->Windows()[0]->Kind(), 2);
    EXPECT_EQ(frame->Windows()[1]->Kind(), 9);
    EXPECT_EQ(frame->PagePath(), path);
    ExpectPlaced(frame->Windows()[1], 402, 2, 798, 598);
}

// A new page never saved stays a page without a file: rebuilt as the default
// page's path, it would be lost at the exit (no question to save it) and
// could never be saved in place.
TEST_F(PageFrameTest, RebuildOfANewPageKeepsItWithoutAFile) {
    ASSERT_TRUE(frame->PagePath().empty());
    Post(kFrameChangeKindBase + 2, frame->Windows()[0]);
    Post(kFrameSplitLeftRight, frame->Windows()[0]);
    Post(kFrameChangeKindBase + 9, frame->Windows()[1]);
    frame->Rebuild(29);
    frame->Rebuild(30);
    PumpMessages(80);
    ASSERT_EQ(frame->Windows().size(), 2u);
    EXPECT_EQ(frame->Windows()[0]->Kind(), 2);
    EXPECT_EQ(frame->Windows()[1]->Kind(), 9);
    EXPECT_EQ(frame->PagePath(), "");
}

TEST_F(PageFrameTest, RebuildWithAFloatingWindowKeepsItFloatingWhereItWas) {
    ScratchDir dir;
    Post(kFrameChangeKindBase + 2, frame->Windows()[0]);
    Post(kFrameSplitLeftRight, frame->Windows()[0]);
    Post(kFrameChangeKindBase + 2, frame->Windows()[1]);
    PageWindow* floating = frame->Windows()[1];
    Post(kFrameDetachOrDock, floating);
    ASSERT_EQ(GetParent(floating->Handle()), nullptr);
    RECT where;
    GetWindowRect(floating->Handle(), &where);
    const std::vector<PageWindow*> before = frame->Windows();
    ASSERT_TRUE(frame->WriteNew(dir.File("page.qpg"), "Floating"));

    // Closing the floating window with the page asks the frame to dock it
    // (as its close box does); the new windows take the old ones' memory.
    frame->Rebuild(29);
    frame->Rebuild(30);
    PumpMessages(150);
    ASSERT_EQ(frame->Windows().size(), 2u);
    ASSERT_EQ(frame->Windows(), before);  // the same addresses: the fixture's point
    PageWindow* reopened = frame->Windows()[1];
    EXPECT_EQ(GetParent(reopened->Handle()), nullptr);
    EXPECT_FALSE(GetWindowLongPtrW(reopened->Handle(), GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(reopened->Node().detached);
    RECT now;
    GetWindowRect(reopened->Handle(), &now);
    EXPECT_EQ(now.left, where.left);
    EXPECT_EQ(now.top, where.top);
    EXPECT_EQ(now.right, where.right);
    EXPECT_EQ(now.bottom, where.bottom);
    ExpectPlaced(frame->Windows()[0], 2, 2, 798, 598);  // the docked one has the page
}

TEST_F(PageFrameTest, RequestsOfClosedWindowsReachNoNewWindow) {
    ScratchDir dir;
    Post(kFrameChangeKindBase + 2, frame->Windows()[0]);
    const std::string path = dir.File("one.qpg");
    ASSERT_TRUE(frame->WriteNew(path, "One"));
    Post(kFrameSplitLeftRight, frame->Windows()[0]);
    Post(kFrameChangeKindBase + 2, frame->Windows()[1]);
    PageWindow* left = frame->Windows()[0];
    // A split of the left window still waits when another page is opened,
    // whose window is made where the left one was.
    PostMessageW(frame->Handle(), kFrameSplitTopBottom, 0, reinterpret_cast<LPARAM>(left));
    ASSERT_TRUE(frame->ReadPage(path));
    ASSERT_EQ(frame->Windows().size(), 1u);
    ASSERT_EQ(frame->Windows()[0], left);  // the same address: the fixture's point
    PumpMessages(80);
    ASSERT_EQ(frame->Windows().size(), 1u);
    ExpectPlaced(frame->Windows()[0], 2, 2, 798, 598);
}

TEST_F(PageFrameTest, BlankWindowShowsItsHintInTheInverseColour) {
    PageWindow* blank = frame->Windows()[0];
    Rendering rendering(blank->Handle());
    const COLORREF fill = CurrentSkin().colours.splitter;
    const COLORREF ink = ~fill & 0xFFFFFF;
    // The frame around the hint: 5 pixels outside the text rectangle from (15, 15).
    EXPECT_EQ(rendering.Pixel(10, 10), ink);
    EXPECT_EQ(rendering.Pixel(5, 5), fill);
    EXPECT_EQ(rendering.Pixel(400, 300), fill);
    EXPECT_GT(rendering.Count(RECT{15, 15, 150, 60}, ink), 20);  // the text itself
}
