#pragma once
// The customizer's layout file: one section per toolbar layout, a customized one [N] and the
// original one [NOrg] (N: the customizer's name). A layout is a toolbar caption, a glyph
// position, the large-icon choice and the items in order, each under "Name<i>" keys.
//
//   ZADCaption=...          GlyphPosition=0..3      LargeIcon=1|0      ToolBarItemCount=n
//   Name0=ZUZADIRADOBUTTON1 Name0.ClassName=ZUZADIRADOBUTTON  Name0.CommandID=2
//   Name0.ImageIndex=4      Name0.ForceImageIndex=1  Name0.Visible=1   Name0.ShowCaption=0
//   Name0.Caption=Open      Name0.Hint=Open
//
// A section is written whole in memory and the file replaced once.

#include "ui/menus_styles/ToolBarItems.h"

#include "platform/classes/IniFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TButtonProperties;

namespace zadlayout {
inline const std::string KeyCaption = "ZADCaption";
inline const std::string KeyGlyphPosition = "GlyphPosition";
inline const std::string KeyLargeIcon = "LargeIcon";
inline const std::string KeyItemCount = "ToolBarItemCount";
inline const std::string KeyName = "Name";
inline const std::string SuffixClassName = ".ClassName";
inline const std::string SuffixCommandID = ".CommandID";
inline const std::string SuffixImageIndex = ".ImageIndex";
inline const std::string SuffixForceImageIndex = ".ForceImageIndex";
inline const std::string SuffixVisible = ".Visible";
inline const std::string SuffixShowCaption = ".ShowCaption";
inline const std::string SuffixCaption = ".Caption";
inline const std::string SuffixHint = ".Hint";
inline const std::string ClassButton = "ZUZADIRADOBUTTON";
inline const std::string ClassSeparator = "ZUZADIRADOSEPARATOR";
inline const std::string ClassGlowButton = "DIZCUSTOMGLOWBUTTON";
inline const std::string ClassOther = "-1";
// The original section's name: the customized one followed by this.
inline const std::string OriginalSuffix = "Org";
} // namespace zadlayout

// The class key of an item class, and back (ignoring case; nullopt for an unknown key).
const std::string& ZADClassKey(TZADItemClass Class);
std::optional<TZADItemClass> ZADClassOfKey(const std::string& Key);
// "Name" + Index + Suffix.
std::string ZADItemKey(int Index, const std::string& Suffix = {});

// A valid component name: a letter or "_" first, then letters, digits and "_" (ASCII).
bool IsValidComponentName(const std::string& Name);
// Prefix followed by the smallest number from 1 for which Taken answers false.
std::string SmallestFreeName(const std::string& Prefix, const std::function<bool(const std::string&)>& Taken);

// One item of a layout. The per-item values count only for buttons and glow buttons.
struct TZADLayoutItem {
    std::string Name;
    TZADItemClass Class = TZADItemClass::icOther;
    // Written to the customized section only when set (items the customizer made).
    bool HasCommandID = false;
    int CommandID = -1;
    int ImageIndex = -1;
    bool ForceImageIndex = false;
    bool Visible = true;
    bool ShowCaption = false;
    std::string Caption;
    std::string Hint;
};

// A layout; the section-level values that are not set are not written.
struct TZADLayout {
    std::optional<std::string> Caption;
    std::optional<int> GlyphPosition;
    std::optional<bool> LargeIcon;
    std::vector<TZADLayoutItem> Items;
};

// Writes Layout into Section. With Properties (the customized section): ".CommandID" where the
// item has one, the property keys that Properties allows. Without (the original section): every
// property key but ".CommandID" and ".ForceImageIndex". Separators and other controls get only
// their name and class keys. Nothing is erased first.
void WriteZADLayoutSection(plat::TCustomIniFile& Ini, const std::string& Section, const TZADLayout& Layout,
    const TButtonProperties* Properties);

// One section of a layout file as read: keys compare ignoring case, the first of equal keys wins.
class TZADSection {
public:
    TZADSection(plat::TCustomIniFile& Ini, const std::string& Section);
    std::string ReadString(const std::string& Key, const std::string& Default) const;
    // Default when missing or not a 32-bit number.
    int ReadInteger(const std::string& Key, int Default) const;
    // The item indices below Count that have a name or class key, in ascending order.
    std::vector<int> ItemIndices(int Count) const;

private:
    std::unordered_map<std::string, std::string> FValues; // by lower-case key
};

// The layout file for one run: read once when opened (a missing file is empty), written once by
// Commit through the atomic replacement. A relative name (".\untitled.ini") is taken relative to
// the current folder; "\" separates folders as "/" does.
class TZADLayoutFile {
public:
    explicit TZADLayoutFile(const std::string& FileName);
    plat::TCustomIniFile& Ini() { return FIni; }
    TZADSection Section(const std::string& Name) { return TZADSection(FIni, Name); }
    void Commit() { FIni.UpdateFile(); }

private:
    plat::TMemIniFile FIni;
};

std::string ZADLayoutPath(const std::string& FileName);
