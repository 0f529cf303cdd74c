/*
 * Gathers what the menu engine needs to know about an item and works out how large the item must
 * be. MenuItemFacts reads the item and its place in the menu; TakeActionImages then adds the image
 * list its action supplies, relying on facts filled in before. MeasureMenuItem takes such facts
 * with a styler and turns the size proposed by the platform into the item's own, from images,
 * text, side bar and notes lines. Bar items and drop-down items share this path but branch apart
 * in it.
 */
#include "ui/menus_styles/MenuDrawing.h"

#include "ui/menus_styles/MenuDrawPrimitives.h"
#include "ui/menus_styles/MenuDrawingParts.h"
#include "ui/menus_styles/MenuSystem.h"

#include "platform/canvas/CanvasText.h"
#include "platform/forms/ActnList.h"

#include <algorithm>
#include <cmath>

using namespace plat;

TMenuItemFacts MenuItemFacts(const TMenuItem& Item, bool Main)
{
    TMenuItemFacts f;
    f.Caption = Item.Caption;
    f.ShortCut = Item.ShortCut;
    f.Visible = Item.Visible;
    f.Enabled = Item.Enabled;
    f.Checked = Item.Checked();
    f.RadioItem = Item.RadioItem;
    f.HasSubItems = Item.Count() > 0;
    f.ImageIndex = Item.ImageIndex;
    if (TMenu* menu = Item.GetParentMenu())
        f.Images = menu->Images();
    // The menu's root item has no parent and is not counted, so a top-level item gets depth 0 and
    // an item inside it gets 1.
    for (const TMenuItem* p = Item.Parent(); p && p->Parent(); p = p->Parent())
        ++f.Depth;
    f.BarItem = Main && f.Depth == 0;
    f.InPopupMenu = !Main;
    if (const TMenuItem* parent = Item.Parent()) {
        // The first visible sibling decides and ends the search, so hidden items in front of this
        // one do not matter.
        for (int i = 0; i < parent->Count(); ++i)
            if (parent->Items(i)->Visible) {
                f.FirstVisibleInParent = parent->Items(i) == &Item;
                break;
            }
        // Goes by position with hidden items included, unlike the first-visible searches around
        // it.
        f.LastOfPopup = !Main && f.Depth == 0 && parent->Items(parent->Count() - 1) == &Item;
        f.ParentIsBarItem = Main && f.Depth == 1;
        if (f.ParentIsBarItem && parent->Parent()) {
            const TMenuItem* bar = parent->Parent();
            for (int i = 0; i < bar->Count(); ++i)
                if (bar->Items(i)->Visible) {
                    f.ParentIsFirstVisibleBarItem = bar->Items(i) == parent;
                    break;
                }
        }
    }
    return f;
}

void TakeActionImages(TMenuItemFacts& f, const TMenuItem& Item, TActionImage Mode)
{
    // Reset first, because each early return below means that the action gives no image.
    f.ActionImages = nullptr;
    f.ActionImagesEnabled = f.Enabled;
    const auto* action = dynamic_cast<const TCustomAction*>(Item.Action());
    TCustomActionList* list = action ? action->ActionList() : nullptr;
    if (!list || f.ImageIndex < 0)
        return;
    auto* manager = dynamic_cast<TActionManager*>(list);
    const bool large = Mode == TActionImage::aiLarge;
    TCustomImageList* counted = large ? (manager ? manager->LargeImages : nullptr) : list->Images;
    // The index is tested against the enabled list, even when a disabled list is chosen
    // afterwards.
    if (!counted || counted->Count() <= f.ImageIndex)
        return;
    TCustomImageList* ownDisabled
        = manager ? (large ? manager->LargeDisabledImages : manager->DisabledImages) : nullptr;
    // For a disabled item the manager's own disabled list comes first and is drawn with the
    // enabled flag. After it come DisabledImages and then the enabled list, both with the flag
    // left false.
    if (!f.Enabled && ownDisabled) {
        f.ActionImages = ownDisabled;
        f.ActionImagesEnabled = true;
    } else if (!f.Enabled && f.DisabledImages) {
        f.ActionImages = f.DisabledImages;
    } else {
        f.ActionImages = counted;
    }
}

int MenuIconColumnWidth(TCustomDizMenuStyler& Styler)
{
    return ScaleMenuPixels(Styler.IconBar().Size());
}

int MenuSideBarWidth(TCustomDizMenuStyler& Styler)
{
    return ScaleMenuPixels(Styler.SideBar().Size) + Styler.SideBar().SplitterWidth;
}

bool SideBarShownFor(const TMenuItemFacts& I, TCustomDizMenuStyler& S)
{
    if (!S.SideBar().Visible())
        return false;
    // viFirstVisible leaves popup menus out, viFirstLevel takes in their top level, and viAnyLevel
    // excludes just the bar's items.
    switch (S.SideBar().VisibleIn) {
    case TSideBarVisibleIn::viFirstVisible:
        return !I.InPopupMenu && I.ParentIsFirstVisibleBarItem;
    case TSideBarVisibleIn::viFirstLevel:
        return (I.InPopupMenu && I.Depth == 0) || I.ParentIsBarItem;
    case TSideBarVisibleIn::viAnyLevel:
        return !I.BarItem;
    }
    return false;
}

namespace {

int RoundDiv(int value, float s)
{
    // nearbyint rounds halves to the even number in the default rounding mode: 21 at scale 2 gives
    // 10, 23 gives 12.
    return static_cast<int>(std::nearbyint(static_cast<float>(value) / s));
}

// The measuring font: the styler's own fonts (scaled) unless the system font is asked for.
void SelectMeasureFont(const TMenuItemFacts& I, TCustomDizMenuStyler& S, TCanvas& Canvas)
{
    TFont* own = nullptr;
    if (I.BarItem) {
        if (!S.RootItem().UseSystemFont())
            own = &S.RootItem().Font();
    } else if (!S.UseSystemFont()) {
        own = &S.Font();
    } else if (!S.SelectedItem().UseSystemFont()) {
        own = &S.SelectedItem().Font();
    }
    // With no font of the styler's own, the canvas keeps the font it came with.
    if (own) {
        Canvas.Font()->Assign(*own);
        ScaleMenuFont(*Canvas.Font());
    }
}

TSize MeasureLine(TCanvas& Canvas, const std::string& text)
{
    TRect r;
    DrawTextEx(Canvas, text, r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    return { r.Width(), r.Height() };
}

} // namespace

void MeasureMenuItem(const TMenuItemFacts& I, TCustomDizMenuStyler* Styler, TCanvas& Canvas, int& Width,
    int& Height, bool SideBar)
{
    if (!Styler)
        return;
    TCustomDizMenuStyler& S = *Styler;
    if (!I.Visible) {
        Width = 0;
        Height = 0;
        return;
    }
    const float scale = MenuDpiScale();
    const int AW = MenuArrowWidth();
    // A drop-down item's fixed spacings grow with the scale, as its font and glyphs do; the bar's
    // items keep theirs.
    const auto px = [&I](int Pixels) { return I.BarItem ? Pixels : ScaleMenuPixels(Pixels); };
    if (I.BarItem)
        Height = MenuSystem().MenuBarButtonHeight();
    if (I.IsLine()) {
        // The platform scales the row: the line keeps its width, the space around it grows.
        Height = S.Separator().Width + 2;
        Width = -2;
        return;
    }
    if (!I.BarItem)
        Width = MenuIconColumnWidth(S);
    if (I.Images && (I.ImageIndex >= 0 || !I.BarItem)) {
        if (I.BarItem)
            Width = I.Images->Width();
        else
            Height = std::max(Height, I.Images->Height());
    } else if (I.Bitmap && !I.Bitmap->Empty()) {
        if (I.BarItem)
            Width = I.Bitmap->Width();
        else
            Height = std::max(Height, I.Bitmap->Height());
    } else if (I.BarItem) {
        // Cancels the 7 pixels added with the text below, which are not scaled on the bar, so a
        // bar item without an image is exactly as wide as its text.
        Width = -7;
    } else {
        Height -= px(3);
    }
    if (!I.BarItem) {
        Width += px(15);
        Height += px(2);
    }
    const bool notes = I.ShowNotes && HasNotesMarker(I.Caption);
    std::string T = notes ? SplitNotes(I.Caption).front() : I.Caption;
    if (I.ShortCut != scNone)
        T += MenuShortCutText(I.ShortCut, I.IntlKeybShortCuts);
    SelectMeasureFont(I, S, Canvas);
    const TSize text = MeasureLine(Canvas, T);
    Width += text.cx + px(7);
    int A = text.cy + px(6);
    if (!I.BarItem) {
        // Has to be measured before the notes font replaces the caption's font on the canvas.
        if (I.ShortCut & scWin)
            Width += Canvas.TextWidth(kWinKeyPrefix);
        if (SideBar && !I.InBrokenColumn)
            Width += MenuSideBarWidth(S);
        // Rounds up to an even height: 19 becomes 20, and 20 stays.
        Height = (Height + 1) / 2 * 2;
        Width += AW;
        if (notes) {
            Canvas.Font()->Assign(S.NotesFont());
            const int LH = Canvas.TextHeight("gh");
            const std::vector<std::string> parts = SplitNotes(I.Caption);
            int widest = 0;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const bool last = i + 1 == parts.size();
                if (last && parts[i].empty())
                    break;
                widest = std::max(widest, MeasureLine(Canvas, parts[i]).cx);
                // Each part but the last adds a line, so a caption in three parts grows by 2 x LH.
                // An empty last part is just left out of the width.
                if (!last)
                    A += LH;
            }
            Width = std::max(Width, widest + AW + MenuIconColumnWidth(S) + px(8));
        }
    }
    Height = std::max(Height, A);
    // The sizes above are in scaled pixels, while the platform scales the row itself: at scale 1.5
    // a height of 33 is handed back as 22.
    Height = RoundDiv(Height, scale);
}
