// Writes the sizes of toolbar buttons into the build folder (gallery/toolbar_button_sizes.png) for
// a person to look at: each button as an outlined rectangle of the size it took on a toolbar, its
// image as a blue square and its measured caption, horizontal and stacked on a vertical toolbar.
// Checks that each outline is exactly the button's size.

#include "CanvasSurface.h"
#include "GallerySheet.h"
#include "ToolBarFixture.h"

#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/canvas/CanvasText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace toolbartest;

namespace {

// One kind of button on the sheet. The label names it in failures and on the sheet; setUp changes
// a freshly added button before it is measured and drawn.
struct GalleryRow {
    const char* label;
    std::function<void(ProbeButton&)> setUp;
};

// The outline has three equal bytes, so it reads the same in whichever order the channels lie, and
// the test can compare it directly with QColor(0x20, 0x20, 0x20).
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
    // Without an image the caption starts at the offset in both directions; the branch below moves
    // it past the image.
    int textX = o, textY = o;
    if (hasImage) {
        const bool top = b.GlyphPosition() == TGlyphPosition::gpTop;
        // With the glyph on top, or on a vertical toolbar, the image is centred across the width
        // and sits at the offset from the top; otherwise it is centred in the height. A 16 pixel
        // image in a button 23 wide starts at (23 - 16) / 2 = 3, the odd pixel falling on the
        // right.
        const int x = top || !horizontal ? (w - imageSize) / 2 : o;
        const int y = top || !horizontal ? o : (h - imageSize) / 2;
        c.FillRect({ x, y, x + imageSize, y + imageSize });
        textX = top ? o : x + imageSize + b.Spacing();
        textY = top ? y + imageSize + b.Spacing() : o;
    }
    if (b.ShowCaption() && horizontal) {
        // The font must be the styler's caption font before the text is measured, or the frame
        // would show another font's width.
        c.Font()->Assign(b.ZuzAdirAdo()->CurrentStyler()->ButtonAppearance().CaptionFont());
        plat::TRect r { 0, 0, 1000, 100 };
        // DT_CALCRECT measures and draws nothing. As r starts at (0, 0), its Right and Bottom are
        // then the text's width and height.
        plat::DrawTextEx(c, b.Caption(), r, plat::DT_CALCRECT | plat::DT_SINGLELINE);
        plat::TRect t { textX, textY, textX + r.Right, textY + r.Bottom };
        // Beside a left glyph the caption is centred in the height instead of starting at the
        // offset: a text 13 high in a button 22 high runs from 4 to 17.
        if (b.GlyphPosition() == TGlyphPosition::gpLeft)
            t = { textX, (h - r.Bottom) / 2, textX + r.Right, (h - r.Bottom) / 2 + r.Bottom };
        c.Brush()->SetColor(kCaption);
        c.FrameRect(t);
        // A clear brush keeps the text from painting a background inside its frame. It goes back
        // to solid because the frames below are drawn with the brush.
        c.Brush()->SetStyle(plat::TBrushStyle::bsClear);
        plat::DrawTextEx(c, b.Caption(), t, plat::DT_SINGLELINE);
        c.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    }
    if (b.DropDownButton()) {
        c.Brush()->SetColor(kCaption);
        c.FrameRect(horizontal ? plat::TRect { w - b.DropDownSectWidth(), 0, w, h }
                               : plat::TRect { 0, h - b.DropDownSectWidth(), w, h });
    }
    // Drawn last, over the image and the drop-down section, whose frame shares the right and
    // bottom edges. The pixel checks in the test rely on this order.
    c.Brush()->SetColor(kOutline);
    c.FrameRect({ 0, 0, w, h });
    // The copy has pixels of its own, so the picture stays valid after the local surface is gone.
    return s.finish().copy();
}

TEST(ToolBarGallery, ButtonSizesHorizontalAndVertical)
{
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
                b.SetImageIndex(0);
                b.SetCaption("Undo");
                b.SetShowCaption(true);
                b.SetDropDownButton(true);
            } },
    };
    gallery::Items items;
    // Eight rows in two directions give sixteen pictures, the horizontal ones first.
    for (bool vertical : { false, true })
        for (const GalleryRow& row : rows) {
            // A new toolbar for each picture, so that no setting or size carries over from the row
            // before.
            Bar f;
            auto images = Images(16);
            f.bar->SetImages(images.get());
            ProbeButton* b = f.AddButton(4, 2);
            row.setUp(*b);
            if (vertical)
                b->SetPosition(TDockAlign::daLeft);
            const QImage img = Picture(*b, 16);
            EXPECT_EQ(img.width(), b->Width()) << row.label;
            EXPECT_EQ(img.height(), b->Height()) << row.label;
            const QColor outline = QColor(0x20, 0x20, 0x20);
            // The middles of the right and bottom edges: for a button of 23 x 22 these are the
            // pixels (22, 11) and (11, 21). An outline one pixel short would miss them.
            EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() / 2), outline) << row.label;
            EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() - 1), outline) << row.label;
            items.emplace_back(QString::fromStdString(std::string(vertical ? "v: " : "") + row.label), img);
        }
    // The checks above are expectations, which do not stop the loops, so the sheet is written even
    // when one of them fails.
    gallery::SaveSheet(items, "toolbar_button_sizes");
}

} // namespace
