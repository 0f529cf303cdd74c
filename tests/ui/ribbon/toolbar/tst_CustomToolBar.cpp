// The toolbar as a data model: its values after creation, the state its parent gives it, the
// styler link and the change codes it answers, its image list, the menu buttons of its Menu and
// its end of loading.

#include "ToolBarCallCounter.h"
#include "ToolBarFixture.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/Customizer.h"
#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"

#include "platform/classes/AtomicFile.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace toolbartest;

namespace {

// Exercises the toolbar's state without painting it. Tests of one toolbar alone make an
// OpenToolBar with no parent, while those that need a form, a parent or child controls use the Bar
// fixture. A test changes a styler, image list, menu or loading state and then reads back what the
// toolbar holds. Where the work done matters more than the result, a TToolBarCallCounter counts
// the toolbar's internal calls from the moment it is made, so its place in a test decides what is
// counted. The helpers count a toolbar's entries in a styler, build menus and list the menu
// buttons made from them.
int Registered(TCustomZuzAdirAdoStyler& styler, IStyledToolBar* bar)
{
    int n = 0;
    // The loop does not stop at the first match, so a toolbar registered twice gives 2 and fails
    // the tests that expect exactly 1.
    for (int i = 0; i < styler.ControlCount(); ++i)
        n += styler.ControlAtIndex(i) == bar ? 1 : 0;
    return n;
}

TEST(CustomToolBar, NewToolBarValues)
{
    // With neither owner nor parent, these are the toolbar's own defaults. The same reads differ
    // once it has a parent, as the next test shows for the state and ParentStyler.
    OpenToolBar bar(nullptr);
    EXPECT_EQ(bar.Height(), 26);
    EXPECT_EQ(bar.SizeAtDock(), 26);
    EXPECT_EQ(bar.CalcSizeAtDock(false), 26);
    // Equal minimum and maximum widths pin the empty toolbar at 60, the same value MinLength
    // gives.
    EXPECT_EQ(bar.Constraints().MinWidth(), 60);
    EXPECT_EQ(bar.Constraints().MaxWidth(), 60);
    EXPECT_EQ(bar.MinLength(), 60);
    EXPECT_EQ(bar.ToolBarState(), TToolBarState::tsDocked);
    EXPECT_EQ(bar.DizDockPanel(), nullptr);
    EXPECT_EQ(bar.Row(), -1);
    EXPECT_EQ(bar.Position(), TDockAlign::daTop);
    ASSERT_NE(bar.InternalToolBarStyler(), nullptr);
    // ToolBarStyler tells only of a linked styler and is null here, while CurrentStyler falls back
    // to the internal one. The tests below rely on this difference.
    EXPECT_EQ(bar.CurrentStyler(), bar.InternalToolBarStyler());
    EXPECT_EQ(bar.ToolBarStyler(), nullptr);
    EXPECT_EQ(bar.InternalToolBarStyler()->Name(), "InternalStyler");
    EXPECT_EQ(Registered(*bar.InternalToolBarStyler(), &bar), 1);
    EXPECT_TRUE(bar.ParentStyler());
    EXPECT_TRUE(bar.AutoSize());
    EXPECT_TRUE(bar.AutoPositionControls());
    EXPECT_EQ(bar.CaptionHeight(), 16);
    EXPECT_TRUE(bar.ShowRightHandle());
    EXPECT_EQ(bar.PopupIndicatorWidth(), 14);
    EXPECT_TRUE(bar.ShowPopupIndicator());
    EXPECT_TRUE(bar.ShowOptionIndicator());
    EXPECT_TRUE(bar.ShowClose());
    EXPECT_FALSE(bar.ShowCaption());
    EXPECT_TRUE(bar.AllowFloating());
    EXPECT_FALSE(bar.Locked());
    EXPECT_TRUE(bar.AutoArrangeButtons());
    EXPECT_FALSE(bar.AutoOptionMenu());
    EXPECT_EQ(bar.TextAutoOptionMenu, "Add or Remove Buttons");
    EXPECT_EQ(bar.TextOptionMenu, "Options");
    EXPECT_EQ(bar.DockableTo(), DockableToAll);
    EXPECT_EQ(bar.DockMode(), TDockMode::dmAll);
    EXPECT_EQ(bar.AntiAlias(), TAntiAlias::aaClearType);
    EXPECT_EQ(TToolBarCompactMode::Of(bar).CompactMinWidth(), 45);
    EXPECT_EQ(TToolBarCompactMode::Of(bar).CompactImageIndex(), -1);
    EXPECT_TRUE(bar.ParentOptionPicture());
    EXPECT_TRUE(bar.ShowHint);
    EXPECT_NE(bar.ControlStyle() & plat::csAcceptsControls, 0u);
    EXPECT_EQ(bar.ControlStyle() & plat::csOpaque, 0u);
    EXPECT_EQ(bar.GetToolBarControlCount(), 0);
    // With no controls, index 0 is already past the end, and the answer is null.
    EXPECT_EQ(bar.GetToolBarControls(0), nullptr);
}

TEST(CustomToolBar, AnyOtherParentFixesItAndSwitchesParentStylerOff)
{
    // Made before the fixture, because the calls to be counted happen while Bar is being
    // constructed. The checks are lower bounds, since the exact number of calls is not the point.
    TToolBarCallCounter calls;
    Bar f;
    EXPECT_EQ(f.bar->ToolBarState(), TToolBarState::tsFixed);
    EXPECT_FALSE(f.bar->ParentStyler());
    EXPECT_GE(calls(f.bar, TToolBarCall::HideOptionWindow), 1);
    EXPECT_GE(calls(f.bar, TToolBarCall::ArrangeResizing), 1);
}

TEST(CustomToolBar, ParentStylerTrueReResolvesAndFalseTwiceDoesNothing)
{
    OpenToolBar bar(nullptr);
    // Declared after the toolbar, so it is destroyed first, while the toolbar may still be linked
    // to it.
    TCustomZuzAdirAdoStyler external(nullptr);
    bar.SetToolBarStyler(&external);
    EXPECT_EQ(bar.CurrentStyler(), &external);
    EXPECT_EQ(Registered(external, &bar), 1);

    // True over True: the link is resolved again (no dock panel or pager: the internal styler).
    bar.SetParentStyler(true);
    EXPECT_EQ(bar.ToolBarStyler(), nullptr);
    EXPECT_EQ(bar.CurrentStyler(), bar.InternalToolBarStyler());
    EXPECT_EQ(Registered(external, &bar), 0);

    // With ParentStyler already off, writing false again must leave the link alone, whereas true
    // over true dropped it above.
    bar.SetParentStyler(false);
    bar.SetToolBarStyler(&external);
    bar.SetParentStyler(false);
    EXPECT_EQ(bar.CurrentStyler(), &external);
}

// Writing the linked styler again must not add a second registry entry, so the count stays 1. Null
// takes the toolbar out of the external styler's registry and back to its internal styler, and a
// second null leaves it there.
TEST(CustomToolBar, TheSameStylerDoesNothingButNilReResolves)
{
    OpenToolBar bar(nullptr);
    TCustomZuzAdirAdoStyler external(nullptr);
    bar.SetToolBarStyler(&external);
    bar.SetToolBarStyler(&external);
    EXPECT_EQ(Registered(external, &bar), 1);
    bar.SetToolBarStyler(nullptr);
    EXPECT_EQ(bar.CurrentStyler(), bar.InternalToolBarStyler());
    EXPECT_EQ(Registered(external, &bar), 0);
    bar.SetToolBarStyler(nullptr);
    EXPECT_EQ(bar.CurrentStyler(), bar.InternalToolBarStyler());
}

TEST(CustomToolBar, AFreedStylerLeavesTheInternalOneAndAFreedToolBarLeavesTheRegistry)
{
    // Both objects are made without an owner, so the test itself decides which of the two goes
    // first.
    auto* external = new TCustomZuzAdirAdoStyler(nullptr);
    auto* bar = new OpenToolBar(nullptr);
    bar->SetToolBarStyler(external);
    plat::Free(external);
    EXPECT_EQ(bar->ToolBarStyler(), nullptr);
    EXPECT_EQ(bar->CurrentStyler(), bar->InternalToolBarStyler());

    // Now the toolbar goes first. It has to take itself out of the registry, or the styler would
    // keep a pointer to a freed toolbar.
    TCustomZuzAdirAdoStyler kept(nullptr);
    bar->SetToolBarStyler(&kept);
    plat::Free(bar);
    EXPECT_EQ(kept.ControlCount(), 0);
}

// One change of image list, with the list sizes before and after it. The height change is signed,
// so a shrinking toolbar has a negative value.
struct ImagesRow {
    const char* name;
    int from; // 0: no list
    int to;
    int heightChange;
};

class ImageResizes : public ::testing::TestWithParam<ImagesRow> { };

TEST_P(ImageResizes, AHorizontalToolBarGrowsByTheDifference)
{
    OpenToolBar bar(nullptr);
    // Sized to its controls, an empty toolbar would take its least thickness again.
    bar.SetAutoSize(false);
    // A row with 0 still builds a list, of size 1, so that both pointers are valid, but that list
    // is never given to the toolbar.
    auto from = Images(GetParam().from ? GetParam().from : 1);
    auto to = Images(GetParam().to ? GetParam().to : 1);
    if (GetParam().from)
        bar.SetImages(from.get());
    // Read after the starting list is in place, so only the second change is measured.
    const int before = bar.Height();
    bar.SetImages(GetParam().to ? to.get() : nullptr);
    EXPECT_EQ(bar.Height() - before, GetParam().heightChange);
    EXPECT_EQ(bar.Images(), GetParam().to ? to.get() : nullptr);
}

// Going from 16 to 24 adds 24 - 16 = 8, and going back takes 8 away. The ends are not symmetrical:
// a first list of 16 adds nothing, but removing it takes the full 16 off.
INSTANTIATE_TEST_SUITE_P(Table, ImageResizes,
    ::testing::Values(ImagesRow { "NoneTo16", 0, 16, 0 }, ImagesRow { "16To24", 16, 24, 8 },
        ImagesRow { "24To16", 24, 16, -8 }, ImagesRow { "16ToNone", 16, 0, -16 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CustomToolBar, ANewImageListReSizesEveryControlAndTheSameListDoesNothing)
{
    Bar f;
    ProbeButton* b = f.AddButton();
    // The index is set before the list, and the counters are cleared just before SetImages, so the
    // adjustments counted below come from the list alone.
    b->SetImageIndex(0);
    auto list = Images(24);
    b->Reset();
    f.bar->SetImages(list.get());
    EXPECT_EQ(b->adjusts, 2);
    // The width is the new image's 24 plus 8.
    EXPECT_EQ(b->Width(), 32);
    b->Reset();
    f.bar->SetImages(list.get());
    EXPECT_EQ(b->adjusts, 0);
}

// Walks the toolbar's controls in index order and skips those that are not menu buttons, so the
// result can be compared with the menu's captions in order. The checks use EXPECT because gtest's
// fatal assertions work only in functions that return void.
std::vector<std::string> MenuButtonCaptions(const OpenToolBar& bar)
{
    std::vector<std::string> captions;
    for (int i = 0; i < bar.GetToolBarControlCount(); ++i)
        if (auto* m = dynamic_cast<TZuzAdirAdoMenuButton*>(bar.GetToolBarControls(i))) {
            EXPECT_TRUE(m->FToolBarCreated);
            EXPECT_TRUE(m->ShowCaption());
            EXPECT_EQ(m->ZuzAdirAdo(), &bar);
            captions.push_back(m->Caption());
        }
    return captions;
}

// The menu and its items belong to the owner passed in, so the caller need not free them, though
// it may free the menu earlier. The items are added flat, one top item per caption.
plat::TMainMenu* Menu(plat::TComponent* owner, const std::vector<std::string>& captions)
{
    auto* menu = new plat::TMainMenu(owner);
    for (const std::string& c : captions) {
        auto* item = new plat::TMenuItem(owner);
        item->Caption = c;
        menu->Items()->Add(item);
    }
    return menu;
}

TEST(CustomToolBar, AMenuMakesOneCaptionedMenuButtonPerTopItemAndAnotherMenuFreesExactlyThose)
{
    Bar f;
    // A control that did not come from the menu. It must survive every change of menu below, and
    // it accounts for the extra one in each count: 1 + 4 = 5, then 1 + 2 = 3, then 1.
    ProbeButton* own = f.AddButton(300, 2);
    plat::TMainMenu* first = Menu(&f.form, { "&File", "&Edit", "&View", "&Help" });
    auto images = Images(16);
    first->SetImages(images.get());
    f.bar->SetMenu(first);
    EXPECT_EQ(MenuButtonCaptions(*f.bar), (std::vector<std::string> { "&File", "&Edit", "&View", "&Help" }));
    EXPECT_EQ(f.bar->GetToolBarControlCount(), 5);
    EXPECT_TRUE(f.bar->HasMenu());
    // The toolbar takes over the menu's image list, and while it has a menu it no longer accepts
    // controls as a new toolbar does.
    EXPECT_EQ(f.bar->Images(), images.get());
    EXPECT_EQ(f.bar->ControlStyle() & plat::csAcceptsControls, 0u);

    // The first menu stays alive, owned by the form, so its buttons must go because the menu was
    // replaced and not because it was freed.
    f.bar->SetMenu(Menu(&f.form, { "&Tools", "&Window" }));
    EXPECT_EQ(MenuButtonCaptions(*f.bar), (std::vector<std::string> { "&Tools", "&Window" }));
    EXPECT_EQ(f.bar->GetToolBarControlCount(), 3);
    EXPECT_GE(f.bar->IndexOfToolBarControl(own), 0);

    // Freeing the menu directly must clear the toolbar's link and remove the buttons, with no call
    // to SetMenu.
    plat::Free(f.bar->Menu());
    EXPECT_EQ(f.bar->Menu(), nullptr);
    EXPECT_TRUE(MenuButtonCaptions(*f.bar).empty());
    EXPECT_EQ(f.bar->GetToolBarControlCount(), 1);
}

// What each change code of the styler does to a toolbar holding a plain button, a menu button and
// a glow button. Code 6's menu button re-size reaches the toolbar as a control's bounds change:
// it re-lays, and its new length runs the overflow as well.
struct CodeRow {
    int code;
    bool glowTakesTheStyler;
    int arranges;
    int overflows;
    bool menuButtonReSizes;
};

class ChangeCodes : public ::testing::TestWithParam<CodeRow> { };

TEST_P(ChangeCodes, ReachTheRealToolBar)
{
    Bar f;
    f.bar->SetName("");
    TCustomZuzAdirAdoStyler styler(nullptr);
    f.bar->SetToolBarStyler(&styler);
    ProbeButton* plain = f.AddButton(10, 2);
    auto* menuButton = new TZuzAdirAdoMenuButton(&f.form);
    menuButton->SetCaption("&File");
    menuButton->SetShowCaption(true);
    menuButton->SetParent(f.bar);
    auto* glow = new TDizGlowButton(&f.form);
    glow->SetParent(f.bar);

    // Changed quietly: the codes of an update are dropped, so only the one sent below arrives.
    styler.BeginUpdate();
    // Each setting has its own witness below: the colour shows on the toolbar, the glow colour on
    // the glow button, and the larger font in the width of the menu button.
    styler.Color().SetColor(0x00AA00);
    styler.GlowButtonAppearance().SetColor(0x0000CC);
    plat::TFont big;
    big.SetSize(24);
    styler.CurrentDizMenuStyler()->RootItem().SetFont(big);
    styler.EndUpdate();
    // Makes sure the quiet change has not reached the glow button yet, or the check after the
    // broadcast would prove nothing.
    ASSERT_NE(glow->Appearance().Color(), plat::TColor(0x0000CC));
    const int menuWidth = menuButton->Width();
    // Counting starts only here, after the width is read, so the layout work of the set-up is left
    // out.
    TToolBarCallCounter calls;
    plain->Reset();

    styler.BroadcastChange(GetParam().code);
    // This check, the one on the plain button and the single container invalidation hold for every
    // code in the table. The other expectations vary by row.
    EXPECT_EQ(f.bar->Color(), plat::TColor(0x00AA00));
    EXPECT_EQ(glow->Appearance().Color() == 0x0000CC, GetParam().glowTakesTheStyler);
    EXPECT_EQ(calls(f.bar, TToolBarCall::ArrangeResizing), GetParam().arranges);
    EXPECT_EQ(calls(f.bar, TToolBarCall::UpdateOverflow), GetParam().overflows);
    EXPECT_EQ(menuButton->Width() > menuWidth, GetParam().menuButtonReSizes);
    EXPECT_EQ(plain->adjusts, 0);
    EXPECT_EQ(calls(f.bar, TToolBarCall::InvalidateContainers), 1);
}

// Codes 2 and 7 pass the glow look on without a layout, 5 and 6 arrange the toolbar, and 1 does
// neither. Only 6 widens the menu button.
INSTANTIATE_TEST_SUITE_P(Table, ChangeCodes,
    ::testing::Values(CodeRow { 1, false, 0, 0, false }, CodeRow { 2, true, 0, 0, false },
        CodeRow { 5, false, 1, 1, false }, CodeRow { 6, false, 1, 2, true },
        CodeRow { 7, true, 0, 0, false }),
    [](const auto& row) { return "Code" + std::to_string(row.param.code); });

TEST(CustomToolBar, NoCodesReachItWhileTheStylerLoads)
{
    OpenToolBar bar(nullptr);
    TCustomZuzAdirAdoStyler styler(nullptr);
    bar.SetToolBarStyler(&styler);
    TToolBarCallCounter calls;
    styler.BeginLoading();
    styler.BroadcastChange(2);
    EXPECT_EQ(calls(&bar, TToolBarCall::InvalidateContainers), 0);
    styler.EndLoading();
    // The expected total of exactly 1 also shows that the code sent during loading was dropped and
    // not delivered late by EndLoading.
    styler.BroadcastChange(2);
    EXPECT_EQ(calls(&bar, TToolBarCall::InvalidateContainers), 1);
}

TEST(CustomToolBar, AGlowButtonJoiningTakesTheStylersGlowLook)
{
    Bar f;
    // Set before the button exists and with no code broadcast by the test, so joining the toolbar
    // is what hands the look over.
    f.bar->CurrentStyler()->GlowButtonAppearance().SetColor(0x112233);
    auto* glow = new TDizGlowButton(&f.form);
    glow->SetParent(f.bar);
    EXPECT_EQ(glow->Appearance().Color(), plat::TColor(0x112233));
}

TEST(CustomToolBar, SizeAtDockIsTheThickestControlButAtLeast26)
{
    Bar f;
    EXPECT_EQ(f.bar->CalcSizeAtDock(false), 26);
    auto* tall = new plat::TCustomControl(&f.form);
    tall->SetBounds(5, 2, 30, 40);
    tall->SetParent(f.bar);
    auto* s = new TZuzAdirAdoSeparator(&f.form);
    // Switched off first so that the separator keeps the height of 90 written next.
    s->SetAutoSize(false);
    s->SetBounds(50, 2, 10, 90);
    s->SetParent(f.bar);
    // The control's height of 40 plus 4 gives 44, above the floor of 26. The separator's 90 is
    // left out, and the argument makes no difference here.
    EXPECT_EQ(f.bar->CalcSizeAtDock(false), 44);
    EXPECT_EQ(f.bar->CalcSizeAtDock(true), 44);
}

TEST(CustomToolBar, LoadingRunsTheLayoutSeamsAndTheCustomizersLoadingStep)
{
    // Declared first so that it is destroyed last, after the toolbar and the customizer that uses
    // a file in it.
    testenv::TempDir dir;
    Bar f;
    // The button needs a name, because the customizer's file lists controls by name.
    f.AddButton(10, 2)->SetName("ZuzAdirAdoButton1");
    auto* customizer = new TZuzAdirAdoCustomizer(&f.form);
    customizer->SetName("Cust1");
    customizer->SetFileName(dir.file("layout.ini"));
    customizer->SetZuzAdirAdo(f.bar);
    TToolBarCallCounter calls;
    f.bar->BeginLoading();
    f.bar->EndLoading();
    EXPECT_EQ(calls(f.bar, TToolBarCall::BuildControlList), 1);
    // Fatal on failure, since the next line reads element 0.
    ASSERT_EQ(f.bar->SequenceList().Count(), 1);
    EXPECT_EQ(f.bar->SequenceList()[0], f.bar->GetToolBarControls(0));
    EXPECT_EQ(calls(f.bar, TToolBarCall::ArrangeResizing), 1);
    // A file that cannot be read becomes an empty text, so the searches below fail as ordinary
    // checks.
    const std::string file = plat::ReadWholeFile(dir.file("layout.ini")).value_or("");
    EXPECT_NE(file.find("[Cust1Org]"), std::string::npos);
    EXPECT_NE(file.find("Name0=ZuzAdirAdoButton1"), std::string::npos);
}

// An unparented toolbar is docked, so this covers plain storing of the two values and nothing they
// do to a floating toolbar.
TEST(CustomToolBar, AllowFloatingAndLockedStoreOutsideFloating)
{
    OpenToolBar bar(nullptr);
    bar.SetAllowFloating(false);
    bar.SetLocked(true);
    EXPECT_FALSE(bar.AllowFloating());
    EXPECT_TRUE(bar.Locked());
}

} // namespace
