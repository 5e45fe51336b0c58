#pragma once
// Helpers of the control tests: a scratch skin, a parent window that records
// what its children tell it, message pumping and rendering a control into a
// bitmap to probe its pixels.
#include <windows.h>
// clang-format off
#include <commctrl.h>
// clang-format on

#include <functional>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "shell/win/Gdi.h"
#include "shell/win/Wnd.h"

// The generated default skin next to the test program.
std::string TestProgramDirectory();
void LoadDefaultSkin(int fontSet, int colour);

// A skin directory with the given skin.ini and no bitmaps, made active.
void LoadScratchSkin(const ScratchDir& dir, const std::string& skinIni);

// Dispatches the thread's messages for the given time.
void PumpMessages(DWORD milliseconds);

class RecordingParent : public Wnd {
  public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    bool Create(int width, int height);
    std::vector<UINT> notifyCodes;
    std::vector<Message> messages;  // everything else recorded: scrolls, LVM_SCROLL
    std::function<bool(DRAWITEMSTRUCT*)> drawItem;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Renders a window's client area (WM_PRINTCLIENT) into a bitmap.
class Rendering {
  public:
    explicit Rendering(HWND window);
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_.Get(), x, y); }
    // How many pixels of the rectangle have exactly this colour.
    int Count(const RECT& area, COLORREF colour) const;
    HDC Dc() const { return dc_.Get(); }

  private:
    MemoryDc dc_;
    Bitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
};

// The colour of a bitmap's pixel.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y);
