// The separator's etched line, the menu button's menu-bar colours and the toolbar container's
// frame, margins and toolbar links.

#include "ButtonPaintFixture.h"
#include "TestEnv.h"
#include "ToolBarCallCounter.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/classes/Persistent.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace toolbartest;

namespace {

// A shown form with a plain white ground.
struct Stage {
    // Member form is built before this body runs. The wait polls for at most two seconds until the
    // widget reports itself visible, so that the tests normally grab a form that is already up.
    Stage()
    {
        form.SetBounds(0, 0, 300, 120);
        form.SetColor(plat::clWhite);
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); }, std::chrono::seconds(2));
    }
    // Renders one control's widget, so pixel coordinates in the image count from that control's
    // top left corner and not from the form's.
    QImage Grab(plat::TControl& c) { return c.Widget()->grab().toImage(); }
    plat::TForm form { nullptr };
};

TEST(Separator, EtchedLineInLineColourThenWhiteOnePixelOn)
{
    for (TDockAlign position : { TDockAlign::daTop, TDockAlign::daLeft }) {
        Stage s;
        auto* sep = new TZuzAdirAdoSeparator(&s.form);
        sep->SetParent(&s.form);
        sep->SetLineColor(0x0000C0);
        sep->SetPosition(position);
        const bool across = position == TDockAlign::daTop;
        // The bounds swap with the position, so the line runs along the 22 pixel side in both
        // passes and one set of expectations serves both.
        sep->SetBounds(0, 0, across ? 10 : 22, across ? 22 : 10);
        const QImage img = s.Grab(*sep);
        SCOPED_TRACE(across);
        // Horizontal toolbar: x = 5 from y 3 to 18, white at x = 6 from y 4 to 19.
        auto at = [&](int along, int acrossAt) {
            // Maps a place along and across the line to x and y. For example, at(3, 5) reads pixel
            // x 5, y 3 for daTop, but x 3, y 5 for daLeft.
            return across ? At(img, acrossAt, along) : At(img, along, acrossAt);
        };
        // The line covers 3 to 18 inclusive, 16 pixels of the 22. The checks at 2 and 19 pin both
        // ends.
        EXPECT_EQ(at(3, 5), Rgb(0x0000C0));
        EXPECT_EQ(at(18, 5), Rgb(0x0000C0));
        EXPECT_NE(at(19, 5), Rgb(0x0000C0));
        EXPECT_NE(at(2, 5), Rgb(0x0000C0));
        EXPECT_EQ(at(10, 6), qRgb(255, 255, 255));
        EXPECT_NE(at(10, 4), Rgb(0x0000C0));
    }
}

TEST(Separator, BlankPaintsNothingButKeepsItsSize)
{
    Stage s;
    auto* sep = new TZuzAdirAdoSeparator(&s.form);
    sep->SetParent(&s.form);
    sep->SetLineColor(0x0000C0);
    sep->SetSeparatorStyle(TDizSeparatorStyle::ssBlank);
    const QImage img = s.Grab(*sep);
    // No bounds were set here, so 10 by 22 is the separator's own default size, which the blank
    // style must leave alone.
    EXPECT_EQ(sep->Width(), 10);
    EXPECT_EQ(sep->Height(), 22);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_NE(At(img, x, y), Rgb(0x0000C0));
}

TEST(Separator, AssignTakesAnotherSeparatorAndRefusesAButton)
{
    plat::TForm form(nullptr);
    // The controls are declared after the form and so are destroyed before it.
    TZuzAdirAdoSeparator a(&form), b(&form);
    b.SetSeparatorStyle(TDizSeparatorStyle::ssBlank);
    b.SetLineColor(0x123456);
    a.Assign(&b);
    EXPECT_EQ(a.SeparatorStyle(), TDizSeparatorStyle::ssBlank);
    EXPECT_EQ(a.LineColor(), plat::TColor(0x123456));
    TZuzAdirAdoButton button(&form);
    EXPECT_THROW(a.Assign(&button), plat::EConvertError);
}

// Menu buttons: in a menu bar (toolbar with Menu) the root item of the styler's menu styler.
struct MenuRow {
    // Becomes the test's name through the lambda at the end of the table, so it must be unique and
    // hold only characters that gtest accepts in a name.
    const char* name;
    bool menuBar;
    // Runs after all colours are set and just before painting, to bring the button into the state
    // under test.
    std::function<void(TZuzAdirAdoMenuButton&)> setUp;
    QRgb fill;
};

class MenuButtonColours : public ::testing::TestWithParam<MenuRow> { };

// The colours differ from one another and from the white ground, so the sampled pixel tells which
// source the fill came from.
constexpr plat::TColor kRootHover = 0x40E040, kRootSelected = 0xE04040, kRootColor = 0x4040E0;
constexpr plat::TColor kOwnChecked = 0x20A0A0;

TEST_P(MenuButtonColours, FillOfTheRow)
{
    StyledBar f;
    plat::TMainMenu menu(&f.form);
    if (GetParam().menuBar)
        f.bar->SetMenu(&menu);
    // The root item is coloured in every row, with or without a menu, so the rows without one also
    // show that these colours are not picked up there.
    TRootItem& root = f.bar->CurrentStyler()->CurrentDizMenuStyler()->RootItem();
    root.SetHoverColor(0, kRootHover);
    root.SetHoverColor(1, plat::clNone);
    root.SetSelectedColor(0, kRootSelected);
    root.SetSelectedColor(1, plat::clNone);
    root.SetColor(kRootColor);
    root.SetColorTo(plat::clNone);
    auto* b = new TZuzAdirAdoMenuButton(&f.form);
    b->SetParent(f.bar);
    b->Appearance().SetColorChecked(kOwnChecked);
    b->Appearance().SetColorCheckedTo(plat::clNone);
    GetParam().setUp(*b);
    EXPECT_EQ(At(Face(*b), 5, 5), GetParam().fill);
    // The menu is declared after the fixture and is destroyed first, so the bar has to let go of
    // it here.
    f.bar->SetMenu(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuButtonColours,
    ::testing::Values(
        MenuRow { "MenuBarHotTakesRootHover", true, [](auto& b) { b.SetHot(true); }, Rgb(kRootHover) },
        MenuRow {
            "MenuBarDroppedTakesRootSelected", true, [](auto& b) { b.DoDropDown(); }, Rgb(kRootSelected) },
        MenuRow { "MenuBarOpaqueNormalTakesRootColor", true, [](auto& b) { b.SetTransparent(false); },
            Rgb(kRootColor) },
        MenuRow { "MenuBarTransparentNormalFillsNothing", true, [](auto&) {}, qRgb(255, 255, 255) },
        MenuRow { "CheckedTakesItsOwnAppearance", true,
            [](auto& b) {
                // With a menu attached, hot and dropped rows expect the root item's colours, but a
                // checked button keeps its own.
                b.SetGroupIndex(1);
                b.SetDown(true);
            },
            Rgb(kOwnChecked) },
        MenuRow {
            "WithoutMenuHotTakesTheButtonAppearance", false, [](auto& b) { b.SetHot(true); }, Rgb(kHot) },
        MenuRow {
            "WithoutMenuDroppedTakesTheDownColours", false, [](auto& b) { b.DoDropDown(); }, Rgb(kDown) }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MenuButtonColours, WithoutMenuTheNormalCaptionIsTheButtonsOwn)
{
    StyledBar f;
    f.bar->CurrentStyler()->ButtonAppearance().SetCaptionTextColor(0x0000FF); // red
    auto* b = new TZuzAdirAdoMenuButton(&f.form);
    b->SetParent(f.bar);
    b->Appearance().SetCaptionTextColor(0xFF0000); // blue
    b->SetCaption("WWW");
    b->SetShowCaption(true);
    const QImage img = Face(*b);
    int blue = 0, red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = At(img, x, y);
            // Each comparison adds 0 or 1. Pure blue (0, 0, 255) counts, while an edge pixel
            // blended half with white, about (128, 128, 255), does not, because 128 is not below
            // 120.
            blue += qBlue(p) > 200 && qRed(p) < 120 && qGreen(p) < 120;
            red += qRed(p) > 200 && qBlue(p) < 120 && qGreen(p) < 120;
        }
    EXPECT_GT(blue, 3);
    EXPECT_EQ(red, 0);
}

// Containers.
struct ContainerStage : Stage {
    // The base has already shown the form. A flat black line gives the frame one exact colour to
    // compare with.
    ContainerStage()
    {
        box = new TZuzAdirAdoContainer(&form);
        box->SetParent(&form);
        box->SetBounds(0, 0, 120, 60);
        box->SetParentStyler(false);
        box->SetLine3D(false);
        box->SetLineColor(plat::clBlack);
    }
    TZuzAdirAdoContainer* box;
};

TEST(Container, CaptionCutsAGapFromTenToOnePastItsWidth)
{
    ContainerStage s;
    // Blanks have a width but draw no strokes, so no text pixel can be mistaken for the frame
    // inside the gap.
    s.box->SetContainerCaption("    ");
    // The width must be measured in the container's own font, or the expected end of the gap would
    // be off.
    s.box->Canvas()->SetFont(*s.box->Font());
    const int tw = s.box->Canvas()->TextWidth("    ");
    ASSERT_GT(tw, 2);
    const QImage img = s.Grab(*s.box);
    const QRgb black = qRgb(0, 0, 0);
    const int y = 2 + 2; // margin 2
    EXPECT_EQ(At(img, 9, y), black);
    // With a text width of 12, x 10 to 22 must be free of the line, and it resumes at x 23.
    for (int x = 10; x < 11 + tw; ++x)
        EXPECT_NE(At(img, x, y), black) << x;
    EXPECT_EQ(At(img, 11 + tw, y), black);
    EXPECT_EQ(At(img, 0, 30), black); // left edge
    EXPECT_EQ(At(img, 50, 60 - 2), black); // bottom edge
    EXPECT_EQ(At(img, 120 - 2, 30), black); // right edge
}

TEST(Container, LineColorNoneHidesFrameAndCaption)
{
    ContainerStage s;
    s.box->SetContainerCaption("Group");
    s.box->SetLineColor(plat::clNone);
    const QImage img = s.Grab(*s.box);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(At(img, x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(Container, MarginsOutsideZeroToFourteenAreIgnoredAndFivePushesAChild)
{
    ContainerStage s;
    auto* child = new plat::TCustomControl(&s.form);
    child->SetParent(s.box);
    child->SetBounds(0, 0, 20, 20);
    // One past the upper limit, then one below zero: the margin stays 0, so a bad value is dropped
    // and not clamped to 14 or to the nearest limit.
    s.box->SetMargins(15);
    EXPECT_EQ(s.box->Margins(), 0);
    s.box->SetMargins(-1);
    EXPECT_EQ(s.box->Margins(), 0);
    s.box->SetMargins(5);
    EXPECT_EQ(s.box->Margins(), 5);
    // The child is not touched after the margin changes, so setting the margin itself moves it
    // from 0 to 5.
    EXPECT_EQ(child->Left(), 5);
    EXPECT_EQ(child->Top(), 5);
    child->SetBounds(110, 50, 20, 20);
    // At 110, 50 the 20 by 20 child would reach 130, 70, beyond the box. It is pushed back to 95,
    // 35, which leaves the margin of 5 free.
    EXPECT_EQ(child->Left(), 120 - 5 - 20);
    EXPECT_EQ(child->Top(), 60 - 5 - 20);
}

TEST(Container, OnAToolbarItLendsTheToolbarWithoutTheList)
{
    StyledBar f;
    auto* box = new TZuzAdirAdoContainer(&f.form);
    box->SetBounds(0, 0, 80, 22);
    box->SetParent(f.bar);
    auto* inside = new OpenButton(&f.form);
    inside->SetParent(box);
    EXPECT_EQ(box->ZuzAdirAdo(), f.bar);
    // The button's parent is the container, yet it reports the toolbar; only the container itself
    // is in the toolbar's control list.
    EXPECT_EQ(inside->ZuzAdirAdo(), f.bar);
    EXPECT_EQ(f.bar->IndexOfToolBarControl(inside), -1);
    EXPECT_GE(f.bar->IndexOfToolBarControl(box), 0);
    // The toolbar going leaves no control pointing at it.
    plat::Free(f.bar);
    // Both controls were created with the form and are still read after the toolbar is freed, so
    // their links must have been cleared.
    EXPECT_EQ(box->ZuzAdirAdo(), nullptr);
    EXPECT_EQ(inside->ZuzAdirAdo(), nullptr);
}

TEST(Container, RemoveUnfocusableControlsDropsAContainer)
{
    ContainerStage s;
    // Both controls are tab stops, so the container is dropped for what it is and not for this
    // setting.
    s.box->SetTabStop(true);
    auto* other = new plat::TCustomControl(&s.form);
    other->SetParent(&s.form);
    other->SetTabStop(true);
    TDbgList<plat::TControl> list;
    list.Add(s.box);
    list.Add(other);
    RemoveUnfocusableControls(&list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], other);
}

TEST(Container, StylerChangesGiveItsGlowButtonsTheStylersLookAndRepaintIt)
{
    StyledBar f;
    auto* box = new TZuzAdirAdoContainer(&f.form);
    box->SetParent(f.bar);
    auto* glow = new TDizGlowButton(&f.form);
    glow->SetParent(box);
    TCustomZuzAdirAdoStyler* styler = f.bar->CurrentStyler();
    styler->GlowButtonAppearance().SetColor(0x00AA00);
    // Created only now, so that calls made while building the controls stay out of the count.
    TToolBarCallCounter calls;
    styler->BroadcastChange(2);
    EXPECT_EQ(calls(f.bar, TToolBarCall::InvalidateContainers), 1);
    // The button sits in the container and not directly on the toolbar, so the new colour has to
    // reach it through the container.
    EXPECT_EQ(glow->Appearance().Color(), plat::TColor(0x00AA00));
}

} // namespace
