/*
 * Checks what MenuItemFacts works out from an item's place in its menu: its depth, its visible
 * neighbours, its parent and the menu it belongs to. Each test builds a small tree with Add, takes
 * the facts of a few items and compares them one by one. Nothing is drawn or measured.
 */
#include "ui/menus_styles/MenuDrawing.h"

#include "platform/canvas/ImageList.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Items stand in the order of the calls, which the first-visible and last-item checks rely on. The
// new item is returned so that more can be hung under it.
TMenuItem* Add(TMenuItem* parent, const std::string& caption, bool visible = true)
{
    auto* item = new TMenuItem(nullptr);
    item->Caption = caption;
    item->Visible = visible;
    parent->Add(item);
    return item;
}

// A main menu's tree: a hidden first bar item, then "File" with "New" (hidden), "Open", "Recent"
// and under "Recent" one file.
TEST(MenuItemFacts, PlaceInAMainMenusTree)
{
    TMenu menu(nullptr);
    TCustomImageList images(nullptr);
    menu.SetImages(&images);
    Add(menu.Items(), "Hidden", false);
    TMenuItem* file = Add(menu.Items(), "File");
    Add(file, "New", false);
    TMenuItem* open = Add(file, "Open");
    open->ShortCut = static_cast<TShortCut>(scCtrl | 'O');
    open->SetChecked(true);
    open->ImageIndex = 3;
    TMenuItem* recent = Add(file, "Recent");
    TMenuItem* first = Add(recent, "a.txt");
    Add(menu.Items(), "Edit");

    const TMenuItemFacts bar = MenuItemFacts(*file, true);
    EXPECT_TRUE(bar.BarItem);
    EXPECT_TRUE(bar.HasSubItems);
    EXPECT_EQ(bar.Depth, 0);
    EXPECT_TRUE(bar.FirstVisibleInParent); // the hidden item before it does not count
    const TMenuItemFacts o = MenuItemFacts(*open, true);
    EXPECT_FALSE(o.BarItem);
    EXPECT_EQ(o.Depth, 1);
    EXPECT_TRUE(o.FirstVisibleInParent);
    EXPECT_TRUE(o.ParentIsBarItem);
    // "File" is second in the list, but the item before it is hidden.
    EXPECT_TRUE(o.ParentIsFirstVisibleBarItem);
    EXPECT_TRUE(o.Checked);
    EXPECT_EQ(o.ShortCut, static_cast<TShortCut>(scCtrl | 'O'));
    EXPECT_EQ(o.ImageIndex, 3);
    // The list was set on the menu, not on the item.
    EXPECT_EQ(o.Images, &images);
    EXPECT_FALSE(o.InPopupMenu);
    EXPECT_FALSE(o.LastOfPopup);
    const TMenuItemFacts a = MenuItemFacts(*first, true);
    // Depth counts the steps below the top level: "File" 0, "Recent" 1, "a.txt" 2.
    EXPECT_EQ(a.Depth, 2);
    EXPECT_FALSE(a.ParentIsBarItem);
    EXPECT_TRUE(a.FirstVisibleInParent);
}

TEST(MenuItemFacts, PopupItemsAreDropDownItemsAndTheLastIsKnown)
{
    TPopupMenu popup(nullptr);
    TMenuItem* a = Add(popup.Items(), "A");
    TMenuItem* b = Add(popup.Items(), "-");
    TMenuItem* c = Add(popup.Items(), "C");
    TMenuItem* sub = Add(c, "Sub");
    const TMenuItemFacts fa = MenuItemFacts(*a, false), fb = MenuItemFacts(*b, false),
                         fc = MenuItemFacts(*c, false), fs = MenuItemFacts(*sub, false);
    EXPECT_FALSE(fa.BarItem);
    EXPECT_TRUE(fa.InPopupMenu);
    // Depth 0 as for a bar item, so depth alone does not tell the two apart.
    EXPECT_EQ(fa.Depth, 0);
    EXPECT_TRUE(fa.FirstVisibleInParent);
    EXPECT_FALSE(fa.LastOfPopup);
    EXPECT_TRUE(fb.IsLine());
    EXPECT_FALSE(fb.FirstVisibleInParent);
    EXPECT_TRUE(fc.LastOfPopup);
    EXPECT_TRUE(fc.HasSubItems);
    EXPECT_EQ(fs.Depth, 1);
    // It is the last of its own list, but only the popup's top level counts.
    EXPECT_FALSE(fs.LastOfPopup);
    EXPECT_FALSE(fs.ParentIsBarItem);
}

} // namespace
