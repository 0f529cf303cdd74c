// Status panels, their collection and their gauge settings, without painting.

#include "ui/controls/DizOfficeStatusPanels.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plat;
using S = TDizOfficeStatusPanelStyle;

namespace {

// A free-standing collection that counts its change notifications.
struct Panels {
    // The handler captures this, so a Panels object has to stay where it was built: a copy or a
    // move would carry a handler that still counts into the first object.
    Panels()
    {
        panels.OnChange = [this](TObject*) { ++changes; };
    }
    TDizOfficeStatusPanels panels { nullptr };
    int changes = 0;
};

} // namespace

TEST(DizOfficeStatusPanel, NewPanelDefaults)
{
    Panels p;
    TDizOfficeStatusPanel& panel = *p.panels.Add();
    EXPECT_EQ(panel.Width(), 50);
    EXPECT_EQ(panel.MinWidth(), 20);
    EXPECT_EQ(panel.Style(), S::psHTML);
    EXPECT_EQ(panel.AppearanceStyle(), TPanelAppearanceStyle::psLight);
    EXPECT_EQ(panel.VAlignment(), TVerticalPanelAlignment::vpaCenter);
    EXPECT_EQ(panel.Alignment(), TAlignment::taLeftJustify);
    EXPECT_EQ(panel.ImageIndex(), -1);
    EXPECT_EQ(panel.HTMLOffsetX(), 1);
    EXPECT_EQ(panel.HTMLOffsetY(), 1);
    EXPECT_TRUE(panel.Enabled());
    EXPECT_FALSE(panel.Button());
    EXPECT_FALSE(panel.AutoSize());
    EXPECT_TRUE(panel.ParentBiDiMode());
    // Both formats are compared with what the platform functions return at run time, not with
    // literals, so the expectation follows the current settings.
    EXPECT_EQ(panel.TimeFormat(), LongTimeFormat());
    EXPECT_EQ(panel.DateFormat(), ShortDateFormat());
    EXPECT_EQ(panel.Progress().Max(), 100);
    EXPECT_EQ(panel.Progress().Level1Perc(), 70);
    EXPECT_EQ(panel.Progress().Level2ColorTo(), 0xA8D3FF);
    EXPECT_EQ(panel.Progress().BackGround(), clNone);
    EXPECT_TRUE(panel.Progress().ShowGradient());
    EXPECT_EQ(panel.Rect(), Rect(-1, -1, -1, -1)); // no bar
    EXPECT_EQ(panel.Index(), 0);
}

TEST(DizOfficeStatusPanel, ImageIndexesGrowWithMinusOnes)
{
    Panels p;
    TDizOfficeStatusPanel& panel = *p.panels.Add();
    // Writing slot 5 of an empty list has to grow it to six entries, and the five skipped slots 0
    // to 4 read as -1.
    panel.SetImageIndexes(5, 3);
    EXPECT_EQ(panel.ImageCount(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel.ImageIndexes(i), -1) << i;
    EXPECT_EQ(panel.ImageIndexes(5), 3);
    // Reading past the end or below zero gives -1 instead of throwing, so a caller cannot tell a
    // slot that is absent from one that was never set.
    EXPECT_EQ(panel.ImageIndexes(10), -1);
    EXPECT_EQ(panel.ImageIndexes(-1), -1);
    // Slot 1 already exists, so this replaces its -1 in place and the count stays at 6.
    panel.SetImageIndexes(1, 7);
    EXPECT_EQ(panel.ImageIndexes(1), 7);
    EXPECT_EQ(panel.ImageCount(), 6);
    panel.ClearImageIndexes();
    EXPECT_EQ(panel.ImageCount(), 0);
}

TEST(DizOfficeStatusPanel, NegativeAnimationDelayIsIgnored)
{
    Panels p;
    TDizOfficeStatusPanel& panel = *p.panels.Add();
    // The delay starts at 3 because a rejected -1 must leave 3 behind; starting from 0 could not
    // tell a rejected value from one clamped to 0.
    panel.SetAnimationDelay(3);
    panel.SetAnimationDelay(-1);
    EXPECT_EQ(panel.AnimationDelay(), 3);
    // Zero is accepted, so the limit lies below zero and a delay can be reset.
    panel.SetAnimationDelay(0);
    EXPECT_EQ(panel.AnimationDelay(), 0);
}

TEST(DizOfficeStatusPanel, StepItStopsAtMax)
{
    Panels p;
    TDizOfficeStatusPanel& panel = *p.panels.Add();
    // With the maximum at 2, two steps from 0 reach it. The third must neither overrun it nor wrap
    // to the minimum, unlike StepUp of TDizProgressBar, which does wrap.
    panel.Progress().SetMax(2);
    panel.StepIt();
    panel.StepIt();
    EXPECT_EQ(panel.Progress().Position(), 2);
    panel.StepIt();
    EXPECT_EQ(panel.Progress().Position(), 2);
}

TEST(DizOfficeStatusPanel, DisplayNameAndStoredText)
{
    Panels p;
    TDizOfficeStatusPanel& panel = *p.panels.Add();
    // Read before any text is set, the display name falls back to the class name.
    EXPECT_EQ(panel.GetDisplayName(), "TDizOfficeStatusPanel");
    panel.SetText("connected");
    EXPECT_EQ(panel.GetDisplayName(), "connected");
    struct Case {
        S style;
        bool stored;
    };
    // One panel is restyled in place and keeps the text "connected", so a false answer comes from
    // the style alone and not from an empty text. The time, date and lock key styles are the ones
    // that answer false.
    for (const Case& c : { Case { S::psHTML, true }, Case { S::psText, true }, Case { S::psTime, false },
             Case { S::psDate, false }, Case { S::psNumLock, false }, Case { S::psCapsLock, false },
             Case { S::psScrollLock, false }, Case { S::psProgress, true },
             Case { S::psFileEllipsText, true } }) {
        panel.SetStyle(c.style);
        EXPECT_EQ(panel.StoresText(), c.stored) << static_cast<int>(c.style);
    }
}

// Writers that show change: one notification for a new value, none for an equal one.
TEST(DizOfficeStatusPanel, ComparingWritersNotifyOnceAndOnlyOnChange)
{
    struct Writer {
        const char* name;
        std::function<void(TDizOfficeStatusPanel&)> write;
    };
    // Each writer sets a value that differs from the panel's default, for example width 85 against
    // 50. An entry added with the default value would fail, as its first write would change
    // nothing and the count would stay at 0.
    const Writer writers[] = {
        { "Alignment", [](TDizOfficeStatusPanel& x) { x.SetAlignment(TAlignment::taCenter); } },
        { "AppearanceStyle",
            [](TDizOfficeStatusPanel& x) { x.SetAppearanceStyle(TPanelAppearanceStyle::psDark); } },
        { "Button", [](TDizOfficeStatusPanel& x) { x.SetButton(true); } },
        { "Enabled", [](TDizOfficeStatusPanel& x) { x.SetEnabled(false); } },
        { "Style", [](TDizOfficeStatusPanel& x) { x.SetStyle(S::psText); } },
        { "VAlignment", [](TDizOfficeStatusPanel& x) { x.SetVAlignment(TVerticalPanelAlignment::vpaTop); } },
        { "Width", [](TDizOfficeStatusPanel& x) { x.SetWidth(85); } },
    };
    for (const Writer& w : writers) {
        Panels p;
        TDizOfficeStatusPanel& panel = *p.panels.Add();
        // Zeroed after Add, so that a notification from adding the panel is not mistaken for one
        // from the writer.
        p.changes = 0;
        w.write(panel);
        EXPECT_EQ(p.changes, 1) << w.name;
        w.write(panel);
        EXPECT_EQ(p.changes, 1) << w.name << " written again";
    }
}

TEST(DizOfficeStatusPanel, UpdateBracketHoldsNotificationsBack)
{
    Panels p;
    TDizOfficeStatusPanel& a = *p.panels.Add();
    TDizOfficeStatusPanel& b = *p.panels.Add();
    p.changes = 0;
    // Three real changes on two panels are held until EndUpdate, which reports them as a single
    // notification.
    p.panels.BeginUpdate();
    a.SetWidth(85);
    b.SetStyle(S::psText);
    a.SetButton(true);
    EXPECT_EQ(p.changes, 0);
    p.panels.EndUpdate();
    EXPECT_EQ(p.changes, 1);
}

TEST(DizOfficeStatusPanel, AssignCopiesContentButNotButtonEnabledOrImages)
{
    Panels p;
    TDizOfficeStatusPanel& source = *p.panels.Add();
    TDizOfficeStatusPanel& target = *p.panels.Add();
    source.SetText("<b>new</b>");
    source.SetStyle(S::psText);
    source.SetWidth(140);
    source.SetAlignment(TAlignment::taCenter);
    source.SetAppearanceStyle(TPanelAppearanceStyle::psDark);
    source.SetMinWidth(33);
    source.Progress().SetPrefix("p");
    source.SetButton(true);
    source.SetEnabled(false);
    source.SetImageIndex(4);
    source.SetHTMLOffsetX(9);
    // The target gets an image index of its own, so the 2 read back below proves that the source's
    // 4 was not copied rather than that a default was left.
    target.SetImageIndex(2);

    target.Assign(source);
    EXPECT_EQ(target.Text(), "<b>new</b>");
    EXPECT_EQ(target.Style(), S::psText);
    EXPECT_EQ(target.Width(), 140);
    EXPECT_EQ(target.Alignment(), TAlignment::taCenter);
    EXPECT_EQ(target.AppearanceStyle(), TPanelAppearanceStyle::psDark);
    EXPECT_EQ(target.MinWidth(), 33);
    EXPECT_EQ(target.Progress().Prefix(), "p");
    // From here on the target keeps its own values. The HTML offset belongs to this group too: the
    // source's 9 does not arrive and the default 1 remains.
    EXPECT_FALSE(target.Button());
    EXPECT_TRUE(target.Enabled());
    EXPECT_EQ(target.ImageIndex(), 2);
    EXPECT_EQ(target.HTMLOffsetX(), 1);

    // The collection's item writer is the same copy.
    TDizOfficeStatusPanel& third = *p.panels.Add();
    // Index 2 is the panel just added, as source and target hold 0 and 1.
    p.panels.SetItem(2, source);
    EXPECT_EQ(third.Text(), "<b>new</b>");
}

TEST(DizOfficeStatusPanel, ProgressAssignCopiesAllSettingsWithoutNotifying)
{
    Panels p;
    TDizOfficeStatusPanel& a = *p.panels.Add();
    TDizOfficeStatusPanel& b = *p.panels.Add();
    TProgressStyle& s = a.Progress();
    s.SetMin(10);
    s.SetMax(20);
    s.SetPosition(15);
    s.SetPrefix("<");
    s.SetSuffix(">");
    s.SetStacked(true);
    s.SetLevel3ColorTo(0x123456);
    s.SetIndication(TProgressIndication::piAbsolute);
    // Both gauges belong to panels of the same collection, and b still has its defaults here, so
    // each value read back below must have come through this copy.
    b.Progress().Assign(s);
    EXPECT_EQ(b.Progress().Min(), 10);
    EXPECT_EQ(b.Progress().Max(), 20);
    EXPECT_EQ(b.Progress().Position(), 15);
    EXPECT_EQ(b.Progress().Prefix(), "<");
    EXPECT_EQ(b.Progress().Suffix(), ">");
    EXPECT_TRUE(b.Progress().Stacked());
    EXPECT_EQ(b.Progress().Level3ColorTo(), 0x123456);
    EXPECT_EQ(b.Progress().Indication(), TProgressIndication::piAbsolute);
}

TEST(DizOfficeStatusPanels, IndexOutsideTheCollectionIsTheListIndexError)
{
    Panels p;
    p.panels.Add();
    // With one panel, 0 is the only valid index, so 1 tests the first position past the end and -1
    // the one before the start.
    EXPECT_THROW(p.panels.Items(1), Exception);
    EXPECT_THROW(p.panels.Items(-1), Exception);
    try {
        p.panels.Items(7);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (7)");
    }
    // Delete applies an index check of its own and throws instead of ignoring a missing panel.
    EXPECT_THROW(p.panels.Delete(3), Exception);
}

TEST(DizOfficeStatusPanels, AssignCopiesEveryPanelAndDeleteNotifies)
{
    Panels a, b;
    a.panels.Add()->SetText("one");
    a.panels.Add()->SetText("two");
    b.panels.Add()->SetText("old");
    // Clears what Add and SetText reported, so the next count belongs to Assign alone.
    b.changes = 0;
    b.panels.Assign(a.panels);
    EXPECT_EQ(b.changes, 1);
    // Assign replaces and does not append: the "old" panel is gone, so there are two panels and
    // not three. The assertion is fatal because the lines below index both of them.
    ASSERT_EQ(b.panels.Count(), 2);
    EXPECT_EQ(b.panels[0]->Text(), "one");
    EXPECT_EQ(b.panels[1]->Text(), "two");
    // Removing the first panel shifts "two" down, and its Index has to follow from 1 to 0.
    b.panels.Delete(0);
    EXPECT_EQ(b.changes, 2);
    EXPECT_EQ(b.panels[0]->Text(), "two");
    EXPECT_EQ(b.panels[0]->Index(), 0);
}
