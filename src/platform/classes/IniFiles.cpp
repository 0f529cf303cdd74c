/*
 * Reads and changes INI text line by line, so that comments, blank lines and unknown lines survive
 * an edit. IniDocument holds the parsed lines and an index of their sections; the public classes
 * wrap one document each and differ in when it meets the disk. TIniFile compares the file's stamp
 * at each read and saves each change under a folder lock, TMemIniFile loads once and saves in
 * UpdateFile, and TIniText works on a string alone. Writes of values pass checkWritable first,
 * which refuses text that would break the line format.
 */
#include "platform/classes/IniFiles.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plat {

// The lines of an INI file, kept as they are so that a change touches only its own line.
class IniDocument {
public:
    void Parse(const std::string& data);
    std::string Serialize() const;

    std::vector<std::string> SectionNames() const;
    // Entries of the first section with this name, in file order.
    std::vector<std::pair<std::string, std::string>> Entries(const std::string& section) const;
    // The nullopt of an absent key is distinct from a key with an empty value, so callers can
    // apply their default to the first case alone.
    std::optional<std::string> Value(const std::string& section, const std::string& ident) const;

    // Each answers whether the document changed.
    bool SetValue(const std::string& section, const std::string& ident, const std::string& value);
    // SetValue for each pair in order, in one pass over the section.
    bool SetValues(
        const std::string& section, const std::vector<std::pair<std::string, std::string>>& values);
    bool EraseSection(const std::string& section);
    bool DeleteKey(const std::string& section, const std::string& ident);

private:
    // Other covers blank lines, comments and lines without "="; they are kept and written back but
    // no lookup returns them.
    enum class Kind { Other, Section, Entry };
    // One line; its name (of a section or key) and an entry's value are parts of its text, so a
    // file of thousands of lines is read with one string per line.
    struct Line {
        std::string text;
        Kind kind = Kind::Other;
        // Offsets rather than stored views: moving a Line may move the characters of a short
        // string, which would leave a view dangling, while an offset stays right.
        size_t nameAt = 0, nameSize = 0, valueAt = 0, valueSize = 0;
        std::string_view name() const { return std::string_view(text).substr(nameAt, nameSize); }
        std::string_view value() const { return std::string_view(text).substr(valueAt, valueSize); }
    };
    static Line Classify(std::string text);
    static Line SectionLine(const std::string& section) { return Classify("[" + section + "]"); }
    // key=value as written (the value not trimmed).
    static Line EntryLine(const std::string& key, const std::string& value);
    // [first, last) line range of the body of the first section with this name; nullopt when absent.
    std::optional<std::pair<size_t, size_t>> Body(const std::string& section) const;

    // Where the first section of each name (by upper-case name) stands: its body's line range. Made
    // again after every change, so a lookup costs no more than its own section, however many the file
    // holds.
    void Index();

    // Positions in this vector are what the two index members hold, so inserting or erasing a line
    // calls for Index() before the next lookup.
    std::vector<Line> FLines;
    // Written after each line by Serialize(); Parse() picks it from the first break in the data.
    std::string FLineBreak = "\n";
    std::unordered_map<std::string, std::pair<size_t, size_t>> FSections;
    std::vector<size_t> FFirstSections; // the line of each name's first section, in file order
};

namespace {

// Either character alone counts, because Parse() ends a line at both.
bool hasLineBreak(const std::string& s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

// Throws before anything is changed. It has to run ahead of the document's setters, which store
// what they are given without checking it.
void checkWritable(const std::string& fileName, const std::string& section, const std::string& ident,
    const std::string& value)
{
    const std::string key = Trim(ident);
    if (hasLineBreak(section) || section.find(']') != std::string::npos)
        throw EIniFileException("Invalid section name \"" + section + "\" for " + fileName);
    // These keys would read back as something else: "a=b" would split at its first "=", a leading
    // ";" would make a comment, and key "[a" with value "b]" would give "[a=b]", a section line.
    // The empty test comes first so that key[0] is there to look at.
    if (key.empty() || hasLineBreak(ident) || ident.find('=') != std::string::npos || key[0] == '['
        || key[0] == ';')
        throw EIniFileException("Invalid key name \"" + ident + "\" for " + fileName);
    // A break inside the value would turn its rest into a line of its own at the next parse.
    if (hasLineBreak(value))
        throw EIniFileException(
            "Invalid value for \"" + ident + "\" in " + fileName + ": line breaks are not allowed");
}

// The profile functions drop one pair of matching quotes around a value.
std::string unquote(const std::string& s)
{
    // The size test keeps a lone quote from counting as both ends of a pair. One pair goes at
    // most: "'a'" in double quotes becomes 'a' with its single quotes, and text whose two ends
    // differ stays as it is.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// SameText for a name read from a line.
bool sameName(std::string_view name, const std::string& other)
{
    // Comparing the sizes first spares the string copy for names that cannot match.
    return name.size() == other.size() && SameText(std::string(name), other);
}

// Trim's rule (blanks and control characters off both ends) without a copy.
std::string_view trimmed(std::string_view s)
{
    // The casts matter for bytes from 0x80 up, as in UTF-8 text: as negative chars they would
    // compare below a blank and be trimmed. A string of blanks alone ends with first equal to last
    // and gives an empty view.
    size_t first = 0, last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ')
        --last;
    return s.substr(first, last - first);
}

} // namespace

// Sorts one line into its kind and notes where its name and value lie, both without the blanks
// around them. The text itself is not altered, so it can be written back as it was read.
IniDocument::Line IniDocument::Classify(std::string text)
{
    // The text moves into the line before any view is taken, so that the offsets are measured in
    // the string that is kept.
    Line line { std::move(text), Kind::Other };
    const std::string_view whole(line.text);
    // Valid for views cut out of whole, as all those below are; an empty part still points inside
    // the text.
    const auto at = [&](std::string_view part) { return static_cast<size_t>(part.data() - whole.data()); };
    const std::string_view s = trimmed(whole);
    if (s.empty() || s[0] == ';')
        return line;
    // Both brackets must be the outermost characters, so "[x]=y" is not a section but falls
    // through to the entry case with the name "[x]".
    if (s.front() == '[' && s.back() == ']') {
        const std::string_view name = trimmed(s.substr(1, s.size() - 2));
        line.kind = Kind::Section;
        line.nameAt = at(name);
        line.nameSize = name.size();
        return line;
    }
    // The first "=" divides the line: "a=b=c" has the name "a" and the value "b=c".
    const size_t eq = s.find('=');
    if (eq == std::string_view::npos)
        return line;
    const std::string_view name = trimmed(s.substr(0, eq));
    const std::string_view value = trimmed(s.substr(eq + 1));
    line.kind = Kind::Entry;
    line.nameAt = at(name);
    line.nameSize = name.size();
    line.valueAt = at(value);
    line.valueSize = value.size();
    return line;
}

IniDocument::Line IniDocument::EntryLine(const std::string& key, const std::string& value)
{
    // The offsets follow from how the text is put together: "ab" and "12" give "ab=12" with the
    // name at 0, size 2, and the value at 3, size 2. Going through Classify() instead would trim
    // the value.
    return Line { key + "=" + value, Kind::Entry, 0, key.size(), key.size() + 1, value.size() };
}

// Replaces whatever the document held. Lines end at "\n", "\r\n" or a lone "\r"; the breaks
// themselves are not stored.
void IniDocument::Parse(const std::string& data)
{
    FLines.clear();
    // One allocation for all lines: a layout file has thousands.
    FLines.reserve(static_cast<size_t>(std::count(data.begin(), data.end(), '\n')) + 1);
    const size_t firstBreak = data.find_first_of("\r\n");
    // The first break decides for the whole document, so a file with mixed breaks is written back
    // with one kind. A lone "\r" there selects "\n".
    FLineBreak = firstBreak != std::string::npos && data.compare(firstBreak, 2, "\r\n") == 0 ? "\r\n" : "\n";
    size_t start = 0;
    while (start < data.size()) {
        size_t end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        FLines.push_back(Classify(data.substr(start, end - start)));
        // Steps onto the "\n" of a "\r\n" pair so that the pair counts as one break. For "a=1\r\n"
        // end goes from 3 to 4 and start becomes 5, the size of the data, so a final break adds no
        // empty line.
        if (end < data.size() && data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    Index();
}

// Walks the lines once and records a section when the next header, or the end of the document,
// closes it.
void IniDocument::Index()
{
    FSections.clear();
    FFirstSections.clear();
    FSections.reserve(static_cast<size_t>(std::count_if(
        FLines.begin(), FLines.end(), [](const Line& line) { return line.kind == Kind::Section; })));
    // The value FLines.size() means that no section is open yet, so lines above the first header
    // belong to none.
    size_t open = FLines.size();
    // The extra round at i == FLines.size() closes the last section.
    for (size_t i = 0; i <= FLines.size(); ++i) {
        if (i < FLines.size() && FLines[i].kind != Kind::Section)
            continue;
        // For the lines "[A]", "x=1", "[B]" this stores A as (1, 2) and B as (3, 3), an empty
        // body. emplace refuses a name already present, so a later section of the same name stays
        // out of both members and cannot be looked up while the first one stands.
        if (open < FLines.size()
            && FSections.emplace(UpperCase(std::string(FLines[open].name())), std::make_pair(open + 1, i))
                   .second)
            FFirstSections.push_back(open);
        open = i;
    }
}

// Each line gets a break, the last one too, even if the parsed data ended without one.
std::string IniDocument::Serialize() const
{
    std::string out;
    for (const Line& line : FLines)
        out += line.text + FLineBreak;
    return out;
}

std::vector<std::string> IniDocument::SectionNames() const
{
    // Each name once, as the first section that bears it spells it.
    std::vector<std::string> names;
    names.reserve(FFirstSections.size());
    for (const size_t line : FFirstSections)
        names.emplace_back(FLines[line].name());
    return names;
}

std::optional<std::pair<size_t, size_t>> IniDocument::Body(const std::string& section) const
{
    // The name is folded to upper case as in Index(), which makes section lookups ignore case.
    const auto found = FSections.find(UpperCase(section));
    if (found == FSections.end())
        return std::nullopt;
    return found->second;
}

// A key that occurs twice in the section comes twice here; callers that want it once filter for
// themselves. An absent section gives an empty list.
std::vector<std::pair<std::string, std::string>> IniDocument::Entries(const std::string& section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    if (const auto body = Body(section))
        for (size_t i = body->first; i < body->second; ++i)
            if (FLines[i].kind == Kind::Entry)
                entries.emplace_back(FLines[i].name(), FLines[i].value());
    return entries;
}

// The first matching line wins. Names were trimmed when the line was classified, so ident is
// trimmed to match them. Quotes around the value are still there; the callers decide whether to
// drop them.
std::optional<std::string> IniDocument::Value(const std::string& section, const std::string& ident) const
{
    const std::string key = Trim(ident);
    if (const auto body = Body(section))
        for (size_t i = body->first; i < body->second; ++i)
            if (FLines[i].kind == Kind::Entry && sameName(FLines[i].name(), key))
                return std::string(FLines[i].value());
    return std::nullopt;
}

// Changes the key's first line, or adds the key to the section, or adds the section with the key
// at the end of the document.
bool IniDocument::SetValue(const std::string& section, const std::string& ident, const std::string& value)
{
    const std::string key = Trim(ident);
    Line entry = EntryLine(key, value);
    const auto body = Body(section);
    if (!body) {
        // Sets the new section off with a blank line, unless the document is empty or already ends
        // with one.
        if (!FLines.empty() && !Trim(FLines.back().text).empty())
            FLines.push_back(Line {});
        FLines.push_back(SectionLine(section));
        FLines.push_back(std::move(entry));
        Index();
        return true;
    }
    // Stays at the top of the body if it has no entries. Otherwise it moves to just behind the
    // last entry, so a new key lands before the blank lines or comments that close the section.
    size_t insertAt = body->first;
    for (size_t i = body->first; i < body->second; ++i) {
        if (FLines[i].kind != Kind::Entry)
            continue;
        if (sameName(FLines[i].name(), key)) {
            // Compares the line as written, so "x = 1" counts as different from "x=1" and is
            // rewritten. The false answer lets TIniFile skip the save.
            if (FLines[i].text == entry.text)
                return false;
            // One line takes the place of another and no section moves, so the index still holds.
            FLines[i] = std::move(entry);
            return true;
        }
        insertAt = i + 1;
    }
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
    Index();
    return true;
}

bool IniDocument::SetValues(
    const std::string& section, const std::vector<std::pair<std::string, std::string>>& values)
{
    // Without this test an empty list would still create the section.
    if (values.empty())
        return false;
    if (!Body(section)) {
        if (!FLines.empty() && !Trim(FLines.back().text).empty())
            FLines.push_back(Line {});
        FLines.push_back(SectionLine(section));
        Index();
    }
    const auto body = Body(section);
    // Where each key stands now (its first line, as SetValue finds it), by upper-case name.
    std::unordered_map<std::string, size_t> existing;
    size_t insertAt = body->first;
    for (size_t i = body->first; i < body->second; ++i) {
        if (FLines[i].kind != Kind::Entry)
            continue;
        // emplace keeps the position of a key's first line if the key is repeated.
        existing.emplace(UpperCase(std::string(FLines[i].name())), i);
        insertAt = i + 1;
    }
    bool changed = false;
    // New lines are gathered here and inserted together at the end; until then the positions in
    // existing stay valid.
    std::vector<Line> added;
    added.reserve(values.size());
    std::unordered_map<std::string, size_t> addedAt;
    addedAt.reserve(values.size());
    for (const auto& [ident, value] : values) {
        const std::string key = Trim(ident);
        Line entry = EntryLine(key, value);
        const std::string upper = UpperCase(key);
        // If a key appears twice in values, the later pair wins: an existing line is replaced
        // again, and a new one is replaced in added. So the pairs a=1 and A=2 for a key not yet in
        // the section leave the single line "A=2".
        if (const auto it = existing.find(upper); it != existing.end()) {
            if (FLines[it->second].text != entry.text) {
                FLines[it->second] = std::move(entry);
                changed = true;
            }
        } else if (const auto at = addedAt.find(upper); at != addedAt.end()) {
            added[at->second] = std::move(entry);
        } else {
            addedAt.emplace(upper, added.size());
            added.push_back(std::move(entry));
        }
    }
    if (!added.empty()) {
        // Lands behind the section's last entry, in the order in which the new keys were first
        // given.
        FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(insertAt),
            std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        Index();
        changed = true;
    }
    return changed;
}

bool IniDocument::EraseSection(const std::string& section)
{
    bool changed = false;
    // Goes on until no section bears the name: once the first is gone, Index() puts the next one
    // of that name in its place. Without the new index, Body() would answer the old range again.
    while (const auto body = Body(section)) {
        FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(body->first - 1),
            FLines.begin() + static_cast<std::ptrdiff_t>(body->second));
        Index();
        changed = true;
    }
    return changed;
}

// Removes the first line with this key and answers false when the section or the key is absent.
bool IniDocument::DeleteKey(const std::string& section, const std::string& ident)
{
    const std::string key = Trim(ident);
    const auto body = Body(section);
    if (!body)
        return false;
    for (size_t i = body->first; i < body->second; ++i)
        if (FLines[i].kind == Kind::Entry && sameName(FLines[i].name(), key)) {
            FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(i));
            // Later sections have moved up by one line. The body range taken above is out of date
            // too, so the loop must not go on.
            Index();
            return true;
        }
    return false;
}

// ---- TCustomIniFile

TCustomIniFile::TCustomIniFile(std::string FileName)
    : FFileName(std::move(FileName))
{
}

TCustomIniFile::~TCustomIniFile() = default;

int TCustomIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default)
{
    // Text that does not read as an integer gives Default, just as a missing key does.
    return static_cast<int>(StrToIntDef(ReadString(Section, Ident, ""), Default));
}

void TCustomIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default)
{
    // Any number other than 0 counts as true; words such as "true" are no integers and give
    // Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
    WriteInteger(Section, Ident, Value ? 1 : 0);
}

// Asks for keys, not for the header: a section that stands in the file without entries counts as
// absent.
bool TCustomIniFile::SectionExists(const std::string& Section)
{
    TStringList keys;
    ReadSection(Section, keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const std::string& Section, const std::string& Ident)
{
    TStringList keys;
    ReadSection(Section, keys);
    // The listed names carry no blanks around them, so Ident must lose its own before the search.
    return keys.IndexOf(Trim(Ident)) >= 0;
}

// Parse() clears the document first, so nothing from an earlier load remains in it.
void TCustomIniFile::LoadFile(IniDocument& doc) const
{
    bool missing = false;
    std::string error;
    const auto data = ReadWholeFile(FFileName, &error, &missing);
    // An unreadable file reads as empty, as the profile functions answer the defaults then.
    doc.Parse(data.value_or(std::string()));
}

// Replaces the whole file with the document's text and turns the error text of the write into an
// exception.
void TCustomIniFile::SaveFile(const IniDocument& doc) const
{
    const std::string error = WriteFileAtomically(FFileName, doc.Serialize());
    if (!error.empty())
        throw EIniFileException("Unable to write to " + FFileName + " (" + error + ")");
}

namespace {

// Fills strings with either names or "name=value" lines; unquoted matters for the latter alone.
// With the entries a=1 and A=2 the names are just "a", the first spelling, while the value form
// lists both lines.
void fillSection(
    const IniDocument& doc, const std::string& section, TStringList& strings, bool withValues, bool unquoted)
{
    strings.Clear();
    std::unordered_set<std::string> seen;
    for (const auto& [name, value] : doc.Entries(section)) {
        if (!withValues && !seen.insert(UpperCase(name)).second)
            continue;
        strings.Add(withValues ? name + "=" + (unquoted ? unquote(value) : value) : name);
    }
}

void fillSections(const IniDocument& doc, TStringList& strings)
{
    strings.Clear();
    for (const std::string& name : doc.SectionNames())
        strings.Add(name);
}

} // namespace

// ---- TIniFile

TIniFile::TIniFile(const std::string& FileName)
    : TCustomIniFile(FileName)
    , FCache(std::make_unique<IniDocument>())
{
}

// Defined here because deleting the owned IniDocument needs its full definition, which this source
// file holds.
TIniFile::~TIniFile() = default;

// Gives the cached document, reading the file again first if its stamp changed. The reference is
// to the cache itself, so a later call or change alters what it shows.
const IniDocument& TIniFile::Current()
{
    // Taken before the load: if the file changes in between, the older stamp fails to match next
    // time and the file is read again.
    const FileStamp stamp = StampOf(FileName());
    // A missing file is loaded afresh each time. Its stamp equals the empty one that Modify()
    // leaves, so equality alone could let unsaved content in the cache pass for the file's.
    if (!(stamp == FStamp) || !stamp.exists) {
        LoadFile(*FCache);
        FStamp = stamp;
    }
    return *FCache;
}

// Runs one change as lock, load, change, save; change answers whether there is something to save.
// The caller must not already hold a FolderLock on the same folder, since this one would wait for
// it without end.
template <class Change> void TIniFile::Modify(Change change)
{
    // Held until the function returns, so that others who take the lock cannot write between the
    // load and the save. It is on the folder because each save puts a new file in the old one's
    // place.
    FolderLock lock(FileName());
    if (!lock.Locked())
        throw EIniFileException("Unable to write to " + FileName() + " (" + lock.Error() + ")");
    // Reads the file whatever the stamp says, so the change builds on what another process wrote
    // last.
    LoadFile(*FCache);
    // Cleared before the change: if that or the save throws, the cache no longer matches the disk
    // and the next read must load again.
    FStamp = {};
    if (change(*FCache)) {
        SaveFile(*FCache);
        // Taken while the lock is still held, so the next read can use the cache just saved.
        FStamp = StampOf(FileName());
    }
}

std::string TIniFile::ReadString(
    const std::string& Section, const std::string& Ident, const std::string& Default)
{
    const std::optional<std::string> value = Current().Value(Section, Ident);
    // Default comes back as given; quotes are dropped only from a stored value.
    return value ? unquote(*value) : Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    checkWritable(FileName(), Section, Ident, Value);
    Modify([&](IniDocument& doc) { return doc.SetValue(Section, Ident, Value); });
}

void TIniFile::WriteValues(
    const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Values)
{
    // All pairs are checked before the file is touched, so one bad pair means that none is
    // written.
    for (const auto& [ident, value] : Values)
        checkWritable(FileName(), Section, ident, value);
    // One load and one save serve the whole list.
    Modify([&](IniDocument& doc) { return doc.SetValues(Section, Values); });
}

void TIniFile::ReadSection(const std::string& Section, TStringList& Strings)
{
    fillSection(Current(), Section, Strings, false, true);
}

void TIniFile::ReadSections(TStringList& Strings)
{
    fillSections(Current(), Strings);
}

void TIniFile::ReadSectionValues(const std::string& Section, TStringList& Strings)
{
    fillSection(Current(), Section, Strings, true, true);
}

void TIniFile::EraseSection(const std::string& Section)
{
    // An absent section changes nothing and causes no save, yet the lock is still taken, so a
    // folder that cannot be opened throws here too.
    Modify([&](IniDocument& doc) { return doc.EraseSection(Section); });
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    Modify([&](IniDocument& doc) { return doc.DeleteKey(Section, Ident); });
}

// ---- TMemIniFile

TMemIniFile::TMemIniFile(const std::string& FileName)
    : TCustomIniFile(FileName)
    , FDoc(std::make_unique<IniDocument>())
{
    // The one time the file is read; changes made to it later do not show in this object.
    LoadFile(*FDoc);
}

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(
    const std::string& Section, const std::string& Ident, const std::string& Default)
{
    const std::optional<std::string> value = FDoc->Value(Section, Ident);
    // Quotes around the value are kept, unlike in TIniFile: a stored "a" comes back with its
    // quotes.
    return value ? *value : Default;
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    checkWritable(FileName(), Section, Ident, Value);
    // Changes memory alone; the file stays as it is until UpdateFile().
    FDoc->SetValue(Section, Ident, Value);
}

void TMemIniFile::WriteValues(
    const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Values)
{
    for (const auto& [ident, value] : Values)
        checkWritable(FileName(), Section, ident, value);
    FDoc->SetValues(Section, Values);
}

void TMemIniFile::ReadSection(const std::string& Section, TStringList& Strings)
{
    fillSection(*FDoc, Section, Strings, false, false);
}

void TMemIniFile::ReadSections(TStringList& Strings)
{
    fillSections(*FDoc, Strings);
}

void TMemIniFile::ReadSectionValues(const std::string& Section, TStringList& Strings)
{
    // The last argument keeps the quotes, in line with ReadString() of this class.
    fillSection(*FDoc, Section, Strings, true, false);
}

void TMemIniFile::EraseSection(const std::string& Section)
{
    FDoc->EraseSection(Section);
}

void TMemIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    FDoc->DeleteKey(Section, Ident);
}

// Writes the document as it stands, whether or not it changed. The file is not read again, so its
// content is replaced by this object's, including anything others wrote since the load.
void TMemIniFile::UpdateFile()
{
    FolderLock lock(FileName());
    if (!lock.Locked())
        throw EIniFileException("Unable to write to " + FileName() + " (" + lock.Error() + ")");
    SaveFile(*FDoc);
}

// ---- TIniText

TIniText::TIniText(const std::string& Text, const std::string& Name)
    : TCustomIniFile(Name)
    , FDoc(std::make_unique<IniDocument>())
{
    // The text is the only source; the name passed to the base class serves the error messages of
    // checkWritable().
    FDoc->Parse(Text);
}

TIniText::~TIniText() = default;

std::string TIniText::ReadString(
    const std::string& Section, const std::string& Ident, const std::string& Default)
{
    const std::optional<std::string> value = FDoc->Value(Section, Ident);
    // Drops a pair of quotes as TIniFile does, so the same text answers alike through both
    // classes.
    return value ? unquote(*value) : Default;
}

void TIniText::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    checkWritable(FileName(), Section, Ident, Value);
    FDoc->SetValue(Section, Ident, Value);
}

void TIniText::WriteValues(
    const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Values)
{
    for (const auto& [ident, value] : Values)
        checkWritable(FileName(), Section, ident, value);
    FDoc->SetValues(Section, Values);
}

void TIniText::ReadSection(const std::string& Section, TStringList& Strings)
{
    fillSection(*FDoc, Section, Strings, false, true);
}

void TIniText::ReadSections(TStringList& Strings)
{
    fillSections(*FDoc, Strings);
}

void TIniText::ReadSectionValues(const std::string& Section, TStringList& Strings)
{
    fillSection(*FDoc, Section, Strings, true, true);
}

void TIniText::EraseSection(const std::string& Section)
{
    FDoc->EraseSection(Section);
}

void TIniText::DeleteKey(const std::string& Section, const std::string& Ident)
{
    FDoc->DeleteKey(Section, Ident);
}

// Gives the text with the changes made so far, with one kind of line break and a break after the
// last line.
std::string TIniText::Text() const
{
    return FDoc->Serialize();
}

// Reads one section without building an ini object. The pairs keep the file's order and repeated
// keys, and an absent section gives an empty list.
std::vector<std::pair<std::string, std::string>> IniSectionValues(
    const std::string& Text, const std::string& Section)
{
    IniDocument doc;
    doc.Parse(Text);
    std::vector<std::pair<std::string, std::string>> values = doc.Entries(Section);
    for (auto& [name, value] : values)
        value = unquote(value);
    return values;
}

} // namespace plat
