/*
 * Answers what a toolbar needs to know from the ribbon page it sits on, working from the page and
 * its current parent and storing nothing between calls. The parent may be a pager or the floating
 * ribbon's window; for the window, the page's clone leads back to the pager. Option pictures,
 * hints and the tone band follow that detour, while group colours and the tone appearance need a
 * pager as the direct parent. Where no pager is found, those lookups give null or false. Toolbar
 * order, background pixels and refitting go straight to the page.
 */
#include "ui/ribbon/pager/PageToolBarHost.h"

#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"

namespace {

// A styler already being destroyed counts as absent, so toolbars are not handed an object that is
// going away.
bool Alive(const TCustomZuzAdirAdoStyler* Styler)
{
    return Styler && !Styler->ComponentState().csDestroying;
}

} // namespace

// The result can be null even with a pager, when neither of its stylers is alive, so callers must
// test it.
TCustomZuzAdirAdoStyler* PagerLentStyler(const TZuzAdirAdoPager* Pager)
{
    if (!Pager)
        return nullptr;
    if (TCustomZuzAdirAdoStyler* styler = Pager->CurrentToolBarStyler(); Alive(styler))
        return styler;
    TCustomZuzAdirAdoStyler* internal = Pager->InternalToolBarStyler();
    return Alive(internal) ? internal : nullptr;
}

const TToolBarHostPolicy& TPageToolBarHost::Policy() const
{
    // The page holds ribbon groups: laid out in columns or free rows, with no grip, key tips and a
    // hover glow, the pager's styler and its own place for the caption; they collapse, never float.
    static constexpr TToolBarHostPolicy page {
        .LaysOutInColumns = true,
        .ArrangesMultiRow = true,
        .ListsControlsLeftThenTop = true,
        .ArrangesOnFirstShow = true,
        .ArrangesOnDesignResize = true,
        .HidesEmptyToolBar = true,
        .KeepsControlsOffCaption = true,
        .ShowsGrip = false,
        .IndentsCaptionForGrip = false,
        .PaintsMirrorFace = true,
        .SteersKeyTips = true,
        .GlowsOnHover = true,
        .LetsToolBarFloat = false,
        .HooksRibbonButtons = true,
        .OverridesStyler = true,
        .LetsGroupsCollapse = true,
    };
    // One constant object serves all pages, so the returned reference stays valid for the whole
    // run and holds no state of a single page.
    return page;
}

TDizPage& TPageToolBarHost::Page() const
{
    // The downcast holds only because the object is really a TDizPage, which derives from this
    // class. The const_cast lets the const answers reach the page's non-const accessors.
    return const_cast<TDizPage&>(static_cast<const TDizPage&>(*this));
}

bool TPageToolBarHost::OnPager() const
{
    // A page shown in the floating ribbon counts too.
    const plat::TControl* parent = Page().Parent();
    return dynamic_cast<const TZuzAdirAdoPager*>(parent) || ToolBarHostOf(parent).Policy().ShowsPagerPage;
}

TCustomZuzAdirAdoStyler* TPageToolBarHost::HostStyler() const
{
    // A page in the floating ribbon takes the styler its window lends, its pager's.
    plat::TControl* parent = Page().Parent();
    // The floating window is asked first, since such a page has no pager as its parent. Otherwise
    // a parent that is no pager turns into null in the cast, and PagerLentStyler passes that on as
    // null.
    if (const IToolBarHost& window = ToolBarHostOf(parent); window.Policy().ShowsPagerPage)
        return window.HostStyler();
    return PagerLentStyler(dynamic_cast<TZuzAdirAdoPager*>(parent));
}

plat::TColor TPageToolBarHost::HostBackgroundPixel(plat::TPoint P) const
{
    return Page().BackgroundPixel(P);
}

TZuzAdirAdoPager* TPageToolBarHost::HostPager(const TDizCustomToolBar&) const
{
    // A page of the floating ribbon stands in for the pager's own page, its clone's source.
    const TDizPage* page = &Page();
    // The clone is used only when the page has no pager above it; a page that sits in a pager
    // answers for itself even if it has a clone.
    if (!dynamic_cast<TZuzAdirAdoPager*>(page->Parent()) && page->SelfClone())
        page = page->SelfClone();
    return dynamic_cast<TZuzAdirAdoPager*>(page->Parent());
}

TGroupAppearance* TPageToolBarHost::HostGroupAppearance(const TDizCustomToolBar&) const
{
    TDizPage* page = &Page();
    auto* pager = dynamic_cast<TZuzAdirAdoPager*>(page->Parent());
    // Group colours apply only to the active page of a direct pager and not in the Office 2013
    // look; null means the toolbar gets no group appearance from its host.
    if (!pager || pager->ActivePage() != page || pager->Office2013())
        return nullptr;
    // A negative index means the page's tab belongs to no group, and must be caught before it is
    // used to fetch an item.
    const int g = pager->TabGroupOfTab(pager->IndexOfPage(page));
    if (g < 0)
        return nullptr;
    TTabGroupItem* group = pager->TabGroups().Items(g);
    // A group with its own appearance wins; one marked as default shares the current styler's.
    if (!group->DefaultAppearance())
        return &group->GroupAppearance();
    TCustomZuzAdirAdoStyler* styler = pager->CurrentToolBarStyler();
    return styler ? &styler->GroupAppearance() : nullptr;
}

TToolBarAppearance* TPageToolBarHost::HostToneAppearance(const TDizCustomToolBar&) const
{
    auto* pager = dynamic_cast<TZuzAdirAdoPager*>(Page().Parent());
    return pager && pager->ColorTonesMode() ? pager->ToolBarAppearance() : nullptr;
}

TDizGPPicture* TPageToolBarHost::HostOptionPicture(const TDizCustomToolBar& Bar, bool Disabled) const
{
    TZuzAdirAdoPager* pager = HostPager(Bar);
    if (!pager)
        return nullptr;
    // An empty disabled picture falls back to the normal one, so a disabled option button still
    // has the pager's picture to show.
    if (Disabled && !pager->OptionDisabledPicture().Empty())
        return &pager->OptionDisabledPicture();
    return &pager->OptionPicture();
}

bool TPageToolBarHost::HostColorTones(const TDizCustomToolBar& Bar) const
{
    const TZuzAdirAdoPager* pager = HostPager(Bar);
    return pager && pager->ColorTonesMode();
}

const TToolBarAppearance* TPageToolBarHost::HostToneBand(
    const TDizCustomToolBar& Bar, plat::TColor& CaptionText) const
{
    const TZuzAdirAdoPager* pager = HostPager(Bar);
    const TToolBarAppearance* tones = pager ? pager->ToolBarAppearance() : nullptr;
    // CaptionText is written only when a band is returned; on null the caller's colour stays as it
    // was.
    if (tones)
        CaptionText = pager->ToolBarCaptionTextColor();
    return tones;
}

bool TPageToolBarHost::HostShowsDisabledHints(const TDizCustomToolBar& Bar) const
{
    const TZuzAdirAdoPager* pager = HostPager(Bar);
    return pager && pager->ShowDisabledControlsHint();
}

int TPageToolBarHost::HostToolBarIndex(const TDizCustomToolBar& Bar) const
{
    return Page().IndexOfZuzAdirAdo(&Bar);
}

int TPageToolBarHost::HostToolBarCount() const
{
    return Page().ZuzAdirAdoCount();
}

void TPageToolBarHost::MoveHostToolBar(int FromIndex, int ToIndex)
{
    Page().MoveZuzAdirAdo(FromIndex, ToIndex);
}

void TPageToolBarHost::RefitAfterLoad(TDizCustomToolBar&)
{
    // While the page itself is loading the call does nothing. Afterwards the page refits its
    // toolbars as a whole, whichever one reported.
    if (!Page().ComponentState().csLoading)
        Page().FitLoadedToolBars();
}

void TPageToolBarHost::ToolBarShownOrHidden(TDizCustomToolBar& Bar)
{
    Page().ToolBarVisibilityChanged(Bar);
}
