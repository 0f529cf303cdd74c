// The hover glow of a ribbon-page toolbar: entering raises the step on the hover timer's ticks,
// leaving fades it out; the timer ends in its own tick and goes after it.

#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"

#include "ui/ribbon/toolbar/ToolBarHoverGlow.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Application.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/Timer.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using pagertest::Ribbon;

namespace {

// The glow speed is process-wide (the colour tones switch it off): 20 ms for these tests.
struct GlowSpeed : TRibbonSettingsGuard {
    GlowSpeed() { SetGlowTimerInterval(20); }
};

struct HoverPage {
    HoverPage()
    {
        r.Add("T40");
        r.pager->SetActivePageIndex(0);
        bar = new TZuzAdirAdo(&r.form);
        r.Page(0)->AddZuzAdirAdo(bar);
        auto* b = new TDizGlowButton(&r.form);
        b->SetParent(bar);
    }
    GlowSpeed speed;
    plat::TManualTickSource ticks;
    Ribbon r;
    TZuzAdirAdo* bar;
};

} // namespace

TEST(ToolBarHoverGlow, EnteringRisesStepByStepAndLeavingFadesOut)
{
    HoverPage h;
    h.bar->Perform(plat::CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(h.bar->HoverGlow().Hot());
    EXPECT_EQ(h.bar->HoverGlow().GlowState(), TGlowState::gsHover);
    ASSERT_NE(h.bar->HoverGlow().Timer(), nullptr);
    EXPECT_EQ(h.ticks.IntervalOf(*h.bar->HoverGlow().Timer()), static_cast<unsigned>(GlowTimerInterval()));
    for (int step : { 20, 40, 60, 80, 100 }) {
        h.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()));
        EXPECT_EQ(h.bar->HoverGlow().StepHover(), step);
        EXPECT_NE(h.bar->HoverGlow().Timer(), nullptr);
    }
    // Past 100 the timer stops in its own tick; the glow stays up while the pointer is there.
    h.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()));
    EXPECT_EQ(h.bar->HoverGlow().StepHover(), 120);
    EXPECT_EQ(h.bar->HoverGlow().Timer(), nullptr);
    EXPECT_EQ(h.bar->HoverGlow().GlowState(), TGlowState::gsHover);

    h.bar->Perform(plat::CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(h.bar->HoverGlow().Hot());
    ASSERT_NE(h.bar->HoverGlow().Timer(), nullptr);
    int ticksToFade = 0;
    while (h.bar->HoverGlow().Timer() && ticksToFade < 20) {
        h.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()));
        ++ticksToFade;
    }
    EXPECT_EQ(ticksToFade, 7); // 120 down to -20 in steps of 20
    EXPECT_LT(h.bar->HoverGlow().StepHover(), 0);
    EXPECT_EQ(h.bar->HoverGlow().GlowState(), TGlowState::gsNone);
}

TEST(ToolBarHoverGlow, OnlyPageAndCompactToolBarsGlowAndNoHotColourStopsAtTheFirstTick)
{
    {
        GlowSpeed speed;
        Ribbon r;
        auto* bar = new TZuzAdirAdo(&r.form);
        bar->SetParent(&r.form);
        bar->Perform(plat::CM_MOUSEENTER, 0, 0);
        EXPECT_FALSE(bar->HoverGlow().Hot());
        EXPECT_EQ(bar->HoverGlow().Timer(), nullptr);
    }
    HoverPage h;
    h.bar->CurrentStyler()->ColorHot().SetColor(plat::clNone);
    h.bar->Perform(plat::CM_MOUSEENTER, 0, 0);
    ASSERT_NE(h.bar->HoverGlow().Timer(), nullptr);
    h.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()));
    EXPECT_EQ(h.bar->HoverGlow().Timer(), nullptr);
}

TEST(ToolBarHoverGlow, AToolBarFreedWhileItsLastTickIsQueuedLeavesNothingBehind)
{
    HoverPage h;
    h.bar->Perform(plat::CM_MOUSEENTER, 0, 0);
    for (int i = 0; i < 6; ++i)
        h.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()));
    EXPECT_EQ(h.bar->HoverGlow().Timer(), nullptr); // stopped; its freeing is queued
    plat::Free(h.bar); // the timer goes with its owner; the queued call finds the toolbar gone
    plat::ProcessMessages();
    EXPECT_EQ(h.r.Page(0)->ZuzAdirAdoCount(), 0);
}

TEST(ToolBarHoverGlow, TheBackgroundTakesTheHotColourOnTheWayUpAndLosesItOnTheWayDown)
{
    HoverPage h;
    h.r.form.Show();
    // A point of the background above the button, in the middle of the group.
    const QPoint ground(h.bar->Width() / 2, 1);
    const auto pixel = [&] { return h.bar->Widget()->grab().toImage().pixel(ground); };
    const QRgb cold = pixel();
    h.bar->Perform(plat::CM_MOUSEENTER, 0, 0);
    h.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()) * 3);
    const QRgb rising = pixel();
    EXPECT_NE(rising, cold);
    h.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()) * 3);
    const QRgb hot = pixel();
    EXPECT_NE(hot, rising);
    h.bar->Perform(plat::CM_MOUSELEAVE, 0, 0);
    for (int i = 0; i < 10; ++i)
        h.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()));
    EXPECT_EQ(pixel(), cold);
}
