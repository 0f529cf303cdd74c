#pragma once
// What a toolbar asks of the control that holds it. The dock panel, the ribbon page, the floating
// window, a group's compact window and the floating ribbon (for the pages it shows) implement
// IToolBarHost in their own files; the toolbar finds its host through ToolBarHostOf(Parent()) once
// for each parent (TToolBarHostLink), and a parent that is no host (or none) answers as
// NoToolBarHost(): nothing to lend, nothing to do.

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

enum class TToolBarHostKind {
    None,
    DockPanel,
    FloatingWindow,
    RibbonPage,
    CompactWindow,
    // The floating ribbon of a collapsed pager; it holds a page, never a toolbar.
    FloatingRibbon,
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

    virtual TToolBarHostKind HostKind() const = 0;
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
    TToolBarHostKind HostKind() const override { return TToolBarHostKind::None; }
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

// A ribbon page or a group's compact window: the toolbar lays its controls out in columns.
inline bool IsColumnHostKind(TToolBarHostKind Kind)
{
    return Kind == TToolBarHostKind::RibbonPage || Kind == TToolBarHostKind::CompactWindow;
}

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
