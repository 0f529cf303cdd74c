// The caption band painted: the two-colour "document - application" caption, centring with and
// without tab groups, the hide state, and the tones look's band.

#include "ui/menus_styles/ToolBarStyler.h"

#include "PagerFixture.h"
#include "TestEnv.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

struct Ink {
    int minX = 100000, maxX = -1;
    void Add(int x)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    bool Any() const { return maxX >= 0; }
};

struct Captioned : pagertest::Ribbon {
    explicit Captioned(const std::string& Text)
        : Ribbon(600)
    {
        AddAll({ "T60", "T60" });
        TVistaTextBackground& p = pager->CurrentToolBarStyler()->PagerCaption();
        p.SetColor(clWhite);
        p.SetColorTo(clNone);
        p.SetColorMirror(clNone);
        p.SetColorMirrorTo(clNone);
        p.SetBorderColor(clNone);
        p.SetTextColor(clBlue);
        p.SetTextColorExtended(clRed);
        pager->Caption().SetCaption(Text);
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    QImage Band()
    {
        const TRect r = pager->GetCaptionRect();
        return pager->Widget()->grab(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top)).toImage();
    }
    // Columns holding reddish and bluish ink, left of the caption buttons (whose glyphs lie on
    // the band too).
    void Inks(Ink& Red, Ink& Blue)
    {
        const QImage img = Band();
        const int end = std::min(img.width(), pager->Width() - pager->Caption().RightIndent());
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < end; ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                    Red.Add(x);
                else if (c.blue() > 150 && c.red() < 110 && c.green() < 110)
                    Blue.Add(x);
            }
    }
};

} // namespace

TEST(PagerCaptionPainting, DocumentAndApplicationInTwoColours)
{
    Captioned c("Report - Tessaly");
    Ink red, blue;
    c.Inks(red, blue);
    ASSERT_TRUE(red.Any());
    ASSERT_TRUE(blue.Any());
    EXPECT_LT(red.maxX, blue.maxX) << "the document first";
    // The second part starts 3 pixels before the first part's drawn end: its hyphen follows the
    // document's last letter closely, with no gap of a whole space.
    EXPECT_GT(blue.minX, red.maxX - 3);
    EXPECT_LT(blue.minX, red.maxX + 8);
}

TEST(PagerCaptionPainting, CentredWithAndWithoutGroups)
{
    {
        Captioned c("Tessaly");
        Ink red, blue;
        c.Inks(red, blue);
        ASSERT_TRUE(blue.Any());
        const TRect r = c.pager->GetCaptionRect();
        const int mid
            = (r.Right - r.Left - c.pager->Caption().RightIndent() + c.pager->Caption().Indent()) / 2;
        EXPECT_NEAR((blue.minX + blue.maxX) / 2, mid, 4) << "centred in the free band";
    }
    {
        Captioned c("Tessaly");
        TTabGroupItem* g = c.pager->TabGroups().Add();
        g->SetCaption("G40");
        g->SetTabIndexStart(1);
        g->SetTabIndexEnd(1);
        // The group's header is painted in grey, apart from the caption's blue ink.
        g->SetDefaultAppearance(false);
        TGroupAppearance& ga = g->GroupAppearance();
        ga.SetColor(clSilver);
        ga.SetColorTo(clNone);
        ga.SetColorMirror(clNone);
        ga.SetColorMirrorTo(clNone);
        ga.SetBorderColor(clGray);
        ga.SetTextColor(clBlack);
        c.pager->Update();
        int groups = 0;
        const TRect x = c.pager->CaptionTextArea(groups);
        ASSERT_EQ(groups, 1);
        c.pager->Invalidate();
        Ink red, blue;
        c.Inks(red, blue);
        ASSERT_TRUE(blue.Any());
        EXPECT_GE(blue.minX, x.Left) << "right of the group";
        EXPECT_NEAR((blue.minX + blue.maxX) / 2, (x.Left + x.Right) / 2, 4) << "centred after the group";
    }
}

TEST(PagerCaptionPainting, HideStateStartsFivePixelsIn)
{
    Captioned c("Tessaly");
    c.pager->SetHideState(true);
    c.pager->Invalidate();
    Ink red, blue;
    c.Inks(red, blue);
    ASSERT_TRUE(blue.Any());
    EXPECT_GE(blue.minX, 5);
    EXPECT_LE(blue.minX, 9) << "5 pixels and the first letter's side bearing";
}

TEST(PagerCaptionPainting, TonesLookWithAnEmptyCaptionPaintsOnlyTheBand)
{
    Captioned c("");
    c.pager->SetColorTones(MakeFlatColorTones(true, 0x00A0522D, clNone));
    const QImage img = c.Band();
    const QColor band = img.pixelColor(img.width() / 2, 10);
    const QColor strip = img.pixelColor(img.width() / 2, 1);
    // Left of the caption buttons (controls of their own).
    const int right = c.pager->CaptionMinButton() ? c.pager->CaptionMinButton()->Left() : img.width();
    for (int y = 3; y < img.height(); ++y)
        for (int x = 0; x < right; ++x)
            ASSERT_EQ(img.pixelColor(x, y), band) << x << "," << y;
    EXPECT_NE(strip, band);
    for (int x = 0; x < right; ++x)
        ASSERT_EQ(img.pixelColor(x, 0), strip) << x;
}
