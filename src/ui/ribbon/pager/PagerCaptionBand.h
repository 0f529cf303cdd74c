#pragma once
// The pager's caption band: which of its close, maximize and minimize buttons it shows (the form
// side makes, places, paints and clicks them, form/PagerCaptionButtons.h), the band's height, its
// painting in the styler's or the tones look and where its text goes, and a press on the band
// handed to the form side's caption actions. The band's published settings are the pager's
// Caption() and its rectangle the pager's GetCaptionRect(). The pager owns one
// TPagerCaptionBand and hands its caption members (RibbonPager.h) to it; the part reaches the
// pager through its public API only.

#include "ui/ribbon/pager/PagerState.h"

#include "platform/canvas/Font.h"

class TZuzAdirAdoPager;
namespace plat {
class TCanvas;
} // namespace plat

class TPagerCaptionBand {
public:
    explicit TPagerCaptionBand(TZuzAdirAdoPager& Pager);
    TPagerCaptionBand(const TPagerCaptionBand&) = delete;
    TPagerCaptionBand& operator=(const TPagerCaptionBand&) = delete;

    const TPagerCaptionState& State() const { return FState; }

    // The set of buttons shown, as the pager's member of the same name (PagerCaptionBand.cpp).
    void SetCaptionButtons(TCaptionButtons Value);
    void SetCanMove(bool Value) { FState.FCanMove = Value; }
    // The caption's height from the toolbar unit, left alone while designing.
    void UpdateCaptionHeight();
    // A press on the pager: true when the form side's caption actions took it (the window menu, or
    // a press on the draggable part of the band, where a tab on glass counts as band).
    bool CaptionPress(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y);

    // Painting (PagerCaptionPainting.cpp): the styler's two-half face with the caption text, or
    // the tones look's flat band.
    void DrawCaption(plat::TCanvas& Canvas);
    // Where the caption text goes; Groups takes the number of tab groups with a header.
    plat::TRect CaptionTextArea(int& Groups);

private:
    void DrawTonesCaption(plat::TCanvas& Canvas);

    TZuzAdirAdoPager& FPager;
    TPagerCaptionState FState;
    plat::TFont FCaptionFont; // kept for the caption painter
};
