#pragma once
// Binding of the trade-log writer tallylog.dll: the six operations by name,
// GetDllVersion required and equal to 1. The other five may be absent; calls
// through an absent one are skipped.
#include "tallylog.h"

struct TallyLogApi {
    TallyGetDllVersionFn GetDllVersion = nullptr;
    TallyOpenFn Open = nullptr;
    TallyCloseFn Close = nullptr;
    TallyGetErrorMsgFn GetErrorMsg = nullptr;
    TallyLogFn Log = nullptr;
    TallyLogsFn Logs = nullptr;
};

enum class TallyBindResult {
    Bound,
    FileMissing,
    WrongVersion,  // also when GetDllVersion itself is missing
};

class TallyLogBinding {
  public:
    TallyLogBinding() = default;
    TallyLogBinding(const TallyLogBinding&) = delete;
    TallyLogBinding& operator=(const TallyLogBinding&) = delete;
    ~TallyLogBinding();

    // The module already in the process by that name, else loaded from the file.
    TallyBindResult Load(const char* fileName);
    void Unload();

    bool IsBound() const { return bound_; }
    const TallyLogApi& Api() const { return api_; }

    // The error-box text for a failed binding (UTF-16), null for Bound.
    static const wchar_t* FailureText(TallyBindResult result);

  private:
    void* module_ = nullptr;
    bool ownsModule_ = false;
    bool bound_ = false;
    TallyLogApi api_;
};
