#pragma once
// Sets a variable for the length of a scope and puts the old value back when the scope ends,
// however it ends (return, exception).

#include <utility>

namespace plat {

template <class T> class TScopedRestore {
public:
    TScopedRestore(T& target, T value)
        : FTarget(target)
        , FSaved(std::exchange(target, std::move(value)))
    {
    }
    ~TScopedRestore() { FTarget = std::move(FSaved); }
    TScopedRestore(const TScopedRestore&) = delete;
    TScopedRestore& operator=(const TScopedRestore&) = delete;

private:
    T& FTarget;
    T FSaved;
};

} // namespace plat
