#pragma once
// The position correction ("修正持仓"): the administrator books a virtual
// trade (contract, side, open / close, price, volume) for the selected
// sub-account through the bridge's OrderPatch, to repair its position.
#include <windows.h>

class TradingKernel;

// Refuses without a selected sub-account; otherwise runs the dialog modally.
void RunPositionCorrection(HWND owner, TradingKernel& kernel);
