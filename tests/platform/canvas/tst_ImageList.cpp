// Image lists: colour depth, enabled, disabled and saturated drawing of small fixtures.
#include "platform/canvas/ImageList.h"

#include "CanvasProbe.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace plat;
using canvastest::Surface;

namespace {

// 4 x 4: a red 2 x 2 square at (1, 1), a half-transparent red pixel at (3, 3), the rest clear.
std::unique_ptr<TCustomImageList> Fixture(TColorDepth depth)
{
    // Size and depth are set before the picture is added, because a later change of depth empties
    // the list.
    auto list = std::make_unique<TCustomImageList>(nullptr);
    list->SetSize(4, 4);
    list->SetColorDepth(depth);
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x)
            img.setPixelColor(x, y, QColor(200, 40, 0));
    // Alpha 100 of 255 is just below half, which makes this the pixel where a 32-bit list and a
    // masked one differ.
    img.setPixelColor(3, 3, QColor(200, 40, 0, 100));
    TBitmap bitmap;
    bitmap.SetImage(img);
    list->Add(bitmap);
    return list;
}

// Splits a system colour into its channels, since COLORREF keeps red in the lowest byte and cannot
// be passed to QColor as it is.
QColor Sys(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

TEST(ImageList, ColourDepthKeepsAlphaOrAMask)
{
    auto list = Fixture(TColorDepth::cd32Bit);
    EXPECT_EQ(list->Count(), 1);
    // A 32-bit list stores the partial alpha unchanged.
    EXPECT_EQ(qAlpha(list->Picture(0)->pixel(3, 3)), 100);
    list->SetColorDepth(TColorDepth::cd24Bit);
    EXPECT_EQ(list->Count(), 0) << "a new depth empties the list";
    // A new list is built for this depth, as the first one has just been emptied.
    auto masked = Fixture(TColorDepth::cd24Bit);
    EXPECT_EQ(qAlpha(masked->Picture(0)->pixel(3, 3)), 0) << "below half: outside the mask";
    EXPECT_EQ(qAlpha(masked->Picture(0)->pixel(1, 1)), 255);
}

TEST(ImageList, EnabledDisabledAndSaturatedPixels)
{
    const QColor white(255, 255, 255), red(200, 40, 0);
    // qGray weighs the channels as (11 r + 16 g + 5 b) / 32, here 2840 / 32, which is cut to 88.
    const int g = qGray(qRgb(200, 40, 0));
    const QColor grey(g, g, g);
    const QColor shadow = Sys(COLOR_BTNSHADOW), highlight = Sys(COLOR_BTNHIGHLIGHT);
    for (TColorDepth depth : { TColorDepth::cd24Bit, TColorDepth::cd32Bit }) {
        const bool alpha = depth == TColorDepth::cd32Bit;
        const char* name = alpha ? "32-bit" : "24-bit";
        auto list = Fixture(depth);
        Surface s(20, 10);
        // The disabled look on black, so that the white highlight copy shows.
        s.canvas.Brush()->SetColor(clBlack);
        // Only columns 5 to 9 turn black; the other three drawings stay on white.
        s.canvas.FillRect(TRect { 5, 0, 10, 10 });
        // The four drawings stand 5 pixels apart, so an image pixel (x, y) is found at (x, y), (5
        // + x, y), (10 + x, y) and (15 + x, y).
        list->Draw(s.canvas, 0, 0, 0, true);
        list->Draw(s.canvas, 5, 0, 0, false);
        list->DrawSaturated(s.canvas.Handle(), 10, 0, 0);
        list->Draw(s.canvas, 15, 0, 7, true); // no such image: nothing
        const QImage& img = s.finish();
        // Enabled: the image as it is over white.
        EXPECT_EQ(img.pixelColor(1, 1), red) << name;
        EXPECT_EQ(img.pixelColor(0, 0), white) << name;
        EXPECT_EQ(img.pixelColor(3, 3) != white, alpha) << name << ": partial alpha shows only at 32 bits";
        // Disabled: the shape in the shadow colour, its highlight copy one pixel right and down.
        EXPECT_EQ(img.pixelColor(6, 1), shadow) << name;
        // Both copies cover this pixel: the shape spans 6 to 7 across and the highlight 7 to 8.
        // The shadow has to win, so it lies on top.
        EXPECT_EQ(img.pixelColor(7, 2), shadow) << name;
        // The half-transparent pixel would fall here too, at 5 + 3 = 8, and would show the shadow
        // colour if it counted as part of the shape.
        EXPECT_EQ(img.pixelColor(8, 3), highlight) << name << ": only the highlight copy reaches here";
        EXPECT_EQ(img.pixelColor(8, 2), highlight) << name;
        EXPECT_EQ(img.pixelColor(5, 0), QColor(0, 0, 0)) << name;
        EXPECT_EQ(img.pixelColor(8, 4), QColor(0, 0, 0))
            << name << ": the half-transparent pixel is no shape";
        // Saturated: grey, transparency kept.
        EXPECT_EQ(img.pixelColor(11, 1), grey) << name;
        EXPECT_EQ(img.pixelColor(10, 0), white) << name;
        EXPECT_EQ(img.pixelColor(13, 3) != white, alpha) << name;
        // Nothing for an index out of range.
        EXPECT_EQ(img.pixelColor(16, 1), white) << name;
    }
}

TEST(ImageList, IconBytesCarryTheAlpha)
{
    auto list = Fixture(TColorDepth::cd32Bit);
    // The list holds one picture, so index 1 is out of range and gives an empty string.
    EXPECT_TRUE(list->GetIconBytes(1).empty());
    const std::string bytes = list->GetIconBytes(0);
    QImage back;
    // Decoded with no format named, so the bytes must be a complete image file that Qt recognises
    // from its content.
    ASSERT_TRUE(back.loadFromData(QByteArray::fromStdString(bytes)));
    EXPECT_EQ(back.size(), QSize(4, 4));
    EXPECT_EQ(qAlpha(back.pixel(3, 3)), 100);
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
}

// The bytes are kept once made, for pictures that paint from them: after every change of the list
// each index still gives the picture it holds now.
TEST(ImageList, IconBytesFollowEveryChangeOfTheList)
{
    // A square of one colour with a half-transparent corner.
    const auto add = [](TCustomImageList& list, int size, QColor color) {
        QImage img(size, size, QImage::Format_ARGB32);
        img.fill(color);
        // The corner tells the depths apart: its alpha of 100 survives at 32 bits and is masked
        // out at 24.
        img.setPixelColor(0, 0, QColor(0, 0, 0, 100));
        TBitmap bitmap;
        bitmap.SetImage(img);
        list.Add(bitmap);
    };
    // One way of changing the list, applied after its bytes have been made. The list starts with
    // two pictures, the red fixture at 0 and a green one at 1.
    const struct {
        const char* name;
        std::function<void(TCustomImageList&)> change;
    } rows[] = {
        { "delete the first", [](TCustomImageList& l) { l.Delete(0); } },
        { "clear, add another",
            [&](TCustomImageList& l) {
                l.Clear();
                add(l, 4, Qt::blue);
            } },
        { "another size",
            [&](TCustomImageList& l) {
                l.SetSize(2, 2);
                add(l, 2, Qt::yellow);
            } },
        { "another depth",
            [&](TCustomImageList& l) {
                l.SetColorDepth(TColorDepth::cd24Bit);
                add(l, 4, Qt::red);
            } },
        { "one copied from another list",
            [](TCustomImageList& l) {
                // This list is destroyed when the lambda returns, so the added picture must not
                // depend on it.
                auto other = Fixture(TColorDepth::cd32Bit);
                l.Delete(1);
                l.AddImage(*other, 0);
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto list = Fixture(TColorDepth::cd32Bit);
        add(*list, 4, Qt::green);
        // Asking for the bytes of each picture first makes the list keep them. Without this step,
        // bytes left over from before the change could not turn up below.
        for (int i = 0; i < list->Count(); ++i)
            EXPECT_FALSE(list->GetIconBytes(i).empty());
        row.change(*list);
        // Runs past the end on purpose: once the first of two pictures is deleted, index 1 must
        // give nothing and index 0 must give the green one.
        for (int i = 0; i < 3; ++i) {
            const std::string bytes = list->GetIconBytes(i);
            if (!list->Picture(i)) {
                EXPECT_TRUE(bytes.empty()) << i;
                continue;
            }
            QImage back;
            ASSERT_TRUE(back.loadFromData(QByteArray::fromStdString(bytes))) << i;
            // Images of different formats never compare equal, so the decoded one is first brought
            // to the format the list stores.
            EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), *list->Picture(i)) << i;
        }
    }
}

TEST(ImageList, AddMaskedCutsAStripIntoPiecesAndClearsTheMaskColour)
{
    TCustomImageList list(nullptr);
    list.SetSize(4, 4);
    // 8 x 3: two pieces, each one row short of the list's height; fuchsia around a blue and a
    // green pixel.
    QImage strip(8, 3, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    strip.setPixelColor(1, 1, Qt::blue);
    // Column 6 of the strip is column 6 - 4 = 2 of the second piece.
    strip.setPixelColor(6, 2, Qt::green);
    TBitmap bitmap;
    bitmap.SetImage(strip);
    // The result is the index of the first piece added, 0 in an empty list; the single picture
    // added later gives 2.
    EXPECT_EQ(list.AddMasked(bitmap, 0xFF00FF), 0);
    ASSERT_EQ(list.Count(), 2);
    const QImage& first = *list.Picture(0);
    const QImage& second = *list.Picture(1);
    EXPECT_EQ(first.size(), QSize(4, 4));
    EXPECT_EQ(first.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(second.pixelColor(2, 2), QColor(Qt::green));
    // A value of 0 means that the colour is gone as well as the alpha, not just that fuchsia was
    // made transparent.
    EXPECT_EQ(first.pixel(0, 0), 0u) << "the mask colour is clear";
    EXPECT_EQ(second.pixel(3, 3), 0u) << "the missing row is clear";

    // A picture of the list's own size is one piece with the same pixels.
    QImage one(4, 4, QImage::Format_RGB32);
    one.fill(QColor(255, 0, 255));
    one.setPixelColor(3, 0, Qt::red);
    bitmap.SetImage(one);
    EXPECT_EQ(list.AddMasked(bitmap, 0xFF00FF), 2);
    EXPECT_EQ(list.Picture(2)->pixelColor(3, 0), QColor(Qt::red));
    EXPECT_EQ(list.Picture(2)->pixel(0, 0), 0u);
    EXPECT_EQ(list.Picture(2)->format(), QImage::Format_ARGB32);
}

TEST(ImageList, AddImageCopiesAPictureOfAnotherList)
{
    const auto source = Fixture(TColorDepth::cd32Bit);
    TCustomImageList list(nullptr);
    list.SetSize(4, 4);
    // The source has only index 0, so this adds nothing and returns -1; the next picture still
    // gets index 0.
    EXPECT_EQ(list.AddImage(*source, 1), -1);
    EXPECT_EQ(list.AddImage(*source, 0), 0);
    // Adding the same picture twice makes two entries; duplicates are not merged.
    EXPECT_EQ(list.AddImage(*source, 0), 1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(*list.Picture(1), *source->Picture(0));
    TCustomImageList masked(nullptr);
    masked.SetSize(4, 4);
    masked.SetColorDepth(TColorDepth::cd24Bit);
    // The picture is converted to the receiving list's depth: alpha 100 falls outside the mask and
    // becomes 0, while the opaque square keeps 255.
    masked.AddImage(*source, 0);
    EXPECT_EQ(qAlpha(masked.Picture(0)->pixel(3, 3)), 0) << "a 24-bit list keeps only a mask";
    EXPECT_EQ(qAlpha(masked.Picture(0)->pixel(1, 1)), 255);
}
