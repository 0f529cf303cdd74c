/*
 * Turns a toolbar layout into the key lines of an ini section and gives such a section back as
 * typed values. Writing collects the pairs in a list and hands them to the ini object in one call.
 * Reading copies the section into a map with lower-case keys, which the typed getters and the item
 * scan then query. Both directions depend on the same key names and class keys, so a change to one
 * of those must suit both.
 */
#include "ui/menus_styles/CustomizerLayout.h"

#include "ui/menus_styles/CustomizerSettings.h"

#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <climits>
#include <set>

using namespace zadlayout;

const std::string& ZADClassKey(TZADItemClass Class)
{
    switch (Class) {
    case TZADItemClass::icButton:
        return ClassButton;
    case TZADItemClass::icSeparator:
        return ClassSeparator;
    case TZADItemClass::icGlowButton:
        return ClassGlowButton;
    case TZADItemClass::icOther:
        break;
    }
    // icOther and a value outside the enum both end here, so the returned reference is valid for
    // either.
    return ClassOther;
}

std::optional<TZADItemClass> ZADClassOfKey(const std::string& Key)
{
    // Searching through ZADClassKey keeps the two mappings inverse. "-1" gives icOther, while
    // unknown text gives nullopt, so callers can tell them apart.
    for (const TZADItemClass c : { TZADItemClass::icButton, TZADItemClass::icSeparator,
             TZADItemClass::icGlowButton, TZADItemClass::icOther })
        if (plat::SameText(Key, ZADClassKey(c)))
            return c;
    return std::nullopt;
}

std::string ZADItemKey(int Index, const std::string& Suffix)
{
    return KeyName + std::to_string(Index) + Suffix;
}

bool IsValidComponentName(const std::string& Name)
{
    if (Name.empty())
        return false;
    // Explicit ASCII ranges keep the result independent of the locale, and bytes of non-ASCII
    // characters fail them.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(Name[0]))
        return false;
    return std::all_of(Name.begin(), Name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

std::string SmallestFreeName(const std::string& Prefix, const std::function<bool(const std::string&)>& Taken)
{
    // Ends only once Taken answers false. With "Sep1" and "Sep3" taken, the prefix "Sep" gives
    // "Sep2".
    for (long long n = 1;; ++n) {
        std::string name = Prefix + std::to_string(n);
        if (!Taken(name))
            return name;
    }
}

void WriteZADLayoutSection(plat::TCustomIniFile& Ini, const std::string& Section, const TZADLayout& Layout,
    const TButtonProperties* Properties)
{
    std::vector<std::pair<std::string, std::string>> keys;
    const auto text = [&keys](std::string key, std::string value) {
        keys.emplace_back(std::move(key), std::move(value));
    };
    const auto number = [&text](std::string key, int value) { text(std::move(key), std::to_string(value)); };
    const auto flag = [&text](std::string key, bool value) { text(std::move(key), value ? "1" : "0"); };
    if (Layout.Caption)
        text(KeyCaption, *Layout.Caption);
    if (Layout.GlyphPosition)
        number(KeyGlyphPosition, *Layout.GlyphPosition);
    if (Layout.LargeIcon)
        flag(KeyLargeIcon, *Layout.LargeIcon);
    number(KeyItemCount, static_cast<int>(Layout.Items.size()));
    // A null Properties marks the original section. The tests below must check original first,
    // since that keeps the null pointer from being dereferenced.
    const bool original = Properties == nullptr;
    for (size_t n = 0; n < Layout.Items.size(); ++n) {
        const TZADLayoutItem& item = Layout.Items[n];
        const int i = static_cast<int>(n);
        text(ZADItemKey(i), item.Name);
        text(ZADItemKey(i, SuffixClassName), ZADClassKey(item.Class));
        // The skipped item still uses up its index, so numbering stays in step with
        // ToolBarItemCount.
        if (item.Class != TZADItemClass::icButton && item.Class != TZADItemClass::icGlowButton)
            continue;
        if (!original && item.HasCommandID)
            number(ZADItemKey(i, SuffixCommandID), item.CommandID);
        if (original || Properties->Glyph()) {
            number(ZADItemKey(i, SuffixImageIndex), item.ImageIndex);
            if (!original)
                flag(ZADItemKey(i, SuffixForceImageIndex), item.ForceImageIndex);
        }
        if (original || Properties->Visible())
            flag(ZADItemKey(i, SuffixVisible), item.Visible);
        if (original || Properties->ShowCaption())
            flag(ZADItemKey(i, SuffixShowCaption), item.ShowCaption);
        if (original || Properties->Caption())
            text(ZADItemKey(i, SuffixCaption), item.Caption);
        if (original || Properties->Hint())
            text(ZADItemKey(i, SuffixHint), item.Hint);
    }
    Ini.WriteValues(Section, keys);
}

TZADSection::TZADSection(plat::TCustomIniFile& Ini, const std::string& Section)
{
    plat::TStringList lines;
    Ini.ReadSectionValues(Section, lines);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // Splits at the first "=", so "Name0.Caption=A=B" keeps the value "A=B". emplace leaves an
        // existing key alone, which is what lets the first duplicate win.
        FValues.emplace(plat::LowerCase(line.substr(0, eq)), line.substr(eq + 1));
    }
}

std::string TZADSection::ReadString(const std::string& Key, const std::string& Default) const
{
    const auto it = FValues.find(plat::LowerCase(Key));
    // A key that is present with an empty value returns the empty text, not Default.
    return it == FValues.end() ? Default : it->second;
}

int TZADSection::ReadInteger(const std::string& Key, int Default) const
{
    const auto it = FValues.find(plat::LowerCase(Key));
    if (it == FValues.end())
        return Default;
    const auto value = plat::TryStrToInt(plat::Trim(it->second));
    // The range is checked before the cast below, which would otherwise alter a larger number.
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return Default;
    return static_cast<int>(*value);
}

std::vector<int> TZADSection::ItemIndices(int Count) const
{
    // The map has no order and an item may have both keys, so the set sorts the indices and merges
    // duplicates.
    std::set<int> indices;
    const std::string prefix = plat::LowerCase(KeyName);
    for (const auto& [key, value] : FValues) {
        if (key.compare(0, prefix.size(), prefix) != 0)
            continue;
        size_t end = prefix.size();
        long long index = 0;
        // Stopping once index passes INT_MAX prevents overflow on long digit runs, and such an
        // index then fails the Count test. "name12.classname" gives 12 and leaves ".classname".
        while (end < key.size() && key[end] >= '0' && key[end] <= '9' && index <= INT_MAX)
            index = index * 10 + (key[end++] - '0');
        // Drops keys without digits and leftovers of a longer layout: with Count 3, "name5" is
        // ignored.
        if (end == prefix.size() || index >= Count)
            continue;
        const std::string rest = key.substr(end);
        // A property key such as ".caption" alone does not make an item.
        if (rest.empty() || rest == plat::LowerCase(SuffixClassName))
            indices.insert(static_cast<int>(index));
    }
    return { indices.begin(), indices.end() };
}

std::string ZADLayoutPath(const std::string& FileName)
{
    std::string path = FileName;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

TZADLayoutFile::TZADLayoutFile(const std::string& FileName)
    : FIni(ZADLayoutPath(FileName))
{
}
