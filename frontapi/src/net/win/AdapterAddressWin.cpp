// Adapter list on Windows: GetAdaptersInfo in the system's order; the class
// comes from the adapter's network connection entry in the registry.
// clang-format off
#include <winsock2.h>  // before windows.h, which would bring the old winsock.h
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/AdapterAddress.h"

namespace frontnet {

namespace {

// Root key under HKEY_LOCAL_MACHINE. Each adapter's name is a subkey below it that holds a
// Connection key.
const char kNetworkKey[] =
    "System\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}";

// Compares case-sensitively, byte for byte.
bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Wired or wireless is given only when PnpInstanceID is a string starting with "PCI\" or
// "B06BDRV\L2ND&PCI_". A missing key, a missing value, a non-string value or any other prefix
// gives other. Wireless also needs a DWORD MediaSubType equal to 2.
int ClassifyAdapter(const char* adapterName) {
    char path[512];
    int n = std::snprintf(path, sizeof path, "%s\\%s\\Connection", kNetworkKey, adapterName);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) {
        return kAdapterOther;
    }
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return kAdapterOther;
    }
    int adapterClass = kAdapterOther;
    char instance[256] = {};
    DWORD type = 0;
    DWORD size = sizeof instance - 1;  // room for a terminator the value may lack
    if (RegQueryValueExA(key, "PnpInstanceID", nullptr, &type, reinterpret_cast<BYTE*>(instance),
                         &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The terminator goes at the returned byte count, clamped to the last byte. For example, a
        // size of 20 writes instance[20], and a size of 300 writes instance[255].
        instance[size < sizeof instance ? size : sizeof instance - 1] = '\0';
        if (StartsWith(instance, "PCI\\") || StartsWith(instance, "B06BDRV\\L2ND&PCI_")) {
            DWORD subType = 0;
            size = sizeof subType;
            const bool wireless =
                RegQueryValueExA(key, "MediaSubType", nullptr, &type,
                                 reinterpret_cast<BYTE*>(&subType), &size) == ERROR_SUCCESS &&
                type == REG_DWORD && subType == 2;
            adapterClass = wireless ? kAdapterWireless : kAdapterWired;
        }
    }
    RegCloseKey(key);
    return adapterClass;
}

bool HasAddress(const IP_ADDR_STRING* list) {
    for (const IP_ADDR_STRING* it = list; it != nullptr; it = it->Next) {
        if (std::strcmp(it->IpAddress.String, "0.0.0.0") != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::size_t ListAdapters(AdapterInfo* adapters, std::size_t capacity) {
    if (adapters == nullptr || capacity == 0) {
        return 0;
    }
    ULONG size = 0;
    // A call with no buffer only asks for the size needed. Any answer other than buffer overflow,
    // or a size of zero, lists nothing.
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) {
        return 0;
    }
    // The list can grow between the two calls; try a few times.
    IP_ADAPTER_INFO* list = nullptr;
    DWORD result = ERROR_BUFFER_OVERFLOW;
    // Each attempt allocates the size written by the call before it. If the list still does not
    // fit after three attempts, result is not NO_ERROR and 0 adapters are returned.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        std::free(list);
        list = static_cast<IP_ADAPTER_INFO*>(std::malloc(size));
        if (list == nullptr) {
            return 0;
        }
        result = GetAdaptersInfo(list, &size);
    }
    std::size_t count = 0;
    if (result == NO_ERROR) {
        // Stops at capacity. The hardware address is clamped to the field, and the bytes after it
        // stay zero from the memset.
        for (const IP_ADAPTER_INFO* it = list; it != nullptr && count < capacity; it = it->Next) {
            AdapterInfo& a = adapters[count++];
            std::memset(&a, 0, sizeof a);
            std::snprintf(a.name, sizeof a.name, "%s", it->AdapterName);
            a.adapterClass = ClassifyAdapter(it->AdapterName);
            a.hasAddress = HasAddress(&it->IpAddressList);
            const std::size_t length =
                it->AddressLength < sizeof a.hardware ? it->AddressLength : sizeof a.hardware;
            std::memcpy(a.hardware, it->Address, length);
        }
    }
    std::free(list);
    return count;
}

}  // namespace frontnet
