// Events posted to the kernel window as the program's bridge message, each as
// its own message or, with a queue, kept in the queue with one wake-up message
// (kind BRIDGE_EV_QUEUED) whenever the queue turns non-empty.
#pragma once

#include <windows.h>

#include "DeliveryQueue.h"
#include "EventSink.h"

namespace tradebridge {

class WindowSink : public EventSink {
  public:
    // queue: null to post every event, else the queue the receiver drains.
    WindowSink(HWND window, UINT message, DeliveryQueue* queue = nullptr)
        : window_(window), message_(message), queue_(queue) {}
    bool Post(int kind, int channel, void* record) override;
    bool PostValue(int kind, int channel, intptr_t value) override;

  private:
    bool PostRaw(int kind, int channel, LPARAM value);
    bool Deliver(int kind, int channel, LPARAM value);

    HWND window_;
    UINT message_;
    DeliveryQueue* queue_;
};

}  // namespace tradebridge
