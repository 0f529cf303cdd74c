// The dock panel's rows: where toolbars lie, how a drag along and across a row is constrained, and
// the panel's size. Each step is followed by the rows' invariant check.
#include "DockFixture.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"

#include <utility>

using namespace docktest;

// Places toolbars on dock panels, shifts them by assigning Left, Top, parent, panel or row, and
// reads back order, row indexes and bounds. Most cases start from DockForm, whose top panel is
// `f.top`; AddBar is used to open a row and AddBeside to share one. A setter call stands in for a
// mouse drag, so the value passed is the requested position and the value read afterwards is what
// the rows made of it. Later cases cover locked panels, refused docking and docking while a form
// loads.
TEST(DockRows, TwoToolBarsLieTwoPixelsApartTheFirstThreeFromThePanelEdge)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    auto* b = f.AddBeside(a, "B");
    ASSERT_EQ(f.top->RowCount(), 1);
    EXPECT_EQ(a->Left(), 3);
    EXPECT_EQ(b->Left(), a->Left() + a->Width() + 2);
    EXPECT_EQ(a->Top(), 1);
    EXPECT_TRUE(RowsHold(f.top));
}

TEST(DockRows, ARowIsTwentySixHighForThinnerToolBarsAndThePanelFollowsIt)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    // The bounds are unlocked only for this one write and locked again before the rows are laid
    // out. The toolbar keeps its 20 pixels, so the 26 read below is the row's own minimum and not
    // a stretched toolbar.
    a->SetAllowBoundChange(true);
    a->SetHeight(20);
    a->SetAllowBoundChange(false);
    f.top->Rows().UpdateRows();
    EXPECT_EQ(a->Height(), 20);
    EXPECT_EQ(f.top->Rows().GetItem(0)->Height(), 26);
    // One pixel above the row and one after it.
    EXPECT_EQ(f.top->Height(), 28);
}

TEST(DockRows, ANewTopPanelIsMinimumSizeHighAndRefusesANonPositiveMinimum)
{
    DockForm f;
    EXPECT_EQ(f.top->RowCount(), 0);
    EXPECT_EQ(f.top->Height(), 3);
    // Zero and negative values are dropped without an error, leaving the minimum at 3. The valid 9
    // below resizes the panel at once, because with no rows the minimum alone decides the height.
    f.top->SetMinimumSize(0);
    f.top->SetMinimumSize(-4);
    EXPECT_EQ(f.top->MinimumSize(), 3);
    f.top->SetMinimumSize(9);
    EXPECT_EQ(f.top->Height(), 9);
    EXPECT_EQ(f.top->Version(), "6.5.1.3");
}

TEST(DockRows, ABackDragOfTheFirstToolBarStopsAtTheRowStart)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    // Moving 40 pixels right first gives the toolbar room to travel back, so the stop at 3 comes
    // from the second call and not from a toolbar that never moved.
    a->SetLeft(a->Left() + 40);
    a->SetLeft(-50);
    EXPECT_EQ(a->Left(), 3);
    EXPECT_TRUE(RowsHold(f.top));
}

TEST(DockRows, BackWithinFivePixelsOfTheLeftNeighbourSwapsForwardOnlySqueezes)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    auto* b = f.AddBeside(a, "B");
    auto* row = f.top->Rows().GetItem(0);
    // With A at 3 this asks for 9, one pixel outside the swap range, so B returns to its place two
    // pixels after A.
    b->SetLeft(a->Left() + 6);
    EXPECT_EQ(row->ToolBar(0), a) << "6 pixels right of the neighbour's left edge keeps the order";
    EXPECT_EQ(b->Left(), a->Left() + a->Width() + 2);
    // The argument is worked out before the move: A is at 3, so B is asked to go to 8. That is
    // within five pixels of A's left edge, so B takes the row start at 3 and A follows it.
    b->SetLeft(a->Left() + 5);
    EXPECT_EQ(row->ToolBar(0), b);
    EXPECT_EQ(row->ToolBar(1), a);
    EXPECT_EQ(b->Left(), 3);
    EXPECT_TRUE(RowsHold(f.top));
    // Forward over the neighbour: the order stays and nothing overlaps.
    b->SetLeft(a->Left() + 10);
    EXPECT_EQ(row->ToolBar(0), b);
    EXPECT_EQ(row->ToolBar(1), a);
    EXPECT_TRUE(RowsHold(f.top));
}

struct UpCase {
    const char* name;
    int toolbars; // in the row
    int up; // pixels above the row's top
    int rowsAfter;
};

class DockRowsUp : public ::testing::TestWithParam<UpCase> { };

TEST_P(DockRowsUp, MovingUpMakesARowAboveOnlyFromThreeToFivePixelsInARowOfTwo)
{
    const UpCase& c = GetParam();
    DockForm f;
    std::vector<DockBar*> bars;
    for (int i = 0; i < c.toolbars; ++i) {
        // The first toolbar opens the row and the others are placed beside it; `bars[0]` is read
        // only from the second pass on, when it exists.
        bars.push_back(i == 0 ? f.AddBar(f.top, "T0") : f.AddBeside(bars[0], "T" + std::to_string(i)));
    }
    // The last toolbar is the one moved. In the lone case that is T0 itself, so there is no
    // neighbour left in the row.
    DockBar* moved = bars.back();
    // Taken before the move, because a refused move is recognised by the toolbar being back at
    // exactly this top.
    const int rowTop = moved->Top();
    moved->SetTop(rowTop - c.up);
    EXPECT_EQ(f.top->RowCount(), c.rowsAfter);
    EXPECT_TRUE(RowsHold(f.top));
    if (c.rowsAfter == 2)
        EXPECT_EQ(moved->Row(), 0) << "the new row lies above";
    else
        EXPECT_EQ(moved->Top(), rowTop) << "it snaps back";
}

// Four pixels lies inside the range and splits a row of two; six lies beyond it; four with a lone
// toolbar changes nothing, since its row would only be left empty. The names become test name
// suffixes, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DockRowsUp,
    ::testing::Values(UpCase { "up4InRowOfTwo", 2, 4, 2 }, UpCase { "up6SnapsBack", 2, 6, 1 },
        UpCase { "loneNever", 1, 4, 1 }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DockRows, DownIntoTheNextRowJoinsItAndTheEmptyRowGoes)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    auto* b = f.AddBar(f.top, "B");
    ASSERT_EQ(f.top->RowCount(), 2);
    // Eight pixels below B's top lies inside B's row, so A joins it instead of opening another.
    // A's old row is then empty and removed, which is why the joined row is index 0 afterwards.
    a->SetTop(b->Top() + 8);
    EXPECT_EQ(f.top->RowCount(), 1);
    EXPECT_EQ(a->Row(), 0);
    EXPECT_TRUE(RowsHold(f.top));
}

TEST(DockRows, AFullSizeToolBarTakesARowOfItsOwnAndNoToolBarJoinsIt)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    auto* b = f.AddBeside(a, "B");
    a->SetFullSize(true);
    EXPECT_EQ(f.top->RowCount(), 2);
    EXPECT_TRUE(RowsHold(f.top));
    // The row is looked up through A's own index, so the test does not depend on which of the two
    // toolbars ends up above.
    TRowCollectionItem* own = f.top->Rows().GetItem(a->Row());
    EXPECT_EQ(own->Count(), 1);
    // The 2 is one pixel of panel edge at each end and the 4 is two pixels of spacing at each end,
    // in line with a first toolbar starting at 3. A panel 1000 wide would give 994.
    EXPECT_EQ(a->Width(), f.top->Width() - 2 - 4) << "the row length less the spacing at both ends";
    EXPECT_FALSE(own->IsAllowed(b));
    EXPECT_EQ(own->AddToolBar(b), -1);
    // The index is valid, so this refusal is silent: B just stays out of the row. An index outside
    // the rows raises an error instead, as a later test shows.
    f.top->Rows().MoveToolBarToRow(b, a->Row());
    EXPECT_NE(b->Row(), a->Row());
    EXPECT_TRUE(RowsHold(f.top));
}

// A styler change that measures the toolbars again (the drag grip's) leaves a full-size toolbar
// as long as its row, on a shown form, and the toolbar beside nothing else moved.
TEST(DockRows, AFullSizeToolBarKeepsItsRowsLengthWhenTheGripChanges)
{
    DockForm f;
    auto* full = f.AddBar(f.top, "Full");
    full->SetFullSize(true);
    auto* other = f.AddBar(f.top, "Other");
    f.form.Show();
    ASSERT_NE(full->Row(), other->Row());
    // Measured once before the grips change, so each style is held against the same length and a
    // gradual drift would show.
    const int length = f.top->Width() - 2 - 4;
    ASSERT_EQ(full->Width(), length);
    TCustomZuzAdirAdoStyler* styler = f.top->CurrentToolBarStyler();
    ASSERT_NE(styler, nullptr);
    const std::pair<const char*, TDragGripStyle> grips[] = { { "none", TDragGripStyle::dsNone },
        { "dots", TDragGripStyle::dsDots }, { "single line", TDragGripStyle::dsSingleLine } };
    for (const auto& [name, grip] : grips) {
        SCOPED_TRACE(name);
        styler->SetDragGripStyle(grip);
        // Pending messages are handled before measuring, so layout work that was posted and not
        // run at once is counted too.
        plat::ProcessMessages();
        EXPECT_EQ(full->Width(), length);
        EXPECT_EQ(full->Left(), 3);
        EXPECT_TRUE(RowsHold(f.top));
    }
}

// Its controls' layout runs again (a new grip style, a look change) and the row's length stays:
// a full-size toolbar is not shrunk to its buttons.
TEST(DockRows, AFullSizeToolBarKeepsItsRowLengthWhenItsControlsAreLaidOutAgain)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    a->SetFullSize(true);
    const int length = f.top->Width() - 2 - 4;
    ASSERT_EQ(a->Width(), length);
    // Two routes into the layout are tried in turn, a styler notification and a direct arrange
    // call, and the length is checked after each.
    a->StylerChanged(5);
    EXPECT_EQ(a->Width(), length);
    a->ArrangeControls(true);
    EXPECT_EQ(a->Width(), length);
    EXPECT_TRUE(RowsHold(f.top));
}

TEST(DockRows, ALockHeightPanelKeepsItsEmptyRowsAndItsSize)
{
    DockForm f;
    f.top->SetLockHeight(true);
    auto* a = f.AddBar(f.top, "A");
    auto* b = f.AddBar(f.top, "B");
    // Called by hand once both toolbars are in place, so the rows exist before the locked panel is
    // told that loading is over.
    f.top->Loaded();
    ASSERT_EQ(f.top->RowCount(), 2);
    const int height = f.top->Height();
    b->Hide();
    EXPECT_EQ(f.top->RowCount(), 2);
    EXPECT_EQ(f.top->Rows().GetItem(1)->Count(), 0);
    EXPECT_EQ(f.top->Height(), height);
    EXPECT_EQ(f.top->HiddenToolBars().Count(), 1);
    // The panel's count includes hidden toolbars: A in its row plus B in the hidden list makes 2.
    EXPECT_EQ(f.top->ZuzAdirAdoCount(), 2);
    // A drag down onto the empty row makes no new rows and deletes none.
    a->SetTop(a->Top() + 4);
    EXPECT_EQ(f.top->RowCount(), 2);
    EXPECT_TRUE(RowsHold(f.top));
}

TEST(DockRows, InconsistentRequestsRaiseTheirErrorTexts)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    // Created without a parent, so it lies in no row; the second request below uses it as a
    // toolbar the row does not hold.
    auto* loose = f.AddBar(nullptr, "Loose");
    try {
        f.top->Rows().MoveToolBarToRow(a, 5);
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const plat::Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid Row Index");
    }
    int left = 10, width = 50;
    try {
        f.top->Rows().GetItem(0)->SetToolBarLeftAndWidth(loose, left, width);
        FAIL() << "no error";
    } catch (const plat::Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid ToolBar Index");
    }
}

TEST(DockRows, HidingAToolBarTakesItOutOfItsRowAndShowingPutsItBack)
{
    DockForm f;
    auto* a = f.AddBar(f.top, "A");
    f.AddBeside(a, "B");
    // B stays behind, so the row survives with one toolbar and A has a row 0 to come back to.
    a->Hide();
    EXPECT_EQ(f.top->Rows().GetItem(0)->Count(), 1);
    EXPECT_EQ(f.top->HiddenToolBars().Count(), 1);
    a->Show();
    EXPECT_EQ(f.top->Rows().GetItem(0)->Count(), 2);
    EXPECT_EQ(a->Row(), 0);
    EXPECT_TRUE(RowsHold(f.top));
}

TEST(DockRows, LeftPanelsStackToolBarsDownwardsInVerticalRows)
{
    DockForm f;
    auto* left = f.AddPanel("LeftPanel", TDockAlign::daLeft);
    auto* a = f.AddBar(left, "A");
    auto* b = f.AddBeside(a, "B");
    EXPECT_EQ(a->Position(), TDockAlign::daLeft);
    EXPECT_GT(a->Height(), a->Width());
    // On a side panel the axes change places: the 3 pixel start and the 2 pixel gap now run along
    // Top and Height.
    EXPECT_EQ(a->Top(), 3);
    EXPECT_EQ(b->Top(), a->Top() + a->Height() + 2);
    EXPECT_EQ(left->Width(), left->Rows().GetItem(0)->RowRect().Right + 1);
    // For a toolbar up to 26 wide the row's right edge is 1 + 26 + 1 = 28, which makes the panel
    // 29 wide.
    EXPECT_EQ(left->Rows().GetItem(0)->RowRect().Right, 1 + std::max(26, a->Width()) + 1);
    EXPECT_TRUE(RowsHold(left));
}

TEST(DockPanel, ADockPanelOnADockPanelOrAToolBarIsAnInvalidParent)
{
    DockForm f;
    auto* t = f.AddBar(f.top, "A");
    auto* other = new TDizDockPanel(&f.form);
    // The casts give both entries the common type TControl*, without which the braced list has no
    // single element type.
    for (plat::TControl* parent : { static_cast<plat::TControl*>(f.top), static_cast<plat::TControl*>(t) }) {
        try {
            other->SetParent(parent);
            FAIL() << "accepted";
        } catch (const plat::Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid Parent");
        }
        // The refused parent must not stick, which also lets the second pass start from the same
        // unparented panel.
        EXPECT_EQ(other->Parent(), nullptr);
    }
}

TEST(DockPanel, ARefusingLockHeightPanelLeavesTheToolBarWhereItWas)
{
    DockForm f;
    auto* locked = f.AddPanel("Locked", TDockAlign::daBottom);
    locked->SetLockHeight(true);
    auto* full = f.AddBar(locked, "Full");
    // The full-size toolbar closes the only row to others, and the locked height rules out a
    // further row, so the panel has no place left for T.
    full->SetFullSize(true);
    ASSERT_TRUE(RowsHold(locked));
    locked->Loaded();
    auto* t = f.AddBar(f.top, "T");
    EXPECT_FALSE(t->CanDockTo(locked));
    // Unlike an invalid parent, a full panel raises nothing: the assignment is undone and T stays
    // docked on the top panel.
    t->SetParent(locked);
    EXPECT_EQ(t->Parent(), f.top);
    EXPECT_EQ(t->DizDockPanel(), f.top);
    EXPECT_EQ(t->ToolBarState(), TToolBarState::tsDocked);
    EXPECT_TRUE(RowsHold(f.top));
    EXPECT_TRUE(RowsHold(locked));
}

TEST(DockPanel, DockedToolBarsTakeThePanelsStylerAndItsPersistenceSettings)
{
    DockForm f;
    f.top->Persistence().SetKey("layout.ini");
    f.top->Persistence().SetLocation(TPersistenceLocation::plIniFile);
    auto* t = f.AddBar(f.top, "A");
    EXPECT_EQ(t->CurrentStyler(), f.top->CurrentToolBarStyler());
    EXPECT_EQ(t->Persistence().Key(), "layout.ini");
    EXPECT_EQ(t->Persistence().Section(), "UnDockedZuzAdirAdos");
    // Key and location were set before the toolbar was docked, this one after it, so both the
    // copying on docking and the later passing on are covered.
    f.top->Persistence().SetEnabled(true);
    EXPECT_TRUE(t->Persistence().Enabled());
    int docked = 0;
    // The expected panel adds 1 and another adds 100, so a total of 1 means one event with the
    // right panel. This handler is active only while the bottom panel is made; an event then would
    // push the total past 1.
    t->OnDocked = [&](plat::TObject*, TDizDockPanel* P) { docked += P == f.top ? 1 : 100; };
    auto* bottom = f.AddPanel("Bottom", TDockAlign::daBottom);
    t->OnDocked = [&](plat::TObject*, TDizDockPanel* P) { docked += P == bottom ? 1 : 100; };
    t->SetDizDockPanel(bottom);
    EXPECT_EQ(docked, 1);
    EXPECT_EQ(f.top->ZuzAdirAdoCount(), 0);
    EXPECT_EQ(f.top->RowCount(), 0);
    EXPECT_EQ(t->LastDock(), bottom);
}

// A form builds its dock panels and toolbars inside its loading bracket, their controls still
// standing where they were read; once loaded each toolbar shows them in line, whatever side it is
// docked on.
TEST(DockRows, AToolBarDockedWhileItsFormLoadsShowsItsButtonsOnEverySide)
{
    for (TDockAlign side :
        { TDockAlign::daTop, TDockAlign::daBottom, TDockAlign::daLeft, TDockAlign::daRight }) {
        SCOPED_TRACE(static_cast<int>(side));
        plat::TForm form(nullptr);
        form.SetBounds(0, 0, 1000, 620);
        // The bracket opens before the panel exists and closes only after the toolbar has its
        // three buttons, so docking happens entirely while the form is loading.
        form.BeginLoading();
        auto* panel = new TDizDockPanel(&form);
        panel->SetName("Panel");
        panel->SetDockAlign(side);
        panel->SetParent(&form);
        DockBar* bar = DockForm::AddBarTo(form, panel, "Bar", 3);
        form.EndLoading();
        for (int i = 0; i < bar->ControlCount(); ++i) {
            const plat::TControl* c = bar->Controls(i);
            EXPECT_TRUE(c->Left() + c->Width() <= bar->Width() && c->Top() + c->Height() <= bar->Height())
                << i << " at " << c->Left() << "," << c->Top() << " on a toolbar of " << bar->Width() << "x"
                << bar->Height();
        }
    }
}
