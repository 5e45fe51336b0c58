#pragma once
// The text of the funds dialog: the account and its funds as the kernel keeps
// them, one figure a line, the figures right-aligned for the fixed font.
#include <string>

struct AccountNode;

std::wstring FundsText(const AccountNode& account);
