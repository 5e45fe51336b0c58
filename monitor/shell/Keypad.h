#pragma once
// The shuffled on-screen keypad under a password field: 3 columns by 4 rows,
// ten digit buttons in a new random order each time it opens and a
// double-width "←退格" that deletes the last character. A digit is appended
// only while the field holds fewer than 31 characters. The keys are the
// skin's buttons on the skin's background.
#include <random>
#include <string>

#include "shell/controls/SkinnedButton.h"
#include "shell/win/Wnd.h"

constexpr int kKeypadMaxLength = 31;

class Keypad : public Wnd {
  public:
    // Shows the keypad below field with a new order of the digits.
    void ShowBelow(HWND field);
    void Hide();
    bool IsVisible() const { return hwnd != nullptr && IsWindowVisible(hwnd); }
    // Hides the keypad unless the focus is in the field or in the keypad.
    void HideUnlessFocused();
    const std::string& Digits() const { return digits_; }

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(int id, int code, HWND control) override;

  private:
    bool Make(HWND owner);

    HWND field_ = nullptr;
    SkinnedButton keys_[11];  // the ten digits, then "←退格"
    std::string digits_ = "0123456789";
    std::mt19937 random_{std::random_device{}()};
};
