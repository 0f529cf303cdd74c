// Toolbar buttons, menu buttons and glow menu buttons as a data model: their values after
// creation, which writes re-size and repaint, and the links they drop when a partner goes.

#include "ToolBarFixture.h"

#include "ui/menus_styles/DizMenus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace toolbartest;

// Checks what toolbar buttons store and which events they react to, without looking at any
// drawing. Default values are read from buttons with no toolbar. Tests of re-sizing and repainting
// use a ProbeButton in the Bar fixture, which counts both and is reset after set-up so that only
// the write under test shows. The remaining tests free an image list, a menu item or a menu and
// check that the toolbar or button drops its link, and which copied values stay.
TEST(ToolBarButton, NewButtonValues)
{
    TZuzAdirAdoButton b(nullptr);
    EXPECT_EQ(b.Width(), 23);
    EXPECT_EQ(b.Height(), 22);
    EXPECT_EQ(b.ImageIndex(), -1);
    EXPECT_EQ(b.Spacing(), 4);
    EXPECT_EQ(b.OffSet(), 4);
    EXPECT_EQ(b.DropDownSectWidth(), 12);
    EXPECT_TRUE(b.Transparent());
    EXPECT_TRUE(b.Shaded());
    EXPECT_TRUE(b.ParentStyler());
    EXPECT_TRUE(b.DropDownSplit());
    EXPECT_TRUE(b.AutoSize());
    EXPECT_TRUE(b.CanRotate());
    EXPECT_TRUE(b.ParentFont());
    EXPECT_FALSE(b.ShowCaption());
    EXPECT_FALSE(b.DropDownButton());
    EXPECT_EQ(b.Style(), TDizToolButtonStyle::tasButton);
    EXPECT_EQ(b.Position(), TDockAlign::daTop);
    EXPECT_EQ(b.GlyphPosition(), TGlyphPosition::gpLeft);
    EXPECT_EQ(b.RotateDirection(), TRotateDirection::rdNormal);
    EXPECT_EQ(b.State(), TToolBarButtonState::absUp);
    // A graphic control draws on its parent's surface: the toolbar's background shows through.
    EXPECT_EQ(b.ControlStyle(), plat::csCaptureMouse | plat::csDoubleClicks | plat::csParentBackground);
    EXPECT_EQ(b.FCommandID, -1);
    EXPECT_FALSE(b.FCustomizerCreated);
    EXPECT_EQ(b.ZuzAdirAdo(), nullptr);
    // A button outside any toolbar has no index, given as -1.
    EXPECT_EQ(b.ToolBarIndex(), -1);
    EXPECT_FALSE(b.IsMenuButton());
    EXPECT_FALSE(b.DrawPosition().Enabled());
}

TEST(ToolBarButton, VersionReadsTheSameWhateverWasWritten)
{
    TZuzAdirAdoButton b(nullptr);
    // The number holds the same version as the text, one byte per part with the highest first: 6 *
    // 16777216 + 5 * 65536 + 1 * 256 + 3 = 100991235.
    EXPECT_EQ(b.GetVersionNr(), 100991235);
    // The write is accepted but has no effect on what is read back.
    b.SetVersion("1.0");
    EXPECT_EQ(b.Version(), "6.5.1.3");
    OpenToolBar bar(nullptr);
    EXPECT_EQ(bar.Version(), "6.5.1.3");
}

// Which writes re-size (AdjustSize) and which repaint, on a button of a toolbar.
struct WriteRow {
    const char* name;
    std::function<void(ProbeButton&)> write;
    // Both flags say whether the event happens at all. How many times it happens is not checked.
    bool resizes;
    bool repaints;
};

class ButtonWrites : public ::testing::TestWithParam<WriteRow> { };

TEST_P(ButtonWrites, ReSizeAndRepaintAsTheWriterSays)
{
    Bar f;
    ProbeButton* b = f.AddButton();
    // Joining the toolbar may already have re-sized or repainted the button, so the counts are
    // cleared before the write.
    b->Reset();
    GetParam().write(*b);
    EXPECT_EQ(b->adjusts > 0, GetParam().resizes);
    EXPECT_EQ(b->repaints > 0, GetParam().repaints);
}

// Static, so the reference stays valid after the function returns and the table's rows share one
// bitmap.
plat::TBitmap& Glyph16()
{
    static plat::TBitmap glyph;
    glyph.SetSize(16, 16);
    return glyph;
}

// The unchanged rows write the defaults of a new button. ShowCaption re-sizes and repaints even
// for false over false, while an ImageIndex of -1 or a TextX of 0 written again does nothing. Of
// the glyphs, only the main one re-sizes; the hot, down, disabled and checked ones do not even
// repaint.
INSTANTIATE_TEST_SUITE_P(Table, ButtonWrites,
    ::testing::Values(
        WriteRow { "ShowCaptionUnchanged", [](ProbeButton& b) { b.SetShowCaption(false); }, true, true },
        WriteRow { "ShowCaption", [](ProbeButton& b) { b.SetShowCaption(true); }, true, true },
        WriteRow { "GlyphHot", [](ProbeButton& b) { b.SetGlyphHot(Glyph16()); }, false, false },
        WriteRow { "GlyphDown", [](ProbeButton& b) { b.SetGlyphDown(Glyph16()); }, false, false },
        WriteRow { "GlyphDisabled", [](ProbeButton& b) { b.SetGlyphDisabled(Glyph16()); }, false, false },
        WriteRow { "GlyphChecked", [](ProbeButton& b) { b.SetGlyphChecked(Glyph16()); }, false, false },
        WriteRow { "Glyph", [](ProbeButton& b) { b.SetGlyph(Glyph16()); }, true, true },
        WriteRow { "ImageIndex", [](ProbeButton& b) { b.SetImageIndex(2); }, true, true },
        WriteRow { "ImageIndexUnchanged", [](ProbeButton& b) { b.SetImageIndex(-1); }, false, false },
        WriteRow {
            "GlyphPosition", [](ProbeButton& b) { b.SetGlyphPosition(TGlyphPosition::gpTop); }, true, true },
        WriteRow { "DropDownButton", [](ProbeButton& b) { b.SetDropDownButton(true); }, true, true },
        WriteRow { "CanRotate", [](ProbeButton& b) { b.SetCanRotate(false); }, true, true },
        WriteRow { "Position", [](ProbeButton& b) { b.SetPosition(TDockAlign::daLeft); }, true, true },
        WriteRow { "ParentStyler", [](ProbeButton& b) { b.SetParentStyler(false); }, false, true },
        WriteRow { "Transparent", [](ProbeButton& b) { b.SetTransparent(false); }, false, true },
        WriteRow { "RotateDirection",
            [](ProbeButton& b) { b.SetRotateDirection(TRotateDirection::rdReverse); }, false, true },
        WriteRow { "Style", [](ProbeButton& b) { b.SetStyle(TDizToolButtonStyle::tasCheck); }, false, false },
        WriteRow { "DropDownSplit", [](ProbeButton& b) { b.SetDropDownSplit(false); }, false, false },
        WriteRow {
            "AppearanceColour", [](ProbeButton& b) { b.Appearance().SetColor(0x123456); }, false, true },
        WriteRow { "DrawPosition", [](ProbeButton& b) { b.DrawPosition().SetTextX(3); }, false, true },
        WriteRow {
            "DrawPositionUnchanged", [](ProbeButton& b) { b.DrawPosition().SetTextX(0); }, false, false }),
    [](const auto& row) { return std::string(row.param.name); });

// Only ordinary setters run here. The write to the version itself is covered by the test above on
// a button without a toolbar.
TEST(ToolBarButton, AVersionWriteOrAnyWriteLeavesTheButtonsVersion)
{
    Bar f;
    ProbeButton* b = f.AddButton();
    b->SetShowCaption(true);
    b->SetImageIndex(3);
    EXPECT_EQ(b->Version(), "6.5.1.3");
}

TEST(ToolBarButton, FreeingTheToolBarsImageListClearsImageIndex)
{
    Bar f;
    // Keeps the toolbar from sizing itself to its controls, so the height lost with the list can
    // be measured exactly.
    f.bar->SetAutoSize(false);
    auto* list = new plat::TCustomImageList(nullptr);
    list->SetSize(16, 16);
    f.bar->SetImages(list);
    ProbeButton* a = f.AddButton();
    ProbeButton* b = f.AddButton();
    // Two buttons with different indexes, to show that the reset reaches every button and not just
    // the first image.
    a->SetImageIndex(0);
    b->SetImageIndex(4);
    const int height = f.bar->Height();
    plat::Free(list);
    // The toolbar loses the freed list's height, read while the list was whole.
    EXPECT_EQ(f.bar->Height(), height - 16);
    EXPECT_EQ(a->ImageIndex(), -1);
    EXPECT_EQ(b->ImageIndex(), -1);
    EXPECT_EQ(f.bar->Images(), nullptr);
}

TEST(ToolBarButton, AnotherImageListGoingKeepsImageIndex)
{
    Bar f;
    auto list = Images(16);
    f.bar->SetImages(list.get());
    ProbeButton* b = f.AddButton();
    b->SetImageIndex(1);
    auto* other = new plat::TCustomImageList(nullptr);
    // The image index refers to the toolbar's main list, so losing the disabled list clears that
    // link alone and leaves the index at 1.
    f.bar->SetDisabledImages(other);
    plat::Free(other);
    EXPECT_EQ(f.bar->DisabledImages(), nullptr);
    EXPECT_EQ(b->ImageIndex(), 1);
}

TEST(ToolBarButton, DrawPositionCopiesSilentlyAndIgnoresOtherClasses)
{
    TZuzAdirAdoButtonDrawPosition from, to;
    int changes = 0;
    // Installed before Assign, so any change event fired by the copying would be counted.
    to.OnChange = [&](plat::TObject*) { ++changes; };
    from.SetEnabled(true);
    from.SetImageX(5);
    from.SetTextY(7);
    to.Assign(&from);
    EXPECT_TRUE(to.Enabled());
    EXPECT_EQ(to.ImageX(), 5);
    EXPECT_EQ(to.TextY(), 7);
    EXPECT_EQ(changes, 0);
    // A source of another class is ignored without an error, and the values copied earlier remain.
    TButtonAppearance other;
    to.Assign(&other);
    EXPECT_EQ(to.ImageX(), 5);
}

TEST(ToolBarButton, MenuItemsAndDropDownMenusThatGoAreForgotten)
{
    Bar f;
    ProbeButton* b = f.AddButton();
    // The menu and the item have no owner, so the test can free each one itself and check its link
    // separately.
    auto* menu = new TDizPopupMenu(nullptr);
    b->SetDropDownMenu(menu);
    auto* item = new plat::TMenuItem(nullptr);
    item->Caption = "&Open";
    item->Hint = "Opens";
    item->ImageIndex = 3;
    item->SetChecked(true);
    item->Enabled = false;
    // Taking the item copies its values at once: the checked state becomes Down, and the disabled
    // state disables the button.
    b->SetMenuItem(item);
    EXPECT_EQ(b->Caption(), "&Open");
    EXPECT_EQ(b->Hint(), "Opens");
    EXPECT_EQ(b->ImageIndex(), 3);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(b->Enabled());
    plat::Free(item);
    EXPECT_EQ(b->MenuItem(), nullptr);
    // Only the link is dropped with the item. The caption is the button's own copy and stays.
    EXPECT_EQ(b->Caption(), "&Open");
    plat::Free(menu);
    EXPECT_EQ(b->DropDownMenu(), nullptr);
}

TEST(ToolBarButton, MenuButtonsAndGlowMenuButtons)
{
    TZuzAdirAdoMenuButton m(nullptr);
    EXPECT_TRUE(m.ParentStyler());
    EXPECT_TRUE(m.IsMenuButton());
    // The same width as a plain new button, while the glow menu button below starts at 32.
    EXPECT_EQ(m.Width(), 23);

    TDizGlowMenuButton g(nullptr);
    EXPECT_EQ(g.Width(), 32);
    EXPECT_TRUE(g.DropDownButton());
    EXPECT_TRUE(g.IsMenuButton());
    EXPECT_TRUE(g.DropDownSplit);
}
