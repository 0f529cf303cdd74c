// The buttons of a maximized MDI child at the right end of the pager's tab row: minimize,
// restore and close of the active child, shown only while it is maximized.
#include "ui/ribbon/form/PagerFormSide.h"

#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/ImageList.h"

namespace {

// Passes the pager as both owner and parent, so the FMDI fields can hold plain pointers. The
// button starts as a square at 0,0; UpdateMDIButtons moves it into place later. An empty hint also
// turns hint display off.
TDizGlowButton* MakeMDIButton(TZuzAdirAdoPager& Pager, int Size, const std::string& Hint)
{
    auto* b = new TDizGlowButton(&Pager);
    b->SetParent(&Pager);
    b->SetBounds(0, 0, Size, Size);
    b->SetHint(Hint);
    b->ShowHint = !Hint.empty();
    return b;
}

} // namespace

// The value is stored even while designing or loading, but the hook and the buttons wait then;
// Loaded runs this again once the stored properties are in.
void TPagerFormSide::SetAutoMDIButtons(bool Value)
{
    if (Value == FMDI.FAutoMDIButtons)
        return;
    FMDI.FAutoMDIButtons = Value;
    if (P.ComponentState().csDesigning || P.ComponentState().csLoading)
        return;
    HookMDIButtons(Value);
    UpdateMDIButtons(true);
}

void TPagerFormSide::Loaded()
{
    if (FMDI.FAutoMDIButtons && !P.ComponentState().csDesigning) {
        // A stored AutoMDIButtons is applied again through its writer.
        FMDI.FAutoMDIButtons = false;
        // The flag was cleared just above because the setter returns early when the value is
        // unchanged. It also needs csLoading to be off by now, or it would store the flag and stop
        // before hooking.
        SetAutoMDIButtons(true);
    }
}

// Switching on twice for the same form keeps the existing hook, and a different form replaces it.
// With no parent form nothing is changed, so a later call can still make the hook.
void TPagerFormSide::HookMDIButtons(bool On)
{
    if (!On) {
        FMDIHook.reset();
        FMDIChildForm = nullptr;
        P.Invalidate();
        return;
    }
    plat::TForm* form = ParentForm();
    if (!form || (FMDIHook && FMDIHook->Form() == form))
        return;
    FMDIChildForm = nullptr;
    FMDIHook = std::make_unique<plat::TFormHook>(form);
    FMDIHook->AfterBoundsChange = [this](plat::TObject*) { P.Invalidate(); };
}

// While the buttons are off this gives a rectangle of -1s, not a usable place. Otherwise it starts
// 2 pixels right of the tabs: with tabs.Right 400, width 18 and space 2 it runs from 402 to 462,
// the last button's trailing space included.
plat::TRect TPagerFormSide::MDIButtonsRect() const
{
    const TPagerMDIState& m = FMDI;
    if (!m.FMDIButtonsVisible || !m.FAutoMDIButtons)
        return plat::Rect(-1, -1, -1, -1);
    const plat::TRect tabs = P.TabsRectBeforeButtons();
    return plat::Rect(tabs.Right + 2, tabs.Top,
        tabs.Right + 2 + 3 * (m.FMDIButtonsWidth + m.FMDIButtonsSpace), tabs.Bottom);
}

// Does not look at FMDIButtonsVisible, so the reserved width stays the same whether or not a child
// is maximized. With width 18 and space 2 it is 3 * 20 + 5 = 65.
int TPagerFormSide::MDIButtonsRoom() const
{
    if (!FMDI.FAutoMDIButtons || P.ComponentState().csDesigning)
        return 0;
    return 3 * (FMDI.FMDIButtonsWidth + FMDI.FMDIButtonsSpace) + 5;
}

// Compares the active child's state with the stored flag and does the costly refresh just on a
// change, so it can be called often.
void TPagerFormSide::CheckMDIChildState()
{
    plat::TForm* form = ParentForm();
    FMDIChildForm = FMDI.FAutoMDIButtons && form ? form->ActiveMDIChild() : nullptr;
    const bool show = FMDIChildForm && FMDIChildForm->WindowState() == plat::TWindowState::wsMaximized;
    if (show == FMDI.FMDIButtonsVisible)
        return;
    // Must be stored before the updates below: UpdateMDIButtons and MDIButtonsRect both read it.
    FMDI.FMDIButtonsVisible = show;
    UpdateMDIButtons(true);
    UpdateHelpButton();
    UpdateExpandCollapseButton();
}

// Creates the buttons on first need, then places, draws and enables them on each later call. With
// Redraw false the position and enabled state are still refreshed, but the glyphs stay as they
// were.
void TPagerFormSide::UpdateMDIButtons(bool Redraw)
{
    TPagerMDIState& m = FMDI;
    plat::TForm* form = ParentForm();
    plat::TForm* child = form ? form->ActiveMDIChild() : nullptr;
    const plat::TBorderIcons none { false, false, false };
    // The child's window state is tested here as well as the flag, so after a restore click the
    // buttons go away even before CheckMDIChildState has cleared FMDIButtonsVisible. Having no
    // child does not hide them by itself.
    const bool show = m.FMDIButtonsVisible && m.FAutoMDIButtons && form && !(form->BorderIcons() == none)
        && (!child || child->WindowState() == plat::TWindowState::wsMaximized);
    if (!show) {
        for (TDizGlowButton* b : { m.FMDICloseBtn, m.FMDIMinBtn, m.FMDIMaxBtn })
            if (b)
                b->SetVisible(false);
        return;
    }
    TPagerHints& h = P.Hints();
    if (!m.FMDICloseBtn) {
        m.FMDICloseBtn = MakeMDIButton(P, m.FMDIButtonsWidth, h.MDICloseBtnHint());
        // MDIButtonClick tells the buttons apart by comparing pointers, so each handler passes its
        // own field, read at the time of the click.
        m.FMDICloseBtn->OnClick = [this](plat::TObject*) { MDIButtonClick(FMDI.FMDICloseBtn); };
    }
    if (!m.FMDIMinBtn) {
        m.FMDIMinBtn = MakeMDIButton(P, m.FMDIButtonsWidth, h.MDIMinimizeBtnHint());
        m.FMDIMinBtn->OnClick = [this](plat::TObject*) { MDIButtonClick(FMDI.FMDIMinBtn); };
    }
    if (!m.FMDIMaxBtn) {
        m.FMDIMaxBtn = MakeMDIButton(P, m.FMDIButtonsWidth, h.MDIMaximizeBtnHint());
        m.FMDIMaxBtn->OnClick = [this](plat::TObject*) { MDIButtonClick(FMDI.FMDIMaxBtn); };
    }
    ApplyButtonLooks();
    const plat::TRect r = MDIButtonsRect();
    TDizGlowButton* close = m.FMDICloseBtn;
    TDizGlowButton* min = m.FMDIMinBtn;
    TDizGlowButton* max = m.FMDIMaxBtn;
    // Centred in the tab row, then raised by 4: a row from 30 with height 24 and a button 18 high
    // give 30 + 3 - 4 = 29.
    const int top = r.Top + (r.Height() - close->Height()) / 2 - 4;
    // Left to right the order is minimize, restore, close. Each position builds on the actual
    // bounds of the button before it, so these three calls must stay in this order.
    min->SetBounds(r.Left, top, min->Width(), min->Height());
    max->SetBounds(min->Left() + min->Width() + m.FMDIButtonsSpace, top, max->Width(), max->Height());
    close->SetBounds(max->Left() + max->Width() + m.FMDIButtonsSpace, top, close->Width(), close->Height());
    if (TCustomZuzAdirAdoStyler* styler = P.CurrentToolBarStyler(); styler && Redraw) {
        if (P.Win7ScenicRibbon() && P.UseGlassTabs(true)) {
            close->Picture()->LoadFromResourceName("ZADECCLOSE");
            max->Picture()->LoadFromResourceName("ZADECMAX");
            min->Picture()->LoadFromResourceName("ZADECMIN");
        } else {
            if (!FMDIBtnImages) {
                FMDIBtnImages = std::make_unique<plat::TCustomImageList>(nullptr);
                FMDIBtnImages->SetSize(14, 14);
            }
            // The list is reused between redraws. Without clearing it, new glyphs would be
            // appended and the fixed indices below would still show the old ones.
            FMDIBtnImages->Clear();
            const plat::TColor g = styler->PagerCaption().TextColor();
            // Fills the bitmap with the mask colour 0xFF00FF before drawing, so AddMasked makes
            // whatever the glyph leaves uncovered transparent.
            auto add = [&](auto&& draw) {
                plat::TBitmap bmp;
                bmp.SetSize(14, 14);
                bmp.Canvas()->Brush()->SetColor(0xFF00FF);
                bmp.Canvas()->FillRect(plat::Rect(0, 0, close->Width(), close->Height()));
                draw(*bmp.Canvas(), plat::Rect(0, 0, 14, 14));
                FMDIBtnImages->AddMasked(bmp, 0xFF00FF);
            };
            add([&](plat::TCanvas& c, const plat::TRect& q) { ribbon::DrawCloseGlyph(c, q, g, 2); });
            // The restore glyph is added just when there is a child, which shifts what follows:
            // with a child the order is close 0, restore 1, minimize 2; without one, minimize is 1
            // and the restore button gets -1, no image.
            if (child)
                add([&](plat::TCanvas& c, const plat::TRect& q) { ribbon::DrawRestoreGlyph(c, q, g); });
            add([&](plat::TCanvas& c, const plat::TRect& q) { ribbon::DrawMinimizeGlyph(c, q, g); });
            close->SetImages(FMDIBtnImages.get());
            close->SetImageIndex(0);
            max->SetImages(FMDIBtnImages.get());
            max->SetImageIndex(child ? 1 : -1);
            min->SetImages(FMDIBtnImages.get());
            min->SetImageIndex(child ? 2 : 1);
        }
    }
    const plat::TBorderIcons icons = child ? child->BorderIcons() : plat::TBorderIcons {};
    for (TDizGlowButton* b : { close, min, max })
        b->SetVisible(true);
    close->SetEnabled(icons.biSystemMenu);
    min->SetEnabled(icons.biMinimize);
    max->SetEnabled(icons.biMaximize);
    close->BringToFront();
    min->BringToFront();
    max->BringToFront();
}

// Looks the active child up again instead of relying on the remembered one, which may have changed
// since the last check. Without a child the click does nothing.
void TPagerFormSide::MDIButtonClick(TDizGlowButton* Button)
{
    plat::TForm* form = ParentForm();
    FMDIChildForm = form ? form->ActiveMDIChild() : nullptr;
    plat::TForm* child = FMDIChildForm;
    if (!child)
        return;
    const TPagerMDIState& m = FMDI;
    // Taken before acting on the child, since P may be gone afterwards; the token is a local and
    // can still be asked.
    const plat::TAliveToken alive = P.AliveToken();
    const bool maximized = child->WindowState() == plat::TWindowState::wsMaximized;
    if (Button == m.FMDICloseBtn) {
        if (m.FAutoMDIButtons && maximized && m.FMDIButtonsVisible)
            child->Close();
    } else if (Button == m.FMDIMaxBtn) {
        if (child->BorderIcons().biMaximize)
            child->SetWindowState(plat::TWindowState::wsNormal);
    } else if (Button == m.FMDIMinBtn) {
        if (child->BorderIcons().biMinimize)
            child->SetWindowState(plat::TWindowState::wsMinimized);
        // Leaves without touching a member again, so no alive test is needed on this path.
        return;
    }
    // Closing the child may have freed the frame and the pager with it.
    if (alive)
        UpdateMDIButtons(true);
}
