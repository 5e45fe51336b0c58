#pragma once
// The administrator's settings record read from the settings files.
#include "model/KernelSettings.h"

class SettingsFiles;

// Reads every key of section "param" (user file over program file over the
// built-in default). tradeSystemType is the bridge's short-name number: above
// 1, Autopending and PendingNotify are off whatever the files say.
KernelSettings LoadKernelSettings(const SettingsFiles& files, int tradeSystemType);

// Sets one "param" key of the record as the files would give it; false for a
// key the record does not hold.
bool SetKernelSetting(KernelSettings& settings, const char* key, int32_t value);
