#pragma once
// The ribbon page as the host of its toolbars (toolbar/ToolBarHost.h): its pager's styler, tones,
// group colours and option pictures, its painted background and its toolbar list. TDizPage
// derives from it; the answers read the page through its public API.

#include "ui/ribbon/toolbar/ToolBarHost.h"

class TDizPage;

class TPageToolBarHost : public TNoToolBarHost {
public:
    const TToolBarHostPolicy& Policy() const override;
    bool OnPager() const override;
    TCustomZuzAdirAdoStyler* HostStyler() const override;
    plat::TColor HostBackgroundPixel(plat::TPoint P) const override;
    TZuzAdirAdoPager* HostPager(const TDizCustomToolBar& Bar) const override;
    bool PaintsForPage(const TDizCustomToolBar&) const override { return true; }
    TGroupAppearance* HostGroupAppearance(const TDizCustomToolBar& Bar) const override;
    TToolBarAppearance* HostToneAppearance(const TDizCustomToolBar& Bar) const override;
    TDizGPPicture* HostOptionPicture(const TDizCustomToolBar& Bar, bool Disabled) const override;
    bool HostColorTones(const TDizCustomToolBar& Bar) const override;
    const TToolBarAppearance* HostToneBand(
        const TDizCustomToolBar& Bar, plat::TColor& CaptionText) const override;
    bool HostShowsDisabledHints(const TDizCustomToolBar& Bar) const override;
    int HostToolBarIndex(const TDizCustomToolBar& Bar) const override;
    int HostToolBarCount() const override;
    void MoveHostToolBar(int FromIndex, int ToIndex) override;
    void RefitAfterLoad(TDizCustomToolBar& Bar) override;
    void ToolBarShownOrHidden(TDizCustomToolBar& Bar) override;

private:
    TDizPage& Page() const;
};

// The styler a pager lends its pages' toolbars: its current one, else its internal one, while it
// lives; null without a pager.
TCustomZuzAdirAdoStyler* PagerLentStyler(const TZuzAdirAdoPager* Pager);
