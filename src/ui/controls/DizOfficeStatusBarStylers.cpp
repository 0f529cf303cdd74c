/*
 * Keeps the colours of Office-style status bars and repaints the listed bars when those colours
 * change. Edits of a panel appearance arrive through its OnChange handler and a new border colour
 * through its writer; both end in UpdateStatusBars. The Office styler fills the same colours from
 * a built-in scheme. With AutoThemeAdapt on, a hidden window registered with the theme notifier
 * passes theme messages to ThemeChanged, which maps the installed Office theme to a scheme. The
 * remembered theme and style decide whether colours are written again.
 */
#include "ui/controls/DizOfficeStatusBarStylers.h"

#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/controls/StatusBarSchemes.h"
#include "ui/foundation/DizOfficeHint.h"

#include "platform/classes/SysUtils.h"

using namespace plat;

TCustomDizOfficeStatusBarStyler::TCustomDizOfficeStatusBarStyler(TComponent* AOwner)
    : TComponent(AOwner)
    , FPanelAppearanceLight(std::make_unique<TStatusVistaBackground>())
    , FPanelAppearanceDark(std::make_unique<TStatusVistaBackground>())
{
    FPanelAppearanceLight->OnChange = [this](TObject* Sender) { AppearanceChanged(Sender); };
    FPanelAppearanceDark->OnChange = [this](TObject* Sender) { AppearanceChanged(Sender); };
}

TCustomDizOfficeStatusBarStyler::~TCustomDizOfficeStatusBarStyler()
{
    // From here on Notification leaves the bar list alone, as it checks csDestroying.
    MarkDestroying();
    // No repaints from the appearances while they go.
    FPanelAppearanceLight->OnChange = nullptr;
    FPanelAppearanceDark->OnChange = nullptr;
}

void TCustomDizOfficeStatusBarStyler::Assign(const TCustomDizOfficeStatusBarStyler& Source)
{
    if (&Source == this)
        return;
    // This goes first because the virtual writer may apply the installed theme's colours; the
    // copies below then overwrite them. In the reverse order the theme would replace the colours
    // just copied.
    SetAutoThemeAdapt(Source.AutoThemeAdapt());
    FPanelAppearanceLight->Assign(Source.PanelAppearanceLight());
    FPanelAppearanceDark->Assign(Source.PanelAppearanceDark());
    SetBorderColor(Source.BorderColor());
}

void TCustomDizOfficeStatusBarStyler::AddStatusBar(TDizOfficeStatusBar* Bar)
{
    FControlList.Add(Bar);
}

void TCustomDizOfficeStatusBarStyler::RemoveStatusBar(TDizOfficeStatusBar* Bar)
{
    FControlList.Remove(Bar);
}

TDizOfficeStatusBar* TCustomDizOfficeStatusBarStyler::StatusBars(int Index) const
{
    return FControlList[Index];
}

void TCustomDizOfficeStatusBarStyler::UpdateStatusBars()
{
    for (int i = 0; i < FControlList.Count(); ++i)
        StatusBars(i)->Invalidate();
}

void TCustomDizOfficeStatusBarStyler::AppearanceChanged(TObject*)
{
    UpdateStatusBars();
}

void TCustomDizOfficeStatusBarStyler::SetAutoThemeAdapt(bool Value)
{
    if (FAutoThemeAdapt == Value)
        return;
    FAutoThemeAdapt = Value;
    ThemeChanged();
}

void TCustomDizOfficeStatusBarStyler::SetBorderColor(TColor Value)
{
    if (FBorderColor == Value)
        return;
    FBorderColor = Value;
    UpdateStatusBars();
}

void TCustomDizOfficeStatusBarStyler::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The loop below runs from the end so that a deletion shifts only entries already checked:
    // with the bar at 0 and 2, entry 2 goes first and entry 0 keeps its place.
    if (Operation != TOperation::opRemove || ComponentState().csDestroying)
        return;
    // A bar that goes away leaves the list (all its entries).
    for (int i = FControlList.Count() - 1; i >= 0; --i)
        if (static_cast<TComponent*>(StatusBars(i)) == AComponent)
            FControlList.Delete(i);
}

TStatusNotifierWindow::TStatusNotifierWindow()
{
    // The handler captures this, so the object must stay at one address while the window exists;
    // the deleted copy operations keep to that.
    FHandle = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
}

TStatusNotifierWindow::~TStatusNotifierWindow()
{
    DeallocateHWnd(FHandle);
}

void TStatusNotifierWindow::RegisterWith(TComponent& Component, bool On)
{
    // The notifier pointer doubles as the registered flag, so a repeated call with the same value
    // does nothing. Loaded and SetAutoThemeAdapt can therefore both ask for registration.
    if (On == (FThemeNotifier != nullptr))
        return;
    if (On) {
        // The notifier lives on a window: the first control up the owner chain.
        TComponent* host = Component.Owner();
        // Owners that are not controls are passed over. If the chain holds no control, host ends
        // as null.
        while (host && !dynamic_cast<TControl*>(host))
            host = host->Owner();
        try {
            FThemeNotifier = GetThemeNotifier(host);
        } catch (const Exception&) {
            FThemeNotifier = nullptr; // no window to live on: the theme is read at start only
        }
        // The pointer is still null here, so the window counts as unregistered and a later call
        // with true tries again.
        if (!FThemeNotifier)
            return;
        // The notifier may be destroyed before the styler. This request brings its removal to the
        // component's Notification, which hands it to NotifierRemoved.
        Component.FreeNotification(FThemeNotifier);
        FThemeNotifier->RegisterWindow(FHandle);
    } else {
        // The pointer is cleared last, since both calls still need it.
        FThemeNotifier->UnRegisterWindow(FHandle);
        Component.RemoveFreeNotification(FThemeNotifier);
        FThemeNotifier = nullptr;
    }
}

void TStatusNotifierWindow::NotifierRemoved(TComponent* AComponent, TOperation Operation)
{
    // Only the pointer is dropped, with no unregistering, because the notifier itself is going.
    // Otherwise Registered would stay true and a later RegisterWith(false) would call a destroyed
    // object.
    if (Operation == TOperation::opRemove && FThemeNotifier
        && AComponent == static_cast<TComponent*>(FThemeNotifier))
        FThemeNotifier = nullptr;
}

void TStatusNotifierWindow::WndProc(TMessage& Message)
{
    if ((Message.Msg == WM_THEMECHANGED || Message.Msg == WM_OFFICETHEMECHANGED) && OnThemeChange)
        OnThemeChange(nullptr);
}

TDizOfficeStatusBarOfficeStyler::TDizOfficeStatusBarOfficeStyler(TComponent* AOwner)
    : TCustomDizOfficeStatusBarStyler(AOwner)
    , FNotifierWnd(std::make_unique<TStatusNotifierWindow>())
{
    FNotifierWnd->OnThemeChange = [this](TObject*) { ThemeChanged(); };
    // Through another scheme, so the default scheme's colours are written.
    SetStyle(TOfficeStatusBarStyle::psWindowsXP);
    SetStyle(TOfficeStatusBarStyle::psOffice2003Blue);
}

TDizOfficeStatusBarOfficeStyler::~TDizOfficeStatusBarOfficeStyler()
{
    // The handler is cut first, so a message that arrives during the teardown no longer reaches
    // ThemeChanged. Unregistering needs the window object, which is still alive here; it does
    // nothing if the window was never registered.
    FNotifierWnd->OnThemeChange = nullptr;
    RegisterNotifier(false);
}

void TDizOfficeStatusBarOfficeStyler::ApplyStyleColors(TOfficeStatusBarStyle NewStyle, TColor AppColor)
{
    if (NewStyle == FOfficeStatusBarStyle)
        return;
    FOfficeStatusBarStyle = NewStyle;
    const TStatusBarScheme& scheme = StatusBarScheme(NewStyle);
    const TBrightenFunc brighten = [](TColor color, int percent) { return BrightenColor(color, percent); };
    TColor border;
    // A scheme entry that does not resolve to a colour leaves the present border as it is.
    if (ResolveSchemeColor(scheme.BorderColor, AppColor, brighten, border))
        SetBorderColor(border);
    ApplyAppearanceScheme(*FPanelAppearanceLight, scheme.Light, AppColor, brighten);
    ApplyAppearanceScheme(*FPanelAppearanceDark, scheme.Dark, AppColor, brighten);
    // The writers above may have repainted already, but SetBorderColor stays silent when the
    // colour is equal. This call makes sure that a change of style repaints the bars in any case.
    UpdateStatusBars();
}

void TDizOfficeStatusBarOfficeStyler::SetComponentStyle(TKelStyle AStyle)
{
    // The cast goes by ordinal, so the two enumerations must keep the same order; a value inserted
    // in just one of them would select the wrong scheme.
    SetStyle(static_cast<TOfficeStatusBarStyle>(static_cast<int>(AStyle)));
}

void TDizOfficeStatusBarOfficeStyler::SetComponentStyleAndAppColor(TKelStyle AStyle, TColor AppColor)
{
    ApplyStyleColors(static_cast<TOfficeStatusBarStyle>(static_cast<int>(AStyle)), AppColor);
}

TOfficeTheme TDizOfficeStatusBarOfficeStyler::CurrentOfficeTheme() const
{
    return GetOfficeTheme();
}

void TDizOfficeStatusBarOfficeStyler::ThemeChanged()
{
    // Nothing is lost by returning while loading, since Loaded calls this again.
    if (!FAutoThemeAdapt || ComponentState().csDesigning || ComponentState().csLoading)
        return;
    const TOfficeTheme theme = CurrentOfficeTheme();
    // WM_THEMECHANGED can arrive while the Office theme is still the same. Returning here keeps a
    // style that was chosen by hand since the last theme change.
    if (theme == FOldOfficeTheme)
        return;
    using T = TOfficeTheme;
    using S = TOfficeStatusBarStyle;
    // ApplyStyleColors ignores the current style. Going through psCustom forces the write: with
    // psOffice2003Blue current and ot2003Blue found, SetStyle would otherwise return at once and
    // leave colours edited by hand.
    FOfficeStatusBarStyle = S::psCustom;
    switch (theme) {
    case T::ot2003Blue:
        SetStyle(S::psOffice2003Blue);
        break;
    case T::ot2003Silver:
        SetStyle(S::psOffice2003Silver);
        break;
    case T::ot2003Olive:
        SetStyle(S::psOffice2003Olive);
        break;
    case T::ot2003Classic:
        SetStyle(S::psOffice2003Classic);
        break;
    case T::ot2007Blue:
        SetStyle(S::psOffice2007Luna);
        break;
    case T::ot2007Silver:
        SetStyle(S::psOffice2007Silver);
        break;
    case T::ot2007Black:
        SetStyle(S::psOffice2007Obsidian);
        break;
    case T::ot2010Blue:
        SetStyle(S::psOffice2010Blue);
        break;
    case T::ot2010Silver:
        SetStyle(S::psOffice2010Silver);
        break;
    case T::ot2010Black:
        SetStyle(S::psOffice2010Black);
        break;
    case T::ot2013White:
        SetStyle(S::psOffice2013White);
        break;
    case T::ot2013Silver:
        SetStyle(S::psOffice2013LightGray);
        break;
    case T::ot2013Gray:
        SetStyle(S::psOffice2013Gray);
        break;
    case T::ot2016White:
        SetStyle(S::psOffice2016White);
        break;
    case T::ot2016Gray:
        SetStyle(S::psOffice2016Gray);
        break;
    case T::ot2016Black:
        SetStyle(S::psOffice2016Black);
        break;
    // A theme without a scheme here keeps the present colours, and the style stays psCustom. The
    // theme is still remembered below, so it is not handled again until another one appears.
    default:
        break;
    }
    FOldOfficeTheme = theme;
}

void TDizOfficeStatusBarOfficeStyler::SetAutoThemeAdapt(bool Value)
{
    if (Value == FAutoThemeAdapt)
        return;
    // The base writer stores the flag before anything else, which matters because ThemeChanged
    // returns while the flag is false. Turning the flag off thus leaves the colours as they are.
    TCustomDizOfficeStatusBarStyler::SetAutoThemeAdapt(Value);
    if (Value) {
        // Forgetting the last theme makes the next call apply the installed one even if it was
        // handled before following was switched off.
        FOldOfficeTheme = TOfficeTheme::otUnknown;
        ThemeChanged();
    }
    // During loading the registration is left to Loaded.
    if (!ComponentState().csDesigning && !ComponentState().csLoading)
        RegisterNotifier(Value);
}

void TDizOfficeStatusBarOfficeStyler::Loaded()
{
    // The inherited call comes first, because ThemeChanged does nothing while csLoading is set.
    TCustomDizOfficeStatusBarStyler::Loaded();
    ThemeChanged();
    if (FAutoThemeAdapt)
        RegisterNotifier(true);
}

void TDizOfficeStatusBarOfficeStyler::RegisterNotifier(bool On)
{
    FNotifierWnd->RegisterWith(*this, On);
}

void TDizOfficeStatusBarOfficeStyler::Notification(TComponent* AComponent, TOperation Operation)
{
    // Both parts must see the notice: the base class drops a removed bar from its list, and the
    // window object drops a removed notifier.
    TCustomDizOfficeStatusBarStyler::Notification(AComponent, Operation);
    FNotifierWnd->NotifierRemoved(AComponent, Operation);
}
