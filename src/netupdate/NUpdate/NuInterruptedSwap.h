#pragma once
// The start of the program after an update: a placement of the program's own that was killed (its
// journal in the documents folder) and a swap of the program's files that a killed restarter left
// (its journal in the program's folder) are finished the way the running program file already went,
// so the program that runs matches the files beside it; what a restarter killed before its journal
// left beside the files goes.

#include <string>

// Run first at the program's start; what was done ("" when there was nothing to do).
std::string NuFinishInterruptedSwap();
