// Writes the sizes of toolbar buttons into the build folder (gallery/toolbar_button_sizes.png) for
// a person to look at: each button as an outlined rectangle of the size it took on a toolbar, its
// image as a blue square and its measured caption, horizontal and stacked on a vertical toolbar.
// Checks that each outline is exactly the button's size. Also the layout of fixed toolbars
// (gallery/ribbon_layout_fixed.png): the toolbar, its grip, right handle, caption band and each
// control's place outlined, horizontal and vertical, with and without caption.

#include "CanvasSurface.h"
#include "ChildRun.h"
#include "GallerySheet.h"
#include "ToolBarFixture.h"

#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/canvas/CanvasText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace toolbartest;

namespace {

// One picture of the button sheet. setUp receives a newly made button, so a row only states what
// differs from the defaults, and rows cannot influence one another.
struct GalleryRow {
    const char* label;
    std::function<void(ProbeButton&)> setUp;
};

// Colour values hold blue in the high byte and red in the low one: 0xC08040 is red 0x40, green
// 0x80, blue 0xC0. The outline has three equal bytes, so it reads the same as the QColor the test
// compares with.
constexpr plat::TColor kOutline = 0x202020;
constexpr plat::TColor kImage = 0xC08040;
constexpr plat::TColor kCaption = 0x4080F0;

// The button as a picture: outline, image and caption placed as the sizing counted them.
QImage Picture(ProbeButton& b, int imageSize)
{
    const int w = b.Width(), h = b.Height();
    testpaint::CanvasSurface s(w, h);
    plat::TCanvas& c = s.canvas;
    const bool horizontal = IsHorizontalLayout(b.Position(), b.CanRotate());
    const bool hasImage = b.ImageIndex() >= 0;
    const int o = b.OffSet();
    c.Brush()->SetColor(kImage);
    // Without an image the caption starts at the button's own offset; an image moves this point
    // past itself.
    int textX = o, textY = o;
    if (hasImage) {
        const bool top = b.GlyphPosition() == TGlyphPosition::gpTop;
        // An image on top, or any image in a vertical layout, is centred across the width and
        // starts at the offset from the top. Otherwise it starts at the offset from the left and
        // is centred in the height: 16 pixels in a height of 22 leave (22 - 16) / 2 = 3 above.
        const int x = top || !horizontal ? (w - imageSize) / 2 : o;
        const int y = top || !horizontal ? o : (h - imageSize) / 2;
        c.FillRect({ x, y, x + imageSize, y + imageSize });
        textX = top ? o : x + imageSize + b.Spacing();
        textY = top ? y + imageSize + b.Spacing() : o;
    }
    // A vertical layout draws no caption, so the text position worked out above counts only for
    // horizontal buttons.
    if (b.ShowCaption() && horizontal) {
        c.Font()->Assign(b.ZuzAdirAdo()->CurrentStyler()->ButtonAppearance().CaptionFont());
        // DT_CALCRECT only measures: it shrinks this oversized rectangle to the text. As it starts
        // at 0, 0, Right and Bottom are then the width and height of the caption.
        plat::TRect r { 0, 0, 1000, 100 };
        plat::DrawTextEx(c, b.Caption(), r, plat::DT_CALCRECT | plat::DT_SINGLELINE);
        plat::TRect t { textX, textY, textX + r.Right, textY + r.Bottom };
        // With the glyph on the left the caption is centred in the height, with or without an
        // image, which replaces textY. The bottom is counted from the rounded top, so the measured
        // height is kept when the spare space is odd.
        if (b.GlyphPosition() == TGlyphPosition::gpLeft)
            t = { textX, (h - r.Bottom) / 2, textX + r.Right, (h - r.Bottom) / 2 + r.Bottom };
        c.Brush()->SetColor(kCaption);
        c.FrameRect(t);
        // The clear brush keeps the text from filling its background. It goes back to solid
        // afterwards because the frames below use the same brush.
        c.Brush()->SetStyle(plat::TBrushStyle::bsClear);
        plat::DrawTextEx(c, b.Caption(), t, plat::DT_SINGLELINE);
        c.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    }
    if (b.DropDownButton()) {
        c.Brush()->SetColor(kCaption);
        c.FrameRect(horizontal ? plat::TRect { w - b.DropDownSectWidth(), 0, w, h }
                               : plat::TRect { 0, h - b.DropDownSectWidth(), w, h });
    }
    // The outline is drawn last. The drop-down section's frame shares edges with it and would
    // otherwise leave its own colour on the pixels the test reads.
    c.Brush()->SetColor(kOutline);
    c.FrameRect({ 0, 0, w, h });
    // The deep copy keeps the picture independent of the surface, which ends with this function.
    return s.finish().copy();
}

// Draws eight button states in two orientations, sixteen pictures in all, and checks each picture
// before it joins the sheet.
TEST(ToolBarGallery, ButtonSizesHorizontalAndVertical)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    const std::vector<GalleryRow> rows = {
        { "empty", [](ProbeButton&) {} },
        { "drop-down", [](ProbeButton& b) { b.SetDropDownButton(true); } },
        { "image", [](ProbeButton& b) { b.SetImageIndex(0); } },
        { "image+caption",
            [](ProbeButton& b) {
                b.SetImageIndex(0);
                b.SetCaption("Open file");
                b.SetShowCaption(true);
            } },
        { "caption",
            [](ProbeButton& b) {
                b.SetCaption("&Print");
                b.SetShowCaption(true);
            } },
        { "top, no caption",
            [](ProbeButton& b) {
                b.SetImageIndex(0);
                b.SetGlyphPosition(TGlyphPosition::gpTop);
            } },
        { "top+caption",
            [](ProbeButton& b) {
                b.SetImageIndex(0);
                b.SetCaption("Paste");
                b.SetShowCaption(true);
                b.SetGlyphPosition(TGlyphPosition::gpTop);
            } },
        { "caption+drop",
            [](ProbeButton& b) {
                // Image, caption and drop-down section together: the one row for which Picture
                // draws all three parts.
                b.SetImageIndex(0);
                b.SetCaption("Undo");
                b.SetShowCaption(true);
                b.SetDropDownButton(true);
            } },
    };
    gallery::Items items;
    for (bool vertical : { false, true })
        for (const GalleryRow& row : rows) {
            Bar f;
            // The toolbar gets a plain pointer while this local keeps the ownership. The size 16
            // must agree with the image size given to Picture below.
            auto images = Images(16);
            f.bar->SetImages(images.get());
            ProbeButton* b = f.AddButton(4, 2);
            row.setUp(*b);
            // The button itself is turned, not the toolbar, and Picture reads the position from
            // the button.
            if (vertical)
                b->SetPosition(TDockAlign::daLeft);
            const QImage img = Picture(*b, 16);
            EXPECT_EQ(img.width(), b->Width()) << row.label;
            EXPECT_EQ(img.height(), b->Height()) << row.label;
            const QColor outline = QColor(0x20, 0x20, 0x20);
            // The middle of the last column and of the last row must have the outline's colour. A
            // frame ends one pixel before its right and bottom values, so these points show that
            // it reaches exactly to the button's edge.
            EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() / 2), outline) << row.label;
            EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() - 1), outline) << row.label;
            items.emplace_back(QString::fromStdString(std::string(vertical ? "v: " : "") + row.label), img);
        }
    gallery::SaveSheet(items, "toolbar_button_sizes");
}

// The toolbar's rectangles as outlines: grip and right handle grey, caption band and its option
// indicator orange, each control blue (separators green) where the layout put it.
QImage LayoutPicture(OpenToolBar& bar)
{
    testpaint::CanvasSurface s(bar.Width(), bar.Height());
    plat::TCanvas& c = s.canvas;
    c.Brush()->SetColor(0xF4F4F4);
    c.FillRect({ 0, 0, bar.Width(), bar.Height() });
    const bool horizontal = bar.Position() == TDockAlign::daTop || bar.Position() == TDockAlign::daBottom;
    // The grip depth is written out here and matches the 7 pixels of the hit tests in
    // tst_ToolBarLayout.cpp, so both change together. The handle's width is asked of the toolbar.
    const int grip = 7, handle = bar.PopupIndicatorWidth();
    c.Brush()->SetColor(0x909090);
    c.FrameRect(
        horizontal ? plat::TRect { 0, 0, grip, bar.Height() } : plat::TRect { 0, 0, bar.Width(), grip });
    c.FrameRect(horizontal ? plat::TRect { bar.Width() - handle, 0, bar.Width(), bar.Height() }
                           : plat::TRect { 0, bar.Height() - handle, bar.Width(), bar.Height() });
    c.Brush()->SetColor(0x0080F0);
    if (!bar.GetCaptionRect().IsEmpty())
        c.FrameRect(bar.GetCaptionRect());
    // A missing indicator is reported as -1 on all four sides, so the left edge is tested here.
    // The layout tests get that answer while the right handle is shown and on a toolbar docked at
    // the left.
    if (bar.GetCaptionOptionIndicatorRect().Left >= 0)
        c.FrameRect(bar.GetCaptionOptionIndicatorRect());
    for (int i = 0; i < bar.ToolBarControlCount(); ++i) {
        const plat::TControl* k = bar.ToolBarControls(i);
        c.Brush()->SetColor(dynamic_cast<const TZuzAdirAdoSeparator*>(k) ? 0x40A040 : 0xC08040);
        // Control positions count from the toolbar's corner, which is also the corner of the
        // surface, so they need no shift.
        c.FrameRect(plat::Bounds(k->Left(), k->Top(), k->Width(), k->Height()));
    }
    c.Brush()->SetColor(kOutline);
    c.FrameRect({ 0, 0, bar.Width(), bar.Height() });
    return s.finish().copy();
}

TEST(ToolBarGallery, FixedToolBarLayouts)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    gallery::Items items;
    for (bool vertical : { false, true })
        for (int caption = 0; caption < 3; ++caption) {
            Bar f;
            auto images = Images(16);
            f.bar->SetImages(images.get());
            // A 'b' makes a button and a '|' a separator: six buttons and two separators, in this
            // order.
            for (char kind : std::string("bb|bbb|b")) {
                plat::TControl* k = kind == '|'
                    ? static_cast<plat::TControl*>(new TZuzAdirAdoSeparator(&f.form))
                    : new ProbeButton(&f.form);
                if (auto* b = dynamic_cast<ProbeButton*>(k))
                    b->SetImageIndex(0);
                // A control enters the toolbar's list by its start, so each must stand past the
                // earlier ones before it gets its parent: 1000 for the first, 1030 for the second,
                // and so on. This keeps the order of the pattern.
                k->SetBounds(1000 + f.bar->ControlCount() * 30, 2, k->Width(), k->Height());
                k->SetParent(f.bar);
            }
            if (vertical)
                f.bar->SetPosition(TDockAlign::daLeft);
            // Case 0 has no caption, 1 a band at cpTop and 2 a band at cpBottom. Case 0 is also
            // given cpTop, but has no band to place.
            f.bar->SetShowCaption(caption > 0);
            f.bar->SetCaptionPosition(caption == 2 ? TCaptionPosition::cpBottom : TCaptionPosition::cpTop);
            // The option indicator has a place only while the right handle is hidden, so this case
            // lets it appear in the horizontal picture.
            if (caption == 1)
                f.bar->SetShowRightHandle(false);
            // Every control inside the toolbar, none over another.
            for (int i = 0; i < f.bar->ToolBarControlCount(); ++i) {
                const plat::TControl* k = f.bar->ToolBarControls(i);
                EXPECT_GE(k->Left(), 0);
                EXPECT_LE(k->Left() + k->Width(), f.bar->Width());
                EXPECT_LE(k->Top() + k->Height(), f.bar->Height());
                // The first control is a button, so a separator has to share the buttons' top,
                // also when a caption band pushes them down.
                if (dynamic_cast<const TZuzAdirAdoSeparator*>(k) && !vertical) {
                    EXPECT_EQ(k->Top(), f.bar->ToolBarControls(0)->Top()) << "below the band";
                }
                // Comparing neighbours is enough: if each control starts at or after the end of
                // the one before, no two overlap. Touching is allowed, as a button at 9 that is 23
                // wide ends at 32, where the next may start.
                if (i > 0) {
                    const plat::TControl* p = f.bar->ToolBarControls(i - 1);
                    EXPECT_GE(vertical ? k->Top() : k->Left(),
                        vertical ? p->Top() + p->Height() : p->Left() + p->Width());
                }
            }
            // Indexed by the caption case, so the names must stay in the order of the loop's
            // numbers.
            const char* names[] = { "plain", "top band", "bottom band" };
            items.emplace_back(QString::fromStdString(std::string(vertical ? "v: " : "") + names[caption]),
                LayoutPicture(*f.bar));
        }
    gallery::SaveSheet(items, "ribbon_layout_fixed");
}

} // namespace
