#pragma once
// Loading tradebridge.dll: every operation looked up by name, the required ones
// and the version checked. A failed binding leaves an empty table.
#include "TradeBridgeApi.h"

enum class BridgeBindResult {
    Bound,
    OperationMissing,  // also when the file itself cannot be loaded
    WrongVersion,
};

class TradeBridgeBinding {
  public:
    TradeBridgeBinding() = default;
    TradeBridgeBinding(const TradeBridgeBinding&) = delete;
    TradeBridgeBinding& operator=(const TradeBridgeBinding&) = delete;
    ~TradeBridgeBinding();

    // Loads the library by file name and looks the operations up.
    BridgeBindResult Load(const char* fileName);
    // Takes a table made elsewhere (tests) through the same checks.
    BridgeBindResult Adopt(const TradeBridgeApi& table);
    // Clears the table and unloads the library.
    void Unload();

    bool IsBound() const { return bound_; }
    const TradeBridgeApi& Api() const { return api_; }

    // The error-box text for a failed binding (UTF-16), null for Bound.
    static const wchar_t* FailureText(BridgeBindResult result);

  private:
    BridgeBindResult Check();

    void* module_ = nullptr;
    bool bound_ = false;
    TradeBridgeApi api_;
};
