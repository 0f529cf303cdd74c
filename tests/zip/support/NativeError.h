#pragma once
// The engine's native code of the exception a call raises, or -1 when it raises none.

#include "zip/ZVException.h"

#include <functional>

inline int NativeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZVException& e) {
        return e.NativeError();
    }
    return -1;
}
