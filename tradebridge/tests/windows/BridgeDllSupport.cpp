/*
 * Loads the bridge DLL on the first call and resolves each operation of the list by its exported
 * name, keeping the names not found in missing.
 */
#include "BridgeDll.h"

BridgeDll& BridgeDll::Get() {
    static BridgeDll dll = [] {
        BridgeDll loaded;
        loaded.module = LoadLibraryA(BRIDGE_DLL_NAME);
        if (loaded.module == nullptr) {
            // A failed load returns with every pointer still null, so Loaded() is false.
            return loaded;
        }
#define BRIDGE_LOOKUP(name)                                             \
    loaded.name = reinterpret_cast<PFN_##name>(                         \
        reinterpret_cast<void*>(GetProcAddress(loaded.module, #name))); \
    if (loaded.name == nullptr) {                                       \
        loaded.missing.push_back(#name);                                \
    }
        BRIDGE_OPERATIONS(BRIDGE_LOOKUP)
#undef BRIDGE_LOOKUP
        return loaded;
    }();
    return dll;
}
