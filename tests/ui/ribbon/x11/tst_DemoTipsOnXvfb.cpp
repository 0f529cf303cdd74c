// The demo's option indicators and its floating toolbar under a real window manager, driven
// through xdotool: Alt and a tab's letter show the indicators' key tips on them, which run the
// group's options as a press does; the pointer resting on a floating toolbar's button brings its
// hint while the form stays the active window.
#include "DemoOnX.h"

#include <QToolTip>

using namespace demox;

// Alt (with the floating toolbar's option tip among the first), H, then F narrows to the tips
// starting with F, the indicators' among them; N runs the Font group's options, and the focus goes
// back to the log panel.
TEST(DemoTipsOnXvfb, AnOptionIndicatorsKeyTipRunsItsGroupsOptions)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    // The tabs', the quick access toolbar's, the application button's and the floating Tools
    // toolbar's option button's.
    ASSERT_TRUE(x.XKey("Alt_L", [&] { return x.ShownTipTexts().size() == 10; })) << Joined(x.ShownTipTexts());
    const Texts first = x.ShownTipTexts();
    EXPECT_NE(std::find(first.begin(), first.end(), "TT"), first.end()) << Joined(first);
    ASSERT_TRUE(x.XKey("h", [&] { return x.ShownTipTexts().size() == 18; })) << Joined(x.ShownTipTexts());
    x.ExpectTipsSmallAndApart();
    // Each indicator's tip sits on its indicator, across the group's lower edge.
    for (const auto& [group, tip] : { std::pair<const char*, const char*> { "Clipboard", "FO" },
             { "Font", "FN" }, { "Paragraph", "PG" } }) {
        SCOPED_TRACE(group);
        TDizCustomToolBar* bar = nullptr;
        TDizPage* home = x.form.Page("Home");
        for (int i = 0; i < home->ZuzAdirAdoCount(); ++i)
            if (home->ZuzAdirAdos(i)->ToolBarCaption() == group)
                bar = home->ZuzAdirAdos(i);
        ASSERT_NE(bar, nullptr);
        const plat::TRect r = bar->GetCaptionOptionIndicatorRect();
        ASSERT_GE(r.Left, 0);
        const QPoint centre = x.OnScreen(bar, QPoint((r.Left + r.Right) / 2, r.Bottom));
        const std::vector<OnX::TipSeen> shown = x.ShownTips();
        const auto seen
            = std::find_if(shown.begin(), shown.end(), [&](const OnX::TipSeen& s) { return s.text == tip; });
        ASSERT_NE(seen, shown.end());
        EXPECT_TRUE(OnX::Box(seen->at).contains(centre))
            << testenv::ToString(seen->at) << " misses " << centre.x() << "," << centre.y();
    }
    ASSERT_TRUE(x.XKey("f", [&] { return x.ShownTipTexts().size() == 5; })) << Joined(x.ShownTipTexts());
    EXPECT_EQ(x.ShownTipTexts(), (Texts { "FC", "FD", "FE", "FN", "FO" }));
    EXPECT_TRUE(x.form.FiredCommands().empty());
    ASSERT_TRUE(x.XKey("n", [&] { return !x.form.FiredCommands().empty(); }));
    EXPECT_EQ(x.form.FiredCommands(), (Texts { "Font options" }));
    EXPECT_TRUE(testenv::waitUntil([&] { return x.ShownTipTexts().empty(); }, 20s))
        << Joined(x.ShownTipTexts());
    EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == x.form.LogPanel(); }, 20s))
        << "the focus goes back";
}

// The pointer resting on a button of the floating Tools toolbar brings the button's hint, as on a
// docked toolbar; the form keeps the activation all along.
TEST(DemoTipsOnXvfb, AFloatingToolbarsButtonShowsItsHint)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    OnX x;
    ASSERT_TRUE(x.Ready());
    ASSERT_NE(x.FloatingWindowOf("Tools"), nullptr);
    plat::TControl* button = nullptr;
    for (int i = 0; i < x.form.ToolBar("Tools")->ControlCount(); ++i)
        if (x.form.ToolBar("Tools")->Controls(i)->Name() == "ToolsGridlines")
            button = x.form.ToolBar("Tools")->Controls(i);
    ASSERT_NE(button, nullptr);
    QToolTip::hideText();
    const QPoint centre = x.CentreOf(button);
    // The pointer arrives from the log panel and rests on the button.
    x.Script({ MoveTo(x.LogCentre()), Arrived(x.LogCentre()), MoveTo(centre - QPoint(2, 2)),
        Arrived(centre - QPoint(2, 2)), MoveTo(centre), Arrived(centre) });
    EXPECT_TRUE(
        testenv::waitUntil([] { return QToolTip::isVisible() && QToolTip::text() == "Gridlines"; }, 20s))
        << "shown: " << QToolTip::isVisible() << " \"" << QToolTip::text().toStdString() << "\"";
    EXPECT_TRUE(x.form.Active()) << "the floating window never took the activation";
    QToolTip::hideText();
}
