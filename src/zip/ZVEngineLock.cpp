/*
 * Hands every caller the same lock object.
 */
#include "zip/ZVEngineLock.h"

plat::TCriticalSection& ZVEngineLock()
{
    // Built on first call; C++ guards concurrent initialization.
    static plat::TCriticalSection lock;
    return lock;
}
