#pragma once
// The network adapter address sent with every request: 12 upper-case hex digits
// of the preferred adapter's hardware address, or empty.
#include <cstddef>
#include <cstdint>

namespace frontnet {

constexpr std::size_t kMacTextSize = 24;

enum AdapterClass : int {
    kAdapterOther = 0,
    kAdapterWired = 1,     // physical wired adapter
    kAdapterWireless = 2,  // physical wireless adapter
};

struct AdapterInfo {
    char name[64];
    int adapterClass;          // AdapterClass
    bool hasAddress;           // an IPv4 address other than 0.0.0.0
    std::uint8_t hardware[6];  // first six bytes of the hardware address (zero-filled)
};

// Chooses from adapters in list order by six passes and formats the first
// address that is not all zero: wired with address, wireless with address,
// wired, wireless, any with address, any. macText is empty when none fits.
void ChooseAdapterAddress(const AdapterInfo* adapters, std::size_t count,
                          char macText[kMacTextSize]);

// Platform part: lists up to capacity adapters in the system's order and
// classifies them. Returns the number listed (0 when the list is unavailable).
std::size_t ListAdapters(AdapterInfo* adapters, std::size_t capacity);

// ListAdapters + ChooseAdapterAddress.
void CollectAdapterAddress(char macText[kMacTextSize]);

}  // namespace frontnet
