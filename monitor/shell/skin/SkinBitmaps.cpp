// The bitmap files of a skin and their slots.
#include "shell/skin/SkinBitmaps.h"

#include <cstdio>

namespace {

// Slot i is named by putting i into the format, so "spin%i.bmp" gives "spin1.bmp" for slot 1.
// Names longer than 63 characters are cut short by snprintf.
template <int N>
void Each(const char* format, Bitmap (&slots)[N],
          const std::function<void(const char*, Bitmap&)>& visit) {
    char name[64];
    for (int i = 0; i < N; ++i) {
        snprintf(name, sizeof name, format, i);
        visit(name, slots[i]);
    }
}

// The row index fills the first %i and the column index the second, so "check%i%i.bmp" names slot
// [1][0] "check10.bmp".
template <int N, int M>
void Each(const char* format, Bitmap (&slots)[N][M],
          const std::function<void(const char*, Bitmap&)>& visit) {
    char name[64];
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < M; ++j) {
            snprintf(name, sizeof name, format, i, j);
            visit(name, slots[i][j]);
        }
    }
}

}  // namespace

// The one place that pairs each file name with its slot. Loading goes through this list, so any
// other visitor sees the same pairs.
void ForEachSkinBitmap(SkinBitmaps& b,
                       const std::function<void(const char* fileName, Bitmap& slot)>& visit) {
    visit("StatusBar.bmp", b.statusBar);
    visit("bottomtab.bmp", b.bottomTab);
    visit("bottomtabItem.bmp", b.bottomTabItem);
    visit("bottomtabSelected.bmp", b.bottomTabSelected);
    visit("bottomtabHot.bmp", b.bottomTabHot);
    visit("toptab.bmp", b.topTab);
    visit("toptabItem.bmp", b.topTabItem);
    visit("toptabItemleft.bmp", b.topTabItemLeft);
    visit("toptabItemright.bmp", b.topTabItemRight);
    visit("toptabSelected.bmp", b.topTabSelected);
    visit("toptabSelectedleft.bmp", b.topTabSelectedLeft);
    visit("toptabSelectedright.bmp", b.topTabSelectedRight);
    visit("toptabHot.bmp", b.topTabHot);
    visit("toptabHotleft.bmp", b.topTabHotLeft);
    visit("toptabHotright.bmp", b.topTabHotRight);
    visit("ListHeader.bmp", b.listHeader);
    visit("ListHeader_B.bmp", b.listHeaderB);
    Each("rowselected%i.bmp", b.rowSelected, visit);
    Each("rowselectedunfocused%i.bmp", b.rowSelectedUnfocused, visit);
    Each("rowselected_B%i.bmp", b.rowSelectedB, visit);
    Each("rowselectedunfocused_B%i.bmp", b.rowSelectedUnfocusedB, visit);
    visit("ScrollCorner.bmp", b.scrollCorner);
    Each("scrollarrow%i%i.bmp", b.scrollArrow, visit);
    // One-dimensional with a literal trailing 0, so slots 0 and 1 become "scroll00.bmp" and
    // "scroll10.bmp".
    Each("scroll%i0.bmp", b.scrollTrack, visit);
    Each("ScrollBarLeft%i%i.bmp", b.scrollBarLeft, visit);
    Each("ScrollBarMid%i%i.bmp", b.scrollBarMid, visit);
    Each("ScrollBarRight%i%i.bmp", b.scrollBarRight, visit);
    Each("ScrollBarGripe%i%i.bmp", b.scrollBarGripe, visit);
    Each("spin%i.bmp", b.spin, visit);
    Each("ComboButton%i.bmp", b.comboButton, visit);
    Each("check%i%i.bmp", b.check, visit);
    Each("radio%i%i.bmp", b.radio, visit);
    Each("hbuttonleft%i.bmp", b.hButtonLeft, visit);
    Each("hbutton%i.bmp", b.hButton, visit);
    Each("hbuttonright%i.bmp", b.hButtonRight, visit);
    Each("vbuttontop%i.bmp", b.vButtonTop, visit);
    Each("vbutton%i.bmp", b.vButton, visit);
    Each("vbuttonbottom%i.bmp", b.vButtonBottom, visit);
    Each("consignbutton%i.bmp", b.consignButton, visit);
    Each("popbutton%i.bmp", b.popButton, visit);
    visit("ConsignA.bmp", b.consignA);
    visit("login.bmp", b.login);
    Each("LoginButton%i.bmp", b.loginButton, visit);
    Each("Network%i%i.bmp", b.network, visit);
}

// Every slot is reset, so a file missing from the new skin leaves its slot empty instead of
// keeping the previous skin's bitmap. The directory is prefixed as is, so it needs its trailing
// backslash.
int SkinBitmaps::Load(const std::string& directory) {
    int found = 0;
    ForEachSkinBitmap(*this, [&](const char* fileName, Bitmap& slot) {
        const std::string path = directory + fileName;
        // A size of 0, 0 loads the file at its own size; a failure leaves the slot null and
        // uncounted.
        slot.Reset(static_cast<HBITMAP>(
            LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
        if (slot) {
            ++found;
        }
    });
    return found;
}
