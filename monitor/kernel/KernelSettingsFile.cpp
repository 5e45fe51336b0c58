/*
 * Maps each "param" key to a KernelSettings member through one table. Loading from the files and
 * setting a single key therefore share the same key names, defaults and 0/1 folding of flags.
 * Hedgec is handled apart because it holds a character code, not a number.
 */
#include "kernel/KernelSettingsFile.h"

#include <cstring>

#include "kernel/SettingsFiles.h"

namespace {

// One table row: the key's name in section "param", a pointer to the int32_t member it fills, the
// value used when the files lack the key, and whether the value is folded to 0/1.
struct SettingKey {
    const char* key;
    int32_t KernelSettings::*member;
    int32_t fallback;
    bool flag;  // stored as 0/1, any non-zero counts as 1
};

// Every row is both read by LoadKernelSettings and accepted by SetKernelSetting. A key not listed
// here is neither loaded nor settable.
const SettingKey kKeys[] = {
    {"OnTop", &KernelSettings::onTop, 0, true},
    {"HighlightQuote", &KernelSettings::highlightQuote, 1, true},
    {"QuoteFromTarn", &KernelSettings::quoteFromTarn, 0, true},
    {"DefaultPrice", &KernelSettings::defaultPrice, 0, false},
    {"NoConfirm", &KernelSettings::noConfirm, 0, true},
    {"DirectCancelOrder", &KernelSettings::directCancelOrder, 1, true},
    {"DirectModifyOrder", &KernelSettings::directModifyOrder, 0, true},
    {"ResetToNow", &KernelSettings::resetToNow, 1, true},
    {"ResetVolume", &KernelSettings::resetVolume, 1, true},
    {"ResetToOpen", &KernelSettings::resetToOpen, 1, true},
    {"ShowBSOnClick", &KernelSettings::showBSOnClick, 1, true},
    {"DblclkToOrder", &KernelSettings::dblclkToOrder, 0, true},
    {"AutoCancel", &KernelSettings::autoCancel, 0, true},
    {"ReInputOrderM", &KernelSettings::reInputOrderM, 1, true},
    {"TimeOutM", &KernelSettings::timeOutM, 0, false},
    {"MaxReInputOffsetM", &KernelSettings::maxReInputOffsetM, 0, false},
    {"PriceOffsetM", &KernelSettings::priceOffsetM, 0, false},
    {"ReInputOrderE", &KernelSettings::reInputOrderE, 1, true},
    {"TimeOutE", &KernelSettings::timeOutE, 5, false},
    {"MaxReInputOffsetE", &KernelSettings::maxReInputOffsetE, 0, false},
    {"PriceOffsetE", &KernelSettings::priceOffsetE, 0, false},
    {"ExpressPrice", &KernelSettings::expressPrice, 0, false},
    {"ActionOnLimit", &KernelSettings::actionOnLimit, 1, true},
    {"MaxVolumePerOrder", &KernelSettings::maxVolumePerOrder, 0, false},
    {"MaxOrderPriceOffset", &KernelSettings::maxOrderPriceOffset, 0, false},
    {"MaxOrderBSOffset", &KernelSettings::maxOrderBSOffset, 0, false},
    {"NoForceCloseNotify", &KernelSettings::noForceCloseNotify, 0, true},
    {"NoForceCloseAllNotify", &KernelSettings::noForceCloseAllNotify, 0, true},
    {"AvoidSelfTrading", &KernelSettings::avoidSelfTrading, 1, true},
    {"Autopending", &KernelSettings::autopending, 1, true},
    {"PendingNotify", &KernelSettings::pendingNotify, 1, true},
    {"ReInputOrderL", &KernelSettings::reInputOrderL, 1, true},
    {"ReInputOrderP", &KernelSettings::reInputOrderP, 1, true},
    {"TimeOutL", &KernelSettings::timeOutL, 5, false},
    {"TimeOutP", &KernelSettings::timeOutP, 5, false},
    {"MaxReInputOffsetL", &KernelSettings::maxReInputOffsetL, 0, false},
    {"MaxReInputOffsetP", &KernelSettings::maxReInputOffsetP, 0, false},
    {"PriceOffsetL", &KernelSettings::priceOffsetL, 0, false},
    {"PriceOffsetP", &KernelSettings::priceOffsetP, 0, false},
    {"StopLPrice", &KernelSettings::stopLPrice, 0, false},
    {"StopPPrice", &KernelSettings::stopPPrice, 0, false},
    {"StopExpiredDefault", &KernelSettings::stopExpiredDefault, 1, false},
    {"StopTriggerMethodL", &KernelSettings::stopTriggerMethodL, 0, false},
    {"StopTriggerMethodP", &KernelSettings::stopTriggerMethodP, 1, false},
    {"StopTriggerL", &KernelSettings::stopTriggerL, 2, false},
    {"StopTriggerP", &KernelSettings::stopTriggerP, 1, false},
    {"LastPriceCentered", &KernelSettings::lastPriceCentered, 0, true},
};

}  // namespace

bool SetKernelSetting(KernelSettings& settings, const char* key, int32_t value) {
    for (const SettingKey& known : kKeys) {
        // Exact strcmp match, so key names are case sensitive. The first matching row wins.
        if (std::strcmp(known.key, key) == 0) {
            // Same folding as the load: for a flag 7 becomes 1, and other values are stored as
            // given, with no range check.
            settings.*known.member = known.flag ? (value != 0 ? 1 : 0) : value;
            return true;
        }
    }
    // An unknown key leaves the record untouched.
    return false;
}

KernelSettings LoadKernelSettings(const SettingsFiles& files, int tradeSystemType) {
    KernelSettings settings;
    for (const SettingKey& key : kKeys) {
        // Every listed member is overwritten here, whatever KernelSettings initialises it to.
        const int value = files.Int("param", key.key, key.fallback);
        settings.*key.member = key.flag ? (value != 0 ? 1 : 0) : value;
    }
    // Hedgec is read as a character code with '1' as fallback. A value that is not the code of
    // '1', '2' or '3' becomes '1'; a stored 50, the code of '2', is kept.
    const int hedge = files.Int("param", "Hedgec", '1');
    settings.hedgec =
        (hedge == '1' || hedge == '2' || hedge == '3') ? static_cast<char>(hedge) : '1';
    // Applied last, so it overrides the file values just read.
    if (tradeSystemType > 1) {
        settings.autopending = 0;
        settings.pendingNotify = 0;
    }
    return settings;
}
