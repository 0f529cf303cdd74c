// The pager's buttons: which caption buttons show and act, the close of a form that frees
// itself, the restore glyph, the MDI child's buttons, the help and expand/collapse pictures by
// scale and group style, and the expand button's refusal while the floating ribbon is open.
#include "RibbonFormFixture.h"
#include "RibbonSettingsGuard.h"
#include "ToolBarCallCounter.h"

#include "TestEnv.h"

#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"

#include <gtest/gtest.h>

using namespace formtest;
using plat::TWindowState;

namespace {

// One row gives a button set and what must follow from it. maxEnabled stands apart from max
// because the two can differ: set 2 brings up the maximize button beside the minimize button, but
// greyed.
struct ButtonCase {
    const char* name;
    TCaptionButtons set;
    bool close, min, max, maxEnabled;
};

// The scale is process-wide: each test sets it with the metrics marked ready (so that the first
// pager on a form does not measure the screen again) and puts both back.
struct ScaleGuard : TRibbonSettingsGuard {
    // The base guard is constructed before this body runs, so it is in place before either setting
    // changes, and its destructor runs when the test's scope ends, also after a failed ASSERT.
    explicit ScaleGuard(float Scale)
    {
        ToolBarUnit().DPIMetricsReady = true;
        SetRibbonDPIScale(Scale);
    }
};

} // namespace

class PagerCaptionButtons : public ::testing::TestWithParam<ButtonCase> { };

// The three buttons are expected to exist whatever the set is; a button left out of it is hidden,
// not missing. That is why the pointers are asserted first and Visible() is compared afterwards.
TEST_P(PagerCaptionButtons, TheSetDecidesWhatShowsAndActs)
{
    RibbonForm f(600, 300);
    f.pager->SetCaptionButtons(GetParam().set);
    TDizGlowButton* close = f.pager->CaptionCloseButton();
    TDizGlowButton* min = f.pager->CaptionMinButton();
    TDizGlowButton* max = f.pager->CaptionMaxButton();
    ASSERT_TRUE(close && min && max);
    EXPECT_EQ(close->Visible(), GetParam().close);
    EXPECT_EQ(min->Visible(), GetParam().min);
    EXPECT_EQ(max->Visible(), GetParam().max);
    EXPECT_EQ(max->Enabled(), GetParam().maxEnabled);
    // The pictures are checked in each row, so a button that is hidden or greyed must have its
    // glyph too.
    EXPECT_FALSE(close->Picture()->Empty()) << "a glyph is drawn for each";
    EXPECT_FALSE(max->HotPicture()->Empty());
}

// The set is a sum of bits: 1 is close, 2 is minimize, and 7 adds the remaining bit 4, without
// which the maximize button does not act. So 7 = 1 + 2 + 4 shows all three and enables maximize,
// while 2 alone leaves it disabled.
INSTANTIATE_TEST_SUITE_P(Table, PagerCaptionButtons,
    ::testing::Values(ButtonCase { "closeOnly", 1, true, false, false, false },
        ButtonCase { "minimizeOnly", 2, false, true, true, false },
        ButtonCase { "all", 7, true, true, true, true }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(PagerButtons, TheCloseButtonHasTheRedLook)
{
    RibbonForm f(600, 300);
    const TGlowButtonAppearance& a = f.pager->CaptionCloseButton()->Appearance();
    EXPECT_EQ(a.ColorHot(), 0x8384FFu);
    EXPECT_EQ(a.BorderColorDown(), 0x363689u);
    // The minimize button must not have the same hot colour; otherwise a red look given to the
    // whole caption would pass as well.
    EXPECT_NE(f.pager->CaptionMinButton()->Appearance().ColorHot(), 0x8384FFu);
}

// The form is made with new and has no delete, since closing it with caFree is what frees it. A
// guard object that freed it again at the end of the test would free it twice.
TEST(PagerButtons, CloseOnAFormThatFreesItselfEndsCleanly)
{
    // The form frees itself (and the pager with it) when closed.
    auto* form = new TZuzAdirAdoForm(nullptr);
    TZuzAdirAdoPager* p = LoadRibbon(*form, 600, 300);
    // Both tokens are taken while the objects live. After the click form, p and close point at
    // freed memory, so the tokens are what is left to ask.
    const plat::TAliveToken pager = p->AliveToken();
    const plat::TAliveToken window = form->AliveToken();
    TDizGlowButton* close = p->CaptionCloseButton();
    form->OnClose = [](plat::TObject*, plat::TCloseAction& Action) { Action = plat::TCloseAction::caFree; };
    form->Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return form->Widget()->isVisible(); }));
    // The close runs inside the button's own click handling, and the button goes with the pager.
    // Coming back from this call without touching the freed button is as much a part of the test
    // as the two checks below.
    QTest::mouseClick(close->Widget(), Qt::LeftButton);
    EXPECT_FALSE(window);
    EXPECT_FALSE(pager);
}

TEST(PagerButtons, TheMaximizeButtonShowsTheRestoreGlyphWhileMaximized)
{
    RibbonForm f(600, 300);
    f.form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return f.form.Widget()->isVisible(); }));
    TDizGlowButton* max = f.pager->CaptionMaxButton();
    std::string normal;
    // The glyphs are compared by their saved bytes. The normal one has to be saved before the
    // click, because the same button's picture is read again once the form is maximized.
    max->Picture()->SaveToStream(normal);
    EXPECT_FALSE(FormSideOf(*f.pager).CaptionButtons().MaxGlyphIsRestore());
    QTest::mouseClick(max->Widget(), Qt::LeftButton);
    EXPECT_EQ(f.form.WindowState(), TWindowState::wsMaximized);
    EXPECT_TRUE(FormSideOf(*f.pager).CaptionButtons().MaxGlyphIsRestore());
    std::string restore;
    max->Picture()->SaveToStream(restore);
    EXPECT_NE(restore, normal);
    // The same button restores the form, so the second click must bring back both the state and
    // the glyph.
    QTest::mouseClick(max->Widget(), Qt::LeftButton);
    EXPECT_EQ(f.form.WindowState(), TWindowState::wsNormal);
    EXPECT_FALSE(FormSideOf(*f.pager).CaptionButtons().MaxGlyphIsRestore());
    // A window-state change from elsewhere brings the glyph along too.
    f.form.SetWindowState(TWindowState::wsMaximized);
    EXPECT_TRUE(FormSideOf(*f.pager).CaptionButtons().MaxGlyphIsRestore());
    f.form.SetWindowState(TWindowState::wsNormal);
}

TEST(PagerButtons, APaintBringsTheGlyphAlongWhenTheFormChangedUnheard)
{
    // The form hook watches the form the pager was loaded on: moved to another form, the pager
    // hears nothing of that form's window state until it paints.
    plat::TForm other(nullptr);
    // Declared after other and therefore destroyed before it, so the form that the pager now sits
    // on is still there when the fixture goes.
    RibbonForm f(600, 300);
    other.SetBounds(100, 100, 600, 300);
    f.pager->SetParent(&other);
    other.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return other.Widget()->isVisible(); }));
    // A first paint on the new form settles the glyph at the normal state, so that the loop's
    // first step, to maximized, is a real change.
    f.pager->Widget()->grab();
    // The order matters, as each state must differ from the one before. Maximized: the glyph is
    // still the normal one until the paint, then the restore one. Normal: still the restore one
    // until the paint, then the normal one.
    for (const TWindowState state : { TWindowState::wsMaximized, TWindowState::wsNormal }) {
        const bool restore = state == TWindowState::wsMaximized;
        other.SetWindowState(state);
        // Without this check the expectation after the paint would also hold if the pager had
        // heard of the change by itself, and would say nothing about the paint.
        ASSERT_NE(FormSideOf(*f.pager).CaptionButtons().MaxGlyphIsRestore(), restore)
            << "heard before a paint";
        f.pager->Widget()->grab();
        EXPECT_EQ(FormSideOf(*f.pager).CaptionButtons().MaxGlyphIsRestore(), restore);
    }
}

TEST(PagerButtons, MinimizeMinimizesTheApplicationsWindows)
{
    // Declared before the form, so it outlives it. Its Restore() below takes back what the
    // minimize button did.
    plat::TApplication app;
    RibbonForm f(600, 300);
    f.form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return f.form.Widget()->isVisible(); }));
    QTest::mouseClick(f.pager->CaptionMinButton()->Widget(), Qt::LeftButton);
    EXPECT_EQ(f.form.WindowState(), TWindowState::wsMinimized);
    app.Restore();
    EXPECT_EQ(f.form.WindowState(), TWindowState::wsNormal);
    // An OnMinButtonClick takes the click instead.
    int handled = 0;
    // With a handler set, the click must stop there: the handler is counted once and the form
    // stays normal instead of being minimized.
    FormSideOf(*f.pager).CaptionButtons().OnMinButtonClick = [&](plat::TObject*) { ++handled; };
    QTest::mouseClick(f.pager->CaptionMinButton()->Widget(), Qt::LeftButton);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(f.form.WindowState(), TWindowState::wsNormal);
}

namespace {

// A ribbon form turned into an MDI frame. The form style is set before the pager is told to keep
// MDI buttons and before a child can be made, so both find a frame.
struct MdiFrame : RibbonForm {
    MdiFrame()
        : RibbonForm(700, 400)
    {
        form.SetFormStyle(plat::TFormStyle::fsMDIForm);
        form.Show();
        QApplication::setActiveWindow(form.Widget());
        FormSideOf(*pager).SetAutoMDIButtons(true);
    }
    // Makes a shown child and waits until the frame reports it as the active one, so that a caller
    // can change its state straight away. The child is owned by the frame's form, so a test does
    // not free it.
    plat::TForm* Child(plat::TBorderIcons icons = {})
    {
        auto* child = new plat::TForm(&form);
        child->SetBounds(0, 0, 200, 120);
        child->SetBorderIcons(icons);
        child->SetFormStyle(plat::TFormStyle::fsMDIChild);
        child->Show();
        testenv::waitUntil([&] { return form.ActiveMDIChild() == child; });
        return child;
    }
    // The close button stands for the whole group here. It may not exist yet, and a missing button
    // counts as not shown, the same as a hidden one.
    bool Shown() const
    {
        TDizGlowButton* b = FormSideOf(*pager).MDICloseButton();
        return b && b->Visible();
    }
};

} // namespace

TEST(PagerMDIButtons, ShowOnlyForAMaximizedChild)
{
    MdiFrame m;
    plat::TForm* child = m.Child();
    // The tests ask for this check by hand after each change of the child, so the result does not
    // depend on when the pager would look by itself.
    FormSideOf(*m.pager).CheckMDIChildState();
    EXPECT_FALSE(m.Shown());
    child->SetWindowState(TWindowState::wsMaximized);
    FormSideOf(*m.pager).CheckMDIChildState();
    // An ASSERT, because the lines below use the MDI buttons without a null check, and Shown()
    // being true proves that the close button exists.
    ASSERT_TRUE(m.Shown());
    EXPECT_TRUE(FormSideOf(*m.pager).MDIMinButton()->Visible());
    EXPECT_TRUE(FormSideOf(*m.pager).MDICloseButton()->Enabled());
    // The help button moves left of them.
    EXPECT_LT(FormSideOf(*m.pager).HelpButtonRect().Right, FormSideOf(*m.pager).MDIButtonsRect().Left);
    // The restore button gives the child its normal state, and the buttons go.
    QTest::mouseClick(FormSideOf(*m.pager).MDIMaxButton()->Widget(), Qt::LeftButton);
    // The click itself restores the child; the buttons are looked at after the next
    // CheckMDIChildState().
    EXPECT_EQ(child->WindowState(), TWindowState::wsNormal);
    FormSideOf(*m.pager).CheckMDIChildState();
    EXPECT_FALSE(m.Shown());
}

TEST(PagerMDIButtons, TheCloseButtonIsDisabledForAChildWithoutASystemMenu)
{
    MdiFrame m;
    plat::TBorderIcons icons;
    // Taking away the system menu disables the close button but does not hide it, and the minimize
    // button beside it stays enabled.
    icons.biSystemMenu = false;
    plat::TForm* child = m.Child(icons);
    child->SetWindowState(TWindowState::wsMaximized);
    FormSideOf(*m.pager).CheckMDIChildState();
    ASSERT_TRUE(m.Shown());
    EXPECT_FALSE(FormSideOf(*m.pager).MDICloseButton()->Enabled());
    EXPECT_TRUE(FormSideOf(*m.pager).MDIMinButton()->Enabled());
}

TEST(PagerMDIButtons, ClosingTheChildThroughItsButtonEndsCleanly)
{
    MdiFrame m;
    plat::TForm* child = m.Child();
    child->OnClose = [](plat::TObject*, plat::TCloseAction& Action) { Action = plat::TCloseAction::caFree; };
    // The click below frees the child through caFree, so its life is asked of the token and the
    // child pointer is not used again.
    const plat::TAliveToken alive = child->AliveToken();
    child->SetWindowState(TWindowState::wsMaximized);
    FormSideOf(*m.pager).CheckMDIChildState();
    ASSERT_TRUE(m.Shown());
    QTest::mouseClick(FormSideOf(*m.pager).MDICloseButton()->Widget(), Qt::LeftButton);
    EXPECT_FALSE(alive);
    // This check now runs with the child gone. It must cope with that and take the buttons away,
    // not reach for the child that they were shown for.
    FormSideOf(*m.pager).CheckMDIChildState();
    EXPECT_FALSE(m.Shown());
}

// One row pairs a scale and a group style with the resource names expected for the two buttons and
// the width in pixels of the loaded pictures.
struct PictureCase {
    const char* name;
    float scale;
    TGroupStyle style;
    const char* help;
    const char* expand;
    int size;
};

class PagerPictures : public ::testing::TestWithParam<PictureCase> { };

TEST_P(PagerPictures, ChosenByScaleAndGroupStyle)
{
    // Set before the form is made, so the pager is built and loaded at this scale. Being declared
    // first, it is also undone last, after the form has gone.
    ScaleGuard guard(GetParam().scale);
    RibbonForm f(600, 300);
    // The classic rows leave the pager as it was loaded, so they also show that classic is what a
    // pager has without office tones.
    if (GetParam().style != TGroupStyle::gsClassic) {
        TOfficeTones tones;
        f.pager->SetOfficeTones(tones, GetParam().style);
    }
    FormSideOf(*f.pager).SetShowExpandCollapsButton(true);
    FormSideOf(*f.pager).UpdateHelpButton();
    EXPECT_EQ(FormSideOf(*f.pager).HelpPictureName(), GetParam().help);
    EXPECT_EQ(FormSideOf(*f.pager).ExpandPictureName(), GetParam().expand);
    TDizGPPicture* help = FormSideOf(*f.pager).HelpButton()->Picture();
    // The sizes have to be fetched successfully before Width() is compared, hence an ASSERT and
    // not an EXPECT.
    ASSERT_TRUE(help->GetImageSizes());
    EXPECT_EQ(help->Width(), GetParam().size);
    TDizGPPicture* expand = FormSideOf(*f.pager).ExpandCollapseButton()->Picture();
    ASSERT_TRUE(expand->GetImageSizes());
    EXPECT_EQ(expand->Width(), GetParam().size);
    const plat::TRect r = FormSideOf(*f.pager).HelpButtonRect();
    // The button's rectangle scales by calculation, 20 at scale 1 and 40 at scale 2, while the
    // picture inside gets its size from the resource chosen, 16 or 32.
    EXPECT_EQ(r.Width(), static_cast<int>(std::lround(20 * GetParam().scale)));
}

// Each of the last two rows changes one thing against the first: the group style alone changes the
// names and keeps 16 pixels, the scale alone changes the names and doubles the size.
INSTANTIATE_TEST_SUITE_P(Table, PagerPictures,
    ::testing::Values(
        PictureCase { "classic", 1.0f, TGroupStyle::gsClassic, "ZADHELP_BTN", "ZADECUP_BTN", 16 },
        PictureCase { "office2013", 1.0f, TGroupStyle::gsOffice2013, "ZADHELP_BTN2", "ZADECUPF_BTN", 16 },
        PictureCase { "scale2", 2.0f, TGroupStyle::gsClassic, "ZADHELPHD_BTN", "ZADECUPHD_BTN", 32 }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(PagerButtons, TheExpandButtonFollowsTheRibbonAndItsPinExpandsTheFloatingRibbon)
{
    plat::TManualTickSource ticks;
    RibbonForm f(600, 300);
    f.form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return f.form.Widget()->isVisible(); }));
    TPagerFormSide& side = FormSideOf(*f.pager);
    side.SetShowExpandCollapsButton(true);
    TDizGlowButton* b = side.ExpandCollapseButton();
    ASSERT_NE(b, nullptr);
    // The first click collapses the expanded ribbon, and the picture turns to the one for opening
    // it. Opening the floating ribbon then changes the picture again, to the pin.
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    EXPECT_FALSE(f.pager->Expanded());
    EXPECT_EQ(side.ExpandPictureName(), "ZADECDOWN_BTN");
    side.ShowFloatingRibbon();
    EXPECT_EQ(side.ExpandPictureName(), "ZADECNCH_BTN");
    // The pin over the floating ribbon keeps the ribbon open: it expands it and the popup goes.
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    EXPECT_TRUE(f.pager->Expanded());
    EXPECT_FALSE(side.IsFloatingRibbonShowing());
    EXPECT_EQ(side.MinimizedRibbonWindow(), nullptr);
    EXPECT_EQ(side.ExpandPictureName(), "ZADECUP_BTN");
    // Delivers what the popup's going may have left in the message queue before the same button is
    // clicked again.
    plat::ProcessMessages();
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    EXPECT_FALSE(f.pager->Expanded());
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    EXPECT_TRUE(f.pager->Expanded());
    EXPECT_EQ(side.ExpandPictureName(), "ZADECUP_BTN");
    side.SetShowExpandCollapsButton(false);
    // Switching the button off removes it instead of hiding it, so b must not be used from here
    // on.
    EXPECT_EQ(side.ExpandCollapseButton(), nullptr);
}

TEST(PagerButtons, HintsFollowTheHintsObject)
{
    RibbonForm f(600, 300);
    f.pager->Hints().SetHelpBtnHint("Help me");
    EXPECT_EQ(FormSideOf(*f.pager).HelpButton()->Hint(), "Help me");
    EXPECT_TRUE(FormSideOf(*f.pager).HelpButton()->ShowHint);
    f.pager->Hints().SetMDICloseBtnHint("");
    // The hint named for the MDI close button governs the caption's close button as well; this
    // line would fail if the two were kept apart.
    EXPECT_FALSE(f.pager->CaptionCloseButton()->ShowHint);
}

TEST(PagerButtons, AHelpPictureOfItsOwnReplacesTheBitmap)
{
    RibbonForm f(600, 300);
    TDizGPPicture picture;
    // This resource belongs to the expand button. Its bytes can be told from the default help
    // picture, so the match at the end cannot come from the help button having kept its own.
    picture.LoadFromResourceName("ZADECUP_BTN");
    FormSideOf(*f.pager).SetHelpButtonPicture(picture);
    EXPECT_EQ(FormSideOf(*f.pager).HelpPictureName(), "");
    std::string given, shown;
    picture.SaveToStream(given);
    FormSideOf(*f.pager).HelpButton()->Picture()->SaveToStream(shown);
    EXPECT_EQ(shown, given);
}

TEST(PagerButtons, SwitchingAutoCompactOnFitsEveryPageAgain)
{
    RibbonForm f(600, 300);
    TZuzAdirAdoPager& pager = *f.pager;
    // Brings the switch to a known off state first. The counter is made after that, so layouts
    // caused by this call are not counted.
    pager.SetAutoCompactToolBars(false);
    TToolBarCallCounter calls;
    pager.SetAutoCompactToolBars(false);
    // Setting the value it already has must not arrange anything. Page 1 is asked, not the active
    // page 0, so the check after switching on shows that pages out of sight are fitted too.
    EXPECT_EQ(calls(f.Page(1), TToolBarCall::ArrangeToolBars), 0) << "unchanged: nothing";
    pager.SetAutoCompactToolBars(true);
    EXPECT_GT(calls(f.Page(1), TToolBarCall::ArrangeToolBars), 0);
    EXPECT_TRUE(pager.AutoCompactToolBars());
}

// A form sized while hidden: its pager takes the new width through the form's alignment without
// hearing of it as shown, and lays itself out when it shows.
TEST(PagerButtons, APagerSizedWhileItsFormWasHiddenIsLaidOutWhenShown)
{
    struct Row {
        const char* name;
        int width, height;
    };
    // Each row starts from a fresh form of 400 by 300, so no row inherits the layout that an
    // earlier one left behind.
    for (const Row& r :
        { Row { "wider", 700, 300 }, Row { "narrower", 350, 300 }, Row { "taller", 400, 380 } }) {
        SCOPED_TRACE(r.name);
        RibbonForm f(400, 300);
        f.form.Show();
        ASSERT_TRUE(testenv::waitUntil([&] { return f.form.Widget()->isVisible(); }));
        TDizGlowButton* close = f.pager->CaptionCloseButton();
        ASSERT_NE(close, nullptr);
        // Measured from the right because that edge moves with the width. If the pager grows by
        // 300, close->Left() must grow by 300 too, while the tabs, placed from the left, must not
        // move at all.
        const int gap = f.pager->Width() - close->Left(); // the close button keeps this from the right
        const plat::TRect lastTab = f.pager->GetTabRect(2);
        f.form.Hide();
        // The size changes between Hide() and Show(), which is the point of the test: a resize of
        // a visible form would be laid out at once.
        f.form.SetBounds(f.form.Left(), f.form.Top(), r.width, r.height);
        f.form.Show();
        ASSERT_TRUE(testenv::waitUntil([&] { return f.form.Widget()->isVisible(); }));
        ASSERT_NE(f.pager->Width(), 400 - 4) << "the pager took the new width";
        EXPECT_EQ(close->Left(), f.pager->Width() - gap);
        EXPECT_EQ(f.pager->GetTabRect(2), lastTab) << "the tabs keep their places";
        // Asks the pager whether its layout was made for the size it has now, which the positions
        // of one button and one tab alone would not prove.
        EXPECT_TRUE(f.pager->LaidOutAt(f.pager->Width(), f.pager->Height()));
    }
}
