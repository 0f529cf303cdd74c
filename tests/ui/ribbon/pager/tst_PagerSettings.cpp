// The pager's settings objects (tab settings, tab scroller, caption band, hints) and its tab
// groups: what each writer notifies and what Assign copies.

#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"

#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/classes/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts notifications. The handler holds a pointer to this object, so a Counter must not be
// copied or moved once Event has been handed out.
struct Counter {
    int n = 0;
    plat::TNotifyEvent Event()
    {
        return [this](plat::TObject*) { ++n; };
    }
};

// One row for each property. Pointers to member functions fit into the std::function fields, with
// the settings object as first argument, so a single loop can drive every writer and its reader.
struct WriterCase {
    const char* name;
    std::function<void(TZADTabSettings&, int)> write;
    std::function<int(const TZADTabSettings&)> read;
    int initial;
};

} // namespace

TEST(TabSettings, EachWriterNotifiesOnlyForANewValue)
{
    const std::vector<WriterCase> cases {
        { "LeftMargin", &TZADTabSettings::SetLeftMargin, &TZADTabSettings::LeftMargin, 4 },
        { "RightMargin", &TZADTabSettings::SetRightMargin, &TZADTabSettings::RightMargin, 4 },
        { "Height", &TZADTabSettings::SetHeight, &TZADTabSettings::Height, 26 },
        { "StartMargin", &TZADTabSettings::SetStartMargin, &TZADTabSettings::StartMargin, 60 },
        { "EndMargin", &TZADTabSettings::SetEndMargin, &TZADTabSettings::EndMargin, 0 },
        { "Spacing", &TZADTabSettings::SetSpacing, &TZADTabSettings::Spacing, 4 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Settings and counter are new for each row, so the counts 0 and 1 belong to this writer
        // alone.
        TZADTabSettings s;
        Counter c;
        s.OnChange = c.Event();
        EXPECT_EQ(k.read(s), k.initial);
        // Writing the current value must stay silent; the write of initial + 7 then has to notify
        // exactly once. For LeftMargin that is 4 again, then 11.
        k.write(s, k.initial);
        EXPECT_EQ(c.n, 0);
        k.write(s, k.initial + 7);
        EXPECT_EQ(c.n, 1);
        EXPECT_EQ(k.read(s), k.initial + 7);
    }
    TZADTabSettings s;
    EXPECT_EQ(s.MinSpacing(), 3);
    EXPECT_EQ(s.MinMargin(), 3);
}

// All six source values differ from the defaults, yet only five notifications arrive: one for each
// copied property. Spacing is left out, so the target keeps its 4 and not the 9.
TEST(TabSettings, AssignCopiesAllButSpacingAndRefusesOtherClasses)
{
    TZADTabSettings from;
    from.SetLeftMargin(1);
    from.SetRightMargin(2);
    from.SetHeight(30);
    from.SetStartMargin(10);
    from.SetEndMargin(5);
    from.SetSpacing(9);
    TZADTabSettings to;
    Counter c;
    to.OnChange = c.Event();
    to.Assign(&from);
    EXPECT_EQ(to.LeftMargin(), 1);
    EXPECT_EQ(to.RightMargin(), 2);
    EXPECT_EQ(to.Height(), 30);
    EXPECT_EQ(to.StartMargin(), 10);
    EXPECT_EQ(to.EndMargin(), 5);
    EXPECT_EQ(to.Spacing(), 4);
    EXPECT_EQ(c.n, 5);
    // Any settings object of another class will do here; the assignment is refused with an
    // exception and not ignored.
    TPagerHints other;
    EXPECT_THROW(to.Assign(&other), plat::EConvertError);
}

// The glass setting is shared by the whole process, so a change made through pager a is seen by
// pager b and the other way round. The guard restores it for the tests that follow.
TEST(TabSettings, GlassIsOneSwitchForEveryPager)
{
    TRibbonSettingsGuard settings;
    // Sets a known start before the pagers exist, so that the first SetGlass(false) really is an
    // unchanged write.
    SetGlassTabsFlag(false);
    pagertest::Ribbon a;
    pagertest::Ribbon b;
    Counter c;
    a.pager->TabSettings().OnGlassChange = c.Event();
    a.pager->TabSettings().SetGlass(false); // unchanged: nothing
    EXPECT_EQ(c.n, 0);
    a.pager->TabSettings().SetGlass(true);
    EXPECT_EQ(c.n, 1);
    EXPECT_TRUE(b.pager->TabSettings().Glass());
    EXPECT_TRUE(b.pager->TabGlass());
    b.pager->SetTabGlass(false);
    EXPECT_FALSE(a.pager->TabSettings().Glass());
    EXPECT_FALSE(a.pager->UseGlassTabs(false)); // no glass mode here
}

TEST(TabScroller, RangeRulesAndUnclampedPosition)
{
    TZADTabScroller s;
    EXPECT_FALSE(s.CanGoBack());
    EXPECT_FALSE(s.CanGoForward());
    // The maximum goes first because a minimum above the current maximum is ignored, as the
    // SetMin(6) below shows.
    s.SetMax(5);
    s.SetMin(2);
    s.SetMax(1); // below the minimum: ignored
    EXPECT_EQ(s.Max(), 5);
    s.SetMin(6); // above the maximum: ignored
    EXPECT_EQ(s.Min(), 2);
    // 3 lies strictly between 2 and 5, so there is room to move both ways.
    s.SetPosition(3);
    EXPECT_TRUE(s.CanGoBack());
    EXPECT_TRUE(s.CanGoForward());
    // Only the range ends are guarded. With 9 stored above the maximum of 5, going forward is
    // refused and going back is still possible.
    s.SetPosition(9); // out of range: stored as given
    EXPECT_EQ(s.Position(), 9);
    EXPECT_FALSE(s.CanGoForward());
    EXPECT_TRUE(s.CanGoBack());
}

TEST(PageCaption, HeightNotifiesEvenUnchangedTheOthersOnlyOnChange)
{
    TDizPageCaption cap;
    EXPECT_EQ(cap.Height(), 26);
    EXPECT_EQ(cap.Indent(), 100);
    EXPECT_EQ(cap.MinWidth(), 100);
    EXPECT_TRUE(cap.Visible());
    Counter c;
    cap.OnChange = c.Event();
    // The height writer has no check for an equal value, so writing the default 26 still counts as
    // one. The caption, visibility and indent writes after it compare first and stay silent.
    cap.SetHeight(26);
    EXPECT_EQ(c.n, 1);
    cap.SetCaption("");
    cap.SetVisible(true);
    cap.SetIndent(100);
    cap.SetRightIndent(40); // the pager's own value: never notifies
    EXPECT_EQ(c.n, 1);
    // Two real changes, to the title and the minimum width, take the count from 1 to 3.
    cap.SetCaption("Title");
    cap.SetMinWidth(50);
    EXPECT_EQ(c.n, 3);
}

// Height is copied, yet it adds no notification even though its writer always sends one, so Assign
// does not go through that writer. Caption is copied silently too. The indent changes from 100 to
// 7 and gives the single notification; the wide caption and the right indent are not copied.
TEST(PageCaption, AssignNotifiesOnlyForVisibleIndentAndMinWidth)
{
    TDizPageCaption from;
    from.SetCaption("From");
    from.SetHeight(40);
    from.SetIndent(7);
    from.SetWideCaption("wide");
    from.SetRightIndent(33);
    TDizPageCaption to;
    Counter c;
    to.OnChange = c.Event();
    to.Assign(&from);
    EXPECT_EQ(to.Caption(), "From");
    EXPECT_EQ(to.Height(), 40);
    EXPECT_EQ(to.Indent(), 7);
    EXPECT_EQ(to.WideCaption(), "");
    EXPECT_EQ(to.RightIndent(), 0);
    EXPECT_EQ(c.n, 1); // Indent alone differed among the notifying ones
    TZADTabSettings other;
    EXPECT_THROW(to.Assign(&other), plat::EConvertError);
}

TEST(PagerHints, TextsWritersAndAssign)
{
    TPagerHints h;
    EXPECT_EQ(h.HelpBtnHint(), "Help");
    EXPECT_EQ(h.MDICloseBtnHint(), "Close");
    EXPECT_EQ(h.MDIMaximizeBtnHint(), "Maximize");
    EXPECT_EQ(h.MDIMinimizeBtnHint(), "Minimize");
    Counter c;
    h.OnChange = c.Event();
    h.SetHelpBtnHint("Help");
    EXPECT_EQ(c.n, 0);
    h.SetHelpBtnHint("Assist");
    EXPECT_EQ(c.n, 1);
    TPagerHints from;
    from.SetMDICloseBtnHint("Shut");
    // Copies all the texts, not just the changed one: the source still has the default "Help",
    // which replaces "Assist" here.
    h.Assign(&from);
    EXPECT_EQ(h.MDICloseBtnHint(), "Shut");
    EXPECT_EQ(h.HelpBtnHint(), "Help");
    EXPECT_EQ(c.n, 1); // Assign notifies nothing
    TZADTabSettings other;
    // Unlike the tab settings and the caption band, the hints do not throw for an object of
    // another class.
    EXPECT_NO_THROW(h.Assign(&other)); // ignored
}

TEST(TabGroups, AddedItemNotifiesForItsMinusOneValues)
{
    TTabGroups groups(nullptr);
    Counter c;
    // Set before Add, so the notifications sent while the item is being initialised are counted as
    // well.
    groups.OnChange = c.Event();
    TTabGroupItem* g = groups.Add();
    EXPECT_EQ(c.n, 3); // ImageIndex, TabIndexStart, TabIndexEnd; the empty caption is no change
    EXPECT_EQ(g->ImageIndex(), -1);
    EXPECT_EQ(g->TabIndexStart(), -1);
    EXPECT_EQ(g->TabIndexEnd(), -1);
    EXPECT_TRUE(g->DefaultAppearance());
    EXPECT_EQ(g->CaptionAlignment(), plat::TAlignment::taLeftJustify);
    g->Tag = 7; // a plain field: nothing
    EXPECT_EQ(c.n, 3);
    g->SetTabIndexEnd(-1);
    EXPECT_EQ(c.n, 3);
    // The appearance is an object of its own inside the item; its changes are passed on through
    // the item to the collection's OnChange.
    g->GroupAppearance().SetBorderColor(0x123456);
    EXPECT_EQ(c.n, 4); // its appearance reaches the pager too
    // Removing an item notifies once. The item is freed with it, so g must not be used after this
    // line.
    groups.Delete(0);
    EXPECT_EQ(c.n, 5);
}

// The source differs from a new item in every property set here, so whatever still has its default
// in the target was not copied: alignment, the default appearance switch, the group's colours and
// the wide caption.
TEST(TabGroups, AssignCopiesCaptionImageRangeTagAndObjectOnly)
{
    TTabGroups groups(nullptr);
    TTabGroupItem* from = groups.Add();
    from->SetCaption("Tools");
    from->SetImageIndex(2);
    from->SetTabIndexStart(1);
    from->SetTabIndexEnd(3);
    from->SetCaptionAlignment(plat::TAlignment::taCenter);
    from->SetDefaultAppearance(false);
    from->GroupAppearance().SetColor(0x00FF00);
    from->SetWideCaption("wide");
    from->Tag = 9;
    plat::TObject marker;
    // Object is copied as a plain pointer, so both items refer to the same marker.
    from->Object = &marker;
    TTabGroupItem* to = groups.Add();
    to->Assign(from);
    EXPECT_EQ(to->Caption(), "Tools");
    EXPECT_EQ(to->ImageIndex(), 2);
    EXPECT_EQ(to->TabIndexStart(), 1);
    EXPECT_EQ(to->TabIndexEnd(), 3);
    EXPECT_EQ(to->Tag, 9);
    EXPECT_EQ(to->Object, &marker);
    EXPECT_EQ(to->CaptionAlignment(), plat::TAlignment::taLeftJustify);
    EXPECT_TRUE(to->DefaultAppearance());
    EXPECT_NE(to->GroupAppearance().Color(), 0x00FF00u);
    EXPECT_EQ(to->WideCaption(), "");
    TPagerHints other;
    EXPECT_THROW(to->Assign(&other), plat::EConvertError);
}

// SetCustomColor turns the default appearance off and always colours the borders and
// ColorMirrorTo. The other three fill colours come from the styler's group appearance, except in
// the scenic look, where they take the custom colour too.
TEST(TabGroups, CustomColorWithAndWithoutTheScenicLook)
{
    TRibbonSettingsGuard settings;
    for (const bool scenic : { false, true }) {
        SCOPED_TRACE(scenic);
        pagertest::Ribbon r;
        TCustomZuzAdirAdoStyler styler(nullptr);
        // Three different values, so that each expected fill can be traced to the styler property
        // it came from.
        styler.GroupAppearance().SetColor(0x111111);
        styler.GroupAppearance().SetColorTo(0x222222);
        styler.GroupAppearance().SetColorMirror(0x333333);
        r.pager->SetToolBarStyler(&styler);
        SetScenicRibbonFlag(scenic); // after the styler, whose component style sets the look too
        TTabGroupItem* g = r.pager->TabGroups().Add();
        g->SetCustomColor(0x0000FF);
        TGroupAppearance& a = g->GroupAppearance();
        EXPECT_FALSE(g->DefaultAppearance());
        EXPECT_EQ(a.BorderColor(), 0x0000FFu);
        EXPECT_EQ(a.ColorMirrorTo(), 0x0000FFu);
        EXPECT_EQ(a.Color(), scenic ? 0x0000FFu : 0x111111u);
        EXPECT_EQ(a.ColorTo(), scenic ? 0x0000FFu : 0x222222u);
        EXPECT_EQ(a.ColorMirror(), scenic ? 0x0000FFu : 0x333333u);
        EXPECT_EQ(a.TabAppearance().BorderColorSelected(), 0x0000FFu);
        EXPECT_EQ(a.TabAppearance().BorderColorSelectedHot(), 0x0000FFu);
        EXPECT_EQ(a.TabAppearance().BorderColorDown(), 0x0000FFu);
        EXPECT_EQ(a.TabAppearance().BorderColorHot(), 0x0000FFu);
        // The styler is declared after the ribbon and is destroyed before it, so it is detached
        // while both still exist.
        r.pager->SetToolBarStyler(nullptr);
    }
}
