/*
 * Loads the sound switch, fourteen sound paths and four alarm times from section Sound. PlaySound
 * asks the message sink to play a numbered sound only when sounds are enabled and that sound's
 * path is non-empty.
 */
#include "kernel/SoundTable.h"

#include <cstdio>

#include "kernel/SettingsFiles.h"
#include "model/MessageSink.h"

namespace {

// Built-in paths of s1..s10 (GBK); s11..s14 have none.
const char* const kDefaultPaths[kSoundCount] = {
    "sound\\\xcf\xc2\xb5\xa5\xb3\xc9\xb9\xa6.wav",          // 下单成功
    "sound\\\xcf\xc2\xb5\xa5\xca\xa7\xb0\xdc.wav",          // 下单失败
    "sound\\\xb3\xb7\xb5\xa5\xb3\xc9\xb9\xa6.wav",          // 撤单成功
    "sound\\\xb3\xb7\xb5\xa5\xca\xa7\xb0\xdc.wav",          // 撤单失败
    "sound\\\xb3\xc9\xbd\xbb.wav",                          // 成交
    "sound\\\xbf\xaa\xc5\xcc.wav",                          // 开盘
    "sound\\\xca\xd5\xc5\xcc.wav",                          // 收盘
    "sound\\\xd6\xb9\xcb\xf0\xb4\xa5\xb7\xa2.wav",          // 止损触发
    "sound\\\xd6\xb9\xd3\xaf\xb4\xa5\xb7\xa2.wav",          // 止盈触发
    "sound\\\xcc\xf5\xbc\xfe\xb5\xa5\xb4\xa5\xb7\xa2.wav",  // 条件单触发
    "",
    "",
    "",
    "",
};

}  // namespace

void LoadSoundTable(const SettingsFiles& files, SoundTable* table) {
    // Enabled is read through Int, so the program file can switch sounds on unless the user file
    // says otherwise; paths and alarm times ignore the program file.
    table->enabled = files.Int("Sound", "Enabled", 0);
    for (int i = 0; i < kSoundCount; ++i) {
        char key[8];
        // Keys s1..s14 fill indexes 0..13; eight bytes hold "s14" with room to spare.
        std::snprintf(key, sizeof key, "s%d", i + 1);
        // The built-in path is only the fallback for UserText. Entries 11 to 14 stay empty, and so
        // silent, unless the user file gives a path.
        files.UserText("Sound", key, kDefaultPaths[i], table->paths[i], kSoundPathSize);
    }
    for (int i = 0; i < kAlarmCount; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "t%d", i + 1);
        table->alarms[i] = files.UserInt("Sound", key, 0);
    }
}

void PlaySound(const SoundTable& table, int number, MessageSink& sink) {
    // The number is 1-based, so 5 reads paths[4]; numbers outside 1..14 are ignored.
    if (number < 1 || number > kSoundCount || table.enabled == 0) {
        return;
    }
    const char* path = table.paths[number - 1];
    if (path[0] != '\0') {
        sink.PlaySoundFile(path);
    }
}
