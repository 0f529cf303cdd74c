#pragma once
// Drawing objects the painters make from the same few numbers on every repaint (a face's radial
// brushes, its frame's path), kept per thread so a repaint finds them made. An object is a pure
// function of its key; the least recently used of Count goes when a new key comes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ribbon {

template <typename T, std::size_t Words, std::size_t Count> class TKeptObjects {
public:
    using TKey = std::array<std::int64_t, Words>;

    // The object for Key, made by Make() when none is kept or the kept one is not Usable.
    template <typename MakeFn, typename UsableFn> T& Get(const TKey& Key, MakeFn Make, UsableFn Usable)
    {
        TEntry* slot = &FEntries[0];
        for (TEntry& e : FEntries) {
            if (e.object && e.key == Key && Usable(*e.object)) {
                e.lastUse = ++FClock;
                return *e.object;
            }
            if (!e.object || e.lastUse < slot->lastUse)
                slot = &e;
            if (!e.object)
                break;
        }
        slot->key = Key;
        slot->object = Make();
        slot->lastUse = ++FClock;
        return *slot->object;
    }

private:
    struct TEntry {
        TKey key {};
        std::unique_ptr<T> object;
        std::uint64_t lastUse = 0;
    };
    std::array<TEntry, Count> FEntries;
    std::uint64_t FClock = 0;
};

} // namespace ribbon
