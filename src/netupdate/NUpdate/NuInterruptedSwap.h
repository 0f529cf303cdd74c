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
    // when that put the running program's own file back: lines for the logs.
    std::string Notes;
    // Why the program must not run now ("" when it may).
    std::string Refusal;
    // A cut swap was finished: its new files completed, or (WentBack) its old files put back.
    bool SwapFinished = false;
    bool WentBack = false;
    // An update handed to the restarter whose swap was not committed (its note was left): whether it
    // is in place, and the versions it went from and to ("" when unknown).
    bool UpdatePending = false;
    bool UpdateInstalled = false;
    std::string NewVersion;
    std::string OldVersion;
};

// Run first at the program's start.
TNuSwapRecovery NuFinishInterruptedSwap();

// What the start says of the last update, in one sentence ("" when there is nothing to say):
// whether it was installed and which version runs; RollBackReason is why a restarter put the old
// files back ("" when it did not say).
std::string NuUpdateOutcome(const TNuSwapRecovery& Recovery, const std::string& RollBackReason);
