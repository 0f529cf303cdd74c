// The style text file: 304 lines, the look's name and then the styler's settings in one fixed
// order, read back line by line against the key it must carry.

#include "ui/menus_styles/OfficeStyler.h"

#include "platform/canvas/ColorNames.h"
#include "platform/classes/AtomicFile.h"
#include "platform/classes/StringList.h"
#include "platform/classes/SysUtils.h"
#include "platform/fs/CodePage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

using namespace plat;

namespace {

using S = TZuzAdirAdoOfficeStyler;

// Tells how one setting travels between its line in the file and the styler. ParseLine switches on
// it to read the text, FormLine to write it, and ApplyValue to choose which part of a font
// changes. A new kind needs a branch in both switches, and a font kind also one in ApplyValue,
// whose last else takes whatever font kind is left as a colour.
enum class FileKind {
    // Written by ColorToString and read by ParseColor, which takes a colour name, a decimal number
    // or "$" hexadecimal. Text that is none of these stops the load.
    kColor,
    // Written as "True" or "False". On reading, only "True" in any letter case gives 1; other text
    // gives 0 and does not stop the load.
    kBool,
    // Written in decimal. Reading accepts 0 to 4096 for a key that ends in ".Steps" and 0 to 100
    // for the rest, here FloatingWindowBorderWidth; a number outside its range stops the load.
    kInteger,
    // Two names, "gdHorizontal" and "gdVertical". Text other than the first reads as vertical, so
    // a direction line cannot stop a load.
    kDirection,
    // Stored by name through kGradientNames. An unknown name is passed over, and the styler keeps
    // the gradient it has at that point.
    kGradient,
    // Works as kGradient does, with kGripNames as its table.
    kGrip,
    // A comma list of style names after the equals sign, possibly empty. Its commas belong to the
    // value, so ParseLine handles this kind before the general splitting that would cut the line
    // at them.
    kFontStyle,
    // Read as a number from -1000 to 1000 without 0. Negative sizes are accepted, which is why
    // ParseLine exempts this kind from its test for numbers below zero.
    kFontSize,
    // The one kind whose parsed value is text, not a number. The file holds it in the 8-bit code
    // page and the styler in UTF-8, so it is converted in both directions.
    kFontName,
    // The same text as kColor, but it is reached through the font functions of the key, because
    // the colour is one part of a font.
    kFontColor
};

// One row for each setting line of the file. A row fills either set and get, or font and setFont,
// and leaves the other pair null. ApplyValue decides by testing font and FormLine decides by kind,
// so the kind must agree with the filled pair; a font kind on a set/get row would call a null
// pointer when saved.
struct FileKey {
    // The text before the equals sign, compared without regard to ASCII letter case on loading.
    // The name also carries meaning: the ending ".Steps" raises the limit for an integer from 100
    // to 4096.
    const char* name;
    // Selects the text form of the value, and with it which pair of function pointers below may be
    // called.
    FileKind kind;
    // Takes each plain value as a 64-bit number and casts it back to the colour, enumeration, int
    // or bool that the setter expects. No range is checked here, so ParseLine must have done that
    // already. Null for a font part.
    void (*set)(S&, std::int64_t);
    // The counterpart of set: it widens the current value to the same 64-bit form. Null for a font
    // part, so FormLine may call it only for the kinds that are not font kinds.
    std::int64_t (*get)(S&);
    // Gives the whole font that the key belongs to. The rows for colour, style, size and name of
    // one font share the same accessor, and the kind says which part is meant. A non-null pointer
    // here is what marks a font row for ApplyValue.
    const TFont& (*font)(S&);
    // Takes a whole font, as a row has no setter for one part. ApplyValue therefore copies the
    // current font, changes one part and hands the copy back, which keeps the other parts as they
    // were.
    void (*setFont)(S&, const TFont&);
};

// clang-format off
const FileKey kFileKeys[] = {
    {"AutoThemeAdapt", FileKind::kBool, [](S& s, std::int64_t v) { s.SetAutoThemeAdapt(v != 0); }, [](S& s) { return static_cast<std::int64_t>(s.AutoThemeAdapt()); }, nullptr, nullptr},
    {"ButtonAppearance.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().Color()); }, nullptr, nullptr},
    {"ButtonAppearance.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorTo()); }, nullptr, nullptr},
    {"ButtonAppearance.ColorChecked", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetColorChecked(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorChecked()); }, nullptr, nullptr},
    {"ButtonAppearance.ColorCheckedTo", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetColorCheckedTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorCheckedTo()); }, nullptr, nullptr},
    {"ButtonAppearance.ColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorDown()); }, nullptr, nullptr},
    {"ButtonAppearance.ColorDownTo", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetColorDownTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorDownTo()); }, nullptr, nullptr},
    {"ButtonAppearance.ColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorHot()); }, nullptr, nullptr},
    {"ButtonAppearance.ColorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorHotTo()); }, nullptr, nullptr},
    {"ButtonAppearance.CaptionTextColor", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetCaptionTextColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().CaptionTextColor()); }, nullptr, nullptr},
    {"ButtonAppearance.CaptionTextColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetCaptionTextColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().CaptionTextColorHot()); }, nullptr, nullptr},
    {"ButtonAppearance.CaptionTextColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetCaptionTextColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().CaptionTextColorDown()); }, nullptr, nullptr},
    {"ButtonAppearance.CaptionTextColorChecked", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetCaptionTextColorChecked(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().CaptionTextColorChecked()); }, nullptr, nullptr},
    {"ButtonAppearance.GradientDirection", FileKind::kDirection, [](S& s, std::int64_t v) { s.ButtonAppearance().SetGradientDirection(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().GradientDirection()); }, nullptr, nullptr},
    {"ButtonAppearance.GradientDirectionHot", FileKind::kDirection, [](S& s, std::int64_t v) { s.ButtonAppearance().SetGradientDirectionHot(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().GradientDirectionHot()); }, nullptr, nullptr},
    {"ButtonAppearance.GradientDirectionDown", FileKind::kDirection, [](S& s, std::int64_t v) { s.ButtonAppearance().SetGradientDirectionDown(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().GradientDirectionDown()); }, nullptr, nullptr},
    {"ButtonAppearance.GradientDirectionChecked", FileKind::kDirection, [](S& s, std::int64_t v) { s.ButtonAppearance().SetGradientDirectionChecked(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().GradientDirectionChecked()); }, nullptr, nullptr},
    {"ButtonAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().BorderColor()); }, nullptr, nullptr},
    {"ButtonAppearance.BorderDownColor", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetBorderDownColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().BorderDownColor()); }, nullptr, nullptr},
    {"ButtonAppearance.BorderHotColor", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetBorderHotColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().BorderHotColor()); }, nullptr, nullptr},
    {"ButtonAppearance.BorderCheckedColor", FileKind::kColor, [](S& s, std::int64_t v) { s.ButtonAppearance().SetBorderCheckedColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().BorderCheckedColor()); }, nullptr, nullptr},
    {"ButtonAppearance.CaptionFont.Color", FileKind::kFontColor, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.ButtonAppearance().CaptionFont(); }, [](S& s, const plat::TFont& f) { s.ButtonAppearance().SetCaptionFont(f); }},
    {"ButtonAppearance.CaptionFont.Style", FileKind::kFontStyle, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.ButtonAppearance().CaptionFont(); }, [](S& s, const plat::TFont& f) { s.ButtonAppearance().SetCaptionFont(f); }},
    {"ButtonAppearance.CaptionFont.Size", FileKind::kFontSize, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.ButtonAppearance().CaptionFont(); }, [](S& s, const plat::TFont& f) { s.ButtonAppearance().SetCaptionFont(f); }},
    {"ButtonAppearance.CaptionFont.Name", FileKind::kFontName, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.ButtonAppearance().CaptionFont(); }, [](S& s, const plat::TFont& f) { s.ButtonAppearance().SetCaptionFont(f); }},
    {"Color.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.Color().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.Color().Color()); }, nullptr, nullptr},
    {"Color.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.Color().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.Color().ColorTo()); }, nullptr, nullptr},
    {"Color.Direction", FileKind::kDirection, [](S& s, std::int64_t v) { s.Color().SetDirection(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.Color().Direction()); }, nullptr, nullptr},
    {"Color.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.Color().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.Color().Steps()); }, nullptr, nullptr},
    {"Color.Mirror.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.Color().Mirror().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.Color().Mirror().Color()); }, nullptr, nullptr},
    {"Color.Mirror.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.Color().Mirror().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.Color().Mirror().ColorTo()); }, nullptr, nullptr},
    {"Color.Mirror.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.Color().Mirror().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.Color().Mirror().ColorMirror()); }, nullptr, nullptr},
    {"Color.Mirror.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.Color().Mirror().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.Color().Mirror().ColorMirrorTo()); }, nullptr, nullptr},
    {"DockColor.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.DockColor().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.DockColor().Color()); }, nullptr, nullptr},
    {"DockColor.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.DockColor().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.DockColor().ColorTo()); }, nullptr, nullptr},
    {"DockColor.Direction", FileKind::kDirection, [](S& s, std::int64_t v) { s.DockColor().SetDirection(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.DockColor().Direction()); }, nullptr, nullptr},
    {"DockColor.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.DockColor().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.DockColor().Steps()); }, nullptr, nullptr},
    {"Font.Color", FileKind::kFontColor, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.Font(); }, [](S& s, const plat::TFont& f) { s.SetFont(f); }},
    {"Font.Style", FileKind::kFontStyle, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.Font(); }, [](S& s, const plat::TFont& f) { s.SetFont(f); }},
    {"Font.Size", FileKind::kFontSize, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.Font(); }, [](S& s, const plat::TFont& f) { s.SetFont(f); }},
    {"Font.Name", FileKind::kFontName, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.Font(); }, [](S& s, const plat::TFont& f) { s.SetFont(f); }},
    {"DragGripStyle", FileKind::kGrip, [](S& s, std::int64_t v) { s.SetDragGripStyle(static_cast<TDragGripStyle>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.DragGripStyle()); }, nullptr, nullptr},
    {"RightHandleColor", FileKind::kColor, [](S& s, std::int64_t v) { s.SetRightHandleColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.RightHandleColor()); }, nullptr, nullptr},
    {"RightHandleColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.SetRightHandleColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.RightHandleColorHot()); }, nullptr, nullptr},
    {"RightHandleColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.SetRightHandleColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.RightHandleColorTo()); }, nullptr, nullptr},
    {"RightHandleColorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.SetRightHandleColorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.RightHandleColorHotTo()); }, nullptr, nullptr},
    {"RightHandleColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.SetRightHandleColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.RightHandleColorDown()); }, nullptr, nullptr},
    {"RightHandleColorDownTo", FileKind::kColor, [](S& s, std::int64_t v) { s.SetRightHandleColorDownTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.RightHandleColorDownTo()); }, nullptr, nullptr},
    {"FloatingWindowBorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.SetFloatingWindowBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.FloatingWindowBorderColor()); }, nullptr, nullptr},
    {"FloatingWindowBorderWidth", FileKind::kInteger, [](S& s, std::int64_t v) { s.SetFloatingWindowBorderWidth(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.FloatingWindowBorderWidth()); }, nullptr, nullptr},
    {"CaptionAppearance.CaptionColor", FileKind::kColor, [](S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionColor()); }, nullptr, nullptr},
    {"CaptionAppearance.CaptionColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionColorTo()); }, nullptr, nullptr},
    {"CaptionAppearance.CaptionTextColor", FileKind::kColor, [](S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionTextColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionTextColor()); }, nullptr, nullptr},
    {"CaptionAppearance.CaptionBorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionBorderColor()); }, nullptr, nullptr},
    {"CaptionAppearance.CaptionColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionColorHot()); }, nullptr, nullptr},
    {"CaptionAppearance.CaptionColorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionColorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionColorHotTo()); }, nullptr, nullptr},
    {"CaptionAppearance.CaptionTextColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionTextColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionTextColorHot()); }, nullptr, nullptr},
    {"CaptionAppearance.CaptionBorderColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionBorderColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionBorderColorHot()); }, nullptr, nullptr},
    {"BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.BorderColor()); }, nullptr, nullptr},
    {"BorderColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.BorderColorHot()); }, nullptr, nullptr},
    {"ColorHot.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.ColorHot().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ColorHot().Color()); }, nullptr, nullptr},
    {"ColorHot.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.ColorHot().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ColorHot().ColorTo()); }, nullptr, nullptr},
    {"ColorHot.Direction", FileKind::kDirection, [](S& s, std::int64_t v) { s.ColorHot().SetDirection(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ColorHot().Direction()); }, nullptr, nullptr},
    {"ColorHot.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.ColorHot().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ColorHot().Steps()); }, nullptr, nullptr},
    {"ColorHot.Mirror.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.ColorHot().Mirror().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ColorHot().Mirror().Color()); }, nullptr, nullptr},
    {"ColorHot.Mirror.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.ColorHot().Mirror().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ColorHot().Mirror().ColorTo()); }, nullptr, nullptr},
    {"ColorHot.Mirror.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.ColorHot().Mirror().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ColorHot().Mirror().ColorMirror()); }, nullptr, nullptr},
    {"ColorHot.Mirror.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.ColorHot().Mirror().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ColorHot().Mirror().ColorMirrorTo()); }, nullptr, nullptr},
    {"CaptionFont.Color", FileKind::kFontColor, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.CaptionFont(); }, [](S& s, const plat::TFont& f) { s.SetCaptionFont(f); }},
    {"CaptionFont.Style", FileKind::kFontStyle, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.CaptionFont(); }, [](S& s, const plat::TFont& f) { s.SetCaptionFont(f); }},
    {"CaptionFont.Size", FileKind::kFontSize, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.CaptionFont(); }, [](S& s, const plat::TFont& f) { s.SetCaptionFont(f); }},
    {"ContainerAppearance.LineColor", FileKind::kColor, [](S& s, std::int64_t v) { s.ContainerAppearance().SetLineColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.ContainerAppearance().LineColor()); }, nullptr, nullptr},
    {"ContainerAppearance.Line3D", FileKind::kBool, [](S& s, std::int64_t v) { s.ContainerAppearance().SetLine3D(v != 0); }, [](S& s) { return static_cast<std::int64_t>(s.ContainerAppearance().Line3D()); }, nullptr, nullptr},
    {"GlowButtonAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().BorderColor()); }, nullptr, nullptr},
    {"GlowButtonAppearance.BorderColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().BorderColorHot()); }, nullptr, nullptr},
    {"GlowButtonAppearance.BorderColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetBorderColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().BorderColorDown()); }, nullptr, nullptr},
    {"GlowButtonAppearance.BorderColorChecked", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetBorderColorChecked(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().BorderColorChecked()); }, nullptr, nullptr},
    {"GlowButtonAppearance.BorderColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetBorderColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().BorderColorDisabled()); }, nullptr, nullptr},
    {"GlowButtonAppearance.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().Color()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorChecked", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorChecked(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorChecked()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorCheckedTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorCheckedTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorCheckedTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorDisabled()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorDisabledTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorDisabledTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorDisabledTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorDown()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorDownTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorDownTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorDownTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorHot()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorHotTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirror()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirrorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorHot()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirrorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorHotTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirrorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorDown()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirrorDownTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorDownTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorDownTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirrorChecked", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorChecked(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorChecked()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirrorCheckedTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorCheckedTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorCheckedTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirrorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorDisabled()); }, nullptr, nullptr},
    {"GlowButtonAppearance.ColorMirrorDisabledTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorDisabledTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorDisabledTo()); }, nullptr, nullptr},
    {"GlowButtonAppearance.Gradient", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().Gradient()); }, nullptr, nullptr},
    {"GlowButtonAppearance.GradientMirror", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientMirror()); }, nullptr, nullptr},
    {"GlowButtonAppearance.GradientHot", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientHot(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientHot()); }, nullptr, nullptr},
    {"GlowButtonAppearance.GradientMirrorHot", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientMirrorHot(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientMirrorHot()); }, nullptr, nullptr},
    {"GlowButtonAppearance.GradientDown", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientDown(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientDown()); }, nullptr, nullptr},
    {"GlowButtonAppearance.GradientMirrorDown", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientMirrorDown(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientMirrorDown()); }, nullptr, nullptr},
    {"GlowButtonAppearance.GradientChecked", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientChecked(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientChecked()); }, nullptr, nullptr},
    {"GlowButtonAppearance.GradientMirrorChecked", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientMirrorChecked(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientMirrorChecked()); }, nullptr, nullptr},
    {"GlowButtonAppearance.GradientDisabled", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientDisabled(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientDisabled()); }, nullptr, nullptr},
    {"GlowButtonAppearance.GradientMirrorDisabled", FileKind::kGradient, [](S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientMirrorDisabled(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientMirrorDisabled()); }, nullptr, nullptr},
    {"PagerCaption.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.PagerCaption().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PagerCaption().BorderColor()); }, nullptr, nullptr},
    {"PagerCaption.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.PagerCaption().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PagerCaption().Color()); }, nullptr, nullptr},
    {"PagerCaption.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.PagerCaption().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PagerCaption().ColorTo()); }, nullptr, nullptr},
    {"PagerCaption.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.PagerCaption().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PagerCaption().ColorMirror()); }, nullptr, nullptr},
    {"PagerCaption.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.PagerCaption().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PagerCaption().ColorMirrorTo()); }, nullptr, nullptr},
    {"PagerCaption.Gradient", FileKind::kGradient, [](S& s, std::int64_t v) { s.PagerCaption().SetGradient(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PagerCaption().Gradient()); }, nullptr, nullptr},
    {"PagerCaption.GradientMirror", FileKind::kGradient, [](S& s, std::int64_t v) { s.PagerCaption().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PagerCaption().GradientMirror()); }, nullptr, nullptr},
    {"PagerCaption.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.PagerCaption().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PagerCaption().Steps()); }, nullptr, nullptr},
    {"PagerCaption.TextColor", FileKind::kColor, [](S& s, std::int64_t v) { s.PagerCaption().SetTextColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PagerCaption().TextColor()); }, nullptr, nullptr},
    {"PagerCaption.Font.Color", FileKind::kFontColor, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.PagerCaption().Font(); }, [](S& s, const plat::TFont& f) { s.PagerCaption().SetFont(f); }},
    {"PagerCaption.Font.Style", FileKind::kFontStyle, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.PagerCaption().Font(); }, [](S& s, const plat::TFont& f) { s.PagerCaption().SetFont(f); }},
    {"PagerCaption.Font.Size", FileKind::kFontSize, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.PagerCaption().Font(); }, [](S& s, const plat::TFont& f) { s.PagerCaption().SetFont(f); }},
    {"PagerCaption.Font.Name", FileKind::kFontName, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.PagerCaption().Font(); }, [](S& s, const plat::TFont& f) { s.PagerCaption().SetFont(f); }},
    {"TabAppearance.BackGround.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().BackGround().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BackGround().Color()); }, nullptr, nullptr},
    {"TabAppearance.BackGround.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().BackGround().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BackGround().ColorTo()); }, nullptr, nullptr},
    {"TabAppearance.BackGround.Direction", FileKind::kDirection, [](S& s, std::int64_t v) { s.TabAppearance().BackGround().SetDirection(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BackGround().Direction()); }, nullptr, nullptr},
    {"TabAppearance.BackGround.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.TabAppearance().BackGround().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BackGround().Steps()); }, nullptr, nullptr},
    {"TabAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColor()); }, nullptr, nullptr},
    {"TabAppearance.BorderColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColorHot()); }, nullptr, nullptr},
    {"TabAppearance.BorderColorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetBorderColorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColorSelected()); }, nullptr, nullptr},
    {"TabAppearance.BorderColorSelectedHot", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetBorderColorSelectedHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColorSelectedHot()); }, nullptr, nullptr},
    {"TabAppearance.BorderColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetBorderColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColorDown()); }, nullptr, nullptr},
    {"TabAppearance.BorderColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetBorderColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColorDisabled()); }, nullptr, nullptr},
    {"TabAppearance.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().Color()); }, nullptr, nullptr},
    {"TabAppearance.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorTo()); }, nullptr, nullptr},
    {"TabAppearance.ColorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorSelected()); }, nullptr, nullptr},
    {"TabAppearance.ColorSelectedTo", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorSelectedTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorSelectedTo()); }, nullptr, nullptr},
    {"TabAppearance.ColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorDisabled()); }, nullptr, nullptr},
    {"TabAppearance.ColorDisabledTo", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorDisabledTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorDisabledTo()); }, nullptr, nullptr},
    {"TabAppearance.ColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorHot()); }, nullptr, nullptr},
    {"TabAppearance.ColorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorHotTo()); }, nullptr, nullptr},
    {"TabAppearance.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirror()); }, nullptr, nullptr},
    {"TabAppearance.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorTo()); }, nullptr, nullptr},
    {"TabAppearance.ColorMirrorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorHot()); }, nullptr, nullptr},
    {"TabAppearance.ColorMirrorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorHotTo()); }, nullptr, nullptr},
    {"TabAppearance.ColorMirrorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorSelected()); }, nullptr, nullptr},
    {"TabAppearance.ColorMirrorSelectedTo", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorSelectedTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorSelectedTo()); }, nullptr, nullptr},
    {"TabAppearance.ColorMirrorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorDisabled()); }, nullptr, nullptr},
    {"TabAppearance.ColorMirrorDisabledTo", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorDisabledTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorDisabledTo()); }, nullptr, nullptr},
    {"TabAppearance.Font.Color", FileKind::kFontColor, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.TabAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.TabAppearance().SetFont(f); }},
    {"TabAppearance.Font.Style", FileKind::kFontStyle, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.TabAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.TabAppearance().SetFont(f); }},
    {"TabAppearance.Font.Size", FileKind::kFontSize, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.TabAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.TabAppearance().SetFont(f); }},
    {"TabAppearance.Font.Name", FileKind::kFontName, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.TabAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.TabAppearance().SetFont(f); }},
    {"TabAppearance.Gradient", FileKind::kGradient, [](S& s, std::int64_t v) { s.TabAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().Gradient()); }, nullptr, nullptr},
    {"TabAppearance.GradientMirror", FileKind::kGradient, [](S& s, std::int64_t v) { s.TabAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientMirror()); }, nullptr, nullptr},
    {"TabAppearance.GradientHot", FileKind::kGradient, [](S& s, std::int64_t v) { s.TabAppearance().SetGradientHot(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientHot()); }, nullptr, nullptr},
    {"TabAppearance.GradientMirrorHot", FileKind::kGradient, [](S& s, std::int64_t v) { s.TabAppearance().SetGradientMirrorHot(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientMirrorHot()); }, nullptr, nullptr},
    {"TabAppearance.GradientSelected", FileKind::kGradient, [](S& s, std::int64_t v) { s.TabAppearance().SetGradientSelected(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientSelected()); }, nullptr, nullptr},
    {"TabAppearance.GradientMirrorSelected", FileKind::kGradient, [](S& s, std::int64_t v) { s.TabAppearance().SetGradientMirrorSelected(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientMirrorSelected()); }, nullptr, nullptr},
    {"TabAppearance.GradientDisabled", FileKind::kGradient, [](S& s, std::int64_t v) { s.TabAppearance().SetGradientDisabled(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientDisabled()); }, nullptr, nullptr},
    {"TabAppearance.GradientMirrorDisabled", FileKind::kGradient, [](S& s, std::int64_t v) { s.TabAppearance().SetGradientMirrorDisabled(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientMirrorDisabled()); }, nullptr, nullptr},
    {"TabAppearance.TextColor", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetTextColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().TextColor()); }, nullptr, nullptr},
    {"TabAppearance.TextColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetTextColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().TextColorHot()); }, nullptr, nullptr},
    {"TabAppearance.TextColorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetTextColorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().TextColorSelected()); }, nullptr, nullptr},
    {"TabAppearance.TextColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetTextColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().TextColorDisabled()); }, nullptr, nullptr},
    {"TabAppearance.ShadowColor", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetShadowColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().ShadowColor()); }, nullptr, nullptr},
    {"TabAppearance.HighLightColor", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetHighLightColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColor()); }, nullptr, nullptr},
    {"TabAppearance.HighLightColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetHighLightColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColorHot()); }, nullptr, nullptr},
    {"TabAppearance.HighLightColorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetHighLightColorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColorSelected()); }, nullptr, nullptr},
    {"TabAppearance.HighLightColorSelectedHot", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetHighLightColorSelectedHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColorSelectedHot()); }, nullptr, nullptr},
    {"TabAppearance.HighLightColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.TabAppearance().SetHighLightColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColorDown()); }, nullptr, nullptr},
    {"PageAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.PageAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PageAppearance().BorderColor()); }, nullptr, nullptr},
    {"PageAppearance.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.PageAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PageAppearance().Color()); }, nullptr, nullptr},
    {"PageAppearance.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.PageAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PageAppearance().ColorTo()); }, nullptr, nullptr},
    {"PageAppearance.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.PageAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PageAppearance().ColorMirror()); }, nullptr, nullptr},
    {"PageAppearance.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.PageAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PageAppearance().ColorMirrorTo()); }, nullptr, nullptr},
    {"PageAppearance.ShadowColor", FileKind::kColor, [](S& s, std::int64_t v) { s.PageAppearance().SetShadowColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PageAppearance().ShadowColor()); }, nullptr, nullptr},
    {"PageAppearance.Gradient", FileKind::kGradient, [](S& s, std::int64_t v) { s.PageAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PageAppearance().Gradient()); }, nullptr, nullptr},
    {"PageAppearance.GradientMirror", FileKind::kGradient, [](S& s, std::int64_t v) { s.PageAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PageAppearance().GradientMirror()); }, nullptr, nullptr},
    {"PageAppearance.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.PageAppearance().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.PageAppearance().Steps()); }, nullptr, nullptr},
    {"GroupAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().BorderColor()); }, nullptr, nullptr},
    {"GroupAppearance.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().Color()); }, nullptr, nullptr},
    {"GroupAppearance.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ColorTo()); }, nullptr, nullptr},
    {"GroupAppearance.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ColorMirror()); }, nullptr, nullptr},
    {"GroupAppearance.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ColorMirrorTo()); }, nullptr, nullptr},
    {"GroupAppearance.Font.Color", FileKind::kFontColor, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.GroupAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.GroupAppearance().SetFont(f); }},
    {"GroupAppearance.Font.Style", FileKind::kFontStyle, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.GroupAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.GroupAppearance().SetFont(f); }},
    {"GroupAppearance.Font.Size", FileKind::kFontSize, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.GroupAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.GroupAppearance().SetFont(f); }},
    {"GroupAppearance.Font.Name", FileKind::kFontName, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.GroupAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.GroupAppearance().SetFont(f); }},
    {"GroupAppearance.Gradient", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().Gradient()); }, nullptr, nullptr},
    {"GroupAppearance.GradientMirror", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().GradientMirror()); }, nullptr, nullptr},
    {"GroupAppearance.TextColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().SetTextColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TextColor()); }, nullptr, nullptr},
    {"GroupAppearance.CaptionAppearance.CaptionColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionColor()); }, nullptr, nullptr},
    {"GroupAppearance.CaptionAppearance.CaptionColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionColorTo()); }, nullptr, nullptr},
    {"GroupAppearance.CaptionAppearance.CaptionTextColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionTextColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionTextColor()); }, nullptr, nullptr},
    {"GroupAppearance.CaptionAppearance.CaptionBorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionBorderColor()); }, nullptr, nullptr},
    {"GroupAppearance.CaptionAppearance.CaptionColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionColorHot()); }, nullptr, nullptr},
    {"GroupAppearance.CaptionAppearance.CaptionColorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionColorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionColorHotTo()); }, nullptr, nullptr},
    {"GroupAppearance.CaptionAppearance.CaptionTextColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionTextColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionTextColorHot()); }, nullptr, nullptr},
    {"GroupAppearance.CaptionAppearance.CaptionBorderColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionBorderColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionBorderColorHot()); }, nullptr, nullptr},
    {"GroupAppearance.PageAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().BorderColor()); }, nullptr, nullptr},
    {"GroupAppearance.PageAppearance.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().Color()); }, nullptr, nullptr},
    {"GroupAppearance.PageAppearance.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().ColorTo()); }, nullptr, nullptr},
    {"GroupAppearance.PageAppearance.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().ColorMirror()); }, nullptr, nullptr},
    {"GroupAppearance.PageAppearance.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().ColorMirrorTo()); }, nullptr, nullptr},
    {"GroupAppearance.PageAppearance.Gradient", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().Gradient()); }, nullptr, nullptr},
    {"GroupAppearance.PageAppearance.GradientMirror", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().GradientMirror()); }, nullptr, nullptr},
    {"GroupAppearance.PageAppearance.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().Steps()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColor()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.BorderColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColorHot()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.BorderColorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColorSelected()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.BorderColorSelectedHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColorSelectedHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColorSelectedHot()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.BorderColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColorDown()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.BorderColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColorDisabled()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().Color()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorTo()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorSelected()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorSelectedTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorSelectedTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorSelectedTo()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorDisabled()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorDisabledTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorDisabledTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorDisabledTo()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorHot()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorHotTo()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirror()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorTo()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorMirrorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorHot()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorMirrorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorHotTo()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorMirrorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorSelected()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorMirrorSelectedTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorSelectedTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorSelectedTo()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorMirrorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorDisabled()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ColorMirrorDisabledTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorDisabledTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorDisabledTo()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.Font.Color", FileKind::kFontColor, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.GroupAppearance().TabAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.GroupAppearance().TabAppearance().SetFont(f); }},
    {"GroupAppearance.TabAppearance.Font.Style", FileKind::kFontStyle, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.GroupAppearance().TabAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.GroupAppearance().TabAppearance().SetFont(f); }},
    {"GroupAppearance.TabAppearance.Font.Size", FileKind::kFontSize, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.GroupAppearance().TabAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.GroupAppearance().TabAppearance().SetFont(f); }},
    {"GroupAppearance.TabAppearance.Font.Name", FileKind::kFontName, nullptr, nullptr, [](S& s) -> const plat::TFont& { return s.GroupAppearance().TabAppearance().Font(); }, [](S& s, const plat::TFont& f) { s.GroupAppearance().TabAppearance().SetFont(f); }},
    {"GroupAppearance.TabAppearance.Gradient", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().Gradient()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.GradientMirror", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().GradientMirror()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.GradientHot", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradientHot(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().GradientHot()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.GradientMirrorHot", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradientMirrorHot(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().GradientMirrorHot()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.GradientSelected", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradientSelected(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().GradientSelected()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.GradientMirrorSelected", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradientMirrorSelected(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().GradientMirrorSelected()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.GradientDisabled", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradientDisabled(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().GradientDisabled()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.GradientMirrorDisabled", FileKind::kGradient, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradientMirrorDisabled(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().GradientMirrorDisabled()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.TextColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetTextColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().TextColor()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.TextColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetTextColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().TextColorHot()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.TextColorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetTextColorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().TextColorSelected()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.TextColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetTextColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().TextColorDisabled()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.ShadowColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetShadowColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ShadowColor()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.HighLightColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColor()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.HighLightColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColorHot()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.HighLightColorSelected", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColorSelected(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColorSelected()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.HighLightColorSelectedHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColorSelectedHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColorSelectedHot()); }, nullptr, nullptr},
    {"GroupAppearance.TabAppearance.HighLightColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColorDown()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().BorderColor()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.BorderColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().BorderColorHot()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.Color.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().Color().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().Color().Color()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.Color.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().Color().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().Color().ColorTo()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.Color.Direction", FileKind::kDirection, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().Color().SetDirection(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().Color().Direction()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.Color.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().Color().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().Color().Steps()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.ColorHot.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().ColorHot().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().ColorHot().Color()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().ColorHot().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().ColorHot().ColorTo()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.ColorHot.Direction", FileKind::kDirection, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().ColorHot().SetDirection(static_cast<TGradientDirection>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().ColorHot().Direction()); }, nullptr, nullptr},
    {"GroupAppearance.ToolBarAppearance.ColorHot.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().ColorHot().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().ColorHot().Steps()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().BorderColor()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.BorderColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().BorderColorHot()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.BorderColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetBorderColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().BorderColorDown()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.BorderColorChecked", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetBorderColorChecked(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().BorderColorChecked()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.BorderColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetBorderColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().BorderColorDisabled()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().Color()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorChecked", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorChecked(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorChecked()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorCheckedTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorCheckedTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorCheckedTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorDisabled()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorDisabledTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorDisabledTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorDisabledTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorDown()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorDownTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorDownTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorDownTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorHot()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorHotTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirror", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirror()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirrorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirrorHot", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorHot(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorHot()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirrorHotTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorHotTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorHotTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirrorDown", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorDown(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorDown()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirrorDownTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorDownTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorDownTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirrorChecked", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorChecked(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorChecked()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirrorCheckedTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorCheckedTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorCheckedTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirrorDisabled", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorDisabled(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorDisabled()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.ColorMirrorDisabledTo", FileKind::kColor, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorDisabledTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorDisabledTo()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.Gradient", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().Gradient()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.GradientMirror", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientMirror()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.GradientHot", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientHot(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientHot()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.GradientMirrorHot", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientMirrorHot(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientMirrorHot()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.GradientDown", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientDown(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientDown()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.GradientMirrorDown", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientMirrorDown(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientMirrorDown()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.GradientChecked", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientChecked(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientChecked()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.GradientMirrorChecked", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientMirrorChecked(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientMirrorChecked()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.GradientDisabled", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientDisabled(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientDisabled()); }, nullptr, nullptr},
    {"CompactGlowButtonAppearance.GradientMirrorDisabled", FileKind::kGradient, [](S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientMirrorDisabled(static_cast<TGDIPGradient>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientMirrorDisabled()); }, nullptr, nullptr},
    {"QATAppearance.BorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.QATAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.QATAppearance().BorderColor()); }, nullptr, nullptr},
    {"QATAppearance.Color", FileKind::kColor, [](S& s, std::int64_t v) { s.QATAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.QATAppearance().Color()); }, nullptr, nullptr},
    {"QATAppearance.ColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.QATAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.QATAppearance().ColorTo()); }, nullptr, nullptr},
    {"QATAppearance.FullSizeBorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.QATAppearance().SetFullSizeBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.QATAppearance().FullSizeBorderColor()); }, nullptr, nullptr},
    {"QATAppearance.FullSizeColor", FileKind::kColor, [](S& s, std::int64_t v) { s.QATAppearance().SetFullSizeColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.QATAppearance().FullSizeColor()); }, nullptr, nullptr},
    {"QATAppearance.FullSizeColorTo", FileKind::kColor, [](S& s, std::int64_t v) { s.QATAppearance().SetFullSizeColorTo(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.QATAppearance().FullSizeColorTo()); }, nullptr, nullptr},
    {"QATAppearance.Steps", FileKind::kInteger, [](S& s, std::int64_t v) { s.QATAppearance().SetSteps(static_cast<int>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.QATAppearance().Steps()); }, nullptr, nullptr},
    {"FormBorderColor", FileKind::kColor, [](S& s, std::int64_t v) { s.SetFormBorderColor(static_cast<plat::TColor>(v)); }, [](S& s) { return static_cast<std::int64_t>(s.FormBorderColor()); }, nullptr, nullptr},
};
// clang-format on

constexpr int kKeyCount = static_cast<int>(std::size(kFileKeys));

// Indexed by look; every look is written under its own name.
const char* const kLookNames[] = { "bsOffice2003Blue", "bsOffice2003Silver", "bsOffice2003Olive",
    "bsOffice2003Classic", "bsOffice2007Luna", "bsOffice2007Obsidian", "bsWindowsXP", "bsWhidbey", "bsCustom",
    "bsOffice2007Silver", "bsOfficeXP", "bsWindowsVista", "bsWindows7", "bsTerminal", "bsOffice2010Blue",
    "bsOffice2010Silver", "bsOffice2010Black", "bsWindows8", "bsOffice2013White", "bsOffice2013LightGray",
    "bsOffice2013Gray", "bsWindows10", "bsOffice2016White", "bsOffice2016Gray", "bsOffice2016Black" };

// Indexed by the number of a TGDIPGradient: FormLine looks the name up by that number and
// ParseLine casts the found index back, so "ggDiagonalForward" stands for 2. The order must follow
// the enumeration, or names and gradients no longer agree in either direction.
const char* const kGradientNames[] = { "ggRadial", "ggVertical", "ggDiagonalForward", "ggDiagonalBackward" };
// Indexed by the number of a TDragGripStyle under the same rule, so "dsDots" is 0 and "dsNone" is
// 4. A new grip style needs its name here before a styler that uses it can be saved.
const char* const kGripNames[] = { "dsDots", "dsSingleLine", "dsDoubleLine", "dsFlatDots", "dsNone" };
// Indexed by the number of a TFontStyle. The index is also the bit position in the mask that
// ParseLine builds, so "fsUnderline" at index 2 becomes the value 4. The loops over font styles
// run to 4 and have to grow along with this table.
const char* const kFontStyleNames[] = { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" };

// Compares two texts without regard to the case of the letters A to Z, so "GGRADIAL" equals
// "ggRadial". Other bytes, accented letters in the 8-bit code page among them, must match exactly.
bool SameText(std::string_view a, std::string_view b)
{
    // Folds by plain arithmetic instead of the C library's tolower, so the result does not depend
    // on the locale in force, and a negative char is passed through without trouble.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The size test has to come first: std::equal gets only the start of the second text and would
    // read past its end if that text were shorter. The exact comparison then settles the usual
    // case, names as SaveToFile wrote them, without folding a letter.
    return a.size() == b.size() && (a == b || std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
        // Both sides are folded, so it does not matter which of the two holds the capitals.
        return lower(x) == lower(y);
    }));
}

// Finds a text in one of the name tables and returns its index, which callers cast to the matching
// enumeration. The array is taken by reference so that its length N comes from the table itself; a
// name added to a table is searched with no change here.
template <std::size_t N> int IndexOfName(const char* const (&names)[N], std::string_view text)
{
    // Runs from the front, so the lowest index would win if a table held the same name twice.
    for (std::size_t i = 0; i < N; ++i)
        if (SameText(names[i], text))
            return static_cast<int>(i);
    // Not found. Callers must test for this before casting: ParseLine leaves such a gradient or
    // grip unapplied, skips such a font style, and LoadFromFile keeps the current look.
    return -1;
}

// Used only for font style lines, where the whole rest of the line, commas included, is the value.
// It does not look at the name before the equals sign. For "Font.Style=fsBold,fsItalic" it gives
// "fsBold,fsItalic".
std::string ValueAfterEquals(const std::string& Line)
{
    // The first equals sign counts, so further ones stay in the value.
    const auto at = Line.find('=');
    // A line without an equals sign, an empty one included, gives an empty value, which ParseLine
    // then reads as a font with no styles.
    return at == std::string::npos ? std::string() : Line.substr(at + 1);
}

// Puts one "Key=Value" item into comma-text form, the form that ParseLine undoes with
// SetCommaText. A face name with a blank, as in "Font.Name=Segoe UI", comes out in double quotes
// and so stays one part on loading, where the blank would otherwise cut it.
std::string SingleCommaText(const std::string& Item)
{
    // A list of one item is made just for its quoting rules, so writing and reading share one
    // implementation of them.
    TStringList list;
    list.Add(Item);
    // With a single item there is no separating comma; the result is the item itself, quoted if it
    // needs to be.
    return list.CommaText();
}

// The common exit for a value that cannot be used. The parsing functions do not know which line
// they are on, so the message has no number here; LoadFromFile catches the exception and throws a
// new one that names the line. Marked noreturn so that callers need no return after it.
[[noreturn]] void Corrupt()
{
    // This text does not reach the caller of LoadFromFile, which replaces it with its own message.
    throw Exception("Corrupt file");
}

// Decimal or "$" hexadecimal, within 32 bits.
std::int64_t ParseInteger(const std::string& Text)
{
    // Wider than 32 bits so that the full unsigned range up to 0xFFFFFFFF fits, and so that a
    // number just beyond it can be recognised as too large and not wrap around.
    std::int64_t value = 0;
    // Works on the raw character range, since std::from_chars takes pointers. Moving first past a
    // sign or "$" shortens the text without copying it.
    const char* first = Text.data();
    // One past the last character. It serves as the limit for each step and, at the end, as the
    // proof that the whole text was used.
    const char* last = Text.data() + Text.size();
    // The sign is remembered apart from the digits because it may stand before a "$": "-$10" gives
    // 16 first and then -16.
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a plus sign or a "$"
    // between sign and digits. The first test keeps an empty text from being read. One expression
    // both compares the character and steps past it, so a plus sign is skipped too and leaves
    // negative false.
    if (first != last && (*first == '-' || *first == '+'))
        negative = *first++ == '-';
    // Decimal unless a "$" follows. Only "$" marks hexadecimal, so "0x10" stops at the x and is
    // refused.
    int base = 10;
    // Checked after the sign, hence "-$10" is a number and "$" must come directly before the
    // digits. The test against last covers a text that is only a sign.
    if (first != last && *first == '$') {
        // With base 16, std::from_chars takes the digits A to F in either case and expects no
        // prefix, which is why the "$" is stepped over next.
        base = 16;
        ++first;
    }
    // Does not throw and does not skip blanks. It stops at the first character that is no digit of
    // the base, so success alone does not mean that the whole text was a number.
    const auto [end, error] = std::from_chars(first, last, value, base);
    // Refuses a text with no digits, such as "" or "$"; a number too large for 64 bits, reported
    // through error; trailing characters, as in "12x", where end stops at the x; and a number
    // above 0xFFFFFFFF. So "$FFFFFFFF" passes as 4294967295 and "4294967296" does not.
    if (first == last || error != std::errc() || end != last || value > 0xFFFFFFFFLL)
        Corrupt();
    // The limit above was tested on the number before its sign, so a negative result can go as low
    // as -4294967295. Callers narrow the range further: ParseColor for colours, ParseLine for
    // integers and font sizes.
    return negative ? -value : value;
}

// What one line of the file says, held apart from the styler. LoadFromFile collects one for each
// key and applies them only after the last line has parsed, so a bad line leaves the styler
// untouched.
struct ParsedValue {
    // False means that the line gives nothing to set, as with an unknown gradient name or an empty
    // font name. ApplyValue then returns at once and the styler keeps its value, which differs
    // from a corrupt line, where parsing throws.
    bool apply = false;
    // The value in the form the kind calls for: a colour, an integer, 0 or 1, an enumeration's
    // number, or for font styles a mask with bit i set for style i. Unused for a font name.
    std::int64_t number = 0;
    // The face name in UTF-8, filled only for a font name line.
    std::string text;
};

// Turns the text of a colour into its number. The first character decides between number and name,
// so "$FF" is 255 and goes straight to ParseInteger, while a text such as "clNone" is looked up
// first. Text that fits neither ends in Corrupt.
std::int64_t ParseColor(const std::string& Text)
{
    // The empty text must be sorted out before Text[0] is looked at. The cast to unsigned char is
    // needed because std::isdigit is undefined for negative values, which an 8-bit character above
    // 127 can give when char is signed.
    const bool number = !Text.empty()
        && (Text[0] == '$' || Text[0] == '-' || Text[0] == '+'
            || std::isdigit(static_cast<unsigned char>(Text[0])));
    // A name is looked up only when the text cannot be a number. If the lookup finds nothing,
    // control falls through to ParseInteger, which refuses the text, so an unknown name needs no
    // error branch of its own.
    if (!number)
        if (auto named = IdentToColor(Text))
            return static_cast<std::int64_t>(*named);
    // The path for numbers and also for names that were not found. The upper limit of 0xFFFFFFFF
    // is already enforced there.
    const std::int64_t v = ParseInteger(Text);
    // ParseInteger limits the digits and not the signed result, so "-4294967295" would get through
    // it. The lowest 32-bit signed number is the bound here, and a smaller one is refused before
    // the cast to TColor could change it.
    if (v < -0x80000000LL)
        Corrupt();
    // The trip through TColor brings the number into the form that get returns for a colour.
    // "$FFFFFFFF" is thus stored as the TColor with those bits and not as a bare 64-bit number.
    return static_cast<std::int64_t>(static_cast<TColor>(v));
}

// Reads one line against the key expected at its place and changes nothing in the styler. It
// returns a value to apply, returns one marked not to be applied, or throws. A line that does not
// carry the key's name leaves the value empty: colours, integers and font sizes then throw,
// gradients, grips and font names are passed over, a bool reads as false and a direction as
// vertical.
ParsedValue ParseLine(const FileKey& key, const std::string& line, bool last)
{
    // Starts as "do not apply" with number 0, so each path that yields a value has to set apply
    // itself.
    ParsedValue out;
    // Handled first and apart from the rest, because splitting the whole line at commas would turn
    // "Font.Style=fsBold,fsItalic" into the parts "Font.Style=fsBold" and "fsItalic" and lose the
    // second style.
    if (key.kind == FileKind::kFontStyle) {
        // Receives the style names, one in each item.
        TStringList parts;
        // Only the text after the equals sign is split. The key's name is not compared in this
        // branch, so the place of the line alone ties it to its font.
        parts.SetCommaText(ValueAfterEquals(line));
        // A set, so a style named twice counts once.
        TFontStyles styles;
        // Unknown words in the list are skipped and the known ones still count: "fsBold,other"
        // gives bold. The cast is allowed only after the test for -1.
        for (int i = 0; i < parts.Count(); ++i)
            if (const int at = IndexOfName(kFontStyleNames, parts[i]); at >= 0)
                styles.Include(static_cast<TFontStyle>(at));
        // Packs the set into the number field, one bit for each style: bold and underline give 1 +
        // 4 = 5. ApplyValue unpacks the mask with the same loop, so both must cover the same
        // styles.
        for (int i = 0; i < 4; ++i)
            if (styles.Contains(static_cast<TFontStyle>(i)))
                out.number |= 1 << i;
        // Also set when no style was found. An empty list is a real value, a plain font, and must
        // clear the styles that the look has just set.
        out.apply = true;
        // Leaves before the code below, which would look for the key's name and split at commas.
        return out;
    }
    // Most lines are one bare part; only quotes, commas, blanks and control characters split.
    const bool bare = !line.empty() && std::none_of(line.begin(), line.end(), [](char c) {
        // The cast matters for 8-bit text. Where char is signed, a byte such as 0xE9 is negative
        // and would count as a control character without it, sending an accented name through the
        // splitting path.
        return c == '"' || c == ',' || static_cast<unsigned char>(c) <= ' ';
    });
    // Stays empty when no part of the line carries the expected name. The switch below then meets
    // the empty text, and each kind decides what that means.
    std::string value;
    // Tests one part against the key and, on a match, stores the text after its equals sign in
    // value. It captures by reference, so its effect is on the local variable above and its result
    // only says whether to stop looking.
    const auto takes = [&](std::string_view part) {
        // The first equals sign divides name from value, so a value may contain more of them. For
        // "Color.Steps=64" it is at 11, the name is "Color.Steps" and the value "64".
        const auto eq = part.find('=');
        // When there is no equals sign, eq is npos and substr gives the whole part, so a bare name
        // still counts as a match.
        if (!SameText(part.substr(0, eq), key.name))
            return false;
        // Copies the text out. The part may belong to a list that ends with its block, while value
        // is used after it. A name without an equals sign gives an empty value.
        value = eq == std::string_view::npos ? std::string() : std::string(part.substr(eq + 1));
        // Tells the search loop to stop, so the first matching part wins.
        return true;
    };
    // A shortcut for speed: a line with nothing that could split it is its own single part, and no
    // string list is needed for it. An empty line is not bare, as it has to reach the check on the
    // last line below.
    if (bare) {
        // The result is not needed here. If the name does not match, value is still empty and the
        // switch treats it as a missing value.
        takes(line);
    } else {
        // Undoes the quoting of SingleCommaText. A line "Font.Name=Segoe UI" in double quotes
        // comes back as one part without them.
        TStringList parts;
        // Unquoted blanks and commas divide the line, so extra words beside the key's own part do
        // no harm as long as one part carries the name.
        parts.SetCommaText(line);
        // Only the last key may lack its line. The result keeps number 0, and because it is marked
        // to be applied, FormBorderColor is set to colour 0. A file that ends still earlier is
        // refused at the latest on QATAppearance.Steps, the key before it, since an empty text is
        // no integer.
        if (last && parts.Count() == 0) {
            out.apply = true; // a file that ends after the last but one line
            return out;
        }
        // The body is empty because takes does the work in the condition. The loop ends at the
        // first part that carries the name or after the last one, and in that case value stays
        // empty.
        for (int i = 0; i < parts.Count() && !takes(parts[i]); ++i) { }
    }
    // A view of the name, made for the ends_with test on integers below.
    const std::string_view name(key.name);
    // From here on value holds the text to read. Each branch either leaves a number in out and
    // breaks to the common decision on apply, or returns on its own.
    switch (key.kind) {
    case FileKind::kColor:
    case FileKind::kFontColor:
        // Throws for an empty or unknown text. A colour is not limited further, since each 32-bit
        // pattern can be one.
        out.number = ParseColor(value);
        break;
    // The braces are needed because limit is declared inside the case; without them later labels
    // would jump past its initialisation.
    case FileKind::kInteger: {
        // Accepts "$" hexadecimal as well, although FormLine writes decimal, so "$40" reads as 64.
        out.number = ParseInteger(value);
        // Gradient steps may go to 4096 and other integers to 100. An integer key added under
        // another ending falls under the limit of 100.
        const std::int64_t limit = name.ends_with(".Steps") ? 4096 : 100;
        // Both ends are checked here because the setter casts to int without a test. A number out
        // of range is refused and not cut to the limit: "Color.Steps=5000" stops the load.
        if (out.number < 0 || out.number > limit)
            Corrupt();
        // The number is within 0 to 4096 at this point, so the common test for a negative number
        // below lets it through.
        break;
    }
    case FileKind::kFontSize:
        // Parsed like an integer, but with its own range, as a font size may be negative.
        out.number = ParseInteger(value);
        // Zero is refused along with sizes beyond 1000 in either direction. The range also makes
        // the later cast to int in ApplyValue lossless.
        if (out.number == 0 || out.number < -1000 || out.number > 1000)
            Corrupt();
        break;
    case FileKind::kDirection:
        // Only a match with "gdHorizontal" is tested. Text that is empty or different gives
        // vertical, so this kind yields a value in each case and neither throws nor is passed
        // over.
        out.number
            = static_cast<std::int64_t>(SameText(value, "gdHorizontal") ? TGradientDirection::gdHorizontal
                                                                        : TGradientDirection::gdVertical);
        break;
    case FileKind::kGradient:
        // Gives -1 for an unknown name, which the test after the switch turns into "do not apply".
        out.number = IndexOfName(kGradientNames, value);
        break;
    case FileKind::kGrip:
        // An unknown grip name gives -1 as well and is passed over in the same way.
        out.number = IndexOfName(kGripNames, value);
        break;
    case FileKind::kBool:
        // FormLine writes "True" and "False". Here only the first is recognised, in any letter
        // case, and the rest, "1" and "yes" included, counts as 0.
        out.number = SameText(value, "True") ? 1 : 0;
        break;
    case FileKind::kFontName:
        // The file is 8-bit text while fonts carry UTF-8 names, so the conversion happens here,
        // once, and ApplyValue can use the text as it is.
        out.text = AnsiToUtf8(value);
        // SaveToFile writes an empty line for a font without a name. Such a line yields no text
        // here and leaves the font's name alone, so the two ends agree.
        out.apply = !out.text.empty();
        // Returns at once, because the test after the switch looks at the number, which says
        // nothing about a name.
        return out;
    // Font styles were dealt with at the top and do not get this far. The label is here so that
    // the switch names each kind, which lets a compiler point out one that is added later and
    // forgotten.
    case FileKind::kFontStyle:
        break;
    }
    // For most kinds a negative number means that a name was not found, and the value is then left
    // alone. Colours and font sizes are exempt: for them a negative number is a value like others,
    // and bad text has already thrown.
    out.apply = out.number >= 0 || key.kind == FileKind::kColor || key.kind == FileKind::kFontColor
        || key.kind == FileKind::kFontSize;
    // With apply false the result still takes its place in the list of values, so that index i
    // keeps matching key i.
    return out;
}

// Builds the line for one key from the styler's current value, without the line ending. What it
// writes is what ParseLine can read back for the same kind, so the two switches have to change
// together. It returns an empty string for a font without a name and throws for a font name that
// the 8-bit code page cannot hold.
std::string FormLine(S& styler, const FileKey& key)
{
    // A std::string, because the key's name is a plain char pointer and the plus signs below need
    // a string on one side.
    const std::string name(key.name);
    // Each case returns or throws, so no case runs into the next.
    switch (key.kind) {
    case FileKind::kColor:
        // get returns a widened number, and the cast brings it back to a TColor for ColorToString.
        // ParseColor reads both colour names and numbers, so either form can come back.
        return name + "=" + ColorToString(static_cast<TColor>(key.get(styler)));
    case FileKind::kFontColor:
        // The colour is taken from the font itself, since get is null on a font row.
        return name + "=" + ColorToString(key.font(styler).Color());
    case FileKind::kInteger:
        // Written in plain decimal. The range is not tested on saving, so an integer outside
        // ParseLine's limits would be written and then refused on loading.
        return name + "=" + std::to_string(key.get(styler));
    case FileKind::kDirection:
        // The same two-way choice as in ParseLine: whatever is not horizontal is written as
        // vertical.
        return name + "="
            + (static_cast<TGradientDirection>(key.get(styler)) == TGradientDirection::gdHorizontal
                    ? "gdHorizontal"
                    : "gdVertical");
    case FileKind::kGradient:
        // The number is used directly as an index, so it must be that of a named gradient, 0 to 3.
        // The table's order decides which name is written: 1 gives "ggVertical".
        return name + "=" + kGradientNames[key.get(styler)];
    case FileKind::kGrip:
        // Indexed in the same way, with the five grip names 0 to 4.
        return name + "=" + kGripNames[key.get(styler)];
    case FileKind::kBool:
        // Goes through the comma-text form. The keys and the two words contain no blank, comma or
        // quote, so the line needs no quotes and reads, for example, "AutoThemeAdapt=True".
        return SingleCommaText(name + (key.get(styler) ? "=True" : "=False"));
    // The braces give the two locals below a scope of their own, so that the later case labels do
    // not jump over them.
    case FileKind::kFontStyle: {
        // Collects the names with commas between them and none at the ends.
        std::string text;
        // A copy of the set, so the font is fetched once and not again for each style tested.
        const TFontStyles styles = key.font(styler).Style();
        // Goes by table order, so the same styles give the same text whatever order they were set
        // in. Bold and underline give "fsBold,fsUnderline"; the comma is added only when a name is
        // already there.
        for (int i = 0; i < 4; ++i)
            if (styles.Contains(static_cast<TFontStyle>(i)))
                text += (text.empty() ? "" : ",") + std::string(kFontStyleNames[i]);
        // Written without quotes on purpose: ParseLine splits the text after the equals sign of
        // this line itself. With no styles the line ends at the equals sign and reads back as a
        // plain font.
        return name + "=" + text;
    }
    case FileKind::kFontSize:
        // The size with its sign. ParseLine refuses 0 and sizes beyond 1000 either way when the
        // line is read again.
        return name + "=" + std::to_string(key.font(styler).Size());
    case FileKind::kFontName: {
        // A reference into the font that the styler holds, good for use inside this call, which
        // does not change the styler.
        const std::string& face = key.font(styler).Name();
        // An empty line takes the place of the setting, since lines are matched to keys by
        // position and leaving one out would shift the rest. On loading, such a line leaves the
        // font's name unchanged.
        if (face.empty())
            return std::string();
        // Filled by the conversion below and used only if it succeeds.
        std::string ansi;
        // A name that the 8-bit code page cannot hold stops the save with an exception, so a
        // changed name does not get into the file. SaveToFile has written nothing by then, and a
        // file already there stays as it is.
        if (!Utf8ToAnsi(face, ansi))
            throw Exception("Cannot save font name " + face);
        // Quoted as a whole item if the face has a blank in it, which many font names do. Without
        // the quotes ParseLine would cut the name at its first blank.
        return SingleCommaText(name + "=" + ansi);
    }
    }
    // Each kind returns inside the switch. This line is there because an enumeration variable
    // could, as far as the language goes, hold another number, and the function must still return
    // something.
    return std::string();
}

// Writes one parsed value into the styler. A plain value goes through set; a font part goes
// through a copy of the whole font, in which only that part is replaced. It tests no ranges and
// relies on ParseLine for them.
void ApplyValue(S& styler, const FileKey& key, const ParsedValue& v)
{
    // Nothing was given for this key, so the value from the look set before stays in place.
    if (!v.apply)
        return;
    // A row without a font accessor has set filled instead. This test keeps the null pointer of
    // the other pair from being called.
    if (!key.font) {
        key.set(styler, v.number);
        return;
    }
    // A local copy to work on, since font gives only a const reference.
    TFont font;
    // Starts from the font as it is now, including parts that earlier keys have just changed. The
    // colour, style, size and name lines of one font therefore add up, each keeping what the
    // others set.
    font.Assign(key.font(styler));
    // The mask is turned back into a set. A new set is built and not merged with the old one, so
    // styles missing from the file are switched off: mask 5 gives exactly bold and underline.
    if (key.kind == FileKind::kFontStyle) {
        TFontStyles styles;
        // The mirror image of the packing loop in ParseLine, bit i for style i.
        for (int i = 0; i < 4; ++i)
            if (v.number & (1 << i))
                styles.Include(static_cast<TFontStyle>(i));
        // Replaces the styles as a whole, also with the empty set that an empty list gives.
        font.SetStyle(styles);
    } else if (key.kind == FileKind::kFontSize) {
        // The cast loses nothing, as ParseLine let through only sizes from -1000 to 1000.
        font.SetSize(static_cast<int>(v.number));
    } else if (key.kind == FileKind::kFontName) {
        // Already converted to UTF-8 and not empty, as apply is false for an empty name.
        font.SetName(v.text);
    } else {
        // What remains is kFontColor. A further font kind would end up here too unless it gets a
        // branch of its own above.
        font.SetColor(static_cast<TColor>(v.number));
    }
    // Hands the changed copy back through the owner's setter, so the change is made by the object
    // that holds the font and not behind its back.
    key.setFont(styler, font);
}

} // namespace

// Builds the complete text in memory and writes it in one go. The look's name comes first and then
// a line for each key in table order, which is the order in which LoadFromFile counts on finding
// them. It throws if a font name cannot be converted or if the file cannot be written.
void TZuzAdirAdoOfficeStyler::SaveToFile(const std::string& FileName)
{
    // The look's number is the index into kLookNames, so that table needs an entry for each look,
    // in the order of the enumeration. The name is only the starting point on loading; the lines
    // after it carry the single settings.
    std::string text = std::string(kLookNames[static_cast<int>(FToolBarStyle)]) + "\r\n";
    // One line for each key without exception, an empty one included, because the place in the
    // file identifies the key.
    for (const FileKey& key : kFileKeys)
        text += FormLine(*this, key) + "\r\n";
    // Reached only when all lines have been formed, so an exception from FormLine leaves the file
    // on disk as it was.
    const std::string error = WriteFileAtomically(FileName, text);
    // The result is an error text, empty on success. The exception names the file and does not
    // pass that text on.
    if (!error.empty())
        throw Exception("Cannot Create " + FileName);
}

// Works in three stages: split the file into lines, parse all of them, then change the styler. An
// exception from the first two leaves the styler as it was. The third sets the look first and puts
// the single settings over it, so what the file says wins over what the look brings.
void TZuzAdirAdoOfficeStyler::LoadFromFile(const std::string& FileName)
{
    // The whole file is in memory before a line is looked at, so later steps cannot fail halfway
    // through reading. An empty optional means that it could not be read, which differs from a
    // file that is empty.
    const std::optional<std::string> content = ReadWholeFile(FileName);
    if (!content)
        throw Exception("Cannot open file " + FileName);
    // Holds the look's name at index 0 and the text for key i at index i + 1.
    std::vector<std::string> lines;
    // The start of the next line within the content.
    std::size_t at = 0;
    // Stops at the end of the content or when there is a line for the name and each key, whichever
    // comes first. Lines beyond those are not looked at, so text added at the end of a file does
    // not matter.
    while (at < content->size() && lines.size() < 1 + kKeyCount) {
        // Lines are cut at LF alone and a CR is removed below, so files with CR LF and with plain
        // LF read the same.
        std::size_t end = content->find('\n', at);
        // The last line may lack its line end; the rest of the content is then the line.
        if (end == std::string::npos)
            end = content->size();
        // Without the LF, but perhaps still with a CR at the end.
        std::string line = content->substr(at, end - at);
        // Without this the CR would count as a control character in ParseLine and send each line
        // down the slower splitting path, and the look's name would not be found in its table. The
        // test for an empty line has to come before back().
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The line is moved, as it is not used again in this pass.
        lines.push_back(std::move(line));
        // Steps past the LF. After a last line without one, at is the size plus 1 and ends the
        // loop. For "ab", CR, LF, "cd" the lines start at 0 and 4, and at ends at 7 with a size of
        // 6.
        at = end + 1;
    }
    lines.resize(1 + kKeyCount); // past the end a line reads empty
    // One entry for each key, filled before the styler is touched.
    std::vector<ParsedValue> values;
    values.reserve(kKeyCount);
    // Reads line i + 1 for key i, which is always within the vector because it was resized above.
    // The third argument is true only for the last key, whose line may be missing.
    for (int i = 0; i < kKeyCount; ++i) {
        // The try is inside the loop so that i is known when a line fails and can go into the
        // message.
        try {
            // Throws on the first line that cannot be used, and later lines are then not read. A
            // line under the wrong name is not searched for elsewhere in the file.
            values.push_back(ParseLine(kFileKeys[i], lines[i + 1], i == kKeyCount - 1));
        } catch (const std::exception&) {
            // Line 1 is the look's name; key i is read from line i + 2.
            throw Exception("Corrupt file at line " + std::to_string(i + 2));
        }
    }
    // A plain copy of the first line. Letter case needs no change here, since IndexOfName ignores
    // it.
    std::string upper = lines[0];
    // The names are those that SaveToFile writes, so the look bsWhidbeyStyle is found under
    // "bsWhidbey".
    const int look = IndexOfName(kLookNames, upper);
    // Has to come before the single values, as it writes the settings of a whole look and would
    // overwrite them. An unknown name is no error: the styler keeps its present look and the
    // file's values go on top of that.
    if (look >= 0)
        SetStyle(static_cast<TToolBarStyle>(look));
    // AutoThemeAdapt is key 0 and is applied by itself, before the rest. If switching it on
    // changes the look, the settings of the file still come afterwards and win. The first row of
    // the table must therefore stay this key.
    ApplyValue(*this, kFileKeys[0], values[0]); // may adopt the installed theme's look at once
    // The result is dropped on purpose. Only the codes from the second call, after the values have
    // been written, are sent out below.
    TakeDroppedCodes();
    // Opened only now, so SetStyle and AutoThemeAdapt above run outside the update block and just
    // the single values are inside it.
    BeginUpdate();
    // Starts at 1 because key 0 has been applied already; doing it again here could bring a look
    // back over values just written.
    for (int i = 1; i < kKeyCount; ++i)
        ApplyValue(*this, kFileKeys[i], values[i]);
    // Must come before the codes are fetched and sent, so that the broadcasts below go out after
    // the update block has been closed and with all values in place.
    EndUpdate();
    // A mask in which bit n stands for change code n, so several changes with the same code make
    // one bit and one notice.
    const unsigned codes = TakeDroppedCodes();
    // Goes through all 32 bits in rising order. A mask of 5 sends code 0 and then code 2; a mask
    // of 0 sends nothing.
    for (int code = 0; code < 32; ++code)
        if (codes & (1u << code))
            BroadcastChange(code);
}
