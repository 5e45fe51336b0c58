/*
 * Computes, without touching any window, where Enter and the arrow keys move the focus in the
 * lightning and ladder panels, or whether Left and Right should instead scroll an edit.
 * PanelKeyTarget picks one of four neighbour functions by key. Enter and Down move forward along
 * the chain: contract box, open radio (only when enabled), volume edit, then either the price edit
 * and buy button or the ladder. Up walks the chain back.
 */
#include "windows/PanelKeys.h"

namespace {

// One notch in Windows' mouse-wheel units.
constexpr int kWheelStep = 120;

bool IsRadio(PanelControl control) {
    return control == PanelControl::RadioOpen || control == PanelControl::RadioClose ||
           control == PanelControl::RadioCloseToday;
}

// The panel's edits that take Left and Right as a horizontal wheel: both
// edits of the lightning panel, the volume edit of the ladder.
bool TakesWheel(PanelKind kind, PanelControl control) {
    return control == PanelControl::VolumeEdit ||
           (kind == PanelKind::Lightning && control == PanelControl::PriceEdit);
}

// Each radio leads on to the volume edit. The buy and sell buttons and the ladder end the chain
// and return None.
PanelControl Forward(PanelKind kind, PanelControl focused, bool openEnabled) {
    if (focused == PanelControl::ContractBox) {
        return openEnabled ? PanelControl::RadioOpen : PanelControl::VolumeEdit;
    }
    if (IsRadio(focused)) {
        return PanelControl::VolumeEdit;
    }
    if (focused == PanelControl::VolumeEdit) {
        return kind == PanelKind::Lightning ? PanelControl::PriceEdit : PanelControl::Ladder;
    }
    if (kind == PanelKind::Lightning && focused == PanelControl::PriceEdit) {
        return PanelControl::BuyButton;
    }
    return PanelControl::None;
}

// Back from any radio goes to the contract box, but back from the volume edit lands on RadioOpen,
// not on the radio that was left. Example: a ladder panel with open disabled goes Ladder,
// VolumeEdit, ContractBox.
PanelControl Back(PanelKind kind, PanelControl focused, bool openEnabled) {
    if (kind == PanelKind::Lightning) {
        if (focused == PanelControl::BuyButton || focused == PanelControl::SellButton) {
            return PanelControl::PriceEdit;
        }
        if (focused == PanelControl::PriceEdit) {
            return PanelControl::VolumeEdit;
        }
    } else if (focused == PanelControl::Ladder) {
        return PanelControl::VolumeEdit;
    }
    if (focused == PanelControl::VolumeEdit) {
        return openEnabled ? PanelControl::RadioOpen : PanelControl::ContractBox;
    }
    if (IsRadio(focused)) {
        return PanelControl::ContractBox;
    }
    return PanelControl::None;
}

// Left and Right step along the radios Open, Close and CloseToday. In the lightning panel only,
// they also move between the buy and sell buttons; the ends return None.
PanelControl Leftwards(PanelKind kind, PanelControl focused) {
    switch (focused) {
        case PanelControl::RadioCloseToday:
            return PanelControl::RadioClose;
        case PanelControl::RadioClose:
            return PanelControl::RadioOpen;
        case PanelControl::SellButton:
            return kind == PanelKind::Lightning ? PanelControl::BuyButton : PanelControl::None;
        default:
            return PanelControl::None;
    }
}

PanelControl Rightwards(PanelKind kind, PanelControl focused) {
    switch (focused) {
        case PanelControl::RadioOpen:
            return PanelControl::RadioClose;
        case PanelControl::RadioClose:
            return PanelControl::RadioCloseToday;
        case PanelControl::BuyButton:
            return kind == PanelKind::Lightning ? PanelControl::SellButton : PanelControl::None;
        default:
            return PanelControl::None;
    }
}

}  // namespace

PanelKeyAction PanelKeyTarget(PanelKind kind, PanelControl focused, PanelKey key,
                              bool openEnabled) {
    PanelKeyAction action;
    switch (key) {
        case PanelKey::Enter:
        case PanelKey::Down:
            action.focus = Forward(kind, focused, openEnabled);
            break;
        case PanelKey::Up:
            action.focus = Back(kind, focused, openEnabled);
            break;
        case PanelKey::Left:
        case PanelKey::Right:
            // A wheel edit consumes Left and Right even though the focus stays put, so handled is
            // set here rather than derived from focus.
            if (TakesWheel(kind, focused)) {
                action.wheel = key == PanelKey::Left ? -kWheelStep : kWheelStep;
                action.handled = true;
                return action;
            }
            action.focus =
                key == PanelKey::Left ? Leftwards(kind, focused) : Rightwards(kind, focused);
            break;
        case PanelKey::Other:
            break;
    }
    // Any key that moves the focus nowhere, Other included, is left unhandled.
    action.handled = action.focus != PanelControl::None;
    return action;
}
