// A ribbon group collapsed into its compact button: when it may collapse, its width, the controls
// that really move to the clone and back, the compact window's size, shape, place and names, and
// how the window closes (or stays) when it loses the activation.

#include "GallerySheet.h"
#include "PagerFixture.h"
#include "TestEnv.h"

#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Monitors.h"

#include <QBuffer>
#include <QCursor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using pagertest::Ribbon;
using Mode = TToolBarCompactMode;

namespace {

// A shown ribbon with one page of two groups of three captioned glow buttons, the second group
// named "Clip". Collapse() compacts the second group through its Compact property.
struct Groups {
    Groups()
    {
        r.form.SetBounds(40, 40, 1100, 300);
        r.Add("T40");
        r.pager->SetActivePageIndex(0);
        page = r.Page(0);
        for (int t = 0; t < 2; ++t) {
            auto* bar = new TZuzAdirAdo(&r.form);
            if (t == 1)
                bar->SetName("Clip");
            page->AddZuzAdirAdo(bar);
            for (int k = 0; k < 3; ++k) {
                auto* b = new TDizGlowButton(&r.form);
                b->SetCaption("Paste" + std::to_string(k));
                b->SetParent(bar);
                b->SetAutoSize(true);
                buttons.push_back(b);
            }
            bars.push_back(bar);
        }
        page->ArrangeToolBars();
        r.form.Show();
    }
    TZuzAdirAdo* bar() const { return bars[1]; }
    TCompactWindow* window() const { return Mode::Of(*bar()).CompactWindow(); }
    TDizCustomToolBar* clone() const { return Mode::Of(*bar()).SelfClone(); }
    TDizGlowButton* compactButton() const { return Mode::Of(*bar()).CompactButton(); }
    void Collapse() { Mode::Of(*bar()).SetCompact(true); }
    // Drops the window down as a click on the compact button does, and waits for its activation.
    void Drop()
    {
        // The press comes from the active form, as a real one does.
        r.form.Widget()->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return r.form.Active(); }));
        compactButton()->PerformClick();
        window()->Widget()->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return window()->Active(); }));
    }
    // Another window takes the activation, as a click outside does.
    void ClickOutside() { r.form.Widget()->activateWindow(); }

    Ribbon r { 1100 };
    TDizPage* page;
    std::vector<TZuzAdirAdo*> bars;
    std::vector<TDizGlowButton*> buttons; // three of the first group, then three of "Clip"
};

} // namespace

TEST(CompactMode, OffARibbonPageOrBeforeLoadingNothingHappens)
{
    struct Row {
        const char* name;
        bool onPage;
        bool loaded;
    };
    for (const Row& row :
        { Row { "on a form", false, true }, Row { "on a page, never loaded", true, false } }) {
        SCOPED_TRACE(row.name);
        Ribbon r;
        r.Add("T40");
        // A plain toolbar class is no ribbon group: the page never marks it loaded.
        auto* bar = new TDizCustomToolBar(&r.form);
        bar->SetParent(row.onPage ? static_cast<plat::TControl*>(r.Page(0)) : &r.form);
        if (row.loaded)
            bar->MarkPropertiesLoaded();
        auto* b = new TDizGlowButton(&r.form);
        b->SetParent(bar);
        const int width = bar->Width();
        Mode::Of(*bar).SetCompact(true);
        Mode::Of(*bar).SetCompactState(true);
        EXPECT_FALSE(bar->Compact());
        EXPECT_EQ(Mode::Of(*bar).CompactWindow(), nullptr);
        EXPECT_EQ(Mode::Of(*bar).CompactButton(), nullptr);
        EXPECT_EQ(b->Parent(), bar);
        EXPECT_EQ(bar->Width(), width);
    }
}

TEST(CompactMode, AnEmptyCaptionGivesExactlyTheMinimumWidthAndACaptionItsLargeButton)
{
    Groups g;
    g.Collapse();
    ASSERT_TRUE(g.bar()->Compact());
    EXPECT_EQ(
        Mode::Of(*g.bar()).CompactMinWidth(), static_cast<int>(std::nearbyint(45.0f * RibbonDPIScale())));
    EXPECT_EQ(g.bar()->Width(), Mode::Of(*g.bar()).CompactMinWidth());
    EXPECT_EQ(g.compactButton()->Width(), Mode::Of(*g.bar()).CompactMinWidth());
    EXPECT_EQ(g.compactButton()->Height(), g.bar()->Height());

    Groups h;
    Mode::Of(*h.bar()).SetCompactCaption("Clipboard and more");
    h.Collapse();
    plat::TPoint large;
    h.compactButton()->GetButtonSizeForState(TButtonSizeState::bsLarge, large);
    ASSERT_GT(large.X, Mode::Of(*h.bar()).CompactMinWidth());
    EXPECT_EQ(h.bar()->Width(), large.X);
    EXPECT_EQ(h.compactButton()->Caption(), "Clipboard and more");
    EXPECT_EQ(h.compactButton()->Layout(), TButtonLayout::blGlyphTop);
}

TEST(CompactMode, TheControlsMoveToTheCloneAndBackInOrderAndDownSurvives)
{
    Groups g;
    TDizGlowButton* pressed = g.buttons[4];
    pressed->Style = TDizButtonStyle::bsCheck;
    pressed->SetDown(true);
    std::vector<plat::TControl*> order;
    for (int i = 0; i < g.bar()->ToolBarControlCount(); ++i)
        order.push_back(g.bar()->ToolBarControls(i));

    g.Collapse();
    ASSERT_NE(g.clone(), nullptr);
    // The group holds only its compact button; the controls live on the clone, in their order.
    ASSERT_EQ(g.bar()->ToolBarControlCount(), 1);
    EXPECT_EQ(g.bar()->ToolBarControls(0), g.compactButton());
    ASSERT_EQ(g.clone()->ToolBarControlCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.clone()->ToolBarControls(i), order[static_cast<size_t>(i)]);
        EXPECT_EQ(order[static_cast<size_t>(i)]->Parent(), g.clone());
    }
    EXPECT_TRUE(pressed->Down());
    EXPECT_EQ(Mode::Of(*g.clone()).SelfClone(), g.bar()); // the clone knows its group

    Mode::Of(*g.bar()).SetCompact(false);
    EXPECT_FALSE(g.bar()->Compact());
    EXPECT_EQ(Mode::Of(*g.bar()).CompactWindow(), nullptr);
    EXPECT_EQ(Mode::Of(*g.bar()).CompactButton(), nullptr);
    ASSERT_EQ(g.bar()->ToolBarControlCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.bar()->ToolBarControls(i), order[static_cast<size_t>(i)]);
    EXPECT_TRUE(pressed->Down());
    EXPECT_TRUE(g.bar()->AutoPositionControls());
    EXPECT_TRUE(g.bar()->AutoSize());
}

// The clone shares the group's option menu; a menu freed while the group is compact leaves no
// dangling link on the clone.
TEST(CompactMode, TheCloneForgetsTheGroupsOptionMenuWhenItGoes)
{
    Groups g;
    auto* menu = new plat::TPopupMenu(nullptr);
    g.bar()->SetOptionMenu(menu);
    g.Collapse();
    ASSERT_NE(g.clone(), nullptr);
    EXPECT_EQ(g.clone()->OptionMenu(), menu);
    delete menu;
    EXPECT_EQ(g.bar()->OptionMenu(), nullptr);
    EXPECT_EQ(g.clone()->OptionMenu(), nullptr);
}

TEST(CompactMode, WindowAndCloneAreNamedAfterANamedGroupOnly)
{
    Groups g;
    g.Collapse();
    EXPECT_EQ(g.window()->Name(), "Clip_CompactWindow");
    EXPECT_EQ(g.clone()->Name(), "Clip_SelfClone");
    EXPECT_EQ(g.window()->Parent(), g.bar());
    EXPECT_EQ(g.clone()->Parent(), g.window());

    Mode::Of(*g.bars[0]).SetCompact(true);
    ASSERT_NE(Mode::Of(*g.bars[0]).CompactWindow(), nullptr);
    EXPECT_EQ(Mode::Of(*g.bars[0]).CompactWindow()->Name(), "");
    EXPECT_EQ(Mode::Of(*g.bars[0]).SelfClone()->Name(), "");
}

TEST(CompactMode, TheWindowIsTwoPixelsLargerThanItsCloneWithRoundedCorners)
{
    Groups g;
    g.Collapse();
    g.Drop();
    TCompactWindow* w = g.window();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(g.clone()->Left(), 1);
    EXPECT_EQ(g.clone()->Top(), 1);
    EXPECT_EQ(w->Width(), g.clone()->Width() + 2);
    EXPECT_EQ(w->Height(), g.clone()->Height() + 2);
    // The clone is as thick as its group, has no grip (its controls start at 2), and paints
    // for its group's page and pager.
    EXPECT_EQ(g.clone()->Height(), g.bar()->Height());
    EXPECT_EQ(g.clone()->ToolBarControls(0)->Left(), 2);
    EXPECT_EQ(g.clone()->GetPager(), g.r.pager);
    EXPECT_TRUE(g.compactButton()->Down());
    // A 4 x 4 corner ellipse: the four corner pixels are out, their neighbours in.
    const QRegion mask = w->Widget()->mask();
    const int W = w->Width(), H = w->Height();
    for (const QPoint out : { QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1) })
        EXPECT_FALSE(mask.contains(out)) << out.x() << "," << out.y();
    for (const QPoint in : { QPoint(1, 0), QPoint(0, 1), QPoint(W - 2, H - 1), QPoint(W / 2, H / 2) })
        EXPECT_TRUE(mask.contains(in)) << in.x() << "," << in.y();
}

TEST(CompactMode, TheWindowDropsBelowTheGroupWithinTheWorkAreaOfItsMonitor)
{
    Groups g;
    g.Collapse();
    const plat::TPoint below = g.bar()->ClientToScreen({ 0, g.bar()->Height() + 1 });
    g.Drop();
    EXPECT_EQ(g.window()->Left(), below.X);
    EXPECT_EQ(g.window()->Top(), below.Y);
    Mode::Of(*g.bar()).HideCompactWindow();
    EXPECT_FALSE(g.window()->Visible());
    EXPECT_FALSE(g.compactButton()->Down());

    // A work area ending just right of the group: the window moves left to end at its edge.
    std::vector<plat::TRect> areas;
    for (const plat::TMonitor& m : plat::Monitors())
        areas.push_back(m.MonitorNum == 0 ? plat::Rect(0, 0, below.X + 20, 2000) : m.WorkareaRect);
    const plat::TScopedWorkAreas narrow(areas);
    g.Drop();
    EXPECT_EQ(g.window()->Left() + g.window()->Width(), below.X + 20);
    EXPECT_EQ(g.window()->Top(), below.Y);
}

TEST(CompactMode, OnCompactShowFiresOnceBeforeTheWindowShows)
{
    Groups g;
    int shows = 0;
    bool visibleThen = true;
    Mode::Of(*g.bar()).SetOnCompactShow([&](plat::TObject* Sender) {
        ++shows;
        EXPECT_EQ(Sender, g.bar());
        visibleThen = g.window()->Visible();
    });
    g.Collapse();
    g.Drop();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(visibleThen);
}

TEST(CompactMode, AClickOutsideHidesTheWindowAndRaisesTheButton)
{
    Groups g;
    g.Collapse();
    g.Drop();
    ASSERT_TRUE(g.compactButton()->Down());
    // The window took the activation and gave the focus to its clone.
    EXPECT_TRUE(testenv::waitUntil([&] { return g.clone()->Focused(); }));
    // The press lands on the compact button itself: the pager leaves that one alone.
    const plat::TPoint at = g.compactButton()->ClientToScreen({ 5, 5 });
    QCursor::setPos(at.X, at.Y);
    g.ClickOutside();
    ASSERT_TRUE(testenv::waitUntil([&] { return !g.window()->Visible(); }));
    EXPECT_FALSE(g.compactButton()->Down());
    EXPECT_TRUE(testenv::staysQuiet([&] { return !g.compactButton()->Focused(); }));
}

TEST(CompactMode, ARefusingCloseQueryKeepsTheWindowOpen)
{
    Groups g;
    int asked = 0;
    Mode::Of(*g.bar()).SetOnCompactCloseQuery([&](plat::TObject*, bool& CanClose) {
        ++asked;
        CanClose = false;
    });
    g.Collapse();
    g.Drop();
    bool deactivated = false;
    g.window()->OnDeactivate = [&](plat::TObject*) { deactivated = true; };
    g.ClickOutside();
    ASSERT_TRUE(testenv::waitUntil([&] { return deactivated && asked > 0; }));
    EXPECT_TRUE(testenv::staysQuiet([&] { return g.window()->Visible(); }));
    EXPECT_TRUE(g.compactButton()->Down());
}

TEST(CompactMode, AnOpenGlowButtonMenuKeepsTheWindowOpen)
{
    Groups g;
    plat::TPopupMenu menu(nullptr);
    auto* item = new plat::TMenuItem(&menu);
    item->Caption = "Special";
    menu.Items()->Add(item);
    TDizGlowButton* dropper = g.buttons[3];
    dropper->SetDropDownButton(true);
    dropper->SetDropDownMenu(&menu);
    g.Collapse();
    g.Drop();
    // The menu takes the activation from the window: it opens while the window's hide is due.
    bool deactivated = false, stayed = false, droppedThen = false;
    g.window()->OnDeactivate = [&](plat::TObject*) {
        deactivated = true;
        plat::TThread::Queue([&] { dropper->DoDropDown(); });
    };
    menu.OnPopup = [&](plat::TObject*) {
        plat::TThread::Queue([&] {
            droppedThen = dropper->DroppedDown();
            stayed = testenv::staysQuiet([&] { return g.window()->Visible(); });
            menu.CloseMenu();
        });
    };
    g.ClickOutside();
    ASSERT_TRUE(testenv::waitUntil([&] { return stayed || !g.window()->Visible(); }));
    EXPECT_TRUE(deactivated);
    EXPECT_TRUE(droppedThen);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(g.window()->Visible());
}

TEST(CompactMode, AClickOnAnotherGlowButtonWhileTheWindowIsOpenRunsItOnce)
{
    Groups g;
    int clicks = 0;
    TDizGlowButton* other = g.buttons[0];
    other->OnClick = [&](plat::TObject*) { ++clicks; };
    g.Collapse();
    g.Drop();
    // The press lands on the other button: the window loses the activation and hides, the pager
    // gives that button the focus, and the press itself clicks it, once.
    const plat::TPoint at = other->ClientToScreen({ other->Width() / 2, other->Height() / 2 });
    QCursor::setPos(at.X, at.Y);
    ASSERT_EQ(plat::FindDragTarget(at, false), other);
    g.ClickOutside();
    ASSERT_TRUE(testenv::waitUntil([&] { return !g.window()->Visible(); }));
    EXPECT_TRUE(testenv::waitUntil([&] { return other->Focused(); }));
    EXPECT_EQ(clicks, 0);
    other->PerformClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(g.compactButton()->Down());
}

TEST(CompactMode, APageChangeClosesTheCompactWindows)
{
    Groups g;
    g.r.Add("T50");
    g.Collapse();
    g.Drop();
    g.r.pager->SetActivePageIndex(1);
    EXPECT_FALSE(g.window()->Visible());
    EXPECT_FALSE(g.compactButton()->Down());
}

TEST(CompactMode, TheHideNoticeWaitsForTheLoopAndSkipsAFreedGroup)
{
    Groups g;
    plat::TMainMenu menu(nullptr);
    g.r.form.SetMenu(&menu);
    g.Collapse();
    g.Drop();
    Mode::Of(*g.bar()).HideCompactWindow();
    // The notice is queued for the clone; freeing the group first (and the clone with it) leaves
    // nothing for it to reach.
    plat::Free(g.bars[1]);
    g.bars.pop_back();
    plat::ProcessMessages(); // under ASan: a use of the freed clone would show here
    EXPECT_EQ(g.r.form.Menu(), &menu);
    EXPECT_EQ(g.page->ZuzAdirAdoCount(), 1);
    g.r.form.SetMenu(nullptr);
}

TEST(CompactMode, TheCompactButtonShowsTheCompactPictureElseTheImageOfTheList)
{
    auto* images = new plat::TCustomImageList(nullptr);
    images->SetSize(16, 16);
    for (int k = 0; k < 3; ++k) {
        plat::TBitmap b;
        b.SetSize(16, 16);
        images->Add(b);
    }
    {
        SCOPED_TRACE("image of the list, changed while compact");
        Groups g;
        g.bar()->SetImages(images);
        Mode::Of(*g.bar()).SetCompactImageIndex(2);
        g.Collapse();
        EXPECT_EQ(g.compactButton()->Images(), images);
        EXPECT_EQ(g.compactButton()->ImageIndex(), 2);
        EXPECT_TRUE(g.compactButton()->Picture()->Empty());
        Mode::Of(*g.bar()).SetCompactImageIndex(1);
        EXPECT_EQ(g.compactButton()->ImageIndex(), 1);
        Mode::Of(*g.bar()).SetCompactImageIndex(-1);
        EXPECT_EQ(g.compactButton()->ImageIndex(), -1);
        g.bar()->SetImages(nullptr);
    }
    {
        SCOPED_TRACE("picture, also after collapsing");
        QImage square(16, 16, QImage::Format_ARGB32);
        square.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        square.save(&buffer, "PNG");
        Groups g;
        g.bar()->SetImages(images);
        Mode::Of(*g.bar()).SetCompactImageIndex(2);
        Mode::Of(*g.bar()).CompactPicture().LoadFromStream(
            std::string(png.constData(), static_cast<size_t>(png.size())));
        g.Collapse();
        EXPECT_FALSE(g.compactButton()->Picture()->Empty());
        EXPECT_EQ(g.compactButton()->Images(), nullptr); // the picture wins over the list
        Mode::Of(*g.bar()).CompactPicture().Assign(nullptr);
        g.bar()->SetImages(nullptr);
    }
    plat::Free(images);
}

TEST(CompactMode, AGroupFreedWhileCompactTakesItsWindowAndCloneAlong)
{
    Groups g;
    g.Collapse();
    g.Drop();
    TDizGlowButton* moved = g.buttons[3];
    plat::Free(g.bars[1]);
    g.bars.pop_back();
    // Its controls were the form's: they stay, out of any toolbar (under ASan: nothing dangles).
    EXPECT_EQ(moved->Parent(), nullptr);
    moved->SetCaption("still here");
    plat::ProcessMessages();
    EXPECT_EQ(g.page->ZuzAdirAdoCount(), 1);
}

TEST(CompactMode, TheCloneLaysSmallButtonsOutInColumnsLikeAGroupOnAPage)
{
    Groups g;
    for (int k = 3; k < 6; ++k)
        g.buttons[static_cast<size_t>(k)]->SetMaxButtonSizeState(TButtonSizeState::bsLabel);
    g.page->UpdateAllToolBars();
    g.Collapse();
    g.Drop();
    // A column of three label buttons at the grip-less start, one below the other.
    const TDizGlowButton* first = g.buttons[3];
    EXPECT_EQ(first->ButtonSizeState(), TButtonSizeState::bsLabel);
    EXPECT_EQ(first->Left(), 2);
    for (int k = 4; k < 6; ++k) {
        const TDizGlowButton* b = g.buttons[static_cast<size_t>(k)];
        EXPECT_EQ(b->Left(), first->Left());
        EXPECT_EQ(b->Top(),
            g.buttons[static_cast<size_t>(k - 1)]->Top() + g.buttons[static_cast<size_t>(k - 1)]->Height());
    }
    EXPECT_EQ(g.window()->Width(), g.clone()->Width() + 2);
}

TEST(CompactMode, AVisibilityChangeOnTheCloneLetsItMeasureAgainOnlyOnceItWasMeasuredSmallest)
{
    Groups g;
    g.Collapse();
    TDizCustomToolBar* clone = g.clone();
    g.buttons[5]->SetVisible(false);
    // Not yet measured at its smallest: nothing to undo.
    Mode::Of(*g.bar()).UpdateControlsVisibility();
    EXPECT_FALSE(clone->AutoPositionControls());
    // The page asked for the expanded width (the clone shrank all the way); now it measures again.
    Mode::Of(*g.bar()).GetExpandedWidth();
    Mode::Of(*g.bar()).UpdateControlsVisibility();
    EXPECT_TRUE(clone->AutoPositionControls());
    EXPECT_TRUE(clone->AutoSize());
}

TEST(CompactMode, MakingTheGlowButtonsTransparentGivesTheCompactButtonItsCompactLookFirst)
{
    Groups g;
    g.Collapse();
    TDizGlowButton* button = g.compactButton();
    button->Appearance().SetColor(0x123456);
    g.page->SetToolBarGlowButtonsTransparent();
    EXPECT_EQ(button->Appearance().Color(), g.bar()->CurrentStyler()->CompactGlowButtonAppearance().Color());
    EXPECT_TRUE(button->Transparent());
}

namespace {

// A form that counts its layout passes.
struct CountingForm : plat::TForm {
    CountingForm()
        : plat::TForm(nullptr)
    {
    }
    void AlignControls(plat::TControl* AControl, plat::TRect& Rect) override
    {
        ++aligns;
        plat::TForm::AlignControls(AControl, Rect);
    }
    int aligns = 0;
};

} // namespace

TEST(CompactMode, AfterTheWindowHidesAFormWithAMenuBarLaysOutOnceTheLoopTurns)
{
    for (const bool withMenu : { true, false }) {
        SCOPED_TRACE(withMenu ? "menu bar" : "no menu bar");
        CountingForm form;
        plat::TMainMenu menu(nullptr);
        if (withMenu)
            form.SetMenu(&menu);
        form.SetBounds(0, 0, 600, 300);
        auto* page = new TDizPage(&form);
        page->SetParent(&form);
        page->SetBounds(0, 0, 600, 120);
        auto* bar = new TZuzAdirAdo(&form);
        page->AddZuzAdirAdo(bar);
        auto* b = new TDizGlowButton(&form);
        b->SetParent(bar);
        form.Show();
        Mode::Of(*bar).SetCompact(true);
        ASSERT_TRUE(bar->Compact());
        Mode::Of(*bar).CompactButton()->PerformClick();
        ASSERT_TRUE(Mode::Of(*bar).CompactWindow()->Visible());
        Mode::Of(*bar).HideCompactWindow();
        const int before = form.aligns;
        plat::ProcessMessages();
        EXPECT_EQ(form.aligns - before, withMenu ? 1 : 0);
        form.SetMenu(nullptr);
    }
}
