#pragma once
// The kernel's messages delivered through the platform's windows.
#include "model/MessageSink.h"

// Delivers to the process's top window (the login dialog, later the main
// window); nothing is delivered while there is none.
class WindowMessageSink : public MessageSink {
  public:
    void SetTopWindow(void* window) { topWindow_ = window; }
    void* TopWindow() const { return topWindow_; }

    void SendNotify(int code, int hi, intptr_t data) override;
    void PostNotify(int code, int hi, intptr_t data) override;
    void PlaySoundFile(const char* path) override;
    void ShowMessage(const wchar_t* text, BoxKind kind, bool startupFailure) override;

  private:
    void* topWindow_ = nullptr;
};
