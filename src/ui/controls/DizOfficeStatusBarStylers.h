#pragma once
// Stylers of the Office-style status bar: non-visual components holding the bar's outer border
// colour and two panel appearances (light and dark). A styler keeps the list of the bars it
// colours and repaints them all after a change of its colours.

#include "ui/controls/StatusBarTypes.h"
#include "ui/controls/StatusVistaBackground.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/support/DbgList.h"

#include "platform/classes/Component.h"
#include "platform/forms/Control.h"
#include "platform/forms/Messages.h"

#include <memory>

class TDizOfficeStatusBar;
class TThemeNotifier;

// The checked pointer list of the status-bar unit (same messages as the toolbar unit's list).
using TStatusDbgList = TDbgList<TDizOfficeStatusBar>;

class TCustomDizOfficeStatusBarStyler : public plat::TComponent {
public:
    explicit TCustomDizOfficeStatusBarStyler(plat::TComponent* AOwner);
    ~TCustomDizOfficeStatusBarStyler() override;

    // AutoThemeAdapt through its virtual writer, both appearances, then BorderColor.
    virtual void Assign(const TCustomDizOfficeStatusBarStyler& Source);

    // A bar may appear twice; removal takes the first occurrence.
    void AddStatusBar(TDizOfficeStatusBar* Bar);
    void RemoveStatusBar(TDizOfficeStatusBar* Bar);
    // Invalidates every bar of the list.
    void UpdateStatusBars();
    int StatusBarCount() const { return FControlList.Count(); }
    TDizOfficeStatusBar* StatusBars(int Index) const;

    bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
    // Stores a changed value and calls ThemeChanged.
    virtual void SetAutoThemeAdapt(bool Value);
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor Value);
    TStatusVistaBackground& PanelAppearanceLight() { return *FPanelAppearanceLight; }
    const TStatusVistaBackground& PanelAppearanceLight() const { return *FPanelAppearanceLight; }
    void SetPanelAppearanceLight(const TStatusVistaBackground& Value)
    {
        FPanelAppearanceLight->Assign(Value);
    }
    TStatusVistaBackground& PanelAppearanceDark() { return *FPanelAppearanceDark; }
    const TStatusVistaBackground& PanelAppearanceDark() const { return *FPanelAppearanceDark; }
    void SetPanelAppearanceDark(const TStatusVistaBackground& Value) { FPanelAppearanceDark->Assign(Value); }

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    // Re-reads the installed Office theme; nothing in the base class.
    virtual void ThemeChanged() { }
    void AppearanceChanged(plat::TObject* Sender);

    TStatusDbgList FControlList;
    bool FAutoThemeAdapt = false;
    std::unique_ptr<TStatusVistaBackground> FPanelAppearanceLight;
    std::unique_ptr<TStatusVistaBackground> FPanelAppearanceDark;
    plat::TColor FBorderColor = 0x825A3B;
};

// A hidden window that fires OnThemeChange on WM_THEMECHANGED (794) and on the theme notifier's
// message 2993 (WM_OFFICETHEMECHANGED).
class TStatusNotifierWindow {
public:
    static constexpr plat::UINT WM_THEMECHANGED = 794;

    TStatusNotifierWindow();
    ~TStatusNotifierWindow();
    TStatusNotifierWindow(const TStatusNotifierWindow&) = delete;
    TStatusNotifierWindow& operator=(const TStatusNotifierWindow&) = delete;

    plat::HWND Handle() const { return FHandle; }
    plat::TNotifyEvent OnThemeChange;

    // Registers the window with the theme notifier that lives on the first control up Component's
    // owner chain, or unregisters it; Component is told when that notifier goes and passes the
    // notice on to NotifierRemoved.
    void RegisterWith(plat::TComponent& Component, bool On);
    bool Registered() const { return FThemeNotifier != nullptr; }
    void NotifierRemoved(plat::TComponent* AComponent, plat::TOperation Operation);

private:
    void WndProc(plat::TMessage& Message);
    plat::HWND FHandle = 0;
    TThemeNotifier* FThemeNotifier = nullptr; // while registered with it
};

// A styler with the 24 built-in colour schemes chosen by Style, the component-style interface
// (so a host can switch all its components to one look), and optional following of the Office
// colour theme installed on the computer through a hidden notifier window.
class TDizOfficeStatusBarOfficeStyler : public TCustomDizOfficeStatusBarStyler, public IKelStyleEx {
public:
    explicit TDizOfficeStatusBarOfficeStyler(plat::TComponent* AOwner);
    ~TDizOfficeStatusBarOfficeStyler() override;

    TOfficeStatusBarStyle Style() const { return FOfficeStatusBarStyle; }
    void SetStyle(TOfficeStatusBarStyle Value) { ApplyStyleColors(Value, plat::clNone); }
    // Writes the scheme's colours (AppColor feeds the 2016 White scheme); nothing for the
    // current scheme; every other call repaints the bars, psCustom without changing colours.
    void ApplyStyleColors(TOfficeStatusBarStyle NewStyle, plat::TColor AppColor);

    void SetAutoThemeAdapt(bool Value) override;

    // IKelStyle / IKelStyleEx: the scheme with the same ordinal.
    void SetComponentStyle(TKelStyle AStyle) override;
    void SetComponentStyleAndAppColor(TKelStyle AStyle, plat::TColor AppColor) override;

    // The hidden window that hears of theme changes.
    TStatusNotifierWindow& NotifierWindow() { return *FNotifierWnd; }

protected:
    void Loaded() override;
    void ThemeChanged() override;
    // The installed Office theme; a test may stand in another.
    virtual TOfficeTheme CurrentOfficeTheme() const;

private:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    // Adds the notifier window to the theme notifier's list, or takes it off.
    void RegisterNotifier(bool On);

    TOfficeTheme FOldOfficeTheme = TOfficeTheme::otUnknown;
    std::unique_ptr<TStatusNotifierWindow> FNotifierWnd;
    TOfficeStatusBarStyle FOfficeStatusBarStyle = TOfficeStatusBarStyle::psOffice2003Blue;
};
