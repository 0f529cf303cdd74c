#pragma once
// The start of the program after an update: a placement of the program's own that was killed (its
// journal in the documents folder) and a swap of the program's files that a killed restarter left
// (its journal in the program's folder) are finished the way the running program file already went,
// so the program that runs matches the files beside it; what a restarter killed before its journal
// left beside the files goes. A swap whose restarter could not be ended keeps the program from
// running: it is finished at a later start.

#include <string>

struct TNuSwapRecovery {
    // What was done ("" when there was nothing to do), also by the start that this one replaced
    // when that put the running program's own file back.
    std::string Notes;
    // Why the program must not run now ("" when it may).
    std::string Refusal;
};

// Run first at the program's start.
TNuSwapRecovery NuFinishInterruptedSwap();
