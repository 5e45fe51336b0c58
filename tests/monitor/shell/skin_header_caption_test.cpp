// The list header draws its captions whole: every stroke of the skin's small
// text is on the screen. The caption in the real header is laid over the same
// text drawn eight times larger in the same face, where no stroke can be
// lost, brought down to the caption's box: no pixel well inside a stroke may
// be without ink on or next to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "shell/list/SkinList.h"
#include "shell/skin/Skin.h"

namespace {

constexpr int kScale = 8;

// A picture of where the text is: true for its pixels.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<size_t>(y * width + x)];
    }
    // The smallest rectangle holding every pixel of the text.
    RECT Bounds() const {
        RECT box = {width, height, -1, -1};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (At(x, y)) {
                    box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x), std::max<LONG>(box.bottom, y)};
                }
            }
        }
        return box;
    }
};

// The pixels of the area that differ between the two renderings.
Mask Difference(const Rendering& a, const Rendering& b, const RECT& area) {
    Mask mask;
    mask.width = area.right - area.left;
    mask.height = area.bottom - area.top;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            mask.ink.push_back(a.Pixel(x, y) != b.Pixel(x, y));
        }
    }
    return mask;
}

// The text drawn kScale times larger in the same face, black on white: no
// stroke can be lost at that size.
Mask Designed(const FontSetting& small, const std::wstring& text) {
    FontSetting large = small;
    large.height = small.height * kScale;
    Font font(CreateSkinFont(large));
    WindowDc screen(nullptr);
    MemoryDc dc(screen.Get());
    Mask mask;
    mask.width = kScale * 20 * static_cast<int>(text.size());
    mask.height = kScale * 30;
    Bitmap bitmap(CreateCompatibleBitmap(screen.Get(), mask.width, mask.height));
    SelectObjectScope chosen(dc.Get(), bitmap.Get());
    SelectObjectScope lettering(dc.Get(), font.Get());
    RECT all = {0, 0, mask.width, mask.height};
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc.Get(), RGB(0, 0, 0));
    SetBkMode(dc.Get(), TRANSPARENT);
    TextOutW(dc.Get(), kScale, kScale, text.c_str(), static_cast<int>(text.size()));
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            mask.ink.push_back(GetGValue(GetPixel(dc.Get(), x, y)) < 128);
        }
    }
    return mask;
}

// Pixels of the drawn text that lie well inside a stroke of the designed
// text, brought to the same box, with no ink on or next to them.
int MissingStrokePixels(const Mask& drawn, const Mask& designed) {
    const RECT d = drawn.Bounds();
    const RECT g = designed.Bounds();
    if (d.right < d.left) {
        return -1;  // nothing drawn at all
    }
    const int dw = d.right - d.left + 1, dh = d.bottom - d.top + 1;
    const int gw = g.right - g.left + 1, gh = g.bottom - g.top + 1;
    int missing = 0;
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            const int x0 = g.left + x * gw / dw, x1 = g.left + (x + 1) * gw / dw;
            const int y0 = g.top + y * gh / dh, y1 = g.top + (y + 1) * gh / dh;
            int covered = 0;
            for (int gy = y0; gy < y1; ++gy) {
                for (int gx = x0; gx < x1; ++gx) {
                    covered += designed.At(gx, gy) ? 1 : 0;
                }
            }
            if (covered * 10 < (x1 - x0) * (y1 - y0) * 6) {
                continue;  // not well inside a stroke
            }
            bool inked = false;
            for (int ny = -1; ny <= 1 && !inked; ++ny) {
                for (int nx = -1; nx <= 1 && !inked; ++nx) {
                    inked = drawn.At(d.left + x + nx, d.top + y + ny);
                }
            }
            missing += inked ? 0 : 1;
        }
    }
    return missing;
}

class HeaderOwner : public Wnd {
  public:
    bool Create() {
        return Wnd::RegisterClass(L"QorHeaderOwner") &&
               Wnd::Create(L"QorHeaderOwner", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 0, 300, 120,
                           nullptr);
    }
};

}  // namespace

TEST(SkinHeaderCaptionTest, EveryStrokeOfTheSmallTextIsDrawn) {
    for (int fontSet : {0, 1}) {
        LoadDefaultSkin(fontSet, 0);
        HeaderOwner owner;
        ASSERT_TRUE(owner.Create());
        HWND control = CreateWindowExW(
            0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0, 300,
            120, owner.Handle(), reinterpret_cast<HMENU>(77), GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control, nullptr);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 200;
        column.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(control, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        SkinList list;
        ASSERT_TRUE(list.Attach(control));
        HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
        ASSERT_NE(header, nullptr);
        PumpMessages(30);

        // Characters whose middle strokes a coarse rendering drops.
        for (const std::wstring caption : {L"查询", L"序号", L"账号名称"}) {
            column.pszText = const_cast<wchar_t*>(L"");
            SendMessageW(control, LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
            const Rendering empty(header);
            column.pszText = const_cast<wchar_t*>(caption.c_str());
            SendMessageW(control, LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
            const Rendering captioned(header);
            RECT item = {};
            SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            const int missing =
                MissingStrokePixels(Difference(empty, captioned, item),
                                    Designed(CurrentSkin().settings.fonts.textSmall, caption));
            EXPECT_GE(missing, 0) << "font set " << fontSet << ": no caption drawn";
            EXPECT_LE(missing, 1) << "font set " << fontSet << ": " << missing
                                  << " pixels of the caption's strokes are missing";
        }
    }
}
