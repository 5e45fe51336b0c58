#pragma once
// The order panels' contract box as a state machine over the kernel's
// products: free text; dropped down on the product names; a product picked,
// dropped down again on its contracts. Plain C++: the window feeds it the
// box's events and shows the lists it gives.
#include <cstddef>
#include <string>
#include <vector>

enum class ContractBoxState { Free, Products, Contracts };

class ContractBoxMachine {
  public:
    ContractBoxState State() const { return state_; }

    // The box drops down. Outside the contracts state: the products' names
    // become the list (state products) and true is returned; in the contracts
    // state the list stays and false is returned.
    bool DropDown(const std::vector<std::string>& productNames);
    // The edit's text changed. In the products state a picked product
    // (pickedProduct >= 0) has its contracts listed (state contracts, true:
    // refill the list and drop down again); without a pick the state is free.
    // In the free or contracts state: free, false (the panel then looks up
    // the text as a contract).
    bool EditChanged(int pickedProduct, const std::vector<std::string>& contractsOfPick);
    // The list closed: the contracts state returns to free.
    void CloseUp();

    const std::vector<std::string>& List() const { return list_; }

  private:
    ContractBoxState state_ = ContractBoxState::Free;
    std::vector<std::string> list_;
};

// A contract code of 14 characters or more widens the box by 37 pixels to the left.
constexpr size_t kWideContractLength = 14;
constexpr int kContractBoxWidening = 37;
int ContractBoxLeft(int skinLeft, size_t textLength);
int ContractBoxWidth(int skinWidth, size_t textLength);
