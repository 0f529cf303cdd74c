/*
 * Collects the texts of parallel queries in a fixed number of slots, with one mutex guarding both
 * the slots and the open flag. Close returns a copy that later calls cannot change.
 */
#include "firmware/WiFiSearchResults.h"

TWiFiSearchResults::TWiFiSearchResults(int count)
    : InfoArray(static_cast<size_t>(count > 0 ? count : 0))
{
}

void TWiFiSearchResults::Put(int index, const std::string& text)
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FOpen && index >= 0 && static_cast<size_t>(index) < InfoArray.size())
        InfoArray[static_cast<size_t>(index)] = text;
}

bool TWiFiSearchResults::AllFilled() const
{
    std::lock_guard<std::mutex> lock(FLock);
    if (InfoArray.empty())
        return false;
    for (const std::string& slot : InfoArray) {
        // An empty text counts as unfilled, even when Put wrote it.
        if (slot.empty())
            return false;
    }
    return true;
}

std::vector<std::string> TWiFiSearchResults::Close()
{
    std::lock_guard<std::mutex> lock(FLock);
    FOpen = false;
    return InfoArray;
}
