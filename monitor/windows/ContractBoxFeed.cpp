/*
 * Feeds ContractBoxMachine from the kernel's tables and mirrors its lists in a Win32 combo box.
 * ContractTables chooses the account for every lookup, falling back to the first sub-account. The
 * drop-down and edit-change handlers ask the machine first and refill the combo only when it
 * reports a new list.
 */
#include "windows/ContractBoxFeed.h"

#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "model/FieldText.h"

const AccountNode* ContractTables(const TradingKernel& kernel) {
    const AccountNode* account = kernel.selectedAccount;
    if (account == nullptr || account->contractCount == 0) {
        account = kernel.subAccounts.Empty() ? nullptr : kernel.subAccounts[0];
    }
    return account;
}

const ContractRecord* FindBoxContract(const TradingKernel& kernel, const char* code) {
    const AccountNode* tables = ContractTables(kernel);
    return tables != nullptr ? FindContract(*tables, code) : nullptr;
}

std::vector<std::string> BoxProductNames(const TradingKernel& kernel) {
    std::vector<std::string> names;
    if (const AccountNode* account = ContractTables(kernel)) {
        for (const ProductGroup& group : account->products) {
            names.push_back(FieldText(group.productName));
        }
    }
    return names;
}

std::vector<std::string> BoxContractsOfProduct(const TradingKernel& kernel, int product) {
    std::vector<std::string> codes;
    const AccountNode* account = ContractTables(kernel);
    // An out-of-range product index, or no account at all, gives an empty list.
    if (account == nullptr || product < 0 || product >= account->products.Size()) {
        return codes;
    }
    const ProductGroup& group = account->products[product];
    // The group's range is inclusive at both ends, and it is cut at contractCount so a last index
    // beyond the table reads nothing past it.
    for (int i = group.firstIndex; i <= group.lastIndex && i < account->contractCount; ++i) {
        codes.push_back(FieldText(account->contracts[i].instrument));
    }
    return codes;
}

void FillContractBox(HWND combo, const std::vector<std::string>& items) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(item).c_str()));
    }
}

void ContractBoxDropDown(ContractBoxMachine& box, HWND combo, const TradingKernel& kernel) {
    if (box.DropDown(BoxProductNames(kernel))) {
        FillContractBox(combo, box.List());
    }
}

bool ContractBoxEditChanged(ContractBoxMachine& box, HWND combo, const TradingKernel& kernel) {
    // With no selection CB_GETCURSEL gives CB_ERR (-1), which the machine treats as no pick.
    const int picked = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    const bool productList = box.State() == ContractBoxState::Products;
    // The product's contracts are looked up only in the products state, since only there can a
    // pick list them.
    if (!box.EditChanged(picked, productList ? BoxContractsOfProduct(kernel, picked)
                                             : std::vector<std::string>())) {
        return false;
    }
    FillContractBox(combo, box.List());
    // The product name the pick put in the edit is cleared so the contract list starts from an
    // empty text.
    SetWindowTextW(combo, L"");
    // Posted rather than sent, so the list drops down after the current edit-change notification
    // has been handled.
    PostMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    return true;
}
