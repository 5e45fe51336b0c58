/*
 * Reads settings through the Windows profile API. Int layers the user file over the program file
 * by passing the program file's value as the default for the user file's read. UserInt and
 * UserText read the user file alone.
 */
#include "kernel/SettingsFiles.h"

#include <windows.h>

int SettingsFiles::Int(const char* section, const char* key, int fallback) const {
    // The fallback applies only when neither file has the key.
    const UINT installed = GetPrivateProfileIntA(section, key, fallback, programFile_.c_str());
    return static_cast<int>(
        GetPrivateProfileIntA(section, key, static_cast<INT>(installed), userFile_.c_str()));
}

int SettingsFiles::UserInt(const char* section, const char* key, int fallback) const {
    return static_cast<int>(GetPrivateProfileIntA(section, key, fallback, userFile_.c_str()));
}

void SettingsFiles::UserText(const char* section, const char* key, const char* fallback, char* out,
                             std::size_t size) const {
    if (size == 0) {
        return;
    }
    GetPrivateProfileStringA(section, key, fallback, out, static_cast<DWORD>(size),
                             userFile_.c_str());
    // Forces a terminating zero in the last byte even when the API fills the whole buffer.
    out[size - 1] = '\0';
}
