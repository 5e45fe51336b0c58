/*
 * Maps a window handle plus a slot to an untyped object pointer, so one window can carry a Wnd, a
 * Dialog and a modeless marker at the same time. Attaching the same pair again overwrites the
 * earlier pointer, a lookup for a null window or an absent pair gives null, and detaching an
 * absent pair does nothing. Writers hold the lock exclusively and lookups share it, so windows on
 * any thread can use the table.
 */
#include "shell/win/WindowObjects.h"

#include <unordered_map>

namespace {

struct Key {
    HWND window;
    WindowSlot slot;
    bool operator==(const Key& other) const { return window == other.window && slot == other.slot; }
};

struct KeyHash {
    size_t operator()(const Key& key) const {
        // Different slots of the same window hash to different values, because the slot number is
        // xored into the pointer hash.
        return std::hash<const void*>()(key.window) ^ static_cast<size_t>(key.slot);
    }
};

// Windows of every thread of the process share the table.
SRWLOCK tableLock = SRWLOCK_INIT;

std::unordered_map<Key, void*, KeyHash>& Table() {
    static auto* table = new std::unordered_map<Key, void*, KeyHash>();  // outlives every window
    return *table;
}

}  // namespace

void AttachWindowObject(HWND window, WindowSlot slot, void* object) {
    AcquireSRWLockExclusive(&tableLock);
    Table()[Key{window, slot}] = object;
    ReleaseSRWLockExclusive(&tableLock);
}

void* WindowObject(HWND window, WindowSlot slot) {
    if (window == nullptr) {
        return nullptr;
    }
    AcquireSRWLockShared(&tableLock);
    const auto& table = Table();
    const auto found = table.find(Key{window, slot});
    void* object = found != table.end() ? found->second : nullptr;
    ReleaseSRWLockShared(&tableLock);
    return object;
}

void DetachWindowObject(HWND window, WindowSlot slot) {
    AcquireSRWLockExclusive(&tableLock);
    Table().erase(Key{window, slot});
    ReleaseSRWLockExclusive(&tableLock);
}
