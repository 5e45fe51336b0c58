#pragma once
// The record of KernelNotify 31: a window announces a contract to the page
// (a row clicked, a contract typed), optionally with a side, an offset, a
// price and a volume for the order panels. The main window forwards it and
// then tells the windows where the selected account holds that contract.
#include <cstdint>

class PageWindow;

struct ContractSelection {
    char contract[32];  // contract code, NUL-terminated
    char direction;     // '0' buy, '1' sell, 0 none
    char offset;        // '0' open, '1' close, '3' close today, 0 none
    char reserved[2];
    int32_t volume;            // 0 none
    double price;              // 0 none
    const PageWindow* sender;  // the announcing window; it is not told the position
};
