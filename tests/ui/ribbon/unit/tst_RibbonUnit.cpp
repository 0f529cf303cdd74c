/*
 * Holds the ribbon unit's shared state and free functions to fixed or freshly measured answers:
 * message numbers, tone records, DPI metrics, system queries, and the walks over a control's
 * parents that decide visibility and focus. The DPI metrics live in one global record behind
 * ToolBarUnit(), so the tests that change it take a guard first, reset the record to its defaults
 * and then call InitDPIMetrics. Visibility and focus are tried on real forms built inside each
 * test. Focus needs the form shown and activated first, and the test waits until it has arrived.
 */
#include "RibbonSettingsGuard.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ScreenSetup.h"
#include "TestEnv.h"

#include "ui/foundation/GPColor.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/Application.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/HintWindow.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/Monitors.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <set>
#include <vector>

using namespace plat;

namespace {

// The unit's metrics as they were, back when the test ends.
using ScopedMetrics = TRibbonSettingsGuard;

// The 9-point height of "0" for PPI, measured on a canvas of the test's own.
int MeasuredNineAt(int ppi)
{
    // Nine points are 9 * ppi / 72 pixels: 12 at 96, 15 at 120 and 18 at 144. The negative height
    // asks for that size of the characters themselves, without the font's internal leading.
    TBitmap bitmap;
    bitmap.Canvas()->Font()->SetHeight(-MulDiv(9, ppi, 72));
    return bitmap.Canvas()->TextHeight("0");
}

int RoundEven(double v)
{
    return static_cast<int>(std::lrint(v));
}

} // namespace

TEST(RibbonMessages, EightDistinctNumbersRegisteredInOrderUnderTheirNames)
{
    const TRibbonMessages& m = RibbonMessages();
    const std::vector<std::pair<const char*, std::uint16_t>> kept {
        { "TBCompactWinHide", m.TBCompactWinHide }, { "TBSetAeroVista", m.TBSetAeroVista },
        { "TBPSetIgnoreALT", m.TBPSetIgnoreALT }, { "TBFUpdateContextMenu", m.TBFUpdateContextMenu },
        { "TBSetMetro", m.TBSetMetro }, { "TBRevertMetro", m.TBRevertMetro },
        { "TBSetOffice2013", m.TBSetOffice2013 }, { "TBShowShortCutHint", m.TBShowShortCutHint }
    };
    // Starting from zero lets the first number pass; from then on each must exceed the one before,
    // which also proves that no two are equal.
    std::uint16_t previous = 0;
    for (const auto& [name, number] : kept) {
        SCOPED_TRACE(name);
        // Registered window messages lie from 0xC000 up to 0xFFFF, so they fit the 16-bit fields.
        EXPECT_GE(number, 0xC000);
        EXPECT_GT(number, previous); // registered one after the other
        // Registering a name again gives the number it already has, which ties each field to its
        // name.
        EXPECT_EQ(number, static_cast<std::uint16_t>(RegisterWindowMessage(name)));
        previous = number;
    }
}

TEST(RibbonMessages, ComparedAsSixteenBitsOnBothSides)
{
    // The wide case keeps the low 16 bits: if the number were 0xC005, adding 0x10000 gives
    // 0x1C005, which must still match. One more, 0xC006, must not.
    const std::uint16_t kept = RibbonMessages().TBSetMetro;
    const struct {
        UINT msg;
        bool same;
    } cases[] = {
        { kept, true },
        { kept + 0x10000u, true }, // the same number carried in a wider value
        { kept + 1u, false },
        { static_cast<UINT>(RibbonMessages().TBSetOffice2013), false },
        { 0u, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        EXPECT_EQ(IsRibbonMessage(c.msg, kept), c.same);
    }
}

TEST(RibbonToneRecords, BothStartClearedInAllFifteenColours)
{
    // Five tones with three colours each make the fifteen. They are read one by one as well, so
    // that IsColorTonesCleared is not taken at its word.
    for (const TColorTones* tones : { &MetroTones(), &Office2013Tones() }) {
        EXPECT_TRUE(IsColorTonesCleared(*tones));
        for (const TColorTone& t :
            { tones->Background, tones->Foreground, tones->Selected, tones->Hover, tones->Disabled }) {
            EXPECT_EQ(t.BrushColor, clNone);
            EXPECT_EQ(t.BorderColor, clNone);
            EXPECT_EQ(t.TextColor, clNone);
        }
    }
    // Two separate records, so that setting the tones of one style leaves the other's alone.
    EXPECT_NE(&MetroTones(), &Office2013Tones());
}

TEST(RibbonDPIMetrics, ScaleOneAtNinetySixAndWhenScalingIsOff)
{
    ScopedMetrics keep;
    const struct {
        bool enabled;
        int ppi;
    } cases[] = { { true, 96 }, { false, 96 }, { false, 120 }, { false, 192 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppi);
        // Back to the defaults for each case, or DPIMetricsReady and the heights would still hold
        // the values of the case before.
        ToolBarUnit() = TToolBarUnitVars();
        ToolBarUnit().DPIScalingEnabled = c.enabled;
        EXPECT_EQ(GetDPIScaleFactor(c.ppi), 1.0f);
        InitDPIMetrics(c.ppi);
        EXPECT_EQ(RibbonDPIScale(), 1.0f);
        // The PPI is recorded even when scaling is off: at 192 the scale stays 1 and the heights
        // stay 16 and 26, yet the metrics report 192.
        EXPECT_EQ(ToolBarPixelsPerInch(), c.ppi);
        EXPECT_TRUE(ToolBarUnit().DPIMetricsReady);
        EXPECT_EQ(ToolBarUnit().DefaultToolBarCaptionHeight, 16);
        EXPECT_EQ(ToolBarUnit().RibbonCaptionHeight, 26);
    }
}

class RibbonDPIScreens : public ::testing::TestWithParam<int> { };

TEST_P(RibbonDPIScreens, MetricsForTheMonitorFollowTheMeasuredFontHeight)
{
    const int ppi = GetParam();
    // The checks below run only when RunWithScreens answers true. The assertion on the monitor
    // then confirms that the screen has the PPI asked for.
    if (!testenv::RunWithScreens({ { 0, 0, 800, 600, ppi } }))
        return;
    ScopedMetrics keep;
    ToolBarUnit() = TToolBarUnitVars();
    const int monitorPPI = Monitors().at(0).PixelsPerInch;
    ASSERT_EQ(monitorPPI, ppi);
    // The scale is the ratio of two measured text heights, not ppi / 96. If "0" measured 19 pixels
    // at 120 and 15 at 96, it would be 19 / 15 = 1.267 instead of 1.25, and the caption heights 16
    // and 26 would become 20 and 33.
    const float expected = static_cast<float>(MeasuredNineAt(ppi)) / static_cast<float>(MeasuredNineAt(96));
    // With a ratio of 1 the unscaled heights would pass too, and the test would prove nothing.
    ASSERT_GT(expected, 1.0f);
    EXPECT_EQ(TextHeightAtPPI(ppi, 9), MeasuredNineAt(ppi));
    InitDPIMetrics(monitorPPI);
    EXPECT_EQ(ToolBarUnit().ScreenPixelsPerInch, ppi);
    EXPECT_EQ(ToolBarPixelsPerInch(), ppi);
    EXPECT_FLOAT_EQ(RibbonDPIScale(), expected);
    EXPECT_EQ(ToolBarUnit().DefaultToolBarCaptionHeight, RoundEven(16.0 * expected));
    EXPECT_EQ(ToolBarUnit().RibbonCaptionHeight, RoundEven(26.0 * expected));
}

INSTANTIATE_TEST_SUITE_P(Screens, RibbonDPIScreens, ::testing::Values(120, 144));

TEST(RibbonSystemQueries, AnswerThePlatformsFixedProfile)
{
    int major = -1, minor = -1;
    GetRtlOSVersion(major, minor);
    EXPECT_EQ(major, WindowsMajorVersion());
    EXPECT_EQ(minor, 0);
    EXPECT_FALSE(IsCompositionEnabled()); // no desktop window manager here
    EXPECT_FALSE(IsTaskbarAutoHide());
    EXPECT_TRUE(IsActiveStyleEnabled());
    // Puts the scenic flag back when the test ends, as the two calls below change it.
    TRibbonSettingsGuard settings;
    SetScenicRibbonFlag(true);
    EXPECT_EQ(GetFrameCornerRadius(), 0);
    SetScenicRibbonFlag(false);
    EXPECT_EQ(GetFrameCornerRadius(), 3);
}

TEST(RibbonVisibility, EveryParentUpToTheTopMustBeVisible)
{
    // No control at all counts as not visible.
    EXPECT_FALSE(IsControlChainVisible(nullptr));
    TForm form(nullptr);
    TCustomControl panel(&form), control(&form);
    panel.SetParent(&form);
    control.SetParent(&panel);
    const struct {
        // The first three are the visibility set on each level, the last the expected answer for
        // the innermost control. One hidden level is enough to make it false.
        bool form, panel, control, visible;
    } cases[] = {
        { false, true, true, false }, // a visible control on a hidden form
        { true, true, true, true },
        { true, false, true, false },
        { true, true, false, false },
    };
    for (const auto& c : cases) {
        form.SetVisible(c.form);
        panel.SetVisible(c.panel);
        control.SetVisible(c.control);
        EXPECT_EQ(IsControlChainVisible(&control), c.visible) << c.form << c.panel << c.control;
    }
    form.SetVisible(false);
}

TEST(RibbonFocusList, RemovesHintWindowsAndUnfocusableWindowsKeepingTheOrder)
{
    RemoveUnfocusableControls(nullptr); // accepted, nothing happens
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    // The form is shown first, so that the two controls taken out below go for their own state and
    // not because their form is hidden.
    form.Show();
    TCustomControl first(&form), disabled(&form), hidden(&form), last(&form);
    THintWindow hint(&form);
    for (TCustomControl* c : { &first, &disabled, &hidden, &last })
        c->SetParent(&form);
    disabled.SetEnabled(false);
    hidden.SetVisible(false);
    TDbgList<TControl> list;
    // Two deletable items in a row: the walk must not step over the second.
    for (TControl* c : std::initializer_list<TControl*> { &first, &hint, &disabled, &hidden, &last })
        list.Add(c);
    RemoveUnfocusableControls(&list);
    // An assertion, because the two reads below need both entries to exist.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItemsEx(0), &first);
    EXPECT_EQ(list.GetItemsEx(1), &last);
}

// Builds a chain of 51 nested controls under the pager and moves the focus along it. The walk from
// the focused control reaches the pager after one step from chain[0], after 50 from chain[49], and
// would need 51 from chain[50], which is one too many.
TEST(RibbonFocus, InsideThePagerMeansBelowItAtMostFiftyParentsUp)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TCustomControl pager(&form), outside(&form);
    pager.SetParent(&form);
    outside.SetParent(&form);
    pager.SetTabStop(true);
    outside.SetTabStop(true);
    // chain[0] is a direct child of the pager; chain[d - 1] is d levels below it.
    std::vector<std::unique_ptr<TCustomControl>> chain;
    TControl* parent = &pager;
    for (int depth = 1; depth <= 51; ++depth) {
        chain.push_back(std::make_unique<TCustomControl>(&form));
        chain.back()->SetParent(parent);
        chain.back()->SetTabStop(true);
        parent = chain.back().get();
    }
    form.Show();
    form.Widget()->activateWindow();
    const struct {
        const char* what;
        TCustomControl* focus;
        bool inside;
    } cases[] = {
        { "the pager itself", &pager, false },
        { "a control beside it", &outside, false },
        { "a direct child", chain[0].get(), true },
        { "50 levels below", chain[49].get(), true },
        { "51 levels below", chain[50].get(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.focus->SetFocus();
        // The focus may arrive only after events have run. Without the wait, the answer could
        // concern the control focused before.
        ASSERT_TRUE(testenv::waitUntil([&] { return FocusedControl() == c.focus; }));
        EXPECT_EQ(IsFocusInsidePager(&pager), c.inside);
    }
    // The direct child answered true in the table above, so a false answer now comes from
    // disabling the pager.
    chain[0]->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return FocusedControl() == chain[0].get(); }));
    pager.SetEnabled(false);
    EXPECT_FALSE(IsFocusInsidePager(&pager)); // a disabled pager holds nothing
}
