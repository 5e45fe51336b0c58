// Where the bridge's events go: the kernel window (message 2024) in the DLL,
// a queue in tests. Records posted successfully belong to the receiver, who
// returns them through FreeRecord.
#pragma once

#include <cstdint>
#include <string_view>

namespace tradebridge {

class EventSink {
  public:
    virtual ~EventSink() = default;
    // Posts kind/channel with a record from AllocRecord, or null for an end
    // marker. False when it could not be posted; the record is still the caller's.
    virtual bool Post(int kind, int channel, void* record) = 0;
    // Posts kind/channel with a plain number instead of a record (kinds 2, 3, 30).
    virtual bool PostValue(int kind, int channel, intptr_t value) = 0;
};

// Posting helpers: allocate, fill, post; the record is freed when posting fails.
class EventPoster {
  public:
    explicit EventPoster(EventSink& sink) : sink_(sink) {}

    // Posts a copy of record; false when memory ran out or posting failed.
    template <typename T>
    bool PostCopy(int kind, int channel, const T& record) {
        return PostBytes(kind, channel, &record, sizeof record);
    }
    bool PostBytes(int kind, int channel, const void* data, size_t size);
    // A zero-terminated text record (failure channels, kinds 6 and 45),
    // cut at a character boundary to the text record's size.
    bool PostText(int kind, int channel, std::string_view text);
    bool PostEnd(int kind) { return sink_.Post(kind, 0, nullptr); }
    bool PostValue(int kind, int channel, intptr_t value) {
        return sink_.PostValue(kind, channel, value);
    }
    // Posts a record already allocated; frees it when posting fails.
    bool PostOwned(int kind, int channel, void* record);

  private:
    EventSink& sink_;
};

}  // namespace tradebridge
