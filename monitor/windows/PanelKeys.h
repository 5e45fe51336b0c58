#pragma once
// Where the arrow and Enter keys move the focus in the order panels. Plain
// C++: the panels map their controls to these names.
enum class PanelControl {
    None,
    ContractBox,
    RadioOpen,
    RadioClose,
    RadioCloseToday,
    VolumeEdit,
    PriceEdit,
    BuyButton,
    SellButton,
    Ladder,
};

enum class PanelKey { Enter, Down, Up, Left, Right, Other };

enum class PanelKind { Lightning, Ladder };

struct PanelKeyAction {
    PanelControl focus = PanelControl::None;  // the control to focus, None: not moved
    int wheel = 0;         // -120 / +120: a horizontal wheel message posted to the focused edit
    bool handled = false;  // false: the key takes its ordinary course
};

// openEnabled: the radio buttons are enabled (自动 off).
PanelKeyAction PanelKeyTarget(PanelKind kind, PanelControl focused, PanelKey key, bool openEnabled);
