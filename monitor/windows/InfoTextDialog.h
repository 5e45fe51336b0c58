#pragma once
// A modal dialog that shows a text file to read and confirm: customer
// information, a notice or a settlement statement during the login. The text
// cannot be edited; addresses in it open in the browser.
#include <windows.h>
// after windows.h
#include <richedit.h>

#include <string>

#include "shell/controls/SkinnedButton.h"
#include "shell/win/Dialog.h"

// Captions by kind: 0 customer information, 2 statement to confirm, else a notice.
constexpr int kInfoCustomer = 0;
constexpr int kInfoStatement = 2;
constexpr int kInfoNotice = 3;

const wchar_t* InfoTextCaption(int kind);

// What the view shows for the file: a line break and the file's bytes; ""
// when the file cannot be read.
std::string InfoTextContent(const std::string& path);

class InfoTextDialog : public Dialog {
  public:
    InfoTextDialog(int kind, std::string path) : kind_(kind), path_(std::move(path)) {}

    // 1 for "确认" or Enter, 2 for "退出" or the close box.
    INT_PTR Run(HWND parent);

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    void Layout(int width, int height);
    void Paint();
    void OpenLink(HWND view, const CHARRANGE& range);

    int kind_;
    std::string path_;
    int margin_ = 0;
    int top_ = 0;
    RECT viewRect_ = {};
    SkinnedButton confirm_, quit_;
};
