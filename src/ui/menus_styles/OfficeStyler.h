#pragma once
// The ready-made toolbar styler: 25 named looks over the toolbar styler's colours, the component
// style interface (a host switches all its components to one preset, optionally with an
// application colour) and following of the installed Office colour theme.

#include "ui/controls/DizOfficeStatusBarStylers.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class TToolBarStyle : std::uint8_t {
    bsOffice2003Blue,
    bsOffice2003Silver,
    bsOffice2003Olive,
    bsOffice2003Classic,
    bsOffice2007Luna,
    bsOffice2007Obsidian,
    bsWindowsXP,
    bsWhidbeyStyle,
    bsCustom,
    bsOffice2007Silver,
    bsOfficeXP,
    bsWindowsVista,
    bsWindows7,
    bsTerminal,
    bsOffice2010Blue,
    bsOffice2010Silver,
    bsOffice2010Black,
    bsWindows8,
    bsOffice2013White,
    bsOffice2013LightGray,
    bsOffice2013Gray,
    bsWindows10,
    bsOffice2016White,
    bsOffice2016Gray,
    bsOffice2016Black,
};

// Each of the three bytes b becomes max(0, round-half-even(b + b * Percent / 100)), low 8 bits.
plat::TColor AdjustColor(plat::TColor Color, int Percent);

class TZuzAdirAdoOfficeStyler : public TCustomZuzAdirAdoStyler, public IKelStyleEx {
public:
    explicit TZuzAdirAdoOfficeStyler(plat::TComponent* AOwner);
    ~TZuzAdirAdoOfficeStyler() override;

    TToolBarStyle Style() const { return FToolBarStyle; }
    // Applies the look, also when it is the current one.
    virtual void SetStyle(TToolBarStyle Value);
    void SetAutoThemeAdapt(bool Value) override;
    void RefreshStyle() override { SetStyle(FToolBarStyle); }
    void UpdateAppColors() { SetStyle(FToolBarStyle); }
    void ThemeChanged();

    void SetComponentStyle(TKelStyle AStyle) override { SetComponentStyleAndAppColor(AStyle, plat::clNone); }
    void SetComponentStyleAndAppColor(TKelStyle AStyle, plat::TColor AAppColor) override;

    // A styler value by its dotted name ("TabAppearance.ColorHot"); false for an unknown name.
    bool ReadValue(const std::string& Key, std::int64_t& Value);
    bool WriteValue(const std::string& Key, std::int64_t Value);
    // Every name ReadValue knows.
    static std::vector<std::string> ValueKeys();

    // The style text file: the look's name, then one Key=Value line per setting, CR LF, 8-bit
    // text. A load checks every line before it applies any ("Corrupt file at line N" names the
    // line it stopped at); a save replaces the file whole.
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);

    void SetQatSharpCurve(bool Value) { FQatSharpCurve = Value; }

    TStatusNotifierWindow& NotifierWindow() { return *FNotifierWnd; }
    bool NotifierRegistered() const { return FNotifierWnd->Registered(); }

protected:
    void Loaded() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    // The installed Office theme; a test may stand in another.
    virtual TOfficeTheme CurrentOfficeTheme() const;

private:
    friend struct OfficeLookKeys;
    void ApplyCommon(TToolBarStyle Value, IStyledPager* Pager);
    void ApplyClassic(TToolBarStyle Value, IStyledPager* Pager);
    void ApplyFlat(TToolBarStyle Value, IStyledPager* Pager);
    void ApplyGroupBlock2010();
    void RegisterNotifier(bool On);
    // Every keyed value back to what the styler had when made, so that a look that writes only
    // some values leaves nothing of the look before it.
    void RestoreMadeValues();

    TOfficeTheme FOldOfficeTheme = TOfficeTheme::otUnknown;
    std::unique_ptr<TStatusNotifierWindow> FNotifierWnd;
    TToolBarStyle FToolBarStyle = TToolBarStyle::bsCustom;
    std::vector<std::int64_t> FMadeValues; // in the order of ValueKeys
};
