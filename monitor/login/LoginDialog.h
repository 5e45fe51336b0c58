#pragma once
// The login dialog: choose a server, type the administrator's account and
// password (or use the keypad), pass the verification code or give a dynamic
// password, and start the login through the trade bridge. During the kernel's
// load it is the top window: it shows the progress in its hint line, offers
// the texts to confirm, and closes as accepted when the load has finished.
// The load's progress texts are paced (HintPacer): each is kept as the newest,
// the line shows and paints the newest at most once per 50 ms tick.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "login/HintPacer.h"
#include "shell/Keypad.h"
#include "shell/controls/SkinnedButton.h"
#include "shell/controls/SkinnedCheck.h"
#include "shell/controls/SkinnedListBox.h"
#include "shell/skin/SkinSettings.h"
#include "shell/win/Dialog.h"
#include "shell/win/Wnd.h"

class TradingKernel;
class WindowMessageSink;

class LoginDialog : public Dialog {
  public:
    // userRoot: the users' root (the settings file "%sqoradmin.ini"). The
    // layout and the pictures come from the active skin.
    LoginDialog(TradingKernel& kernel, WindowMessageSink& sink, std::string userRoot);
    ~LoginDialog() override;

    // True when the login and the initial load finished.
    bool Run();

    const std::string& VerificationCode() const { return code_; }
    // The password of the accepted login (the main window unlocks with it).
    const std::string& Password() const { return password_; }

    // Runs the network settings from the link; true when they were saved.
    using NetworkSettingsRunner =
        std::function<bool(HWND owner, const std::string& section, int selectedServer)>;
    void SetNetworkSettingsRunner(NetworkSettingsRunner runner) {
        networkSettings_ = std::move(runner);
    }

    // Sees every text given to the hint line, in order, painted or not.
    using HintRecorder = std::function<void(const std::wstring& text)>;
    void SetHintRecorder(HintRecorder recorder) { hintRecorder_ = std::move(recorder); }

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    template <class Skinned>
    class FieldKeys;

    void ApplyLayout();
    void FillServers();
    void LoadSavedValues();
    void NewCode();
    void PaintDialog();
    void PaintWithoutPicture(HDC dc, const RECT& client);
    INT_PTR ControlBackground(HDC dc, HWND control);
    INT_PTR FieldColours(HDC dc, HWND control);
    bool DrawItem(const DRAWITEMSTRUCT& draw);
    void DrawCode(HDC dc);
    void DrawHint(HDC dc);
    bool OnLeftButton(POINT point);
    bool OnFieldKey(HWND field, UINT key);
    void Login();
    void EnableControls(bool enable);
    void KeepHint(const std::wstring& text);  // the newest, recorded
    void SetHint(const std::wstring& text);   // shown at once
    void SetProgressHint(const std::wstring& text);
    void ShowHint();
    void ApplyHintSteps(HintPacer::Steps steps);
    void OnKernelNotify(int code, int argument, LPARAM data);
    void Cancel();
    void OpenNetworkSettings();
    std::string SettingsFile() const { return userRoot_ + "qoradmin.ini"; }
    int SecurityType() const;

    TradingKernel& kernel_;
    WindowMessageSink& sink_;
    std::string userRoot_;
    std::string section_;  // the trade system's short name
    LoginLayout layout_;
    std::string code_;
    int codeAngles_[4] = {};
    COLORREF codeColors_[4] = {};
    std::mt19937 random_{std::random_device{}()};
    Keypad keypad_;
    std::vector<std::unique_ptr<Wnd>> fields_;  // the edits and the combo box, skinned
    SkinnedListBox servers_;
    SkinnedCheck saveAccount_;
    SkinnedButton loginButton_, exitButton_;
    bool loggingIn_ = false;
    std::string password_;
    NetworkSettingsRunner networkSettings_;
    std::wstring hint_;  // the newest text given to the hint line
    HintPacer hintPacer_;
    HintRecorder hintRecorder_;
};
