#pragma once
// The dialog that unlocks the main window: only the login password opens it
// again; cancelling or Escape only minimises it.
#include <string>

#include "shell/Keypad.h"
#include "shell/win/Dialog.h"

class UnlockDialog : public Dialog {
  public:
    UnlockDialog(std::string administrator, std::string password)
        : administrator_(std::move(administrator)), password_(std::move(password)) {}

    // Returns when the right password was given.
    void Run(HWND owner);

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    std::string administrator_;
    std::string password_;
    Keypad keypad_;
};

// Whether the typed text (up to 63 bytes in the program's code page) equals the password.
bool UnlockPasswordMatches(const std::string& typed, const std::string& password);
