#pragma once
// The start of the program after an update: a swap of the program's files that a killed restarter
// left (its journal in the program's folder) is finished the way the running program file already
// went, so the program that runs matches the files beside it.

#include <string>

// Run first at the program's start; what was done ("" when there was nothing to do).
std::string NuFinishInterruptedSwap();
