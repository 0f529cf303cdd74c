// Pictures in mark-up: container names, URLs through the cache, sizes, frames and backgrounds.
#include "HTMLPaper.h"
#include "TestImages.h"

#include "ui/foundation/DizPictureContainer.h"
#include "ui/foundation/HTMLRender.h"

#include <gtest/gtest.h>

using namespace plat;
using htmltest::Paper;

namespace {

// Loads three generated pictures into a container under fixed names and points the render options
// at that container and an empty cache. Each test passes those options to Render, then checks the
// measured extents or single pixels of the finished image. The probes rely on "halves" being 20 x
// 10, red on the left half and blue on the right.
class HTMLRenderPictures : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so no test goes on with an
        // empty container.
        if (htmltest::TestImageFolder().empty())
            GTEST_SKIP() << "python3-pil could not make the test pictures";
        Add("halves", "halves.png");
        // Stored with a capital but looked up as "anim" below, so the name lookup has to ignore
        // case.
        Add("Anim", "anim.gif");
        Add("clear", "red_clear.png");
        // The options hold plain pointers to the fixture's members. Both are declared before the
        // options and so outlive them.
        o.Container = &container;
        o.ImageCache = &cache;
    }
    void Add(const std::string& name, const std::string& file)
    {
        TPictureItem* item = container.Items()->Add();
        item->SetName(name);
        item->Picture()->LoadFromBytes(testenv::readFile(File(file)));
    }
    static std::string File(const std::string& name) { return htmltest::TestImageFolder() + "/" + name; }

    TDizPictureContainer container { nullptr };
    TDizHTMLPictureCache cache;
    THTMLRenderOptions o;
};

} // namespace

TEST_F(HTMLRenderPictures, ContainerPicturesTakeTheirSizeAndSitOnTheTextBottom)
{
    // The upper-case name must still find "halves".
    Paper p(200, 60);
    const int gh = p.canvas.TextHeight("gh");
    THTMLRenderResult r;
    p.Render("<IMG src=\"HALVES\">x", TRect { 0, 0, 200, 60 }, o, r);
    EXPECT_EQ(r.ExtentY, std::max(gh, 10));
    // A picture takes its own width plus 2, and the line ends with 2 more: 20 + 2, the width of
    // "x", then 2.
    EXPECT_EQ(r.ExtentX, 20 + 2 + p.canvas.TextWidth("x") + 2);
    QImage& img = p.Finish();
    // The picture is 10 high and stands on the line's bottom. With a text height of 16 its first
    // row would be 6.
    const int top = std::max(gh, 10) - 10 + (gh > 10 ? 0 : 0);
    EXPECT_EQ(img.pixel(2, top + 2), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(17, top + 2), qRgb(0, 0, 255));
}

TEST_F(HTMLRenderPictures, WidthAndHeightScaleKeepingTheShapeWhenOnlyOneIsGiven)
{
    // The extents already hold the 2 after the picture but not the 2 at the line's end. Width 40
    // alone doubles the 20 x 10 picture to 40 x 20, and height 30 alone triples it to 60 x 30.
    struct Row {
        const char* html;
        int extentX, extentY;
    } rows[] = {
        { "<IMG src=\"halves\" width=\"40\" height=\"30\">", 42, 30 },
        { "<IMG src=\"halves\" width=\"40\">", 42, 20 },
        { "<IMG src=\"halves\" height=\"30\">", 62, 30 },
    };
    for (const Row& row : rows) {
        Paper p(100, 60);
        THTMLRenderResult r;
        p.Render(row.html, TRect { 0, 0, 100, 60 }, o, r);
        EXPECT_EQ(r.ExtentX, row.extentX + 2) << row.html;
        EXPECT_EQ(r.ExtentY, row.extentY) << row.html;
        QImage& img = p.Finish();
        // Both probes fall well inside one half. For extent 42 they are x = 10 and x = 28 with the
        // colours meeting at 20; for 62 they are 15 and 43, meeting at 30.
        EXPECT_EQ(img.pixel(row.extentX / 4, row.extentY / 2), qRgb(255, 0, 0)) << row.html;
        EXPECT_EQ(img.pixel(row.extentX * 3 / 4 - 3, row.extentY / 2), qRgb(0, 0, 255)) << row.html;
    }
}

TEST_F(HTMLRenderPictures, URLPicturesAreLoadedOnceIntoTheCache)
{
    Paper p(100, 40);
    THTMLRenderResult r;
    // The upper-case scheme checks that it is recognised in any case.
    const std::string url = "FILE://" + File("halves.png");
    const std::string html
        = "<IMG src=\"" + url + "\"><IMG src=\"" + url + "\"><IMG src=\"http://example.invalid/x.png\">";
    p.Render(html, TRect { 0, 0, 100, 40 }, o, r);
    // The repeated file address shares one entry. The web address gets its own entry although
    // nothing was loaded for it, which makes 2.
    EXPECT_EQ(cache.Count(), 2);
    ASSERT_NE(cache.FindPicture(url), nullptr);
    EXPECT_EQ(cache.FindPicture(url)->Width(), 20);
    EXPECT_TRUE(cache.FindPicture("http://example.invalid/x.png")->Empty());
    EXPECT_EQ(r.ExtentX, 2 * 22 + 2); // the web picture is empty and takes no room
    // The second copy starts at x = 22, so 25 is in its red half. Counting up from ExtentY stays
    // inside the picture whatever the text height.
    EXPECT_EQ(p.Finish().pixel(25, r.ExtentY - 3), qRgb(255, 0, 0));
}

// An animated picture's area is cleared with the starting brush; the current frame's own part
// then sits at its place, at its own size: frame 2 is a green 3 x 3 square at (5, 4), frame 3
// the 6 x 5 part at (2, 4) with a blue square at (2, 6) on red.
TEST_F(HTMLRenderPictures, AnAnimatedGifDrawsTheCurrentFrameAtItsPlaceOverTheStartingBrush)
{
    // The container's lookup gives a more general type, and SetFrame needs the cast.
    auto* anim = dynamic_cast<TDizHTMLPicture*>(container.FindPicture("anim"));
    ASSERT_NE(anim, nullptr);
    const QRgb yellow = qRgb(255, 255, 0), white = qRgb(255, 255, 255), red = qRgb(255, 0, 0);
    struct Probe {
        int x, y;
        QRgb colour;
    };
    // Frame probes below the picture's top (it drops to the text bottom); the cleared area is the
    // picture's size at the line's top.
    const std::vector<Probe> probes[] = {
        { { 5, 4, qRgb(0, 255, 0) }, { 7, 6, qRgb(0, 255, 0) }, { 12, 10, white } },
        { { 2, 6, qRgb(0, 0, 255) }, { 4, 8, qRgb(0, 0, 255) }, { 5, 4, red }, { 7, 8, red },
            { 12, 10, white } },
    };
    const Probe cleared[] = { { 1, 1, yellow }, { 9, 1, yellow }, { 12, 1, white } };
    // Probe lists are indexed by frame - 2, so the frames here must stay in step with the order of
    // the lists.
    for (int frame : { 2, 3 }) {
        SCOPED_TRACE(frame);
        anim->SetFrame(frame);
        Paper p(60, 40);
        // The brush must be yellow before Render, since the colour it holds at the start is the
        // one used for clearing.
        p.canvas.Brush()->SetColor(clYellow);
        THTMLRenderResult r;
        p.Render("<IMG src=\"anim\">", TRect { 0, 0, 60, 40 }, o, r);
        const int drop = p.canvas.TextHeight("gh") - 10; // a picture lower than the text sits on its bottom
        QImage& img = p.Finish();
        for (const Probe& probe : probes[frame - 2])
            EXPECT_EQ(img.pixel(probe.x, probe.y + drop), probe.colour) << probe.x << "," << probe.y;
        // These probes get no drop added, because the cleared area begins at the line's top and
        // not at the picture's.
        for (const Probe& probe : cleared)
            EXPECT_EQ(img.pixel(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
    }
}

TEST_F(HTMLRenderPictures, BodyBackgroundsTileFromTheCornerAndStayInside)
{
    Paper p(120, 60);
    THTMLRenderResult r;
    // Tiles start at the rectangle's corner, so columns begin at x = 10, 30, 50, 70 and 90. Pixel
    // 25 is 15 into the first tile and blue, while 31 is 1 into the second and red.
    p.Render("<BODY background=\"halves\">", TRect { 10, 10, 110, 50 }, o, r);
    QImage& img = p.Finish();
    EXPECT_EQ(img.pixel(11, 11), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(25, 11), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(31, 11), qRgb(255, 0, 0)); // the next tile
    EXPECT_EQ(img.pixel(31, 21), qRgb(255, 0, 0)); // the next row
    // The last pixel inside, as right and bottom are exclusive: 19 into the tile at 90, hence
    // blue. The three probes after it lie outside and must stay white.
    EXPECT_EQ(img.pixel(109, 49), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(112, 30), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(60, 52), qRgb(255, 255, 255));

    Paper q(120, 60);
    // This background fills only the rightmost tile's width, x = 90 to 109, and repeats downwards.
    // Row 45 is 35 below the top, in the fourth tile, and x = 85 shows that nothing is drawn to
    // the left.
    q.Render("<BODY bgtopright=\"halves\">", TRect { 10, 10, 110, 50 }, o, r);
    QImage& column = q.Finish();
    EXPECT_EQ(column.pixel(91, 45), qRgb(255, 0, 0));
    EXPECT_EQ(column.pixel(105, 45), qRgb(0, 0, 255));
    EXPECT_EQ(column.pixel(85, 45), qRgb(255, 255, 255));
}

TEST_F(HTMLRenderPictures, ImageLinksAreFoundWhereTheyAreDrawn)
{
    Paper p(200, 60);
    // Links must be found in a measuring pass as well, from the same layout that drawing uses.
    o.MeasureOnly = true;
    const int gh = p.canvas.TextHeight("gh");
    const int bottom = std::max(gh, 10);
    // The point is 5 pixels into the picture after "go " and 5 above the line's bottom, the middle
    // of its 10 rows. A picture laid out at the wrong height could miss it.
    o.HitX = p.canvas.TextWidth("go ") + 5;
    o.HitY = bottom - 5;
    THTMLRenderResult r;
    EXPECT_TRUE(p.Render("go <a href=\"pic\"><IMG src=\"halves\"></a>", TRect { 0, 0, 200, 60 }, o, r));
    EXPECT_EQ(r.HitReference, "pic");
    EXPECT_EQ(r.HitLink, 1);
}
