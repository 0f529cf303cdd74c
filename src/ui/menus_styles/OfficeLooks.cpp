// What each look writes: the styler's values by their dotted names, the rows of the classic
// looks and the short lists of the flat looks.

#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/OfficeStyler.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace plat;

// One line of a look: the dotted name of a styler value and what to write there. The name has to
// be spelled exactly as in kKeys, because the loops that write rows do not look at WriteValue's
// result, and a row with an unknown name changes nothing.
struct LookRow {
    const char* key;
    // Wide enough to carry colours, switches, counts and enumerators alike. The setter found
    // through the key turns it back into the right type: a switch takes any value but 0 as true,
    // the others are cast.
    std::int64_t value;
};

// Ties each dotted name to a pair of functions that write and read the value on a styler.
// ReadValue and WriteValue find an entry through Map(), while ValueKeys and RestoreMadeValues walk
// kKeys itself, so the order of that table matters to them and not to the lookups. A new styler
// value becomes reachable for the look tables by adding one entry to kKeys.
struct OfficeLookKeys {
    using S = TZuzAdirAdoOfficeStyler;
    // The functions are plain pointers, which lambdas without captures convert to, so the styler
    // is passed in on each call. Both sides of an entry must address the same value with the same
    // type, or a value that is read and written back would come out changed.
    struct Entry {
        const char* name;
        // Gets the raw number and casts it to the type the setter wants. No range is checked here,
        // so an enumerator in a row must be one that its type knows.
        void (*set)(S&, std::int64_t);
        // Takes the styler by non-const reference because the nested appearances are reached
        // through the same accessors that the setters use.
        std::int64_t (*get)(S&);
    };
    // Finds entries by name. The views and pointers in it refer to kKeys and its string literals,
    // which live as long as the program, so a caller may keep an entry it found.
    static const std::unordered_map<std::string_view, const Entry*>& Map();
};

namespace {

// clang-format off
const OfficeLookKeys::Entry kKeys[] = {
    {"SysButtonColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetSysButtonColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.SysButtonColor()); }},
    {"QatSharpCurve", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetQatSharpCurve(v != 0); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.QatSharpCurve()); }},
    {"RightHandleColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetRightHandleColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.RightHandleColor()); }},
    {"RightHandleColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetRightHandleColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.RightHandleColorTo()); }},
    {"RightHandleColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetRightHandleColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.RightHandleColorHot()); }},
    {"RightHandleColorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetRightHandleColorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.RightHandleColorHotTo()); }},
    {"RightHandleColorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetRightHandleColorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.RightHandleColorDown()); }},
    {"RightHandleColorDownTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetRightHandleColorDownTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.RightHandleColorDownTo()); }},
    {"FloatingWindowBorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetFloatingWindowBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.FloatingWindowBorderColor()); }},
    {"FloatingWindowBorderWidth", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetFloatingWindowBorderWidth(static_cast<int>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.FloatingWindowBorderWidth()); }},
    {"RoundEdges", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetRoundEdges(v != 0); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.RoundEdges()); }},
    {"DragGripStyle", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetDragGripStyle(static_cast<TDragGripStyle>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.DragGripStyle()); }},
    {"Bevel", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetBevel(static_cast<plat::TBevelCut>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.Bevel()); }},
    {"UseBevel", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetUseBevel(v != 0); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.UseBevel()); }},
    {"BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.BorderColor()); }},
    {"BorderColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.BorderColorHot()); }},
    {"Color.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.Color().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.Color().Color()); }},
    {"Color.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.Color().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.Color().ColorTo()); }},
    {"Color.Steps", [](OfficeLookKeys::S& s, std::int64_t v) { s.Color().SetSteps(static_cast<int>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.Color().Steps()); }},
    {"Color.Mirror.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.Color().Mirror().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.Color().Mirror().Color()); }},
    {"Color.Mirror.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.Color().Mirror().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.Color().Mirror().ColorTo()); }},
    {"Color.Mirror.ColorMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.Color().Mirror().SetColorMirror(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.Color().Mirror().ColorMirror()); }},
    {"Color.Mirror.ColorMirrorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.Color().Mirror().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.Color().Mirror().ColorMirrorTo()); }},
    {"ColorHot.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.ColorHot().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ColorHot().Color()); }},
    {"ColorHot.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.ColorHot().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ColorHot().ColorTo()); }},
    {"ColorHot.Mirror.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.ColorHot().Mirror().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ColorHot().Mirror().Color()); }},
    {"ColorHot.Mirror.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.ColorHot().Mirror().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ColorHot().Mirror().ColorTo()); }},
    {"ColorHot.Mirror.ColorMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.ColorHot().Mirror().SetColorMirror(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ColorHot().Mirror().ColorMirror()); }},
    {"ColorHot.Mirror.ColorMirrorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.ColorHot().Mirror().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ColorHot().Mirror().ColorMirrorTo()); }},
    {"DockColor.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.DockColor().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.DockColor().ColorTo()); }},
    {"DockColor.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.DockColor().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.DockColor().Color()); }},
    {"PagerCaption.TextColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.PagerCaption().SetTextColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PagerCaption().TextColor()); }},
    {"PagerCaption.TextColorExtended", [](OfficeLookKeys::S& s, std::int64_t v) { s.PagerCaption().SetTextColorExtended(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PagerCaption().TextColorExtended()); }},
    {"PagerCaption.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.PagerCaption().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PagerCaption().Color()); }},
    {"PagerCaption.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.PagerCaption().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PagerCaption().ColorTo()); }},
    {"PagerCaption.ColorMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.PagerCaption().SetColorMirror(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PagerCaption().ColorMirror()); }},
    {"PagerCaption.ColorMirrorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.PagerCaption().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PagerCaption().ColorMirrorTo()); }},
    {"PagerCaption.BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.PagerCaption().SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PagerCaption().BorderColor()); }},
    {"PagerCaption.Gradient", [](OfficeLookKeys::S& s, std::int64_t v) { s.PagerCaption().SetGradient(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PagerCaption().Gradient()); }},
    {"PagerCaption.GradientMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.PagerCaption().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PagerCaption().GradientMirror()); }},
    {"CaptionAppearance.CaptionColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionColor()); }},
    {"CaptionAppearance.CaptionColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionColorTo()); }},
    {"CaptionAppearance.CaptionBorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionBorderColor()); }},
    {"CaptionAppearance.CaptionColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionColorHot()); }},
    {"CaptionAppearance.CaptionColorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionColorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionColorHotTo()); }},
    {"CaptionAppearance.CaptionTextColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionTextColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionTextColor()); }},
    {"CaptionAppearance.CaptionTextColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionTextColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionTextColorHot()); }},
    {"CaptionAppearance.CaptionBorderColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.CaptionAppearance().SetCaptionBorderColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CaptionAppearance().CaptionBorderColorHot()); }},
    {"ButtonAppearance.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().Color()); }},
    {"ButtonAppearance.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorTo()); }},
    {"ButtonAppearance.ColorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetColorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorDown()); }},
    {"ButtonAppearance.ColorDownTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetColorDownTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorDownTo()); }},
    {"ButtonAppearance.ColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorHot()); }},
    {"ButtonAppearance.ColorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorHotTo()); }},
    {"ButtonAppearance.ColorChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetColorChecked(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorChecked()); }},
    {"ButtonAppearance.ColorCheckedTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetColorCheckedTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().ColorCheckedTo()); }},
    {"ButtonAppearance.BorderDownColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetBorderDownColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().BorderDownColor()); }},
    {"ButtonAppearance.BorderHotColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetBorderHotColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().BorderHotColor()); }},
    {"ButtonAppearance.BorderCheckedColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.ButtonAppearance().SetBorderCheckedColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ButtonAppearance().BorderCheckedColor()); }},
    {"GlowButtonAppearance.ColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorHot()); }},
    {"GlowButtonAppearance.ColorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorHotTo()); }},
    {"GlowButtonAppearance.ColorMirrorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorHot()); }},
    {"GlowButtonAppearance.ColorMirrorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorHotTo()); }},
    {"GlowButtonAppearance.BorderColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().BorderColorHot()); }},
    {"GlowButtonAppearance.GradientHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientHot(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientHot()); }},
    {"GlowButtonAppearance.GradientMirrorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientMirrorHot(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientMirrorHot()); }},
    {"GlowButtonAppearance.ColorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorDown()); }},
    {"GlowButtonAppearance.ColorDownTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorDownTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorDownTo()); }},
    {"GlowButtonAppearance.ColorMirrorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorDown()); }},
    {"GlowButtonAppearance.ColorMirrorDownTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorDownTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorDownTo()); }},
    {"GlowButtonAppearance.BorderColorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetBorderColorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().BorderColorDown()); }},
    {"GlowButtonAppearance.GradientDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientDown(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientDown()); }},
    {"GlowButtonAppearance.GradientMirrorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientMirrorDown(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientMirrorDown()); }},
    {"GlowButtonAppearance.ColorChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorChecked(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorChecked()); }},
    {"GlowButtonAppearance.ColorCheckedTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorCheckedTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorCheckedTo()); }},
    {"GlowButtonAppearance.ColorMirrorChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorChecked(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorChecked()); }},
    {"GlowButtonAppearance.ColorMirrorCheckedTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorCheckedTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorCheckedTo()); }},
    {"GlowButtonAppearance.GradientChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientChecked(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientChecked()); }},
    {"GlowButtonAppearance.GradientMirrorChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientMirrorChecked(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientMirrorChecked()); }},
    {"GlowButtonAppearance.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().Color()); }},
    {"GlowButtonAppearance.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorTo()); }},
    {"GlowButtonAppearance.ColorMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirror()); }},
    {"GlowButtonAppearance.ColorMirrorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().ColorMirrorTo()); }},
    {"GlowButtonAppearance.BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().BorderColor()); }},
    {"GlowButtonAppearance.Gradient", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().Gradient()); }},
    {"GlowButtonAppearance.GradientMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().GradientMirror()); }},
    {"GlowButtonAppearance.BorderColorChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.GlowButtonAppearance().SetBorderColorChecked(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GlowButtonAppearance().BorderColorChecked()); }},
    {"CompactGlowButtonAppearance.ColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorHot()); }},
    {"CompactGlowButtonAppearance.ColorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorHotTo()); }},
    {"CompactGlowButtonAppearance.ColorMirrorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorHot()); }},
    {"CompactGlowButtonAppearance.ColorMirrorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorHotTo()); }},
    {"CompactGlowButtonAppearance.BorderColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().BorderColorHot()); }},
    {"CompactGlowButtonAppearance.GradientHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientHot(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientHot()); }},
    {"CompactGlowButtonAppearance.GradientMirrorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientMirrorHot(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientMirrorHot()); }},
    {"CompactGlowButtonAppearance.ColorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorDown()); }},
    {"CompactGlowButtonAppearance.ColorDownTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorDownTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorDownTo()); }},
    {"CompactGlowButtonAppearance.ColorMirrorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorDown()); }},
    {"CompactGlowButtonAppearance.ColorMirrorDownTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorDownTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorDownTo()); }},
    {"CompactGlowButtonAppearance.BorderColorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetBorderColorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().BorderColorDown()); }},
    {"CompactGlowButtonAppearance.GradientDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientDown(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientDown()); }},
    {"CompactGlowButtonAppearance.GradientMirrorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientMirrorDown(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientMirrorDown()); }},
    {"CompactGlowButtonAppearance.ColorChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorChecked(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorChecked()); }},
    {"CompactGlowButtonAppearance.ColorCheckedTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorCheckedTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorCheckedTo()); }},
    {"CompactGlowButtonAppearance.ColorMirrorChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorChecked(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorChecked()); }},
    {"CompactGlowButtonAppearance.ColorMirrorCheckedTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetColorMirrorCheckedTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().ColorMirrorCheckedTo()); }},
    {"CompactGlowButtonAppearance.BorderColorChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetBorderColorChecked(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().BorderColorChecked()); }},
    {"CompactGlowButtonAppearance.GradientChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientChecked(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientChecked()); }},
    {"CompactGlowButtonAppearance.GradientMirrorChecked", [](OfficeLookKeys::S& s, std::int64_t v) { s.CompactGlowButtonAppearance().SetGradientMirrorChecked(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.CompactGlowButtonAppearance().GradientMirrorChecked()); }},
    {"TabAppearance.BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColor()); }},
    {"TabAppearance.BorderColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColorHot()); }},
    {"TabAppearance.BorderColorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetBorderColorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColorSelected()); }},
    {"TabAppearance.BorderColorSelectedHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetBorderColorSelectedHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().BorderColorSelectedHot()); }},
    {"TabAppearance.TextColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetTextColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().TextColor()); }},
    {"TabAppearance.TextColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetTextColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().TextColorHot()); }},
    {"TabAppearance.TextColorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetTextColorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().TextColorSelected()); }},
    {"TabAppearance.TextColorDisabled", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetTextColorDisabled(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().TextColorDisabled()); }},
    {"TabAppearance.ColorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorSelected()); }},
    {"TabAppearance.ColorSelectedTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorSelectedTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorSelectedTo()); }},
    {"TabAppearance.ColorMirrorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorSelected()); }},
    {"TabAppearance.ColorMirrorSelectedTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorSelectedTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorSelectedTo()); }},
    {"TabAppearance.ColorDisabled", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorDisabled(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorDisabled()); }},
    {"TabAppearance.ColorDisabledTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorDisabledTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorDisabledTo()); }},
    {"TabAppearance.ColorMirrorDisabled", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorDisabled(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorDisabled()); }},
    {"TabAppearance.ColorMirrorDisabledTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorDisabledTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorDisabledTo()); }},
    {"TabAppearance.ColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorHot()); }},
    {"TabAppearance.ColorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorHotTo()); }},
    {"TabAppearance.ColorMirrorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorHot()); }},
    {"TabAppearance.ColorMirrorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetColorMirrorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ColorMirrorHotTo()); }},
    {"TabAppearance.Gradient", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().Gradient()); }},
    {"TabAppearance.GradientDisabled", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetGradientDisabled(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientDisabled()); }},
    {"TabAppearance.GradientHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetGradientHot(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientHot()); }},
    {"TabAppearance.GradientMirrorDisabled", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetGradientMirrorDisabled(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientMirrorDisabled()); }},
    {"TabAppearance.GradientMirrorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetGradientMirrorHot(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientMirrorHot()); }},
    {"TabAppearance.GradientMirrorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetGradientMirrorSelected(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientMirrorSelected()); }},
    {"TabAppearance.GradientSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetGradientSelected(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().GradientSelected()); }},
    {"TabAppearance.ShadowColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetShadowColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().ShadowColor()); }},
    {"TabAppearance.HighLightColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetHighLightColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColor()); }},
    {"TabAppearance.HighLightColorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetHighLightColorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColorSelected()); }},
    {"TabAppearance.HighLightColorSelectedHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetHighLightColorSelectedHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColorSelectedHot()); }},
    {"TabAppearance.HighLightColorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetHighLightColorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColorDown()); }},
    {"TabAppearance.HighLightColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().SetHighLightColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().HighLightColorHot()); }},
    {"TabAppearance.BackGround.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().BackGround().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().BackGround().Color()); }},
    {"TabAppearance.BackGround.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.TabAppearance().BackGround().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.TabAppearance().BackGround().ColorTo()); }},
    {"PageAppearance.BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.PageAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PageAppearance().BorderColor()); }},
    {"PageAppearance.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.PageAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PageAppearance().Color()); }},
    {"PageAppearance.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.PageAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PageAppearance().ColorTo()); }},
    {"PageAppearance.ColorMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.PageAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PageAppearance().ColorMirror()); }},
    {"PageAppearance.ColorMirrorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.PageAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PageAppearance().ColorMirrorTo()); }},
    {"PageAppearance.Gradient", [](OfficeLookKeys::S& s, std::int64_t v) { s.PageAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PageAppearance().Gradient()); }},
    {"PageAppearance.GradientMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.PageAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PageAppearance().GradientMirror()); }},
    {"PageAppearance.ShadowColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.PageAppearance().SetShadowColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PageAppearance().ShadowColor()); }},
    {"PageAppearance.HighLightColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.PageAppearance().SetHighLightColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.PageAppearance().HighLightColor()); }},
    {"QATAppearance.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.QATAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.QATAppearance().Color()); }},
    {"QATAppearance.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.QATAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.QATAppearance().ColorTo()); }},
    {"QATAppearance.BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.QATAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.QATAppearance().BorderColor()); }},
    {"QATAppearance.FullSizeColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.QATAppearance().SetFullSizeColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.QATAppearance().FullSizeColor()); }},
    {"QATAppearance.FullSizeColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.QATAppearance().SetFullSizeColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.QATAppearance().FullSizeColorTo()); }},
    {"QATAppearance.FullSizeBorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.QATAppearance().SetFullSizeBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.QATAppearance().FullSizeBorderColor()); }},
    {"GroupAppearance.TextColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().SetTextColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TextColor()); }},
    {"GroupAppearance.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().Color()); }},
    {"GroupAppearance.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ColorTo()); }},
    {"GroupAppearance.ColorMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ColorMirror()); }},
    {"GroupAppearance.ColorMirrorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ColorMirrorTo()); }},
    {"GroupAppearance.Gradient", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().Gradient()); }},
    {"GroupAppearance.GradientMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().GradientMirror()); }},
    {"GroupAppearance.BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().BorderColor()); }},
    {"GroupAppearance.TabAppearance.ColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorHot()); }},
    {"GroupAppearance.TabAppearance.ColorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorHotTo()); }},
    {"GroupAppearance.TabAppearance.ColorMirrorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorHot()); }},
    {"GroupAppearance.TabAppearance.ColorMirrorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorHotTo()); }},
    {"GroupAppearance.TabAppearance.Gradient", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().Gradient()); }},
    {"GroupAppearance.TabAppearance.GradientMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().GradientMirror()); }},
    {"GroupAppearance.TabAppearance.ColorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorSelected()); }},
    {"GroupAppearance.TabAppearance.ColorSelectedTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorSelectedTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorSelectedTo()); }},
    {"GroupAppearance.TabAppearance.ColorMirrorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorSelected()); }},
    {"GroupAppearance.TabAppearance.ColorMirrorSelectedTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetColorMirrorSelectedTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ColorMirrorSelectedTo()); }},
    {"GroupAppearance.TabAppearance.TextColorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetTextColorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().TextColorSelected()); }},
    {"GroupAppearance.TabAppearance.BorderColorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColorSelected()); }},
    {"GroupAppearance.TabAppearance.BorderColorSelectedHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColorSelectedHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColorSelectedHot()); }},
    {"GroupAppearance.TabAppearance.BorderColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColorHot()); }},
    {"GroupAppearance.TabAppearance.BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().BorderColor()); }},
    {"GroupAppearance.TabAppearance.TextColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetTextColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().TextColor()); }},
    {"GroupAppearance.TabAppearance.TextColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetTextColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().TextColorHot()); }},
    {"GroupAppearance.TabAppearance.ShadowColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetShadowColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().ShadowColor()); }},
    {"GroupAppearance.TabAppearance.HighLightColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColor()); }},
    {"GroupAppearance.TabAppearance.HighLightColorSelected", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColorSelected(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColorSelected()); }},
    {"GroupAppearance.TabAppearance.HighLightColorSelectedHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColorSelectedHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColorSelectedHot()); }},
    {"GroupAppearance.TabAppearance.HighLightColorDown", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColorDown(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColorDown()); }},
    {"GroupAppearance.TabAppearance.HighLightColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().TabAppearance().SetHighLightColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().TabAppearance().HighLightColorHot()); }},
    {"GroupAppearance.PageAppearance.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().Color()); }},
    {"GroupAppearance.PageAppearance.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().ColorTo()); }},
    {"GroupAppearance.PageAppearance.BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().BorderColor()); }},
    {"GroupAppearance.PageAppearance.ColorMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetColorMirror(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().ColorMirror()); }},
    {"GroupAppearance.PageAppearance.ColorMirrorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetColorMirrorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().ColorMirrorTo()); }},
    {"GroupAppearance.PageAppearance.Gradient", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetGradient(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().Gradient()); }},
    {"GroupAppearance.PageAppearance.GradientMirror", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetGradientMirror(static_cast<TGDIPGradient>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().GradientMirror()); }},
    {"GroupAppearance.PageAppearance.ShadowColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetShadowColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().ShadowColor()); }},
    {"GroupAppearance.PageAppearance.HighLightColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().PageAppearance().SetHighLightColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().PageAppearance().HighLightColor()); }},
    {"GroupAppearance.CaptionAppearance.CaptionColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionColor()); }},
    {"GroupAppearance.CaptionAppearance.CaptionColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionColorTo()); }},
    {"GroupAppearance.CaptionAppearance.CaptionColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionColorHot()); }},
    {"GroupAppearance.CaptionAppearance.CaptionColorHotTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionColorHotTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionColorHotTo()); }},
    {"GroupAppearance.CaptionAppearance.CaptionTextColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionTextColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionTextColor()); }},
    {"GroupAppearance.CaptionAppearance.CaptionTextColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().CaptionAppearance().SetCaptionTextColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().CaptionAppearance().CaptionTextColorHot()); }},
    {"GroupAppearance.ToolBarAppearance.BorderColor", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().SetBorderColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().BorderColor()); }},
    {"GroupAppearance.ToolBarAppearance.BorderColorHot", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().SetBorderColorHot(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().BorderColorHot()); }},
    {"GroupAppearance.ToolBarAppearance.Color.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().Color().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().Color().Color()); }},
    {"GroupAppearance.ToolBarAppearance.Color.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().Color().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().Color().ColorTo()); }},
    {"GroupAppearance.ToolBarAppearance.ColorHot.Color", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().ColorHot().SetColor(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().ColorHot().Color()); }},
    {"GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", [](OfficeLookKeys::S& s, std::int64_t v) { s.GroupAppearance().ToolBarAppearance().ColorHot().SetColorTo(static_cast<plat::TColor>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.GroupAppearance().ToolBarAppearance().ColorHot().ColorTo()); }},
    {"Color.Direction", [](OfficeLookKeys::S& s, std::int64_t v) { s.Color().SetDirection(static_cast<TGradientDirection>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.Color().Direction()); }},
    {"DockColor.Direction", [](OfficeLookKeys::S& s, std::int64_t v) { s.DockColor().SetDirection(static_cast<TGradientDirection>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.DockColor().Direction()); }},
    {"DockColor.Steps", [](OfficeLookKeys::S& s, std::int64_t v) { s.DockColor().SetSteps(static_cast<int>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.DockColor().Steps()); }},
    {"ColorHot.Direction", [](OfficeLookKeys::S& s, std::int64_t v) { s.ColorHot().SetDirection(static_cast<TGradientDirection>(v)); }, [](OfficeLookKeys::S& s) { return static_cast<std::int64_t>(s.ColorHot().Direction()); }},
};
// clang-format on

const LookRow kOffice2003Blue[] = {
    { "Color.Direction", static_cast<std::int64_t>(TGradientDirection::gdVertical) },
    { "DockColor.Direction", static_cast<std::int64_t>(TGradientDirection::gdHorizontal) },
    { "DockColor.Steps", 128 },
    { "ColorHot.Direction", static_cast<std::int64_t>(TGradientDirection::gdVertical) },
    { "SysButtonColor", 0x000000 },
    { "QatSharpCurve", 0 },
    { "RightHandleColor", 0xF1A675 },
    { "RightHandleColorTo", 0x913500 },
    { "RightHandleColorHot", 0xD3F8FF },
    { "RightHandleColorHotTo", 0x76C1FF },
    { "RightHandleColorDown", 0x087FE8 },
    { "RightHandleColorDownTo", 0x7CDAF7 },
    { "FloatingWindowBorderColor", 0x913500 },
    { "FloatingWindowBorderWidth", 2 },
    { "RoundEdges", 1 },
    { "DragGripStyle", static_cast<std::int64_t>(TDragGripStyle::dsDots) },
    { "Bevel", static_cast<std::int64_t>(plat::TBevelCut::bvNone) },
    { "UseBevel", 0 },
    { "BorderColor", 0xE0C7AD },
    { "BorderColorHot", 0xE0C7AD },
    { "Color.Color", 0xFDEADA },
    { "Color.ColorTo", 0xE4AE88 },
    { "Color.Steps", 64 },
    { "Color.Mirror.Color", 0xFADAC4 },
    { "Color.Mirror.ColorTo", 0xFADAC4 },
    { "Color.Mirror.ColorMirror", 0xF9D2B9 },
    { "Color.Mirror.ColorMirrorTo", 0xFCE1CE },
    { "ColorHot.Color", 0xFFF1E6 },
    { "ColorHot.ColorTo", 0xFAEADE },
    { "ColorHot.Mirror.Color", 0xFBE2D2 },
    { "ColorHot.Mirror.ColorTo", 0xFBE2D2 },
    { "ColorHot.Mirror.ColorMirror", 0xFBDCC8 },
    { "ColorHot.Mirror.ColorMirrorTo", 0xFDE7D7 },
    { "DockColor.ColorTo", 0xFADAC4 },
    { "DockColor.Color", 0xF5BFA0 },
    // The active window's title: black, the document's name in a navy that reads on the band.
    { "PagerCaption.TextColor", 0x000000 },
    { "PagerCaption.TextColorExtended", 0x800000 },
    { "PagerCaption.Color", 0xE4AE88 },
    { "PagerCaption.ColorTo", 0xE4AE88 },
    { "PagerCaption.ColorMirror", 0xE4AE88 },
    { "PagerCaption.ColorMirrorTo", 0xE4AE88 },
    { "PagerCaption.BorderColor", 0xF0CAAE },
    { "PagerCaption.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "PagerCaption.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "CaptionAppearance.CaptionColor", plat::clHighlight },
    { "CaptionAppearance.CaptionColorTo", plat::clHighlight },
    { "CaptionAppearance.CaptionBorderColor", plat::clHighlight },
    { "CaptionAppearance.CaptionColorHot", 0xCCF4FF },
    { "CaptionAppearance.CaptionColorHotTo", 0x91D0FF },
    // Black on the highlight colour: white reads at 2.9:1 on a light one.
    { "CaptionAppearance.CaptionTextColor", 0x000000 },
    { "CaptionAppearance.CaptionTextColorHot", 0x000000 },
    { "ButtonAppearance.Color", 0xFDEADA },
    { "ButtonAppearance.ColorTo", 0xE4AE88 },
    { "ButtonAppearance.ColorDown", 0x4E91FE },
    { "ButtonAppearance.ColorDownTo", 0x91D3FF },
    { "ButtonAppearance.ColorHot", 0xCCF4FF },
    { "ButtonAppearance.ColorHotTo", 0x91D0FF },
    { "ButtonAppearance.ColorChecked", 0x8CD5FF },
    { "ButtonAppearance.ColorCheckedTo", 0x58AFFF },
    { "ButtonAppearance.BorderDownColor", 0x800000 },
    { "ButtonAppearance.BorderHotColor", 0x800000 },
    { "ButtonAppearance.BorderCheckedColor", 0x800000 },
    { "GlowButtonAppearance.ColorHot", 0xEBFDFF },
    { "GlowButtonAppearance.ColorHotTo", 0xACECFF },
    { "GlowButtonAppearance.ColorMirrorHot", 0x59DAFF },
    { "GlowButtonAppearance.ColorMirrorHotTo", 0xA4E9FF },
    { "GlowButtonAppearance.BorderColorHot", 0x99CEDB },
    { "GlowButtonAppearance.GradientHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirrorHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.ColorDown", 0x76AFF1 },
    { "GlowButtonAppearance.ColorDownTo", 0x4190F3 },
    { "GlowButtonAppearance.ColorMirrorDown", 0x0E72F1 },
    { "GlowButtonAppearance.ColorMirrorDownTo", 0x4C9FFD },
    { "GlowButtonAppearance.BorderColorDown", 0x45667B },
    { "GlowButtonAppearance.GradientDown", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirrorDown", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.ColorChecked", 0xB5DBFB },
    { "GlowButtonAppearance.ColorCheckedTo", 0x78C7FE },
    { "GlowButtonAppearance.ColorMirrorChecked", 0x9FEBFD },
    { "GlowButtonAppearance.ColorMirrorCheckedTo", 0x56B4FE },
    { "GlowButtonAppearance.GradientChecked", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirrorChecked", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.Color", 0xEEDBC8 },
    { "GlowButtonAppearance.ColorTo", 0xF6DDC9 },
    { "GlowButtonAppearance.ColorMirror", 0xEDD4C0 },
    { "GlowButtonAppearance.ColorMirrorTo", 0xF7E1D0 },
    { "GlowButtonAppearance.BorderColor", 0xE0B99B },
    { "GlowButtonAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.BorderColor", plat::clNone },
    { "TabAppearance.BorderColorHot", plat::clHighlight },
    { "TabAppearance.BorderColorSelected", 0x000000 },
    { "TabAppearance.BorderColorSelectedHot", 0x60CCF9 },
    { "TabAppearance.TextColor", 0x000000 },
    { "TabAppearance.TextColorHot", 0x000000 },
    { "TabAppearance.TextColorSelected", 0x000000 },
    { "TabAppearance.TextColorDisabled", 0x808080 },
    { "TabAppearance.ColorSelected", 0xFCDCC4 },
    { "TabAppearance.ColorSelectedTo", 0xFAF1E9 },
    { "TabAppearance.ColorMirrorSelected", 0xFAF1E9 },
    { "TabAppearance.ColorMirrorSelectedTo", 0xF6EAE0 },
    { "TabAppearance.ColorDisabled", 0xFFFFFF },
    { "TabAppearance.ColorDisabledTo", 0xC0C0C0 },
    { "TabAppearance.ColorMirrorDisabled", 0xFFFFFF },
    { "TabAppearance.ColorMirrorDisabledTo", 0xC0C0C0 },
    { "TabAppearance.ColorHot", 0xCCF4FF },
    { "TabAppearance.ColorHotTo", 0xCCF4FF },
    { "TabAppearance.ColorMirrorHot", 0xCCF4FF },
    { "TabAppearance.ColorMirrorHotTo", 0x91D0FF },
    { "TabAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientDisabled", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientMirrorDisabled", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientMirrorHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientMirrorSelected", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientSelected", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.ShadowColor", 0xA3673F },
    { "TabAppearance.HighLightColor", 0xFFFABF },
    { "TabAppearance.HighLightColorSelected", 0x63CCF8 },
    { "TabAppearance.HighLightColorSelectedHot", 0xBDFFFF },
    { "TabAppearance.HighLightColorDown", 0xFFFBD0 },
    { "TabAppearance.HighLightColorHot", 0xFDF4ED },
    { "TabAppearance.BackGround.Color", 0xE4AE88 },
    { "TabAppearance.BackGround.ColorTo", 0xFADAC4 },
    { "PageAppearance.BorderColor", 0xE3B28D },
    { "PageAppearance.Color", 0xFADAC4 },
    { "PageAppearance.ColorTo", 0xFADAC4 },
    { "PageAppearance.ColorMirror", 0xF9D2B9 },
    { "PageAppearance.ColorMirrorTo", 0xFDE8D7 },
    { "PageAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "PageAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "PageAppearance.ShadowColor", 0xCD9D7A },
    { "PageAppearance.HighLightColor", 0xFDF9CE },
    { "QATAppearance.Color", 0xFDEADA },
    { "QATAppearance.ColorTo", 0xE4AE88 },
    { "QATAppearance.BorderColor", 0x913500 },
    { "QATAppearance.FullSizeColor", 0xE4AE88 },
    { "QATAppearance.FullSizeColorTo", 0xE4AE88 },
    { "QATAppearance.FullSizeBorderColor", 0xE4AE88 },
    { "GroupAppearance.TextColor", 0x000000 },
    { "GroupAppearance.Color", 0xFDEADA },
    { "GroupAppearance.ColorTo", 0xF1DECC },
    { "GroupAppearance.ColorMirror", 0xF1DECC },
    { "GroupAppearance.ColorMirrorTo", 0xFDEADA },
    { "GroupAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.BorderColor", 0xC2C2C2 },
    { "GroupAppearance.TabAppearance.ColorHot", 0xCCF4FF },
    { "GroupAppearance.TabAppearance.ColorHotTo", 0xCCF4FF },
    { "GroupAppearance.TabAppearance.ColorMirrorHot", 0xCCF4FF },
    { "GroupAppearance.TabAppearance.ColorMirrorHotTo", 0x91D0FF },
    { "GroupAppearance.TabAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.TabAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.TabAppearance.ColorSelected", 0x9EDFFB },
    { "GroupAppearance.TabAppearance.ColorSelectedTo", 0xBAE8FC },
    { "GroupAppearance.TabAppearance.ColorMirrorSelected", 0xBAE8FC },
    { "GroupAppearance.TabAppearance.ColorMirrorSelectedTo", 0xD4F1FD },
    { "GroupAppearance.TabAppearance.TextColorSelected", 0x000000 },
    { "GroupAppearance.TabAppearance.BorderColorSelected", 0xA0BFCC },
    { "GroupAppearance.TabAppearance.BorderColorSelectedHot", 0xA0BFCC },
    { "GroupAppearance.TabAppearance.BorderColorHot", plat::clHighlight },
    { "GroupAppearance.TabAppearance.BorderColor", plat::clHighlight },
    { "GroupAppearance.TabAppearance.TextColor", 0x000000 },
    { "GroupAppearance.TabAppearance.TextColorHot", 0x000000 },
    { "GroupAppearance.PageAppearance.Color", 0xD6F2FE },
    { "GroupAppearance.PageAppearance.ColorTo", 0xF9F9F9 },
    { "GroupAppearance.PageAppearance.BorderColor", 0xC2C2C2 },
    { "GroupAppearance.PageAppearance.ColorMirror", 0xF9F9F9 },
    { "GroupAppearance.PageAppearance.ColorMirrorTo", 0xF9F9F9 },
    { "GroupAppearance.PageAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.PageAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.CaptionAppearance.CaptionColor", 0xF2DAC2 },
    { "GroupAppearance.CaptionAppearance.CaptionColorTo", 0xF0D9C1 },
    { "GroupAppearance.CaptionAppearance.CaptionColorHot", 0xFFE0C8 },
    { "GroupAppearance.CaptionAppearance.CaptionColorHotTo", 0xFFEDD6 },
    { "GroupAppearance.CaptionAppearance.CaptionTextColor", 0x000000 },
    { "GroupAppearance.CaptionAppearance.CaptionTextColorHot", 0x000000 },
    { "GroupAppearance.ToolBarAppearance.BorderColor", 0xCCD1D3 },
    { "GroupAppearance.ToolBarAppearance.BorderColorHot", 0xC7C7C7 },
    { "GroupAppearance.ToolBarAppearance.Color.Color", 0xECF8FD },
    { "GroupAppearance.ToolBarAppearance.Color.ColorTo", 0xF9F9F9 },
    { "GroupAppearance.ToolBarAppearance.ColorHot.Color", 0xEEF4F5 },
    { "GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", 0xFDFBFA },
};

// The rows of bsOffice2007Luna, and the second source of TemplateRows, which takes from here the
// names the 2003 blue table lacks, such as the compact glow colours. Rows are written from top to
// bottom, and the first CompactGlowButtonAppearance row makes ApplyClassic copy the glow
// appearance. The GlowButtonAppearance rows must therefore stay above the compact ones, or the
// copy would miss them. There is no Color.Steps row, so this table leaves the step count of that
// gradient as it finds it.
const LookRow kOffice2007Luna[] = {
    { "Color.Direction", static_cast<std::int64_t>(TGradientDirection::gdVertical) },
    { "DockColor.Direction", static_cast<std::int64_t>(TGradientDirection::gdHorizontal) },
    { "DockColor.Steps", 128 },
    { "ColorHot.Direction", static_cast<std::int64_t>(TGradientDirection::gdVertical) },
    // The caption text's blue: the caption-band glyphs stand out 4:1 from the pale caption.
    { "SysButtonColor", 0xAA6A3E },
    { "QatSharpCurve", 0 },
    { "RightHandleColor", 0xDFD2C5 },
    { "RightHandleColorTo", 0xE0C7AD },
    { "RightHandleColorHot", 0xD3F8FF },
    { "RightHandleColorHotTo", 0x76C1FF },
    { "RightHandleColorDown", 0x087FE8 },
    { "RightHandleColorDownTo", 0x7CDAF7 },
    { "FloatingWindowBorderColor", 0xE3B28D },
    { "FloatingWindowBorderWidth", 1 },
    { "RoundEdges", 1 },
    { "DragGripStyle", static_cast<std::int64_t>(TDragGripStyle::dsNone) },
    { "Bevel", static_cast<std::int64_t>(plat::TBevelCut::bvNone) },
    { "UseBevel", 0 },
    { "BorderColor", 0xD7C8B7 },
    { "BorderColorHot", 0xE0C7AD },
    { "Color.Color", 0xEDD8C7 },
    { "Color.ColorTo", 0xF6E9D9 },
    { "Color.Mirror.Color", 0xF3E5DA },
    { "Color.Mirror.ColorTo", 0xF0DED0 },
    { "Color.Mirror.ColorMirror", 0xEDD9C8 },
    { "Color.Mirror.ColorMirrorTo", 0xFBEDDC },
    { "ColorHot.Color", 0xFFF1E6 },
    { "ColorHot.ColorTo", 0xFAEADE },
    { "ColorHot.Mirror.Color", 0xFDEFE5 },
    { "ColorHot.Mirror.ColorTo", 0xFCF0E7 },
    { "ColorHot.Mirror.ColorMirror", 0xFBE9DB },
    { "ColorHot.Mirror.ColorMirrorTo", 0xFBEDDC },
    { "DockColor.ColorTo", 0xFAF1E9 },
    { "DockColor.Color", 0xEDD8C7 },
    // The look's blue and grey, deep enough to read on the band (4.5:1).
    { "PagerCaption.TextColor", 0x905A35 },
    { "PagerCaption.TextColorExtended", 0x5E574F },
    { "PagerCaption.Color", 0xECE7E2 },
    { "PagerCaption.ColorTo", 0xEDE5DE },
    { "PagerCaption.ColorMirror", 0xECE1D8 },
    { "PagerCaption.ColorMirrorTo", 0xEFEBDF },
    { "PagerCaption.BorderColor", 0xF0CAAE },
    { "PagerCaption.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "PagerCaption.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "CaptionAppearance.CaptionColor", 0xF2DAC2 },
    { "CaptionAppearance.CaptionColorTo", 0xF0D9C1 },
    { "CaptionAppearance.CaptionColorHot", 0xFFE0C8 },
    { "CaptionAppearance.CaptionColorHotTo", 0xFFEDD6 },
    // A deeper blue than the tabs' own: 0xAA6A3E read at 3.7:1 on the caption band.
    { "CaptionAppearance.CaptionTextColor", 0x8C4E1F },
    { "CaptionAppearance.CaptionTextColorHot", 0x8C4E1F },
    { "ButtonAppearance.Color", 0xCFF0EA },
    { "ButtonAppearance.ColorTo", 0x8CC0B1 },
    { "ButtonAppearance.ColorDown", 0x4E91FE },
    { "ButtonAppearance.ColorDownTo", 0x91D3FF },
    { "ButtonAppearance.ColorHot", 0xCCF4FF },
    { "ButtonAppearance.ColorHotTo", 0x91D0FF },
    { "ButtonAppearance.ColorChecked", 0x8CD5FF },
    { "ButtonAppearance.ColorCheckedTo", 0x58AFFF },
    { "ButtonAppearance.BorderDownColor", 0x385D3F },
    { "ButtonAppearance.BorderHotColor", 0x385D3F },
    { "ButtonAppearance.BorderCheckedColor", 0x385D3F },
    { "GlowButtonAppearance.ColorHot", 0xEBFDFF },
    { "GlowButtonAppearance.ColorHotTo", 0xACECFF },
    { "GlowButtonAppearance.ColorMirrorHot", 0x59DAFF },
    { "GlowButtonAppearance.ColorMirrorHotTo", 0xA4E9FF },
    { "GlowButtonAppearance.BorderColorHot", 0x99CEDB },
    { "GlowButtonAppearance.GradientHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirrorHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.ColorDown", 0x76AFF1 },
    { "GlowButtonAppearance.ColorDownTo", 0x4190F3 },
    { "GlowButtonAppearance.ColorMirrorDown", 0x0E72F1 },
    { "GlowButtonAppearance.ColorMirrorDownTo", 0x4C9FFD },
    { "GlowButtonAppearance.BorderColorDown", 0x45667B },
    { "GlowButtonAppearance.GradientDown", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirrorDown", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.ColorChecked", 0xB5DBFB },
    { "GlowButtonAppearance.ColorCheckedTo", 0x78C7FE },
    { "GlowButtonAppearance.ColorMirrorChecked", 0x9FEBFD },
    { "GlowButtonAppearance.ColorMirrorCheckedTo", 0x56B4FE },
    { "GlowButtonAppearance.GradientChecked", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirrorChecked", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.Color", 0xEEDBC8 },
    { "GlowButtonAppearance.ColorTo", 0xF6DDC9 },
    { "GlowButtonAppearance.ColorMirror", 0xEDD4C0 },
    { "GlowButtonAppearance.ColorMirrorTo", 0xF7E1D0 },
    { "GlowButtonAppearance.BorderColor", 0xE0B99B },
    { "GlowButtonAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.BorderColorChecked", 0x45667B },
    { "CompactGlowButtonAppearance.ColorHot", 0xF7F7EF },
    { "CompactGlowButtonAppearance.ColorHotTo", 0xF7E7D6 },
    { "CompactGlowButtonAppearance.ColorMirrorHot", 0xF7EAC3 },
    { "CompactGlowButtonAppearance.ColorMirrorHotTo", 0xF7E7D6 },
    { "CompactGlowButtonAppearance.BorderColorHot", 0xE7D6B5 },
    { "CompactGlowButtonAppearance.GradientHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "CompactGlowButtonAppearance.GradientMirrorHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "CompactGlowButtonAppearance.ColorDown", 0xDEC6AD },
    { "CompactGlowButtonAppearance.ColorDownTo", 0xCEAD8C },
    { "CompactGlowButtonAppearance.ColorMirrorDown", 0xFFD6B5 },
    { "CompactGlowButtonAppearance.ColorMirrorDownTo", 0xC69473 },
    { "CompactGlowButtonAppearance.BorderColorDown", 0xB7A38E },
    { "CompactGlowButtonAppearance.GradientDown", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "CompactGlowButtonAppearance.GradientMirrorDown",
        static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "CompactGlowButtonAppearance.ColorChecked", 0xDEC6AD },
    { "CompactGlowButtonAppearance.ColorCheckedTo", 0xCEAD8C },
    { "CompactGlowButtonAppearance.ColorMirrorChecked", 0xFFD6B5 },
    { "CompactGlowButtonAppearance.ColorMirrorCheckedTo", 0xC69473 },
    { "CompactGlowButtonAppearance.BorderColorChecked", 0xB7A38E },
    { "CompactGlowButtonAppearance.GradientChecked", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "CompactGlowButtonAppearance.GradientMirrorChecked",
        static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.BorderColor", plat::clNone },
    { "TabAppearance.BorderColorHot", 0xEABC99 },
    { "TabAppearance.BorderColorSelected", 0xE3B28D },
    { "TabAppearance.BorderColorSelectedHot", 0x60CCF9 },
    { "TabAppearance.TextColor", 0x8B4215 },
    { "TabAppearance.TextColorHot", 0x8B4215 },
    { "TabAppearance.TextColorSelected", 0x8B4215 },
    { "TabAppearance.TextColorDisabled", 0x808080 },
    { "TabAppearance.ColorSelected", 0xFEF6F0 },
    { "TabAppearance.ColorSelectedTo", 0xFAF1E9 },
    { "TabAppearance.ColorMirrorSelected", 0xFAF1E9 },
    { "TabAppearance.ColorMirrorSelectedTo", 0xF6EAE0 },
    { "TabAppearance.ColorDisabled", 0xFFFFFF },
    { "TabAppearance.ColorDisabledTo", 0xC0C0C0 },
    { "TabAppearance.ColorMirrorDisabled", 0xFFFFFF },
    { "TabAppearance.ColorMirrorDisabledTo", 0xC0C0C0 },
    { "TabAppearance.ColorHot", 0xDDE5E4 },
    { "TabAppearance.ColorHotTo", 0xFFDEC5 },
    { "TabAppearance.ColorMirrorHot", 0xD5DFDD },
    { "TabAppearance.ColorMirrorHotTo", 0xA3D3E1 },
    { "TabAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientDisabled", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientHot", static_cast<std::int64_t>(TGDIPGradient::ggRadial) },
    { "TabAppearance.GradientMirrorDisabled", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientMirrorHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientMirrorSelected", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientSelected", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.ShadowColor", 0xE8C7AE },
    { "TabAppearance.HighLightColor", 0xFFFABF },
    { "TabAppearance.HighLightColorSelected", 0x63CCF8 },
    { "TabAppearance.HighLightColorSelectedHot", 0xBDFFFF },
    { "TabAppearance.HighLightColorDown", 0xFFFBD0 },
    { "TabAppearance.HighLightColorHot", 0xFDF4ED },
    { "TabAppearance.BackGround.Color", 0xFFDBBF },
    { "TabAppearance.BackGround.ColorTo", plat::clNone },
    { "PageAppearance.BorderColor", 0xE3B28D },
    { "PageAppearance.Color", 0xF3E5DA },
    { "PageAppearance.ColorTo", 0xF0DED0 },
    { "PageAppearance.ColorMirror", 0xEDD9C8 },
    { "PageAppearance.ColorMirrorTo", 0xFFF4E3 },
    { "PageAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "PageAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "PageAppearance.ShadowColor", 0xC4AA96 },
    { "PageAppearance.HighLightColor", 0xFDF9CE },
    { "QATAppearance.Color", 0xF4E7DE },
    { "QATAppearance.ColorTo", 0xEED8C9 },
    { "QATAppearance.BorderColor", 0xD5B39A },
    { "QATAppearance.FullSizeColor", 0xEDCDB2 },
    { "QATAppearance.FullSizeColorTo", 0xEAC5AA },
    { "QATAppearance.FullSizeBorderColor", 0xCDA17E },
    { "GroupAppearance.TextColor", 0x8B4215 },
    { "GroupAppearance.Color", 0xF1DECC },
    { "GroupAppearance.ColorTo", 0xD8E2E1 },
    { "GroupAppearance.ColorMirror", 0xD8E2E1 },
    { "GroupAppearance.ColorMirrorTo", 0xA5E1E9 },
    { "GroupAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.BorderColor", 0xC2C2C2 },
    { "GroupAppearance.TabAppearance.ColorHot", 0xDDE5E4 },
    { "GroupAppearance.TabAppearance.ColorHotTo", 0xFFDEC5 },
    { "GroupAppearance.TabAppearance.ColorMirrorHot", 0xD5DFDD },
    { "GroupAppearance.TabAppearance.ColorMirrorHotTo", 0xA3D3E1 },
    { "GroupAppearance.TabAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggRadial) },
    { "GroupAppearance.TabAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggRadial) },
    { "GroupAppearance.TabAppearance.ColorSelected", 0x9EDFFB },
    { "GroupAppearance.TabAppearance.ColorSelectedTo", 0xBAE8FC },
    { "GroupAppearance.TabAppearance.ColorMirrorSelected", 0xBAE8FC },
    { "GroupAppearance.TabAppearance.ColorMirrorSelectedTo", 0xD4F1FD },
    { "GroupAppearance.TabAppearance.TextColorSelected", 0x8B4215 },
    { "GroupAppearance.TabAppearance.BorderColorSelected", 0xA0BFCC },
    { "GroupAppearance.TabAppearance.BorderColorSelectedHot", 0xA0BFCC },
    { "GroupAppearance.TabAppearance.BorderColorHot", 0xA0BFCC },
    { "GroupAppearance.TabAppearance.BorderColor", 0xA0BFCC },
    { "GroupAppearance.TabAppearance.TextColor", 0x8B4215 },
    { "GroupAppearance.TabAppearance.TextColorHot", 0x8B4215 },
    { "GroupAppearance.TabAppearance.ShadowColor", 0xE8C7AE },
    { "GroupAppearance.TabAppearance.HighLightColor", 0xFFFABF },
    { "GroupAppearance.TabAppearance.HighLightColorSelected", 0x63CCF8 },
    { "GroupAppearance.TabAppearance.HighLightColorSelectedHot", 0xBDFFFF },
    { "GroupAppearance.TabAppearance.HighLightColorDown", 0xFFFBD0 },
    { "GroupAppearance.TabAppearance.HighLightColorHot", 0xFDF4ED },
    { "GroupAppearance.PageAppearance.Color", 0xD6F2FE },
    { "GroupAppearance.PageAppearance.ColorTo", 0xF9F9F9 },
    { "GroupAppearance.PageAppearance.BorderColor", 0xC2C2C2 },
    { "GroupAppearance.PageAppearance.ColorMirror", 0xF9F9F9 },
    { "GroupAppearance.PageAppearance.ColorMirrorTo", 0xF9F9F9 },
    { "GroupAppearance.PageAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.PageAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.PageAppearance.ShadowColor", 0xC4AA96 },
    { "GroupAppearance.PageAppearance.HighLightColor", 0xFDF9CE },
    { "GroupAppearance.CaptionAppearance.CaptionColor", 0xF2DAC2 },
    { "GroupAppearance.CaptionAppearance.CaptionColorTo", 0xF0D9C1 },
    { "GroupAppearance.CaptionAppearance.CaptionColorHot", 0xFFE0C8 },
    { "GroupAppearance.CaptionAppearance.CaptionColorHotTo", 0xFFEDD6 },
    { "GroupAppearance.CaptionAppearance.CaptionTextColor", 0xAA6A3E },
    { "GroupAppearance.CaptionAppearance.CaptionTextColorHot", 0xAA6A3E },
    { "GroupAppearance.ToolBarAppearance.BorderColor", 0xCCD1D3 },
    { "GroupAppearance.ToolBarAppearance.BorderColorHot", 0xC7C7C7 },
    { "GroupAppearance.ToolBarAppearance.Color.Color", 0xECF8FD },
    { "GroupAppearance.ToolBarAppearance.Color.ColorTo", 0xF9F9F9 },
    { "GroupAppearance.ToolBarAppearance.ColorHot.Color", 0xEEF4F5 },
    { "GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", 0xFDFBFA },
};

// The rows of bsOffice2010Black, and the last source of TemplateRows, which gains
// CaptionAppearance.CaptionBorderColorHot from it. It has no compact rows, so ApplyClassic copies
// the finished glow appearance to the compact one at its end. The GroupAppearance rows are not the
// last word: ApplyGroupBlock2010 runs after them and sets the group's text colour anew and takes
// its tab, page and caption from the styler's own. A change to the look's group belongs there.
const LookRow kOffice2010Black[] = {
    { "Color.Direction", static_cast<std::int64_t>(TGradientDirection::gdVertical) },
    { "DockColor.Direction", static_cast<std::int64_t>(TGradientDirection::gdHorizontal) },
    { "DockColor.Steps", 128 },
    { "ColorHot.Direction", static_cast<std::int64_t>(TGradientDirection::gdVertical) },
    { "SysButtonColor", 0x000000 },
    { "QatSharpCurve", 0 },
    { "RightHandleColor", 0xBFBFBF },
    { "RightHandleColorTo", 0x919191 },
    { "RightHandleColorHot", 0xD9F9FD },
    { "RightHandleColorHotTo", 0x8AE3FD },
    { "RightHandleColorDown", 0x7BEEFF },
    { "RightHandleColorDownTo", 0x6CD0FF },
    { "FloatingWindowBorderColor", 0x848484 },
    { "FloatingWindowBorderWidth", 2 },
    { "RoundEdges", 1 },
    { "DragGripStyle", static_cast<std::int64_t>(TDragGripStyle::dsDots) },
    { "Bevel", static_cast<std::int64_t>(plat::TBevelCut::bvNone) },
    { "UseBevel", 0 },
    { "BorderColor", 0x6D6D6D },
    { "BorderColorHot", 0x6D6D6D },
    { "Color.Color", 0xBFBFBF },
    { "Color.ColorTo", 0x919191 },
    { "Color.Steps", 64 },
    { "Color.Mirror.Color", 0xCFCFCF },
    { "Color.Mirror.ColorTo", 0xCFCFCF },
    { "Color.Mirror.ColorMirror", 0xCFCFCF },
    { "Color.Mirror.ColorMirrorTo", 0xA7A7A7 },
    { "ColorHot.Color", 0xCFCFCF },
    { "ColorHot.ColorTo", 0xCFCFCF },
    { "ColorHot.Mirror.Color", 0xCFCFCF },
    { "ColorHot.Mirror.ColorTo", 0xCFCFCF },
    { "ColorHot.Mirror.ColorMirror", 0xCFCFCF },
    { "ColorHot.Mirror.ColorMirrorTo", 0xB7B7B7 },
    { "DockColor.ColorTo", 0xBFBFBF },
    { "DockColor.Color", 0x919191 },
    // Light text on the dark band.
    { "PagerCaption.TextColor", 0xFFFFFF },
    { "PagerCaption.TextColorExtended", 0xFFE8D0 },
    { "PagerCaption.Color", 0x656565 },
    { "PagerCaption.ColorTo", 0x656565 },
    { "PagerCaption.ColorMirror", 0x656565 },
    { "PagerCaption.ColorMirrorTo", 0x656565 },
    { "PagerCaption.BorderColor", 0x6D6D6D },
    { "PagerCaption.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "PagerCaption.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "CaptionAppearance.CaptionColor", 0xA7A7A7 },
    { "CaptionAppearance.CaptionColorTo", 0xA7A7A7 },
    { "CaptionAppearance.CaptionBorderColor", 0xA7A7A7 },
    { "CaptionAppearance.CaptionColorHot", 0xB7B7B7 },
    { "CaptionAppearance.CaptionColorHotTo", 0xB7B7B7 },
    { "CaptionAppearance.CaptionTextColor", 0x242424 },
    { "CaptionAppearance.CaptionTextColorHot", 0x242424 },
    { "CaptionAppearance.CaptionBorderColorHot", 0xB7B7B7 },
    { "ButtonAppearance.Color", 0xBFBFBF },
    { "ButtonAppearance.ColorTo", 0x919191 },
    { "ButtonAppearance.ColorDown", 0x6CD0FF },
    { "ButtonAppearance.ColorDownTo", 0x7BEEFF },
    { "ButtonAppearance.ColorHot", 0x8AE3FD },
    { "ButtonAppearance.ColorHotTo", 0xD9F9FD },
    { "ButtonAppearance.ColorChecked", 0x6CD0FF },
    { "ButtonAppearance.ColorCheckedTo", 0x6CD0FF },
    { "ButtonAppearance.BorderDownColor", 0x308AC2 },
    { "ButtonAppearance.BorderHotColor", 0x58CAF1 },
    { "ButtonAppearance.BorderCheckedColor", 0x308AC2 },
    { "GlowButtonAppearance.ColorHot", 0x8AE3FD },
    { "GlowButtonAppearance.ColorHotTo", 0xD9F9FD },
    { "GlowButtonAppearance.ColorMirrorHot", 0xD9F9FD },
    { "GlowButtonAppearance.ColorMirrorHotTo", 0x8AE3FD },
    { "GlowButtonAppearance.BorderColorHot", 0x58CAF1 },
    { "GlowButtonAppearance.GradientHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirrorHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.ColorDown", 0x6CD0FF },
    { "GlowButtonAppearance.ColorDownTo", 0x7BEEFF },
    { "GlowButtonAppearance.ColorMirrorDown", 0x7BEEFF },
    { "GlowButtonAppearance.ColorMirrorDownTo", 0x6CD0FF },
    { "GlowButtonAppearance.BorderColorDown", 0x308AC2 },
    { "GlowButtonAppearance.GradientDown", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirrorDown", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.ColorChecked", 0xD9F9FD },
    { "GlowButtonAppearance.ColorCheckedTo", 0x6CD0FF },
    { "GlowButtonAppearance.ColorMirrorChecked", 0x6CD0FF },
    { "GlowButtonAppearance.ColorMirrorCheckedTo", 0x6CD0FF },
    { "GlowButtonAppearance.GradientChecked", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirrorChecked", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.Color", 0xBFBFBF },
    { "GlowButtonAppearance.ColorTo", 0x919191 },
    { "GlowButtonAppearance.ColorMirror", 0x919191 },
    { "GlowButtonAppearance.ColorMirrorTo", 0x919191 },
    { "GlowButtonAppearance.BorderColor", 0x6D6D6D },
    { "GlowButtonAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GlowButtonAppearance.BorderColorChecked", 0x308AC2 },
    { "TabAppearance.BorderColor", 0x5E5E5E },
    { "TabAppearance.BorderColorHot", 0x5E5E5E },
    { "TabAppearance.BorderColorSelected", 0x5E5E5E },
    { "TabAppearance.BorderColorSelectedHot", 0x5E5E5E },
    { "TabAppearance.TextColor", 0x000000 },
    { "TabAppearance.TextColorHot", 0xF4F4F4 },
    { "TabAppearance.TextColorSelected", 0x000000 },
    { "TabAppearance.TextColorDisabled", 0x808080 },
    { "TabAppearance.ColorSelected", 0xCFCFCF },
    { "TabAppearance.ColorSelectedTo", 0xCFCFCF },
    { "TabAppearance.ColorMirrorSelected", 0xCFCFCF },
    { "TabAppearance.ColorMirrorSelectedTo", 0xCFCFCF },
    { "TabAppearance.ColorDisabled", 0xF2F2F2 },
    { "TabAppearance.ColorDisabledTo", 0xF2F2F2 },
    { "TabAppearance.ColorMirrorDisabled", 0xF2F2F2 },
    { "TabAppearance.ColorMirrorDisabledTo", 0xF2F2F2 },
    { "TabAppearance.ColorHot", 0x999086 },
    { "TabAppearance.ColorHotTo", 0x999086 },
    { "TabAppearance.ColorMirrorHot", 0x999086 },
    { "TabAppearance.ColorMirrorHotTo", 0x585B5D },
    { "TabAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientDisabled", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientMirrorDisabled", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientMirrorHot", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientMirrorSelected", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.GradientSelected", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "TabAppearance.ShadowColor", 0xBEBEBE },
    { "TabAppearance.HighLightColorSelected", 0xFFFFFF },
    { "TabAppearance.HighLightColorSelectedHot", 0xFFFFFF },
    { "TabAppearance.HighLightColorDown", 0xFFFFFF },
    { "TabAppearance.HighLightColorHot", 0x999086 },
    { "TabAppearance.BackGround.Color", 0xCFCFCF },
    { "TabAppearance.BackGround.ColorTo", 0xCFCFCF },
    { "PageAppearance.BorderColor", 0x6D6D6D },
    { "PageAppearance.Color", 0xCFCFCF },
    { "PageAppearance.ColorTo", 0xCFCFCF },
    { "PageAppearance.ColorMirror", 0xCFCFCF },
    { "PageAppearance.ColorMirrorTo", 0xA7A7A7 },
    { "PageAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "PageAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "PageAppearance.ShadowColor", 0x808080 },
    { "PageAppearance.HighLightColor", 0xC0C0C0 },
    { "QATAppearance.Color", 0xBFBFBF },
    { "QATAppearance.ColorTo", 0x919191 },
    { "QATAppearance.BorderColor", 0x6D6D6D },
    { "QATAppearance.FullSizeColor", 0xBFBFBF },
    { "QATAppearance.FullSizeColorTo", 0x919191 },
    { "QATAppearance.FullSizeBorderColor", 0x6D6D6D },
    { "GroupAppearance.TextColor", 0xFFFFFF },
    { "GroupAppearance.Color", 0x46C0FF },
    { "GroupAppearance.ColorTo", 0x46C0FF },
    { "GroupAppearance.ColorMirror", 0x46C0FF },
    { "GroupAppearance.ColorMirrorTo", 0x46C0FF },
    { "GroupAppearance.Gradient", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.GradientMirror", static_cast<std::int64_t>(TGDIPGradient::ggVertical) },
    { "GroupAppearance.BorderColor", 0x1475FF },
    { "GroupAppearance.TabAppearance.BorderColorSelected", 0x1475FF },
    { "GroupAppearance.TabAppearance.BorderColorSelectedHot", 0x1475FF },
    { "GroupAppearance.TabAppearance.BorderColorHot", 0x1475FF },
    { "GroupAppearance.ToolBarAppearance.BorderColor", 0x6D6D6D },
    { "GroupAppearance.ToolBarAppearance.Color.Color", 0xCFCFCF },
    { "GroupAppearance.ToolBarAppearance.Color.ColorTo", 0xA7A7A7 },
    { "GroupAppearance.ToolBarAppearance.ColorHot.Color", 0xCFCFCF },
    { "GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", 0xB7B7B7 },
};

} // namespace

// Defined after kKeys because the index is made from that table, while the declaration above lets
// the struct name it first. Lookups take a string_view, so a std::string key and a literal from a
// row both work without a new string.
const std::unordered_map<std::string_view, const OfficeLookKeys::Entry*>& OfficeLookKeys::Map()
{
    // Filled on the first call and kept from then on. The language makes this first filling happen
    // once even when threads meet here, and later calls only read the map.
    static const auto map = [] {
        std::unordered_map<std::string_view, const Entry*> m;
        // The loop variable must stay a reference: its address goes into the map, and a copy would
        // be gone after each turn. If a name stood twice in kKeys, emplace would keep the first
        // entry, while RestoreMadeValues would still run the setters of both.
        for (const Entry& e : kKeys)
            m.emplace(e.name, &e);
        // Returned by value into the static variable. The map's own nodes may move, since what it
        // stores are views and pointers into kKeys.
        return m;
    }();
    return map;
}

namespace {

using B = TToolBarStyle;

// The two toolbar colours that give a derived look its character. They answer to the two template
// colours in InCharacter and say nothing about which is lighter: for bsOffice2007Obsidian the
// first has a lightness of 185 and the second one of 233.
struct Gradient {
    // Takes the place of the template's 0xFDEADA, the lighter of its two toolbar colours.
    TColor from;
    // Takes the place of the template's 0xE4AE88. ApplyClassic also fills the caption band of the
    // derived looks with it.
    TColor to;
};

// The looks without a table of their own take every row of the Office 2003 blue table (then
// Luna's and Office 2010 black's rows it lacks), its two toolbar colours swapped for their own.
Gradient CharacterOf(B Look)
{
    // Only the looks that reach the default branch of ApplyClassic are asked for here;
    // bsOffice2003Blue, bsOffice2007Luna and bsOffice2010Black have tables of their own. The
    // colours hold red in the lowest byte and blue in the third one, so 0xCFF0EA is red 0xEA,
    // green 0xF0 and blue 0xCF.
    switch (Look) {
    case B::bsOffice2003Silver:
        return { 0xECE2E1, 0xB39698 };
    case B::bsOffice2003Olive:
        return { 0xCFF0EA, 0x8CC0B1 };
    case B::bsOffice2003Classic:
        return { 0xFFFFFF, 0xC9D1D5 };
    case B::bsOffice2007Obsidian:
        // Here the second colour is the lighter one, so the order of light and dark in the
        // template is turned round: a template colour near 0xFDEADA comes out near the darker
        // 0xC5BBB4.
        return { 0xC5BBB4, 0xECECE5 };
    case B::bsWhidbeyStyle:
        return { 0xF5F9FA, 0xA8C0C0 };
    case B::bsOffice2007Silver:
        return { 0xE7DCD5, 0xF4F4EE };
    case B::bsWindowsVista:
        return { 0xFDF8F1, 0xFCEFD5 };
    case B::bsOffice2010Blue:
        return { 0xFDF6EF, 0xF0DAC7 };
    case B::bsOffice2010Silver:
        return { 0xFFFFFF, 0xEDE5E0 };
    default:
        // A system colour at both ends, so each bluish template colour becomes the same button
        // face. bsWindows7 comes here as well, and ApplyClassic then lays its own short block over
        // the result. The value is a system colour and not yet a real one, so InCharacter has to
        // resolve it before mixing.
        return { clBtnFace, clBtnFace }; // XP, Office XP, terminal
    }
}

// Weighs red by 3, green by 6 and blue by 1 and divides by 10, which gives 0 to 255 for a plain
// colour. The division drops the remainder. The template's colours come out as (218 * 3 + 234 * 6
// + 253) / 10 = 231 for 0xFDEADA and (136 * 3 + 174 * 6 + 228) / 10 = 168 for 0xE4AE88. System
// colours must be resolved or kept away first, since only the three low bytes are read.
int Lightness(TColor c)
{
    // The cast covers the whole sum and the division follows it, so the rounding is that of
    // integers. InCharacter needs the same rounding for all its colours, because it compares their
    // results.
    return static_cast<int>((c & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + ((c >> 16) & 0xFF)) / 10;
}

// Goes from a to b channel by channel: t = 0 gives a and t = 1 gives b. Both must be real colours
// and not system ones, and t must lie between 0 and 1, because a channel outside 0 to 255 would
// spill into its neighbour. InCharacter sees to both.
TColor Mix(TColor a, TColor b, double t)
{
    TColor out = 0;
    // Shifts of 0, 8 and 16 reach red, green and blue. The top byte is never filled, so the result
    // is a plain colour.
    for (int shift = 0; shift <= 16; shift += 8) {
        const double x = (a >> shift) & 0xFF;
        const double y = (b >> shift) & 0xFF;
        // Adding 0.5 before the cast rounds to the nearest whole number. From 0x98 (152) to 0xE1
        // (225) at t = 0.73 the channel is 152 + 73 * 0.73 = 205.29, which is stored as 205. The
        // highest case, 255.5, is cut back to 255 and stays within its byte.
        out |= static_cast<TColor>(x + (y - x) * t + 0.5) << shift;
    }
    return out;
}

// The template's two toolbar colours become the look's; every other bluish colour of the
// template takes the place its lightness has between them on the look's gradient. Warm accents
// (hot and pressed buttons), greys, text and system colours stay.
std::int64_t InCharacter(std::int64_t value, Gradient own)
{
    // The toolbar colours of kOffice2003Blue, its Color.Color and Color.ColorTo rows. If those
    // rows change, these two constants have to follow, or the derived looks no longer get their
    // exact colours.
    constexpr TColor kFrom = 0xFDEADA;
    constexpr TColor kTo = 0xE4AE88;
    // The two exact matches come before any calculation, so a system colour in the look's pair is
    // handed on as it is and stays tied to the system's colours. The mixed result below is a fixed
    // colour.
    if (value == kFrom)
        return own.from;
    if (value == kTo)
        return own.to;
    const auto c = static_cast<TColor>(value);
    // Sorts out what is not a bluish colour. System colours and clNone lie outside the plain
    // range, as a negative or a large number. A colour counts as bluish when its blue is at least
    // 16 above its red, so the grey 0xC2C2C2 (194 against 194 + 16) and the warm 0xCCF4FF (204
    // against 255 + 16) stay. Switches, step counts and enumerators pass through here too, and
    // they stay because their blue byte is 0.
    if (value < 0 || c > 0xFFFFFF || ((c >> 16) & 0xFF) < (c & 0xFF) + 16)
        return value;
    // The place of the colour between the template's two, 0 at 0xE4AE88 and 1 at 0xFDEADA. For
    // 0xFADAC4 the lightness is 214, so t = (214 - 168) / (231 - 168) = 0.73. Colours beyond the
    // ends are clamped: 0xFFF1E6 with 239 takes the first colour of the look, and the navy
    // 0x800000 with 12 takes the second one. The cast to double keeps the division from being one
    // of integers.
    const double t = std::clamp(
        static_cast<double>(Lightness(c) - Lightness(kTo)) / (Lightness(kFrom) - Lightness(kTo)), 0.0, 1.0);
    // The second colour goes in first because t grows toward the first one. With the pair of
    // bsOffice2003Silver, 0xECE2E1 and 0xB39698, the template's 0xFADAC4 becomes 0xDDCDCD.
    // ColorToRGB is needed for looks whose pair is a system colour, as Mix works on the bare
    // bytes.
    return Mix(ColorToRGB(own.to), ColorToRGB(own.from), t);
}

// The rows from which looks without a table are made. All of them start from this one list, so a
// change in a source table reaches each derived look. The list must not be altered by a caller:
// ApplyClassic takes a copy and recolours that.
const std::vector<LookRow>& TemplateRows()
{
    // Joined on the first call and kept. The keys are pointers to string literals, so copying a
    // row copies no text.
    static const std::vector<LookRow> rows = [] {
        // The blue table comes first and whole. Where a name stands in more than one table its
        // value wins, and its row order is kept, which puts the glow rows ahead of the compact
        // ones that are added later.
        std::vector<LookRow> out(std::begin(kOffice2003Blue), std::end(kOffice2003Blue));
        // Compares the text of the names and not their addresses, since equal literals in
        // different tables need not share one address. The search is a plain walk through the
        // list, which is done only while the list is built.
        auto has = [&out](std::string_view key) {
            for (const LookRow& r : out)
                if (key == r.key)
                    return true;
            return false;
        };
        // Appends at the end and looks at the growing list each time, so a name added from one
        // table is not added again from the next.
        const auto addMissing = [&](const LookRow* begin, const LookRow* end) {
            for (const LookRow* r = begin; r != end; ++r)
                if (!has(r->key))
                    out.push_back(*r);
        };
        // The order of these two calls decides the values: GlowButtonAppearance.BorderColorChecked
        // stands in both tables and not in the blue one, so the derived looks start from Luna's
        // 0x45667B and not from 0x308AC2.
        addMissing(std::begin(kOffice2007Luna), std::end(kOffice2007Luna));
        addMissing(std::begin(kOffice2010Black), std::end(kOffice2010Black));
        return out;
    }();
    return rows;
}

// Tests a range, so it relies on the order in which TToolBarStyle declares its looks: the first
// and the last of this family must enclose the others, and no other look may be put between them.
bool Is2013(B Look)
{
    return Look >= B::bsOffice2013White && Look <= B::bsOffice2013Gray;
}
bool Is2016(B Look)
{
    // Open at the top: whatever is declared after bsOffice2016White counts as one of this family.
    // A look added at the end of TToolBarStyle would be treated as such in ApplyCommon and
    // ApplyFlat, with the default colours of FlatValues.
    return Look >= B::bsOffice2016White;
}
bool Is2010(B Look)
{
    // Also a range over the declared order. ApplyCommon and ApplyClassic both use it, the latter
    // to run ApplyGroupBlock2010.
    return Look >= B::bsOffice2010Blue && Look <= B::bsOffice2010Black;
}

// Tells for which classic looks the pager is asked to update its QAT. Only ApplyClassic asks,
// after the values have been written.
bool WritesUpdateQAT(B Look)
{
    // The conditional covers the whole line: a look up to bsWhidbeyStyle other than
    // bsOffice2003Classic gives true at once, and any other look must be one of the three named
    // after the colon. bsOffice2003Classic is not among them and gives false. The first comparison
    // relies on the declared order of TToolBarStyle.
    return Look <= B::bsWhidbeyStyle && Look != B::bsOffice2003Classic
        ? true
        : Look == B::bsOffice2007Silver || Look == B::bsOfficeXP || Look == B::bsWindowsVista;
}

} // namespace

// Looks the name up and reads the value through the entry's getter. The number it gives can be
// passed to WriteValue under the same name. The name must match exactly, capitals included.
bool TZuzAdirAdoOfficeStyler::ReadValue(const std::string& Key, std::int64_t& Value)
{
    const auto& map = OfficeLookKeys::Map();
    const auto it = map.find(Key);
    // Value is left untouched for an unknown name, so a caller must look at the result before
    // using it.
    if (it == map.end())
        return false;
    Value = it->second->get(*this);
    return true;
}

// Gives the names in the order of kKeys. A list of values read name by name in this order fits the
// index that RestoreMadeValues uses.
std::vector<std::string> TZuzAdirAdoOfficeStyler::ValueKeys()
{
    std::vector<std::string> out;
    // Walks the table and not the map, whose order is unspecified.
    for (const OfficeLookKeys::Entry& e : kKeys)
        out.emplace_back(e.name);
    return out;
}

// The one way in which table rows reach the styler. It calls the ordinary setter of the value, so
// a write through a row acts like a direct call of that setter. The result tells only whether the
// name is known, not whether the value made sense.
bool TZuzAdirAdoOfficeStyler::WriteValue(const std::string& Key, std::int64_t Value)
{
    const auto& map = OfficeLookKeys::Map();
    const auto it = map.find(Key);
    if (it == map.end())
        return false;
    // The entry's function gets the styler as its argument because it captures nothing.
    it->second->set(*this, Value);
    return true;
}

// Writes the values in FMadeValues back through the setters of kKeys, matched by position and not
// by name. FMadeValues must hold them in the order of kKeys, so entries cannot be moved in the
// table without moving what is stored there.
void TZuzAdirAdoOfficeStyler::RestoreMadeValues()
{
    // Ends at the shorter of the two. An empty FMadeValues changes nothing, and a shorter one
    // leaves the later values of the table as they are.
    for (size_t i = 0; i < std::size(kKeys) && i < FMadeValues.size(); ++i)
        kKeys[i].set(*this, FMadeValues[i]);
}

// Sets what does not depend on a look's rows: the caption colours, the names of fonts that follow
// the system, and the switches and text colours of the glow buttons. Some of these values also
// have rows in the classic tables or are set in ApplyFlat, among them SysButtonColor and the glow
// text colours, so whichever writes later wins. Pager may be null.
void TZuzAdirAdoOfficeStyler::ApplyCommon(TToolBarStyle Value, IStyledPager* Pager)
{
    SetSysButtonColor(0x000000);
    // An active window's title, not the grey of an inactive one.
    PagerCaption().SetTextColor(0x000000);
    // Pure blue, as the highest of the three bytes is blue. The classic tables carry rows for both
    // title colours, while ApplyFlat does not touch them.
    PagerCaption().SetTextColorExtended(0xFF0000);
    // Fonts are handed over as copies, changed on the way.
    const auto refont = [](const TFont& Font, auto change, auto set) {
        // The font that was passed in is constant and is never changed in place. The change is
        // made on this local font, which then goes through the setter, so the appearance gets one
        // call with the finished font.
        TFont out;
        out.Assign(Font);
        // The change must come before the setter, which is handed the font as it stands at that
        // moment.
        change(out);
        set(out);
    };
    // The size applies whether or not the title follows the system font. The step for SystemFont
    // further down reads the font again and changes just its name.
    refont(
        PagerCaption().Font(), [](TFont& f) { f.SetSize(10); },
        [this](const TFont& f) { PagerCaption().SetFont(f); });
    // Written straight to the field, while the rows named QatSharpCurve go through the setter.
    FQatSharpCurve = false;
    // Only the name is replaced. Size, style and colour stay those of the font it is applied to.
    const auto systemName = [](TFont& f) { f.SetName(GetDefaultFontName()); };
    // Each appearance has its own switch for following the system font, and one that is off keeps
    // its font name as it is. The same pattern repeats for the title, the group and the buttons.
    if (TabAppearance().SystemFont())
        refont(TabAppearance().Font(), systemName, [this](const TFont& f) { TabAppearance().SetFont(f); });
    if (PagerCaption().SystemFont())
        refont(PagerCaption().Font(), systemName, [this](const TFont& f) { PagerCaption().SetFont(f); });
    if (GroupAppearance().SystemFont())
        refont(
            GroupAppearance().Font(), systemName, [this](const TFont& f) { GroupAppearance().SetFont(f); });
    // The buttons keep their font as CaptionFont, so this step reads and writes that one.
    if (ButtonAppearance().SystemFont())
        refont(ButtonAppearance().CaptionFont(), systemName,
            [this](const TFont& f) { ButtonAppearance().SetCaptionFont(f); });
    // One switch of the styler rules two fonts, its text font and its caption font.
    if (SystemFont()) {
        refont(Font(), systemName, [this](const TFont& f) { SetFont(f); });
        refont(CaptionFont(), systemName, [this](const TFont& f) { SetCaptionFont(f); });
    }
    // A reference to the styler's own glow appearance, so the lines below change it directly.
    TGlowButtonAppearance& glow = GlowButtonAppearance();
    // Assigned from the test and not only switched on, so going back from a flat look to a classic
    // one such as bsOffice2003Blue turns it off again. The same holds for NoBorderDefault, which
    // leaves out the 2010 looks.
    glow.TranspHover = Is2010(Value) || Is2013(Value) || Is2016(Value);
    glow.NoBorderDefault = Is2013(Value) || Is2016(Value);
    // Takes back what ApplyFlat sets for bsOffice2016Black, a text colour of its own and the
    // system font switched off. Without these lines the light text would stay on the buttons of
    // the next look.
    glow.SetTextColor(clNone);
    glow.SetSystemFont(true);
    CompactGlowButtonAppearance().SetSystemFont(true);
    // Clears the pager's tones before a look is written. ApplyFlat hands over new ones with
    // SetOfficeTones, while ApplyClassic hands over none, so tones from an earlier flat look would
    // otherwise stay.
    if (Pager)
        Pager->ClearOfficeTones();
    // Black text for checked, hot and pressed buttons. In ApplyFlat the 2016 looks replace all
    // three with greys of their own.
    glow.SetTextColorChecked(0x000000);
    glow.SetTextColorHot(0x000000);
    glow.SetTextColorDown(0x000000);
    // The three 2003 looks and bsWhidbeyStyle get their warm button colours already here. Each
    // also goes through ApplyClassic, where bsOffice2003Blue has its own table and the other three
    // use the recoloured template.
    if (Value == B::bsOffice2003Blue || Value == B::bsOffice2003Silver || Value == B::bsOffice2003Olive
        || Value == B::bsWhidbeyStyle) {
        // The same values as the matching rows of kOffice2003Blue. They are warm colours, which
        // InCharacter leaves alone, so the derived looks keep them as well. A change in one of the
        // two places has to be made in the other.
        static const LookRow kGlow2003[] = {
            { "GlowButtonAppearance.ColorHot", 0xEBFDFF },
            { "GlowButtonAppearance.ColorHotTo", 0xACECFF },
            { "GlowButtonAppearance.ColorMirrorHot", 0x59DAFF },
            { "GlowButtonAppearance.ColorMirrorHotTo", 0xA4E9FF },
            { "GlowButtonAppearance.BorderColorHot", 0x99CEDB },
            { "GlowButtonAppearance.ColorDown", 0x76AFF1 },
            { "GlowButtonAppearance.ColorDownTo", 0x4190F3 },
            { "GlowButtonAppearance.ColorMirrorDown", 0x0E72F1 },
            { "GlowButtonAppearance.ColorMirrorDownTo", 0x4C9FFD },
            { "GlowButtonAppearance.BorderColorDown", 0x45667B },
            { "GlowButtonAppearance.ColorChecked", 0xB5DBFB },
            { "GlowButtonAppearance.ColorCheckedTo", 0x78C7FE },
            { "GlowButtonAppearance.ColorMirrorChecked", 0x9FEBFD },
            { "GlowButtonAppearance.ColorMirrorCheckedTo", 0x56B4FE },
        };
        // Every name in this list is in kKeys, so the result needs no look.
        for (const LookRow& r : kGlow2003)
            WriteValue(r.key, r.value);
        // The mirror halves have gradients of their own, so each of the three states needs two
        // calls.
        glow.SetGradientHot(TGDIPGradient::ggVertical);
        glow.SetGradientMirrorHot(TGDIPGradient::ggVertical);
        glow.SetGradientDown(TGDIPGradient::ggVertical);
        glow.SetGradientMirrorDown(TGDIPGradient::ggVertical);
        glow.SetGradientChecked(TGDIPGradient::ggVertical);
        glow.SetGradientMirrorChecked(TGDIPGradient::ggVertical);
        // Has to come after the rows and gradients above, because it copies the glow appearance as
        // it is at that moment.
        CompactGlowButtonAppearance().Assign(&glow);
    }
}

// Writes a look that is defined by rows. Three looks have a table, and the others are made from
// the template by recolouring it with their two toolbar colours. After the rows come the steps
// that build on them: the copy to the compact appearance, the group of the 2010 looks and the
// pager's update. Pager may be null, which also decides the block of bsWindows7.
void TZuzAdirAdoOfficeStyler::ApplyClassic(TToolBarStyle Value, IStyledPager* Pager)
{
    // Set directly because kKeys has no names for the four caption text colours of the buttons, so
    // no row can change them. All classic looks therefore share black captions.
    ButtonAppearance().SetCaptionTextColor(0x000000);
    ButtonAppearance().SetCaptionTextColorHot(0x000000);
    ButtonAppearance().SetCaptionTextColorDown(0x000000);
    ButtonAppearance().SetCaptionTextColorChecked(0x000000);
    // Also without a name in kKeys, so it is the same for each classic look: no border around a
    // disabled tab.
    TabAppearance().SetBorderColorDisabled(clNone);
    // The compact glow appearance starts as a copy of the glow one; a look's own compact rows
    // come after that copy.
    bool compactCopied = false;
    // Writes one run of rows. It may be called twice for one look, as for bsWindows7, and the flag
    // is shared between the calls so that a second run does not copy the glow appearance again.
    const auto writeAll = [this, &compactCopied](const LookRow* begin, const LookRow* end) {
        // Works on a half-open range, so the same function serves the fixed tables and the vector
        // with the recoloured rows.
        for (const LookRow* r = begin; r != end; ++r) {
            // The first compact row sets off the copy. The trailing dot in the prefix keeps the
            // test to names inside that appearance.
            if (!compactCopied && std::string_view(r->key).starts_with("CompactGlowButtonAppearance.")) {
                // The copy gives the compact appearance values it has no rows for, and it must run
                // before the row that is about to be written. A copy made later would wipe out the
                // look's own compact colours.
                CompactGlowButtonAppearance().Assign(&GlowButtonAppearance());
                compactCopied = true;
            }
            // Later rows win over earlier ones for the same name, which is what lets the blocks of
            // bsWindows7 correct the template.
            WriteValue(r->key, r->value);
        }
    };
    switch (Value) {
    case B::bsOffice2003Blue:
        // This table has no compact rows, so the copy is left to the check after the switch.
        writeAll(std::begin(kOffice2003Blue), std::end(kOffice2003Blue));
        break;
    case B::bsOffice2007Luna:
        // Here the copy happens in the middle of the run, when the first compact row is reached
        // and the glow rows are done.
        writeAll(std::begin(kOffice2007Luna), std::end(kOffice2007Luna));
        break;
    case B::bsOffice2010Black:
        // The rows alone do not finish this look: it is one of the 2010 looks, so the group block
        // below follows.
        writeAll(std::begin(kOffice2010Black), std::end(kOffice2010Black));
        break;
    default: {
        // For bsWindows7 and other looks without a pair of their own this is the button face
        // twice.
        const Gradient own = CharacterOf(Value);
        // A copy, because the loop below changes the values while the template is shared by all
        // derived looks and kept for the next call.
        std::vector<LookRow> rows = TemplateRows();
        for (LookRow& r : rows) {
            // A view of the literal, so that the comparisons below are by text and not by address.
            const std::string_view key = r.key;
            // The title's colours are text, not the look's character: the template's black and
            // navy read on every band of these looks.
            if (key == "PagerCaption.TextColor" || key == "PagerCaption.TextColorExtended")
                continue;
            // Applied to every remaining row, not just to colours; InCharacter hands switches,
            // counts and enumerators back unchanged. For bsOffice2003Silver the row Color.Color
            // goes from 0xFDEADA to 0xECE2E1, and Color.ColorTo from 0xE4AE88 to 0xB39698. The
            // title's extended colour had to be left out above: its navy 0x800000 counts as bluish
            // and would turn into the look's second toolbar colour. The caption band is set after
            // this call since its system highlight passes through unchanged.
            r.value = InCharacter(r.value, own);
            // The template's caption band is Office 2003 Blue's: the system highlight with white
            // text. These looks draw it in their own darker toolbar colour with black text.
            if (key == "CaptionAppearance.CaptionColor" || key == "CaptionAppearance.CaptionColorTo"
                || key == "CaptionAppearance.CaptionBorderColor")
                r.value = own.to;
            else if (key == "CaptionAppearance.CaptionTextColor")
                r.value = 0x000000;
        }
        // Since the template takes in Luna's compact rows, this run always makes the compact copy
        // on its way.
        writeAll(rows.data(), rows.data() + rows.size());
        // Has no pair in CharacterOf, so the template has just been written with the button face
        // in place of its blues. The short block corrects the most visible values: Color.Color,
        // for example, goes from the button face to 0xDBC9BA or to 0xFCEBDC.
        if (Value == B::bsWindows7) {
            // The first block serves the scenic ribbon and also a styler without a pager; the
            // second one is left for a pager without the scenic ribbon flag.
            const bool blockA = GetScenicRibbonFlag() || !Pager;
            // Equal values for Color.Color and Color.ColorTo make the toolbar one plain tone.
            // Names that are not listed keep what the template gave them.
            static const LookRow kBlockA[] = {
                { "Color.Color", 0xDBC9BA },
                { "Color.ColorTo", 0xDBC9BA },
                { "BorderColor", 0xDBC9BA },
                { "GroupAppearance.BorderColor", 0x00B7FF },
                { "TabAppearance.BorderColorHot", 0x00B7FF },
                { "CaptionAppearance.CaptionTextColor", 0x6E5A4D }, // 0x998373 read at 3.4:1
                { "TabAppearance.TextColor", 0x5B391E },
                { "TabAppearance.TextColorSelected", 0x8B4215 },
            };
            // A toolbar with a slight gradient. Its caption border goes back to the system
            // highlight, which the loop above had replaced by the look's second colour.
            static const LookRow kBlockB[] = {
                { "Color.Color", 0xFCEBDC },
                { "Color.ColorTo", 0xFCDBC1 },
                { "BorderColor", 0xCEA27D },
                { "CaptionAppearance.CaptionBorderColor", clHighlight },
            };
            // Must follow the template's run, as the names are the same and the last write stays.
            if (blockA)
                writeAll(std::begin(kBlockA), std::end(kBlockA));
            else
                writeAll(std::begin(kBlockB), std::end(kBlockB));
        }
    }
    }
    // For looks whose rows name no compact value, which are bsOffice2003Blue and
    // bsOffice2010Black. They get a copy of the finished glow appearance. If the copy was made
    // during the rows, another one here would undo the compact colours written after it.
    if (!compactCopied)
        CompactGlowButtonAppearance().Assign(&GlowButtonAppearance());
    // The steps in this block read or replace values that come from the rows, so they cannot be
    // moved above the switch.
    if (Is2010(Value)) {
        // Replaces the template's or table's 0x808080 for the disabled tab text. The choice
        // depends on a global flag and not on the look, and it is made when the look is applied; a
        // later change of the flag shows only after the look is applied again.
        TabAppearance().SetTextColorDisabled(GetWin8LookFlag() ? 0xC0C0C0 : 0x808080);
        // Runs after the disabled text colour is set because it copies the whole tab appearance
        // into the group.
        ApplyGroupBlock2010();
    }
    // Comes last, when the styler holds the look's final values.
    if (Pager && WritesUpdateQAT(Value))
        Pager->UpdateQAT();
}

// Builds the contextual group of the three 2010 looks: an amber header of its own, and inside it
// the tab, page, caption and toolbar of the look. It reads TabAppearance, PageAppearance,
// CaptionAppearance and ColorHot, so these must be finished before it is called. What the rows
// wrote for the same parts of the group is replaced here.
void TZuzAdirAdoOfficeStyler::ApplyGroupBlock2010()
{
    TGroupAppearance& group = GroupAppearance();
    // A dark amber caption: white reads on no part of the amber header.
    group.SetTextColor(0x00325A);
    // The same amber in all four places, so the vertical gradients set below show a plain area.
    group.SetColor(0x46C0FF);
    group.SetColorTo(0x46C0FF);
    group.SetColorMirror(0x46C0FF);
    group.SetColorMirrorTo(0x46C0FF);
    // The kind of gradient is set although the colours are equal, so that nothing of an earlier
    // look's kind stays behind.
    group.SetGradient(TGDIPGradient::ggVertical);
    group.SetGradientMirror(TGDIPGradient::ggVertical);
    // A stronger orange than the header. The same value is used for the borders of the group's
    // tabs at the end.
    group.SetBorderColor(0x1475FF);
    // The three Assign calls take over the look's tab, page and caption as they are now. Later
    // changes to the styler's own appearances do not follow into the group unless this method runs
    // again.
    group.TabAppearance().Assign(&TabAppearance());
    group.PageAppearance().Assign(&PageAppearance());
    group.CaptionAppearance().Assign(&CaptionAppearance());
    // The group's toolbar is put together from single page colours instead of a copy, as it has
    // another type than the page.
    TToolBarAppearance& bar = group.ToolBarAppearance();
    // The toolbar runs from the first page colour to the last mirror colour, so it spans the
    // page's whole range in one gradient. For bsOffice2010Black that is 0xCFCFCF to 0xA7A7A7, with
    // the page's border 0x6D6D6D.
    bar.Color().SetColor(PageAppearance().Color());
    bar.Color().SetColorTo(PageAppearance().ColorMirrorTo());
    bar.SetBorderColor(PageAppearance().BorderColor());
    // The hot toolbar starts from the same colour as the normal one and differs only in its end.
    bar.ColorHot().SetColor(PageAppearance().Color());
    // Taken from the styler's own hot toolbar. For bsOffice2010Black the end is 0xB7B7B7, lighter
    // than the 0xA7A7A7 of the normal state.
    bar.ColorHot().SetColorTo(ColorHot().Mirror().ColorMirrorTo());
    // These three must stay below the Assign of the tab appearance, which would put the look's own
    // tab borders back in their place. The border of a tab at rest is not set and stays the copied
    // one.
    group.TabAppearance().SetBorderColorHot(0x1475FF);
    group.TabAppearance().SetBorderColorSelected(0x1475FF);
    group.TabAppearance().SetBorderColorSelectedHot(0x1475FF);
}

namespace {

// The few colours that make up a flat look. The first line serves a styler with a pager and also
// the Windows 8 and 10 looks in either case; the names with noPager are used by ApplyFlat for the
// 2013 and 2016 looks when there is no pager. The values are filled by position, so the order of
// the members must not change without the rows in FlatValues.
struct FlatLook {
    // One colour for dock and toolbar alike. writeBase uses it for both ends of each gradient.
    TColor base;
    // The right handle at rest, hot and pressed, each a single tone for both of its gradient ends.
    TColor handle, handleHot, handleDown;
    // The replacements for the four colours above, and a toolbar border that has no counterpart
    // for the case with a pager.
    TColor noPagerBase, noPagerHandle, noPagerHandleHot, noPagerHandleDown, noPagerBorder;
};

// Gives the fixed colours of a flat look. The button colours come from the glow states in
// ApplyFlat and the pager's from FlatTones; this covers just the bars, their handle and the
// border.
FlatLook FlatValues(B Look)
{
    switch (Look) {
    case B::bsOffice2013White:
        // In the order of FlatLook: four values with a pager, then five without one. Here the base
        // is white in both cases and only the hot and the pressed handle differ, 0x808080 in place
        // of 0xC0C0C0 and 0xA0A0A0.
        return { 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0xA0A0A0, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, 0xC0C0C0 };
    case B::bsOffice2013LightGray:
        return { 0xFAFAFA, 0xC0C0C0, 0xC0C0C0, 0xA0A0A0, 0xFAFAFA, 0x808080, 0x707070, 0x808080, 0x808080 };
    case B::bsOffice2013Gray:
        // The one look whose base changes with the pager: a very light 0xF3F3F3 next to one and
        // the darker 0xC0C0C0 when the toolbars stand alone.
        return { 0xF3F3F3, 0xC0C0C0, 0xC0C0C0, 0xA0A0A0, 0xC0C0C0, 0x808080, 0x707070, 0x808080, 0x808080 };
    case B::bsOffice2016White:
        // The handle has the colour of the base, so it shows only when it is hot or pressed. The
        // other 2016 looks do the same.
        return { 0xFFFFFF, 0xFFFFFF, 0xF2E1D5, 0xE3BDA3, 0xFFFFFF, 0xFFFFFF, 0xF2E1D5, 0xE3BDA3, 0xD4D4D4 };
    case B::bsOffice2016Gray:
        return { 0xB2B2B2, 0xB2B2B2, 0xF2E1D5, 0xE3BDA3, 0xB2B2B2, 0xB2B2B2, 0xF2E1D5, 0xE3BDA3, 0x444444 };
    case B::bsOffice2016Black:
        // The values without a pager repeat the first four; the border 0x4E4E4E is the only
        // addition.
        return { 0x363636, 0x363636, 0x6A6A6A, 0x444444, 0x363636, 0x363636, 0x6A6A6A, 0x444444, 0x4E4E4E };
    default:
        // The zeros are never written, because ApplyFlat reads the last five only for the 2013 and
        // 2016 looks.
        return { 0xF7F6F5, 0xECECEB, 0xF7EFE8, 0xF7E0C9, 0, 0, 0, 0, 0 }; // Windows 8 and 10
    }
}

// One state of the glow appearance: colour, its gradient end, the two mirror colours, border.
struct GlowState {
    // Filled by position. clNone in one of the gradient ends or mirror colours means that this
    // part has no colour; the flat looks use it where a state is a single area.
    TColor color, to, mirror, mirrorTo, border;
};

// Writes the four states of a glow appearance in one go, twenty colours and eight gradient kinds.
// Text colours and the disabled state are not covered, and a look that needs them sets them
// itself, as ApplyFlat does. The order of the arguments matters, as all four have the same type
// and a swap would compile.
void SetGlowStates(
    TGlowButtonAppearance& g, GlowState normal, GlowState hot, GlowState down, GlowState checked)
{
    // The setters of the state at rest carry no suffix; the other three states have Hot, Down and
    // Checked in their names.
    g.SetColor(normal.color);
    g.SetColorTo(normal.to);
    g.SetColorMirror(normal.mirror);
    g.SetColorMirrorTo(normal.mirrorTo);
    g.SetBorderColor(normal.border);
    // The hot state is used while the pointer is over the button, and its five colours are kept
    // apart from those at rest so that no value carries over.
    g.SetColorHot(hot.color);
    g.SetColorHotTo(hot.to);
    g.SetColorMirrorHot(hot.mirror);
    g.SetColorMirrorHotTo(hot.mirrorTo);
    g.SetBorderColorHot(hot.border);
    g.SetColorDown(down.color);
    g.SetColorDownTo(down.to);
    g.SetColorMirrorDown(down.mirror);
    g.SetColorMirrorDownTo(down.mirrorTo);
    g.SetBorderColorDown(down.border);
    // Checked is given separately from pressed, although several looks pass the same colours for
    // both.
    g.SetColorChecked(checked.color);
    g.SetColorCheckedTo(checked.to);
    g.SetColorMirrorChecked(checked.mirror);
    g.SetColorMirrorCheckedTo(checked.mirrorTo);
    g.SetBorderColorChecked(checked.border);
    // Goes through the setters as member pointers. The braces only work while all eight have the
    // same signature. Every state is set to vertical, which replaces whatever kind an earlier look
    // had chosen, such as the radial one a classic table may bring to other parts.
    for (auto set : { &TGlowButtonAppearance::SetGradient, &TGlowButtonAppearance::SetGradientMirror,
             &TGlowButtonAppearance::SetGradientHot, &TGlowButtonAppearance::SetGradientMirrorHot,
             &TGlowButtonAppearance::SetGradientDown, &TGlowButtonAppearance::SetGradientMirrorDown,
             &TGlowButtonAppearance::SetGradientChecked, &TGlowButtonAppearance::SetGradientMirrorChecked })
        (g.*set)(TGDIPGradient::ggVertical);
}

// Builds the tones that ApplyFlat hands to the pager. They start from one common set, and then up
// to ten colours of the tabs and the pager background are replaced from a row for the look. The
// Buttons set stays as it starts. App is not filled here; ApplyFlat sets it before it hands the
// tones on.
TOfficeTones FlatTones(B Look, TColor appButton)
{
    TOfficeTones t;
    // One call fills three sets with equal values. The places a row marks with clDefault, and all
    // others the rows do not reach, keep what they get here.
    t.Buttons = t.Tab = t.Pager = MakeFlatColorTones(true, 0xFFFFFF, clNone);
    // Tab background brush/border/text, selected brush/border/text, hover brush/border/text,
    // pager background brush; clDefault keeps the start value.
    struct Row {
        // Ten places, and both the targets and the loop below count on that number.
        TColor v[10];
    };
    // The mark for "leave it". It differs from clNone, which is a value that gets written: the
    // hover border of bsOffice2016White is really set to clNone.
    const TColor k = clDefault;
    // Zeroed only to have a defined start. Each branch of the switch, the default included,
    // assigns the whole row, so no zero from here reaches a tone.
    Row r {};
    switch (Look) {
    case B::bsOffice2013White:
        // The first and the last place are kept, so the tab background and the pager background
        // stay as in the common start set.
        r = { { k, 0xC0C0C0, 0x666666, 0xC0C0C0, 0xC0C0C0, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0x000000, k } };
        break;
    case B::bsOffice2013LightGray:
        // The third place is kept: the text of a tab at rest is the one from the start set, while
        // the selected and the hovered tab get blue text.
        r = { { 0xFAFAFA, 0xC0C0C0, k, 0xC0C0C0, 0xC0C0C0, 0xFF0000, 0xFAFAFA, 0xFAFAFA, 0xFF0000,
            0xF1F1F1 } };
        break;
    case B::bsOffice2013Gray:
        r = { { 0xF3F3F3, 0xC0C0C0, k, 0xC0C0C0, 0xC0C0C0, 0xFF0000, 0xF3F3F3, 0xF3F3F3, 0xFF0000,
            0xDEDEDE } };
        break;
    case B::bsOffice2016White:
        // The only look that uses appButton, for the text of the selected tab and for the pager's
        // background, so both follow the application's colour. For the other looks the argument
        // has no effect.
        r = { { k, 0xD4D4D4, 0xFFFFFF, k, 0xD4D4D4, appButton, 0xFFFFFF, clNone, 0x000000, appButton } };
        break;
    case B::bsOffice2016Gray:
        r = { { 0xB2B2B2, 0x444444, 0xF0F0F0, 0xB2B2B2, 0xB2B2B2, 0x262626, 0xB2B2B2, 0xB2B2B2, 0xF0F0F0,
            0x444444 } };
        break;
    case B::bsOffice2016Black:
        // Keeps the text of the selected and the hovered tab from the start set and gives just the
        // tab at rest a light one, 0xDADADA on 0x363636.
        r = { { 0x363636, 0x4E4E4E, 0xDADADA, 0x363636, 0x4D4D4D, k, 0x262626, 0x262626, k, 0x252525 } };
        break;
    default:
        // Serves the Windows 8 and 10 looks. Its tab background 0xF7F6F5 and hover border 0xECECEB
        // are the base and handle colours of the default row in FlatValues.
        r = { { 0xF7F6F5, 0xDCDBDA, k, 0xC0C0C0, 0xC0C0C0, 0x000000, 0xFFFDFD, 0xECECEB, 0x000000, k } };
        break;
    }
    // The order must match the columns of the rows, as the two are tied by position only. The
    // addresses point into the local t, so the loop has to use them before t is returned.
    TColor* targets[10] = { &t.Tab.Background.BrushColor, &t.Tab.Background.BorderColor,
        &t.Tab.Background.TextColor, &t.Tab.Selected.BrushColor, &t.Tab.Selected.BorderColor,
        &t.Tab.Selected.TextColor, &t.Tab.Hover.BrushColor, &t.Tab.Hover.BorderColor, &t.Tab.Hover.TextColor,
        &t.Pager.Background.BrushColor };
    // For bsOffice2013LightGray the third value is the mark, so Tab.Background.TextColor is passed
    // over and the other nine are written.
    for (int i = 0; i < 10; ++i)
        if (r.v[i] != k)
            *targets[i] = r.v[i];
    return t;
}

} // namespace

// Writes a flat look without a table of rows: plain bars, glow states and, when there is a pager,
// its tones. The steps depend on each other through AppColor, which is adjusted first, then read
// by the glow states of the 2013 looks and handed to the pager. Without a pager the 2013 and 2016
// looks get a second set of bar colours over the first.
void TZuzAdirAdoOfficeStyler::ApplyFlat(TToolBarStyle Value, IStyledPager* Pager)
{
    // Fetched once; writeBase takes its arguments from it, and the glow states use its base colour
    // again so that a button at rest merges with its bar.
    const FlatLook f = FlatValues(Value);
    // Gives both ends of each gradient the same colour, which makes the surface flat. Directions
    // and step counts are still written, with the values the 2003 blue table has: 128 steps across
    // for the dock and 64 down for the toolbar. Otherwise the settings of an earlier look would
    // remain.
    const auto writeBase = [this](TColor base, TColor handle, TColor hot, TColor down) {
        DockColor().SetColorTo(base);
        DockColor().SetColor(base);
        DockColor().SetDirection(TGradientDirection::gdHorizontal);
        DockColor().SetSteps(128);
        Color().SetColor(base);
        Color().SetColorTo(base);
        Color().SetDirection(TGradientDirection::gdVertical);
        Color().SetSteps(64);
        // The handle's start and end are equal too, for each of its three states.
        SetRightHandleColor(handle);
        SetRightHandleColorTo(handle);
        SetRightHandleColorHot(hot);
        SetRightHandleColorHotTo(hot);
        SetRightHandleColorDown(down);
        SetRightHandleColorDownTo(down);
    };
    // Written for every flat look, including the 2013 and 2016 looks without a pager, where the
    // second call further down replaces all of it.
    writeBase(f.base, f.handle, f.handleHot, f.handleDown);
    // True for the 2013 and 2016 looks. What is left are the Windows 8 and 10 looks, which take
    // the default branches of FlatValues and FlatTones.
    const bool office = Is2013(Value) || Is2016(Value);
    if (office) {
        // No border at rest, hot or pressed. The checked border is not touched here.
        ButtonAppearance().SetBorderColor(clNone);
        ButtonAppearance().SetBorderHotColor(clNone);
        ButtonAppearance().SetBorderDownColor(clNone);
    }
    // The classic tables switch the round edges on, so a flat look has to switch them off.
    SetRoundEdges(false);
    // A contextual group's header and its tab show their caption in the group's colour on its tint.
    if (office) {
        // The black look turns the pair round: a light violet caption 0xE5C4E8 on the dark tint
        // 0x4B2F49, where the others put a dark violet on 0xF2E7F3.
        const bool black = Value == B::bsOffice2016Black;
        // Three cases in one line: the black look, then bsOffice2016Gray with a darker violet,
        // then all other 2013 and 2016 looks.
        GroupAppearance().SetColor(black ? 0xE5C4E8 : Value == B::bsOffice2016Gray ? 0x5A245E : 0x7B3980);
        GroupAppearance().SetBackground(black ? 0x4B2F49 : 0xF2E7F3);
    }
    // The toolbars' captions (the menu bar's) on the look's toolbar colour.
    ButtonAppearance().SetCaptionTextColor(Value == B::bsOffice2016Black ? 0xDADADA : 0x000000);
    if (Value == B::bsOffice2016Black) {
        // With red in the lowest byte this is pure red for the hovered tab, and the next value is
        // yellow for the selected one. Only this look sets them here.
        TabAppearance().SetTextColorHot(0x0000FF);
        TabAppearance().SetTextColorSelected(0x00FFFF);
    }
    TGlowButtonAppearance& glow = GlowButtonAppearance();
    // With a pager the application colours get borders equal to their fills, which the glow states
    // of the 2013 looks then read. Without one AppColor is left as it is, and its border colours
    // are used as they stand.
    if (Pager && office) {
        // Adjusted before it is read, so applying the look twice gives the same colours.
        AppColor().SetHoverBorderColor(AppColor().HoverColor());
        // Copies the fill of the selected state to its border, as the line above does for the
        // hover state.
        AppColor().SetSelectedBorderColor(AppColor().SelectedColor());
    }
    // Works on references, so it sees AppColor as it is at the time of the call and not as it was
    // when this was written down. It is called exactly once per look, at one of two places below.
    const auto glowStates = [&] {
        // The 2013 looks take their button colours from the application colours, with nothing for
        // gradient ends and mirror. A pressed and a checked button look the same.
        if (Is2013(Value)) {
            const TColor n = clNone;
            // A short name for the application colours. They are only read here; the changes are
            // made outside this function.
            TAppColor& a = AppColor();
            SetGlowStates(glow, { f.base, n, n, n, f.base },
                { a.HoverColor(), n, n, n, a.HoverBorderColor() },
                { a.SelectedColor(), n, n, n, a.SelectedBorderColor() },
                { a.SelectedColor(), n, n, n, a.SelectedBorderColor() });
        } else if (Value == B::bsOffice2016Black) {
            // Each state is one grey in all places, with gradient ends and mirror filled in and
            // not left at clNone as in the other flat looks. Only the state at rest has a border
            // of another tone, 0x444444 on 0x363636.
            SetGlowStates(glow, { 0x363636, 0x363636, 0x363636, 0x363636, 0x444444 },
                { 0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x6A6A6A },
                { 0x444444, 0x444444, 0x444444, 0x444444, 0x444444 },
                { 0x575757, 0x575757, 0x575757, 0x575757, 0x575757 });
        } else if (Is2016(Value)) {
            const TColor n = clNone;
            // Within this branch only the white and the grey look remain, as the black one is
            // handled before it. The border is the same value FlatValues gives them for bars
            // without a pager.
            const TColor border = Value == B::bsOffice2016White ? 0xD4D4D4 : 0x444444;
            // Fill and mirror are equal and their ends are clNone. The hot and pressed tones
            // 0xF2E1D5 and 0xE3BDA3 are also those of the right handle in FlatValues, so buttons
            // and handle react alike.
            SetGlowStates(glow, { f.base, n, f.base, n, border }, { 0xF2E1D5, n, 0xF2E1D5, n, 0xF2E1D5 },
                { 0xE3BDA3, n, 0xE3BDA3, n, 0xE3BDA3 }, { 0xF2D5C2, n, 0xF2D5C2, n, 0xF2D5C2 });
        } else {
            const TColor n = clNone;
            // Pressed and checked share their colours. The hot and pressed values are repeated
            // further down for AppColor, so a change in one place needs the other.
            SetGlowStates(glow, { 0xF7F6F5, n, n, n, 0xF7F6F5 }, { 0xF7EFE8, n, n, n, 0xF9CEA4 },
                { 0xF7E0C9, n, n, n, 0xE4A262 }, { 0xF7E0C9, n, n, n, 0xE4A262 });
            // Only this branch sets a disabled state. Its fill and border are the base colour of
            // these looks, so a disabled button leaves no outline on the bar.
            glow.SetColorDisabled(0xF7F6F5);
            glow.SetColorDisabledTo(n);
            glow.SetColorMirrorDisabled(n);
            glow.SetColorMirrorDisabledTo(n);
            glow.SetBorderColorDisabled(0xF7F6F5);
        }
        // Stands apart from the chain above because it covers all three 2016 looks, the black one
        // too. The greys replace the black text that ApplyCommon gives these states.
        if (Is2016(Value)) {
            const bool black = Value == B::bsOffice2016Black;
            // White gets 0x505050, black 0xC8C8C8 and the grey look 0x424242.
            const TColor text = Value == B::bsOffice2016White ? 0x505050 : black ? 0xC8C8C8 : 0x424242;
            glow.SetTextColorChecked(text);
            // In the black look only the checked text keeps the brighter 0xC8C8C8; hot and pressed
            // use 0xA6A6A6, the same as the text at rest set at the end of the method.
            glow.SetTextColorHot(black ? 0xA6A6A6 : text);
            glow.SetTextColorDown(black ? 0xA6A6A6 : text);
        }
    };
    // The 2013 looks and the Windows 8 and 10 looks write their glow states before the pager gets
    // its tones, the 2016 looks after it. The two conditions are opposites, so no look is left out
    // and none is written twice.
    if (!Is2016(Value))
        glowStates();
    if (Pager) {
        // The application button's colour is read at this moment. It has an effect only in the row
        // of bsOffice2016White.
        TOfficeTones tones = FlatTones(Value, AppColor().AppButtonColor());
        // The Windows 8 and 10 looks have fixed application colours, equal to the hot and pressed
        // glow colours above. They must be in place before App is handed over below.
        if (!office) {
            AppColor().SetHoverColor(0xF7EFE8);
            AppColor().SetHoverBorderColor(0xF9CEA4);
            AppColor().SetSelectedColor(0xF7E0C9);
            AppColor().SetSelectedBorderColor(0xE4A262);
        }
        // Points at the styler's own object and does not copy its colours, so the object behind
        // AppColor must live as long as the tones are used.
        tones.App = &AppColor();
        // The 2016 looks share the group style of the 2013 ones; only the Windows 8 and 10 looks
        // use the other one.
        Pager->SetOfficeTones(
            tones, office ? TOfficeGroupStyle::gsOffice2013 : TOfficeGroupStyle::gsWindows8);
    } else if (office) {
        // Overwrites the first call of writeBase with the colours for bars that stand alone. For
        // bsOffice2013Gray the base goes from 0xF3F3F3 to 0xC0C0C0. The Windows 8 and 10 looks do
        // not come here and keep the first set.
        writeBase(f.noPagerBase, f.noPagerHandle, f.noPagerHandleHot, f.noPagerHandleDown);
        // Only in this case does a flat look set the toolbar's border; with a pager the value
        // stays as it was.
        SetBorderColor(f.noPagerBorder);
    }
    // The other half of the choice made before the pager's part. By now the tones have been handed
    // over and, without a pager, the second base has been written; the glow states use the first
    // base in both cases.
    if (Is2016(Value))
        glowStates();
    // Light text for buttons on the dark bars, for the normal and the compact glow appearance. It
    // is set after the states since SetGlowStates does not touch the text at rest.
    if (Value == B::bsOffice2016Black) {
        glow.SetTextColor(0xA6A6A6);
        // ApplyCommon switches this on again for whichever look is applied next, for both
        // appearances.
        glow.SetSystemFont(false);
        CompactGlowButtonAppearance().SetTextColor(0xA6A6A6);
        CompactGlowButtonAppearance().SetSystemFont(false);
    }
}
