// The quick access toolbar's looks, probed by pixels on a real pager, its vista buttons, and the
// gallery sheets of the toolbar in the caption band, below the ribbon and overflowing.
#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"

#include "ChildRun.h"
#include "GallerySheet.h"

#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/quickaccess/VistaButton.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/OfficeStyler.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Colors.h"
#include "platform/canvas/ImageList.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace plat;

namespace {

// TColor keeps red in its lowest byte and blue in its third, the reverse of QRgb, so the bytes are
// picked out one by one: 0x40C0F0 becomes red 0xF0, green 0xC0, blue 0x40. qRgb sets the alpha to
// 0xFF, which is also what QImage::pixel gives for the Format_RGB32 shots, so the two compare
// exactly.
QRgb Rgb(TColor C)
{
    return qRgb(
        static_cast<int>(C & 0xFF), static_cast<int>((C >> 8) & 0xFF), static_cast<int>((C >> 16) & 0xFF));
}

// The guard base is constructed before the body changes the two flags, so it is already in place
// when they change. Where an instance stands relative to a ribbon matters, because building a
// pager can set the glass-tab flag itself.
struct ScopedLookFlags : TRibbonSettingsGuard {
    ScopedLookFlags(bool Scenic, bool GlassTabs)
    {
        SetScenicRibbonFlag(Scenic);
        SetGlassTabsFlag(GlassTabs);
    }
};

// A pager with a quick access toolbar on it, parented before Loaded is called. Tests add buttons
// with Add, recolour through Q and compare pixels from Shot.
struct QatRibbon : pagertest::Ribbon {
    explicit QatRibbon(int Width = 600, int StartMargin = 0)
        : Ribbon(Width)
    {
        pager->TabSettings().SetStartMargin(StartMargin);
        qat = new TDizQuickAccessToolBar(&form);
        qat->SetParent(pager);
        qat->Loaded();
    }
    // ControlCount is read before the new button is parented, so successive buttons get growing
    // Left values (1000 + n) and each one starts to the right of those added before it.
    TDizGlowButton* Add(int W)
    {
        auto* b = new TDizGlowButton(&form);
        b->SetBounds(1000 + qat->ControlCount(), 0, W, 18);
        b->SetCaption("");
        b->SetParent(qat);
        return b;
    }
    // The toolbar as the pager shows it: the pager's own painting beneath.
    QImage Shot() const
    {
        // The pager is grabbed, not the toolbar, so pixels the toolbar leaves unpainted show what
        // lies under them. The rectangle comes from the toolbar's bounds alone, so the same area
        // can be shot while the toolbar is hidden.
        return pager->Widget()
            ->grab(QRect(qat->Left(), qat->Top(), qat->Width(), qat->Height()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Looked up through the current styler on every call, so colours set before SetToolBarStyler
    // go to the earlier styler; set them after a change of styler.
    TQATAppearance& Q() const { return pager->CurrentToolBarStyler()->QATAppearance(); }
    TDizQuickAccessToolBar* qat;
};

TEST(QuickAccessPainting, AFullSizeStripWithoutColorToIsOneRectangleOutlinedInBorderColor)
{
    QatRibbon r;
    r.Q().SetFullSizeColorTo(clNone);
    r.Q().SetFullSizeColor(0x40C0F0);
    // The two border colours differ on purpose: the probes expect BorderColor on the outline, so a
    // strip outlined with FullSizeBorderColor fails here.
    r.Q().SetBorderColor(0x102030);
    r.Q().SetFullSizeBorderColor(0x0000FF);
    r.qat->SetFullSize(true);
    const QImage img = r.Shot();
    const int w = img.width(), h = img.height();
    ASSERT_GT(w, 60);
    for (QPoint p :
        { QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, 0) })
        EXPECT_EQ(img.pixel(p), Rgb(0x102030)) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixel(w / 2, h / 2), Rgb(0x40C0F0));
}

TEST(QuickAccessPainting, FullSizeLinesFollowTheScenicState)
{
    // One pixel to check in one scenic state. A negative coordinate is added to the image size, so
    // x = -1 is the last column and y = -2 the last row but one.
    struct Probe {
        const char* name;
        int x, y; // negative: from the right or bottom edge
        bool scenic;
        char expect; // 'd' dark border, 'l' light line, 'g' gradient (neither)
    };
    // The corners are where the states part: with scenic on, the dark line reaches the top-left
    // pixel, and with it off the gradient shows there. The light bottom line is listed twice
    // because it must hold in both states.
    const std::vector<Probe> probes = {
        { "top-left corner, scenic", 0, 0, true, 'd' },
        { "top-left corner", 0, 0, false, 'g' },
        { "right end of the light top, scenic", -1, 1, true, 'l' },
        { "dark right line", -1, 1, false, 'd' },
        { "light top start", 1, 1, false, 'l' },
        { "bottom-left of the dark bottom, scenic", 0, -2, true, 'd' },
        { "bottom-left of the dark bottom", 0, -2, false, 'g' },
        { "light bottom", 5, -1, true, 'l' },
        { "light bottom", 5, -1, false, 'l' },
    };
    const TColor dark = 0x0000FF;
    for (const bool scenic : { true, false }) {
        // Declared before the ribbon, so the scenic state is set when the pager is built and stays
        // set until the ribbon is destroyed.
        const ScopedLookFlags flags(scenic, false);
        QatRibbon r;
        r.Q().SetFullSizeColor(0xE3B28D);
        r.Q().SetFullSizeColorTo(0xC08060);
        r.Q().SetFullSizeBorderColor(dark);
        r.qat->SetFullSize(true);
        const QImage img = r.Shot();
        // The light line is expected to be an even blend of white and the strip's FullSizeColor,
        // so this must follow the colour set above.
        const QRgb light = Rgb(BlendColor(clWhite, 0xE3B28D, 50));
        for (const Probe& p : probes) {
            if (p.scenic != scenic)
                continue;
            SCOPED_TRACE(p.name);
            const int x = p.x < 0 ? img.width() + p.x : p.x;
            const int y = p.y < 0 ? img.height() + p.y : p.y;
            const QRgb c = img.pixel(x, y);
            if (p.expect == 'd')
                EXPECT_EQ(c, Rgb(dark));
            else if (p.expect == 'l')
                EXPECT_EQ(c, light);
            else
                EXPECT_TRUE(c != Rgb(dark) && c != light);
        }
    }
}

// The application button counts as a child, so one added button makes two children and shows the
// first line alone; the next makes three and brings the second line.
TEST(QuickAccessPainting, Office2013LookDrawsTheSecondLineOnlyWithMoreThanTwoChildren)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    QatRibbon r;
    TOfficeTones tones;
    tones.Buttons = MakeFlatColorTones(true, 0xF0F0F0, clNone);
    tones.Tab = tones.Pager = tones.Buttons;
    r.pager->SetOfficeTones(tones, TGroupStyle::gsOffice2013);
    ASSERT_TRUE(r.qat->IsOffice2013Look());
    ASSERT_NE(r.qat->App(), nullptr);
    r.Add(20); // the application button and one control: two children
    ASSERT_EQ(r.qat->ControlCount(), 2);
    // Takes a new shot and a new inner rectangle on each call, since adding a button can change
    // both. The first line is sought 22 pixels from the inner left edge, scaled by the DPI and
    // rounded (a scale of 1.5 gives 33). The second is sought from the right edge, 5 pixels plus
    // the button width inwards. Both must match their grey exactly.
    auto lines = [&](bool& First, bool& Second) {
        const QImage img = r.Shot();
        TRect ir = r.qat->GetInnerRect();
        const int firstX
            = ir.Left + static_cast<int>(std::nearbyint(22 * static_cast<double>(RibbonDPIScale())));
        const int secondX = ir.Right - (r.qat->ButtonWidth() + 2) - 3;
        const int y = (ir.Bottom - 1) / 2 + 3;
        First = img.pixel(firstX, y) == Rgb(0x808080);
        Second = img.pixel(secondX, y) == Rgb(0xC0C0C0);
    };
    // Starting values are the opposite of what the first call must report, so neither expectation
    // can pass on a stale value.
    bool first = false, second = true;
    lines(first, second);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    r.Add(20);
    lines(first, second);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

// Builds a new ribbon for each curve setting and keeps both shots, so the last comparison sees two
// toolbars set up alike except for the sharp curve.
TEST(QuickAccessPainting, CapsuleFillsBetweenItsEndsOverThePagersPainting)
{
    const ScopedLookFlags flags(false, false);
    std::vector<QImage> shots;
    for (const bool sharp : { false, true }) {
        QatRibbon r;
        auto* styler = new TZuzAdirAdoOfficeStyler(&r.form);
        styler->SetName("Styler");
        styler->SetQatSharpCurve(sharp);
        r.pager->SetToolBarStyler(styler);
        // Both gradient ends get the same green, so the fill is flat and the middle pixel can be
        // compared exactly, whatever the height.
        r.Q().SetColor(0x00FF00);
        r.Q().SetColorTo(0x00FF00);
        const QImage img = r.Shot();
        // The same rectangle with the toolbar hidden gives the pager's own pixels as the reference
        // for the corner. Matching it shows the capsule left the corner alone, and the check
        // against green rules out a caption that happens to have the fill colour.
        const QImage bare = [&] {
            r.qat->Hide();
            return r.Shot();
        }();
        r.qat->Show();
        const int h = img.height();
        // Inside the straight part: the fill; at the far left corner: the pager's own caption.
        EXPECT_EQ(img.pixel(img.width() / 2, h / 2), Rgb(0x00FF00));
        EXPECT_EQ(img.pixel(0, 0), bare.pixel(0, 0));
        EXPECT_NE(img.pixel(0, 0), Rgb(0x00FF00));
        shots.push_back(img);
    }
    EXPECT_NE(shots[0], shots[1]) << "the sharp curve cuts the left end differently";
}

// A 16 x 16 list of one square of Colour.
std::unique_ptr<TCustomImageList> SquareList(QColor Colour)
{
    auto list = std::make_unique<TCustomImageList>(nullptr);
    list->SetSize(16, 16);
    list->SetColorDepth(TColorDepth::cd32Bit);
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Colour);
    TBitmap bitmap;
    bitmap.SetImage(img);
    list->Add(bitmap);
    return list;
}

// On the glass-tab look a disabled glow button with an image and a caption draws its image in
// colour through GDI+ on the quick access toolbar; elsewhere the image is greyed.
TEST(QuickAccessPainting, AGlowButtonWithAnImageTakesTheQuickAccessDrawingOnTheGlassTabLook)
{
    QatRibbon r;
    const ScopedLookFlags flags(true, true); // after the pager, which sets the glass tabs its way
    auto images = SquareList(QColor(200, 0, 0));
    TDizGlowButton* b = r.Add(30);
    // Widened to hold both image and caption; Left is passed back unchanged so that the button
    // keeps its place on the toolbar.
    b->SetBounds(b->Left(), b->Top(), 60, 24);
    b->SetCaption("Go");
    b->SetImages(images.get());
    b->SetImageIndex(0);
    b->SetEnabled(false);
    // Counts pixels of exactly the image's red. The square has 256, so a limit of 100 leaves room
    // for edges altered in drawing, while a greyed image has none.
    auto reds = [&] {
        const QImage img = b->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == QColor(200, 0, 0);
        return n;
    };
    EXPECT_GT(reds(), 100);
    // The same button is moved, with its image, caption and disabled state unchanged, so the
    // differing count comes from the parent alone.
    b->SetParent(r.pager);
    EXPECT_EQ(reds(), 0) << "elsewhere a disabled button greys its image";
}

TEST(QuickAccessPainting, GlowButtonsOnTheToolbarTakeTheQuickAccessFace)
{
    QatRibbon r;
    TDizGlowButton* b = r.Add(30);
    EXPECT_TRUE(b->FaceInputs().ParentIsQuickAccessToolBar);
    EXPECT_FALSE(b->FaceInputs().IsOnGlassQAT);
    // The face inputs must follow the present parent: once the button is taken off the toolbar,
    // the flag has to drop.
    b->SetParent(nullptr);
    EXPECT_FALSE(b->FaceInputs().ParentIsQuickAccessToolBar);
}

// A 14 x 22 vista button at (10, 10) on a white host. The four disabled colours are all 0x0000FF,
// which is pure red in TColor's byte order, so the disabled face is one flat colour and can be
// probed at a single pixel.
struct VistaHost {
    VistaHost()
    {
        form.SetBounds(0, 0, 100, 60);
        host = new TCustomControl(&form);
        host->SetParent(&form);
        host->SetBounds(0, 0, 100, 60);
        host->SetColor(clWhite);
        button = new TDizVistaButton(&form);
        button->SetParent(host);
        button->SetBounds(10, 10, 14, 22);
        button->Appearance().SetBorderColor(0x000000);
        button->Appearance().SetColorDisabled(0x0000FF);
        button->Appearance().SetColorDisabledTo(0x0000FF);
        button->Appearance().SetColorMirrorDisabled(0x0000FF);
        button->Appearance().SetColorMirrorDisabledTo(0x0000FF);
    }
    QImage Shot() const
    {
        // Grabbed through the host so that wherever the button paints nothing, the white ground
        // shows and Ink does not count it.
        return host->Widget()->grab(QRect(10, 10, 14, 22)).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Pixels that differ from the host's ground beside the button.
    int Ink(const QImage& img) const
    {
        // The sample is taken from the host's top-left 4 x 4 pixels, clear of the button, which
        // begins at (10, 10).
        const QRgb ground = host->Widget()->grab(QRect(0, 0, 4, 4)).toImage().pixel(1, 1);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) != ground;
        return n;
    }
    TForm form { nullptr };
    TCustomControl* host;
    TDizVistaButton* button;
};

TEST(VistaButton, FacesAndGlyphsPerState)
{
    VistaHost v;
    v.button->SetScrollArrow(TScrollArrow::saRight);
    v.button->SetArrowStyle(TArrowStyle::asWithLine);
    EXPECT_EQ(v.Ink(v.Shot()), 0) << "saRight with asWithLine shows no glyph";

    v.button->SetArrowStyle(TArrowStyle::asDouble);
    const QImage glyph = v.Shot();
    const int glyphInk = v.Ink(glyph);
    // Two arrows of three columns, 5, 3 and 1 pixels tall, make 18 pixels. An exact count also
    // proves that no face or border is painted in the normal state.
    EXPECT_EQ(glyphInk, 2 * (5 + 3 + 1)) << "the normal state paints its glyph only";

    v.button->SetEnabled(false);
    const QImage disabled = v.Shot();
    EXPECT_EQ(disabled.pixel(7, 16), qRgb(255, 0, 0)) << "the disabled face in its colours";

    // Must be enabled again before the glyph is measured: the red disabled face has a qGray of 87,
    // which is under the limit of 100 below and would be counted as part of the bar.
    v.button->SetEnabled(true);
    v.button->SetScrollArrow(TScrollArrow::saBottom);
    const QImage customize = v.Shot();
    // The customize glyph: its arrow's top row from Right - 10 to Right - 4 at Bottom - 6 of
    // the glyph rectangle (client less 4 at the bottom).
    EXPECT_EQ(customize.pixel(14 - 7, 22 - 4 - 6), qRgb(0, 0, 0));
    // Its bar: five dark pixels from Right - 10 at Bottom - 9.
    int bar = 0;
    // The glyph rectangle ends at Right 14 and Bottom 18, so the bar lies in row 9 from x = 4 to x
    // = 8. The whole row is counted, so any other dark pixel in it fails the test too.
    for (int x = 0; x < customize.width(); ++x)
        bar += qGray(customize.pixel(x, 22 - 4 - 9)) < 100;
    EXPECT_EQ(bar, 5);
    EXPECT_LT(qGray(customize.pixel(14 - 10, 22 - 4 - 9)), 100) << "the bar starts at Right - 10";
}

// Each returned rectangle is one vertical stroke whose length is Bottom less Top. At 96 pixels per
// inch the pairs 5, 3, 1 add up to the 18 pixels of the painted glyph; at 192 the number of
// strokes doubles from 6 to 12.
TEST(VistaButton, DoubleArrowColumnsScaleWithThePixelsPerInch)
{
    const TRect r { 1, 6, 14, 22 };
    std::vector<int> lengths;
    for (const auto& l : TDizVistaButton::DoubleArrowLines(r, 96))
        lengths.push_back(l.Bottom - l.Top);
    EXPECT_EQ(lengths, (std::vector<int> { 5, 5, 3, 3, 1, 1 }));
    EXPECT_EQ(TDizVistaButton::DoubleArrowLines(r, 192).size(), 12u);
}

TEST(VistaButton, OnlyALeftReleaseOfALeftPressOnTheButtonClicks)
{
    // x and y are where the button is released; a press, if there is one, is always at (5, 5). The
    // client area is 14 x 22, so y = 22 is one past the last row and still has to click, while x =
    // 20 is well outside.
    struct Row {
        const char* name;
        bool pressFirst;
        TMouseButton button;
        int x, y;
        int clicks;
    };
    for (const Row& row : std::vector<Row> {
             { "left press and release inside", true, TMouseButton::mbLeft, 5, 5, 1 },
             { "release at the bottom edge counts", true, TMouseButton::mbLeft, 5, 22, 1 },
             { "release outside", true, TMouseButton::mbLeft, 20, 5, 0 },
             { "release without a press on it", false, TMouseButton::mbLeft, 5, 5, 0 },
             { "right release after a right press", true, TMouseButton::mbRight, 5, 5, 0 },
         }) {
        SCOPED_TRACE(row.name);
        // A new host for each row, so a press left over from one row cannot turn the next row's
        // lone release into a click.
        VistaHost v;
        int clicks = 0;
        v.button->OnClick = [&](TObject*) { ++clicks; };
        auto send = [&](UINT msg, int x, int y) {
            // Mouse messages carry x in the low word and y in the high word, so (5, 22) is sent as
            // 0x160005. Perform hands the message straight to the button, so a release outside its
            // bounds reaches it as well.
            v.button->Perform(msg, 0, static_cast<LPARAM>((y << 16) | (x & 0xFFFF)));
        };
        const bool left = row.button == TMouseButton::mbLeft;
        if (row.pressFirst)
            send(left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 5, 5);
        send(left ? WM_LBUTTONUP : WM_RBUTTONUP, row.x, row.y);
        EXPECT_EQ(clicks, row.clicks);
    }
}

// Produces images to look at and asserts nothing about them. When the process check returns false,
// the test ends before anything is drawn.
TEST(QuickAccessGallery, CaptionLooksFullSizeAndOverflow)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    gallery::Items items;
    auto caption = [&](const char* label, bool scenic, bool office) {
        // The flags live for one call only, and the picture is stored as a QImage before the
        // ribbon goes, so one look does not carry over into the next.
        const ScopedLookFlags flags(scenic, false);
        QatRibbon r(420, 60);
        if (office) {
            TOfficeTones tones;
            tones.Buttons = MakeFlatColorTones(true, 0xF3F3F3, clNone);
            tones.Tab = tones.Pager = tones.Buttons;
            r.pager->SetOfficeTones(tones, TGroupStyle::gsOffice2013);
        }
        for (int i = 0; i < 3; ++i)
            r.Add(22);
        r.qat->SetShowCustomizeOption(true);
        items.push_back({ label, r.pager->Widget()->grab(QRect(0, 0, 420, 60)).toImage() });
    };
    caption("caption capsule", false, false);
    caption("caption scenic", true, false);
    caption("caption Office 2013", false, true);
    {
        QatRibbon r(420);
        for (int i = 0; i < 3; ++i)
            r.Add(22);
        r.qat->SetFullSize(true);
        // The whole pager is grabbed here, not just the top 60 rows, because the full-size strip
        // lies below the ribbon.
        items.push_back({ "below the ribbon", r.pager->Widget()->grab().toImage() });
    }
    {
        // Nine buttons of 22 pixels need 198, and the application and customize buttons come on
        // top of that, too much for a pager 260 wide with a start margin of 60.
        QatRibbon r(260, 60);
        for (int i = 0; i < 9; ++i)
            r.Add(22);
        r.qat->SetShowCustomizeOption(true);
        r.qat->ShowOverflowWindow(0, 0, false);
        QImage shot = r.pager->Widget()->grab(QRect(0, 0, 260, 60)).toImage();
        items.push_back({ "overflowing", shot });
        // The window can be null, in which case the sheet goes without its picture. It has to be
        // grabbed before HideOverflowWindow is called.
        if (TOptionSelectorWindow* w = r.qat->OverflowWindow())
            items.push_back({ "its overflow window", w->Widget()->grab().toImage() });
        r.qat->HideOverflowWindow();
    }
    gallery::SaveSheet(items, "ribbon_qat_looks");
}

} // namespace
