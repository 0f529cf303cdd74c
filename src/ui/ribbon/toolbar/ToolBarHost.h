#pragma once
// What a toolbar asks of the control that holds it. The dock panel, the ribbon page, the floating
// window, a group's compact window and the floating ribbon (for the pages it shows) implement
// IToolBarHost in their own files; the toolbar finds its host through ToolBarHostOf(Parent()) once
// for each parent (TToolBarHostLink), and a parent that is no host (or none) answers as
// NoToolBarHost(): nothing to lend, nothing to do. The toolbar never asks which host it has: it
// asks the host's policy what the host does with it.

#include "platform/canvas/Colors.h"
#include "platform/canvas/Types.h"

#include <memory>

namespace plat {
class TControl;
} // namespace plat

class TCustomZuzAdirAdoStyler;
class TDizCustomToolBar;
class TDizGPPicture;
class TGroupAppearance;
class TToolBarAppearance;
class TZuzAdirAdoPager;

// What a host does with the toolbars it holds, as the toolbar asks it. Each host answers with its
// own set, in its own file; the defaults are the answers for a toolbar with no host.
struct TToolBarHostPolicy {
    // The controls stand in columns of up to three small buttons (a ribbon group): the toolbar is
    // as long as its columns, and its buttons step between their sizes to fit a width.
    bool LaysOutInColumns = false;
    // AutoPositionMultiRow wraps the controls into rows while AutoSize is off.
    bool ArrangesMultiRow = false;
    // The control list runs by left, then top, whatever the orientation.
    bool ListsControlsLeftThenTop = false;
    // The controls are arranged as the toolbar first shows, and as it is resized in the designer.
    bool ArrangesOnFirstShow = false;
    bool ArrangesOnDesignResize = false;
    // A toolbar with HideOnEmpty and no control to show takes no room.
    bool HidesEmptyToolBar = false;
    // The caption band lies inside the controls' height: separators and the client area of a
    // toolbar that places no controls itself stop short of it.
    bool KeepsControlsOffCaption = false;
    // A glow button stretched to the toolbar's thickness leaves its caption band free even when
    // it has no caption of its own.
    bool SizesButtonsBelowCaption = false;
    // Toolbars here keep placing and sizing their controls themselves in any state: they never
    // turn AutoPositionControls off, and AutoSize off re-arranges nothing.
    bool KeepsToolBarsArranged = false;
    // The host docks its toolbars in rows, which may give a toolbar more length than it had: the
    // first paint of a docked one brings back the controls that now fit. A pager or a page is no
    // toolbar for a row and refuses it as its parent.
    bool DocksInRows = false;
    // A click on a glow button of a toolbar here closes the toolbar's option drop-down.
    bool ClickClosesOptionDropDown = false;
    // The host holds the clone of a collapsed group: as thick as the group, its rounded corners
    // cut out of the styler's colour, its key tips those of the group.
    bool HoldsGroupClone = false;
    // The host is a drop-down window of a toolbar: never one of its controls, never a focus
    // candidate, and the toolbar it holds keeps the focus itself.
    bool IsDropDownForm = false;

    // The drag grip shows (with a grip style); the caption band's text makes room for it.
    bool ShowsGrip = true;
    bool IndentsCaptionForGrip = true;
    // The background takes the styler's mirror (upper) colours, as a ribbon group's face.
    bool PaintsMirrorFace = false;
    // The toolbar's buttons show key tips, and its keys and focus steer them.
    bool SteersKeyTips = false;
    // The toolbar glows as the pointer comes over it.
    bool GlowsOnHover = false;
    // The toolbar may be torn off into a floating window.
    bool LetsToolBarFloat = true;
    // The toolbar's glow buttons take the ribbon's key handling and large height, also those
    // joining it at run time.
    bool HooksRibbonButtons = false;
    // The host's styler comes before the toolbar's own.
    bool OverridesStyler = false;
    // A group here may collapse to its compact button.
    bool LetsGroupsCollapse = false;
    // A page held here stands for its pager's page: it counts as on the pager and takes the
    // host's styler.
    bool ShowsPagerPage = false;
};

class IToolBarHost {
public:
    IToolBarHost() = default;
    IToolBarHost(const IToolBarHost&) = delete;
    IToolBarHost& operator=(const IToolBarHost&) = delete;
    virtual ~IToolBarHost() = default;

    // Expires as the host part of its control goes, before the rest of the control (and the
    // detaching of its children): a toolbar keeping this host asks it no more from then on.
    std::weak_ptr<const void> HostLife() const { return FLife; }

    // What the host does with its toolbars.
    virtual const TToolBarHostPolicy& Policy() const = 0;
    // A ribbon page held by a pager or by the floating ribbon (a loose page is no pager's).
    virtual bool OnPager() const = 0;
    // The styler the host lends a toolbar with ParentStyler, before the toolbar's own: null
    // without a live one.
    virtual TCustomZuzAdirAdoStyler* HostStyler() const = 0;
    // The host's background as last painted at P (host pixels), for the toolbar's rounded corners;
    // clNone outside it and before its first paint.
    virtual plat::TColor HostBackgroundPixel(plat::TPoint P) const = 0;

    // The pager Bar paints for (a compact window's clone: its group's page's; a page of the
    // floating ribbon: the pager of the page it stands in for); null off a ribbon page.
    virtual TZuzAdirAdoPager* HostPager(const TDizCustomToolBar& Bar) const = 0;
    // Bar paints for a ribbon page: it sits on one, or it is a compact window's clone of a group
    // that does.
    virtual bool PaintsForPage(const TDizCustomToolBar& Bar) const = 0;
    // On the pager's active page whose tab is in a tab group, outside the Office 2013 look: the
    // appearance lending the group's colours (the group's own, or the styler's while the group
    // keeps its default); null otherwise.
    virtual TGroupAppearance* HostGroupAppearance(const TDizCustomToolBar& Bar) const = 0;
    // The pager's own toolbar appearance while its colour tones are on; null otherwise.
    virtual TToolBarAppearance* HostToneAppearance(const TDizCustomToolBar& Bar) const = 0;
    // The pager's option picture for ParentOptionPicture (Disabled: its disabled one unless that
    // is empty); null off a pager's page.
    virtual TDizGPPicture* HostOptionPicture(const TDizCustomToolBar& Bar, bool Disabled) const = 0;
    // The pager's colour tones are on; the tones' toolbar appearance and caption text colour for
    // a group's band (null, CaptionText untouched, without them); the pager shows the hints of
    // disabled controls.
    virtual bool HostColorTones(const TDizCustomToolBar& Bar) const = 0;
    virtual const TToolBarAppearance* HostToneBand(
        const TDizCustomToolBar& Bar, plat::TColor& CaptionText) const = 0;
    virtual bool HostShowsDisabledHints(const TDizCustomToolBar& Bar) const = 0;

    // Bar's index in the host's toolbar list (-1 when it has none) and the list's length (0); the
    // host moves a toolbar of its list to another index.
    virtual int HostToolBarIndex(const TDizCustomToolBar& Bar) const = 0;
    virtual int HostToolBarCount() const = 0;
    virtual void MoveHostToolBar(int FromIndex, int ToIndex) = 0;
    // Refits: a loaded page fits its groups again once Bar is loaded; a dock panel lays out the
    // toolbars of Bar's row again, or re-reads all its rows.
    virtual void RefitAfterLoad(TDizCustomToolBar& Bar) = 0;
    virtual void ArrangeRowOf(TDizCustomToolBar& Bar) = 0;
    virtual void RefreshToolBarRows() = 0;
    // Bar was shown or hidden.
    virtual void ToolBarShownOrHidden(TDizCustomToolBar& Bar) = 0;

private:
    std::shared_ptr<const int> FLife = std::make_shared<const int>(0);
};

// The answers of a parent that is no host.
class TNoToolBarHost : public IToolBarHost {
public:
    const TToolBarHostPolicy& Policy() const override;
    bool OnPager() const override { return false; }
    TCustomZuzAdirAdoStyler* HostStyler() const override { return nullptr; }
    plat::TColor HostBackgroundPixel(plat::TPoint) const override { return plat::clNone; }
    TZuzAdirAdoPager* HostPager(const TDizCustomToolBar&) const override { return nullptr; }
    bool PaintsForPage(const TDizCustomToolBar&) const override { return false; }
    TGroupAppearance* HostGroupAppearance(const TDizCustomToolBar&) const override { return nullptr; }
    TToolBarAppearance* HostToneAppearance(const TDizCustomToolBar&) const override { return nullptr; }
    TDizGPPicture* HostOptionPicture(const TDizCustomToolBar&, bool) const override { return nullptr; }
    bool HostColorTones(const TDizCustomToolBar&) const override { return false; }
    const TToolBarAppearance* HostToneBand(const TDizCustomToolBar&, plat::TColor&) const override
    {
        return nullptr;
    }
    bool HostShowsDisabledHints(const TDizCustomToolBar&) const override { return false; }
    int HostToolBarIndex(const TDizCustomToolBar&) const override { return -1; }
    int HostToolBarCount() const override { return 0; }
    void MoveHostToolBar(int, int) override { }
    void RefitAfterLoad(TDizCustomToolBar&) override { }
    void ArrangeRowOf(TDizCustomToolBar&) override { }
    void RefreshToolBarRows() override { }
    void ToolBarShownOrHidden(TDizCustomToolBar&) override { }
};

IToolBarHost& NoToolBarHost();
// The host a control is (NoToolBarHost() for any other control and for null).
IToolBarHost& ToolBarHostOf(const plat::TControl* Control);
// A toolbar's host, looked up once for its parent and kept while that parent stays and its host
// part lives: every layout pass and paint asks, and a cross cast would walk the parent's class
// tree each time. The toolbar resets it when it changes parents.
class TToolBarHostLink {
public:
    IToolBarHost& Of(const plat::TControl* Parent)
    {
        if (!FHost || Parent != FParent || FLife.expired())
            Find(Parent);
        return *FHost;
    }
    void Reset() { FHost = nullptr; }

private:
    void Find(const plat::TControl* Parent);

    const plat::TControl* FParent = nullptr;
    IToolBarHost* FHost = nullptr;
    std::weak_ptr<const void> FLife;
};

// A drop-down form of a toolbar (its option window, a group's compact window): never one of its
// controls.
bool IsToolBarDropDownForm(const plat::TControl* Control);
