#pragma once
// Double-buffered painting: everything is drawn into one memory bitmap of the
// target rectangle's size and copied to the target once, when the buffer goes
// out of scope. Coordinates in the buffer are those of the target.
#include <windows.h>

#include "shell/win/Gdi.h"

class DoubleBuffer {
  public:
    DoubleBuffer(HDC target, const RECT& area);
    DoubleBuffer(const DoubleBuffer&) = delete;
    DoubleBuffer& operator=(const DoubleBuffer&) = delete;
    ~DoubleBuffer();

    // The context to draw into: the memory bitmap, or the target itself when
    // no bitmap could be made (the drawing then shows directly).
    HDC Get() const { return buffered_ ? memory_.Get() : target_; }

  private:
    HDC target_;
    RECT area_;
    MemoryDc memory_;
    Bitmap bitmap_;
    HGDIOBJ previousBitmap_ = nullptr;
    POINT previousOrigin_ = {};
    bool buffered_ = false;
};
