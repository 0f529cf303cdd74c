/*
 * Tests how a toolbar styler spreads changes to the controls registered with it. A control joins
 * through AddControl or its own SetToolBarStyler, and a write to the styler or to one of its
 * nested appearance objects then reaches it as an integer code, which the recording doubles keep
 * in a list or in a shared log. The tests fix the code of each property, the times when codes are
 * dropped, and the handling of duplicate, failing and destroyed controls. The later ones cover
 * pager styling, the styler's destruction, the choice between its internal menu styler and an
 * external one, and Assign.
 */
#include "StylerDockPanel.h"
#include "StylerDoubles.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace plat;

namespace {

constexpr TColor kRed = 0x0000FF;
using Codes = std::vector<int>;
using Styler = TCustomZuzAdirAdoStyler;

// One write that is run twice on the same styler. An empty second list means that an equal value
// is filtered out, and a filled one means that the setter sends its code regardless.
struct CodeCase {
    const char* what;
    std::function<void(Styler&)> write;
    Codes first; // codes sent by the first write (a new value)
    Codes second; // codes sent by writing the same value again
};

// The bitmap is static, so the returned reference stays valid for the stylers of all rows. Every
// caller shares the one object.
TBitmap& SmallBitmap()
{
    static TBitmap b;
    b.SetSize(2, 2);
    return b;
}

TEST(ToolBarStyler, EachPropertySendsItsCode)
{
    TFont arial;
    arial.SetName("Arial");
    // Both properties differ from their initial values. Copying this object therefore passes
    // through two setters, and the row that uses it expects code 4 twice.
    TContainerAppearance container;
    container.SetLineColor(kRed);
    container.SetLine3D(false);
    TTabAppearance tab;
    tab.SetColorHot(kRed);
    // Plain values such as BorderColor send their code once and are silent when repeated, while
    // BackGround, the fonts and RoundEdges send it on every write, even when RoundEdges is given
    // the true it already holds. Nested objects pass on their own habits: Color.Color repeats its
    // code because a gradient always notifies, but Color.Mirror.ColorMirror doesn't. Rows with two
    // empty lists, such as SystemFont and FormBorderColor, store a value without telling the
    // controls. Some lambdas capture the locals above by reference, so those must outlive the
    // loop.
    const std::vector<CodeCase> cases {
        { "BackGround", [](Styler& s) { s.SetBackGround(SmallBitmap()); }, { 1 }, { 1 } },
        { "BackGroundTransparent", [](Styler& s) { s.SetBackGroundTransparent(false); }, { 1 }, {} },
        { "BackGroundDisplay", [](Styler& s) { s.SetBackGroundDisplay(TBackGroundDisplay::bdCenter); }, { 1 },
            {} },
        { "Font", [&](Styler& s) { s.SetFont(arial); }, { 1 }, { 1 } },
        { "BorderColor", [](Styler& s) { s.SetBorderColor(kRed); }, { 2 }, {} },
        { "BorderColorHot", [](Styler& s) { s.SetBorderColorHot(kRed); }, { 2 }, {} },
        { "CaptionFont", [&](Styler& s) { s.SetCaptionFont(arial); }, { 2 }, { 2 } },
        { "RightHandleImage", [](Styler& s) { s.SetRightHandleImage(SmallBitmap()); }, { 2 }, { 2 } },
        { "RoundEdges (as it was)", [](Styler& s) { s.SetRoundEdges(true); }, { 2 }, { 2 } },
        { "RightHandleColor", [](Styler& s) { s.SetRightHandleColor(kRed); }, { 2 }, {} },
        { "RightHandleColorTo", [](Styler& s) { s.SetRightHandleColorTo(kRed); }, { 2 }, {} },
        { "RightHandleColorHot", [](Styler& s) { s.SetRightHandleColorHot(kRed); }, { 2 }, {} },
        { "RightHandleColorHotTo", [](Styler& s) { s.SetRightHandleColorHotTo(kRed); }, { 2 }, {} },
        { "RightHandleColorDown", [](Styler& s) { s.SetRightHandleColorDown(kRed); }, { 2 }, {} },
        { "RightHandleColorDownTo", [](Styler& s) { s.SetRightHandleColorDownTo(kRed); }, { 2 }, {} },
        { "FloatingWindowBorderColor", [](Styler& s) { s.SetFloatingWindowBorderColor(kRed); }, { 2 }, {} },
        { "FloatingWindowBorderWidth", [](Styler& s) { s.SetFloatingWindowBorderWidth(5); }, { 2 }, {} },
        { "UseBevel", [](Styler& s) { s.SetUseBevel(true); }, { 2 }, {} },
        { "Bevel", [](Styler& s) { s.SetBevel(TBevelCut::bvRaised); }, { 2 }, {} },
        { "Show3D", [](Styler& s) { s.SetShow3D(false); }, { 2 }, {} },
        { "ShowShadow", [](Styler& s) { s.SetShowShadow(false); }, { 2 }, {} },
        { "UpdateStyle", [](Styler& s) { s.UpdateStyle(); }, { 2 }, { 2 } },
        { "DragGripStyle", [](Styler& s) { s.SetDragGripStyle(TDragGripStyle::dsNone); }, { 5 }, {} },
        { "DizMenuStyler (nil as it was)", [](Styler& s) { s.SetDizMenuStyler(nullptr); }, { 6 }, { 6 } },
        { "SysButtonColor", [](Styler& s) { s.SetSysButtonColor(kRed); }, { 11 }, {} },
        { "DragGripImage", [](Styler& s) { s.SetDragGripImage(SmallBitmap()); }, {}, {} },
        { "SystemFont", [](Styler& s) { s.SetSystemFont(false); }, {}, {} },
        { "FormBorderColor", [](Styler& s) { s.SetFormBorderColor(kRed); }, {}, {} },
        { "AutoThemeAdapt", [](Styler& s) { s.SetAutoThemeAdapt(true); }, {}, {} },
        { "AppColor.TextColor", [](Styler& s) { s.AppColor().SetTextColor(kRed); }, {}, {} },
        { "ButtonAppearance.Color", [](Styler& s) { s.ButtonAppearance().SetColor(kRed); }, {}, {} },
        { "Color.Color", [](Styler& s) { s.Color().SetColor(kRed); }, { 2 }, { 2 } },
        { "Color.Mirror.ColorMirror", [](Styler& s) { s.Color().Mirror().SetColorMirror(kRed); }, { 2 }, {} },
        { "ColorHot.ColorTo", [](Styler& s) { s.ColorHot().SetColorTo(kRed); }, { 2 }, { 2 } },
        { "ColorHot.Mirror.Color", [](Styler& s) { s.ColorHot().Mirror().SetColor(kRed); }, { 2 }, {} },
        { "DockColor.Steps", [](Styler& s) { s.DockColor().SetSteps(8); }, { 2 }, { 2 } },
        { "CaptionAppearance.CaptionColor", [](Styler& s) { s.CaptionAppearance().SetCaptionColor(kRed); },
            { 2 }, {} },
        { "ContainerAppearance.Line3D", [](Styler& s) { s.ContainerAppearance().SetLine3D(false); }, { 4 },
            {} },
        { "ContainerAppearance (copy of two changes)",
            [&](Styler& s) { s.SetContainerAppearance(container); }, { 4, 4 }, {} },
        { "GlowButtonAppearance.Color", [](Styler& s) { s.GlowButtonAppearance().SetColor(kRed); }, { 7 },
            {} },
        { "CompactGlowButtonAppearance.ColorHot",
            [](Styler& s) { s.CompactGlowButtonAppearance().SetColorHot(kRed); }, { 7 }, {} },
        { "TabAppearance.ColorHot", [](Styler& s) { s.TabAppearance().SetColorHot(kRed); }, { 10 }, {} },
        { "TabAppearance.BackGround.Color", [](Styler& s) { s.TabAppearance().BackGround().SetColor(kRed); },
            { 10 }, { 10 } },
        { "TabAppearance (silent copy)", [&](Styler& s) { s.SetTabAppearance(tab); }, {}, {} },
        { "PageAppearance.Color", [](Styler& s) { s.PageAppearance().SetColor(kRed); }, { 10 }, {} },
        { "GroupAppearance.TextColor", [](Styler& s) { s.GroupAppearance().SetTextColor(kRed); }, { 10 },
            {} },
        { "GroupAppearance.ToolBarAppearance.Color.Color",
            [](Styler& s) { s.GroupAppearance().ToolBarAppearance().Color().SetColor(kRed); }, { 10 },
            { 10 } },
        { "PagerCaption.TextColor", [](Styler& s) { s.PagerCaption().SetTextColor(kRed); }, { 11 }, {} },
        { "QATAppearance.Color", [](Styler& s) { s.QATAppearance().SetColor(kRed); }, { 12 }, {} },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Each row gets a fresh styler, since a value stored by an earlier row could make a write
        // look like a repeat. The panel is declared after the styler and so is destroyed before
        // it.
        Styler styler(nullptr);
        RecordingDockPanel panel("Panel");
        // The list isn't cleared after this call, so the first comparison also proves that
        // attaching a panel sends no code of its own.
        panel.SetToolBarStyler(&styler);
        k.write(styler);
        EXPECT_EQ(panel.codes, k.first);
        // Without this the second comparison would still see the codes of the first write.
        panel.codes.clear();
        k.write(styler);
        EXPECT_EQ(panel.codes, k.second);
    }
}

TEST(ToolBarStyler, InitialValues)
{
    Styler s(nullptr);
    EXPECT_EQ(s.BorderColor(), clNone);
    EXPECT_EQ(s.RightHandleColor(), 0x9E9E9Eu);
    EXPECT_EQ(s.RightHandleColorTo(), 0u);
    EXPECT_EQ(s.RightHandleColorHot(), 0xD2BDB6u);
    EXPECT_EQ(s.RightHandleColorDown(), 0x76C1FFu);
    EXPECT_EQ(s.RightHandleColorDownTo(), 0x2DA0FFu);
    EXPECT_EQ(s.FloatingWindowBorderColor(), 0x6D6D6Du);
    EXPECT_EQ(s.FloatingWindowBorderWidth(), 2);
    EXPECT_EQ(s.FormBorderColor(), 0x808080u);
    EXPECT_TRUE(s.BackGroundTransparent());
    EXPECT_TRUE(s.RoundEdges());
    EXPECT_TRUE(s.Show3D());
    EXPECT_TRUE(s.ShowShadow());
    EXPECT_FALSE(s.Transparent());
    EXPECT_FALSE(s.QatSharpCurve());
    // The hot gradient starts empty, with clNone in both colours, whereas the normal gradient
    // starts with white.
    EXPECT_EQ(s.ColorHot().Color(), clNone);
    EXPECT_EQ(s.ColorHot().ColorTo(), clNone);
    EXPECT_EQ(s.Color().Color(), 0xFFFFFFu);
    // With no external menu styler set, DizMenuStyler() is null and CurrentDizMenuStyler() returns
    // the internal one. Callers that need a usable object should ask for the current one.
    EXPECT_EQ(s.CurrentDizMenuStyler(), s.InternalDizMenuStyler());
    EXPECT_EQ(s.InternalDizMenuStyler()->Name(), "InternalMenuStyler");
    // The styler is the owner of its internal menu styler, which ties the lifetime of the two
    // together.
    EXPECT_EQ(s.InternalDizMenuStyler()->Owner(), &s);
    EXPECT_EQ(s.DizMenuStyler(), nullptr);
}

TEST(ToolBarStyler, FreshFontsAndTheSystemFontSwitch)
{
    Styler s(nullptr);
    // The caption font takes the system font's name but keeps the size of a plain TFont, while
    // Font is set to 9. Reading the size from a fresh TFont keeps a fixed number out of the test.
    const int defaultSize = TFont().Size();
    EXPECT_EQ(s.Font().Name(), "Segoe UI");
    EXPECT_EQ(s.Font().Size(), 9);
    EXPECT_EQ(s.CaptionFont().Name(), "Segoe UI");
    EXPECT_EQ(s.CaptionFont().Size(), defaultSize);

    TFont big;
    big.SetName("Arial");
    big.SetSize(14);
    big.SetStyle({ TFontStyle::fsBold });
    s.SetFont(big);
    s.SetCaptionFont(big);
    RecordingDockPanel panel("Panel");
    // The panel joins after the two font setters, which do send codes. The empty list at the end
    // therefore speaks for the system font switch alone.
    panel.SetToolBarStyler(&s);
    s.SetSystemFont(false);
    EXPECT_EQ(s.Font().Name(), "Arial");
    // Font gets its name and size back, 14 becoming 9, but stays bold. CaptionFont gets only the
    // name back and keeps its size of 14.
    s.SetSystemFont(true);
    EXPECT_EQ(s.Font().Name(), "Segoe UI");
    EXPECT_EQ(s.Font().Size(), 9);
    EXPECT_TRUE(s.Font().Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(s.CaptionFont().Name(), "Segoe UI");
    EXPECT_EQ(s.CaptionFont().Size(), 14);
    EXPECT_TRUE(panel.codes.empty());
}

TEST(ToolBarStyler, RegistryKeepsDuplicatesAndNamelessControls)
{
    Styler s(nullptr);
    RecordingDockPanel twice("Twice");
    RecordingToolBar nameless("");
    s.AddControl(&twice);
    s.AddControl(&twice);
    s.AddControl(&nameless);
    s.AddControl(nullptr);
    // Two entries for the same panel and one for the nameless bar make 3. The null pointer was
    // ignored.
    EXPECT_EQ(s.ControlCount(), 3);
    s.UpdateStyle();
    // Codes go out per entry, not per control, so a control registered twice is told twice.
    EXPECT_EQ(twice.codes, (Codes { 2, 2 }));
    EXPECT_EQ(nameless.codes, (Codes { 2 }));

    // One call removes one entry. The remaining one still receives the 5 below, but only once.
    s.RemoveControl(&twice);
    EXPECT_EQ(s.ControlCount(), 2);
    s.SetDragGripStyle(TDragGripStyle::dsNone);
    EXPECT_EQ(twice.codes, (Codes { 2, 2, 5 }));
    s.RemoveControl(&twice);
    s.RemoveControl(&twice); // absent: nothing
    EXPECT_EQ(s.ControlCount(), 1);
}

TEST(ToolBarStyler, ADestroyedControlLeavesTheRegistry)
{
    Styler s(nullptr);
    RecordingDockPanel stays("Stays");
    s.AddControl(&stays);
    {
        // The inner block destroys the pager while the styler lives on. Both of its entries must
        // go, taking the count from 3 to 1, because UpdateStyle would otherwise call through a
        // dangling pointer. RemoveControl, by contrast, takes out a single entry per call.
        RecordingPager gone("Gone");
        s.AddControl(&gone);
        s.AddControl(&gone);
        EXPECT_EQ(s.ControlCount(), 3);
    }
    EXPECT_EQ(s.ControlCount(), 1); // every entry of the destroyed control
    EXPECT_NO_THROW(s.UpdateStyle());
    EXPECT_EQ(stays.codes, (Codes { 2 }));
}

TEST(ToolBarStyler, CodesInsideTheUpdateBracketAreDroppedForGood)
{
    Styler s(nullptr);
    RecordingDockPanel panel("Panel");
    s.AddControl(&panel);
    // An unmatched EndUpdate must not take the count below 0, or the BeginUpdate calls that follow
    // would start from the wrong depth.
    s.EndUpdate();
    EXPECT_EQ(s.UpdateCount(), 0);
    s.BeginUpdate();
    // The bracket nests. After two BeginUpdate calls the first EndUpdate leaves the count at 1, so
    // the UpdateStyle after it is still dropped.
    s.BeginUpdate();
    s.SetBorderColor(kRed);
    s.EndUpdate();
    s.UpdateStyle();
    EXPECT_EQ(s.UpdateCount(), 1);
    // Reaching 0 doesn't replay anything: the codes of the colour change and of UpdateStyle are
    // lost, though the colour itself is stored.
    s.EndUpdate();
    EXPECT_TRUE(panel.codes.empty());
    EXPECT_EQ(s.UpdateCount(), 0);
    s.SetBorderColor(kRed); // already stored inside the bracket
    EXPECT_TRUE(panel.codes.empty());
    // Repeating the colour is silent, so an explicit UpdateStyle after the bracket is what brings
    // the controls up to date.
    s.UpdateStyle();
    EXPECT_EQ(panel.codes, (Codes { 2 }));
}

TEST(ToolBarStyler, NoCodesWhileLoading)
{
    Styler s(nullptr);
    RecordingDockPanel panel("Panel");
    s.AddControl(&panel);
    // Loading suppresses codes in the same way as the update bracket, and EndLoading doesn't send
    // them afterwards.
    s.BeginLoading();
    s.UpdateStyle();
    s.EndLoading();
    EXPECT_TRUE(panel.codes.empty());
}

TEST(ToolBarStyler, OneFailingControlDoesNotStopTheOthers)
{
    Styler s(nullptr);
    // One log shared by all three doubles makes the order across controls visible, which separate
    // lists couldn't show.
    StylerLog log;
    RecordingDockPanel first("First", &log);
    RecordingToolBar failing("Failing", &log);
    RecordingPager last("Last", &log);
    failing.throwOn = 2;
    s.AddControl(&first);
    s.AddControl(&failing);
    s.AddControl(&last);
    EXPECT_NO_THROW(s.UpdateStyle());
    // The failing bar logs its code before it throws, and Last still gets its own. The exception
    // is caught for each control and doesn't reach the caller of UpdateStyle.
    EXPECT_EQ(log, (StylerLog { "First:2", "Failing:2", "Last:2" }));

    // A handler that shortens the list: the entries past the new end are skipped, not fatal.
    log.clear();
    // Both removals happen while the codes are being sent, so the list shrinks from 3 entries to 1
    // under the running loop. The loop can't rely on a count taken at its start.
    first.onCode = [&](int) { s.RemoveControl(&failing), s.RemoveControl(&last); };
    EXPECT_NO_THROW(s.UpdateStyle());
    EXPECT_EQ(log, (StylerLog { "First:2" }));
}

TEST(ToolBarStyler, ACompactToolBarsWindowGetsTheCodeFirst)
{
    Styler s(nullptr);
    StylerLog log;
    RecordingToolBar window("Window", &log);
    RecordingToolBar bar("Bar", &log);
    // The window is never registered with the styler, so a code can reach it only through the bar.
    bar.compactWindow = &window;
    s.AddControl(&bar);
    s.UpdateStyle();
    EXPECT_EQ(log, (StylerLog { "Bar:2" })); // not compact: the window is left alone
    log.clear();
    bar.compact = true;
    s.SetDragGripStyle(TDragGripStyle::dsFlatDots);
    // Once the bar is compact, its window receives the same code, and before the bar does.
    EXPECT_EQ(log, (StylerLog { "Window:5", "Bar:5" }));
}

struct PagerCase {
    TKelStyle style;
    // Glass state of the pager before the call. It matters for tsCustom, which leaves the glass as
    // it finds it.
    bool glassBefore;
    bool composition;
    // The complete list of calls expected on the pager, in order, so an extra or repeated call
    // fails the comparison too.
    std::vector<std::string> ops;
};

TEST(ToolBarStyler, ApplyStyleToPagersPerStyleGroup)
{
    using K = TKelStyle;
    // The shaded value is 1 only when the pager ends up with glass and composition is on. The
    // tsCustom rows don't set glass, so the earlier state decides: true gives shaded=1 and false
    // gives shaded=0. Office 2010 turns glass on, which gives 1 for Blue and 0 for Silver, whose
    // row has no composition. The Windows and Office 2007 and 2016 rows turn glass off, so they
    // end at 0 even with composition on. Reload and update come last, after the flags are set.
    const std::vector<PagerCase> cases {
        { K::tsCustom, true, true, { "shaded=1", "reload", "update" } },
        { K::tsCustom, false, true, { "shaded=0", "reload", "update" } },
        { K::tsWindows7, true, true, { "glass=0", "scenic=1", "shaded=0", "reload", "update" } },
        { K::tsWindows8, true, true, { "glass=0", "scenic=1", "shaded=0", "reload", "update" } },
        { K::tsOffice2010Blue, false, true, { "glass=1", "scenic=1", "shaded=1", "reload", "update" } },
        { K::tsOffice2010Silver, false, false, { "glass=1", "scenic=1", "shaded=0", "reload", "update" } },
        { K::tsOffice2010Black, false, true, { "glass=1", "scenic=1", "shaded=1", "reload", "update" } },
        { K::tsOffice2007Luna, true, true, { "glass=0", "scenic=0", "shaded=0", "reload", "update" } },
        { K::tsOffice2016White, true, true, { "glass=0", "scenic=0", "shaded=0", "reload", "update" } },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.style));
        Styler s(nullptr);
        RecordingDockPanel panel("Panel");
        RecordingPager pager("Pager");
        pager.glass = k.glassBefore;
        pager.composition = k.composition;
        s.AddControl(&panel);
        s.AddControl(&pager);
        // The second registration must not double the work: the expected lists hold a single pass,
        // unlike UpdateStyle, which calls a control once per entry.
        s.AddControl(&pager);
        s.ApplyStyleToPagers(k.style);
        EXPECT_EQ(pager.ops, k.ops);
        EXPECT_EQ(s.NewKelStyle(), k.style);
        // The styles go to pagers through their own calls, so the dock panel sees no code.
        EXPECT_TRUE(panel.codes.empty());
    }
}

TEST(ToolBarStyler, ApplyStyleToPagersWhileLoadingOnlyStores)
{
    Styler s(nullptr);
    RecordingPager pager("Pager");
    s.AddControl(&pager);
    // KelStyle and NewKelStyle are separate values. During loading the requested style is recorded
    // in NewKelStyle, while KelStyle and the pagers are left alone.
    const TKelStyle before = s.KelStyle();
    s.BeginLoading();
    s.ApplyStyleToPagers(TKelStyle::tsWindows7);
    s.EndLoading();
    EXPECT_TRUE(pager.ops.empty());
    EXPECT_EQ(s.NewKelStyle(), TKelStyle::tsWindows7);
    EXPECT_EQ(s.KelStyle(), before);
}

TEST(ToolBarStyler, FirstPagerIsTheFirstRegisteredOne)
{
    Styler s(nullptr);
    RecordingToolBar bar("Bar");
    RecordingPager one("One");
    RecordingPager two("Two");
    EXPECT_EQ(s.GetFirstPager(), nullptr);
    s.AddControl(&bar);
    // Registering "Two" ahead of "One" shows that the order of registration decides. The toolbar
    // in front of both is passed over because it isn't a pager.
    s.AddControl(&two);
    s.AddControl(&one);
    EXPECT_EQ(s.GetFirstPager(), &two);
}

TEST(ToolBarStyler, DestructionDetachesDockPanelsAndPagersNotToolBars)
{
    // The log is declared first so that it outlives the controls, which may still write to it
    // while they are destroyed.
    StylerLog log;
    RecordingDockPanel panel("Panel", &log);
    RecordingDockPanel panel2("Panel2", &log);
    RecordingToolBar bar("Bar", &log);
    RecordingPager pager("Pager", &log);
    RecordingPager elsewhere("Elsewhere", &log);
    RecordingDockPanel dying("Dying", &log);
    Styler other(nullptr);
    {
        // The styler lives in an inner block, so it dies while its controls are still there to be
        // examined.
        Styler s(nullptr);
        panel.SetToolBarStyler(&s);
        bar.SetToolBarStyler(&s);
        panel2.SetToolBarStyler(&s);
        pager.SetToolBarStyler(&s);
        s.AddControl(&pager); // twice: detached once, the second entry leaves with it
        elsewhere.SetToolBarStyler(&other);
        s.AddControl(&elsewhere); // registered here but painting with another styler
        dying.SetToolBarStyler(&s);
        dying.StartDying(); // its own destruction detaches it
    }
    EXPECT_EQ(panel.styler, nullptr);
    EXPECT_EQ(panel2.styler, nullptr);
    EXPECT_EQ(pager.styler, nullptr);
    // The bar loses its styler too, but by another route: its log line is "Bar:styler gone" and
    // never "Bar:detached".
    EXPECT_EQ(bar.styler, nullptr);
    EXPECT_EQ(elsewhere.styler, &other);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Dying:detached"), 0);
    const StylerLog detached { "Panel:detached", "Panel2:detached", "Pager:detached" };
    // The detachments come before anything else in the log and follow the order of registration,
    // with the bar left out and the doubly registered pager listed once.
    EXPECT_EQ(StylerLog(log.begin(), log.begin() + 3), detached);
    EXPECT_NE(std::find(log.begin(), log.end(), "Bar:styler gone"), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), "Bar:detached"), 0);
    // A sent code ends its log line with a digit, as in "Bar:2". Testing the last character keeps
    // "Panel2:detached" from being counted, and a total of 0 means that destruction sends no
    // codes.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                  [](const std::string& l) { return l.find(':') != l.npos && isdigit(l.back()); }),
        0);
}

TEST(ToolBarStyler, MenuStylerSelection)
{
    Styler s(nullptr);
    RecordingToolBar bar("Bar");
    s.AddControl(&bar);
    TDizMenuStyler external(nullptr);
    // Taken from an untouched menu styler, this is the name that must come back after the font has
    // been changed.
    const std::string menuFont = external.RootItem().Font().Name();
    external.RootItem().Font().SetName("Courier Odd");
    s.SetDizMenuStyler(&external);
    EXPECT_EQ(s.CurrentDizMenuStyler(), &external);
    EXPECT_EQ(external.RootItem().Font().Name(), menuFont); // the root item took the system font again
    s.SetDizMenuStyler(&external);
    // Setting the same menu styler again isn't filtered out, so its code 6 is sent for both calls.
    EXPECT_EQ(bar.codes, (Codes { 6, 6 }));

    // With the root item's own switch off, the styler leaves its font alone, so the odd name
    // survives being set once more.
    external.RootItem().SetUseSystemFont(false);
    external.RootItem().Font().SetName("Courier Odd");
    s.SetDizMenuStyler(&external);
    EXPECT_EQ(external.RootItem().Font().Name(), "Courier Odd");

    s.SetDizMenuStyler(nullptr);
    EXPECT_EQ(s.CurrentDizMenuStyler(), s.InternalDizMenuStyler());
}

TEST(ToolBarStyler, AnExternalMenuStylerFreedElsewhereFallsBackToTheInternalOne)
{
    Styler s(nullptr);
    RecordingDockPanel panel("Panel");
    s.AddControl(&panel);
    // The menu styler is created on the heap so that it can be freed while the toolbar styler
    // still uses it.
    auto* external = new TDizMenuStyler(nullptr);
    s.SetDizMenuStyler(external);
    // This drops the 6 sent when the external styler was set, so the 6 expected below can only
    // come from the fallback.
    panel.codes.clear();
    Free(external);
    EXPECT_EQ(s.DizMenuStyler(), nullptr);
    EXPECT_EQ(s.CurrentDizMenuStyler(), s.InternalDizMenuStyler());
    EXPECT_EQ(panel.codes, (Codes { 6 }));
    // Freeing the menu styler must clear only that reference and leave the list of controls as it
    // was.
    EXPECT_EQ(s.ControlCount(), 1);
}

TEST(ToolBarStyler, AssignCopiesItsPartAndRefusesOtherClasses)
{
    Styler source(nullptr);
    source.SetFormBorderColor(kRed);
    // BorderColor, the tab colour and SysButtonColor are set here to prove the opposite of the
    // rest: Assign doesn't carry them over.
    source.SetBorderColor(kRed);
    source.SetDragGripStyle(TDragGripStyle::dsNone);
    source.SetShow3D(false);
    source.Color().Mirror().SetColorTo(kRed);
    source.CaptionAppearance().SetCaptionColor(kRed);
    source.ButtonAppearance().SetColorHot(kRed);
    source.TabAppearance().SetColorHot(kRed);
    source.SetSysButtonColor(kRed);

    Styler s(nullptr);
    RecordingDockPanel panel("Panel");
    s.AddControl(&panel);
    s.Assign(&source);
    EXPECT_EQ(s.FormBorderColor(), kRed);
    EXPECT_EQ(s.BorderColor(), clNone);
    EXPECT_EQ(s.DragGripStyle(), TDragGripStyle::dsNone);
    EXPECT_FALSE(s.Show3D());
    EXPECT_EQ(s.Color().Mirror().ColorTo(), kRed);
    EXPECT_EQ(s.CaptionAppearance().CaptionColor(), kRed);
    EXPECT_EQ(s.ButtonAppearance().ColorHot(), kRed);
    EXPECT_NE(s.TabAppearance().ColorHot(), kRed);
    EXPECT_EQ(s.SysButtonColor(), 0u);
    // DragGripStyle sends 5 and Show3D sends 2, so the order of the list also fixes the order of
    // the two copies.
    EXPECT_EQ(panel.codes, (Codes { 5, 2 })); // the grip and Show3D writers; the copies are silent

    // The menu styler in use copies the source's external one.
    TDizMenuStyler external(nullptr);
    external.SetUseSystemFont(false);
    source.SetDizMenuStyler(&external);
    // The flag has to start as true, or the false found after Assign would prove nothing about the
    // copy.
    ASSERT_TRUE(s.InternalDizMenuStyler()->UseSystemFont());
    // The settings of the source's external menu styler are copied into the internal one that s is
    // using. The pointer isn't taken over, so DizMenuStyler() stays null and s doesn't depend on
    // the lifetime of external.
    s.Assign(&source);
    EXPECT_FALSE(s.InternalDizMenuStyler()->UseSystemFont());
    EXPECT_EQ(s.DizMenuStyler(), nullptr);

    TTabAppearance stranger;
    EXPECT_THROW(s.Assign(&stranger), EConvertError);
    // A menu styler is refused as well, even though Assign reads one from a toolbar styler source.
    EXPECT_THROW(s.Assign(&external), EConvertError);
}

} // namespace
