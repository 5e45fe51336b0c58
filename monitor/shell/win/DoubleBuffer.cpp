// Double-buffered painting into one memory bitmap.
#include "shell/win/DoubleBuffer.h"

DoubleBuffer::DoubleBuffer(HDC target, const RECT& area)
    : target_(target), area_(area), memory_(target) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // On any failure buffered_ stays false: Get hands out the target itself and the destructor
    // copies nothing.
    if (memory_.Get() == nullptr || width <= 0 || height <= 0) {
        return;
    }
    bitmap_.Reset(CreateCompatibleBitmap(target, width, height));
    if (!bitmap_) {
        return;
    }
    previousBitmap_ = SelectObject(memory_.Get(), bitmap_.Get());
    // Drawing code uses the target's coordinates.
    SetWindowOrgEx(memory_.Get(), area.left, area.top, &previousOrigin_);
    buffered_ = true;
}

DoubleBuffer::~DoubleBuffer() {
    if (!buffered_) {
        return;
    }
    // The whole area is copied in a single blit. The memory DC is read at the same logical
    // coordinates the target uses.
    BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
           memory_.Get(), area_.left, area_.top, SRCCOPY);
    SetWindowOrgEx(memory_.Get(), previousOrigin_.x, previousOrigin_.y, nullptr);
    // The bitmap is deselected before bitmap_, destroyed ahead of memory_ as the members unwind,
    // deletes it.
    SelectObject(memory_.Get(), previousBitmap_);
}
