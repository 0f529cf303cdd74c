#pragma once
// The engine's one process-wide lock: the per-entry loops of all archive components take it,
// so two of them never run at once. It is recursive, so an event handler may call back in.

#include "platform/classes/Thread.h"

plat::TCriticalSection& ZVEngineLock();
