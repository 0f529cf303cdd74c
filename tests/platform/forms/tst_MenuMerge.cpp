// A form's menu bar: only the form's Menu shows one, and a merged menu's items take their place
// among the bar's by GroupIndex.

#include "platform/forms/Form.h"
#include "platform/forms/Menus.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

struct Item {
    std::string caption;
    int group;
};

// The owner frees the menu and its items. The handlers keep the bare clicked pointer, so the
// vector must outlive any click. Captions are read at the time of the click.
TMainMenu* MakeMenu(TComponent* owner, const std::vector<Item>& items, std::vector<std::string>* clicked)
{
    auto* menu = new TMainMenu(owner);
    for (const Item& i : items) {
        auto* item = new TMenuItem(owner);
        item->Caption = i.caption;
        item->GroupIndex = i.group;
        item->OnClick = [clicked](TObject* s) { clicked->push_back(static_cast<TMenuItem*>(s)->Caption); };
        menu->Items()->Add(item);
    }
    return menu;
}

// Gives an empty list both for a menu without a bar and for a bar without items, so tests that
// care about the difference ask MenuBarWidget itself.
std::vector<std::string> BarTexts(const TMainMenu& menu)
{
    std::vector<std::string> texts;
    if (auto* bar = qobject_cast<QMenuBar*>(menu.MenuBarWidget()))
        for (QAction* a : bar->actions())
            texts.push_back(a->text().toStdString());
    return texts;
}

// Looks the item up by its exact text and clicks the middle of its rectangle, as a user would. A
// missing bar or item fails the test but returns only from this helper.
void ClickBar(const TMainMenu& menu, const std::string& text)
{
    auto* bar = qobject_cast<QMenuBar*>(menu.MenuBarWidget());
    ASSERT_NE(bar, nullptr);
    for (QAction* a : bar->actions())
        if (a->text().toStdString() == text) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
            return;
        }
    FAIL() << "no bar item " << text;
}

TEST(FormMenu, OnlyTheFormsMenuShowsABarAndTakesItsShortcuts)
{
    std::vector<std::string> clicked;
    TForm form(nullptr);
    form.SetBounds(30, 30, 300, 150);
    TMainMenu* first = MakeMenu(&form, { { "One", 0 } }, &clicked);
    TMainMenu* second = MakeMenu(&form, { { "Two", 0 } }, &clicked);
    // The shortcut is set while the menu is on no form. The first Ctrl+T must therefore click
    // nothing, and the same key must work once the form has this menu.
    second->Items()->Items(0)->ShortCut = ShortCut('T', ssCtrl);
    form.Show();
    EXPECT_EQ(first->MenuBarWidget(), nullptr); // owned by the form is not enough
    EXPECT_EQ(second->MenuBarWidget(), nullptr);
    QTest::keyClick(form.Widget(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(clicked.empty());

    form.SetMenu(first);
    EXPECT_EQ(BarTexts(*first), std::vector<std::string> { "One" });
    EXPECT_EQ(first->Form(), &form);
    EXPECT_EQ(second->MenuBarWidget(), nullptr);

    // Setting another menu takes the bar and the form away from the first one, with no need to
    // clear it before.
    form.SetMenu(second);
    EXPECT_EQ(first->MenuBarWidget(), nullptr);
    EXPECT_EQ(first->Form(), nullptr);
    EXPECT_EQ(BarTexts(*second), std::vector<std::string> { "Two" });
    QTest::keyClick(form.Widget(), Qt::Key_T, Qt::ControlModifier);
    // Exactly one entry: the earlier key press, made before the menu was set, must not turn up
    // late.
    EXPECT_EQ(clicked, std::vector<std::string> { "Two" });

    // A menu shows on one form at a time; a freed menu leaves its form without one.
    TForm other(nullptr);
    // The first form still owns the menu; showing it elsewhere changes only where it is shown.
    other.SetMenu(second);
    EXPECT_EQ(form.Menu(), nullptr);
    EXPECT_EQ(second->Form(), &other);
    Free(second);
    EXPECT_EQ(other.Menu(), nullptr);
}

// Merged items replace the bar's own items of the same group, and other groups are put in by
// number. With File 0, Edit 1 and Window 2, merging Doc 1 and Tools 3 drops Edit for Doc and puts
// Tools after Window. In the case with Mid 1, Low 0 and Top 9 the group decides the place, not the
// order in the merged menu.
TEST(FormMenu, MergedItemsTakeTheirPlaceByGroupIndex)
{
    struct Case {
        const char* name;
        std::vector<Item> merged;
        std::vector<std::string> bar;
    };
    const Case cases[] = {
        { "a group replaced, a new one after the rest", { { "Doc", 1 }, { "Tools", 3 } },
            { "File", "Doc", "Window", "Tools" } },
        { "the first group replaced", { { "Doc", 0 } }, { "Doc", "Edit", "Window" } },
        { "two of one group, in their order", { { "A", 1 }, { "B", 1 } }, { "File", "A", "B", "Window" } },
        { "a group between two", { { "Mid", 1 }, { "Low", 0 }, { "Top", 9 } },
            { "Low", "Mid", "Window", "Top" } },
        { "nothing to merge", {}, { "File", "Edit", "Window" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> clicked;
        TForm form(nullptr);
        form.SetBounds(30, 30, 400, 150);
        TMainMenu* own = MakeMenu(&form, { { "File", 0 }, { "Edit", 1 }, { "Window", 2 } }, &clicked);
        form.SetMenu(own);
        form.Show();
        // A separate owner, declared after the form, so the merged menu goes before the menu it
        // was merged into.
        TComponent childOwner(nullptr);
        TMainMenu* merged = MakeMenu(&childOwner, c.merged, &clicked);
        own->Merge(merged);
        EXPECT_EQ(own->Merged(), merged);
        EXPECT_EQ(BarTexts(*own), c.bar);
        // Unmerging must bring back the items whose groups were replaced, not just remove the
        // merged ones.
        own->Unmerge(merged);
        EXPECT_EQ(BarTexts(*own), (std::vector<std::string> { "File", "Edit", "Window" }));
    }
}

TEST(FormMenu, AMergedMenuClicksChangesAndLeavesWhenFreed)
{
    std::vector<std::string> clicked;
    TForm form(nullptr);
    form.SetBounds(30, 30, 400, 150);
    TMainMenu* own = MakeMenu(&form, { { "File", 0 }, { "Edit", 1 } }, &clicked);
    form.SetMenu(own);
    form.Show();
    TComponent childOwner(nullptr);
    TMainMenu* merged = MakeMenu(&childOwner, { { "Doc", 1 } }, &clicked);
    merged->Items()->Items(0)->ShortCut = ShortCut('D', ssCtrl);
    own->Merge(merged);
    ClickBar(*own, "Doc");
    QTest::keyClick(form.Widget(), Qt::Key_D, Qt::ControlModifier);
    // One entry from the mouse and one from Ctrl+D: a merged item answers both through the bar of
    // the menu it was merged into.
    EXPECT_EQ(clicked, (std::vector<std::string> { "Doc", "Doc" }));

    auto* extra = new TMenuItem(&childOwner);
    extra->Caption = "Extra";
    extra->GroupIndex = 5;
    // The menu is already merged, so the addition has to reach the other menu's bar. Group 5 is
    // above all the rest and comes last.
    merged->Items()->Add(extra);
    EXPECT_EQ(BarTexts(*own), (std::vector<std::string> { "File", "Doc", "Extra" }));

    // Freed without Unmerge: the other menu must forget it by itself and show Edit again, which
    // Doc had replaced.
    Free(merged);
    EXPECT_EQ(own->Merged(), nullptr);
    EXPECT_EQ(BarTexts(*own), (std::vector<std::string> { "File", "Edit" }));
}

} // namespace
