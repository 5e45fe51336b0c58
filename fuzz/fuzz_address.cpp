// Front registration with arbitrary address texts. The input is split at
// newlines; the pieces are registered in turn and again until at least
// seventeen registrations were made, so the list also runs full.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "ReadingSpi.h"
#include "net/FrontAddress.h"

namespace {

using fuzzsupport::CheckText;
using fuzzsupport::Fail;

// Called only for slots below the registered count, so the entry must be in use: a port of 0 or an
// empty host fails here.
void CheckEntry(const frontnet::FrontEntry& e) {
    CheckText("host", e.host, sizeof e.host);
    CheckText("proxyHost", e.proxyHost, sizeof e.proxyHost);
    CheckText("proxyUser", e.proxyUser, sizeof e.proxyUser);
    CheckText("proxyPassword", e.proxyPassword, sizeof e.proxyPassword);
    if (e.port < 1 || e.port > 65535 || e.host[0] == '\0') {
        Fail("entry in use without host or port");
    }
    if (e.proxyKind < frontnet::kProxyDirect || e.proxyKind > frontnet::kProxyHttp) {
        Fail("proxy kind");
    }
    if (e.proxyPort < 0 || e.proxyPort > 65535) {
        Fail("proxy port");
    }
    if (e.proxyKind == frontnet::kProxyDirect &&
        (e.proxyHost[0] != '\0' || e.proxyPort != 0 || e.proxyUser[0] != '\0')) {
        Fail("direct entry with proxy data");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzInput input(data, size);
    std::vector<std::unique_ptr<char[]>> addresses;
    while (!input.Empty()) {
        addresses.push_back(fuzzsupport::ExactCString(input.Until('\n')));
    }
    // An empty input still gives one empty address, so the rounds and the addresses[0] below
    // always have something to use.
    if (addresses.empty()) {
        addresses.push_back(fuzzsupport::ExactCString(""));
    }

    frontnet::FrontList list;
    std::vector<frontnet::FrontEntry> expected;
    // At least 17 rounds, cycling through the pieces; e.g. 3 pieces give 17 registrations in the
    // order 0, 1, 2, 0, 1, and so on.
    const size_t rounds = addresses.size() < 17 ? 17 : addresses.size();
    for (size_t i = 0; i < rounds; ++i) {
        const char* address = addresses[i % addresses.size()].get();
        frontnet::FrontEntry parsed;
        const bool ok = frontnet::ParseFrontAddress(address, &parsed);
        // expected mirrors the list: an accepted address is appended only below capacity, so once
        // the list is full, further valid registrations must leave the count unchanged.
        if (ok && expected.size() < frontnet::FrontList::kCapacity) {
            expected.push_back(parsed);
        }
        if (!ok) {
            // A refused parse must leave the entry byte for byte equal to a value-initialised one.
            const frontnet::FrontEntry zero{};
            if (std::memcmp(&parsed, &zero, sizeof parsed) != 0) {
                Fail("refused address leaves data in the entry");
            }
        }
        list.Register(address);
        if (static_cast<size_t>(list.Count()) != expected.size()) {
            Fail("registered count");
        }
    }
    // A null address must be ignored; the entry comparison below fails if it changed any slot.
    list.Register(nullptr);
    frontnet::FrontEntry ignored;
    if (frontnet::ParseFrontAddress(nullptr, &ignored) ||
        frontnet::ParseFrontAddress(addresses[0].get(), nullptr)) {
        Fail("null address or entry accepted");
    }
    for (int i = 0; i < frontnet::FrontList::kCapacity; ++i) {
        const frontnet::FrontEntry& entry = list.At(i);
        if (static_cast<size_t>(i) < expected.size()) {
            CheckEntry(entry);
            if (std::memcmp(&entry, &expected[i], sizeof entry) != 0) {
                Fail("registered entry differs from the parsed address");
            }
        } else if (entry.port != 0) {
            Fail("entry after the registered ones in use");
        }
    }
    // Indices -1 and kCapacity are outside the list; At must still give an entry whose port is 0.
    if (list.At(-1).port != 0 || list.At(frontnet::FrontList::kCapacity).port != 0) {
        Fail("entry out of range in use");
    }
    return 0;
}
