#pragma once
// The one place where order placement and the task engine ask the user
// something: a message box in the program, answered by a script in the tests.
#include <string>

class OrderPrompt {
  public:
    virtual ~OrderPrompt() = default;
    // A Yes/No question titled "确认" with No preselected; true for Yes.
    virtual bool Confirm(const std::wstring& text) = 0;
    // An error box titled "错误".
    virtual void ShowError(const std::wstring& text) = 0;
};
