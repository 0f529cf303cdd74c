/*
 * Keeps strings in insertion order and answers lookups through two hash tables, one keyed by whole
 * strings, the other by the part before "=". A lookup first refills its table if that is stale,
 * then asks it for the key. Add and Update try to keep a current value table in step with the
 * strings, while changes to the list only mark the name table stale.
 */
#include "zip/ZVHashedStringList.h"

#include "platform/classes/SysUtils.h"

#include <algorithm>

// Stored and looked-up keys both pass through here, so the two sides fold case alike.
std::string TZVHashedStringList::Key(const std::string& S) const
{
    return FCaseSensitive ? S : plat::LowerCase(S);
}

void TZVHashedStringList::SetCaseSensitive(bool v)
{
    if (v == FCaseSensitive)
        return;
    FCaseSensitive = v;
    FValueHashValid = false;
    FNameHashValid = false;
}

int TZVHashedStringList::Add(const std::string& S)
{
    return Add(std::string(S));
}

int TZVHashedStringList::Add(std::string&& S)
{
    FStrings.push_back(std::move(S));
    const int index = Count() - 1;
    if (FValueHash && FValueHashValid) {
        // A repeated key stays found at its first index; the index then lacks the newcomer.
        const std::string key = Key(FStrings.back());
        if (FValueHash->ValueOf(key) < 0)
            FValueHash->Add(key, index);
        else
            FValueHashIncomplete = true;
        // Drops a table that has become crowded: with a Size() of 1000, the 5001st string discards
        // it and the next lookup builds one for 5001.
        if (static_cast<uint64_t>(Count()) > 5ULL * FValueHash->Size()) {
            FValueHash.reset();
            FValueHashValid = false;
        }
    }
    FNameHashValid = false;
    return index;
}

void TZVHashedStringList::Update(int Index, const std::string& NewValue)
{
    std::string& slot = FStrings.at(static_cast<size_t>(Index));
    if (FValueHash && FValueHashValid) {
        const std::string oldKey = Key(slot), newKey = Key(NewValue);
        if (FValueHashIncomplete || FValueHash->ValueOf(oldKey) != Index) {
            FValueHashValid = false; // duplicates involved: rebuilt at the next lookup
        } else {
            FValueHash->Remove(oldKey);
            // The new key is entered only if no lower index holds it: when string 4 takes a key
            // found at 2, lookups still give 2, but one found at 7 gives way to 4.
            const int32_t existing = FValueHash->ValueOf(newKey);
            if (existing < 0 || existing > Index)
                FValueHash->Add(newKey, Index);
            else
                FValueHashIncomplete = true;
        }
    }
    slot = NewValue;
    FNameHashValid = false;
}

void TZVHashedStringList::Delete(int Index)
{
    FStrings.erase(FStrings.begin() + Index);
    FValueHashValid = false;
    FNameHashValid = false;
}

void TZVHashedStringList::Delete(const std::vector<bool>& Gone)
{
    // Compacts in place: with b flagged in a, b, c, c moves to slot 1 and two strings remain.
    // Strings past the end of Gone are kept.
    size_t kept = 0;
    for (size_t i = 0; i < FStrings.size(); ++i) {
        if (i < Gone.size() && Gone[i])
            continue;
        if (kept != i)
            FStrings[kept] = std::move(FStrings[i]);
        ++kept;
    }
    FStrings.resize(kept);
    FValueHashValid = false;
    FNameHashValid = false;
}

void TZVHashedStringList::Clear()
{
    FStrings.clear();
    if (FValueHash) {
        // An emptied table matches the empty list, so it counts as current and Add can fill it
        // directly.
        FValueHash->Clear();
        FValueHashValid = true;
        FValueHashIncomplete = false;
    }
    FNameHashValid = false;
}

void TZVHashedStringList::Assign(const TZVHashedStringList& Other)
{
    if (&Other == this)
        return;
    FStrings = Other.FStrings;
    FCaseSensitive = Other.FCaseSensitive;
    FValueHashValid = false;
    FNameHashValid = false;
}

void TZVHashedStringList::PrepareValueHash()
{
    // A hash made here starts out of date, so strings added before the first lookup are
    // entered too.
    if (!FValueHash) {
        FValueHash = std::make_unique<TZVStringHash>(static_cast<uint32_t>(std::max(Count(), 1000)));
        FValueHashValid = false;
    }
    if (FValueHashValid)
        return;
    FValueHash->Clear();
    // Entered last to first, so that of two equal keys the first index is found.
    for (int i = Count() - 1; i >= 0; --i)
        FValueHash->Add(Key(FStrings[static_cast<size_t>(i)]), i);
    FValueHashValid = true;
    FValueHashIncomplete = false;
}

void TZVHashedStringList::PrepareNameHash()
{
    if (FNameHashValid)
        return;
    if (!FNameHash)
        FNameHash = std::make_unique<TZVStringHash>(256);
    else
        FNameHash->Clear();
    for (int i = Count() - 1; i >= 0; --i) {
        const std::string& s = FStrings[static_cast<size_t>(i)];
        // The first "=" ends the name: "a=b=c" is entered under "a", and a string without one
        // cannot be found by name.
        const size_t eq = s.find('=');
        if (eq != std::string::npos)
            FNameHash->Add(Key(s.substr(0, eq)), i);
    }
    FNameHashValid = true;
}

int TZVHashedStringList::IndexOf(const std::string& S)
{
    PrepareValueHash();
    return FValueHash->ValueOf(Key(S));
}

int TZVHashedStringList::IndexOfName(const std::string& Name)
{
    PrepareNameHash();
    return FNameHash->ValueOf(Key(Name));
}
