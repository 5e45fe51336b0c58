#pragma once
// One record handed over by the bridge with a BridgeEvent; it goes back
// through TraderDllFree when the handler is done with it (or earlier, when
// the handler releases it itself).
#include "BridgeAbi.h"

class BridgeRecord {
  public:
    BridgeRecord(PFN_TraderDllFree release, const void* record)
        : release_(release), record_(record) {}
    BridgeRecord(const BridgeRecord&) = delete;
    BridgeRecord& operator=(const BridgeRecord&) = delete;
    ~BridgeRecord() { Release(); }

    const void* Get() const { return record_; }
    template <typename T>
    const T* As() const {
        return static_cast<const T*>(record_);
    }
    bool IsEndMarker() const { return record_ == nullptr; }
    void Release() {
        if (record_ != nullptr && release_ != nullptr) {
            release_(const_cast<void*>(record_));
        }
        record_ = nullptr;
    }

  private:
    PFN_TraderDllFree release_;
    const void* record_;
};
