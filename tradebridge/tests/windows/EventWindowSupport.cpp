/*
 * Runs a hidden popup window whose procedure turns the bridge's event messages into BridgeEvent
 * entries: either straight from the message parameters or, on a wake-up, by draining the bridge's
 * queue with TakeBridgeEvent. The Take methods pump messages until a wanted event is queued, then
 * remove it and leave events of other kinds in place. Records taken out belong to the caller, who
 * hands them back with Free; the destructor frees whatever is left.
 */
#include "EventWindow.h"

namespace {

const char kClassName[] = "BridgeTestEvents";

}  // namespace

EventWindow::EventWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
    window_ = CreateWindowExA(0, kClassName, "BridgeTestEvents", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, windowClass.hInstance, this);
    // Until this runs, Procedure finds no object and frees any event record instead of queueing
    // it.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

EventWindow::~EventWindow() {
    // Events still queued for the window are taken in first: destroying it
    // may drop them from the queue, and their records with them.
    MSG message;
    while (PeekMessageA(&message, window_, BRIDGE_EVENT_MESSAGE, BRIDGE_EVENT_MESSAGE, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    // Events never taken out still own their records and are handed back here.
    for (BridgeEvent& event : events_) {
        Free(event);
    }
}

LRESULT CALLBACK EventWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BRIDGE_EVENT_MESSAGE && LOWORD(wParam) == BRIDGE_EV_QUEUED) {
        auto* self = reinterpret_cast<EventWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self != nullptr) {
            ++self->wakeUps_;
        }
        BridgeQueuedEvent queued;
        // Drains until TakeBridgeEvent returns 0, so one wake-up can deliver many events.
        while (BridgeDll::Get().TakeBridgeEvent(&queued) != 0) {
            BridgeEvent event;
            event.kind = queued.kind;
            event.channel = queued.channel;
            event.value = static_cast<LPARAM>(queued.value);
            if (self != nullptr) {
                self->events_.push_back(event);
            } else {
                Free(event);
            }
        }
        return 0;
    }
    if (message == BRIDGE_EVENT_MESSAGE) {
        auto* self = reinterpret_cast<EventWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        BridgeEvent event;
        event.kind = LOWORD(wParam);
        // The cast sign-extends the high word: 0xFFFF becomes channel -1.
        event.channel = static_cast<short>(HIWORD(wParam));
        event.value = lParam;
        if (self != nullptr) {
            self->events_.push_back(event);
        } else {
            Free(event);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool EventWindow::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    // The DWORD subtraction below stays correct even when the tick counter wraps.
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        // Every message of the thread is dispatched, not only this window's, so anything else
        // queued on the thread is handled too.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done()) {
            return true;
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) {
            return false;
        }
        // Sleeps until input arrives or the time left runs out; the loop then checks again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

void EventWindow::PumpFor(DWORD ms) {
    // The condition never holds, so this always runs for the full time.
    PumpUntil([] { return false; }, ms);
}

std::vector<BridgeEvent> EventWindow::TakeUntil(int kind,
                                                const std::function<bool(const BridgeEvent&)>& last,
                                                DWORD timeoutMs) {
    // The earliest accepted event ends the take: for [k, other, k-end, k] the result is [k,
    // k-end], and [other, k] stays queued.
    size_t endAt = 0;
    const bool found = PumpUntil(
        [&] {
            for (size_t i = 0; i < events_.size(); ++i) {
                if (events_[i].kind == kind && last(events_[i])) {
                    endAt = i;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    if (!found) {
        return {};
    }
    std::vector<BridgeEvent> taken;
    std::deque<BridgeEvent> rest;
    for (size_t i = 0; i < events_.size(); ++i) {
        if (i <= endAt && events_[i].kind == kind) {
            taken.push_back(events_[i]);
        } else {
            rest.push_back(events_[i]);
        }
    }
    events_.swap(rest);
    return taken;
}

std::vector<BridgeEvent> EventWindow::TakeStep(int kind, DWORD timeoutMs) {
    return TakeUntil(
        kind, [](const BridgeEvent& e) { return e.IsEnd() || e.channel != 0; }, timeoutMs);
}

bool EventWindow::TakeOne(int kind, BridgeEvent* out, DWORD timeoutMs) {
    std::vector<BridgeEvent> taken = TakeUntil(
        kind, [](const BridgeEvent&) { return true; }, timeoutMs);
    if (taken.empty()) {
        return false;
    }
    *out = taken.back();
    return true;
}

bool EventWindow::Has(int kind) const {
    for (const BridgeEvent& event : events_) {
        if (event.kind == kind) {
            return true;
        }
    }
    return false;
}

void EventWindow::Free(BridgeEvent& event) {
    // Kinds 2, 3 and 30 carry a number rather than a record, so nothing is freed for them; value
    // is zeroed so a second Free does nothing.
    if (event.Record() != nullptr) {
        BridgeDll::Get().TraderDllFree(event.Record());
        event.value = 0;
    }
}

void EventWindow::Free(std::vector<BridgeEvent>& events) {
    for (BridgeEvent& event : events) {
        Free(event);
    }
}
