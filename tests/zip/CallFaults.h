#pragma once
// Failures injected into this test process's own system calls. While armed for a kind, calls of
// that kind are counted and the Nth one fails with EIO. rename, renameat and linkat (the naming
// of a nameless file) count as renames; read and write count only on descriptors above 2;
// ftruncate counts only when it empties a file that holds bytes (written bytes thrown away);
// fsync and fdatasync count as syncs; unlink and unlinkat as unlinks.

#include <functional>

namespace callfaults {

enum class Kind { Rename, Read, Write, Truncate, Sync, Unlink };

// failAt -1 only counts.
void Arm(Kind kind, int failAt);
// The Nth call of kind raises signal (SIGKILL, SIGSTOP) instead of failing; a call that comes back
// from the signal goes on as usual.
void ArmSignal(Kind kind, int at, int signal);
// Stops counting; answers the calls of the armed kind seen since Arm.
int Disarm();

// Runs work with calls of kind armed to fail at failAt: whether work threw, and how many calls
// of that kind it made.
struct TOutcome {
    bool threw = false;
    int calls = 0;
};
TOutcome Run(Kind kind, int failAt, const std::function<void()>& work);

} // namespace callfaults
