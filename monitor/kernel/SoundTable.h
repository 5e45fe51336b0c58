#pragma once
// The sound table: the master switch, the paths of sounds s1..s14 and the
// alarm times t1..t4 that belong to s11..s14.
#include <cstdint>

class MessageSink;
class SettingsFiles;

constexpr int kSoundCount = 14;
constexpr int kAlarmCount = 4;
constexpr int kSoundPathSize = 260;

// Sound numbers (1-based, as in the settings file).
enum SoundNumber {
    kSoundOrderPlaced = 1,
    kSoundOrderRejected = 2,
    kSoundCancelled = 3,
    kSoundCancelRejected = 4,
    kSoundTrade = 5,
    kSoundMarketOpen = 6,
    kSoundMarketClose = 7,
    kSoundStopLoss = 8,
    kSoundTakeProfit = 9,
    kSoundConditional = 10,
    kSoundFirstAlarm = 11,
};

struct SoundTable {
    int32_t enabled = 0;
    char paths[kSoundCount][kSoundPathSize] = {};
    int32_t alarms[kAlarmCount] = {};  // hhmmss, 0 = off
};

// Section "Sound": Enabled from the user file over the program file; paths
// and alarm times from the user file alone.
void LoadSoundTable(const SettingsFiles& files, SoundTable* table);

// Plays sound number (1..14) when sounds are enabled and its path is set.
void PlaySound(const SoundTable& table, int number, MessageSink& sink);
