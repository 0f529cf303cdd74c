/*
 * Turns the lines of one INI section into key and value pairs, then answers typed lookups on them.
 * Integer and Count both go through Number, which tells a missing key (nothing, no reason) from a
 * bad value (nothing, and a reason through Refuse). An empty result therefore doesn't show which
 * it was; callers ask Refused once they have read their values.
 */
#include "ui/ribbon/unit/SavedValues.h"

#include "platform/classes/IniFiles.h"
#include "platform/classes/StringList.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>

TSavedValues::TSavedValues(const TSavedEntries& Entries, std::string Section)
    : FSection(std::move(Section))
{
    // emplace leaves an existing entry alone, so Left=1 followed by LEFT=2 keeps 1 and records the
    // reason.
    for (const auto& [key, value] : Entries)
        if (!FValues.emplace(plat::LowerCase(key), value).second)
            Refuse(key + " is given twice");
}

std::optional<std::string> TSavedValues::Text(const std::string& Key) const
{
    const auto it = FValues.find(plat::LowerCase(Key));
    return it == FValues.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<long long> TSavedValues::Number(const std::string& Key)
{
    const std::optional<std::string> text = Text(Key);
    if (!text)
        return std::nullopt;
    if (text->empty()) {
        Refuse(Key + " has no value");
        return std::nullopt;
    }
    const std::optional<long long> n = plat::TryStrToInt(*text);
    if (!n)
        Refuse(Key + " is not a number");
    return n;
}

std::optional<int> TSavedValues::Integer(const std::string& Key, int Low, int High)
{
    const std::optional<long long> n = Number(Key);
    if (!n)
        return std::nullopt;
    // The range is checked in long long, before the cast could cut a large number down to a valid
    // int.
    if (*n < Low || *n > High) {
        Refuse(Key + " is out of range (" + std::to_string(Low) + " to " + std::to_string(High) + ")");
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

std::optional<int> TSavedValues::Count(const std::string& Key, int Cap)
{
    const std::optional<long long> n = Number(Key);
    if (!n)
        return std::nullopt;
    if (*n < 0) {
        Refuse(Key + " is negative");
        return std::nullopt;
    }
    // The minimum is taken before narrowing: 5000000000 with a Cap of 100 gives 100.
    return static_cast<int>(std::min<long long>(*n, Cap));
}

void TSavedValues::Refuse(const std::string& Why)
{
    if (FError.empty())
        FError = "[" + FSection + "] " + Why;
}

TSavedEntries ReadSavedEntries(plat::TCustomIniFile& Store, const std::string& Section)
{
    plat::TStringList lines;
    Store.ReadSectionValues(Section, lines);
    TSavedEntries entries;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        // Only the first "=" splits, so "A=b=c" gives A and "b=c"; a line without one becomes a
        // key with an empty value.
        const auto eq = line.find('=');
        entries.emplace_back(
            line.substr(0, eq), eq == std::string::npos ? std::string() : line.substr(eq + 1));
    }
    return entries;
}
