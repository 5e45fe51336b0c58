// Adapter list on Linux: interfaces in index order, hardware and IPv4
// addresses from getifaddrs, class from sysfs (a physical adapter has a
// device link; a wireless one also has wireless/ or phy80211).
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "net/AdapterAddress.h"

namespace frontnet {

namespace {

// Builds "/sys/class/net/<name>/<leaf>" in a 160-byte buffer and reports whether stat succeeds. A
// path that would not fit counts as absent, so a truncated path is never looked up. stat follows
// links, so the device link counts only when its target exists.
bool SysfsExists(const char* name, const char* leaf) {
    char path[160];
    int n = std::snprintf(path, sizeof path, "/sys/class/net/%s/%s", name, leaf);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) {
        return false;
    }
    struct stat st;
    return stat(path, &st) == 0;
}

int ClassifyInterface(const char* name) {
    // Names come from the kernel, but keep them from walking out of sysfs.
    if (name[0] == '\0' || name[0] == '.' || std::strchr(name, '/') != nullptr) {
        // Empty names, names starting with a dot and names with a slash are all classed as other
        // without touching the file system.
        return kAdapterOther;
    }
    if (!SysfsExists(name, "device")) {
        return kAdapterOther;
    }
    // Wireless is checked only after the device entry has been found, so a wireless entry without
    // a device entry still gives other.
    if (SysfsExists(name, "wireless") || SysfsExists(name, "phy80211")) {
        return kAdapterWireless;
    }
    return kAdapterWired;
}

AdapterInfo* FindByName(AdapterInfo* adapters, std::size_t count, const char* name) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(adapters[i].name, name) == 0) {
            return &adapters[i];
        }
    }
    return nullptr;
}

}  // namespace

// Works in two passes over the same array. The first pass fills names and classes in if_nameindex
// order, zeroing each entry and stopping at capacity. The second pass merges getifaddrs records
// into entries found by name. Records for interfaces that did not fit are skipped, because
// FindByName searches only the filled entries.
std::size_t ListAdapters(AdapterInfo* adapters, std::size_t capacity) {
    if (adapters == nullptr || capacity == 0) {
        return 0;
    }
    struct if_nameindex* names = if_nameindex();
    if (names == nullptr) {
        return 0;
    }
    std::size_t count = 0;
    for (struct if_nameindex* it = names; it->if_index != 0 && it->if_name != nullptr; ++it) {
        if (count == capacity) {
            break;
        }
        AdapterInfo& a = adapters[count++];
        std::memset(&a, 0, sizeof a);
        // The copy is cut to the field size and always NUL-terminated.
        std::snprintf(a.name, sizeof a.name, "%s", it->if_name);
        a.adapterClass = ClassifyInterface(a.name);
    }
    if_freenameindex(names);

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return count;  // names and classes only; no address is known
    }
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_name == nullptr || it->ifa_addr == nullptr) {
            continue;
        }
        AdapterInfo* a = FindByName(adapters, count, it->ifa_name);
        if (a == nullptr) {
            continue;
        }
        // Packet records carry the hardware address. Its length is clamped to the field, and the
        // field is zeroed first so a shorter or later record leaves no stale bytes. For example, a
        // 6-byte address in a larger field leaves the rest zero.
        if (it->ifa_addr->sa_family == AF_PACKET) {
            sockaddr_ll ll;
            std::memcpy(&ll, it->ifa_addr, sizeof ll);
            std::size_t n = ll.sll_halen < sizeof a->hardware ? ll.sll_halen : sizeof a->hardware;
            std::memset(a->hardware, 0, sizeof a->hardware);
            std::memcpy(a->hardware, ll.sll_addr, n);
        } else if (it->ifa_addr->sa_family == AF_INET) {
            sockaddr_in sin;
            std::memcpy(&sin, it->ifa_addr, sizeof sin);
            // Any one nonzero IPv4 address sets the flag, and nothing clears it, so the order of
            // records does not matter.
            if (sin.sin_addr.s_addr != htonl(INADDR_ANY)) {
                a->hasAddress = true;
            }
        }
    }
    freeifaddrs(list);
    return count;
}

}  // namespace frontnet
