#pragma once
// A sample drop-down or popup (checks, a radio group, images, shortcuts, a separator, a sub-menu,
// notes) laid out the way a menu does it: each item measured, the menu as wide as the widest, and
// then every item painted. Shared by the gallery and the benchmark.

#include "ui/menus_styles/MenuDrawing.h"
#include "ui/menus_styles/MenuSystem.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace menusample {

// Four 16 x 16 pictures: coloured squares with a white rim (the transparent colour).
inline void FillImages(plat::TCustomImageList& list)
{
    const plat::TColor colours[] = { 0x2060C0, 0x30A040, 0xC07020, 0x6030B0 };
    for (plat::TColor c : colours) {
        plat::TBitmap b;
        b.SetSize(16, 16);
        b.Canvas()->Brush()->SetColor(0xFF00FF);
        b.Canvas()->FillRect({ 0, 0, 16, 16 });
        b.Canvas()->Brush()->SetColor(c);
        b.Canvas()->FillRect({ 2, 2, 14, 14 });
        list.AddMasked(b, 0xFF00FF);
    }
}

// Count items, the first of them with a notes line, for a drop-down of the first bar item or a popup.
inline std::vector<TMenuItemFacts> Items(int count, bool popup, plat::TCustomImageList* images)
{
    const char* names[] = { "New", "Open\\nRecent files and folders", "Save", "Save as...", "-", "Bold",
        "Italic", "Left", "Centre", "Right", "Export", "Print", "Preview", "Settings", "Help", "About" };
    std::vector<TMenuItemFacts> items;
    for (int i = 0; i < count; ++i) {
        TMenuItemFacts f;
        f.Caption = names[i % 16];
        f.InPopupMenu = popup;
        f.Depth = popup ? 0 : 1;
        f.ParentIsBarItem = f.ParentIsFirstVisibleBarItem = !popup;
        f.FirstVisibleInParent = i == 0;
        f.LastOfPopup = popup && i == count - 1;
        f.Images = images;
        const int k = i % 16;
        if (k == 0 || k == 2 || k == 11 || k == 12)
            f.ImageIndex = (k / 3) % 4;
        if (k == 0)
            f.ShortCut = static_cast<plat::TShortCut>(plat::scCtrl | 'N');
        if (k == 2)
            f.ShortCut = static_cast<plat::TShortCut>(plat::scCtrl | 'S');
        if (k == 3)
            f.ShortCut = static_cast<plat::TShortCut>(plat::scCtrl | plat::scShift | 'S');
        if (k == 11)
            f.ShortCut = static_cast<plat::TShortCut>(scWin | 'P');
        f.Checked = k == 5 || k == 8;
        f.RadioItem = k >= 7 && k <= 9;
        f.Enabled = k != 12;
        f.HasSubItems = k == 10;
        f.Default = k == 13;
        items.push_back(f);
    }
    return items;
}

struct LaidOut {
    std::vector<plat::TRect> rects; // in the client area, already ending AW before its right edge
    int width = 0; // the client width
    int height = 0;
};

// Measures every item on Canvas (which holds the platform menu font) as the platform asks.
inline LaidOut LayOut(
    const std::vector<TMenuItemFacts>& items, TCustomDizMenuStyler& s, plat::TCanvas& canvas)
{
    LaidOut out;
    std::vector<int> heights;
    for (const TMenuItemFacts& f : items) {
        GetMenuFont(*canvas.Font());
        int w = 0, h = canvas.TextHeight("Ag") + 3;
        MeasureMenuItem(f, &s, canvas, w, h, SideBarShownFor(f, s));
        out.width = std::max(out.width, w);
        // The engine answers heights in 96-dpi units; the platform scales them back to pixels.
        heights.push_back(static_cast<int>(std::nearbyint(static_cast<float>(h) * MenuDpiScale())));
    }
    for (int h : heights) {
        out.rects.push_back({ 0, out.height, out.width - MenuArrowWidth(), out.height + h });
        out.height += h;
    }
    return out;
}

// Paints every item; Selected is the index of the highlighted item (-1 for none).
inline void Paint(const std::vector<TMenuItemFacts>& items, const LaidOut& layout, TCustomDizMenuStyler& s,
    IMenuGeometry& g, plat::TCanvas& canvas, int selected)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TMenuItemFacts& f = items[i];
        TOwnerDrawState state = 0;
        if (static_cast<int>(i) == selected)
            state |= odSelected;
        if (!f.Enabled)
            state |= odDisabled;
        GetMenuFont(*canvas.Font());
        DrawMenuItem(f, &s, g, canvas, layout.rects[i], SideBarShownFor(f, s), state);
    }
}

} // namespace menusample
