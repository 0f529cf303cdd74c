// How the customizer drives its dialog (a stand-in behind the dialog seam): placement in the work
// area, the show events, and what OK, Reset and Cancel do to the toolbar; and the "Customize" entry
// of the option drop-down.

#include "CustomizerFixture.h"

#include "ui/menus_styles/CustomizeOption.h"
#include "ui/menus_styles/ToolBarAppearance.h"

#include "GallerySheet.h"
#include "LogCapture.h"

#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct PlaceRow {
    const char* name;
    plat::TPoint below;
    bool dockedRight;
    plat::TPoint expected;
};

class PlacementTest : public ::testing::TestWithParam<PlaceRow> { };

// Work area 0,0 - 1000,700 (a task bar below); dialog 387 x 363; left-of point x = 300.
TEST_P(PlacementTest, KeepsTheDialogInsideTheWorkArea)
{
    const PlaceRow& row = GetParam();
    TCustomizerPlacement p;
    p.Below = row.below;
    p.LeftOf = { 300, row.below.Y };
    p.DialogWidth = 387;
    p.DialogHeight = 363;
    p.WorkArea = plat::Rect(0, 0, 1000, 700);
    p.DockedRight = row.dockedRight;
    const plat::TPoint at = CustomizerDialogPlace(p);
    EXPECT_EQ(at.X, row.expected.X);
    EXPECT_EQ(at.Y, row.expected.Y);
}

INSTANTIATE_TEST_SUITE_P(Table, PlacementTest,
    ::testing::Values(PlaceRow { "fits", { 100, 50 }, false, { 100, 50 } },
        PlaceRow { "bottomEdgeExactly", { 100, 335 }, false, { 100, 335 } },
        PlaceRow { "bottomClamp", { 100, 336 }, false, { 100, 335 } },
        PlaceRow { "rightEdgeExactly", { 613, 50 }, false, { 613, 50 } },
        PlaceRow { "rightClamp", { 614, 50 }, false, { 613, 50 } },
        PlaceRow { "dockedRightOpensLeft", { 900, 50 }, true, { 300, 50 } },
        PlaceRow { "dockedRightFits", { 500, 50 }, true, { 500, 50 } },
        PlaceRow { "bothClamps", { 990, 690 }, false, { 613, 335 } }),
    [](const auto& row) { return std::string(row.param.name); });

// The dialog stand-in: notes what is asked of it in the test's list and runs a script in place of
// the modal loop.
struct FakeDialog : ICustomizerDialog {
    FakeDialog(std::vector<std::string>& Log, plat::TPoint& At)
        : log(Log)
        , at(At)
    {
    }
    ~FakeDialog() override { log.push_back("destroyed"); }
    void LoadFromCustomizer() override { log.push_back("load"); }
    int Width() const override { return 387; }
    int Height() const override { return 363; }
    void SetPosition(int X, int Y) override { at = { X, Y }; }
    int ShowModal() override
    {
        log.push_back("modal");
        return script ? script() : plat::mrCancel;
    }
    bool Modified() const override { return modified; }

    std::vector<std::string>& log;
    plat::TPoint& at;
    std::function<int()> script;
    bool modified = false;
};

class ShowDialogTest : public ::testing::Test {
protected:
    ShowDialogTest()
    {
        t.bar->screenOrigin = plat::TPoint { 500, 40 };
        t.customizer->WorkAreaSource = [] { return plat::Rect(0, 0, 1000, 700); };
        t.bar->EndLoading();
    }
    std::string File() const { return dir.file("layout.ini"); }
    // Reverses the toolbar's items in [N], as the dialog's OK would.
    int WriteReversed()
    {
        TZADLayout layout = t.customizer->CurrentLayout();
        std::reverse(layout.Items.begin(), layout.Items.end());
        t.customizer->WriteCustomizedLayout(layout);
        return plat::mrOk;
    }

    testenv::TempDir dir;
    CustomizedBar t { File() };
    plat::TPoint at { -1, -1 };
    int made = 0;
    std::vector<std::string> events;
    ScopedDialogFactory factory { [this](TZuzAdirAdoCustomizer& c) {
        EXPECT_EQ(&c, t.customizer);
        ++made;
        auto d = std::make_unique<FakeDialog>(events, at);
        if (script)
            d->script = script;
        d->modified = modified;
        return d;
    } };
    std::function<int()> script;
    bool modified = true;
};

TEST_F(ShowDialogTest, OpensBelowTheToolBarsRightEndAfterTheEvents)
{
    t.customizer->OnCanShow = [&](plat::TObject*, int& X, int& Y, bool& CanShow) {
        events.push_back(
            "canShow " + std::to_string(X) + "," + std::to_string(Y) + (CanShow ? " yes" : " no"));
        Y += 5;
    };
    t.customizer->OnBeforeDisplay = [&](plat::TObject*) {
        events.push_back("before " + std::to_string(at.X) + "," + std::to_string(at.Y));
    };
    t.bar->ShowItsCustomizer();
    // The toolbar is 400 x 26 at 500, 40: the dialog would pass x 1000 and is pushed back.
    EXPECT_EQ(events,
        (std::vector<std::string> { "load", "canShow 613,67 yes", "before 613,72", "modal", "destroyed" }));
}

TEST_F(ShowDialogTest, DockedRightTheDialogOpensToTheToolBarsLeft)
{
    t.bar->position = TDockAlign::daRight;
    t.bar->SetBounds(30, 0, 400, 26); // its place in the parent does not count twice
    t.bar->ShowItsCustomizer();
    EXPECT_EQ(at.X, 500 - 387);
    EXPECT_EQ(at.Y, 40 + 26 + 1);
}

TEST_F(ShowDialogTest, AVetoShowsNothing)
{
    t.customizer->OnCanShow = [&](plat::TObject*, int&, int&, bool& CanShow) { CanShow = false; };
    t.customizer->OnBeforeDisplay = [&](plat::TObject*) { events.push_back("before"); };
    t.bar->ShowItsCustomizer();
    EXPECT_EQ(events, (std::vector<std::string> { "load", "destroyed" }));
    EXPECT_EQ(at.X, -1);
}

TEST_F(ShowDialogTest, OkWithAChangeRebuildsTheToolBarAndRaisesAfterPost)
{
    script = [this] { return WriteReversed(); };
    t.customizer->OnAfterPost = [&](plat::TObject*) { events.push_back("after " + t.bar->Order()); };
    t.bar->ShowItsCustomizer();
    EXPECT_EQ(events,
        (std::vector<std::string> { "load", "modal",
            "after Panel1,DizGlowButton1,ZuzAdirAdoButton2,ZuzAdirAdoSeparator1,ZuzAdirAdoButton1",
            "destroyed" }));
}

TEST_F(ShowDialogTest, OkWithoutAChangeRewritesTheSectionButDoesNotRebuild)
{
    modified = false;
    script = [this] { return WriteReversed(); };
    t.customizer->OnAfterPost = [&](plat::TObject*) { events.push_back("after"); };
    t.bar->ShowItsCustomizer();
    EXPECT_FALSE(PythonSection(File(), "Cust1").empty());
    EXPECT_EQ(t.bar->moves, 0);
    EXPECT_EQ(events, (std::vector<std::string> { "load", "modal", "destroyed" }));
}

TEST_F(ShowDialogTest, ResetRestoresTheOriginalAndCancelChangesNothing)
{
    WriteReversed();
    t.customizer->LoadCustomizedLayout();
    const std::string reversed = t.bar->Order();
    script = [] { return plat::mrCancel; };
    t.bar->ShowItsCustomizer();
    EXPECT_EQ(t.bar->Order(), reversed);
    script = [] { return mrCustomizerReset; };
    t.bar->ShowItsCustomizer();
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,ZuzAdirAdoButton2,DizGlowButton1,Panel1");
    EXPECT_TRUE(PythonSection(File(), "Cust1").empty());
}

// Without a file the user's work is not dropped: OK rebuilds the toolbar from what the dialog
// posted, Reset brings back the toolbar as loaded, and the file is left alone.
TEST_F(ShowDialogTest, WithoutPersistenceOkAndResetWorkInMemoryAndWriteNothing)
{
    WriteReversed();
    t.customizer->SetEnablePersistence(false);
    const std::string before = ReadAll(File());
    const std::string original = t.bar->Order();
    script = [this] { return WriteReversed(); };
    t.bar->ShowItsCustomizer();
    EXPECT_EQ(
        t.bar->Order(), "Panel1,DizGlowButton1,ZuzAdirAdoButton2,ZuzAdirAdoSeparator1,ZuzAdirAdoButton1");
    script = [] { return mrCustomizerReset; };
    t.bar->ShowItsCustomizer();
    EXPECT_EQ(t.bar->Order(), original);
    EXPECT_EQ(ReadAll(File()), before);
}

// A file that cannot be written: one warning, and OK and Reset still act on the toolbar.
TEST_F(ShowDialogTest, AFileThatCannotBeWrittenCostsOneWarningAndNoChange)
{
    const std::string original = t.bar->Order();
    // A folder in the file's place: every write of it fails, as for a read-only folder, also for root.
    std::filesystem::remove(File());
    std::filesystem::create_directory(File());
    testenv::LogCapture log;
    script = [this] { return WriteReversed(); };
    t.bar->ShowItsCustomizer();
    EXPECT_EQ(
        t.bar->Order(), "Panel1,DizGlowButton1,ZuzAdirAdoButton2,ZuzAdirAdoSeparator1,ZuzAdirAdoButton1");
    t.bar->ShowItsCustomizer();
    script = [] { return mrCustomizerReset; };
    t.bar->ShowItsCustomizer();
    EXPECT_EQ(t.bar->Order(), original);
    EXPECT_EQ(log.lines("Toolbar customizer").size(), 1u) << log.lines().front();
    EXPECT_EQ(log.entries().size(), 1u);
}

// The "Customize" entry of the option drop-down.
class CustomizeOptionTest : public ShowDialogTest {
protected:
    CustomizeOptionTest()
    {
        window = new TOptionSelectorWindow(t.owner.get());
        option = new TCustomizeOption(window);
        option->SetParent(window);
        option->MarginX = 3;
        option->MarginY = 2;
        option->SetZuzAdirAdo(t.bar);
        option->SetText(t.customizer->DialogSettings().Customize + " " + t.bar->ToolBarCaption());
        option->UpdateSize();
        window->SetBounds(0, 0, option->Width(), option->Height());
        window->Show();
    }
    QImage Grab() { return option->Widget()->grab().toImage(); }
    void Move(QPoint p)
    {
        QMouseEvent e(QEvent::MouseMove, p, option->Widget()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(option->Widget(), &e);
    }

    TOptionSelectorWindow* window;
    TCustomizeOption* option;
};

TEST_F(CustomizeOptionTest, SizesToItsTextAndGoesHotAndPressedUnderThePointer)
{
    EXPECT_EQ(option->Text(), "Customize Standard");
    EXPECT_EQ(option->Height(), 25);
    EXPECT_EQ(option->Width(), option->Canvas()->TextWidth("Customize Standard") + 2 * 3 + 12);
    EXPECT_EQ(option->ButtonRect(), plat::Rect(3, 2, option->Width() - 3, 23));
    const QImage plain = Grab();
    Move({ 10, 10 });
    EXPECT_TRUE(option->Hot());
    EXPECT_TRUE(option->Pressed());
    const QImage hot = Grab();
    EXPECT_NE(plain, hot);
    // The pressed look comes from the styler's button appearance: its down colour fills the middle.
    TButtonAppearance& look = t.bar->CurrentStyler()->ButtonAppearance();
    const QColor mid = hot.pixelColor(option->Width() / 2, 4);
    const plat::TColor down = look.ColorDown();
    EXPECT_NEAR(mid.red(), static_cast<int>(down & 0xFF), 40);
    Move({ 1, 1 }); // on the margin
    EXPECT_FALSE(option->Hot());
    Move({ 10, 10 });
    option->Perform(plat::CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(option->Hot());
    EXPECT_FALSE(option->Pressed());
    gallery::SaveSheet({ { "plain", plain }, { "hot and pressed", hot } }, "customize_option");
}

// Both fill colours set: a vertical gradient in the button rectangle with a black frame; with a
// menu on the toolbar the colours come from the menu styler's root item.
TEST_F(CustomizeOptionTest, ThePressedLookIsAFramedGradientFromTheButtonOrMenuColours)
{
    TButtonAppearance& look = t.bar->CurrentStyler()->ButtonAppearance();
    look.SetColorDown(0x0000FF); // red
    look.SetColorDownTo(0xFF0000); // blue
    Move({ 10, 10 });
    const QImage button = Grab();
    const plat::TRect r = option->ButtonRect();
    EXPECT_EQ(button.pixelColor(r.Left, r.Top + 5), QColor(0, 0, 0));
    EXPECT_EQ(button.pixelColor(r.Right - 1, r.Top + 5), QColor(0, 0, 0));
    const QColor top = button.pixelColor(r.Left + 2, r.Top + 1);
    const QColor bottom = button.pixelColor(r.Left + 2, r.Bottom - 2);
    EXPECT_GT(top.red(), top.blue());
    EXPECT_GT(bottom.blue(), bottom.red());

    t.bar->hasMenu = true;
    option->Repaint();
    const QImage menu = Grab();
    const QColor menuTop = menu.pixelColor(r.Left + 2, r.Top + 1);
    EXPECT_NEAR(menuTop.red(), 0xE8, 8); // the root item's selected colour $F2E8E8
    EXPECT_NEAR(menuTop.blue(), 0xF2, 8);
    EXPECT_EQ(menu.pixelColor(r.Left, r.Top + 5), QColor(0, 0, 0));
    gallery::SaveSheet({ { "button", button }, { "menu", menu } }, "customize_option_pressed");
}

TEST_F(CustomizeOptionTest, AClickHidesTheDropDownAndOpensTheCustomizer)
{
    script = [] { return plat::mrCancel; };
    QTest::mousePress(option->Widget(), Qt::LeftButton, {}, { 10, 10 });
    EXPECT_TRUE(option->Pressed());
    QTest::mouseRelease(option->Widget(), Qt::LeftButton, {}, { 10, 10 });
    EXPECT_FALSE(option->Pressed());
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(made, 1);
}

TEST_F(CustomizeOptionTest, AReleaseOutsideTheButtonOpensNothing)
{
    QTest::mousePress(option->Widget(), Qt::LeftButton, {}, { 10, 10 });
    QTest::mouseRelease(option->Widget(), Qt::LeftButton, {}, { 1, 1 });
    EXPECT_EQ(made, 0);
}

} // namespace
