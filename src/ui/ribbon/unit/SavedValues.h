#pragma once
// One section of a saved layout or state as plain values, looked up by name without regard to case
// as the INI reader does, and the first reason found to refuse them. The readers of a dock panel's
// layout and of the ribbon's state check a whole section through it before anything is applied.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using TSavedEntries = std::vector<std::pair<std::string, std::string>>;

namespace plat {
class TCustomIniFile;
}

// The entries of one section of a store, in file order.
TSavedEntries ReadSavedEntries(plat::TCustomIniFile& Store, const std::string& Section);

class TSavedValues {
public:
    // Entries as the INI reader gives them (trimmed, in file order); a key given twice is a reason.
    TSavedValues(const TSavedEntries& Entries, std::string Section);

    std::optional<std::string> Text(const std::string& Key) const;
    // A whole number in [Low, High]; nothing when the key is missing. A value that is empty, not a
    // number or out of range is a reason and gives nothing.
    std::optional<int> Integer(const std::string& Key, int Low, int High);
    // A count: negative is a reason, above Cap reads as Cap.
    std::optional<int> Count(const std::string& Key, int Cap);

    // Keeps the first reason; each starts with the section's name in brackets.
    void Refuse(const std::string& Why);
    bool Refused() const { return !FError.empty(); }
    const std::string& Error() const { return FError; }

private:
    std::optional<long long> Number(const std::string& Key);

    std::string FSection;
    std::map<std::string, std::string> FValues; // by lower-case key
    std::string FError;
};
