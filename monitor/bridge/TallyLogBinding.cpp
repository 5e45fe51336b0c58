/*
 * Binds tallylog.dll's exports into a TallyLogApi table. Load takes a module already in the
 * process or else loads the file, looks the six exports up by name and accepts the binding only
 * when GetDllVersion exists and returns TALLYLOG_VERSION. Unload clears the table and frees the
 * module only if Load loaded it itself, so a module found already loaded is left alone. The
 * destructor unloads as well.
 */
#include "bridge/TallyLogBinding.h"

#include <windows.h>

namespace {

template <typename T>
T Lookup(HMODULE module, const char* name) {
    // GetProcAddress gives null for an absent export, so a missing operation becomes a null
    // pointer in the table.
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

TallyLogBinding::~TallyLogBinding() {
    Unload();
}

TallyBindResult TallyLogBinding::Load(const char* fileName) {
    // Unloading first means a second Load does not keep the previous module or table.
    Unload();
    HMODULE module = GetModuleHandleA(fileName);
    if (module == nullptr) {
        module = LoadLibraryA(fileName);
        if (module == nullptr) {
            return TallyBindResult::FileMissing;
        }
        // Only a module this call loaded is marked as owned and later freed.
        ownsModule_ = true;
    }
    module_ = module;
    api_.GetDllVersion = Lookup<TallyGetDllVersionFn>(module, "GetDllVersion");
    api_.Open = Lookup<TallyOpenFn>(module, "Open");
    api_.Close = Lookup<TallyCloseFn>(module, "Close");
    api_.GetErrorMsg = Lookup<TallyGetErrorMsgFn>(module, "GetErrorMsg");
    api_.Log = Lookup<TallyLogFn>(module, "Log");
    api_.Logs = Lookup<TallyLogsFn>(module, "Logs");
    // The short-circuit keeps a missing GetDllVersion from being called; both that case and a
    // different version report WrongVersion.
    if (api_.GetDllVersion == nullptr || api_.GetDllVersion() != TALLYLOG_VERSION) {
        Unload();
        return TallyBindResult::WrongVersion;
    }
    bound_ = true;
    return TallyBindResult::Bound;
}

void TallyLogBinding::Unload() {
    api_ = TallyLogApi{};
    bound_ = false;
    if (module_ != nullptr && ownsModule_) {
        FreeLibrary(static_cast<HMODULE>(module_));
    }
    module_ = nullptr;
    ownsModule_ = false;
}

const wchar_t* TallyLogBinding::FailureText(TallyBindResult result) {
    switch (result) {
        case TallyBindResult::FileMissing:
            return L"文件 tallylog.dll 丢失，交易初始化失败。  ";
        case TallyBindResult::WrongVersion:
            return L"文件 tallylog.dll 不匹配，交易初始化失败。  ";
        case TallyBindResult::Bound:
            break;
    }
    return nullptr;
}
