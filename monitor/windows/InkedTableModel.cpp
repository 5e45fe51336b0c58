/*
 * Maps each cell ink to a colour of the current skin; Plain, and any value without a case, gets
 * kTableDefaultColour.
 */
#include "windows/InkedTableModel.h"

#include "shell/skin/Skin.h"

TableColour SkinInk(CellInk ink) {
    // The skin is read on each call, so no colour is kept here between calls.
    const SkinColours& colours = CurrentSkin().colours;
    switch (ink) {
        case CellInk::Contract:
            return colours.listTextBlue;
        case CellInk::Buy:
            return colours.buy;
        case CellInk::Sell:
            return colours.sell;
        case CellInk::Open:
            return colours.open;
        case CellInk::Close:
            return colours.close;
        case CellInk::CloseToday:
            return colours.closeToday;
        case CellInk::Plain:
            break;
    }
    return kTableDefaultColour;
}
