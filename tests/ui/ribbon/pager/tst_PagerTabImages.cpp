// Tab images: the measure makes room for them, the tab draws them before its caption (a disabled
// page from the disabled list, or greyed), and a freed list is dropped by the pager.

#include "RibbonSettingsGuard.h"
#include "ui/foundation/GPColor.h"

#include "platform/canvas/ImageList.h"

#include "PagerFixture.h"
#include "TestEnv.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Pure red and pure blue, to be found exactly in a grab and not confused with a greyed image.
const QColor kImage(255, 0, 0), kDisabledImage(0, 0, 255);

// A list of one 16 x 16 image filled with Fill.
std::unique_ptr<TCustomImageList> SolidList(const QColor& Fill)
{
    // The size is set before the bitmap is added, and the bitmap has the same 16 x 16 pixels. The
    // caller owns the list; the pager is only given a plain pointer to it.
    auto list = std::make_unique<TCustomImageList>(nullptr);
    list->SetSize(16, 16);
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Fill);
    TBitmap b;
    b.SetImage(img);
    list->Add(b);
    return list;
}

// Page 1 has image index 0 from the start, but no list is set, so each test decides when an image
// can appear. Page 0 is active, which keeps tab 1 in its normal state.
struct Imaged : TRibbonSettingsGuard, pagertest::Ribbon {
    Imaged()
        : Ribbon(600)
    {
        SetScenicRibbonFlag(false);
        AddAll({ "T40", "T40", "T40" });
        Page(1)->SetImageIndex(0);
        pager->SetActivePageIndex(0);
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    // The middle of where tab 1's image goes.
    QColor ImagePixel()
    {
        const TRect t = pager->GetTabRect(1);
        pager->Invalidate();
        const QImage img = pager->Widget()->grab().toImage();
        // 8 is half the image width, so this samples the image's centre just past the tab's left
        // margin.
        return img.pixelColor(t.Left + pager->CurrentTabLeftMargin() + 8, (t.Top + t.Bottom) / 2);
    }
};

} // namespace

TEST(PagerTabImages, TheMeasureMakesRoomForTheImage)
{
    Imaged p;
    int before = 0, after = 0, plain = 0;
    p.pager->MeasureTabWidth(1, before);
    auto list = SolidList(kImage);
    p.pager->SetImages(list.get());
    p.pager->MeasureTabWidth(1, after);
    // The image width of 16 and a gap of 2 before the caption. The first measure was taken with
    // the index set but no list, so an index alone adds no room.
    EXPECT_EQ(after, before + 16 + 2);
    p.pager->MeasureTabWidth(0, plain);
    EXPECT_EQ(plain, before) << "a page without an image index";
    p.pager->SetImages(nullptr);
}

TEST(PagerTabImages, DrawnBeforeTheCaptionFromTheListForTheState)
{
    Imaged p;
    // The tab without any list must not be red already, or the check after SetImages would prove
    // nothing.
    EXPECT_NE(p.ImagePixel(), kImage);
    auto list = SolidList(kImage), disabled = SolidList(kDisabledImage);
    p.pager->SetImages(list.get());
    EXPECT_EQ(p.ImagePixel(), kImage) << "enabled page";
    p.Page(1)->SetEnabled(false);
    const QColor grey = p.ImagePixel();
    EXPECT_NE(grey, kImage) << "disabled page without a disabled list: drawn grey";
    p.pager->SetDisabledImages(disabled.get());
    EXPECT_EQ(p.ImagePixel(), kDisabledImage) << "disabled page";
    p.pager->SetImages(nullptr);
    p.pager->SetDisabledImages(nullptr);
}

TEST(PagerTabImages, AFreedListIsDropped)
{
    Imaged p;
    auto list = SolidList(kImage);
    p.pager->SetImages(list.get());
    // The same list serves in both roles, so freeing it once has to clear both pointers.
    p.pager->SetDisabledImages(list.get());
    list.reset();
    EXPECT_EQ(p.pager->Images(), nullptr);
    EXPECT_EQ(p.pager->DisabledImages(), nullptr);
    EXPECT_NE(p.ImagePixel(), kImage) << "painting goes on without it";
}

TEST(PagerTabImages, AGroupHeaderDrawsItsImageBeforeItsCaption)
{
    Imaged p;
    TTabGroupItem* g = p.pager->TabGroups().Add();
    g->SetCaption("G30");
    g->SetTabIndexStart(1);
    g->SetTabIndexEnd(2);
    g->SetCaptionAlignment(TAlignment::taLeftJustify);
    g->SetImageIndex(0);
    bool caption = true, whole = true;
    TRect r;
    // Asks for the header's rectangle again on every call, since setting a list may change the
    // layout. The sample lies 3 pixels of margin plus half an image in from the left.
    auto at = [&](int Y) {
        p.pager->GetTabGroupRect(0, caption, r, whole);
        return p.pager->Widget()->grab().toImage().pixelColor(r.Left + 3 + 8, Y);
    };
    p.pager->GetTabGroupRect(0, caption, r, whole);
    const int top = r.Top + 8, bottom = p.pager->GetTabsArea().Top; // the classic header
    EXPECT_NE(at((top + bottom) / 2), kImage) << "no list, no image";
    auto list = SolidList(kImage);
    p.pager->SetImages(list.get());
    p.pager->GetTabGroupRect(0, caption, r, whole);
    const QImage img = p.pager->Widget()->grab().toImage();
    EXPECT_EQ(img.pixelColor(r.Left + 3 + 8, (top + bottom) / 2), kImage);
    // A 16 pixel image centred between top and bottom must leave this row, 2 pixels above top,
    // free. An image aligned to the header's upper edge would colour it.
    EXPECT_NE(img.pixelColor(r.Left + 3 + 8, top - 2), kImage) << "vertically centred in the header";
    p.pager->SetImages(nullptr);
}
