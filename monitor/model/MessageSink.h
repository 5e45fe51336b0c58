#pragma once
// Everything the kernel tells the outside world: KernelNotify messages to the
// top window, sounds and message boxes. Replaced in tests by a recorder.
#include <cstdint>

#include "WindowMessages.h"

// Message box kinds (caption and icon).
enum class BoxKind {
    Error,       // "错误", error icon
    Notice,      // "提示", information icon
    NoticeWarn,  // "提示", warning icon
    Warning,     // "警告", warning icon
    // "错误", error icon, topmost over the top window
    ErrorTopmost,
};

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // KernelNotify: code in the low word, hi in the high word of wParam.
    virtual void SendNotify(int code, int hi, intptr_t data) = 0;
    virtual void PostNotify(int code, int hi, intptr_t data) = 0;
    // Plays a sound file asynchronously; a file that cannot be played is ignored.
    virtual void PlaySoundFile(const char* path) = 0;
    // startupFailure: topmost and without owner (no window exists yet).
    virtual void ShowMessage(const wchar_t* text, BoxKind kind, bool startupFailure) = 0;
};
