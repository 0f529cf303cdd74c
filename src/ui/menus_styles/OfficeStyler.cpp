/*
 * Switches a toolbar styler between Office and Windows looks, either on request or by following
 * the detected Office theme. SetStyle is the centre: theme changes, loading and component-style
 * requests all end there, and it restores the starting values before applying a look. A notifier
 * window owned by the styler calls ThemeChanged, which acts only when automatic adaptation is on
 * and the theme differs from the remembered one.
 */
#include "ui/menus_styles/OfficeStyler.h"

#include "ui/foundation/DizOfficeHint.h"
#include "ui/menus_styles/DizMenuStyler.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/Control.h"

#include <cmath>

using namespace plat;

// Scales the red, green and blue bytes separately by Percent, with ties rounding to even: a byte
// of 200 at -30 gives 140, and 5 at -50 gives 2.5, stored as 2.
TColor AdjustColor(TColor Color, int Percent)
{
    const TColor rgb = ColorToRGB(Color);
    TColor out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double b = (rgb >> shift) & 0xFF;
        const double v = std::nearbyint(b + b * Percent / 100.0); // half to even
        const auto byte = static_cast<TColor>(std::max(0.0, v)) & 0xFF;
        out |= byte << shift;
    }
    return out;
}

TZuzAdirAdoOfficeStyler::TZuzAdirAdoOfficeStyler(TComponent* AOwner)
    : TCustomZuzAdirAdoStyler(AOwner)
    , FNotifierWnd(std::make_unique<TStatusNotifierWindow>())
{
    FNotifierWnd->OnThemeChange = [this](TObject*) { ThemeChanged(); };
    // One entry is stored per key, in ValueKeys order, before any look is applied.
    for (const std::string& key : ValueKeys())
        ReadValue(key, FMadeValues.emplace_back());
}

TZuzAdirAdoOfficeStyler::~TZuzAdirAdoOfficeStyler()
{
    // The handler captures this, so it is cleared before unregistering to keep a late notification
    // from reaching a styler being destroyed.
    FNotifierWnd->OnThemeChange = nullptr;
    RegisterNotifier(false);
}

void TZuzAdirAdoOfficeStyler::SetStyle(TToolBarStyle Value)
{
    using B = TToolBarStyle;
    BeginUpdate();
    FToolBarStyle = Value;
    // The component style of each look has the look's ordinal, less one past bsOfficeXP.
    const int ordinal = static_cast<int>(Value);
    // bsOfficeXP has no component style of its own and borrows tsWindowsXP; looks before it keep
    // their ordinal.
    TKelStyle kel = Value == B::bsOfficeXP          ? TKelStyle::tsWindowsXP
        : ordinal > static_cast<int>(B::bsOfficeXP) ? static_cast<TKelStyle>(ordinal - 1)
                                                    : static_cast<TKelStyle>(ordinal);
    ApplyStyleToPagers(kel);
    FKelStyle = NewKelStyle();
    // A custom look stops here, keeping the present values; this early return needs its own
    // EndUpdate to balance BeginUpdate.
    if (Value == B::bsCustom) {
        EndUpdate();
        return;
    }
    IStyledPager* pager = GetFirstPager();
    // Values must be reset before the new look is applied, or settings from the previous look
    // could remain.
    RestoreMadeValues();
    ApplyCommon(Value, pager);
    // Relies on enum order: bsWindows8 and everything after it counts as flat.
    const bool flat = Value >= B::bsWindows8;
    if (flat)
        ApplyFlat(Value, pager);
    else
        ApplyClassic(Value, pager);
    // The menu bar's captions stand on the toolbar colour: the own menu styler's root item takes
    // the look's toolbar caption colour (a menu styler given to the styler keeps its own).
    if (TCustomDizMenuStyler* menus = InternalDizMenuStyler()) {
        // Working on a copy of the font changes its colour alone.
        TFont font;
        font.Assign(menus->RootItem().Font());
        font.SetColor(ButtonAppearance().CaptionTextColor());
        menus->RootItem().SetFont(font);
    }
    // Windows 10 reports tsWindows8 here, although the pagers were already given kel.
    FKelStyle = Value == B::bsWindows10 ? TKelStyle::tsWindows8 : kel;
    EndUpdate();
    if (!flat) {
        BroadcastChange(2);
        return;
    }
    // Pagers were given their tones; the other controls must repaint with the new colours.
    for (int i = 0; i < ControlCount(); ++i) {
        IToolBarStyled* control = ControlAtIndex(i);
        if (control->StyledKind() != TStyledControlKind::scPager)
            control->StylerChanged(2);
    }
}

void TZuzAdirAdoOfficeStyler::SetComponentStyleAndAppColor(TKelStyle AStyle, TColor AAppColor)
{
    if (AAppColor != clNone) {
        AppColor().SetAppButtonColor(AAppColor);
        const TColor rgb = ColorToRGB(AAppColor);
        // One channel above 127 is enough to count as light, so pure blue gets a darker hover
        // colour.
        const bool light = (rgb & 0xFF) > 127 || ((rgb >> 8) & 0xFF) > 127 || ((rgb >> 16) & 0xFF) > 127;
        AppColor().SetAppButtonHoverColor(AdjustColor(AAppColor, light ? -30 : 30));
    }
    if (AStyle == TKelStyle::tsCustom)
        return;
    // Reverses the mapping in SetStyle: ordinals from tsWindowsVista on move up one to skip
    // bsOfficeXP.
    const int ordinal = static_cast<int>(AStyle);
    SetStyle(ordinal >= static_cast<int>(TKelStyle::tsWindowsVista) ? static_cast<TToolBarStyle>(ordinal + 1)
                                                                    : static_cast<TToolBarStyle>(ordinal));
}

TOfficeTheme TZuzAdirAdoOfficeStyler::CurrentOfficeTheme() const
{
    return GetOfficeTheme();
}

void TZuzAdirAdoOfficeStyler::ThemeChanged()
{
    if (!AutoThemeAdapt() || ComponentState().csDesigning || ComponentState().csLoading)
        return;
    const TOfficeTheme theme = CurrentOfficeTheme();
    if (theme == FOldOfficeTheme)
        return;
    using T = TOfficeTheme;
    using B = TToolBarStyle;
    // Indexed by the theme's ordinal, so the entries must stay in TOfficeTheme order.
    static const B kLooks[]
        = { B::bsOffice2003Blue, B::bsOffice2003Silver, B::bsOffice2003Olive, B::bsOffice2003Classic,
              B::bsOffice2007Luna, B::bsOffice2007Silver, B::bsOffice2007Obsidian, B::bsOffice2010Blue,
              B::bsOffice2010Silver, B::bsOffice2010Black, B::bsOffice2013White, B::bsOffice2013LightGray,
              B::bsOffice2013Gray, B::bsOffice2016White, B::bsOffice2016Gray, B::bsOffice2016Black };
    if (theme != T::otUnknown)
        SetStyle(kLooks[static_cast<int>(theme)]);
    // An unknown theme is remembered too, leaving the look alone but letting the next known theme
    // apply.
    FOldOfficeTheme = theme;
}

void TZuzAdirAdoOfficeStyler::SetAutoThemeAdapt(bool Value)
{
    if (Value == AutoThemeAdapt())
        return;
    TCustomZuzAdirAdoStyler::SetAutoThemeAdapt(Value);
    if (Value) {
        // Forgetting the last theme makes ThemeChanged apply the current one even if it was seen
        // before.
        FOldOfficeTheme = TOfficeTheme::otUnknown;
        ThemeChanged();
    }
    // While loading, registration is left to Loaded.
    if (!ComponentState().csDesigning && !ComponentState().csLoading)
        RegisterNotifier(Value);
}

void TZuzAdirAdoOfficeStyler::Loaded()
{
    TCustomZuzAdirAdoStyler::Loaded();
    if (!ComponentState().csDesigning) {
        ThemeChanged();
        if (AutoThemeAdapt())
            RegisterNotifier(true);
    }
    // Runs after ThemeChanged, so a look just chosen from the theme is the one reapplied.
    if (FToolBarStyle >= TToolBarStyle::bsWindows8 && FToolBarStyle <= TToolBarStyle::bsOffice2013Gray)
        SetStyle(FToolBarStyle);
}

void TZuzAdirAdoOfficeStyler::RegisterNotifier(bool On)
{
    FNotifierWnd->RegisterWith(*this, On);
}

void TZuzAdirAdoOfficeStyler::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomZuzAdirAdoStyler::Notification(AComponent, Operation);
    FNotifierWnd->NotifierRemoved(AComponent, Operation);
}
