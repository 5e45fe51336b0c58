/*
 * Runs the contract box's three-state machine, where a drop-down shows product names and an edit
 * change after a pick shows that product's contracts, plus the box's widening for long codes.
 */
#include "windows/ContractBox.h"

bool ContractBoxMachine::DropDown(const std::vector<std::string>& productNames) {
    // Dropping down while contracts are listed keeps them, rather than replacing them with the
    // product names.
    if (state_ == ContractBoxState::Contracts) {
        return false;
    }
    list_ = productNames;
    state_ = ContractBoxState::Products;
    return true;
}

bool ContractBoxMachine::EditChanged(int pickedProduct,
                                     const std::vector<std::string>& contractsOfPick) {
    if (state_ == ContractBoxState::Products && pickedProduct >= 0) {
        list_ = contractsOfPick;
        state_ = ContractBoxState::Contracts;
        return true;
    }
    // Any other change, including a pick while contracts are listed, leaves the box free.
    state_ = ContractBoxState::Free;
    return false;
}

void ContractBoxMachine::CloseUp() {
    if (state_ == ContractBoxState::Contracts) {
        state_ = ContractBoxState::Free;
    }
}

int ContractBoxLeft(int skinLeft, size_t textLength) {
    // A 14-character code at skin left 100 gives left 63; the width below grows by the same 37, so
    // the right edge stays put.
    return textLength >= kWideContractLength ? skinLeft - kContractBoxWidening : skinLeft;
}

int ContractBoxWidth(int skinWidth, size_t textLength) {
    return textLength >= kWideContractLength ? skinWidth + kContractBoxWidening : skinWidth;
}
