/*
 * Lays out, paints and runs one level of a check-item popup. SetItems takes the item whose
 * sub-items are the rows, and ArrangeItems gives each row a BoundRect that hit testing, painting
 * and sub-popup placing read, so the layout must be renewed when the items change. Mouse movement
 * picks the hot row and opens its sub-items in a child popup with a panel of this same class,
 * which is how deeper levels work. Releasing the button on an auto-check row toggles its linked
 * control's visibility. FHotItem is the highlighted row and FPopupItem the row whose sub-items are
 * open, each -1 for none.
 */
#include "ui/ribbon/dropdown/ZADPopupPanel.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/MenuGlyphsSideBar.h"
#include "ui/ribbon/dropdown/ZADPopupWindow.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/support/DrawTextFlags.h"
#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Gdi.h"
#include "platform/forms/ActnList.h"
#include "platform/forms/Monitors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinColumnWidth = 70;
constexpr int kSubItemArrowWidth = 30;

// A fixed size of the 1x layout at the toolbar's scale, halves to even as the menus round theirs.
int Scaled(int Pixels)
{
    // At a scale of 1.5, 5 pixels make 7.5 and give 8, while 3 make 4.5 and give 4.
    return static_cast<int>(std::nearbyint(RibbonDPIScale() * static_cast<float>(Pixels)));
}

// Both colours: Steps bands; one missing: a rectangle in Color.
void FillBar(plat::TCanvas& C, plat::TColor Color, plat::TColor ColorTo, int Steps, const plat::TRect& R,
    bool Horizontal)
{
    // With Color missing nothing is painted, even if ColorTo is set.
    if (Color != plat::clNone && ColorTo != plat::clNone) {
        DrawSteppedGradient(C, Color, ColorTo, Steps, R, Horizontal);
    } else if (Color != plat::clNone) {
        C.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
        C.Brush()->SetColor(Color);
        C.FillRect(R);
    }
}

void Frame(plat::TCanvas& C, plat::TColor Color, const plat::TRect& R)
{
    if (Color == plat::clNone)
        return;
    C.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    C.Brush()->SetColor(Color);
    C.FrameRect(R);
}

void DrawGlyphCentred(plat::TCanvas& C, plat::TBitmap& Glyph, const plat::TRect& R)
{
    if (Glyph.Empty())
        return;
    // This changes the caller's bitmap itself, not a copy.
    Glyph.SetTransparent(true);
    // A glyph larger than the cell stays centred and juts out: 5 wide in a cell of 3 starts 1
    // pixel to the left.
    C.Draw(R.Left + (R.Width() - Glyph.Width()) / 2, R.Top + (R.Height() - Glyph.Height()) / 2, &Glyph);
}

// The image list and index a linked control shows: its action's when the action sits in a list.
struct LinkedImage {
    plat::TCustomImageList* List = nullptr;
    int Index = -1;
};

LinkedImage ImageOf(const plat::TControl* Control, plat::TCustomImageList* ToolBarImages)
{
    LinkedImage out;
    if (const auto* button = dynamic_cast<const TDizCustomToolBarButton*>(Control))
        out.Index = button->ImageIndex();
    else if (const auto* glow = dynamic_cast<const TDizCustomGlowButton*>(Control))
        out.Index = glow->ImageIndex();
    out.List = ToolBarImages;
    // An action in a list overrides the control's own index, even with -1. The toolbar's images
    // stay in use when the action's list has none. A null control ends here with index -1.
    if (const auto* action = dynamic_cast<const plat::TCustomAction*>(Control ? Control->Action() : nullptr);
        action && action->ActionList()) {
        out.Index = action->ImageIndex();
        if (action->ActionList()->Images)
            out.List = action->ActionList()->Images;
    }
    return out;
}

} // namespace

TZADCustomPopupPanel::TZADCustomPopupPanel(plat::TComponent* AOwner)
    : TOptionSelectorPanel(AOwner)
{
    MarginX = 2;
    // MarginY is also the gap between rows, not only the space above and below them.
    MarginY = 2;
}

TZADPopupPanel::TZADPopupPanel(plat::TComponent* AOwner)
    : TZADCustomPopupPanel(AOwner)
{
}

TZADPopupWindow* TZADPopupPanel::Window() const
{
    return dynamic_cast<TZADPopupWindow*>(FOwner);
}

TZADMenuItem* TZADPopupPanel::Item(int Index) const
{
    // Any index outside the list gives null, so callers may pass -1 for no row.
    return FItems && Index >= 0 && Index < FItems->Count() ? FItems->Items(Index) : nullptr;
}

void TZADPopupPanel::SetItems(TZADMenuItem* Value)
{
    FItems = Value;
    ArrangeItems();
}

int TZADPopupPanel::ItemHeight() const
{
    // A height that was set is used unscaled; the default of 24 follows the toolbar's scale and is
    // 36 at 1.5.
    return FItemHeight > 0 ? FItemHeight : Scaled(24);
}

int TZADPopupPanel::IconColumnWidth() const
{
    // Zero when the column is not shown, so layout and painting can add the widths without asking
    // again.
    return FDizMenuStyler && FShowIconBar ? Scaled(FDizMenuStyler->IconBar().Size()) : 0;
}

int TZADPopupPanel::ImageColumnWidth() const
{
    return FShowImageBar ? Scaled(FImageBarSize) : 0;
}

bool TZADPopupPanel::ItemHasImage(const TZADMenuItem& Item) const
{
    // An item linked to nothing, or to an object that is no control, has no image.
    const auto* control = dynamic_cast<const plat::TControl*>(Item.Objects);
    if (!control)
        return false;
    if (const auto* button = dynamic_cast<const TDizCustomToolBarButton*>(control))
        if (button->ImageIndex() >= 0
            || (const_cast<TDizCustomToolBarButton*>(button)->Glyph()
                && !const_cast<TDizCustomToolBarButton*>(button)->Glyph()->Empty()))
            return true;
    if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(const_cast<plat::TControl*>(control))) {
        if (glow->ImageIndex() >= 0 || (glow->Picture() && !glow->Picture()->Empty()))
            return true;
        const auto* action = dynamic_cast<const plat::TCustomAction*>(glow->Action());
        if (action && action->ActionList() && action->ImageIndex() >= 0)
            return true;
    }
    return false;
}

void TZADPopupPanel::ArrangeItems()
{
    if (!FItems)
        return;
    plat::TCanvas& canvas = *Canvas();
    int w = 0;
    for (int i = 0; i < FItems->Count(); ++i) {
        const TZADMenuItem& item = *FItems->Items(i);
        // Caption, 7 pixels of room and, with sub-items, the arrow's space: a caption 60 wide
        // needs 67, or 97 with an arrow.
        w = std::max(w, canvas.TextWidth(item.Caption) + 7 + (item.HasChildren() ? kSubItemArrowWidth : 0));
    }
    // One row with an image is enough to give every row the image column. The flag is not turned
    // off here, so the column remains after a change of items. It must be settled before the next
    // step, which reads it through ImageColumnWidth.
    for (int i = 0; i < FItems->Count() && !FShowImageBar; ++i)
        FShowImageBar = ItemHasImage(*FItems->Items(i));
    w += IconColumnWidth() + ImageColumnWidth();
    w = std::max(w, kMinColumnWidth);
    const int h = ItemHeight();
    int y = MarginY;
    for (int i = 0; i < FItems->Count(); ++i) {
        // With rows 24 high and margins of 2, the first spans 2 to 26 and the second 28 to 52. y
        // ends at 54, already counting the bottom margin, so it serves as the panel's height.
        FItems->Items(i)->BoundRect = plat::Rect(MarginX, y, MarginX + w, y + h);
        y += h + MarginY;
    }
    SetBounds(Left(), Top(), w + 2 * MarginX, y);
}

int TZADPopupPanel::IndexOfItemAt(int X, int Y) const
{
    for (int i = 0; FItems && i < FItems->Count(); ++i)
        if (FItems->Items(i)->BoundRect.Contains(X, Y))
            return i;
    // Points in the margins and in the gaps between rows belong to no row.
    return -1;
}

void TZADPopupPanel::InvalidateItem(int ItemIndex)
{
    // The whole panel is repainted; the index only decides whether there is anything to repaint.
    if (Item(ItemIndex))
        Invalidate();
}

void TZADPopupPanel::ToggleCheck(int ItemIndex)
{
    TZADMenuItem* item = Item(ItemIndex);
    auto* control = item ? dynamic_cast<plat::TControl*>(item->Objects) : nullptr;
    if (!control)
        return;
    control->SetVisible(!control->Visible());
    // Read back from the control instead of flipped, so the mark follows what the control reports
    // even if it was out of step before.
    item->Checked = control->Visible();
    InvalidateItem(ItemIndex);
}

void TZADPopupPanel::ClickItem(int Index)
{
    if (const TZADMenuItem* item = Item(Index); item && item->AutoCheck)
        ToggleCheck(Index);
}

void TZADPopupPanel::SetHotItem(int Value)
{
    if (Value == FHotItem)
        return;
    if (FHotItem >= 0) {
        // Leaving a row closes its sub-items before the next row becomes hot; ShowSubItems then
        // decides whether another popup opens.
        HideSubItems();
        const int old = std::exchange(FHotItem, -1);
        InvalidateItem(old);
    }
    FHotItem = Value;
    if (FHotItem != -1)
        InvalidateItem(FHotItem);
}

void TZADPopupPanel::HideSubItems()
{
    if (FItemPopup && FItemPopup->Visible())
        FItemPopup->Hide();
}

void TZADPopupPanel::ResetState()
{
    HideSubItems();
    // Set directly, without the repaint that SetHotItem would ask for.
    FHotItem = -1;
    FPopupItem = -1;
}

void TZADPopupPanel::CreateItemPopup()
{
    // One popup is made per panel and refilled for whichever row opens next.
    FItemPopup = new TZADPopupWindow(this);
    // Handing on the toolbar lets the child's DrawImage find the toolbar's image list.
    if (TZADPopupWindow* window = Window())
        FItemPopup->SetZuzAdirAdo(window->ZuzAdirAdo());
    // Without this reset, ShowSubItems would take the row for still open and refuse to show its
    // sub-items again.
    FItemPopup->OnHide = [this](plat::TObject*) { FPopupItem = -1; };
}

void TZADPopupPanel::ShowSubItems()
{
    if (FHotItem < 0 || FHotItem == FPopupItem)
        return;
    // Closed before the row is examined, so moving to a row without sub-items still shuts the old
    // popup.
    HideSubItems();
    TZADMenuItem* hot = Item(FHotItem);
    if (!hot || !hot->HasChildren())
        return;
    if (!FItemPopup)
        CreateItemPopup();
    TZADPopupPanel* sub = FItemPopup->PopupPanel();
    sub->SetShowIconBar(true);
    sub->SetDizMenuStyler(FDizMenuStyler);
    // SetItems lays the rows out at once and the icon column is part of their width, so the bar
    // and the styler have to be set before it. The window is sized only after that.
    sub->SetItems(hot);
    // Set after HideSubItems, whose OnHide would otherwise wipe it out.
    FPopupItem = FHotItem;
    FItemPopup->SetWindowSize();
    const plat::TRect b = hot->BoundRect;
    plat::TPoint p = plat::TPopupForm::ScreenPoint(this, { b.Right + 2, b.Top });
    const int w = FItemPopup->Width(), h = FItemPopup->Height();
    const plat::TRect area = plat::MonitorFromPoint(p).WorkareaRect;
    // With a work area ending at 1040 and a popup 100 high, a Y of 1000 is moved up to 938.
    if (p.Y + h + 2 > area.Bottom)
        p.Y = area.Bottom - h - 2;
    // With no room on the right the popup flips over, its right edge meeting the row's left edge.
    if (p.X + w > area.Right)
        p.X = plat::TPopupForm::ScreenPoint(this, { b.Left, b.Top }).X - w;
    FItemPopup->SetOpener(this, b);
    FItemPopup->ShowPopup(p.X, p.Y);
}

void TZADPopupPanel::MouseMove(plat::TShiftState Shift, int X, int Y)
{
    TZADCustomPopupPanel::MouseMove(Shift, X, Y);
    const int index = IndexOfItemAt(X, Y);
    // A gap between rows gives -1 and changes nothing, so the open popup does not flicker shut on
    // the way to the next row. While the left button is held the hot row stays put.
    if (index >= 0 && index != FHotItem && (Shift & plat::ssLeft) == 0) {
        SetHotItem(index);
        ShowSubItems();
    }
}

void TZADPopupPanel::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    TZADCustomPopupPanel::MouseUp(Button, Shift, X, Y);
    // The row under the pointer at release counts, wherever the press began.
    const int index = IndexOfItemAt(X, Y);
    if (index >= 0)
        ClickItem(index);
}

void TZADPopupPanel::WndProc(plat::TMessage& Message)
{
    TZADCustomPopupPanel::WndProc(Message);
    // While the child popup is open the pointer may have left to enter it; clearing the hot row
    // then would close that popup, since SetHotItem hides the sub-items.
    if (Message.Msg == plat::CM_MOUSELEAVE && !(FItemPopup && FItemPopup->Visible()))
        SetHotItem(-1);
}

void TZADPopupPanel::Paint()
{
    TZADCustomPopupPanel::Paint();
    plat::TCanvas& canvas = *Canvas();
    const plat::TRect r = plat::Rect(MarginX, MarginY, Width() - MarginX, Height() - MarginY);
    if (FDizMenuStyler && FShowIconBar) {
        TIconBar& bar = FDizMenuStyler->IconBar();
        // One gradient runs behind both columns, so no seam shows between icons and images.
        const int w = IconColumnWidth() + ImageColumnWidth();
        FillBar(
            canvas, bar.Color(), bar.ColorTo(), 40, plat::Rect(r.Left, r.Top, r.Left + w, r.Bottom), true);
    } else if (FDizMenuStyler && FShowImageBar) {
        // Copied from the styler at each paint, so a change of style shows with the next one.
        FImageBarColor = FDizMenuStyler->IconBar().Color();
        FImageBarColorTo = FDizMenuStyler->IconBar().ColorTo();
        FillBar(canvas, FImageBarColor, FImageBarColorTo, 40,
            plat::Rect(r.Left, r.Top, r.Left + ImageColumnWidth(), r.Bottom), true);
    }
    for (int i = 0; FItems && i < FItems->Count(); ++i)
        DrawItem(i);
}

// Needs a menu styler; DrawItem calls it only when there is one. The colours come from the
// selected item on a hot row, so that the mark's cell suits the highlight beneath it.
void TZADPopupPanel::DrawCheck(const plat::TRect& Cell, bool Hot)
{
    plat::TCanvas& canvas = *Canvas();
    TCellGradientBar& colours = Hot ? static_cast<TCellGradientBar&>(FDizMenuStyler->SelectedItem())
                                    : static_cast<TCellGradientBar&>(FDizMenuStyler->IconBar());
    if (colours.CheckColorTo() != plat::clNone)
        FillBar(canvas, colours.CheckColor(), colours.CheckColorTo(), 16, Cell, true);
    else
        FillBar(canvas, colours.CheckColor(), plat::clNone, 16, Cell, true);
    Frame(canvas, Hot ? FDizMenuStyler->SelectedItem().BorderColor() : colours.Cells().CheckBorder, Cell);
    // The mark grows with the toolbar's scale, drawn as the menus draw theirs.
    if (const float scale = RibbonDPIScale(); scale != 1.0f)
        DrawMenuGlyphAtScale(canvas, FDizMenuStyler->Glyphs().Check(), kCheckGlyphName, Cell, scale);
    else
        DrawGlyphCentred(canvas, FDizMenuStyler->Glyphs().Check(), Cell);
}

void TZADPopupPanel::DrawImage(const TZADMenuItem& Item, const plat::TRect& Cell)
{
    auto* control = dynamic_cast<plat::TControl*>(Item.Objects);
    if (!control)
        return;
    plat::TCanvas& canvas = *Canvas();
    TZADPopupWindow* window = Window();
    const LinkedImage image
        = ImageOf(control, window && window->ZuzAdirAdo() ? window->ZuzAdirAdo()->Images() : nullptr);
    // An index outside the list is not drawn but falls through to the button's own glyph or
    // picture below.
    if (image.Index >= 0 && image.List && image.Index < image.List->Count()) {
        plat::TCustomImageList& list = *image.List;
        // An image that fits is drawn at its own size in the middle: 16 by 16 in a cell of 18 by
        // 18 starts 1 pixel in.
        if (Cell.Width() >= list.Width() && Cell.Height() >= list.Height()) {
            list.Draw(canvas, Cell.Left + (Cell.Width() - list.Width()) / 2,
                Cell.Top + (Cell.Height() - list.Height()) / 2, image.Index);
        } else {
            // The list is given only a position, not a size, so a larger image goes through a
            // bitmap that can be shrunk to the cell.
            plat::TBitmap picture;
            picture.SetSize(list.Width(), list.Height());
            list.Draw(*picture.Canvas(), 0, 0, image.Index);
            picture.SetTransparent(true);
            canvas.StretchDraw(Cell, &picture);
        }
        return;
    }
    plat::TGraphic* picture = nullptr;
    if (auto* button = dynamic_cast<TDizCustomToolBarButton*>(control))
        picture = button->Glyph();
    else if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(control))
        picture = glow->Picture();
    if (!picture || picture->Empty())
        return;
    if (picture->Width() <= Cell.Width() && picture->Height() <= Cell.Height())
        canvas.Draw(Cell.Left + (Cell.Width() - picture->Width()) / 2,
            Cell.Top + (Cell.Height() - picture->Height()) / 2, picture);
    else
        canvas.StretchDraw(Cell, picture);
}

void TZADPopupPanel::DrawItem(int Index)
{
    const TZADMenuItem& item = *FItems->Items(Index);
    plat::TCanvas& canvas = *Canvas();
    const plat::TRect b = item.BoundRect;
    const bool hot = Index == FHotItem;
    // The highlight comes first, because the mark, image and text are painted over it.
    if (FDizMenuStyler && hot) {
        TSelectedItem& selected = FDizMenuStyler->SelectedItem();
        FillBar(canvas, selected.Color(), selected.ColorTo(), 40, b,
            selected.GradientDirection() == TMenuGradientDirection::gdHorizontal);
        Frame(canvas, selected.BorderColor(), b);
    }
    int textLeft = b.Left;
    if (FShowIconBar && FDizMenuStyler) {
        const plat::TRect icon = plat::Rect(b.Left, b.Top, b.Left + IconColumnWidth(), b.Bottom);
        // An auto-check row keeps the icon column for its mark, left blank when unchecked or
        // disabled, and its image appears only in the image column. Other rows may use the icon
        // column for the image when there is no image column.
        if (item.AutoCheck) {
            if (item.Checked && item.Enabled)
                DrawCheck(plat::Rect(icon.Left + 1, icon.Top + 1, icon.Right - 2, icon.Bottom - 1), hot);
        } else if (!FShowImageBar) {
            DrawImage(item, icon);
        }
        textLeft = icon.Right;
    }
    if (FShowImageBar) {
        const plat::TRect cell = plat::Rect(textLeft, b.Top, textLeft + ImageColumnWidth(), b.Bottom);
        DrawImage(item, cell);
        textLeft = cell.Right;
    }
    plat::HDC dc = canvas.Handle();
    plat::SelectObject(dc, canvas.Font()->Handle());
    plat::SetTextColor(dc, static_cast<plat::COLORREF>(plat::ColorToRGB(canvas.Font()->Color())));
    // Keeps the bar or highlight visible behind the letters.
    plat::SetBkMode(dc, plat::TRANSPARENT);
    plat::TRect t = plat::Rect(textLeft + Scaled(4), b.Top, b.Right, b.Bottom);
    // DT_NOPREFIX draws an ampersand in the caption as it stands, which agrees with the plain
    // width ArrangeItems measured.
    plat::DrawText(dc, item.Caption, t, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX);
    if (!item.HasChildren() || !FDizMenuStyler)
        return;
    // The arrow, its cell and its distance from the edge grow with the toolbar's scale, drawn as the
    // menus draw theirs.
    const float scale = RibbonDPIScale();
    if (scale == 1.0f) {
        // For a row from 2 to 26 this gives 11, so the arrow's cell runs from 11 to 17, about the
        // row's middle.
        const int m = (b.Top + b.Bottom - 5) / 2;
        DrawGlyphCentred(
            canvas, FDizMenuStyler->Glyphs().SubMenu(), plat::Rect(b.Right - 8, m, b.Right - 5, m + 6));
        return;
    }
    // Rounds as Scaled does but with the scale already read: at 1.5 the distances 8, 5 and 6
    // become 12, 8 and 9.
    const auto scaled = [scale](int Pixels) {
        return static_cast<int>(std::nearbyint(scale * static_cast<float>(Pixels)));
    };
    const int m = (b.Top + b.Bottom - scaled(5)) / 2;
    DrawMenuGlyphAtScale(canvas, FDizMenuStyler->Glyphs().SubMenu(), kSubMenuGlyphName,
        plat::Rect(b.Right - scaled(8), m, b.Right - scaled(5), m + scaled(6)), scale);
}
