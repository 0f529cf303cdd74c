#pragma once
// TZVHashedStringList: an unsorted string list with a lazily built hash index of its strings
// (and of the names before "=") for constant-time IndexOf.

#include "zip/ZVStringHash.h"

#include <memory>
#include <string>
#include <vector>

class TZVHashedStringList {
public:
    TZVHashedStringList() = default;

    int Count() const { return static_cast<int>(FStrings.size()); }
    const std::string& Strings(int Index) const { return FStrings.at(static_cast<size_t>(Index)); }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool v);

    int Add(const std::string& S);
    int Add(std::string&& S);
    void Update(int Index, const std::string& NewValue);
    void Delete(int Index);
    // Removes every string whose flag in Gone is set; the indexes are rebuilt at the next lookup.
    void Delete(const std::vector<bool>& Gone);
    void Clear();
    // The other list's strings; the indexes are rebuilt at the next lookup.
    void Assign(const TZVHashedStringList& Other);
    int IndexOf(const std::string& S);
    int IndexOfName(const std::string& Name);

    // For tests: the index objects as they stand.
    const TZVStringHash* ValueHash() const { return FValueHash.get(); }
    bool ValueHashValid() const { return FValueHashValid; }

private:
    std::string Key(const std::string& S) const;
    void PrepareValueHash();
    void PrepareNameHash();

    std::vector<std::string> FStrings;
    bool FCaseSensitive = false;
    std::unique_ptr<TZVStringHash> FValueHash;
    std::unique_ptr<TZVStringHash> FNameHash;
    bool FValueHashValid = false;
    bool FValueHashIncomplete = false; // a repeated key was left out of the value index
    bool FNameHashValid = false;
};
