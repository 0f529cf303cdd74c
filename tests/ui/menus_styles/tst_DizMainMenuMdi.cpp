// The styled main menu of an MDI frame: the children listed in its window menu, the active child's
// icon left of the first bar item, and the active child's menu merged in by group index.

#include "ui/menus_styles/DizMenus.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/forms/Form.h"
#include "platform/forms/Icon.h"

#include "TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

using Texts = std::vector<std::string>;

TMenuItem* Item(TComponent* owner, TMenuItem* parent, const std::string& caption, int group = 0)
{
    // Caption and group are set before Add, so the parent receives the item with its final group
    // index.
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->GroupIndex = group;
    parent->Add(item);
    return item;
}

struct Frame {
    Frame()
    {
        frame.SetBounds(0, 0, 600, 400);
        frame.SetFormStyle(TFormStyle::fsMDIForm);
        menu = new TDizMainMenu(&frame);
        Item(&frame, menu->Items(), "&File");
        // Group 1 is also the group of the children's own menu items, so an active child's item
        // takes this one's place. "&File" with group 0 and "&Window" with 9 have no counterpart in
        // a child and stay.
        Item(&frame, menu->Items(), "&Doc", 1);
        window = Item(&frame, menu->Items(), "&Window", 9);
        Item(&frame, window, "&Tile");
        frame.SetMenu(menu);
        frame.SetWindowMenu(window);
        frame.Show();
        QApplication::setActiveWindow(frame.Widget());
    }
    TForm* Child(const std::string& caption, bool withMenu = false)
    {
        auto* child = new TForm(&frame);
        child->SetCaption(caption);
        child->SetBounds(0, 0, 200, 120);
        if (withMenu) {
            // The menu is attached before the form becomes an MDI child and shows, so it is
            // already there when the child is activated and its items are merged.
            auto* own = new TMainMenu(child);
            Item(child, own->Items(), "Doc " + caption, 1);
            child->SetMenu(own);
        }
        child->SetFormStyle(TFormStyle::fsMDIChild);
        child->Show();
        // Returning before the child is active would let List and Bar read the state of the child
        // before it. A wait that runs out is not reported here; it shows in the caller's
        // expectations.
        testenv::waitUntil([&] { return frame.ActiveMDIChild() == child; });
        return child;
    }
    // The window menu's entries after the marker line, with a check mark as "*".
    Texts List() const
    {
        Texts texts;
        bool after = false;
        for (int i = 0; i < window->Count(); ++i) {
            const TMenuItem* item = window->Items(i);
            if (after) {
                EXPECT_EQ(item->GroupIndex, 205);
                EXPECT_TRUE(item->RadioItem);
                texts.push_back(item->Caption + (item->Checked() ? " *" : ""));
            }
            // Set at the end of the pass, so the marker item itself is not listed: with "&Tile",
            // the marker and two children, only the children's two entries are returned.
            after = after || item->ShortCut == MDIWindowListMarker;
        }
        return texts;
    }
    std::vector<std::string> Bar() const
    {
        std::vector<std::string> texts;
        for (const TMenuItem* item : menu->BarItems())
            texts.push_back(item->Caption);
        return texts;
    }
    TForm frame { nullptr };
    TDizMainMenu* menu;
    TMenuItem* window;
};

TEST(DizMainMenuMdi, TheWindowListSortsTheChildrenIgnoringCaseAndChecksTheActiveOne)
{
    Frame f;
    TForm* beta = f.Child("beta");
    f.Child("Alpha");
    TForm* gamma = f.Child("gamma");
    EXPECT_EQ(f.List(), (Texts { "1 Alpha", "2 beta", "3 gamma *" }));
    beta->Show(); // a second refresh replaces the list
    ASSERT_TRUE(testenv::waitUntil([&] { return f.frame.ActiveMDIChild() == beta; }));
    EXPECT_EQ(f.List(), (Texts { "1 Alpha", "2 beta *", "3 gamma" }));
    EXPECT_EQ(f.window->Items(0)->Caption, "&Tile");
    // A click on an entry brings its child to the front.
    f.window->Items(f.window->Count() - 1)->Click();
    EXPECT_TRUE(testenv::waitUntil([&] { return f.frame.ActiveMDIChild() == gamma; }));
}

TEST(DizMainMenuMdi, TheActiveChildsMenuMergesByGroupIndexAndLeavesForTheNextChild)
{
    Frame f;
    f.Child("One", true);
    EXPECT_EQ(f.Bar(), (std::vector<std::string> { "&File", "Doc One", "&Window" }));
    f.Child("Two", true);
    EXPECT_EQ(f.Bar(), (std::vector<std::string> { "&File", "Doc Two", "&Window" }));
    // A child without a menu has nothing to merge, so the frame's own "&Doc" comes back in place
    // of the last child's item.
    f.Child("Plain");
    EXPECT_EQ(f.Bar(), (std::vector<std::string> { "&File", "&Doc", "&Window" }));
}

TEST(DizMainMenuMdi, TheChildsIconIsDrawnLeftOfTheFirstBarItemOnlyWithRoomFromXFive)
{
    Frame f;
    TForm* child = f.Child("Doc");
    TBitmap picture;
    picture.SetPixelFormat(TPixelFormat::pf24bit);
    picture.SetSize(16, 16);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect({ 0, 0, 16, 16 });
    TIcon icon;
    icon.AddPicture(picture);
    child->SetIcon(icon);
    struct Row {
        const char* name;
        int left;
        bool drawn;
    } rows[] = { { "room from x = 5 on", 30, true }, { "left of x = 5", 4, false },
        { "narrower than the icon", 12, false } };
    // The 16 pixel icon must fit between x = 5 and the item's left edge: 30 leaves 25 and it is
    // drawn, 12 leaves 7 and it is not, and 4 lies left of the limit altogether.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TBitmap bmp;
        bmp.SetPixelFormat(TPixelFormat::pf24bit);
        bmp.SetSize(80, 24);
        bmp.Canvas()->Brush()->SetColor(clWhite);
        bmp.Canvas()->FillRect({ 0, 0, 80, 24 });
        DrawMDIChildIcon(*f.menu, *f.menu->Items()->Items(0), *bmp.Canvas(), { r.left, 0, r.left + 40, 22 });
        // Eight pixels left of the item, column 22 in the first row, lies inside a drawn icon. The
        // mask drops the top byte, so only the three colour channels are compared. For left = 4
        // the column is -4, outside the bitmap, and neither check below applies.
        const TColor at = bmp.Canvas()->Pixel(r.left - 8, 10) & 0xFFFFFF;
        if (r.drawn) {
            EXPECT_EQ(at, clRed);
        } else if (r.left >= 8) {
            EXPECT_EQ(at, clWhite);
        }
        EXPECT_EQ(bmp.Canvas()->Pixel(r.left + 2, 10) & 0xFFFFFF, clWhite);
    }
    // Only the first bar item carries it.
    TBitmap bmp;
    bmp.SetSize(80, 24);
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect({ 0, 0, 80, 24 });
    // The same rectangle as in the row that draws, so only the choice of the second item can keep
    // column 22 white.
    DrawMDIChildIcon(*f.menu, *f.menu->Items()->Items(1), *bmp.Canvas(), { 30, 0, 70, 22 });
    EXPECT_EQ(bmp.Canvas()->Pixel(22, 10) & 0xFFFFFF, clWhite);
}

} // namespace
