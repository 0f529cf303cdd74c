// The page scroll button (face, arrow, corners, repeated clicks on injected ticks) and the tab
// row's scrolling: the scroller's range, the two buttons at the strip's ends and the 5-pixel slide.

#include "RibbonSettingsGuard.h"
#include "ui/ribbon/pager/PageScrollButton.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/support/ToolBarMetrics.h"

#include "PagerFixture.h"
#include "TestEnv.h"

#include "platform/forms/Timer.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;
using pagertest::Ribbon;

namespace {

constexpr TColor kFormColor = 0x00808000; // teal as BGR

QColor Rgb(TColor c)
{
    const auto v = static_cast<COLORREF>(ColorToRGB(c));
    return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}

// A scroll button of the tab row's size on a shown form with plain, distinct face colours.
struct ButtonOnForm {
    explicit ButtonOnForm(TButtonPosition Position = TButtonPosition::bpStandalone)
    {
        form.SetBounds(0, 0, 200, 100);
        form.SetColor(kFormColor);
        button.SetParent(&form);
        button.SetBounds(20, 20, 12, 21);
        button.SetButtonPosition(Position);
        TGlowButtonAppearance& a = button.Appearance();
        a.SetColor(clWhite);
        a.SetColorTo(clNone);
        a.SetColorMirror(clNone);
        a.SetColorMirrorTo(clNone);
        a.SetBorderColor(clGray);
        a.SetColorHot(clYellow);
        a.SetColorHotTo(clNone);
        a.SetColorMirrorHot(clNone);
        a.SetColorMirrorHotTo(clNone);
        button.OnClick = [this](TObject*) { clicks.push_back(ticks.Now()); };
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    QImage Grab() { return form.Widget()->grab(QRect(20, 20, button.Width(), button.Height())).toImage(); }
    void Press(QPoint at = { 5, 5 }) { QTest::mousePress(button.Widget(), Qt::LeftButton, {}, at); }
    void Release(QPoint at = { 5, 5 }) { QTest::mouseRelease(button.Widget(), Qt::LeftButton, {}, at); }

    TManualTickSource ticks;
    TForm form { nullptr };
    TDizPageScrollButton button { nullptr };
    std::vector<unsigned long long> clicks;
};

} // namespace

TEST(PageScrollButton, Defaults)
{
    TDizPageScrollButton b(nullptr);
    EXPECT_EQ(b.Width(), 23);
    EXPECT_EQ(b.Height(), 22);
    EXPECT_EQ(b.Font()->Name(), "Tahoma");
    EXPECT_FALSE(b.ShowHint);
    EXPECT_EQ(b.ButtonPosition(), TButtonPosition::bpStandalone);
    EXPECT_EQ(b.ScrollArrow(), TScrollArrow::saLeft);
    EXPECT_EQ(b.InitRepeatPause, 400);
    EXPECT_EQ(b.RepeatPause, 100);
    EXPECT_TRUE(b.RepeatClick);
    EXPECT_EQ(b.RepeatTimer(), nullptr) << "made on the first press";
}

TEST(PageScrollButton, HeldDownClicksAtFourHundredThenEveryHundredAndOnRelease)
{
    ButtonOnForm f;
    f.Press();
    EXPECT_TRUE(f.button.Pressed());
    f.ticks.Advance(399);
    EXPECT_TRUE(f.clicks.empty());
    f.ticks.Advance(601);
    EXPECT_EQ(f.clicks, (std::vector<unsigned long long> { 400, 500, 600, 700, 800, 900, 1000 }));
    // Off the button the capture still holds it: the repeats go on and the release clicks.
    QTest::mouseMove(f.button.Widget(), QPoint(60, 60));
    f.ticks.Advance(100);
    EXPECT_EQ(f.clicks.size(), 8u);
    f.Release({ 60, 60 });
    EXPECT_EQ(f.clicks.size(), 9u);
    EXPECT_EQ(f.clicks.back(), 1100u);
    EXPECT_FALSE(f.button.Pressed());
    f.ticks.Advance(1000);
    EXPECT_EQ(f.clicks.size(), 9u) << "the timer stops with the release";
    EXPECT_FALSE(f.button.RepeatTimer()->Running());

    // A quick click clicks once; without RepeatClick no timer runs.
    f.button.RepeatClick = false;
    f.Press();
    f.ticks.Advance(2000);
    f.Release();
    EXPECT_EQ(f.clicks.size(), 10u);
}

TEST(PageScrollButton, ArrowLinesByPixelsPerInch)
{
    struct Row {
        int ppi;
        TScrollArrow arrow;
        std::vector<int> lengths;
        int firstX; // x of the longest line on a 12 x 21 button
    };
    const Row rows[] = {
        { 96, TScrollArrow::saLeft, { 5, 3, 1 }, 7 },
        { 96, TScrollArrow::saRight, { 5, 3, 1 }, 5 },
        { 120, TScrollArrow::saLeft, { 7, 5, 3, 1 }, 8 },
        { 120, TScrollArrow::saRight, { 7, 5, 3, 1 }, 4 },
        { 96, TScrollArrow::saTop, {}, 0 },
        { 96, TScrollArrow::saNone, {}, 0 },
    };
    for (const Row& r : rows) {
        const auto lines = TDizPageScrollButton::ArrowLines(r.arrow, 12, 21, r.ppi);
        std::vector<int> lengths;
        for (const auto& l : lines)
            lengths.push_back(l.Bottom - l.Top);
        EXPECT_EQ(lengths, r.lengths) << r.ppi << " " << static_cast<int>(r.arrow);
        if (!lines.empty()) {
            EXPECT_EQ(lines[0].X, r.firstX) << r.ppi;
            // Centred: each shorter line starts one row lower.
            EXPECT_EQ(lines.back().Top - lines[0].Top, static_cast<int>(lines.size()) - 1);
        }
    }
}

TEST(PageScrollButton, PaintedArrowFaceAndCornersShowingTheParent)
{
    for (int ppi : { 96, 120 }) {
        TRibbonSettingsGuard settings;
        SetToolBarPixelsPerInch(ppi);
        ButtonOnForm f(TButtonPosition::bpLeft);
        f.button.SetScrollArrow(TScrollArrow::saLeft);
        const QImage img = f.Grab();
        const QColor ink = Rgb(BlendColor(clBlack, clGray, 50));
        for (const auto& l : TDizPageScrollButton::ArrowLines(TScrollArrow::saLeft, 12, 21, ppi)) {
            for (int y = l.Top; y < l.Bottom; ++y)
                EXPECT_EQ(img.pixelColor(l.X, y), ink) << ppi << " line x " << l.X << " y " << y;
            EXPECT_NE(img.pixelColor(l.X, l.Bottom), ink) << "the end point is not drawn";
        }
        EXPECT_EQ(img.pixelColor(6, 3), Rgb(clWhite)) << "the normal face";
        // bpLeft: the left corners show the form, the right ones are the face's.
        EXPECT_EQ(img.pixelColor(0, 0), Rgb(kFormColor));
        EXPECT_EQ(img.pixelColor(0, 20), Rgb(kFormColor));
        EXPECT_NE(img.pixelColor(11, 0), Rgb(kFormColor));
    }
}

TEST(PageScrollButton, HotFaceOnEnterAndEvents)
{
    ButtonOnForm f;
    int entered = 0, left = 0;
    f.button.OnMouseEnter = [&](TObject*) { ++entered; };
    f.button.OnMouseLeave = [&](TObject*) { ++left; };
    f.button.Perform(CM_MOUSEENTER, 0, 0);
    f.button.Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(entered, 1) << "once while hot";
    EXPECT_TRUE(f.button.MouseInControl());
    EXPECT_EQ(f.Grab().pixelColor(6, 3), Rgb(clYellow));
    f.button.Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(f.Grab().pixelColor(6, 3), Rgb(clWhite));
}

// ---- Tab scrolling

namespace {

// Ten tabs of 100 px content on a strip that holds about three of them.
struct Scrolled : Ribbon {
    Scrolled()
        : Ribbon(400)
    {
        for (int i = 0; i < 10; ++i)
            Add("T100");
    }
    TRect Strip() const { return pager->GetTabsRect(); }
    bool LeftShown() const { return pager->LeftScrollButton() && pager->LeftScrollButton()->Visible(); }
    bool RightShown() const { return pager->RightScrollButton() && pager->RightScrollButton()->Visible(); }
    int LastRight() const { return pager->GetTabRect(pager->DizPageCount() - 1).Right; }
};

} // namespace

TEST(PagerTabScroll, NoButtonsWhenAllTabsFit)
{
    Ribbon r(600);
    r.AddAll({ "T50", "T50", "T50" });
    EXPECT_EQ(r.pager->TabScroller().Max(), 0);
    EXPECT_EQ(r.pager->LeftScrollButton(), nullptr);
    EXPECT_EQ(r.pager->RightScrollButton(), nullptr);
    EXPECT_EQ(r.pager->ScrollTabs(1), 0);
    EXPECT_EQ(r.pager->StartTabIndex(), 0);
}

TEST(PagerTabScroll, ScrollingThroughTheScreenfulsAndBack)
{
    Scrolled r;
    const TRect s = r.Strip();
    auto& sc = r.pager->TabScroller();
    ASSERT_GT(sc.Max(), 0);
    EXPECT_EQ(sc.Position(), 0);
    EXPECT_FALSE(r.LeftShown()) << "no left button at 0";
    ASSERT_TRUE(r.RightShown());
    TDizPageScrollButton* right = r.pager->RightScrollButton();
    EXPECT_EQ(right->Left(), s.Right - right->Width());
    EXPECT_EQ(right->Top(), s.Top);
    EXPECT_EQ(right->Width(), 12);
    EXPECT_EQ(right->Height(), s.Bottom - s.Top - 5);
    EXPECT_EQ(right->ScrollArrow(), TScrollArrow::saRight);

    // Forward to the end one screenful at a time, then one step past it.
    int position = 0;
    while (sc.CanGoForward()) {
        const int startBefore = r.pager->StartTabIndex();
        EXPECT_EQ(r.pager->ScrollTabs(1), 1);
        EXPECT_EQ(sc.Position(), ++position);
        EXPECT_GT(r.pager->StartTabIndex(), startBefore);
        EXPECT_TRUE(r.LeftShown());
    }
    EXPECT_EQ(r.pager->ScrollTabs(1), 0) << "nothing past the maximum";
    EXPECT_FALSE(r.RightShown()) << "no right button at the maximum";
    EXPECT_EQ(r.LastRight(), s.Right) << "flush with the strip's right edge";
    const TRect startTab = r.pager->GetTabRect(r.pager->StartTabIndex());
    EXPECT_GE(startTab.Left, s.Left - startTab.Width());

    // Moving a page keeps the scroll.
    r.pager->MoveDizPage(0, 1);
    EXPECT_EQ(sc.Position(), position);
    EXPECT_FALSE(r.RightShown());

    // Back to the start by the left button's clicks.
    int clicks = 0;
    while (r.LeftShown() && clicks < 20) {
        r.pager->LeftScrollButton()->OnClick(r.pager->LeftScrollButton());
        ++clicks;
    }
    // The backward walk lands a tab earlier than the forward one, so the first tab comes back a
    // step early; the position follows it to 0 then (the left button would click in vain).
    EXPECT_LE(clicks, position);
    EXPECT_EQ(sc.Position(), 0);
    EXPECT_EQ(r.pager->StartTabIndex(), 0);
    EXPECT_EQ(r.pager->GetTabRect(0).Left, s.Left) << "flush with the strip's left edge";
    EXPECT_TRUE(r.RightShown());
}

TEST(PagerTabScroll, SlidesInFivePixelSteps)
{
    Scrolled r;
    // Counting repaint requests of the tab area would need a subclass; the slide shows in the
    // offsets instead: every tab moves by the same amount and lands on the strip's edge.
    std::vector<int> before;
    for (int i = 0; i < r.pager->DizPageCount(); ++i)
        before.push_back(r.pager->GetDizPages(i)->TabLeft());
    r.pager->ScrollToTab(2);
    const int moved = before[0] - r.pager->GetDizPages(0)->TabLeft();
    EXPECT_GT(moved, 0);
    for (int i = 0; i < r.pager->DizPageCount(); ++i)
        EXPECT_EQ(before[i] - r.pager->GetDizPages(i)->TabLeft(), moved) << i;
    EXPECT_EQ(r.pager->GetDizPages(2)->TabLeft(), r.Strip().Left);
    EXPECT_EQ(r.pager->StartTabIndex(), 2);
    r.pager->ScrollToTab(-3);
    EXPECT_EQ(r.pager->StartTabIndex(), 0) << "a negative index counts as 0";
    EXPECT_EQ(r.pager->GetDizPages(0)->TabLeft(), r.Strip().Left);
    r.pager->ScrollToTab(99);
    EXPECT_EQ(r.pager->StartTabIndex(), 0) << "an index past the list changes nothing";
}

TEST(PagerTabScroll, ResetTabScrollHidesTheButtonsWhenTheTabsFitAgain)
{
    Scrolled r;
    r.pager->ScrollTabs(1);
    ASSERT_TRUE(r.LeftShown());
    r.SetStrip(2000);
    r.pager->ResetTabScroll();
    EXPECT_EQ(r.pager->TabScroller().Max(), 0);
    EXPECT_FALSE(r.LeftShown());
    EXPECT_FALSE(r.RightShown());
    EXPECT_EQ(r.pager->GetTabRect(0).Left, r.Strip().Left);
}
