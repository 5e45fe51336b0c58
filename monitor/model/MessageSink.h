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

struct AccountNode;

// Follows the positions of every account, selected or not (the windows are
// told only of the selected account's).
class PositionWatcher {
  public:
    virtual ~PositionWatcher() = default;
    // The account's positions of the instrument changed (null: any of them).
    virtual void PositionsChanged(const AccountNode& account, const char* instrument) = 0;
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

    // At most one watcher; null ends the watch.
    void SetPositionWatcher(PositionWatcher* watcher) { watcher_ = watcher; }
    void PositionsChanged(const AccountNode& account, const char* instrument) {
        if (watcher_ != nullptr) {
            watcher_->PositionsChanged(account, instrument);
        }
    }

  private:
    PositionWatcher* watcher_ = nullptr;
};
