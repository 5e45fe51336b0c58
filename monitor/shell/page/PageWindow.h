#pragma once
// The base of every window kind: a modeless child dialog of its page frame
// holding one leaf of the page. The virtual operations are the kernel's
// notifications forwarded by the main window and the page's own requests;
// all do nothing here. A window never closes, splits or replaces itself: it
// posts a frame message and the frame acts after the handler returned.
#include <cstdint>

#include "BridgeAbi.h"
#include "WindowMessages.h"
#include "shell/page/PageFile.h"
#include "shell/win/Dialog.h"

class PageHost;
struct ContractSelection;
struct OperationLogEntry;
struct SubscriptionEntry;

// Context-menu commands of the page submenu (引入's are the kinds' own, in
// WindowKinds).
enum PageMenuCommand {
    kMenuSplitTopBottom = 10,
    kMenuSplitLeftRight = 11,
    kMenuDetach = 12,
    kMenuClose = 13,
};

class PageWindow : public Dialog {
  public:
    PageWindow(PageHost& host, PageNode& node, const WindowSettings& settings);
    ~PageWindow() override;

    // Creates the dialog from the kind's template (the base: an empty child)
    // as a child of the frame and shows it.
    virtual bool Create();

    // Page operations.
    virtual void SaveLayoutToNode();
    virtual void ApplyFonts();
    virtual void BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint);
    virtual void OnContextCommand(HWND clicked, int command);
    virtual void SaveColumnLayout() {}
    virtual void LoadColumnLayout() {}

    // Kernel notifications (forwarded by the main window), their records
    // decoded once by the frame. An index of -1 means the whole list changed.
    virtual void OnSubAccountChanged(int /*index*/, LPARAM /*flag*/) {}
    virtual void OnMainAccountChanged(int /*index*/, LPARAM /*flag*/) {}
    virtual void OnAccountSelected() {}
    virtual void OnOperationLogged(const OperationLogEntry& /*entry*/) {}
    virtual void OnRiskRecordAdded(int /*index*/) {}
    virtual void OnQuoteGroupChanged(int /*group*/) {}
    virtual void OnOrdersChanged(int /*index*/) {}
    virtual void OnTradesChanged(int /*index*/) {}
    // change: the kernel's kPositions* value (kPositionsReplaced read as -1).
    virtual void OnPositionsChanged(int /*change*/, int /*index*/) {}
    virtual void OnLocatePosition(int /*index*/) {}
    virtual void OnQuoteChanged(int /*bits*/, const ContractRecord& /*contract*/) {}
    virtual void OnContractSelected(const ContractSelection& /*selection*/) {}
    virtual void OnSelectSubAccount(int32_t /*number*/) {}
    // Kinds that show quotes append their contracts (AppendSubscription).
    virtual void CollectSubscriptions(SubscriptionEntry* /*list*/, int* /*count*/, int /*max*/) {}
    virtual void OnMaxVolumeAnswer(const MaxVolumeEvent& /*answer*/) {}
    virtual void OnOpenableChanged() {}
    virtual void OnAutoOpenCloseChanged(bool /*on*/, LPARAM /*sender*/) {}
    virtual void OnClockTick(int32_t /*hhmmss*/) {}

    int32_t Kind() const { return settings.kind; }
    const WindowSettings& Settings() const { return settings; }
    PageNode& Node() const { return *node; }
    void SetNode(PageNode& leaf) { node = &leaf; }
    int32_t Sequence() const { return sequence; }
    void TakeSequence(int32_t value) { sequence = value; }
    bool IsActive() const { return active; }
    void SetActive(bool value) { active = value; }
    bool IsLaidOut() const { return laidOut; }

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void PostToFrame(UINT message, WPARAM wParam = 0);
    // Makes this the page's active window (a command from a menu or a key).
    void Activate();
    void PaintBlank(HDC dc);

    bool active = false;
    PageNode* node;
    PageHost& host;
    WindowSettings settings;
    int32_t sequence;
    bool laidOut = false;
};
