/*
 * Builds the next quote subscription in the kernel's scratch list, positions first and then the
 * windows' contracts, dropping duplicates by their fixed-size instrument field. The list is sent
 * only when it differs from the stored one, or when subscribedCount no longer equals
 * subscriptionLength. RefreshQuoteSubscription drives the whole pass; the other functions are its
 * steps.
 */
#include "kernel/QuoteSubscription.h"

#include <cstring>

#include "kernel/TradingKernel.h"
#include "model/AccountNode.h"

namespace {

// Duplicates are found by comparing this whole field, so every entry must be zero-padded after its
// text; CopyCut ensures that for each appended entry.
constexpr size_t kInstrumentBytes = sizeof(SubscriptionEntry::instrument);

// A text into a zeroed field, cut to leave its terminating zero.
template <size_t N>
void CopyCut(char (&target)[N], const char* source) {
    // Zeroing first leaves only zeros after the text, so a memcmp over the whole field compares
    // texts. With N = 4 and "ABCDE", only "ABC" is kept, followed by a zero.
    std::memset(target, 0, N);
    if (source != nullptr) {
        std::memcpy(target, source, strnlen(source, N - 1));
    }
}

bool Listed(const SubscriptionEntry* list, int count, const char* instrument) {
    for (int i = 0; i < count; ++i) {
        if (std::memcmp(list[i].instrument, instrument, kInstrumentBytes) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool AppendSubscription(SubscriptionEntry* list, int* count, int max, const char* instrument,
                        const char* exchange) {
    if (list == nullptr || count == nullptr || *count < 0 || *count >= max ||
        instrument == nullptr || instrument[0] == '\0') {
        return false;
    }
    SubscriptionEntry entry = {};
    CopyCut(entry.instrument, instrument);  // the 32 bytes compared
    // The check uses the cut and padded copy rather than the caller's text, so a long name matches
    // its own earlier truncated entry.
    if (Listed(list, *count, entry.instrument)) {
        return false;
    }
    CopyCut(entry.exchange, exchange);
    list[(*count)++] = entry;
    return true;
}

void AppendPositionSubscriptions(const TradingKernel& kernel, SubscriptionEntry* list, int* count,
                                 int max) {
    for (const AccountNode* account : kernel.subAccounts) {
        if (account == nullptr) {
            continue;
        }
        for (const PositionRecord& position : account->positions) {
            // A position with no contract record is still subscribed, under its own instrument and
            // an empty exchange; appends stop silently once count reaches max.
            const ContractRecord* contract = FindContract(*account, position.instrument);
            AppendSubscription(list, count, max,
                               contract != nullptr ? contract->instrument : position.instrument,
                               contract != nullptr ? contract->exchange : "");
        }
    }
}

// Compared as sets: [A,B] equals [B,A]. Lengths must match, and each fresh entry must be found in
// the current list.
bool SameSubscription(const SubscriptionEntry* fresh, int count, const SubscriptionEntry* current,
                      int length) {
    if (count != length) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!Listed(current, length, fresh[i].instrument)) {
            return false;
        }
    }
    return true;
}

bool RefreshQuoteSubscription(TradingKernel& kernel, const SubscriptionCollector& windows) {
    SubscriptionEntry* scratch = kernel.subscriptionScratch.get();
    if (scratch == nullptr) {
        return false;
    }
    const TradeBridgeApi& bridge = kernel.Bridge();
    // With no GetMaxSubscribable, max stays 0, count stays 0, and nothing is sent. The bridge's
    // limit is also cut to the scratch capacity.
    int max = bridge.GetMaxSubscribable != nullptr ? bridge.GetMaxSubscribable() : 0;
    if (max > kSubscriptionCapacity) {
        max = kSubscriptionCapacity;
    }
    int count = 0;
    if (max > 0) {
        AppendPositionSubscriptions(kernel, scratch, &count, max);
        if (windows) {
            windows(scratch, &count, max);
        }
        if (count > max) {
            count = max;  // a window that went past the limit
        }
    }
    // An unchanged list is not sent again, unless a reconnection of the quote
    // connection cleared subscribedCount to have the whole list sent anew.
    const bool sent = kernel.subscribedCount == kernel.subscriptionLength;
    // An empty new list returns before anything is stored, so the previous subscription stays as
    // it was.
    if (count == 0 ||
        (sent && kernel.subscription != nullptr &&
         SameSubscription(scratch, count, kernel.subscription.get(), kernel.subscriptionLength))) {
        return false;
    }
    // Without a stored list only subscribedCount changes, so the sameness check never applies and
    // every refresh sends again.
    if (kernel.subscription != nullptr) {
        std::memcpy(kernel.subscription.get(), scratch,
                    static_cast<size_t>(count) * sizeof(SubscriptionEntry));
        kernel.subscriptionLength = count;
    }
    // Set before SubscribeQuote is checked, so even when the bridge has no SubscribeQuote, the
    // next identical list counts as already sent.
    kernel.subscribedCount = count;
    if (bridge.SubscribeQuote == nullptr) {
        return false;
    }
    bridge.SubscribeQuote(scratch, count);
    return true;
}

// Compares at most the instrument field's size and returns the lowest matching index; an empty or
// null contract gives -1 without searching.
int FindPositionOfContract(const AccountNode& account, const char* contract) {
    if (contract == nullptr || contract[0] == '\0') {
        return -1;
    }
    for (int i = 0; i < account.positions.Size(); ++i) {
        if (std::strncmp(account.positions[i].instrument, contract, kInstrumentBytes) == 0) {
            return i;
        }
    }
    return -1;
}
