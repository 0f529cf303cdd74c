#pragma once
// INI files as the class library has them. Section and key names compare without regard to case;
// names and values are trimmed when a file is read. TIniFile works on the file itself: every read
// sees the file as it is now, every change is written at once (and a value enclosed in matching
// quotes is read without them, as the system's profile functions do). TMemIniFile reads the file
// once and keeps changes in memory until UpdateFile.
// Files are replaced atomically under a lock on their folder, so a crash or a second writer never
// leaves half a file. Comment lines (";") and lines of other kinds are kept as they are.

#include "platform/classes/AtomicFile.h"
#include "platform/classes/StringList.h"
#include "platform/classes/SysUtils.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class IniDocument;

class TCustomIniFile {
public:
    explicit TCustomIniFile(std::string FileName);
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const std::string& FileName() const { return FFileName; }

    virtual std::string ReadString(
        const std::string& Section, const std::string& Ident, const std::string& Default)
        = 0;
    // Raises EIniFileException when the file cannot be written or a name or value would break
    // the file's line structure (a line break, "=" in a key, "]" in a section name).
    virtual void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
        = 0;
    // WriteString for each pair in order, in one pass over the section (a whole layout at once).
    virtual void WriteValues(
        const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Values)
        = 0;
    // Decimal or hexadecimal ("$1F", "0x1F") text; Default when missing or not a 32-bit number.
    virtual int ReadInteger(const std::string& Section, const std::string& Ident, int Default);
    virtual void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    // Read and written as the integers 1 and 0, non-zero meaning True.
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);

    // Key names of a section (cleared first).
    virtual void ReadSection(const std::string& Section, TStringList& Strings) = 0;
    // Section names, each once (cleared first).
    virtual void ReadSections(TStringList& Strings) = 0;
    // "Name=Value" lines of a section (cleared first).
    virtual void ReadSectionValues(const std::string& Section, TStringList& Strings) = 0;
    virtual void EraseSection(const std::string& Section) = 0;
    virtual void DeleteKey(const std::string& Section, const std::string& Ident) = 0;
    // A section exists when it holds at least one key.
    bool SectionExists(const std::string& Section);
    bool ValueExists(const std::string& Section, const std::string& Ident);
    virtual void UpdateFile() = 0;

protected:
    // Reads the file into doc (an empty document when the file is missing).
    void LoadFile(IniDocument& doc) const;
    // Writes doc to the file; raises EIniFileException on failure.
    void SaveFile(const IniDocument& doc) const;

private:
    std::string FFileName;
};

class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const std::string& FileName);
    ~TIniFile() override;

    std::string ReadString(
        const std::string& Section, const std::string& Ident, const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    void WriteValues(
        const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Values) override;
    void ReadSection(const std::string& Section, TStringList& Strings) override;
    void ReadSections(TStringList& Strings) override;
    void ReadSectionValues(const std::string& Section, TStringList& Strings) override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    // Changes are already on disk.
    void UpdateFile() override { }

private:
    const IniDocument& Current();
    // Re-reads the file under the folder lock, applies change and writes the result when it differs.
    template <class Change> void Modify(Change change);

    std::unique_ptr<IniDocument> FCache;
    FileStamp FStamp;
};

class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const std::string& FileName);
    ~TMemIniFile() override;

    std::string ReadString(
        const std::string& Section, const std::string& Ident, const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    void WriteValues(
        const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Values) override;
    void ReadSection(const std::string& Section, TStringList& Strings) override;
    void ReadSections(TStringList& Strings) override;
    void ReadSectionValues(const std::string& Section, TStringList& Strings) override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    // Writes the whole memory image to the file.
    void UpdateFile() override;

private:
    std::unique_ptr<IniDocument> FDoc;
};

// An INI text held in memory: read as TIniFile reads a file holding it (quotes taken off), changed in
// memory, and given back whole by Text. No file is read or written; Name only names it in errors.
class TIniText : public TCustomIniFile {
public:
    explicit TIniText(const std::string& Text, const std::string& Name = {});
    ~TIniText() override;

    std::string ReadString(
        const std::string& Section, const std::string& Ident, const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    void WriteValues(
        const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Values) override;
    void ReadSection(const std::string& Section, TStringList& Strings) override;
    void ReadSections(TStringList& Strings) override;
    void ReadSectionValues(const std::string& Section, TStringList& Strings) override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    // Nothing to write: the text is all there is.
    void UpdateFile() override { }
    std::string Text() const;

private:
    std::unique_ptr<IniDocument> FDoc;
};

// The "Name=Value" entries of Section in an INI text, in file order, as TIniFile reads them from a
// file holding Text (first section of that name, trimmed, quotes taken off): for checking a text
// before it is used, without a file.
std::vector<std::pair<std::string, std::string>> IniSectionValues(
    const std::string& Text, const std::string& Section);

} // namespace plat
