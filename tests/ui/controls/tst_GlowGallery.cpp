// Writes pictures of glow faces into the build folder (gallery/glow_*.png) for a person to look
// at, and checks that each one holds more than one colour.
#include "ui/controls/GlowButtonAppearance.h"
#include "ui/controls/GlowButtonFace.h"

#include "GallerySheet.h"
#include "GlowFaceFixture.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace plat;
using namespace glowtest;
using gallery::Items;
using gallery::SaveSheet;

namespace {

// Draws glow faces in chosen looks, layouts and sizes and hands them to SaveSheet as labelled
// pictures. A test takes a ready input from Kit::Face, where ApplyLook has filled in the colours
// and flags of one look, changes the fields it is about and passes the result to Render.
// JoinedPositions goes one step further and paints its faces side by side into a single strip. The
// inputs point at fonts and images that the Kit owns, so the Kit has to outlive every Render of
// its faces.
enum class Look { Normal, Hot, Down, Checked, Disabled };

// The colours of one look of the default appearance, as the button picks them.
void ApplyLook(TGlowFaceInputs& in, const TGlowButtonAppearance& a, Look look)
{
    // A look writes only the flags it needs and resets none, so the input must be fresh: Normal
    // applied after Hot would leave HotLook and MouseEnter set.
    switch (look) {
    case Look::Normal:
        in.Color = a.Color(), in.ColorTo = a.ColorTo(), in.ColorMirror = a.ColorMirror();
        in.ColorMirrorTo = a.ColorMirrorTo(), in.BorderColor = a.BorderColor();
        in.Gradient = a.Gradient(), in.GradientMirror = a.GradientMirror();
        break;
    case Look::Hot:
        in.Color = a.ColorHot(), in.ColorTo = a.ColorHotTo(), in.ColorMirror = a.ColorMirrorHot();
        in.ColorMirrorTo = a.ColorMirrorHotTo(), in.BorderColor = a.BorderColorHot();
        in.Gradient = a.GradientHot(), in.GradientMirror = a.GradientMirrorHot();
        in.HotLook = in.MouseEnter = true;
        break;
    case Look::Down:
        in.Color = a.ColorDown(), in.ColorTo = a.ColorDownTo(), in.ColorMirror = a.ColorMirrorDown();
        in.ColorMirrorTo = a.ColorMirrorDownTo(), in.BorderColor = a.BorderColorDown();
        in.Gradient = a.GradientDown(), in.GradientMirror = a.GradientMirrorDown();
        // The pressed face keeps the mouse flags of Hot, so the two differ in their colours and
        // gradients alone.
        in.HotLook = in.MouseEnter = true;
        break;
    case Look::Checked:
        in.Color = a.ColorChecked(), in.ColorTo = a.ColorCheckedTo(), in.ColorMirror = a.ColorMirrorChecked();
        in.ColorMirrorTo = a.ColorMirrorCheckedTo(), in.BorderColor = a.BorderColorChecked();
        in.Gradient = a.GradientChecked(), in.GradientMirror = a.GradientMirrorChecked();
        // The mouse flags stay untouched here, which gives the checked look of a button the mouse
        // is not over.
        in.DownChecked = true;
        break;
    case Look::Disabled:
        in.Color = a.ColorDisabled(), in.ColorTo = a.ColorDisabledTo(),
        in.ColorMirror = a.ColorMirrorDisabled();
        in.ColorMirrorTo = a.ColorMirrorDisabledTo(), in.BorderColor = a.BorderColorDisabled();
        in.Gradient = a.GradientDisabled(), in.GradientMirror = a.GradientMirrorDisabled();
        in.Enabled = false;
        // The image has a flag of its own beside Enabled, so the look has to clear both.
        in.ImagesEnabled = false;
        break;
    }
}

// Keeps the fonts, the appearance and the image list alive for the faces of one test. Face hands
// out raw pointers to the fonts and images, so a face must not be rendered once its Kit is gone.
struct Kit {
    Kit()
        : images(SquareList(TColorDepth::cd32Bit, QColor(40, 110, 200), 1))
    {
    }
    // Builds a new input on each call, so what a test changes on one face does not reach the next.
    TGlowFaceInputs Face(Look look, int w = 100, int h = 41)
    {
        TGlowFaceInputs in;
        in.R = { 0, 0, w, h };
        in.Font = &fonts.font;
        in.NotesFont = &fonts.notes;
        in.Caption = "&Save";
        in.Images = images.get();
        in.ImageIndex = 0;
        // The focus colour is the same for every look, so it is set here and not in ApplyLook.
        in.BorderColorFocused = appearance.BorderColorFocused();
        ApplyLook(in, appearance, look);
        return in;
    }
    Fonts fonts;
    TGlowButtonAppearance appearance;
    std::unique_ptr<TCustomImageList> images;
};

} // namespace

TEST(GlowGallery, States)
{
    Kit kit;
    Items items;
    const std::pair<Look, const char*> looks[] = { { Look::Normal, "normal" }, { Look::Hot, "hot" },
        { Look::Down, "pressed" }, { Look::Checked, "checked" }, { Look::Disabled, "disabled" } };
    for (const auto& [look, label] : looks) {
        TGlowFaceInputs in = kit.Face(look);
        items.emplace_back(label, Render(in));
    }
    // Focus is no Look of its own: it is the normal face with the focus border switched on.
    TGlowFaceInputs focused = kit.Face(Look::Normal);
    focused.FocusBorder = true;
    items.emplace_back("focused", Render(focused));
    SaveSheet(items, "glow_states");
}

TEST(GlowGallery, SplitDropDownHovered)
{
    Kit kit;
    Items items;
    // Two positions times two hot parts make four faces; the one that is not hot comes after the
    // loop as the fifth.
    for (TDropDownPosition pos : { TDropDownPosition::dpRight, TDropDownPosition::dpBottom })
        for (int part : { 1, 2 }) {
            // With the drop-down part at the bottom the face is 60 high instead of 41, and the
            // glyph goes on top.
            TGlowFaceInputs in = kit.Face(Look::Hot, 100, pos == TDropDownPosition::dpBottom ? 60 : 41);
            in.DropDownButton = true;
            in.DropDownPosition = pos;
            in.DropDownHotPart = part;
            in.Layout
                = pos == TDropDownPosition::dpBottom ? TButtonLayout::blGlyphTop : TButtonLayout::blGlyphLeft;
            // Hot part 1 is the arrow and 2 the button proper, and the labels depend on that
            // numbering.
            const QString label = QString(pos == TDropDownPosition::dpRight ? "right" : "bottom")
                + (part == 1 ? ", on arrow" : ", on button");
            items.emplace_back(label, Render(in));
        }
    TGlowFaceInputs plain = kit.Face(Look::Normal);
    plain.DropDownButton = true;
    items.emplace_back("not hot", Render(plain));
    SaveSheet(items, "glow_split");
}

TEST(GlowGallery, JoinedPositions)
{
    Kit kit;
    // Four faces of 60 give a strip 240 wide; they start at 0, 60, 120 and 180 with no gap, so the
    // joints can be judged.
    QImage row(4 * 60, 41, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    row.fill(Qt::white);
    QPainter p(&row);
    const TButtonPosition positions[] = { TButtonPosition::bpLeft, TButtonPosition::bpMiddle,
        TButtonPosition::bpMiddle, TButtonPosition::bpRight };
    Items items;
    for (int i = 0; i < 4; ++i) {
        // Only the third face is hot, which puts its edges between two normal neighbours.
        TGlowFaceInputs in = kit.Face(i == 2 ? Look::Hot : Look::Normal, 60, 41);
        in.Position = positions[i];
        in.Caption = "Item";
        const QImage face = Render(in);
        p.drawImage(60 * i, 0, face);
    }
    // Painting ends before the strip is copied into items, so the copy holds the finished picture.
    p.end();
    items.emplace_back("left, middle, middle hot, right", row);
    SaveSheet(items, "glow_joined");
}

TEST(GlowGallery, LayoutsWithNotes)
{
    Kit kit;
    const std::pair<TButtonLayout, const char*> layouts[] = { { TButtonLayout::blGlyphLeft, "left" },
        { TButtonLayout::blGlyphTop, "top" }, { TButtonLayout::blGlyphRight, "right" },
        { TButtonLayout::blGlyphBottom, "bottom" }, { TButtonLayout::blGlyphLeftAdjusted, "left adj." },
        { TButtonLayout::blGlyphRightAdjusted, "right adj." },
        { TButtonLayout::blGlyphTopAdjusted, "top adj." },
        { TButtonLayout::blGlyphBottomAdjusted, "bottom adj." } };
    // One pass for each way of drawing, with its own Items, so each sheet holds just its eight
    // layouts.
    for (bool gdi : { false, true }) {
        Items items;
        for (const auto& [layout, label] : layouts) {
            TGlowFaceInputs in = kit.Face(Look::Normal, 110, 70);
            in.Layout = layout;
            in.Notes = { "Keeps the file" };
            // The other pass leaves AntiAlias at its default.
            if (gdi)
                in.AntiAlias = TAntiAlias::aaNone;
            items.emplace_back(label, Render(in));
        }
        SaveSheet(items, gdi ? "glow_layouts_gdi" : "glow_layouts_gdiplus");
    }
}

TEST(GlowGallery, ScaleOneAndAHalf)
{
    // Comes before the Kit so that fonts and images are created under the scale; being destroyed
    // in reverse order, they are also gone before it ends.
    const ScaleScope scale(1.5f);
    Kit kit;
    Items items;
    // The default 100 x 41 face times 1.5: 150 wide, and 61.5 rounded up to 62 high.
    TGlowFaceInputs in = kit.Face(Look::Hot, 150, 62);
    in.DropDownButton = true;
    in.DropDownHotPart = 1;
    items.emplace_back("hot, split", Render(in));
    TGlowFaceInputs lines = kit.Face(Look::Normal, 150, 62);
    // The doubled backslash puts a backslash and an n into the caption, not a line break; turning
    // them into two lines is left to the face.
    lines.Caption = "Save\\nAll";
    lines.DropDownButton = true;
    items.emplace_back("two lines", Render(lines));
    SaveSheet(items, "glow_scale15");
}
