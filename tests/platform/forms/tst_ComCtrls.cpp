/*
 * Checks what the common controls hold and when they fire their events. Controls are created with
 * the form as their owner, which frees them, and handlers count their calls in local variables.
 * The line that matters runs between code and user: page controls and combo boxes stay silent when
 * code changes them, while edits, track bars, scroll bars and radio buttons report such a change.
 */
#include "platform/forms/ComCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace plat;

TEST(PageControl, ChangeFiresForTheUserOnlyNotForCode)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 300);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    pages->SetBounds(0, 0, 500, 300);
    for (const char* caption : { "Alarm", "Colors", "Firmware" }) {
        // The form owns the sheet, while SetPageControl puts it among the pages. The page index
        // follows the order of joining, so Firmware becomes 2.
        auto* sheet = new TTabSheet(&form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
    }
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    pages->SetActivePageIndex(2);
    pages->SetActivePageIndex(0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->Pages(2)->Caption(), "Firmware");

    // Shown first, so that the tab bar is laid out and tabRect gives a real place to click.
    form.Show();
    auto* bar = static_cast<QTabWidget*>(pages->Widget())->tabBar();
    // A real click on the second tab takes the user's path, which does fire OnChange.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST(StdControls, ChangeEventsFollowTheClassLibrary)
{
    // Edits, track bars and scroll bars report code changes; combo boxes only the user's choice.
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    auto* track = new TTrackBar(&form);
    auto* scroll = new TScrollBar(&form);
    auto* combo = new TComboBox(&form);
    int editChanges = 0, trackChanges = 0, scrollChanges = 0, comboChanges = 0;
    edit->OnChange = [&](TObject*) { ++editChanges; };
    track->OnChange = [&](TObject*) { ++trackChanges; };
    scroll->OnChange = [&](TObject*) { ++scrollChanges; };
    combo->OnChange = [&](TObject*) { ++comboChanges; };

    edit->SetText("192.168.2.151");
    // The same text again is no change, so the count stays at one.
    edit->SetText("192.168.2.151");
    // Raising the maximum does not count as a change: the single one expected comes from
    // SetPosition.
    track->SetMax(255);
    track->SetPosition(100);
    scroll->SetMax(360);
    scroll->SetPosition(180);
    combo->SetItems({ "1x", "2x", "5x" });
    // No event is fired, yet the text follows the chosen item.
    combo->SetItemIndex(2);

    EXPECT_EQ(editChanges, 1);
    EXPECT_EQ(trackChanges, 1);
    EXPECT_EQ(scrollChanges, 1);
    EXPECT_EQ(comboChanges, 0);
    EXPECT_EQ(combo->Text(), "5x");
    EXPECT_EQ(track->Position(), 100);
}

TEST(StdControls, RadioButtonsOfOneParentExcludeEachOther)
{
    TForm form(nullptr);
    auto* a = new TRadioButton(&form);
    auto* b = new TRadioButton(&form);
    a->SetParent(&form);
    b->SetParent(&form);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    a->SetChecked(true);
    // Checking the second button by code unchecks the first and fires OnClick once, although
    // nobody clicked.
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_EQ(clicks, 1);
}

TEST(ListView, RowsKeepCaptionSubItemsAndImage)
{
    TForm form(nullptr);
    auto* list = new TListView(&form);
    list->SetColumns({ { "IP address", 100 }, { "Port", 50 }, { "Name", 100 }, { "Baud", 60 } });
    list->AddItem("10.0.0.2", { "8899", "clock", "115200" }, 0);
    list->AddItem("10.0.0.3", { "8899", "spare", "9600" }, 0);
    ASSERT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(list->ItemCaption(1), "10.0.0.3");
    // Sub-items count from 0 after the caption, so sub-item 1 belongs to the third column, Name.
    EXPECT_EQ(list->SubItem(0, 1), "clock");
    EXPECT_EQ(list->ImageIndex(0), 0);
    // -1 stands for no selection: adding rows selects none of them.
    EXPECT_EQ(list->SelectedIndex(), -1);
    list->Clear();
    EXPECT_EQ(list->ItemCount(), 0);
}
