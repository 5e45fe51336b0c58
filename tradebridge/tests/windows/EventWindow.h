#pragma once
// A hidden window that receives the bridge's events (message 2024) on the
// test's thread, as the kernel window does (taking them from the bridge's
// queue on its wake-up, kind 60), and a message loop that runs until a
// condition holds.
#include <windows.h>

#include <deque>
#include <functional>
#include <vector>

#include "BridgeDll.h"

struct BridgeEvent {
    int kind = 0;
    int channel = 0;   // signed 16 bits, as the kernel reads it
    LPARAM value = 0;  // the record, or the number of kinds 2, 3 and 30

    bool IsValueKind() const { return kind == 2 || kind == 3 || kind == 30; }
    void* Record() const { return IsValueKind() ? nullptr : reinterpret_cast<void*>(value); }
    template <typename T>
    const T& As() const {
        return *static_cast<const T*>(Record());
    }
    bool IsEnd() const { return !IsValueKind() && value == 0 && channel == 0; }
};

class EventWindow {
  public:
    EventWindow();
    ~EventWindow();  // hands every record still queued back to the bridge

    HWND Handle() const { return window_; }

    // Runs the message loop until done() holds or the time is up.
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);
    // Pumps for a while (to see that nothing more comes).
    void PumpFor(DWORD ms);

    // Events of kind taken out in order, up to the first that last() accepts;
    // empty when it does not come in time.
    std::vector<BridgeEvent> TakeUntil(int kind,
                                       const std::function<bool(const BridgeEvent&)>& last,
                                       DWORD timeoutMs = 20000);
    // The records of one query step, the end marker or failure last.
    std::vector<BridgeEvent> TakeStep(int kind, DWORD timeoutMs = 20000);
    bool TakeOne(int kind, BridgeEvent* out, DWORD timeoutMs = 20000);
    bool Has(int kind) const;
    // Wake-ups of the bridge's event queue (kind 60) received so far.
    int WakeUps() const { return wakeUps_; }

    // Hands records back with TraderDllFree, as the kernel does.
    static void Free(BridgeEvent& event);
    static void Free(std::vector<BridgeEvent>& events);

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::deque<BridgeEvent> events_;
    int wakeUps_ = 0;
};
