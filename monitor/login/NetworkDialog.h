#pragma once
// The network settings: server groups with their trade and quote servers
// (edited in place, switched on and off, tested for speed) and the proxy.
// "确定" saves both pages.
#include <string>
#include <vector>

#include "login/ProxySettings.h"
#include "login/ServerGroups.h"
#include "shell/win/Dialog.h"

class NetworkDialog : public Dialog {
  public:
    // section: the trade system's short name; userSettings: "%sqoradmin.ini"
    // (proxy); the server groups live in the program directory's qoradmin.ini.
    NetworkDialog(std::string section, std::string userSettings);
    ~NetworkDialog() override;

    // Opens on the servers page with the group of selectedServer; true when saved.
    bool Run(HWND owner, int selectedServer);

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    class Page;

    void ShowPage(int index);
    void FillGroups();
    void FillServers();
    void FillServerList(HWND list, const std::vector<ServerEntry>& servers);
    std::vector<ServerEntry>* ServersOf(int listId);
    void OnPageCommand(int id);
    bool OnPageNotify(NMHDR* header);
    void BeginEdit(HWND list, int row, int column);
    void EndEdit(bool keep);
    void StartSpeedTest();
    void OnSpeedTestResult(int timeMs, int row);
    void ReadProxyPage();
    void ApplyProxyRulesToPage();
    ProxySettings ProxyFromPage() const;
    HWND ServersItem(int id) const;
    HWND ProxyItem(int id) const;

    std::string section_;
    std::string userSettings_;
    int selectedGroup_ = 0;
    std::vector<ServerGroupEntry> groups_;
    Page* servers_ = nullptr;
    Page* proxy_ = nullptr;
    // In-place editing: the edit box over a cell.
    HWND editor_ = nullptr;
    HWND editList_ = nullptr;
    int editRow_ = -1;
    int editColumn_ = 0;
    // Speed test: results still to come, for the group it runs on.
    int pendingResults_ = 0;
    int testedGroup_ = -1;
};

// Runs the dialog; true when the settings were saved.
bool RunNetworkSettings(HWND owner, const std::string& section, const std::string& userSettings,
                        int selectedServer);
