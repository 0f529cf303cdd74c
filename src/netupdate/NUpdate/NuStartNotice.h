#pragma once
// What the program tells once after its start about its last update.

#include <string>

// The text of one box, "" when there is nothing to tell: what the start finished of a swap cut short
// (RecoveryNotes, from NuFinishInterruptedSwap; each of its lines also goes to the program's log after
// LogPrefix, and to the update log) and the roll-back note a restarter left (TakeRollBackNote).
std::string NuStartNotice(const std::string& RecoveryNotes, const std::string& LogPrefix);
