#pragma once
// The contract boxes (the order panels' and the position correction's) fed
// from the kernel: the product and contract tables of the selected account,
// or of the first sub-account while the selected one has none, shown in the
// combo box as the ContractBoxMachine goes.
#include <windows.h>

#include <string>
#include <vector>

#include "BridgeAbi.h"
#include "windows/ContractBox.h"

class TradingKernel;
struct AccountNode;

// The account whose tables the boxes list; null before any is loaded.
const AccountNode* ContractTables(const TradingKernel& kernel);
// The contract a GBK code names in those tables (letter case ignored), or null.
const ContractRecord* FindBoxContract(const TradingKernel& kernel, const char* code);
std::vector<std::string> BoxProductNames(const TradingKernel& kernel);
std::vector<std::string> BoxContractsOfProduct(const TradingKernel& kernel, int product);

// The combo's list replaced by the GBK texts.
void FillContractBox(HWND combo, const std::vector<std::string>& items);
// CBN_DROPDOWN: the product names, unless a product's contracts are listed.
void ContractBoxDropDown(ContractBoxMachine& box, HWND combo, const TradingKernel& kernel);
// CBN_EDITCHANGE: true when it was a product picked from the list: its
// contracts are listed, the text cleared and the list dropped down again.
// False leaves the box in the free state, its text to be taken as typed.
bool ContractBoxEditChanged(ContractBoxMachine& box, HWND combo, const TradingKernel& kernel);
