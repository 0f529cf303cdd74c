#pragma once
// What the program tells once after its start about its last update.

#include "netupdate/NUpdate/NuInterruptedSwap.h"

#include <string>

// The text of one box, "" when there is nothing to tell: one sentence on the last update (see
// NuUpdateOutcome), from what the start finished of it (Recovery, from NuFinishInterruptedSwap) and
// the roll-back note a restarter left (TakeRollBackNote). Each line of the recovery's notes (the
// files it touched) goes to the program's log after LogPrefix, and to the update log, never into the
// box; so does the sentence.
std::string NuStartNotice(const TNuSwapRecovery& Recovery, const std::string& LogPrefix);
