#pragma once
// The makers of the window kinds that the program hands to the main window.
// The kernel is known only after the start-up made it: the makers read it
// through the pointer, which the login sets before any page opens.
#include "shell/page/WindowKinds.h"

class TradingKernel;

WindowKindTable ProgramWindowKinds(TradingKernel* const* kernel);
