/*
 * Binds tradebridge.dll's operations into a TradeBridgeApi table generated from the
 * QOR_TRADE_BRIDGE_OPERATIONS list, expanded once for the lookups and once for the
 * required-operation check. Load and Adopt both start from Unload and end in Check. Check accepts
 * the table only if every required operation is present and GetTraderDllVersion returns
 * BRIDGE_DLL_VERSION. Any other outcome unloads, leaving an empty table with bound_ false. Load
 * always calls LoadLibraryA, and any module it holds is freed on Unload.
 */
#include "bridge/TradeBridgeBinding.h"

#include <windows.h>

namespace {

template <typename T>
T Lookup(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

bool HasRequiredOperations(const TradeBridgeApi& api) {
// Expands to one early return per listed operation that is marked required and was not found.
#define QOR_BRIDGE_REQUIRED(name, required)  \
    if ((required) && api.name == nullptr) { \
        return false;                        \
    }
    QOR_TRADE_BRIDGE_OPERATIONS(QOR_BRIDGE_REQUIRED)
#undef QOR_BRIDGE_REQUIRED
    return true;
}

}  // namespace

TradeBridgeBinding::~TradeBridgeBinding() {
    Unload();
}

BridgeBindResult TradeBridgeBinding::Load(const char* fileName) {
    Unload();
    HMODULE module = LoadLibraryA(fileName);
    if (module == nullptr) {
        return BridgeBindResult::OperationMissing;
    }
    module_ = module;
// PFN_##name forms the pointer type and #name the export name; for example, GetTraderDllVersion is
// looked up as "GetTraderDllVersion" with type PFN_GetTraderDllVersion.
#define QOR_BRIDGE_LOOKUP(name, required) api_.name = Lookup<PFN_##name>(module, #name);
    QOR_TRADE_BRIDGE_OPERATIONS(QOR_BRIDGE_LOOKUP)
#undef QOR_BRIDGE_LOOKUP
    return Check();
}

BridgeBindResult TradeBridgeBinding::Adopt(const TradeBridgeApi& table) {
    Unload();
    api_ = table;
    return Check();
}

BridgeBindResult TradeBridgeBinding::Check() {
    BridgeBindResult result = BridgeBindResult::Bound;
    if (!HasRequiredOperations(api_)) {
        result = BridgeBindResult::OperationMissing;
    } else if (api_.GetTraderDllVersion() != BRIDGE_DLL_VERSION) {
        result = BridgeBindResult::WrongVersion;
    }
    if (result != BridgeBindResult::Bound) {
        // Unload clears a table that was partly filled or had the wrong version, and frees the
        // module if Load loaded one.
        Unload();
    } else {
        bound_ = true;
    }
    return result;
}

void TradeBridgeBinding::Unload() {
    api_ = TradeBridgeApi{};
    bound_ = false;
    if (module_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(module_));
        module_ = nullptr;
    }
}

const wchar_t* TradeBridgeBinding::FailureText(BridgeBindResult result) {
    switch (result) {
        case BridgeBindResult::OperationMissing:
            return L"交易初始化失败，请重新安装本软件。  ";
        case BridgeBindResult::WrongVersion:
            return L"文件 tradebridge.dll 不匹配，交易初始化失败。  ";
        case BridgeBindResult::Bound:
            break;
    }
    return nullptr;
}
