// The pager's creation, destruction and loading, its parent rules, its styler link and the scenic
// look's switch, the application-wide key hook and its reactions to its own settings objects.
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/OfficeStyler.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/PagerKeyTips.h"
#include "ui/ribbon/pager/PagerQuickAccess.h"
#include "ui/ribbon/pager/PagerScale.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/ribbon/unit/StylerLink.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/Timer.h"

#include <cmath>
#include <stdexcept>

namespace {

// One pager at a time holds the application-wide key watch; a key held down reaches it once
// until some key is released.
struct TPagerKeyHook {
    // A plain pointer that owns nothing: the pager's destructor clears it through
    // RemovePagerKeyHook, so it must not outlive the pager it names.
    TZuzAdirAdoPager* Pager = nullptr;
    std::unique_ptr<plat::TKeyWatch> Watch;
    // The key that last went down, or -1 when the next press of any key counts as new.
    int LastKey = -1;
};

TPagerKeyHook& KeyHook()
{
    static TPagerKeyHook hook;
    return hook;
}

// Emptying Watch is what lets a later InstallKeyHook claim the hook, since that method returns at
// once while a watch exists.
void RemovePagerKeyHook()
{
    KeyHook().Watch.reset();
    KeyHook().Pager = nullptr;
    KeyHook().LastKey = -1;
}

// Rounds to the nearest pixel, halves away from zero: at a scale of 1.25, 26 gives 32.5 and so 33.
int Scaled(int Value)
{
    return static_cast<int>(std::lround(Value * static_cast<double>(RibbonDPIScale())));
}

} // namespace

// The parts in the initializer list receive the pager while it is still being built: the settings,
// caption, hints and picture pointers are null until the body fills them, so the parts'
// constructors must not reach for those.
TZuzAdirAdoPager::TZuzAdirAdoPager(plat::TComponent* AOwner)
    : plat::TCustomControl(AOwner)
    , FTabRow(*this, *this)
    , FCaptionBand(*this)
    , FKeyTips(*this)
    , FTones(*this, *this)
    , FFormSide(pagerhost::MakeFormSide(*this, *this))
{
    int major = 0;
    int minor = 0;
    GetRtlOSVersion(major, minor);
    // Windows 8 reports 6.2, so 6.1 gives false while 6.2, 6.3 and 10.0 give true. On 10.0 this
    // flag and FIsWin10 are both set.
    FIsWin8 = major > 6 || (major == 6 && minor >= 2);
    FIsWin10 = major == 10;
    SetWin8LookFlag(FIsWin8);
    SetWin10LookFlag(FIsWin10);
    SetControlStyle((ControlStyle() | plat::csAcceptsControls) & ~plat::csOpaque);
    SetAlign(plat::TAlign::alTop);
    FHints = std::make_unique<TPagerHints>();
    FHints->OnChange = [this](plat::TObject*) { FFormSide->HintsChanged(); };
    // The destructor calls FInternalToolBarStyler without a null test, so it relies on this step
    // having set the pointer.
    TStylerLink(*this, FToolBarStyler, FCurrentToolBarStyler, FInternalToolBarStyler).OpenInternal();
    FDizPages = std::make_unique<TDbgList<TDizPage>>();
    FTabScroller = std::make_unique<TZADTabScroller>();
    FIOptionPicture = std::make_unique<TDizGPPicture>();
    // The picture is loaded before its OnChange is assigned, so the load cannot run
    // OptionPictureChanged on a half-built pager. The disabled picture follows the same order.
    FIOptionPicture->LoadFromResourceName("OPTIONIND_PIC");
    FIOptionPicture->OnChange = [this](plat::TObject*) { OptionPictureChanged(); };
    FIOptionDisabledPicture = std::make_unique<TDizGPPicture>();
    FIOptionDisabledPicture->LoadFromResourceName("OPTIONIND_PICD");
    FIOptionDisabledPicture->OnChange = [this](plat::TObject*) { OptionPictureChanged(); };
    FTabSettings = std::make_unique<TZADTabSettings>();
    FTabSettings->OnChange = [this](plat::TObject*) { TabSettingsChanged(); };
    FTabSettings->OnGlassChange = [this](plat::TObject*) { TabGlassChanged(); };
    FTabRow.ResetSpacing();
    FCaption = std::make_unique<TDizPageCaption>();
    FCaption->OnChange = [this](plat::TObject*) { CaptionChanged(); };
    FCollapse.FExpandedHeight = Height();
    FTabGroups = std::make_unique<TTabGroups>(this);
    FTabGroups->OnChange = [this](plat::TObject*) { TabGroupsChanged(); };
    // FPropertiesLoaded is still false here, so neither SetBounds nor Resize runs a layout for
    // this first height.
    SetHeight(149);
    FOfficeHint = std::make_unique<TDizHintInfo>();
    SetTabStop(true);
    FKeyTips.MakeAltTimer();
    FOfficeToolBarStyler = new TZuzAdirAdoOfficeStyler(this);
    // Replaces whatever OpenInternal made current: a new pager starts with the Office styler as
    // its current one, and FToolBarStyler is not touched here.
    FCurrentToolBarStyler = FOfficeToolBarStyler;
    FOfficeToolBarStyler->SetStyle(TToolBarStyle::bsOffice2007Luna);
    FDblClickTimer = new plat::TTimer(this);
    FDblClickTimer->SetEnabled(false);
    FDblClickTimer->SetInterval(600);
    // Works as a one-shot: the first tick, 600 ms after the start, stops the timer and forgets the
    // clicks counted so far, so later clicks start a new count.
    FDblClickTimer->SetOnTimer([this](plat::TObject*) {
        FDblClickTimer->SetEnabled(false);
        FClickCount = 0;
    });
    FIBrandingPicture = std::make_unique<TDizGPPicture>();
}

// The order matters: the key hook and the form side go while the pager is still whole, then the
// stylers let go of it, then the pages are told, and last the settings objects lose their
// handlers.
TZuzAdirAdoPager::~TZuzAdirAdoPager()
{
    MarkDestroying();
    // Only the holder removes the hook; otherwise destroying a second pager would end the watch of
    // the first.
    if (KeyHook().Pager == this)
        RemovePagerKeyHook();
    FFormSide->SaveStateQuietly();
    // The floating ribbon gives the toolbars back and the form's hooks go before anything else.
    FFormSide.reset();
    // The internal styler is left out of this branch because it is released just below; without
    // the test it would be asked to remove the pager twice.
    if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) {
        FToolBarStyler->RemoveControl(this);
        FToolBarStyler = nullptr;
    }
    FInternalToolBarStyler->RemoveControl(this);
    FCurrentToolBarStyler = nullptr;
    for (int i = 0; i < FDizPages->Count(); ++i) {
        // The pages' key-tip windows and glow timers are the pager's components, freed with it.
        FDizPages->GetItemsEx(i)->PagerGone();
    }
    // These handlers capture the pager. The tab row and caption band are declared after the
    // settings objects and so are destroyed before them; a change raised that late would reach
    // parts that are gone.
    FTabGroups->OnChange = nullptr;
    FCaption->OnChange = nullptr;
    FTabSettings->OnChange = nullptr;
    FTabSettings->OnGlassChange = nullptr;
    FIOptionPicture->OnChange = nullptr;
    FIOptionDisabledPicture->OnChange = nullptr;
}

void TZuzAdirAdoPager::Loaded()
{
    plat::TCustomControl::Loaded();
    // The settings hold unscaled sizes; the tab row gets them in pixels for the current ribbon
    // scale.
    FTabRow.SetDefTabHeight(Scaled(FTabSettings->Height()));
    FTabRow.SetDefTabMargin(Scaled(FTabSettings->StartMargin()));
    FCollapse.FDesignedHeight = Height();
    UpdateCaptionButtons(true);
    FFormSide->Loaded();
    UpdateHelpButton();
    FFormSide->UpdateExpandCollapseButton();
    // From here on SetBounds, Resize and Relayout run full layouts, and Update refreshes instead
    // of calling Loaded. The steps below work on a pager that counts as loaded.
    FPropertiesLoaded = true;
    FCaptionBand.UpdateCaptionHeight();
    // Old measures are dropped first, then the tabs are fitted, and the scroll is reset last
    // because it depends on which tabs fit.
    ResetTabSizes();
    FitTabs();
    ResetTabScroll();
    // In the form designer no saved state is read and no form or key hooks are installed, so the
    // pager does not interfere with the designer's own input.
    if (!ComponentState().csDesigning) {
        FFormSide->LoadState();
        FFormSide->HookFormWindowProc();
        InstallKeyHook();
        FKeyTips.InstallDialogKeyWatch();
    }
    if (FToolBarStyler)
        FToolBarStyler->RefreshStyle();
}

void TZuzAdirAdoPager::Update()
{
    // While the form is being read, Loaded is still to come and does all of this itself.
    if (Loading())
        return;
    if (FPropertiesLoaded) {
        UpdateCaptionButtons(true);
        UpdateHelpButton();
        FitTabs();
        ResetTabScroll();
        FFormSide->UpdateExpandCollapseButton();
        FFormSide->HookFormWindowProc();
    } else {
        // A pager created in code is not read from a form, so its first Update does the work of
        // Loaded.
        Loaded();
    }
    Invalidate();
}

void TZuzAdirAdoPager::SetParent(plat::TControl* AParent)
{
    // Tested before the inherited call, so a refused parent leaves the old one in place. A null
    // parent, as used to take the pager off its form, passes the three casts because casting null
    // gives null.
    if (ToolBarHostOf(AParent).Policy().DocksInRows || dynamic_cast<TDizCustomToolBar*>(AParent)
        || dynamic_cast<TZuzAdirAdoPager*>(AParent) || dynamic_cast<TDizPage*>(AParent))
        throw plat::Exception("Invalid Parent");
    // At run time the Aero look is given up when the new parent is not a ribbon form. It happens
    // before the parent changes, so the inherited call already runs with the plain look.
    if (IsAeroVista() && !ComponentState().csDesigning && AParent && !AsRibbonForm(AParent))
        FTones.LeaveAeroVista();
    plat::TCustomControl::SetParent(AParent);
}

void TZuzAdirAdoPager::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Compared before the inherited call, which overwrites the old width and height.
    const bool resized = AWidth != Width() || AHeight != Height();
    plat::TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The height of a collapsed ribbon is not recorded, so the value still tells how tall to make
    // the pager when it expands again.
    if (FCollapse.FExpanded)
        FCollapse.FExpandedHeight = Height();
    ApplyPagerFormBounds(*this);
    // A shown pager was laid out by its resize already.
    if (resized && FPropertiesLoaded && !LaidOutAt(Width(), Height()))
        UpdateLayout();
}

void TZuzAdirAdoPager::UpdateLayout()
{
    ArrangePages();
    // The caption buttons first: where they stand decides the room the tabs fit into.
    UpdateCaptionButtons(false);
    FitTabs();
    ResetTabScroll();
    FFormSide->UpdateMDIButtons(false);
    UpdateHelpButton();
    FFormSide->UpdateExpandCollapseButton();
    if (FCollapse.FQuickAccessToolBar)
        FCollapse.FQuickAccessToolBar->FitToPager();
    // Stored after all steps, as the mark that SetBounds, Resize and the showing change compare
    // against to avoid a second layout at the same size.
    FLaidOutSize = { Width(), Height() };
}

void TZuzAdirAdoPager::Resize()
{
    plat::TCustomControl::Resize();
    // A hidden pager hears of SetBounds' sizes here too: SetBounds lays those out itself. A shown
    // one is sized by the align engine as well, and heard of here only.
    if (Showing() && FPropertiesLoaded && !Loading() && !LaidOutAt(Width(), Height()))
        UpdateLayout();
}

bool TZuzAdirAdoPager::ShowQATBelow() const
{
    return FCollapse.FQuickAccessToolBar && FCollapse.FQuickAccessToolBar->StripBelow()
        && FCollapse.FQuickAccessToolBar->QuickAccessControl().Visible();
}

int TZuzAdirAdoPager::GetQATHeight() const
{
    return FFormSide->GetQATHeight();
}

void TZuzAdirAdoPager::SetHideState(bool Value)
{
    FFormSide->SetHideState(Value);
}

void TZuzAdirAdoPager::AlignControls(plat::TControl* AControl, plat::TRect& Rect)
{
    plat::TCustomControl::AlignControls(AControl, Rect);
    // The inherited alignment may have moved the page, so its bounds are set again from the
    // pager's own geometry. A general realignment with a null control updates no page here.
    if (auto* page = dynamic_cast<TDizPage*>(AControl))
        UpdatePageBounds(page);
}

void TZuzAdirAdoPager::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    plat::TCustomControl::Notification(AComponent, Operation);
    // During destruction the destructor does the unlinking itself; reacting here as well would lay
    // out and repaint a pager that is being taken apart.
    if (ComponentState().csDestroying || Operation != plat::TOperation::opRemove)
        return;
    // When the removed component was the linked styler, setting null falls back to the internal
    // styler, so the pager is not left pointing at a freed one.
    if (TStylerLink(*this, FToolBarStyler, FCurrentToolBarStyler, FInternalToolBarStyler).Forget(AComponent))
        SetToolBarStyler(nullptr);
    if (AComponent && AComponent == FImages)
        SetImages(nullptr);
    if (AComponent && AComponent == FDisabledImages)
        SetDisabledImages(nullptr);
    // The cast finds a page only while the page's own destructor has not finished; after that the
    // object is no longer a TDizPage to the language.
    if (auto* page = dynamic_cast<TDizPage*>(AComponent))
        RemoveDetachedPage(page);
}

void TZuzAdirAdoPager::WndProc(plat::TMessage& Message)
{
    // Key handling and the inherited call can run code that frees the pager. Each later step that
    // touches members asks the guard first, and a new step must do the same.
    plat::TAliveGuard alive(this);
    if (IsRibbonMessage(Message.Msg, RibbonMessages().TBPSetIgnoreALT)) {
        FKeyTips.SetIgnoreALT(Message.WParam != 0);
    } else if (Message.Msg == plat::WM_GETDLGCODE) {
        // Asks for arrow keys and characters, which a dialog would otherwise use to move the
        // focus. The inherited handler is skipped so that it cannot replace the answer.
        Message.Result = plat::DLGC_WANTARROWS | plat::DLGC_WANTCHARS;
        return;
    } else if (Message.Msg == plat::CM_DIALOGCHAR) {
        // A nonzero result means a key tip took the character; with zero the message goes on to
        // the inherited handling and so to the other controls.
        Message.Result = FKeyTips.DialogChar(
            static_cast<unsigned>(Message.WParam), (Message.LParam & plat::KF_ALTDOWN_LPARAM) != 0);
        if (Message.Result != 0)
            return;
    } else if (Message.Msg == plat::WM_KEYDOWN) {
        FKeyTips.KeyDown(static_cast<unsigned short>(Message.WParam));
        if (!alive.Alive())
            return;
    }
    plat::TCustomControl::WndProc(Message);
    if (alive.Alive() && Message.Msg == plat::CM_FOCUSCHANGED)
        FKeyTips.FocusChanged();
    if (alive.Alive() && Message.Msg == plat::CM_MOUSELEAVE)
        FTabRow.MouseLeft();
    // A pager sized while hidden (its form's alignment sizes it unheard) is laid out when shown.
    if (alive.Alive() && Message.Msg == plat::CM_SHOWINGCHANGED && Showing() && FPropertiesLoaded
        && !Loading() && !LaidOutAt(Width(), Height()))
        UpdateLayout();
    if (alive.Alive() && Message.Msg == plat::CM_HINTSHOW && Message.WParam == 0 && Message.LParam)
        FTabRow.TabHint(*reinterpret_cast<plat::THintInfo*>(Message.LParam));
    if (!alive.Alive() || Message.Msg != plat::CM_CONTROLCHANGE)
        return;
    // A zero LParam means the child is leaving, any other value that it is being added.
    if (Message.LParam == 0) {
        auto* leaving = reinterpret_cast<plat::TControl*>(Message.WParam);
        IPagerQuickAccess* qat = FCollapse.FQuickAccessToolBar;
        if (leaving && qat && leaving == &qat->QuickAccessControl()) {
            // The key-tip link is cleared only if it belongs to the leaving toolbar, since
            // SetQuickAccessKeyTips is public and may have put another one there.
            if (FKeyTips.QuickAccessKeyTips() == dynamic_cast<IQuickAccessKeyTips*>(leaving))
                FKeyTips.SetQuickAccessKeyTips(nullptr);
            FCollapse.FQuickAccessToolBar = nullptr;
        }
        return;
    }
    // A page parented here joins the page list, as one read with the form would.
    auto* page = dynamic_cast<TDizPage*>(reinterpret_cast<plat::TControl*>(Message.WParam));
    // AddDizPage can itself set the page's parent and bring this message back; the two tests keep
    // a page from being listed twice.
    if (page && !page->UpdatingParent() && IndexOfPage(page) < 0)
        AddDizPage(page);
    // The quick access toolbar among the children is the pager's, and takes part in key tips.
    auto* child = reinterpret_cast<plat::TControl*>(Message.WParam);
    if (auto* qat = dynamic_cast<IPagerQuickAccess*>(child); qat && Message.LParam) {
        FCollapse.FQuickAccessToolBar = qat;
        FKeyTips.SetQuickAccessKeyTips(dynamic_cast<IQuickAccessKeyTips*>(child));
    }
}

void TZuzAdirAdoPager::SetToolBarStyler(TCustomZuzAdirAdoStyler* Value)
{
    TStylerLink link(*this, FToolBarStyler, FCurrentToolBarStyler, FInternalToolBarStyler);
    if (link.Holds(Value))
        return;
    link.Relink(Value);
    // While loading or being destroyed, the toolbars on the pages are left alone; the rest of the
    // switch still runs.
    if (!ComponentState().csDestroying && !Loading()) {
        for (int i = 0; i < FDizPages->Count(); ++i) {
            TDizPage* page = FDizPages->GetItemsEx(i);
            for (int j = 0; j < page->ControlCount(); ++j)
                if (auto* bar = dynamic_cast<TZuzAdirAdo*>(page->Controls(j)))
                    bar->SetParentStyler(bar->ParentStyler());
            page->Invalidate();
        }
    }
    // Code 0 refreshes the looks but does not redraw the caption glyphs, which StylerChanged does
    // for codes 2 and 11.
    StylerChanged(0);
    if (FToolBarStyler)
        FToolBarStyler->ApplyStyleToPagers(FToolBarStyler->KelStyle());
    Invalidate();
}

void TZuzAdirAdoPager::StylerChanged(int Code)
{
    Invalidate();
    if (TDizPage* page = ActivePage())
        page->Invalidate();
    if (FToolBarStyler)
        FFormSide->ApplyButtonLooks();
    // The glyphs are pictures drawn in the look's colours: a new look (code 2) draws them again,
    // as the system-button colour's own code is dropped inside the styler's update bracket.
    if (Code == 11 || Code == 2)
        UpdateCaptionButtons(true);
    if (IRibbonShapeButton* shape = FindShapeButton())
        if (auto* control = dynamic_cast<plat::TControl*>(shape))
            control->Invalidate();
    UpdateHelpButton();
    FFormSide->UpdateExpandCollapseButton();
    if (FCollapse.FQuickAccessToolBar)
        FCollapse.FQuickAccessToolBar->PagerStylerChanged(Code);
    if (!ColorTonesMode())
        ClearMetro();
}

bool TZuzAdirAdoPager::Win7ScenicRibbon() const
{
    return GetScenicRibbonFlag();
}

void TZuzAdirAdoPager::SetWin7ScenicRibbon(bool Value)
{
    // The flag is set before the children and StylerChanged run, so whatever they read back
    // through Win7ScenicRibbon is already the new look.
    SetScenicRibbonFlag(Value);
    // Children receive -1 as the style when no styler is linked.
    const int style = FToolBarStyler ? static_cast<int>(FToolBarStyler->KelStyle()) : -1;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* child = dynamic_cast<IRibbonChildNotify*>(Controls(i)))
            child->ScenicLookChanged(Value, style);
    StylerChanged(11);
    Relayout();
}

void TZuzAdirAdoPager::UpdateHelpButton()
{
    FFormSide->UpdateHelpButton();
}

void TZuzAdirAdoPager::ReloadHelpButtonPicture()
{
    FFormSide->ReloadHelpButtonPicture();
}

void TZuzAdirAdoPager::InstallKeyHook()
{
    TPagerKeyHook& hook = KeyHook();
    // The first pager to ask keeps the hook; a call from a second one, or a repeated call, changes
    // nothing.
    if (hook.Watch)
        return;
    hook.Pager = this;
    hook.LastKey = -1;
    // The callback captures no pager and looks it up through KeyHook each time, so it follows the
    // shared pointer, including when that becomes null.
    hook.Watch = std::make_unique<plat::TKeyWatch>([](const plat::TKeyWatchInfo& Info, bool&) {
        TPagerKeyHook& h = KeyHook();
        if (!Info.Down) {
            h.LastKey = -1;
            return;
        }
        const int key = Info.Key;
        // Holding Ctrl+F1 sends F1 repeatedly: the first press stores it in LastKey and toggles
        // the ribbon, the repeats match and are passed over, and a release sets -1 so that the
        // next press counts again.
        if (h.Pager && key != h.LastKey) {
            h.LastKey = key;
            // Mouse-button and other state bits are masked off, so they cannot spoil the exact
            // comparison; Ctrl+Shift+F1 still differs and does not toggle.
            const plat::TShiftState mods = Info.Shift & (plat::ssShift | plat::ssAlt | plat::ssCtrl);
            if (key == plat::VK_F1 && mods == plat::ssCtrl)
                h.Pager->FFormSide->SetExpanded(!h.Pager->Expanded());
            h.Pager->HookKeyDown(static_cast<unsigned short>(key & 0xFFFF));
            return;
        }
        h.LastKey = key;
    });
}

bool TZuzAdirAdoPager::HoldsKeyHook() const
{
    return KeyHook().Pager == this && KeyHook().Watch != nullptr;
}

void TZuzAdirAdoPager::HookKeyDown(unsigned short Key)
{
    if (OnHookKeyDown)
        OnHookKeyDown(Key);
}

void TZuzAdirAdoPager::SetGlowSpeed(int Speed)
{
    SetGlowTimerInterval(Speed);
}

std::string TZuzAdirAdoPager::Version() const
{
    const unsigned v = static_cast<unsigned>(GetVersionNr());
    return std::to_string((v >> 24) & 0xFF) + "." + std::to_string((v >> 16) & 0xFF) + "."
        + std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF);
}

bool TZuzAdirAdoPager::Show3D() const
{
    // In colour-tones mode, or with no current styler, the pager's own tone state answers;
    // otherwise the styler does. ShowShadow chooses the same way.
    if (ColorTonesMode() || !FCurrentToolBarStyler)
        return FTones.State().FShow3D;
    return FCurrentToolBarStyler->Show3D();
}

bool TZuzAdirAdoPager::ShowShadow() const
{
    if (ColorTonesMode() || !FCurrentToolBarStyler)
        return FTones.State().FShadow;
    return FCurrentToolBarStyler->ShowShadow();
}

void TZuzAdirAdoPager::SetImageList(plat::TCustomImageList*& Field, plat::TCustomImageList* Value)
{
    if (Field == Value)
        return;
    // Free notifications move with the pointer: the old list is released and the new one watched,
    // so that Notification can clear the field when the list is freed. Field is a reference, which
    // lets one method serve both image lists.
    if (Field)
        RemoveFreeNotification(Field);
    Field = Value;
    if (Value)
        FreeNotification(Value);
    // The tab measure includes the image.
    ResetTabSizes();
    Relayout();
}

void TZuzAdirAdoPager::SetAntiAlias(TAntiAlias Value)
{
    FAntiAlias = Value;
    Invalidate();
}

void TZuzAdirAdoPager::SetPageLeftMargin(int Value)
{
    // Negative margins are ignored without an error. The tab row takes both margins in one call,
    // so the other side is passed back unchanged.
    if (Value == PageLeftMargin() || Value < 0)
        return;
    FTabRow.SetPageMargins(Value, PageRightMargin());
    ArrangePages();
    if (TDizPage* page = ActivePage())
        page->Invalidate();
}

void TZuzAdirAdoPager::SetPageRightMargin(int Value)
{
    if (Value == PageRightMargin() || Value < 0)
        return;
    FTabRow.SetPageMargins(PageLeftMargin(), Value);
    ArrangePages();
    if (TDizPage* page = ActivePage())
        page->Invalidate();
}

IRibbonShapeButton* TZuzAdirAdoPager::FindShapeButton() const
{
    // With several such children, the first in child order wins.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* shape = dynamic_cast<IRibbonShapeButton*>(Controls(i)))
            return shape;
    return nullptr;
}

void TZuzAdirAdoPager::TabSettingsChanged()
{
    FTabRow.SetDefTabMargin(Scaled(FTabSettings->StartMargin()));
    ArrangePages();
    // Widths measured under the old settings are dropped before fitting; otherwise the tabs would
    // be fitted with stale sizes.
    ResetTabSizes();
    FitTabs();
    if (FCollapse.FQuickAccessToolBar) {
        FCollapse.FQuickAccessToolBar->SizeToPager();
        FCollapse.FQuickAccessToolBar->QuickAccessControl().Invalidate();
    }
    Invalidate();
    if (TDizPage* page = ActivePage())
        page->Invalidate();
}

void TZuzAdirAdoPager::TabGlassChanged()
{
    // Glass and the caption layer stay off here: only the repaint remains.
    if (ComponentState().csDesigning || Loading())
        return;
    Invalidate();
}

void TZuzAdirAdoPager::CaptionChanged()
{
    // The band's height comes first, because the pages and buttons placed next depend on it.
    FCaptionBand.UpdateCaptionHeight();
    ArrangePages();
    UpdateCaptionButtons(true);
    // The toolbar re-places itself under the changed caption band.
    if (FCollapse.FQuickAccessToolBar) {
        plat::TControl& qat = FCollapse.FQuickAccessToolBar->QuickAccessControl();
        // A move by one pixel and back, such as 40 to 41 to 40, makes two real position changes
        // and leaves the toolbar where it was; setting the same value once would change nothing.
        qat.SetLeft(qat.Left() + 1);
        qat.SetLeft(qat.Left() - 1);
    }
    FitTabs();
    Invalidate();
}

void TZuzAdirAdoPager::TabGroupsChanged()
{
    Invalidate();
}

void TZuzAdirAdoPager::OptionPictureChanged()
{
    Invalidate();
    if (TDizPage* page = ActivePage()) {
        page->Invalidate();
        // The toolbars are controls of their own and show the option picture, so repainting the
        // page alone would not be enough.
        page->InvalidateToolBars();
    }
}

void TZuzAdirAdoPager::UpdateQAT()
{
    // Before Loaded has run a repaint is enough, since Loaded places everything itself.
    if (FPropertiesLoaded)
        UpdateLayout();
    Invalidate();
}

void TZuzAdirAdoPager::Relayout()
{
    // What a width change of one pixel and back did: every size-dependent layout runs again, as a
    // resize runs it (the tabs from the tabs rectangle's start, the quick access toolbar where the
    // look puts it), so that a look lays out the same whatever look came before.
    if (FPropertiesLoaded)
        UpdateLayout();
    else
        ArrangePages();
    Invalidate();
}
