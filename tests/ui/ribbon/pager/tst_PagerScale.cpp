// The pager's size rules: the unit's DPI metrics from its first bounds on a form, the tab height it
// keeps, the application button's height, and the rescale to a new pixels-per-inch ratio.

#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"
#include "ScreenSetup.h"

#include "ui/menus_styles/OfficeStyler.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/support/ToolBarMetrics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plat;

namespace {

// The unit's metrics are process-wide: every test puts them back.
struct ScopedMetrics : TRibbonSettingsGuard {
    // Puts the shared metrics at a known start: factor 1.0, 96 pixels per inch, caption heights 16
    // and 26. DPIMetricsReady is set to true so that the first bounds of a pager do not replace
    // these values with those of the screen the test runs on.
    ScopedMetrics()
    {
        SetRibbonDPIScale(1.0f);
        SetToolBarPixelsPerInch(96);
        ToolBarUnit().DPIMetricsReady = true;
        ToolBarUnit().DefaultToolBarCaptionHeight = 16;
        ToolBarUnit().RibbonCaptionHeight = 26;
    }
};

// Plays the application button for the pager. RibbonMessage does nothing, as the tests look only
// at the button's presence and its height.
class ShapeButton : public TCustomControl, public IRibbonShapeButton {
public:
    using TCustomControl::TCustomControl;
    void RibbonMessage(std::uint16_t, int, int) override { }
};

// A pager loaded with a tab height of its own and one page holding two toolbars: the first
// follows the page's font, the second has a font of its own.
struct Scaled : ScopedMetrics {
    explicit Scaled(int TabHeight)
    {
        form.SetBounds(0, 0, 600, 300);
        pager = new TZuzAdirAdoPager(&form);
        pager->TabTextWidth = &pagertest::FakeTextWidth;
        pager->SetParent(&form);
        // Without alignment the explicit bounds hold, so the width checks can count on 600 pixels.
        pager->SetAlign(TAlign::alNone);
        pager->SetBounds(0, 0, 600, 149);
        // Has to come before Loaded, which takes this height as the one to keep. A height written
        // after that is undone by the next SetBounds.
        pager->TabSettings().SetHeight(TabHeight);
        pager->Loaded();
        page = new TDizPage(&form);
        page->SetCaption("T60");
        pager->AddDizPage(page);
        page->Font()->SetSize(11);
        follows = page->CreateZuzAdirAdo();
        own = page->CreateZuzAdirAdo();
        // Cuts the second toolbar off from the page's font so that its size 7 is really its own.
        // The tests then show that ChangeScale overwrites even such a font.
        own->SetParentFont(false);
        own->Font()->SetSize(7);
    }
    // The form owns the pager and the page, so the raw pointers below are only references and must
    // not be deleted by the fixture.
    TForm form { nullptr };
    TZuzAdirAdoPager* pager;
    TDizPage* page;
    TZuzAdirAdo* follows;
    TZuzAdirAdo* own;
};

// lrint follows the current rounding mode, by default to nearest with halves going to the even
// number: 32.5 gives 32 and 67.5 gives 68. std::round would give 33 for the first.
int RoundEven(double Value)
{
    return static_cast<int>(std::lrint(Value));
}

} // namespace

// A ratio of 1 leaves bounds, tab height and shared metrics alone but still touches the fonts:
// both toolbars stop following their parent and get the page's size 11, including the one that had
// 7.
TEST(PagerScale, SameRatioOnlyGivesTheToolBarsThePagesFontSize)
{
    Scaled s(20);
    const TRect bounds = Bounds(s.pager->Left(), s.pager->Top(), s.pager->Width(), s.pager->Height());
    s.pager->ChangeScale(3, 3);
    for (TZuzAdirAdo* bar : { s.follows, s.own }) {
        EXPECT_FALSE(bar->ParentFont());
        EXPECT_EQ(bar->Font()->Size(), 11);
        EXPECT_EQ(bar->CaptionHeight(), 16);
        EXPECT_EQ(TToolBarCompactMode::Of(*bar).CompactMinWidth(), 45);
    }
    EXPECT_EQ(Bounds(s.pager->Left(), s.pager->Top(), s.pager->Width(), s.pager->Height()), bounds);
    EXPECT_EQ(s.pager->TabSettings().Height(), 20);
    EXPECT_EQ(s.pager->DefTabHeight(), 20);
    EXPECT_EQ(RibbonDPIScale(), 1.0f);
    EXPECT_EQ(ToolBarPixelsPerInch(), 96);
    EXPECT_EQ(ToolBarUnit().RibbonCaptionHeight, 26);
    EXPECT_EQ(ToolBarUnit().DefaultToolBarCaptionHeight, 16);
}

TEST(PagerScale, ANewRatioScalesTheMetricsTheTabHeightAndTheToolBars)
{
    struct Row {
        const char* name;
        int m, d;
        int ppi, tabHeight, tabMargin, ribbonCaption, toolBarCaption, compactMinWidth;
    };
    // 20 x 1.25 = 25 is raised to 26; halves round to even (32.5 -> 32, 67.5 -> 68).
    const Row rows[] = {
        { "96 to 120", 5, 4, 120, 26, 75, 32, 20, 56 },
        { "96 to 144", 3, 2, 144, 30, 90, 39, 24, 68 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Scaled s(20);
        // Read before ChangeScale, because the page's own font is scaled by that call as well.
        const int pageFont = s.page->Font()->Height();
        s.pager->ChangeScale(r.m, r.d);
        EXPECT_EQ(ToolBarPixelsPerInch(), r.ppi);
        EXPECT_FLOAT_EQ(RibbonDPIScale(), static_cast<float>(r.m) / static_cast<float>(r.d));
        EXPECT_EQ(s.pager->DefTabHeight(), r.tabHeight);
        EXPECT_EQ(s.pager->TabSettings().Height(), r.tabHeight);
        EXPECT_EQ(s.pager->DefTabMargin(), r.tabMargin);
        EXPECT_EQ(ToolBarUnit().RibbonCaptionHeight, r.ribbonCaption);
        EXPECT_EQ(s.pager->Caption().Height(), r.ribbonCaption);
        EXPECT_EQ(ToolBarUnit().DefaultToolBarCaptionHeight, r.toolBarCaption);
        for (TZuzAdirAdo* bar : { s.follows, s.own }) {
            EXPECT_EQ(bar->CaptionHeight(), r.toolBarCaption);
            EXPECT_EQ(TToolBarCompactMode::Of(*bar).CompactMinWidth(), r.compactMinWidth);
            // The page's size, then scaled once with it.
            EXPECT_EQ(bar->Font()->Height(), MulDiv(pageFont, r.m, r.d));
        }
        // 600 becomes 750 for 5/4 and 900 for 3/2.
        EXPECT_EQ(s.pager->Width(), MulDiv(600, r.m, r.d));
        // The tab strip follows the new tab height.
        const TRect strip = s.pager->GetTabsRect();
        EXPECT_EQ(strip.Bottom - strip.Top, r.tabHeight);
    }
}

// The second ratio is applied to the factor already in force: 1.25 x 4/5 = 1.0, and 120 x 4/5 =
// 96. Rounding and the raising step keep the tab height from returning exactly, as it goes 20, 26,
// 22, while the ribbon caption goes 26, 32, 26.
TEST(PagerScale, ScalingBackUsesTheFactorInForce)
{
    Scaled s(20);
    s.pager->ChangeScale(5, 4);
    ASSERT_EQ(s.pager->DefTabHeight(), 26);
    s.pager->ChangeScale(4, 5);
    // 26 / 1.25 = 20.8 -> 21 unscaled, back at 1.0 raised to 22.
    EXPECT_FLOAT_EQ(RibbonDPIScale(), 1.0f);
    EXPECT_EQ(ToolBarPixelsPerInch(), 96);
    EXPECT_EQ(s.pager->DefTabHeight(), 22);
    EXPECT_EQ(ToolBarUnit().RibbonCaptionHeight, 26);
}

TEST(PagerScale, BeforeLoadedOnlyTheInheritedScalingRuns)
{
    ScopedMetrics keep;
    TForm form(nullptr);
    auto* pager = new TZuzAdirAdoPager(&form);
    pager->SetParent(&form);
    pager->SetAlign(TAlign::alNone);
    pager->SetBounds(0, 0, 400, 149);
    pager->TabSettings().SetHeight(20);
    // Only the plain control scaling applies here, so the width goes from 400 to 500 while the
    // factor and the tab height stay as they were. Loaded then takes the unscaled 20.
    pager->ChangeScale(5, 4);
    EXPECT_EQ(pager->Width(), 500);
    EXPECT_EQ(RibbonDPIScale(), 1.0f) << "the metrics are the form's to set while it is read";
    EXPECT_EQ(pager->TabSettings().Height(), 20);
    pager->Loaded();
    EXPECT_EQ(pager->DefTabHeight(), 20);
}

TEST(PagerScale, BoundsKeepTheTabHeightOnceLoaded)
{
    Scaled s(20);
    // The setter accepts 40, but the next SetBounds puts back the 20 that was in force at Loaded.
    s.pager->TabSettings().SetHeight(40);
    s.pager->SetBounds(0, 0, 610, 149);
    EXPECT_EQ(s.pager->TabSettings().Height(), 20);

    // A second guard nested inside that of the fixture. It is destroyed first, so the metrics are
    // put back in the right order.
    ScopedMetrics keep;
    TForm form(nullptr);
    auto* early = new TZuzAdirAdoPager(&form);
    early->SetParent(&form);
    early->TabSettings().SetHeight(30);
    early->SetBounds(0, 0, 400, 149);
    EXPECT_EQ(early->TabSettings().Height(), 30) << "not loaded yet: the setting stays";
}

// In the plain looks the 40 pixel button shrinks to the tab height of 20; in the Office 2007 and
// 2003 looks it keeps its own height.
TEST(PagerScale, TheApplicationButtonTakesTheTabHeightInThePlainLooks)
{
    struct Row {
        const char* name;
        TToolBarStyle style;
        bool follows;
    };
    const Row rows[] = {
        { "Windows 7", TToolBarStyle::bsWindows7, true },
        { "Whidbey", TToolBarStyle::bsWhidbeyStyle, true },
        { "Office 2013", TToolBarStyle::bsOffice2013White, true },
        { "Office 2007", TToolBarStyle::bsOffice2007Luna, false },
        { "Office 2003", TToolBarStyle::bsOffice2003Blue, false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Scaled s(20);
        auto* shape = new ShapeButton(&s.form);
        shape->SetParent(s.pager);
        shape->SetBounds(0, 0, 40, 40);
        auto* styler = new TZuzAdirAdoOfficeStyler(&s.form);
        styler->SetStyle(r.style);
        s.pager->SetToolBarStyler(styler);
        // Bounds are set again after the styler so that the height rule runs with this row's style
        // in place.
        s.pager->SetBounds(0, 0, 620, 149);
        EXPECT_EQ(shape->Height(), r.follows ? 20 : 40);
    }
}

TEST(PagerScale, TheFirstBoundsOnAFormSetTheUnitsMetricsFromItsScreen)
{
    // The checks below rely on a screen of 120 pixels per inch. When the call returns false,
    // nothing below it runs.
    if (!testenv::RunWithScreens({ { 0, 0, 1280, 1024, 120 } }))
        return;
    struct Row {
        const char* name;
        bool withButton, scaled;
    };
    const Row rows[] = { { "scaled, no application button", false, true },
        { "not scaled, with an application button", true, false } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const bool withButton = r.withButton;
        ScopedMetrics keep;
        // Opens the one-time computation again, which the guard's constructor had switched off.
        ToolBarUnit().DPIMetricsReady = false;
        TForm form(nullptr);
        form.Scaled = r.scaled;
        form.SetBounds(50, 50, 500, 300);
        auto* pager = new TZuzAdirAdoPager(&form);
        // The caption band keeps its height: the scaled one the metrics computed is not taken.
        const int captionHeight = pager->Caption().Height();
        // The button must be a child before the first bounds are set, since its presence decides
        // the caption height computed there: 34 with it, the band's own height without it.
        if (withButton)
            (new ShapeButton(&form))->SetParent(pager);
        pager->SetParent(&form);
        pager->SetBounds(0, 0, 500, 149);
        EXPECT_TRUE(ToolBarUnit().DPIMetricsReady);
        EXPECT_EQ(ToolBarUnit().ScreenPixelsPerInch, 120);
        EXPECT_EQ(ToolBarPixelsPerInch(), 120);
        // The form's Scaled flag decides whether the factor rises above 1.0. The screen's 120
        // pixels per inch are recorded in both rows.
        EXPECT_EQ(ToolBarUnit().DPIScalingEnabled, r.scaled);
        EXPECT_EQ(RibbonDPIScale() > 1.0f, r.scaled);
        EXPECT_EQ(ToolBarUnit().RibbonCaptionHeight, withButton ? 34 : captionHeight);
        // Makes sure the kept height and the scaled one differ; if they were equal, the check
        // above could not tell which of them was used.
        if (r.scaled) {
            EXPECT_NE(captionHeight, RoundEven(26.0 * RibbonDPIScale()));
        }
        // Only once: later bounds leave the metrics alone.
        ToolBarUnit().RibbonCaptionHeight = 1;
        // The caption height was set to 1, a value the computation would not give, so a second run
        // would show. The new width makes this a real change of bounds.
        pager->SetBounds(0, 0, 510, 149);
        EXPECT_EQ(ToolBarUnit().RibbonCaptionHeight, 1);
    }
}
