// The drop-down's control selector panel and its check-item popups: emptiness, the lines of
// controls, the text buttons' widths, hovering them, the popup list's width, checking items,
// where sub-popups open, what closes the cascade, and the "Customize" entry.

#include "ChildRun.h"
#include "DropDownFixture.h"
#include "GallerySheet.h"
#include "RibbonSettingsGuard.h"
#include "ScreenSetup.h"
#include "TestEnv.h"

#include "ui/menus_styles/Customizer.h"
#include "ui/menus_styles/CustomizerForm.h"
#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/forms/Monitors.h"

#include <QCursor>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace toolbartest;

namespace {

// A control of a given size, not sized by anyone but its owner.
plat::TCustomControl* Box(plat::TComponent* Owner, int W, int H)
{
    // The control gets an owner but no parent, so each test chooses how it reaches a panel:
    // through AddControl, which lists it, or through SetParent alone, which does not.
    auto* c = new plat::TCustomControl(Owner);
    c->SetBounds(0, 0, W, H);
    return c;
}

plat::TRect BoundsOf(const plat::TControl* C)
{
    // The four numbers go into one rectangle, so a single comparison covers position and size
    // together.
    return plat::Bounds(C->Left(), C->Top(), C->Width(), C->Height());
}

// A panel in its own option window, outside any toolbar.
struct LoosePanel {
    // The window is made with the form as its owner and the panel with the window, so nothing is
    // deleted by hand here. The panel needs both links: SetParent places it in the window, and
    // SetOptionsPanel tells the window which panel it shows.
    LoosePanel()
    {
        window = new TOptionSelectorWindow(&owner);
        panel = new TControlSelectorPanel(window);
        panel->SetParent(window);
        window->SetOptionsPanel(panel);
    }
    // The default initializer runs before the constructor's body, which passes this form's address
    // to the window.
    plat::TForm owner { nullptr };
    TOptionSelectorWindow* window;
    TControlSelectorPanel* panel;
};

// The four flags say what the panel is given, and the last field is the answer expected from
// IsEmpty.
struct EmptyRow {
    const char* name;
    bool controls, addRemove, menu, customizer;
    bool empty;
};

class Emptiness : public ::testing::TestWithParam<EmptyRow> { };

TEST_P(Emptiness, OnlyWithoutControlsAndBothTextButtons)
{
    const EmptyRow& row = GetParam();
    LoosePanel p;
    // Set in each row, false as well as true, so the result does not rest on the panel's default
    // for this button.
    p.panel->SetShowAddAndRemoveBtn(row.addRemove);
    if (row.controls)
        p.panel->AddControl(Box(&p.owner, 20, 20));
    plat::TPopupMenu menu(nullptr);
    if (row.menu)
        p.panel->SetOptionsMenu(&menu);
    TZuzAdirAdoCustomizer customizer(nullptr);
    if (row.customizer)
        p.panel->SetCustomizer(&customizer);
    EXPECT_EQ(p.panel->IsEmpty(), row.empty);
    // Either a menu or a customizer brings up the options button; the row with a customizer alone
    // shows that no menu is needed.
    EXPECT_EQ(p.panel->ShowOptionsBtn(), row.menu || row.customizer);
    // The menu is declared after the panel's holder and so is destroyed first; the panel has to
    // let go of the pointer before that.
    p.panel->SetOptionsMenu(nullptr);
}

// The first row leaves everything out and each other row adds one thing, so a failure names the
// part that IsEmpty missed. The lambda turns the row's name into the test's suffix, which is why
// the names are plain letters without spaces.
INSTANTIATE_TEST_SUITE_P(Table, Emptiness,
    ::testing::Values(EmptyRow { "Nothing", false, false, false, false, true },
        EmptyRow { "AControl", true, false, false, false, false },
        EmptyRow { "AddOrRemove", false, true, false, false, false },
        EmptyRow { "OptionsMenu", false, false, true, false, false },
        EmptyRow { "Customizer", false, false, false, true, false }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ControlSelectorPanel, ControlsWrapIntoLinesAsWideAsTheWidestThing)
{
    LoosePanel p;
    plat::TControl* c[] = { Box(&p.owner, 60, 22), Box(&p.owner, 60, 30), Box(&p.owner, 60, 22) };
    for (plat::TControl* b : c)
        p.panel->AddControl(b);
    // Adding a listed control again gives back its index, 1, and null gives -1. Neither may add an
    // entry, or the lines measured below would shift.
    EXPECT_EQ(p.panel->AddControl(c[1]), 1); // once
    EXPECT_EQ(p.panel->AddControl(nullptr), -1);
    p.panel->ArrangeControls();
    // 130 for the add-or-remove button: two fit a line, the third starts the next below the taller.
    EXPECT_EQ(BoundsOf(c[0]), plat::Bounds(3, 3, 60, 22));
    EXPECT_EQ(BoundsOf(c[1]), plat::Bounds(63, 3, 60, 30));
    EXPECT_EQ(BoundsOf(c[2]), plat::Bounds(3, 33, 60, 22));
    // The margin of 3 on both sides of the 130 wide button: 3 + 130 + 3.
    EXPECT_EQ(p.panel->Width(), 136);
    // The second line starts at 33, the margin 3 plus the taller control's 30, and is 22 high.
    // Then come 8 of space, the text button's 20 and the bottom margin of 3, which makes 86.
    EXPECT_EQ(p.panel->Height(), 33 + 22 + 20 + 8 + 3);
    // With a height of 86 the button runs from 63 to 83. The controls end at 55, which leaves the
    // 8 of space above it.
    EXPECT_EQ(
        p.panel->AddAndRemoveBtn().BRect, plat::Rect(3, p.panel->Height() - 23, 133, p.panel->Height() - 3));
    // No menu and no customizer were given, so the options button gets no room in the layout.
    EXPECT_TRUE(p.panel->OptionsBtn().BRect.IsEmpty());
    // A control wider than the button sets the width; a child not listed goes out of sight above.
    auto* wide = Box(&p.owner, 150, 22);
    // The lines may now be 150 wide. The two first controls take 120 and the third would need 180,
    // so it still wraps; the wide one does not fit beside it and starts a third line at 33 + 22 =
    // 55.
    p.panel->AddControl(wide);
    auto* stray = Box(&p.owner, 10, 12);
    // SetParent without AddControl makes a child that the panel does not list.
    stray->SetParent(p.panel);
    p.panel->ArrangeControls();
    EXPECT_EQ(p.panel->Width(), 156);
    EXPECT_EQ(BoundsOf(wide), plat::Bounds(3, 55, 150, 22));
    // At -14 its 12 rows end at -2, wholly above the panel's top edge, so it cannot show among the
    // listed controls.
    EXPECT_EQ(stray->Top(), -14);
    // Without text buttons nothing is added below the controls.
    p.panel->SetShowAddAndRemoveBtn(false);
    p.panel->ArrangeControls();
    // The 8 of space and the 20 of the button both go, leaving the third line's end and the
    // margin: 80.
    EXPECT_EQ(p.panel->Height(), 55 + 22 + 3);
}

TEST(ControlSelectorPanel, TextButtonsStay130WideOrWidenTogetherToTheLongerCaption)
{
    LoosePanel p;
    plat::TPopupMenu menu(nullptr);
    // With a menu set the options button exists too, so both widths can be compared. Its own
    // caption is left alone throughout the test.
    p.panel->SetOptionsMenu(&menu);
    p.panel->SetTextAutoOptionMenu("Add");
    EXPECT_EQ(p.panel->AddAndRemoveBtn().Width, 130);
    EXPECT_EQ(p.panel->OptionsBtn().Width, 130);
    const std::string longCaption = "Add or Remove the Buttons of This Rather Long Toolbar";
    p.panel->SetTextAutoOptionMenu(longCaption);
    // Measures the caption on a separate canvas with the font the buttons are expected to use, so
    // the expected width follows the fonts of the machine instead of being a fixed number.
    plat::TBitmap probe;
    probe.Canvas()->Font()->SetName("Tahoma");
    probe.Canvas()->Font()->SetSize(8);
    const int expected = probe.Canvas()->TextWidth(longCaption) + 15;
    // A caption narrower than the 130 minimum would prove nothing about widening, so the test
    // stops here if the font makes it that short.
    ASSERT_GT(expected, 130);
    EXPECT_EQ(p.panel->AddAndRemoveBtn().Width, expected);
    EXPECT_EQ(p.panel->OptionsBtn().Width, expected);
    p.panel->ArrangeControls();
    EXPECT_EQ(p.panel->Width(), expected + 6);
    EXPECT_EQ(p.panel->OptionsBtn().BRect.Width(), expected);
    // The options button stands directly on top of the add-or-remove button, with no gap between
    // the two rows.
    EXPECT_EQ(p.panel->OptionsBtn().BRect.Bottom, p.panel->AddAndRemoveBtn().BRect.Top);
    // The menu is destroyed before the panel, being declared later, so the panel drops it first.
    p.panel->SetOptionsMenu(nullptr);
}

// The text buttons' arrows grow with the toolbar's scale as even triangles: the add-or-remove
// button's pointing down, 5 x 3 at 1x, 9 x 5 at 1.5x and 11 x 6 at 2x, the options button's
// pointing right, as large turned; each keeps its distance from the row's end at the scale and lies
// inside its row.
TEST(ControlSelectorPanel, TheTextButtonsArrowsGrowWithTheScale)
{
    struct Row {
        float scale;
        // Width by height of the black pixels of each arrow. The right arrow has the down arrow's
        // numbers swapped.
        QSize down, right;
        int downGap, rightGap;
    } rows[] = { { 1.0f, { 5, 3 }, { 3, 5 }, 4, 5 }, { 1.5f, { 9, 5 }, { 5, 9 }, 6, 8 },
        { 2.0f, { 11, 6 }, { 6, 11 }, 8, 10 } };
    gallery::Items shots;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        TRibbonSettingsGuard settings; // the scale goes back with it
        // Comes before the panel is made, so the panel is built at this scale, and after the
        // guard, which has to record the earlier scale first.
        SetRibbonDPIScale(r.scale);
        LoosePanel p;
        plat::TPopupMenu menu(nullptr);
        p.panel->SetOptionsMenu(&menu);
        // Short captions, in the middle of the rows, far from the arrows.
        p.panel->SetTextAutoOptionMenu("A");
        p.panel->SetTextOptionMenu("O");
        p.panel->ArrangeControls();
        // The conversion gives a known pixel layout, so masking with 0xFFFFFF leaves just the
        // colour to compare with black.
        const QImage shot = p.panel->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Finds the box around the exactly black pixels in the last 30 columns of a row. The limit
        // of 30 keeps the caption out, which is black too; a blended edge pixel does not count.
        // With no black pixel the result is a null rectangle, whose size matches no row of the
        // table.
        const auto arrowIn = [&shot](const plat::TRect& B) {
            QRect ink;
            for (int y = B.Top; y < B.Bottom; ++y)
                for (int x = B.Right - 30; x < B.Right; ++x)
                    if ((shot.pixel(x, y) & 0xFFFFFF) == 0)
                        ink |= QRect(x, y, 1, 1);
            return ink;
        };
        const plat::TRect add = p.panel->AddAndRemoveBtn().BRect, options = p.panel->OptionsBtn().BRect;
        const QRect down = arrowIn(add), right = arrowIn(options);
        EXPECT_EQ(down.size(), r.down) << "add or remove";
        EXPECT_EQ(right.size(), r.right) << "options";
        // right() is the last column inside the box while BRect.Right is one past the end, hence
        // the + 1. With BRect.Right at 133, an arrow in columns 124 to 128 gives 133 - 129 = 4,
        // the gap at 1x.
        EXPECT_EQ(add.Right - (down.right() + 1), r.downGap);
        EXPECT_EQ(options.Right - (right.right() + 1), r.rightGap);
        EXPECT_TRUE(QRect(add.Left, add.Top, add.Width(), add.Height()).contains(down));
        EXPECT_TRUE(QRect(options.Left, options.Top, options.Width(), options.Height()).contains(right));
        // Needed in each round, since the menu goes out of scope before the panel does.
        p.panel->SetOptionsMenu(nullptr);
        shots.emplace_back(QString("x%1").arg(r.scale), shot.scaled(shot.size() * 3));
    }
    gallery::SaveSheet(shots, "ribbon_dropdown_arrows_scaled");
}

// A toolbar short of room with its drop-down open: b0 and b1 shown, b2 and b3 hidden. Each button
// shows a coloured square of the toolbar's image list.
struct OpenDropDown : DropDownScene {
    // The drop-down is already open when the constructor returns. The images are assigned first
    // and the width is cut after that, so the hidden buttons have their squares by the time the
    // panel takes them in.
    OpenDropDown()
        : DropDownScene("bbbb", 40, 40)
    {
        // release() ends the smart pointer's hold, so the list outlives this constructor and a
        // plain pointer can be kept to it.
        images = Images(16, &form).release();
        // One colour for each of the four buttons, in the order of the image indexes set below.
        // The last is written blue, green, red: 0x00A5FF has red FF and green A5, an orange.
        const plat::TColor colours[] = { plat::clRed, plat::clLime, plat::clBlue, 0x00A5FF };
        for (plat::TColor c : colours) {
            plat::TBitmap b;
            b.SetSize(16, 16);
            b.Canvas()->Brush()->SetColor(c);
            b.Canvas()->FillRect(plat::Rect(0, 0, 16, 16));
            images->Add(b);
        }
        bar->SetImages(images);
        for (size_t i = 0; i < controls.size(); ++i)
            dynamic_cast<TZuzAdirAdoButton*>(controls[i])->SetImageIndex(static_cast<int>(i));
        bar->SetAutoOptionMenu(true);
        // Being 30 short of the full length is what pushes the last buttons off the bar and gives
        // the drop-down something to list.
        bar->SetWidth(FullLength() - 30);
        bar->OptionIndicatorClick();
    }
    // Asked of the panel at each call and not stored, because there may be no popup yet;
    // PopupShown tests for null for the same reason.
    TZADPopupWindow* Popup() const { return Panel()->AddAndRemovePopup(); }
    plat::TCustomImageList* images;
    bool PopupShown() const { return Popup() && Popup()->Visible(); }
};

TEST(ControlSelectorPanel, HoveringAddOrRemoveOpensItsListAtOnceAndStaysPressedWhileOpen)
{
    OpenDropDown s;
    ASSERT_TRUE(s.Shown());
    TControlSelectorPanel* panel = s.Panel();
    // The move alone has to open the list: no click is sent and no timer is waited for before the
    // next check.
    SendMove(panel, Centre(panel->AddAndRemoveBtn().BRect));
    ASSERT_TRUE(s.PopupShown());
    EXPECT_TRUE(panel->AddAndRemoveBtnHot());
    EXPECT_TRUE(panel->AddAndRemoveBtnDown());
    // At the button's top-right corner.
    EXPECT_EQ(s.Popup()->Left(), panel->ClientToScreen({ panel->AddAndRemoveBtn().BRect.Right, 0 }).X);
    EXPECT_EQ(s.Popup()->Top(), panel->ClientToScreen({ 0, panel->AddAndRemoveBtn().BRect.Top }).Y);
    // The popup is the drop-down's own: it holds the drop-down open when it takes the activation.
    EXPECT_EQ(s.Popup()->ParentPopup(), s.Window());
    // The pointer goes over to the popup: the button stays pressed.
    panel->Perform(plat::CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(panel->AddAndRemoveBtnHot());
    EXPECT_TRUE(panel->AddAndRemoveBtnDown());
    // One item, the toolbar's caption; below it every control but separators, checked when visible.
    TZADMenuItem* root = s.Popup()->RootItem();
    ASSERT_EQ(root->Count(), 1);
    EXPECT_EQ(root->Items(0)->Caption, "Standard");
    ASSERT_EQ(root->Items(0)->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TZADMenuItem* item = root->Items(0)->Items(i);
        EXPECT_EQ(item->Objects, s.controls[static_cast<size_t>(i)]);
        EXPECT_EQ(item->Caption, "Button" + std::to_string(i));
        EXPECT_TRUE(item->AutoCheck);
        // b2 and b3 are off the bar for want of room, yet their items are checked like those of b0
        // and b1. The mark stands for the control's own visibility, not for whether it fits.
        EXPECT_TRUE(item->Checked);
    }
    s.Panel()->HideAddRemovePopup();
    EXPECT_FALSE(s.PopupShown());
    EXPECT_FALSE(panel->AddAndRemoveBtnDown());
    // Hiding the list also has to end its hold on the drop-down, which could otherwise not close
    // by itself.
    EXPECT_FALSE(s.Window()->HasOpenChild());
}

TEST(ZADPopupPanel, TheListIsAtLeast70WideAndCountsTheArrowOnce)
{
    plat::TForm owner { nullptr };
    TZADPopupWindow window(&owner);
    TZADMenuItem* root = window.CreateRootItem();
    TZADPopupPanel* list = window.PopupPanel();
    root->Add()->Caption = "a";
    root->Add()->Caption = "b";
    list->ArrangeItems();
    // Captions as short as these fall under the minimum of 70; the 2 on each side make 74.
    EXPECT_EQ(list->Width(), 70 + 2 * 2);
    // A margin of 2 on top, then for each row its 24 and 2 below it: 54 in all. The second row
    // therefore starts at 2 + 24 + 2 = 28.
    EXPECT_EQ(list->Height(), 2 + 2 * (24 + 2));
    EXPECT_EQ(root->Items(1)->BoundRect, plat::Rect(2, 28, 72, 52));
    // Two items with sub-items of the same long caption: the arrow's 30 once.
    const std::string caption = "Standard toolbar buttons";
    // A sub-item is what gives an item its arrow. With two such items, adding the arrow's 30 for
    // each would make the list 30 too wide.
    for (int i = 0; i < 2; ++i) {
        root->Items(i)->Caption = caption;
        root->Items(i)->Add()->Caption = "x";
    }
    list->ArrangeItems();
    const int text = list->Canvas()->TextWidth(caption);
    // Keeps the long caption above the 70 minimum, which would otherwise hide a wrong sum.
    ASSERT_GT(text + 7 + 30, 70);
    EXPECT_EQ(list->Width(), text + 7 + 30 + 4);
    // With a menu styler and its icon column, the column's width joins.
    TDizMenuStyler styler(nullptr);
    list->SetDizMenuStyler(&styler);
    list->SetShowIconBar(true);
    list->ArrangeItems();
    EXPECT_EQ(list->Width(), text + 7 + 30 + styler.IconBar().Size() + 4);
    // The styler was declared after the window and is destroyed before it, so the list must not
    // keep the pointer.
    list->SetDizMenuStyler(nullptr);
}

// A control selector list with its icon bar, styled, at a toolbar scale set before it is made.
struct ScaledList {
    // Members are initialized in the order they are declared, not the order written here:
    // settings, scale, owner, window, root, list, styler. The comma expression sets the scale
    // while `scale` is initialized, so the window and its list are built at it. Moving `scale`
    // below `window` would build them at the old one.
    explicit ScaledList(float Scale)
        : scale((SetRibbonDPIScale(Scale), Scale))
        , root(window.CreateRootItem())
        , list(window.PopupPanel())
    {
        list->SetDizMenuStyler(&styler);
        list->SetShowIconBar(true);
    }
    // The styler is the last member and so the first to be destroyed; the list is told to drop it
    // while both still exist.
    ~ScaledList() { list->SetDizMenuStyler(nullptr); }
    TRibbonSettingsGuard settings; // first: the scale set below goes back with it
    float scale;
    plat::TForm owner { nullptr };
    TZADPopupWindow window { &owner };
    TZADMenuItem* root;
    TZADPopupPanel* list;
    TDizMenuStyler styler { nullptr };
};

// The list's sub-item arrow and check mark grow with the toolbar's scale, drawn as the menus draw
// theirs: the 4 x 7 arrow of 1x an even triangle 6 x 11 at 1.5x and 8 x 15 at 2x, the 8 x 8 check
// half as large again and twice as large, to a pixel.
TEST(ZADPopupPanel, TheArrowAndTheCheckGrowWithTheScale)
{
    struct Row {
        float scale;
        QSize arrow;
    } rows[] = { { 1.0f, { 4, 7 } }, { 1.5f, { 6, 11 } }, { 2.0f, { 8, 15 } } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        ScaledList scaled(r.scale);
        plat::TForm& owner = scaled.owner;
        TZADMenuItem* root = scaled.root;
        TZADPopupPanel* list = scaled.list;
        // The rows are given their scaled height explicitly, 24, 36 or 48, so that a glyph is not
        // cut off by its row.
        list->SetItemHeight(static_cast<int>(std::lround(24 * r.scale)));
        TZADMenuItem* more = root->Add();
        more->Caption = "More";
        // The sub-item is there just to make the list draw an arrow for this row.
        more->Add()->Caption = "x";
        TZADMenuItem* check = root->Add();
        check->Caption = "Shown";
        check->AutoCheck = true;
        check->Checked = true;
        check->Objects = Box(&owner, 10, 10);
        list->ArrangeItems();
        const QImage shot = list->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The box around the exactly black pixels of an area. The areas passed in keep captions
        // out: the last 30 columns for the arrow, and the icon column at the left for the check.
        const auto blackIn = [&shot](const plat::TRect& R) {
            QRect ink;
            for (int y = R.Top; y < R.Bottom; ++y)
                for (int x = R.Left; x < R.Right; ++x)
                    if ((shot.pixel(x, y) & 0xFFFFFF) == 0)
                        ink |= QRect(x, y, 1, 1);
            return ink;
        };
        const plat::TRect b = more->BoundRect;
        EXPECT_EQ(blackIn(plat::Rect(b.Right - 30, b.Top, b.Right, b.Bottom)).size(), r.arrow) << "arrow";
        const plat::TRect c = check->BoundRect;
        const QRect mark = blackIn(
            plat::Rect(c.Left, c.Top, c.Left + static_cast<int>(std::lround(24 * r.scale)), c.Bottom));
        // One pixel either way is allowed for rounding: at 1.5x the mark should be 12 wide, and 11
        // to 13 passes.
        EXPECT_NEAR(mark.width(), 8 * r.scale, 1.0) << "check";
        EXPECT_NEAR(mark.height(), 8 * r.scale, 1.0) << "check";
    }
}

// The list's cells grow with the toolbar's scale as its glyphs do: rows 24 pixels of 1x high, the
// icon column 24 wide and the caption 4 after it, each scaled; the check mark sits in the middle of
// its framed cell with a margin at least as wide as itself.
TEST(ZADPopupPanel, CellsGrowWithTheScaleAroundTheirGlyphs)
{
    struct Row {
        float scale;
        int size; // the rows' height and the column's width
    } rows[] = { { 1.0f, 24 }, { 1.5f, 36 }, { 2.0f, 48 } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        ScaledList scaled(r.scale);
        plat::TForm& owner = scaled.owner;
        TZADMenuItem* root = scaled.root;
        TZADPopupPanel* list = scaled.list;
        TDizMenuStyler& styler = scaled.styler;
        TZADMenuItem* check = root->Add();
        check->Caption = "Shown";
        check->AutoCheck = true;
        check->Checked = true;
        check->Objects = Box(&owner, 10, 10);
        root->Add()->Caption = "Other";
        // No item height is set here, unlike in the test above, so 24, 36 and 48 have to come from
        // the scale alone.
        list->ArrangeItems();
        const plat::TRect c = check->BoundRect;
        EXPECT_EQ(c.Height(), r.size) << "row";
        EXPECT_EQ(root->Items(1)->BoundRect.Height(), r.size) << "row";
        const QImage shot = list->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Turns a pixel into the platform's colour type, so it can be compared directly with the
        // styler's colours.
        const auto colourAt = [&shot](int x, int y) {
            const QRgb p = shot.pixel(x, y);
            return static_cast<plat::TColor>(plat::RGB(qRed(p), qGreen(p), qBlue(p)));
        };
        // The smallest rectangle around the pixels that satisfy the condition, or a null one when
        // none does; the asserts below stop the test in that case, before its edges are used.
        const auto boxOf = [](const plat::TRect& R, const std::function<bool(int, int)>& wanted) {
            QRect box;
            for (int y = R.Top; y < R.Bottom; ++y)
                for (int x = R.Left; x < R.Right; ++x)
                    if (wanted(x, y))
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        // The framed cell fills the column but for 1 on the left and 2 on the right.
        const QRect cell
            = boxOf(c, [&](int x, int y) { return colourAt(x, y) == styler.IconBar().Cells().CheckBorder; });
        ASSERT_FALSE(cell.isNull());
        EXPECT_EQ(cell.left() - c.Left, 1);
        // At 1x the frame covers columns 1 to 21 of the row: 1 free, 21 framed and 2 free make 24.
        // The + 1 turns the inclusive right() into an end.
        EXPECT_EQ(cell.right() + 1 + 2 - c.Left, r.size) << "icon column";
        const QRect mark = boxOf(plat::Rect(cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1),
            [&](int x, int y) { return colourAt(x, y) == plat::clBlack; });
        ASSERT_FALSE(mark.isNull());
        // An odd remainder cannot be split evenly, so the two margins may differ by one: a mark 8
        // wide in a cell of 21 leaves 13, which is 6 and 7.
        EXPECT_LE(std::abs((mark.left() - cell.left()) - (cell.right() - mark.right())), 1)
            << "centred across";
        EXPECT_LE(std::abs((mark.top() - cell.top()) - (cell.bottom() - mark.bottom())), 1) << "centred down";
        // The two side margins together are at least as wide as the mark: 13 beside a mark of 8 at
        // 1x.
        EXPECT_LE(2 * mark.width(), cell.width()) << "margin across";
        EXPECT_LE(2 * mark.height(), cell.height()) << "margin down";
        // Looks for dark pixels instead of exactly black ones, since smoothed text may have few or
        // none of those. The search starts after the icon column, so the check mark is not taken
        // for the caption.
        const QRect caption = boxOf(plat::Rect(c.Left + r.size, c.Top, c.Right, c.Bottom),
            [&](int x, int y) { return qGray(shot.pixel(x, y)) < 100; });
        ASSERT_FALSE(caption.isNull());
        EXPECT_GE(caption.left() - (c.Left + r.size), std::lround(4 * r.scale)) << "caption from the column";
    }
}

TEST(ZADPopupPanel, AnAutoCheckItemTogglesItsControlAndAnyOtherDoesNothing)
{
    plat::TForm owner { nullptr };
    TZADPopupWindow window(&owner);
    TZADMenuItem* root = window.CreateRootItem();
    auto* control = Box(&owner, 10, 10);
    TZADMenuItem* check = root->Add();
    check->AutoCheck = true;
    check->Checked = true;
    check->Objects = control;
    // Points to the same control but without AutoCheck, so a click that acted on Objects alone
    // would show up as a change of visibility.
    TZADMenuItem* plain = root->Add();
    plain->Objects = control;
    window.PopupPanel()->ArrangeItems();
    window.PopupPanel()->ClickItem(0);
    EXPECT_FALSE(control->Visible());
    EXPECT_FALSE(check->Checked);
    window.PopupPanel()->ClickItem(1);
    EXPECT_FALSE(control->Visible());
    // Must be harmless with two items in the list. A toggle here would reverse the state that the
    // release below starts from.
    window.PopupPanel()->ClickItem(7); // outside the list
    // A release over the item is the click.
    QTest::mouseRelease(window.PopupPanel()->Widget(), Qt::LeftButton, {}, Centre(check->BoundRect));
    EXPECT_TRUE(control->Visible());
    EXPECT_TRUE(check->Checked);
}

// Hovers the toolbar's item of the open add-or-remove list: its controls open beside it.
TZADPopupWindow* OpenSubPopup(OpenDropDown& s)
{
    // Two hovers open two levels: the button opens the list, then the list's first item opens its
    // sub-popup. The drop-down must already be open. The result may be null, so callers check it
    // before use.
    SendMove(s.Panel(), Centre(s.Panel()->AddAndRemoveBtn().BRect));
    TZADPopupPanel* list = s.Popup()->PopupPanel();
    SendMove(list, Centre(s.Popup()->RootItem()->Items(0)->BoundRect));
    return list->ItemPopup();
}

TEST(ControlSelectorPanel, SubPopupsOpenRightOfTheirItemOrLeftAtTheWorkAreasEdge)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    for (const bool nearEdge : { false, true }) {
        SCOPED_TRACE(nearEdge ? "near the right edge" : "room on the right");
        const plat::TMonitor screen = plat::MonitorFromPoint({ 0, 0 });
        // Declared before the scene, so the narrowed area is in force when the popups choose their
        // side and lasts until they are gone. Cutting the width to 420 leaves no room on the right
        // for the sub-popup.
        const plat::TScopedWorkAreas areas(
            { plat::Rect(0, 0, nearEdge ? 420 : screen.Width(), screen.Height()) });
        OpenDropDown s;
        TZADPopupWindow* sub = OpenSubPopup(s);
        ASSERT_NE(sub, nullptr);
        ASSERT_TRUE(sub->Visible());
        TZADPopupPanel* list = s.Popup()->PopupPanel();
        EXPECT_EQ(list->HotItem(), 0);
        EXPECT_EQ(list->PopupItem(), 0);
        EXPECT_EQ(sub->ParentPopup(), s.Popup());
        const plat::TRect item = s.Popup()->RootItem()->Items(0)->BoundRect;
        // Flipped to the left, the sub-popup's right edge meets the item's left edge; on the right
        // it starts 2 past the item.
        if (nearEdge)
            EXPECT_EQ(sub->Left() + sub->Width(), list->ClientToScreen({ item.Left, 0 }).X);
        else
            EXPECT_EQ(sub->Left(), list->ClientToScreen({ item.Right + 2, 0 }).X);
        EXPECT_EQ(sub->Top(), list->ClientToScreen({ 0, item.Top }).Y);
        // A comparison of pointers: the sub-popup lists the children of the very item that opened
        // it, so a check toggled there is a change to the same tree.
        EXPECT_EQ(sub->PopupPanel()->Items(), s.Popup()->RootItem()->Items(0));
        if (!nearEdge) {
            gallery::SaveSheet({ { "drop-down", s.Window()->Widget()->grab().toImage() },
                                   { "add or remove", s.Popup()->Widget()->grab().toImage() },
                                   { "its sub-popup", sub->Widget()->grab().toImage() } },
                "ribbon_dropdown_add_remove");
        }
    }
}

TEST(ControlSelectorPanel, AClickOutsideTheCascadeClosesItAll)
{
    OpenDropDown s;
    TZADPopupWindow* sub = OpenSubPopup(s);
    ASSERT_TRUE(sub && sub->Visible());
    // The activation is put in the innermost popup first, so that moving it to the form has to
    // close three levels and not just one.
    sub->Widget()->activateWindow();
    // A window system may grant activation later than it is asked for, so the test waits for it
    // here and again for the closing.
    ASSERT_TRUE(testenv::waitUntil([&] { return sub->Active(); }));
    // Clicking the form moves the activation there.
    s.form.Widget()->activateWindow();
    EXPECT_TRUE(testenv::waitUntil([&] { return !sub->Visible() && !s.PopupShown() && !s.Shown(); }));
    EXPECT_FALSE(s.Panel()->AddAndRemoveBtnDown());
    EXPECT_FALSE(s.Panel()->AddAndRemoveBtnHot());
}

TEST(ControlSelectorPanel, TheDropDownWithHiddenControlsAsItLooks)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    OpenDropDown s;
    ASSERT_TRUE(s.Shown());
    const QImage plain = s.Window()->Widget()->grab().toImage();
    // The frame in the border colour on every edge, the line 4 above the text button.
    EXPECT_EQ(plain.pixelColor(0, 5), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(plain.pixelColor(plain.width() - 1, 5), QColor(0x80, 0x80, 0x80));
    // The line lies halfway in the 8 of space between the controls and the button.
    const int line = s.Panel()->AddAndRemoveBtn().BRect.Top - 4;
    EXPECT_EQ(plain.pixelColor(plain.width() / 2, line), QColor(0x80, 0x80, 0x80));
    // The list is opened, hidden and left once before the picture, so the second hover also shows
    // that the button can be pressed anew.
    SendMove(s.Panel(), Centre(s.Panel()->AddAndRemoveBtn().BRect));
    s.Panel()->HideAddRemovePopup();
    s.Panel()->Perform(plat::CM_MOUSELEAVE, 0, 0);
    SendMove(s.Panel(), Centre(s.Panel()->AddAndRemoveBtn().BRect));
    const QImage hot = s.Window()->Widget()->grab().toImage();
    EXPECT_NE(plain, hot);
    gallery::SaveSheet(
        { { "hidden controls", plain }, { "add or remove pressed", hot } }, "ribbon_dropdown_hidden");
}

TEST(ControlSelectorPanel, TheCustomizeEntryOpensTheCustomizerDialog)
{
    testenv::TempDir dir;
    DropDownScene s("bb");
    auto* customizer = new TZuzAdirAdoCustomizer(&s.form);
    // The layout file lives in the test's own temporary folder, away from real settings.
    customizer->SetFileName(dir.file("layout.ini"));
    customizer->SetZuzAdirAdo(s.bar);
    InstallCustomizerDialogs();
    int shown = 0;
    // The zero timer fires from an event loop, so the dialog is already running when its result is
    // set. Without a result the modal dialog would keep the test waiting for a user.
    SetCustomizerFormShownHandler([&](TCustomizerForm& f) {
        ++shown;
        QTimer::singleShot(0, [&f] { f.SetModalResult(plat::mrCancel); });
    });
    s.bar->OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    TControlSelectorPanel* panel = s.Panel();
    ASSERT_TRUE(panel->ShowOptionsBtn());
    // Nothing turned on the automatic option menu here, so the customizer's entry is the one text
    // button in the panel.
    EXPECT_TRUE(panel->AddAndRemoveBtn().BRect.IsEmpty());
    SendMove(panel, Centre(panel->OptionsBtn().BRect));
    TOptionSelectorWindow* entryWindow = panel->CustomizeOptionWindow();
    ASSERT_NE(entryWindow, nullptr);
    ASSERT_TRUE(entryWindow->Visible());
    TCustomizeOption* entry = panel->CustomizeOptionPanel();
    EXPECT_EQ(entry->Text(), "Customize Standard");
    EXPECT_EQ(entryWindow->Width(), entry->Width());
    // Right of the options button.
    EXPECT_EQ(entryWindow->Left(), panel->ClientToScreen({ panel->OptionsBtn().BRect.Right, 0 }).X);
    QTest::mousePress(entry->Widget(), Qt::LeftButton, {}, Centre(entry->ButtonRect()));
    QTest::mouseRelease(entry->Widget(), Qt::LeftButton, {}, Centre(entry->ButtonRect()));
    // The dialog has come and gone by the time the release returns, so the count can be checked
    // without waiting.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(entryWindow->Visible());
    EXPECT_FALSE(s.Shown()); // the entry's window took the drop-down with it
    // The handler refers to the local `shown`, so it must be removed before the test returns. The
    // factory is cleared as well, to leave later tests without the dialogs installed here.
    SetCustomizerFormShownHandler({});
    SetCustomizerDialogFactory({});
}

} // namespace

namespace {

// Counts its repaint requests.
class CountingPanel : public TOptionSelectorPanel {
public:
    using TOptionSelectorPanel::TOptionSelectorPanel;
    // Counts the request and still passes it on, so the panel paints as usual.
    void Invalidate() override
    {
        ++invalidates;
        TOptionSelectorPanel::Invalidate();
    }
    int invalidates = 0;
};

TEST(OptionSelectorPanel, AFramedPanelFlatOrInAGradientAndTheWindowTakesItsSize)
{
    plat::TForm owner { nullptr };
    auto* window = new TOptionSelectorWindow(&owner);
    // Without a panel the call has no size to take, so the window keeps its 10 by 10.
    window->SetWindowSize(); // no panel: nothing
    EXPECT_EQ(window->Width(), 10);
    EXPECT_EQ(window->Height(), 10);
    auto* panel = new CountingPanel(window);
    panel->SetParent(window);
    panel->SetBounds(0, 0, 60, 50);
    EXPECT_EQ(panel->MarginX, 3);
    EXPECT_EQ(panel->MarginY, 3);
    // The platform's colours hold blue in the high byte: 0xF7F8F9 is red F9, green F8, blue F7, as
    // the pixel in the middle shows below.
    EXPECT_EQ(panel->Color(), static_cast<plat::TColor>(0xF7F8F9));
    EXPECT_EQ(panel->WindowBorderColor(), plat::clGray);
    window->SetOptionsPanel(panel);
    window->SetWindowSize();
    EXPECT_EQ(window->Width(), 60);
    EXPECT_EQ(window->Height(), 50);
    const QImage flat = panel->Widget()->grab().toImage();
    // One point in the middle of each edge; 59 and 49 are the last column and row of the 60 by 50
    // panel.
    for (const QPoint p : { QPoint(0, 20), QPoint(59, 20), QPoint(30, 0), QPoint(30, 49) })
        EXPECT_EQ(flat.pixelColor(p), QColor(0x80, 0x80, 0x80)) << p.x() << "," << p.y();
    EXPECT_EQ(flat.pixelColor(30, 25), QColor(0xF9, 0xF8, 0xF7));
    // The writers store only; the next paint shows them.
    panel->invalidates = 0;
    panel->SetColor(0x0000FF);
    // Drops what SetColor may have added, so the zero checked below speaks for the three setters
    // that follow and not for SetColor.
    panel->invalidates = 0;
    panel->SetColorTo(0xFF0000);
    panel->SetGradientDirection(TGradientDirection::gdVertical);
    panel->SetWindowBorderColor(0x00FF00);
    EXPECT_EQ(panel->invalidates, 0);
    const QImage gradient = panel->Widget()->grab().toImage();
    // The colours run from red, 0x0000FF, to blue, 0xFF0000. Comparing the two channels near the
    // top and the bottom proves the direction without fixing exact shades.
    EXPECT_GT(gradient.pixelColor(30, 2).red(), gradient.pixelColor(30, 2).blue());
    EXPECT_GT(gradient.pixelColor(30, 47).blue(), gradient.pixelColor(30, 47).red());
    EXPECT_EQ(gradient.pixelColor(0, 25), QColor(0, 0xFF, 0));
}

TEST(OptionDropDownWiring, APressOnTheRightHandleOpensItAndGroupButtonsReachTheOnesInThePanel)
{
    DropDownScene s("bbbb");
    s.bar->SetAutoOptionMenu(true);
    s.bar->SetWidth(s.FullLength() - 30);
    auto* shown = dynamic_cast<TZuzAdirAdoButton*>(s.controls[0]);
    auto* waiting = dynamic_cast<TZuzAdirAdoButton*>(s.controls[3]);
    for (TZuzAdirAdoButton* b : { shown, waiting })
        b->SetGroupIndex(1);
    // Pressed while it is hidden for lack of room, so it enters the drop-down already down.
    waiting->SetDown(true);
    const QPoint handle(s.bar->Width() - 5, s.bar->Height() / 2);
    // Makes sure the chosen point lies on the handle, so a later failure means the press did not
    // work and not that it missed.
    ASSERT_TRUE(s.bar->PtOnRightHandle({ handle.x(), handle.y() }));
    QTest::mousePress(s.bar->Widget(), Qt::LeftButton, {}, handle);
    ASSERT_TRUE(s.Shown());
    // The open panel has become the hidden button's parent, so the two buttons of the group now
    // sit in different parents. The group must still let one of them be down at a time.
    EXPECT_EQ(waiting->Parent(), s.Panel());
    // The group's other button goes down on the toolbar: the one in the drop-down goes up.
    shown->SetDown(true);
    EXPECT_FALSE(waiting->Down());
    // A click on a toolbar button closes the drop-down.
    QTest::mouseClick(shown->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(s.Shown());
}

} // namespace

namespace {

TEST(ControlSelectorPanel, NearTheMonitorsRightEdgeTheListAndTheEntryOpenLeftOfTheirButtons)
{
    if (!testenv::RunWithScreens({ { 0, 0, 640, 480 } }))
        return;
    testenv::TempDir dir;
    DropDownScene s("bbbb", 480, 40);
    // The customizer supplies the options button, so the panel has both text buttons and one test
    // can cover both popups.
    auto* customizer = new TZuzAdirAdoCustomizer(&s.form);
    customizer->SetFileName(dir.file("layout.ini"));
    customizer->SetZuzAdirAdo(s.bar);
    s.bar->SetAutoOptionMenu(true);
    s.bar->SetWidth(s.FullLength() - 30);
    s.bar->OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    TControlSelectorPanel* panel = s.Panel();
    SendMove(panel, Centre(panel->AddAndRemoveBtn().BRect));
    TZADPopupWindow* list = panel->AddAndRemovePopup();
    ASSERT_TRUE(list && list->Visible());
    // The list's right edge meets the button's left edge, the mirror of opening at its right
    // corner.
    EXPECT_EQ(
        list->Left() + list->Width(), panel->ClientToScreen({ panel->AddAndRemoveBtn().BRect.Left, 0 }).X);
    // Moving to the other text button has to close the first one's list before the entry opens in
    // its place.
    SendMove(panel, Centre(panel->OptionsBtn().BRect));
    EXPECT_FALSE(list->Visible());
    TOptionSelectorWindow* entry = panel->CustomizeOptionWindow();
    ASSERT_TRUE(entry && entry->Visible());
    EXPECT_EQ(entry->Left(), panel->ClientToScreen({ panel->OptionsBtn().BRect.Left - entry->Width(), 0 }).X);
}

TEST(ControlSelectorPanel, ThePointerReachingAddOrRemoveClosesTheOptionsMenuAndOpensTheList)
{
    OpenDropDown s;
    auto* menu = new TDizPopupMenu(&s.form);
    auto* item = new plat::TMenuItem(&s.form);
    item->Caption = "Reset toolbar";
    menu->Items()->Add(item);
    s.bar->SetOptionMenu(menu);
    // The scene opened the drop-down before the menu was set; closing and opening it again fills
    // the panel with the options button.
    s.bar->HideOptionWindow();
    s.bar->OptionIndicatorClick();
    TControlSelectorPanel* panel = s.Panel();
    ASSERT_TRUE(panel->ShowOptionsBtn());
    bool opened = false;
    // The pointer has to move while the menu is open, so the move is made from this handler. It
    // sets the real cursor, in global coordinates, and not an event sent to the panel, which the
    // open menu stands in front of.
    WhenMenuOpens(menu, [&](QWidget&) {
        opened = true;
        QCursor::setPos(Centre(panel->AddAndRemoveBtn().BRect) + panel->Widget()->mapToGlobal(QPoint(0, 0)));
    });
    SendMove(panel, Centre(panel->OptionsBtn().BRect));
    // Confirms that the handler ran; a menu that never opened would also pass the check that it is
    // closed.
    EXPECT_TRUE(opened);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(panel->OptionsBtnDown());
    EXPECT_TRUE(s.Shown());
    EXPECT_TRUE(s.PopupShown());
    EXPECT_TRUE(panel->AddAndRemoveBtnDown());
}

} // namespace

namespace {

TEST(ControlSelectorPanel, TheListNamesButtonsByTextContainersByCaptionOthersByNameAndSkipsSeparators)
{
    // The separator takes the middle place, so the buttons are named Button0 and Button2 and the
    // list must go from one to the other.
    DropDownScene s("b|b");
    auto* container = new TZuzAdirAdoContainer(&s.form);
    container->SetContainerCaption("Zoom");
    // The large left positions, 1200 here and 1300 below, put both controls after the buttons in
    // this order, which the expected list follows.
    container->SetBounds(1200, 2, 40, 22);
    container->SetParent(s.bar);
    auto* other = Box(&s.form, 20, 20);
    other->SetName("Other");
    other->SetLeft(1300);
    other->SetParent(s.bar);
    // The one control made invisible, so the expected text holds a minus as well as pluses.
    other->SetVisible(false);
    s.bar->SetAutoOptionMenu(true);
    s.bar->OptionIndicatorClick();
    ASSERT_TRUE(s.Shown());
    s.Panel()->ShowAddRemovePopup();
    ASSERT_NE(s.Panel()->AddAndRemovePopup(), nullptr);
    const TZADMenuItem* top = s.Panel()->AddAndRemovePopup()->RootItem()->Items(0);
    std::string listed;
    // Joins the entries with commas, none before the first, and ends each with + when checked and
    // - when not, so one string compares names, order and marks.
    for (int i = 0; i < top->Count(); ++i)
        listed += (i ? "," : "") + top->Items(i)->Caption + (top->Items(i)->Checked ? "+" : "-");
    EXPECT_EQ(listed, "Button0+,Button2+,Zoom+,Other-");
}

} // namespace
