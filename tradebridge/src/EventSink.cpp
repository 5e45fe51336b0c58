#include "EventSink.h"

#include <cstring>

#include "BridgeAbi.h"
#include "RecordMemory.h"
#include "Text.h"

namespace tradebridge {

bool EventPoster::PostBytes(int kind, int channel, const void* data, size_t size) {
    void* record = AllocRecord(size);
    if (record == nullptr) {
        // Without memory the kernel still learns that something came: a null
        // record on the failure channel is its "memory ran out" report.
        sink_.Post(kind, channel != 0 ? channel : 1, nullptr);
        return false;
    }
    std::memcpy(record, data, size);
    return PostOwned(kind, channel, record);
}

bool EventPoster::PostText(int kind, int channel, std::string_view text) {
    BridgeTextEvent event;
    std::memset(&event, 0, sizeof event);
    CopyText(event.text, text);
    return PostCopy(kind, channel, event);
}

bool EventPoster::PostOwned(int kind, int channel, void* record) {
    if (sink_.Post(kind, channel, record)) {
        return true;
    }
    FreeRecord(record);
    return false;
}

}  // namespace tradebridge
