/*
 * Picks the hardware address reported with requests. The platform lists up to 64 adapters into a
 * zeroed stack array, and the chooser scans that list once per preference pass, taking the first
 * adapter whose six bytes are not all zero.
 */
#include "net/AdapterAddress.h"

#include <cstdio>
#include <cstring>

namespace frontnet {

namespace {

constexpr std::size_t kMaxAdapters = 64;

struct Pass {
    bool needAddress;
    int adapterClass;  // -1: any class
};

// Order matters: a later pass runs only when no adapter fit an earlier one, so an addressed
// wireless adapter beats an unaddressed wired one.
constexpr Pass kPasses[] = {
    {true, kAdapterWired},
    {true, kAdapterWireless},
    {false, kAdapterWired},
    {false, kAdapterWireless},
    {true, -1},
    {false, -1},
};

}  // namespace

void ChooseAdapterAddress(const AdapterInfo* adapters, std::size_t count,
                          char macText[kMacTextSize]) {
    if (macText == nullptr) {
        return;
    }
    // Cleared first, so the null-list return and a scan with no match both leave an empty text.
    macText[0] = '\0';
    if (adapters == nullptr) {
        return;
    }
    for (const Pass& pass : kPasses) {
        for (std::size_t i = 0; i < count; ++i) {
            const AdapterInfo& a = adapters[i];
            if ((pass.needAddress && !a.hasAddress) ||
                (pass.adapterClass >= 0 && a.adapterClass != pass.adapterClass)) {
                continue;
            }
            char text[kMacTextSize];
            std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", a.hardware[0],
                          a.hardware[1], a.hardware[2], a.hardware[3], a.hardware[4],
                          a.hardware[5]);
            // An all-zero hardware address is skipped in every pass; a list of only zeroed entries
            // leaves macText empty.
            if (std::strcmp(text, "000000000000") != 0) {
                std::memcpy(macText, text, sizeof text);
                return;
            }
        }
    }
}

void CollectAdapterAddress(char macText[kMacTextSize]) {
    if (macText == nullptr) {
        return;
    }
    static_assert(sizeof(AdapterInfo) * kMaxAdapters < 8192, "adapter list on the stack");
    AdapterInfo adapters[kMaxAdapters];
    std::memset(adapters, 0, sizeof adapters);
    std::size_t count = ListAdapters(adapters, kMaxAdapters);
    ChooseAdapterAddress(adapters, count, macText);
}

}  // namespace frontnet
