// A menu bar's merging by group index, its MDI child entries, and the maximized MDI child's caption
// buttons: their rectangles, glyphs, mouse and the form hook that repaints the toolbar.

#include "MenuBarFixture.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/forms/FormHook.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace plat;
using namespace toolbartest;

namespace {

using Captions = std::vector<std::string>;

// The item is owned by `owner` but placed under `parent`, and it is returned so that a caller can
// hang a submenu on it, as Frame does for its window menu. Group and caption are set before Add,
// so the parent receives a complete item.
TMenuItem* Item(TComponent* owner, TMenuItem* parent, const std::string& caption, int group = 0)
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->GroupIndex = group;
    parent->Add(item);
    return item;
}

// The captions of the menu buttons, in list order.
Captions Buttons(TDizCustomToolBar& bar)
{
    // The cast filters the list, so a control of another kind is skipped and the result can be
    // shorter than the control count.
    Captions result;
    for (int i = 0; i < bar.ToolBarControlCount(); ++i)
        if (auto* b = dynamic_cast<TZuzAdirAdoMenuButton*>(bar.ToolBarControls(i)))
            result.push_back(b->Caption());
    return result;
}

// A toolbar over an own menu of groups 0, 1, 2 and a child menu of groups 1 and 3.
struct Merging {
    // The menu is handed to the bar last, when its three items exist, so the first buttons already
    // show all of them. The child menu is only built here; each test decides whether to merge it.
    // The form owns both menus and the bar.
    Merging()
    {
        form.SetBounds(0, 0, 640, 200);
        own = new TMainMenu(&form);
        Item(&form, own->Items(), "A0", 0);
        Item(&form, own->Items(), "B1", 1);
        Item(&form, own->Items(), "C2", 2);
        child = new TMainMenu(&form);
        Item(&form, child->Items(), "X1", 1);
        Item(&form, child->Items(), "Y3", 3);
        bar = new OpenToolBar(&form);
        bar->SetParent(&form);
        bar->SetMenu(own);
    }
    TForm form { nullptr };
    TMainMenu* own;
    TMainMenu* child;
    OpenToolBar* bar;
};

// X1 shares group 1 with B1 and takes its place, while Y3 has a group that the own menu lacks and
// lands after C2. Unmerging must bring B1 back and drop both child entries.
TEST(ToolBarMenuMerge, AChildMenuTakesItsGroupsPlacesAndUnmergingRebuildsTheOwnButtons)
{
    Merging m;
    ASSERT_EQ(Buttons(*m.bar), (Captions { "A0", "B1", "C2" }));
    ToolBarMenuBar(*m.bar).MergeMenu(m.child);
    EXPECT_EQ(Buttons(*m.bar), (Captions { "A0", "X1", "C2", "Y3" }));
    EXPECT_EQ(m.bar->MenuBar().MergedMenu(), m.child);
    m.bar->MenuBar().UnmergeMenu(m.child);
    EXPECT_EQ(Buttons(*m.bar), (Captions { "A0", "B1", "C2" }));
    // The captions alone would not show whether the rebuilt buttons carry the same bookkeeping as
    // buttons made by SetMenu, so the flag and the tag are checked on each one.
    for (int i = 0; i < m.bar->ToolBarControlCount(); ++i) {
        auto* b = dynamic_cast<TZuzAdirAdoMenuButton*>(m.bar->ToolBarControls(i));
        EXPECT_TRUE(b->FToolBarCreated);
        EXPECT_EQ(b->FInternalTag, 0);
    }
    EXPECT_EQ(m.bar->MenuBar().MergedMenu(), nullptr);
}

TEST(ToolBarMenuMerge, AMergedMenuFreedUnmerges)
{
    Merging m;
    ToolBarMenuBar(*m.bar).MergeMenu(m.child);
    // The menu is freed while still merged, with no UnmergeMenu call. The bar has to drop its
    // pointer and rebuild its own buttons by itself.
    Free(m.child);
    EXPECT_EQ(m.bar->MenuBar().MergedMenu(), nullptr);
    EXPECT_EQ(Buttons(*m.bar), (Captions { "A0", "B1", "C2" }));
}

TEST(ToolBarMenuMerge, UpdateMenuRebindsOrRebuildsTheButtons)
{
    // Two kinds of change are covered. A renamed item keeps the count at three, so the existing
    // buttons can serve; a fourth item needs a button that does not exist yet. In both cases the
    // test calls UpdateMenu after changing the items and before reading the buttons.
    Merging m;
    m.own->Items()->Items(1)->Caption = "B1 renamed";
    m.bar->MenuBar().UpdateMenu();
    EXPECT_EQ(Buttons(*m.bar), (Captions { "A0", "B1 renamed", "C2" }));
    Item(&m.form, m.own->Items(), "D4", 4);
    m.bar->MenuBar().UpdateMenu();
    EXPECT_EQ(Buttons(*m.bar), (Captions { "A0", "B1 renamed", "C2", "D4" }));
}

// An MDI frame with a menu bar: File and Window, two children.
struct Frame {
    Frame()
    {
        // The bar gets its menu only after the items are in it, and the window menu is named
        // before any child exists. File becomes control 0 of the bar and Window control 1, an
        // index the drop-down test relies on.
        form.SetBounds(0, 0, 600, 400);
        form.SetFormStyle(TFormStyle::fsMDIForm);
        menu = new TDizMainMenu(&form);
        Item(&form, menu->Items(), "&File");
        window = Item(&form, menu->Items(), "&Window");
        Item(&form, window, "&Tile");
        bar = new OpenToolBar(&form);
        bar->SetParent(&form);
        bar->SetMenu(menu);
        bar->SetAutoSize(false); // a length of its own, not the buttons'
        bar->SetBounds(0, 0, 400, 26);
        form.SetWindowMenu(window);
        form.Show();
        QApplication::setActiveWindow(form.Widget());
    }
    // Creates and shows an MDI child owned by the frame, then lets events run until the frame
    // reports it as active, because the menu bar tests depend on which child that is. With the
    // default empty icon set the child has no biMaximize.
    TForm* Child(const std::string& caption, TBorderIcons icons = {})
    {
        auto* child = new TForm(&form);
        child->SetCaption(caption);
        child->SetBounds(0, 0, 200, 120);
        child->SetBorderIcons(icons);
        child->SetFormStyle(TFormStyle::fsMDIChild);
        child->Show();
        testenv::waitUntil([&] { return form.ActiveMDIChild() == child; });
        return child;
    }
    TForm form { nullptr };
    TDizMainMenu* menu;
    TMenuItem* window;
    OpenToolBar* bar;
};

TEST(ToolBarMenuMerge, MDIChildEntriesJoinTheDroppedWindowMenuAndLeaveWithIt)
{
    Frame f;
    TToolBarMenuBar& mb = ToolBarMenuBar(*f.bar);
    TForm* report = f.Child("Report");
    TForm* notes = f.Child("Notes");
    mb.AddMDIChildMenu(report, "");
    mb.AddMDIChildMenu(notes, "Notes");
    EXPECT_EQ(mb.MDIChildMenuCount(), 2);
    // Taking the report out and adding it again below moves it behind the notes, which is why the
    // expected order further down is Notes, Report and not the order of the first two calls.
    mb.RemoveMDIChildMenu(report, "REPORT"); // case does not matter
    EXPECT_EQ(mb.MDIChildMenuCount(), 1);
    mb.AddMDIChildMenu(report, "");
    Captions shown;
    std::vector<bool> checked;
    // Queued before the menu is dropped, since the items have to be read while the popup is open.
    // Escape then closes the popup so that the test can go on; captions and check marks are copied
    // out because the entries do not outlive it.
    Later(PopupOpen, [&] {
        TMenuItem* root = mb.ActiveMenu()->Items();
        for (int i = 0; i < root->Count(); ++i) {
            shown.push_back(root->Items(i)->Caption);
            checked.push_back(root->Items(i)->Checked());
        }
        PressInMenu(Qt::Key_Escape);
    });
    // Control 1 is the Window button; control 0 is File.
    auto* windowButton = dynamic_cast<TDizCustomToolBarButton*>(f.bar->ToolBarControls(1));
    ASSERT_TRUE(f.bar->MenuBar().TrackButtonMenu(windowButton));
    testenv::waitUntil([&] { return mb.ActiveMenu() == nullptr; });
    // The form's own window list follows the entries of the bar.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(Captions(shown.end() - 2, shown.end()), (Captions { "Notes", "Report" }));
    // The check mark is compared with whichever child is active at this point, so the test does
    // not depend on the activation order.
    EXPECT_EQ(checked.back(), f.form.ActiveMDIChild() == report);
    EXPECT_EQ(checked[shown.size() - 2], f.form.ActiveMDIChild() == notes);
    // The entries were there only for the drop: once it is closed, the Window item's own list must
    // not hold them.
    for (int i = 0; i < f.window->Count(); ++i)
        EXPECT_NE(f.window->Items(i)->Caption, "Notes");
}

// The form never gets a SetWindowMenu call, so there is no menu its entry could join, and the add
// must leave the count at zero.
TEST(ToolBarMenuMerge, AFormWithoutWindowMenuTakesNoEntries)
{
    MenuBar m;
    TForm other(nullptr);
    m.Loop().AddMDIChildMenu(&other, "Other");
    EXPECT_EQ(m.Loop().MDIChildMenuCount(), 0);
}

TEST(ToolBarMenuMerge, MDIButtonRectangles)
{
    struct Row {
        const char* name;
        bool fullSize;
        TDockAlign position;
        TRect close, restore, minimize;
    };
    // The three squares are 18 wide with a gap of 1, laid from the right: close ends at 397, 3
    // short of the width 400, and each further one starts 19 to the left (379, 360, 341).
    // Vertically, (26 - 18) / 2 gives the top of 4. Without full size everything moves left by 14,
    // so 379 becomes 365.
    const Row rows[] = {
        { "full size, horizontal", true, TDockAlign::daTop, { 379, 4, 397, 22 }, { 360, 4, 378, 22 },
            { 341, 4, 359, 22 } },
        { "not full size: the option indicator's width comes off", false, TDockAlign::daTop,
            { 365, 4, 383, 22 }, { 346, 4, 364, 22 }, { 327, 4, 345, 22 } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Frame f;
        TForm* child = f.Child("Doc");
        child->SetWindowState(TWindowState::wsMaximized);
        f.bar->SetFullSize(r.fullSize);
        f.bar->SetShowOptionIndicator(true);
        // The bounds are set again after the options, and the width is asserted, because the
        // expected rectangles are measured from the right edge of a bar exactly 400 wide.
        f.bar->SetBounds(0, 0, 400, 26);
        ASSERT_EQ(f.bar->Width(), 400);
        TToolBarMenuBar& mb = ToolBarMenuBar(*f.bar);
        EXPECT_EQ(mb.GetMDICloseRect(), r.close);
        EXPECT_EQ(mb.GetMDIRestoreRect(), r.restore);
        EXPECT_EQ(mb.GetMDIMinimizeRect(), r.minimize);
    }
}

// The setter refuses the value while full size is off, so full size has to be switched on first.
// The tests below that need the buttons follow that order.
TEST(ToolBarMenuMerge, AutoMDIButtonsStaysOffWithoutFullSize)
{
    Frame f;
    f.bar->SetAutoMDIButtons(true);
    EXPECT_FALSE(f.bar->AutoMDIButtons());
    f.bar->SetFullSize(true);
    f.bar->SetAutoMDIButtons(true);
    EXPECT_TRUE(f.bar->AutoMDIButtons());
}

// The buttons painted onto a white bitmap the toolbar's size.
struct Painted {
    // Paints through PaintMDIButtons directly into a bitmap, so pixels can be read without a
    // screen. Toolbar and bitmap share coordinates, and the white fill makes every untouched pixel
    // read 0xFFFFFF.
    explicit Painted(Frame& f)
    {
        bmp.SetPixelFormat(TPixelFormat::pf24bit);
        bmp.SetSize(f.bar->Width(), f.bar->Height());
        bmp.Canvas()->Brush()->SetColor(clWhite);
        bmp.Canvas()->FillRect({ 0, 0, bmp.Width(), bmp.Height() });
        f.bar->MenuBar().PaintMDIButtons(*bmp.Canvas());
    }
    // The mask drops the bits above the 24 colour bits, so a pixel compares directly with a plain
    // colour value.
    TColor At(int x, int y) { return bmp.Canvas()->Pixel(x, y) & 0xFFFFFF; }
    TBitmap bmp;
};

TEST(ToolBarMenuMerge, GlyphsFollowTheLineTableAndRestoreIsGreyAndInertWithoutMaximize)
{
    Frame f;
    // The third icon is left out, which makes restore grey and inert while close and minimize stay
    // black.
    TForm* child = f.Child("Doc", { true, true, false });
    child->SetWindowState(TWindowState::wsMaximized);
    f.bar->SetFullSize(true);
    f.bar->SetBounds(0, 0, 400, 26);
    f.bar->SetAutoMDIButtons(true);
    Painted p(f);
    ASSERT_TRUE(ToolBarMenuBar(*f.bar).MDIButtonsVisible());
    // Close (379, 4): glyph origin (384, 9); its lines leave out their end points.
    const int gx = 384, gy = 9;
    // The origin is the button's corner plus 5 each way: 379 + 5 and 4 + 5. The falling diagonal
    // is black at (385, 10) and (391, 16) but white at (392, 17), its excluded end point.
    EXPECT_EQ(p.At(gx, gy + 7), 0x000000u);
    EXPECT_EQ(p.At(gx + 1, gy + 1), 0x000000u);
    EXPECT_EQ(p.At(gx + 7, gy + 7), 0x000000u);
    EXPECT_EQ(p.At(gx + 8, gy + 8), 0xFFFFFFu);
    // Restore (360, 4): origin (365, 9), grey without biMaximize.
    EXPECT_EQ(p.At(365 + 2, 9), 0x808080u);
    // The same end point rule applies here: (373, 14) is still painted and (373, 15) is not.
    EXPECT_EQ(p.At(365 + 8, 9 + 5), 0x808080u);
    EXPECT_EQ(p.At(365, 9 + 7), 0x808080u);
    EXPECT_EQ(p.At(365 + 8, 9 + 6), 0xFFFFFFu);
    // Minimize (341, 4): two lines at y = 16 and 17 from x = 347 to 352.
    EXPECT_EQ(p.At(347, 16), 0x000000u);
    EXPECT_EQ(p.At(352, 17), 0x000000u);
    EXPECT_EQ(p.At(353, 16), 0xFFFFFFu);
    // The restore click does nothing without biMaximize.
    QWidget* w = f.bar->Widget();
    // x = 369 lies in the restore square (360 to 378) and x = 350 below in the minimize square
    // (341 to 359). Restore is clicked first, while the child is still maximized, so a wrong
    // reaction would show.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(369, 13));
    EXPECT_EQ(child->WindowState(), TWindowState::wsMaximized);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(350, 13)); // minimize
    EXPECT_EQ(child->WindowState(), TWindowState::wsMinimized);
}

TEST(ToolBarMenuMerge, ACloseReleasedOutsideClosesNothingAndOneReleasedOverItCloses)
{
    Frame f;
    TForm* child = f.Child("Doc");
    child->SetWindowState(TWindowState::wsMaximized);
    f.bar->SetFullSize(true);
    f.bar->SetBounds(0, 0, 400, 26);
    f.bar->SetAutoMDIButtons(true);
    Painted p(f);
    int closes = 0;
    // Answering caNone keeps the child alive and maximized, so the second half of the test still
    // has a button to press and the counter shows just the requests.
    child->OnClose = [&](TObject*, TCloseAction& action) {
        ++closes;
        action = TCloseAction::caNone;
    };
    QWidget* w = f.bar->Widget();
    // The press is inside the close square (379 to 397), but x = 300 is left of all three buttons,
    // so the release must cancel the click.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(388, 13));
    QTest::mouseMove(w, QPoint(300, 13));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(300, 13));
    EXPECT_EQ(closes, 0);
    // Press and release are at different points of the same square. What counts is the button
    // under the mouse, not an unmoved pointer.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(384, 10));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(392, 18));
    EXPECT_EQ(closes, 1);
}

// A toolbar that counts its repaint requests.
class CountingBar : public OpenToolBar {
public:
    using OpenToolBar::OpenToolBar;
    // Counts first and then passes the call on, so the bar still behaves as a normal toolbar.
    void Invalidate() override
    {
        ++repaints;
        OpenToolBar::Invalidate();
    }
    int repaints = 0;
};

TEST(ToolBarMenuMerge, EachFramesHookRepaintsItsOwnToolBarAndOutlivesOrPrecedesAnotherHook)
{
    // The member order matters: menu and bar are created with the form as owner, so the form has
    // to be constructed before them. Full size precedes the MDI buttons, which would otherwise be
    // refused.
    struct Side {
        TForm form { nullptr };
        TMainMenu* menu = new TMainMenu(&form);
        CountingBar* bar = new CountingBar(&form);
        Side()
        {
            form.SetFormStyle(TFormStyle::fsMDIForm);
            Item(&form, menu->Items(), "&File");
            bar->SetParent(&form);
            bar->SetMenu(menu);
            bar->SetFullSize(true);
            bar->SetAutoMDIButtons(true);
            form.Show();
        }
    };
    Side one, two;
    int other = 0;
    TFormHook hook;
    // A second, independent hook on the first form. Both hooks must hear each change, and removing
    // either must leave the other connected.
    hook.AfterBoundsChange = [&](TObject*) { ++other; };
    hook.Hook(&one.form);
    // Setup may already have asked for repaints, so the counters start from zero just before the
    // change under test.
    one.bar->repaints = two.bar->repaints = 0;
    one.form.SetBounds(10, 10, 300, 200);
    EXPECT_TRUE(testenv::waitUntil([&] { return one.bar->repaints > 0 && other > 0; }));
    EXPECT_EQ(two.bar->repaints, 0);
    one.bar->repaints = 0;
    two.form.SetBounds(20, 20, 320, 220);
    EXPECT_TRUE(testenv::waitUntil([&] { return two.bar->repaints > 0; }));
    // The MDI hook goes; the other one still hears the form.
    one.bar->SetAutoMDIButtons(false);
    other = 0;
    // Every step moves the form to a new position (10, 30, 40), so there is a real change of
    // bounds for the hooks to report.
    one.form.SetBounds(30, 30, 300, 200);
    EXPECT_TRUE(testenv::waitUntil([&] { return other > 0; }));
    // And the other way round: the other hook goes first.
    one.bar->SetAutoMDIButtons(true);
    hook.Unhook();
    one.bar->repaints = 0;
    one.form.SetBounds(40, 40, 300, 200);
    EXPECT_TRUE(testenv::waitUntil([&] { return one.bar->repaints > 0; }));
}

} // namespace
