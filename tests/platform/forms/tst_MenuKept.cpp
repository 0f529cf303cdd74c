// A popup shown again keeps the Qt menus of its last showing: what it shows after any change of
// its items is what a popup built afresh shows, choices reach the right item, owner-drawn items
// that measure differently are measured again, and a freed menu frees what it kept.

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"
#include "platform/classes/Thread.h"
#include "platform/forms/MenuOwnerDraw.h"
#include "platform/forms/Menus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace plat;

namespace {

// A popup of "&Open", "Save" (Ctrl+S), a line, "&More" with "Deep" and "&Further" (with "Far"),
// and the radio items "A" (checked) and "B"; every click is logged.
struct Kept {
    Kept()
        : owner(nullptr)
        , menu(new TPopupMenu(&owner))
    {
        images.SetSize(16, 16);
        TBitmap strip;
        strip.SetSize(32, 16);
        images.Add(strip);
        menu->SetImages(&images);
        open = Add("&Open");
        save = Add("Save");
        save->ShortCut = ShortCut('S', ssCtrl);
        Add("-");
        more = Add("&More");
        deep = Add("Deep", more);
        further = Add("&Further", more);
        Add("Far", further);
        a = Add("A");
        b = Add("B");
        a->RadioItem = b->RadioItem = true;
        a->SetChecked(true);
    }
    TMenuItem* Add(const std::string& caption, TMenuItem* parent = nullptr)
    {
        auto* item = new TMenuItem(&owner);
        item->Caption = caption;
        item->OnClick
            = [this](TObject* sender) { clicked.push_back(static_cast<TMenuItem*>(sender)->Caption); };
        (parent ? parent : menu->Items())->Add(item);
        return item;
    }
    QMenu* OpenMenu() const { return qobject_cast<QMenu*>(menu->MenuWidget()); }
    // Pops the menu up and runs act inside its loop; closes it unless act did (or freed it).
    void Run(const std::function<void(QMenu&)>& act)
    {
        TThread::Queue([&, alive = menu->AliveToken()] {
            if (QMenu* m = OpenMenu()) {
                act(*m);
                if (alive && menu->IsOpen())
                    menu->CloseMenu();
            }
        });
        menu->Popup(300, 200);
    }
    // What the open menu shows, sub-menus included.
    std::string Shown()
    {
        std::string shown;
        QPointer<QMenu> widget;
        Run([&](QMenu& m) {
            shown = Describe(m);
            widget = &m;
        });
        last = widget;
        return shown;
    }
    static std::string Describe(const QMenu& m)
    {
        std::string s;
        std::vector<const QActionGroup*> groups;
        for (const QAction* a : m.actions()) {
            if (a->isSeparator()) {
                s += "-|";
                continue;
            }
            s += a->text().toStdString();
            if (!a->isEnabled())
                s += " off";
            if (a->isCheckable())
                s += a->isChecked() ? " [x]" : " [ ]";
            if (const QActionGroup* g = a->actionGroup()) {
                const auto at = std::find(groups.begin(), groups.end(), g);
                s += " radio" + std::to_string(at - groups.begin());
                if (at == groups.end())
                    groups.push_back(g);
            }
            if (!a->icon().isNull())
                s += " pic";
            if (!a->statusTip().isEmpty())
                s += " tip:" + a->statusTip().toStdString();
            if (a->menu())
                s += " {" + Describe(*a->menu()) + "}";
            s += "|";
        }
        return s;
    }
    TComponent owner;
    TCustomImageList images { nullptr };
    TPopupMenu* menu;
    TMenuItem *open, *save, *more, *deep, *further, *a, *b;
    std::vector<std::string> clicked;
    QPointer<QMenu> last;
};

void ChooseByText(QMenu& m, const QString& text)
{
    for (QAction* a : m.actions())
        if (a->text() == text) {
            m.setActiveAction(a);
            QTest::keyClick(&m, Qt::Key_Return);
            return;
        }
    ADD_FAILURE() << "no action " << text.toStdString();
}

struct Change {
    const char* name;
    std::function<void(Kept&)> change;
    // The popup's own top-level menu stays (nothing of that level was added, removed or moved).
    bool sameTopMenu;
};

const Change kChanges[] = {
    { "caption", [](Kept& k) { k.open->Caption = "&Open..."; }, true },
    { "shortcut", [](Kept& k) { k.save->ShortCut = ShortCut('W', ssCtrl); }, true },
    { "disabled", [](Kept& k) { k.save->Enabled = false; }, true },
    { "hint", [](Kept& k) { k.open->Hint = "Opens a file"; }, true },
    { "picture", [](Kept& k) { k.open->ImageIndex = 1; }, true },
    { "checked", [](Kept& k) { k.open->SetChecked(true); }, true },
    { "radio moved on", [](Kept& k) { k.b->SetChecked(true); }, true },
    { "sub-menu caption", [](Kept& k) { k.more->Caption = "M&ore"; }, true },
    { "item deep down disabled", [](Kept& k) { k.further->Items(0)->Enabled = false; }, true },
    { "item added deep down", [](Kept& k) { k.Add("Farther", k.further); }, true },
    { "sub-item hidden", [](Kept& k) { k.deep->Visible = false; }, true },
    { "hidden", [](Kept& k) { k.save->Visible = false; }, false },
    { "added", [](Kept& k) { k.Add("Close"); }, false },
    { "freed", [](Kept& k) { Free(k.save); }, false },
    { "moved", [](Kept& k) { k.menu->Items()->Insert(0, k.save); }, false },
    { "gets sub-items", [](Kept& k) { k.Add("Inner", k.open); }, false },
    { "loses its sub-items", [](Kept& k) { k.more->Clear(); }, false },
    { "radio group changed", [](Kept& k) { k.b->GroupIndex = 3; }, false },
    { "freed and another added",
        [](Kept& k) {
            Free(k.open);
            k.open = new TMenuItem(&k.owner);
            k.open->Caption = "&Open again";
            k.menu->Items()->Insert(0, k.open);
        },
        false },
};

TEST(KeptPopupMenu, ShowsAfterEachChangeWhatAFreshPopupShows)
{
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.name);
        Kept fresh;
        c.change(fresh);
        const std::string expected = fresh.Shown();

        Kept kept;
        const std::string before = kept.Shown();
        const QPointer<QMenu> first = kept.last;
        ASSERT_FALSE(first.isNull());
        std::vector<QPointer<QAction>> actions;
        for (QAction* a : first->actions())
            actions.emplace_back(a);
        c.change(kept);
        EXPECT_EQ(kept.Shown(), expected);
        EXPECT_NE(before, expected);
        // Kept rather than built again: the same menu window shows, and its level keeps its
        // actions unless items of that level came, went or moved.
        EXPECT_EQ(kept.last.data(), first.data());
        for (const QPointer<QAction>& a : actions)
            EXPECT_EQ(a.isNull(), !c.sameTopMenu);
    }
}

TEST(KeptPopupMenu, AChoiceAfterAChangeClicksTheItemShownNow)
{
    struct Case {
        const char* name;
        std::function<void(Kept&)> change;
        QString choose;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        { "renamed", [](Kept& k) { k.save->Caption = "Store"; }, "Store\tCtrl+S", { "Store" } },
        { "the chosen one freed and another put in its place",
            [](Kept& k) {
                Free(k.save);
                k.Add("Save")->ShortCut = ShortCut('S', ssCtrl);
            },
            "Save\tCtrl+S", { "Save" } },
        { "moved to the top", [](Kept& k) { k.menu->Items()->Insert(0, k.b); }, "B", { "B" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kept k;
        k.Shown();
        c.change(k);
        k.Run([&](QMenu& m) { ChooseByText(m, c.choose); });
        EXPECT_EQ(k.clicked, c.clicked);
        EXPECT_FALSE(k.menu->IsOpen());
    }
}

TEST(KeptPopupMenu, ACheckedItemChosenWithoutAutoCheckStaysCheckedWhenShownAgain)
{
    Kept k;
    k.open->SetChecked(true);
    k.Run([&](QMenu& m) { ChooseByText(m, "&Open"); });
    EXPECT_EQ(k.clicked, (std::vector<std::string> { "&Open" }));
    EXPECT_TRUE(k.open->Checked());
    EXPECT_NE(k.Shown().find("&Open [x]"), std::string::npos);
    // And a radio item chosen with AutoCheck moves the check, in the items and on the screen.
    k.b->AutoCheck = true;
    k.Run([&](QMenu& m) { ChooseByText(m, "B"); });
    EXPECT_TRUE(k.b->Checked());
    EXPECT_FALSE(k.a->Checked());
    const std::string shown = k.Shown();
    EXPECT_NE(shown.find("A [ ] radio0|B [x] radio0"), std::string::npos) << shown;
}

TEST(KeptPopupMenu, SubMenusOfTheKeptMenuAreTheOnesShownNow)
{
    Kept k;
    k.Shown();
    QPointer<QMenu> oldMore;
    k.Run([&](QMenu& m) {
        for (QAction* a : m.actions())
            if (a->menu())
                oldMore = a->menu();
    });
    ASSERT_FALSE(oldMore.isNull());
    k.more->Clear(); // "&More" becomes a command: its sub-menu goes
    k.Shown();
    EXPECT_TRUE(oldMore.isNull());
    ASSERT_FALSE(k.last.isNull());
    EXPECT_TRUE(k.last->findChildren<QMenu*>().isEmpty());
}

// Opens the sub-menu of the item captioned `text` in the open menu m, as the Right key does, and
// gives the sub-menu.
QMenu* OpenSub(QMenu& m, const QString& text)
{
    for (QAction* a : m.actions())
        if (a->menu() && a->menu()->title() == text) {
            m.setActiveAction(a);
            QTest::keyClick(&m, Qt::Key_Right);
            return a->menu();
        }
    ADD_FAILURE() << "no sub-menu " << text.toStdString();
    return nullptr;
}

// A sub-menu's parent item's click runs each time the sub-menu opens (never when only the root
// opens), and the sub-menu shows what the click left: checks set, an item added.
TEST(KeptPopupMenu, ASubMenuRunsItsParentItemsClickAsItOpens)
{
    struct Case {
        const char* name;
        std::vector<QString> path; // sub-menus opened, outermost first
        std::function<void(Kept&)> onOpen; // the innermost parent item's click
        std::string shows;
    };
    const Case cases[] = {
        { "checks", { "&More" }, [](Kept& k) { k.deep->SetChecked(true); }, "Deep [x]|&Further {Far|}|" },
        { "checks two deep", { "&More", "&Further" }, [](Kept& k) { k.further->Items(0)->SetChecked(true); },
            "Far [x]|" },
        { "adds an item", { "&More" },
            [](Kept& k) {
                if (k.more->Count() == 2)
                    k.Add("Added", k.more);
            },
            "Deep|&Further {Far|}|Added|" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kept k;
        TMenuItem* parent = c.path.size() == 1 ? k.more : k.further;
        int clicks = 0;
        parent->OnClick = [&](TObject*) {
            ++clicks;
            c.onOpen(k);
        };
        k.Shown(); // the root alone
        EXPECT_EQ(clicks, 0);
        for (int round = 1; round <= 2; ++round) {
            std::string shown;
            k.Run([&](QMenu& m) {
                QMenu* sub = &m;
                for (const QString& title : c.path)
                    if (sub)
                        sub = OpenSub(*sub, title);
                if (sub)
                    shown = Kept::Describe(*sub);
            });
            EXPECT_EQ(clicks, round);
            EXPECT_EQ(shown, c.shows);
            // Unchecked again: the next opening must check them anew.
            k.deep->SetChecked(false);
            k.further->Items(0)->SetChecked(false);
        }
    }
}

TEST(KeptPopupMenu, AFreedMenuFreesWhatItKept)
{
    struct Case {
        const char* name;
        bool whileOpen;
    };
    for (const Case& c : { Case { "closed", false }, Case { "while open", true } }) {
        SCOPED_TRACE(c.name);
        Kept k;
        k.Shown();
        QPointer<QMenu> kept = k.last;
        ASSERT_FALSE(kept.isNull());
        if (c.whileOpen)
            k.Run([&](QMenu&) { Free(k.menu); });
        else
            Free(k.menu);
        EXPECT_TRUE(kept.isNull());
    }
}

// An owner-drawn popup whose items measure what `width` says.
struct Measured : Kept {
    Measured()
    {
        menu->OwnerDraw = true;
        for (TMenuItem* item : { open, save, a, b })
            item->OnMeasureItem = [this](TObject*, TCanvas&, int& W, int& H) {
                W = width;
                H = 20;
            };
    }
    int ShownWidth()
    {
        int w = 0;
        Run([&](QMenu& m) {
            for (QAction* action : m.actions())
                if (action->text() == "&Open")
                    w = m.actionGeometry(action).width();
        });
        return w;
    }
    int width = 100;
};

TEST(KeptPopupMenu, AnOwnerDrawnItemThatMeasuresDifferentlyIsMeasuredAgain)
{
    // Each step shows the kept popup as wide as a fresh one measured the same way.
    const auto freshWidth = [](int width, int arrowColumn) {
        SetMenuArrowColumnWidth(arrowColumn);
        Measured fresh;
        fresh.width = width;
        return fresh.ShownWidth();
    };
    const int narrow = freshWidth(100, 17), wide = freshWidth(160, 17), wider = freshWidth(160, 40);
    EXPECT_LT(narrow, wide);
    EXPECT_LT(wide, wider);
    SetMenuArrowColumnWidth(17);
    Measured m;
    EXPECT_EQ(m.ShownWidth(), narrow);
    m.width = 160;
    EXPECT_EQ(m.ShownWidth(), wide);
    // The platform's arrow column is part of every measure.
    SetMenuArrowColumnWidth(40);
    EXPECT_EQ(m.ShownWidth(), wider);
    SetMenuArrowColumnWidth(0);
}

} // namespace
