/*
 * Turns front address strings into fixed-size FrontEntry records and keeps up to sixteen of them
 * in a list. Parsing always starts from an all-zero entry and takes fields left to right by
 * cutting at separators, so a missing part simply stays empty. A port of zero marks an entry as
 * free. That is why a failed parse leaves the entry zeroed, and why Count stops at the first free
 * slot.
 */
#include "net/FrontAddress.h"

#include <cstring>

namespace frontnet {

namespace {

constexpr std::size_t kPortTextCapacity = 16;  // 15 characters and the NUL

// Copies the text up to `stop` (or the end) into out, cut to capacity - 1
// characters, and returns the position after the separator (or the end).
const char* TakeField(const char* p, char stop, char* out, std::size_t capacity) {
    std::size_t used = 0;
    while (*p != '\0' && *p != stop) {
        // Overlong text is skipped rather than ending the scan, so the returned position still
        // lands after the separator. For example, a 70-character host fills 63 characters of host
        // and the port after it is still read.
        if (used + 1 < capacity) {
            out[used++] = *p;
        }
        ++p;
    }
    out[used] = '\0';
    if (*p == stop && stop != '\0') {
        ++p;
    }
    return p;
}

// Leading decimal digits of text; 0 when there are none or the value is not a
// TCP port (a wrapped port would reach the wrong server).
std::int32_t ReadPort(const char* text) {
    std::int32_t value = 0;
    // Stops at the first non-digit, so "443x" gives 443 and an empty text gives 0. The check
    // inside the loop returns before value could grow past 655359, well within int32.
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 65535) {
            return 0;
        }
    }
    return value;
}

bool StartsWith(const char* text, const char* prefix, std::size_t* length) {
    *length = std::strlen(prefix);
    return std::strncmp(text, prefix, *length) == 0;
}

FrontEntry EmptyEntry() {
    FrontEntry entry;
    std::memset(&entry, 0, sizeof entry);
    return entry;
}

}  // namespace

bool ParseFrontAddress(const char* address, FrontEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    *entry = EmptyEntry();
    if (address == nullptr) {
        return false;
    }
    char portText[kPortTextCapacity];
    std::size_t schemeLength = 0;
    if (StartsWith(address, "tcp://", &schemeLength)) {
        const char* p = address + schemeLength;
        p = TakeField(p, ':', entry->host, sizeof entry->host);
        TakeField(p, '\0', portText, sizeof portText);
        entry->port = ReadPort(portText);
        entry->proxyKind = kProxyDirect;
    } else {
        std::int32_t kind = 0;
        if (StartsWith(address, "socks5://", &schemeLength)) {
            kind = kProxySocks5;
        } else if (StartsWith(address, "socks4://", &schemeLength)) {
            kind = kProxySocks4;
        } else if (StartsWith(address, "http://", &schemeLength)) {
            kind = kProxyHttp;
        } else {
            return false;
        }
        const char* p = address + schemeLength;
        p = TakeField(p, ':', entry->host, sizeof entry->host);
        p = TakeField(p, '/', portText, sizeof portText);
        entry->port = ReadPort(portText);
        p = TakeField(p, ':', entry->proxyUser, sizeof entry->proxyUser);
        p = TakeField(p, '@', entry->proxyPassword, sizeof entry->proxyPassword);
        p = TakeField(p, ':', entry->proxyHost, sizeof entry->proxyHost);
        TakeField(p, '\0', portText, sizeof portText);
        entry->proxyPort = ReadPort(portText);
        entry->proxyKind = kind;
    }
    // The proxy host and port are not checked here. An entry with an unusable proxy part still
    // registers and fails only when ConnectToProxy rejects it.
    if (entry->port == 0 || entry->host[0] == '\0') {
        *entry = EmptyEntry();
        return false;
    }
    return true;
}

FrontList::FrontList() {
    std::memset(entries_, 0, sizeof entries_);
}

void FrontList::Register(const char* address) {
    for (FrontEntry& entry : entries_) {
        if (entry.port == 0) {
            ParseFrontAddress(address, &entry);  // leaves the entry free on failure
            return;
        }
    }
}

int FrontList::Count() const {
    int count = 0;
    while (count < kCapacity && entries_[count].port != 0) {
        ++count;
    }
    return count;
}

const FrontEntry& FrontList::At(int index) const {
    static const FrontEntry kFree = EmptyEntry();
    if (index < 0 || index >= kCapacity) {
        return kFree;
    }
    return entries_[index];
}

}  // namespace frontnet
