// Events posted to the kernel window as the program's bridge message.
#pragma once

#include <windows.h>

#include "EventSink.h"

namespace tradebridge {

class WindowSink : public EventSink {
  public:
    WindowSink(HWND window, UINT message) : window_(window), message_(message) {}
    bool Post(int kind, int channel, void* record) override;
    bool PostValue(int kind, int channel, intptr_t value) override;

  private:
    bool PostRaw(int kind, int channel, LPARAM value);

    HWND window_;
    UINT message_;
};

}  // namespace tradebridge
