/*
 * Sizes a toolbar button in two stages. AdjustSize first collects the image, caption and font
 * measures, swapping image width and height when the button lies vertically, and ButtonExtent
 * turns them into a length and a thickness without touching any control. AdjustSize then stretches
 * the thickness to the toolbar or quick access area and sets the bounds. Length comes from the
 * parts alone, while thickness also depends on the toolbar's current height, so buttons need
 * measuring again when that height changes.
 */
#include "ui/ribbon/toolbar/ToolBarSizing.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/support/DrawTextFlags.h"

#include "platform/canvas/CanvasText.h"
#include "platform/forms/ActnList.h"

#include <algorithm>

// With a 16 by 16 image at the left, text 40 by 13, spacing 4 and offset 4, the length is 16 + 4 +
// 40 + 8 = 68 and the thickness 16 + 8 = 24; a drop-down section of 12 makes the length 80.
TButtonExtent ButtonExtent(const TButtonSizeParts& P)
{
    const int L = P.ImageLength;
    const int TW = P.TextWidth;
    TButtonExtent e;
    if (P.GlyphPosition == TGlyphPosition::gpLeft || P.GlyphPosition == TGlyphPosition::gpRight) {
        // Spacing counts only between an image and a text; with one of them missing the other
        // stands alone.
        e.Length = L > 0 && TW > 0 ? L + P.Spacing + TW : std::max(L, 0) + std::max(TW, 0);
        e.Length += 2 * P.OffSet;
        if (P.QuickAccessPadding)
            e.Length += 2 * P.OffSet;
        e.Thickness = std::max(P.ImageThickness, P.TextHeight) + 2 * P.OffSet;
    } else {
        e.Length = std::max(L, TW) + 2 * P.OffSet;
        // The text line is kept even without a caption, so captioned and plain buttons line up.
        e.Thickness = P.ImageThickness + P.Spacing + P.TextHeight + 2 * P.OffSet;
    }
    // The minimum applies before the drop-down section is added, so an empty button with offset 4
    // goes from 8 to 15, and to 27 with a section of 12.
    e.Length = std::max(e.Length, MinToolBarButtonLength);
    if (P.DropDownButton)
        e.Length += P.DropDownSectWidth;
    return e;
}

namespace {

// Raises W and H to the largest width and height among the bitmaps that hold an image, so the
// button keeps one size whichever state it shows. The two maxima may come from different bitmaps.
void GlyphExtent(int& W, int& H, std::initializer_list<const plat::TBitmap*> Bitmaps)
{
    for (const plat::TBitmap* b : Bitmaps)
        if (!b->Empty()) {
            W = std::max(W, b->Width());
            H = std::max(H, b->Height());
        }
}

} // namespace

void TDizCustomToolBarButton::AdjustSize()
{
    if (!Parent() || !AutoSize())
        return;
    TDizCustomToolBar* bar = FZuzAdirAdo;
    const bool horizontal = IsHorizontalLayout(Position(), FCanRotate);

    plat::TCustomImageList* images = ToolBarImages();
    int index = FImageIndex;
    // An action in an action list decides the image index, even a negative one, which leads to the
    // glyphs below; its list's images replace the toolbar's only if set.
    if (auto* action = dynamic_cast<plat::TCustomAction*>(Action()); action && action->ActionList()) {
        index = action->ImageIndex();
        if (action->ActionList()->Images)
            images = action->ActionList()->Images;
    }
    int w = 0, h = 0;
    if (index >= 0 && images) {
        w = images->Width();
        h = images->Height();
    } else {
        GlyphExtent(w, h,
            { FGlyph.get(), FGlyphHot.get(), FGlyphDown.get(), FGlyphChecked.get(), FGlyphDisabled.get() });
        const bool noGlyph
            = FGlyph->Empty() && FGlyphHot->Empty() && FGlyphDown->Empty() && FGlyphChecked->Empty();
        // The picture is a last resort, measured only when none of these four glyphs is set.
        if (noGlyph && !FPicture->Empty()) {
            w = FPicture->Width();
            h = FPicture->Height();
        }
    }

    TButtonSizeParts parts;
    parts.ImageLength = horizontal ? w : h;
    parts.ImageThickness = horizontal ? h : w;
    plat::TCanvas& canvas = *Canvas();
    if (FShowCaption && !Caption().empty()) {
        const plat::TFont* font = Font();
        TCustomZuzAdirAdoStyler* styler = bar ? bar->CurrentStyler() : nullptr;
        // The width must be measured in the font the styler gives the caption, which differs
        // between menu buttons and ordinary ones.
        if (FParentStyler && styler && styler->CurrentDizMenuStyler())
            font = IsMenuButton() ? &styler->CurrentDizMenuStyler()->RootItem().Font()
                                  : &styler->ButtonAppearance().CaptionFont();
        canvas.Font()->Assign(*font);
        // With DT_CALCRECT nothing is drawn; for a single line the right edge is moved to the end
        // of the text, so 1000 is no limit on the width.
        plat::TRect r { 0, 0, 1000, 100 };
        plat::DrawTextEx(canvas, Caption(), r, plat::DT_CALCRECT | plat::DT_SINGLELINE);
        parts.TextWidth = r.Right - r.Left;
    }
    // The canvas may still hold the styler's font here; the line height is taken from the button's
    // own.
    canvas.Font()->Assign(*Font());
    parts.TextHeight = canvas.TextHeight("gh");
    parts.Spacing = FSpacing;
    parts.OffSet = FOffSet;
    parts.DropDownSectWidth = FDropDownSectWidth;
    parts.GlyphPosition = FGlyphPosition;
    parts.DropDownButton = FDropDownButton;
    // Glass measuring of captions stays out: the quick access toolbar never takes glass here.
    parts.QuickAccessPadding = horizontal && FDizQuickAccessToolBar;
    const TButtonExtent e = ButtonExtent(parts);

    if (!horizontal) {
        // Turned on its side, the button's length becomes its height. In a toolbar that is neither
        // floating nor positioning its controls itself, the width stays as it was.
        const bool fitWidth
            = !bar || bar->AutoPositionControls() || bar->ToolBarState() == TToolBarState::tsFloating;
        SetBounds(Left(), Top(), fitWidth ? e.Thickness : Width(), e.Length);
        return;
    }
    int thickness = e.Thickness;
    bool fitHeight = false;
    if (bar) {
        const bool verticalPlace = Position() == TDockAlign::daLeft || Position() == TDockAlign::daRight;
        if (bar->ToolBarState() == TToolBarState::tsFloating) {
            if (FCanRotate)
                thickness = std::max(thickness, bar->SizeAtDock() - 4);
        } else if (FCanRotate || !verticalPlace) {
            // The caption band is taken off the height the button may fill: a toolbar 90 high with
            // a band of 18 gives 90 - 18 - 4 = 68, used only if the button's own thickness is
            // smaller.
            const bool lessCaption
                = bar->ShowCaption() && (bar->Host().Policy().SizesButtonsBelowCaption || !Caption().empty());
            thickness = std::max(thickness, bar->Height() - (lessCaption ? bar->CaptionHeight() : 0) - 4);
        }
        fitHeight = bar->AutoPositionControls() || bar->ToolBarState() == TToolBarState::tsFloating;
    } else if (FDizQuickAccessToolBar) {
        const plat::TRect cr = FQuickAccess->QuickAccessControlsRect();
        thickness = std::max(thickness, cr.Bottom - cr.Top - 1);
        fitHeight = true;
    }
    SetBounds(Left(), Top(), e.Length, fitHeight ? thickness : Height());
}
