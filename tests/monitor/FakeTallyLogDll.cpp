// A stand-in tallylog.dll of another version (FAKE_TALLYLOG_VERSION), with the
// six operations present.
#include "tallylog.h"  // built with TALLYLOG_BUILDING: the declarations export

#define FAKE_EXPORT extern "C" __declspec(dllexport)

FAKE_EXPORT int __stdcall GetDllVersion(void) {
    return FAKE_TALLYLOG_VERSION;
}
FAKE_EXPORT int __stdcall Open(const char*, int, TallyLogHandle* handle) {
    if (handle != nullptr) {
        *handle = nullptr;
    }
    return TALLYLOG_E_OPEN;
}
FAKE_EXPORT void __stdcall Close(TallyLogHandle) {}
FAKE_EXPORT const char* __stdcall GetErrorMsg(int) {
    return "";
}
FAKE_EXPORT int __stdcall Log(TallyLogHandle, int, const char*, int, int) {
    return 0;
}
FAKE_EXPORT int __stdcall Logs(TallyLogHandle, int, const char* const*, int, int, int) {
    return 0;
}
