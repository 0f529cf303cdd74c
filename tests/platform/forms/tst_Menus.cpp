// Pop-up menus: what the open menu shows for the item tree, each way out of Popup and the click it
// gives, radio groups and auto-check, shortcuts, alignment, and menus or items freed on the way.

#include "platform/canvas/ImageList.h"
#include "platform/classes/Thread.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace plat;

namespace {

// A popup with "&Open", "Save" (Ctrl+S), a line, a disabled "Gone" and a hidden "Hidden".
struct Fixture {
    // The items land in this order: 0 "&Open", 1 "Save", 2 the line, 3 "Gone", 4 "Hidden". Tests
    // that index the tree or spell out the menu's texts rely on it, and what they add with AddItem
    // comes after "Hidden".
    Fixture()
        : owner(nullptr)
        , menu(new TPopupMenu(&owner))
    {
        open = AddItem("&Open");
        save = AddItem("Save");
        save->ShortCut = ShortCut('S', ssCtrl);
        AddItem("-");
        disabled = AddItem("Gone");
        disabled->Enabled = false;
        hidden = AddItem("Hidden");
        hidden->Visible = false;
    }
    TMenuItem* AddItem(const std::string& caption, TMenuItem* parent = nullptr)
    {
        // The component owner is `owner` in both cases; `parent` decides just where the item sits
        // in the tree. The click handler holds `this`, so the Fixture must stay where it was
        // built.
        auto* item = new TMenuItem(&owner);
        item->Caption = caption;
        item->OnClick
            = [this](TObject* sender) { clicked.push_back(static_cast<TMenuItem*>(sender)->Caption); };
        (parent ? parent : menu->Items())->Add(item);
        return item;
    }
    QMenu* OpenMenu() const { return qobject_cast<QMenu*>(menu->MenuWidget()); }
    // Pops the menu up; `act` runs inside its loop. Answers whether the menu was open for `act`.
    bool Run(std::function<void(QMenu&)> act, int x = 300, int y = 200)
    {
        bool wasOpen = false;
        // Queued before Popup because Popup does not return until the menu has closed. For the
        // same reason `act` has to bring about the closing, by choosing an item, by Escape or by
        // CloseMenu.
        TThread::Queue([&] {
            QMenu* m = OpenMenu();
            wasOpen = m && m->isVisible();
            // With no menu widget `act` is skipped and Run answers false, so a test that cares
            // must check the answer.
            if (m)
                act(*m);
        });
        menu->Popup(x, y);
        // Reads a local and nothing of the menu, since a click handler may have freed the menu by
        // now.
        return wasOpen;
    }
    // Declared first because `menu` is built with its address.
    TComponent owner;
    TPopupMenu* menu;
    TMenuItem* open;
    TMenuItem* save;
    TMenuItem* disabled;
    TMenuItem* hidden;
    // Captions in the order of the clicks, as set on the item: "&Open" keeps its ampersand, and
    // "Save" comes without the shortcut that the open menu adds.
    std::vector<std::string> clicked;
};

// Compares the whole text as Qt holds it, ampersand and tab included: "Save\tCtrl+S" is found,
// "Save" is not. Gives the first match, or null if there is none.
QAction* ActionText(QMenu& m, const QString& text)
{
    for (QAction* a : m.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

void ClickAction(QMenu& m, const QString& text)
{
    QAction* a = ActionText(m, text);
    // A failed ASSERT leaves this helper alone; the caller's lambda goes on after it.
    ASSERT_NE(a, nullptr) << text.toStdString();
    QTest::mouseClick(&m, Qt::LeftButton, {}, m.actionGeometry(a).center());
}

TEST(PopupMenu, EachWayOutGivesItsClickAfterTheMenuHasClosed)
{
    // An empty `clicked` means that the way out closes the menu without choosing anything.
    struct Case {
        const char* name;
        std::function<void(Fixture&, QMenu&)> act;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        { "accelerator", [](Fixture&, QMenu& m) { QTest::keyClick(&m, Qt::Key_O); }, { "&Open" } },
        { "arrows and Enter",
            [](Fixture&, QMenu& m) {
                // The first Down lands on "&Open" and the second on "Save", which Return then
                // chooses.
                QTest::keyClick(&m, Qt::Key_Down);
                QTest::keyClick(&m, Qt::Key_Down);
                QTest::keyClick(&m, Qt::Key_Return);
            },
            { "Save" } },
        { "mouse", [](Fixture&, QMenu& m) { ClickAction(m, "Save\tCtrl+S"); }, { "Save" } },
        { "disabled item",
            [](Fixture& f, QMenu& m) {
                // A click on a disabled item chooses nothing and does not end the loop, so
                // CloseMenu has to.
                ClickAction(m, "Gone");
                f.menu->CloseMenu();
            },
            {} },
        { "Escape", [](Fixture&, QMenu& m) { QTest::keyClick(&m, Qt::Key_Escape); }, {} },
        { "CloseMenu", [](Fixture& f, QMenu&) { f.menu->CloseMenu(); }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Starts true so that the cases without a click pass the check after the run; a handler
        // that still finds the menu open turns it false.
        bool clickSawClosedMenu = true;
        // Replaces the fixture's own handlers on these two items, so it has to record the caption
        // as well.
        f.open->OnClick = f.save->OnClick = [&](TObject* sender) {
            clickSawClosedMenu = !f.menu->IsOpen();
            f.clicked.push_back(static_cast<TMenuItem*>(sender)->Caption);
        };
        EXPECT_TRUE(f.Run([&](QMenu& m) {
            EXPECT_TRUE(f.clicked.empty());
            c.act(f, m);
        }));
        // Read straight after Run, so the click must have been delivered by the time Popup
        // returns.
        EXPECT_EQ(f.clicked, c.clicked);
        EXPECT_TRUE(clickSawClosedMenu);
        EXPECT_FALSE(f.menu->IsOpen());
    }
}

TEST(PopupMenu, TheOpenMenuShowsTheItemTree)
{
    Fixture f;
    TCustomImageList images(nullptr);
    images.SetSize(16, 16);
    TBitmap strip;
    // A strip of 32 by 16 holds two images of 16 by 16, so index 1 below is the second of them.
    strip.SetSize(32, 16);
    images.Add(strip);
    f.menu->SetImages(&images);
    f.open->ImageIndex = 1;
    f.save->SetChecked(true);
    TMenuItem* more = f.AddItem("&More");
    f.AddItem("Deep", more);
    // Neither A nor B is given a GroupIndex, so they share one, which is why the open menu must
    // put them in one exclusive action group.
    TMenuItem* a = f.AddItem("A");
    TMenuItem* b = f.AddItem("B");
    a->RadioItem = b->RadioItem = true;
    b->SetChecked(true);

    f.Run([&](QMenu& m) {
        QStringList texts;
        for (QAction* act : m.actions())
            texts << (act->isSeparator() ? "-" : act->text());
        // "Hidden" is left out altogether, while the disabled "Gone" stays. The shortcut follows
        // its caption after a tab.
        EXPECT_EQ(texts.join("|").toStdString(), "&Open|Save\tCtrl+S|-|Gone|&More|A|B");
        EXPECT_FALSE(ActionText(m, "&Open")->icon().isNull());
        // The menu has images, but this item was given no ImageIndex.
        EXPECT_TRUE(ActionText(m, "Save\tCtrl+S")->icon().isNull());
        EXPECT_TRUE(ActionText(m, "Save\tCtrl+S")->isChecked());
        EXPECT_FALSE(ActionText(m, "&Open")->isCheckable());
        EXPECT_FALSE(ActionText(m, "Gone")->isEnabled());
        QAction* radioB = ActionText(m, "B");
        ASSERT_NE(radioB->actionGroup(), nullptr);
        EXPECT_TRUE(radioB->actionGroup()->isExclusive());
        EXPECT_EQ(radioB->actionGroup(), ActionText(m, "A")->actionGroup());
        EXPECT_TRUE(radioB->isChecked());
        QMenu* sub = ActionText(m, "&More")->menu();
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(sub->actions().size(), 1);
        EXPECT_EQ(sub->actions()[0]->text().toStdString(), "Deep");
        // The checks choose no item, so the loop must be ended by hand.
        f.menu->CloseMenu();
    });
}

TEST(PopupMenu, SubItemsAreChosenThroughTheirMenu)
{
    Fixture f;
    TMenuItem* more = f.AddItem("&More");
    f.AddItem("&Deep", more);
    f.Run([&](QMenu& m) {
        QTest::keyClick(&m, Qt::Key_M);
        // The second key waits for a later turn of the event loop, by which time the sub-menu has
        // been opened by the first.
        QTimer::singleShot(0, [&] {
            QMenu* sub = ActionText(m, "&More")->menu();
            QTest::keyClick(sub, Qt::Key_D);
        });
    });
    // The sub-menu's parent item's click runs as its sub-menu opens, then the chosen item's.
    EXPECT_EQ(f.clicked, (std::vector<std::string> { "&More", "&Deep" }));
}

TEST(PopupMenu, OnPopupRunsFirstAndMayChangeTheItems)
{
    Fixture f;
    TComponent* button = new TComponent(&f.owner);
    f.menu->SetPopupComponent(button);
    TComponent* seen = nullptr;
    // The menu is built from the tree after this handler has run, so an item added here can still
    // be chosen in the same Popup.
    f.menu->OnPopup = [&](TObject* sender) {
        EXPECT_EQ(sender, f.menu);
        EXPECT_FALSE(f.menu->IsOpen());
        seen = f.menu->PopupComponent();
        f.AddItem("&Late");
    };
    f.Run([](QMenu& m) { QTest::keyClick(&m, Qt::Key_L); });
    EXPECT_EQ(seen, button);
    EXPECT_EQ(f.clicked, std::vector<std::string> { "&Late" });
    // The menu keeps a plain reference to the component and must drop it when the component is
    // freed.
    Free(button);
    EXPECT_EQ(f.menu->PopupComponent(), nullptr);
}

TEST(PopupMenu, AlignmentPutsXAtTheLeftEdgeRightEdgeOrMiddle)
{
    struct Case {
        TPopupAlignment alignment;
        // With a width of 120 and X at 400, paRight puts the left edge at 280 (280 + 2 * 120 / 2 =
        // 400) and paCenter at 340 (340 + 1 * 120 / 2 = 400).
        int expectedOffset; // of X from the menu's left edge, in halves of its width
    };
    for (const Case c : { Case { TPopupAlignment::paLeft, 0 }, Case { TPopupAlignment::paRight, 2 },
             Case { TPopupAlignment::paCenter, 1 } }) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Fixture f;
        f.menu->Alignment = c.alignment;
        QRect geometry;
        f.Run(
            [&](QMenu& m) {
                // Taken while the menu is open, as it is gone after Run.
                geometry = m.geometry();
                f.menu->CloseMenu();
            },
            400, 150);
        EXPECT_EQ(geometry.top(), 150);
        // The tolerance of one pixel covers the halving of an odd width.
        EXPECT_NEAR(geometry.left() + c.expectedOffset * geometry.width() / 2, 400, 1);
    }
}

TEST(PopupMenu, AMenuWithNothingToShowDoesNotOpen)
{
    Fixture f;
    // "Hidden" is invisible from the start, so with these three and the line no visible item is
    // left.
    for (TMenuItem* item : { f.open, f.save, f.disabled })
        item->Visible = false;
    f.menu->Items()->Items(2)->Visible = false; // the line
    bool popupRan = false;
    // The handler must run even for an empty menu, because it may add or show items.
    f.menu->OnPopup = [&](TObject*) { popupRan = true; };
    // Called directly and not through Run: without a loop the queued function would stay behind,
    // holding references to locals that are gone.
    f.menu->Popup(10, 10); // returns at once: nothing to wait for
    EXPECT_TRUE(popupRan);
    EXPECT_FALSE(f.menu->IsOpen());
}

TEST(PopupMenu, AMenuFreedByItsClickOrWhileOpenIsNotTouchedAgain)
{
    {
        Fixture f;
        // This click runs inside Popup, after the menu has closed, so Popup must come back without
        // using the menu it was called on.
        f.open->OnClick = [&](TObject*) { Free(f.menu); };
        f.Run([](QMenu& m) { QTest::keyClick(&m, Qt::Key_O); });
        // The items are components of `owner`, yet they go with the menu that holds them.
        EXPECT_EQ(f.owner.ComponentCount(), 0); // menu and items gone
    }
    {
        Fixture f;
        // Here the menu goes while its loop is still running, and the loop must end all the same.
        f.Run([&](QMenu&) { Free(f.menu); });
        EXPECT_TRUE(f.clicked.empty());
    }
    {
        // An item freed while the menu is open is not clicked.
        Fixture f;
        f.Run([&](QMenu& m) {
            // From here on `f.open` dangles, and so would a pointer to the item kept by the open
            // menu.
            Free(f.open);
            QTest::keyClick(&m, Qt::Key_O);
        });
        EXPECT_TRUE(f.clicked.empty());
    }
}

TEST(MenuItem, RadioGroupsAndAutoCheck)
{
    Fixture f;
    TMenuItem* r1 = f.AddItem("r1");
    TMenuItem* r2 = f.AddItem("r2");
    TMenuItem* other = f.AddItem("other group");
    for (TMenuItem* r : { r1, r2, other })
        r->RadioItem = true;
    // Moves this item out of the group that r1 and r2 share, so its check mark is independent of
    // theirs.
    other->GroupIndex = 1;
    other->SetChecked(true);
    r1->SetChecked(true);
    // Checking r2 clears r1, its neighbour in the group, and leaves `other` alone.
    r2->SetChecked(true);
    EXPECT_FALSE(r1->Checked());
    EXPECT_TRUE(r2->Checked());
    EXPECT_TRUE(other->Checked());

    r1->AutoCheck = true;
    // The first click checks r1 and thereby clears r2. The second must not toggle r1 off, or the
    // group would end with nothing checked.
    r1->Click();
    r1->Click(); // a radio item stays checked
    EXPECT_TRUE(r1->Checked());
    EXPECT_FALSE(r2->Checked());

    bool stateInHandler = false;
    f.open->AutoCheck = true;
    // AutoCheck changes the state before OnClick runs, so the handler already sees the new value.
    f.open->OnClick = [&](TObject*) { stateInHandler = f.open->Checked(); };
    f.open->Click();
    EXPECT_TRUE(stateInHandler);
    // Not a radio item, so a second click takes the check mark away again.
    f.open->Click();
    EXPECT_FALSE(f.open->Checked());

    f.open->Enabled = false;
    // On an enabled item this third click would set the check mark again; a disabled one ignores
    // it.
    f.open->Click();
    EXPECT_FALSE(f.open->Checked());
}

TEST(MenuItem, TreeOwnershipAndOrder)
{
    TComponent owner(nullptr);
    TPopupMenu menu(&owner);
    auto* a = new TMenuItem(&owner);
    auto* b = new TMenuItem(&owner);
    auto* c = new TMenuItem(&owner);
    menu.Items()->Add(a);
    // Inserted at 0, b pushes a from index 0 to 1.
    menu.Items()->Insert(0, b);
    a->Add(c);
    EXPECT_EQ(menu.Items()->IndexOf(b), 0);
    EXPECT_EQ(a->MenuIndex(), 1);
    EXPECT_EQ(c->Parent(), a);
    // Found by climbing from c through a up to the menu.
    EXPECT_EQ(c->GetParentMenu(), &menu);
    b->Add(c); // moves
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(c->Parent(), b);
    Free(c); // leaves its parent
    EXPECT_EQ(b->Count(), 0);
    b->Add(new TMenuItem(&owner));
    menu.Items()->Delete(0); // frees b and its sub-item
    // The owner had four components (menu, a, b, c). Freeing c left three, the new sub-item made
    // it four, and Delete took b and that sub-item.
    EXPECT_EQ(owner.ComponentCount(), 2); // the menu and a
    a->Add(new TMenuItem(&owner));
    // the owner frees the rest in its own order without freeing twice
}

TEST(Menus, ShortCutsAndTheirText)
{
    struct Case {
        unsigned short key;
        TShiftState shift;
        const char* text;
    };
    // The modifiers come out as Shift, Ctrl, Alt, whatever order they are combined in. Function
    // keys are numbered in a row, so VK_F1 + 3 is F4. Without a key there is no text, even with a
    // modifier.
    const Case cases[] = {
        { 'S', ssCtrl, "Ctrl+S" },
        { 'S', ssCtrl | ssShift | ssAlt, "Shift+Ctrl+Alt+S" },
        { VK_F1 + 3, 0, "F4" },
        { VK_DELETE, ssShift, "Shift+Del" },
        { VK_RETURN, ssAlt, "Alt+Enter" },
        { '7', 0, "7" },
        { 0, ssCtrl, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortCutToText(ShortCut(c.key, c.shift)), c.text) << c.text;
    EXPECT_EQ(ShortCut('S', ssCtrl), scCtrl + 'S');
}

TEST(Menus, IsShortCutClicksTheEnabledVisibleItemAnywhereInTheTree)
{
    Fixture f;
    TMenuItem* more = f.AddItem("More");
    TMenuItem* deep = f.AddItem("Deep", more);
    deep->ShortCut = ShortCut('D', ssCtrl);
    f.disabled->ShortCut = ShortCut('G', ssCtrl);
    // IsShortCut clicks the item it finds as well as answering true, which is what fills `clicked`
    // for the last check.
    EXPECT_TRUE(f.menu->IsShortCut(ShortCut('S', ssCtrl)));
    EXPECT_TRUE(f.menu->IsShortCut(ShortCut('D', ssCtrl)));
    EXPECT_FALSE(f.menu->IsShortCut(ShortCut('G', ssCtrl)));
    // "Deep" itself stays enabled; a disabled item above it is enough to switch its shortcut off.
    more->Enabled = false;
    EXPECT_FALSE(f.menu->IsShortCut(ShortCut('D', ssCtrl)));
    // "&Open" and others have no shortcut set, and an empty one must not match them.
    EXPECT_FALSE(f.menu->IsShortCut(scNone));
    EXPECT_EQ(f.clicked, (std::vector<std::string> { "Save", "Deep" }));
}

TEST(Menus, FreedImagesAreDropped)
{
    TPopupMenu menu(nullptr);
    // Neither object has an owner, and the menu does not own its images; it has to notice that
    // they are freed.
    auto* images = new TCustomImageList(nullptr);
    menu.SetImages(images);
    Free(images);
    EXPECT_EQ(menu.Images(), nullptr);
}

} // namespace

// A control's pop-up menu opens at the point of a right click, for that control; once the menu is
// freed, the control has none and a right click is the host's own again.
TEST(PopupMenu, AControlsMenuOpensWhereItIsRightClickedUntilTheMenuIsFreed)
{
    Fixture f;
    // Declared after the fixture, so it is destroyed before the owner it belongs to.
    TMemo memo(&f.owner);
    memo.SetBounds(0, 0, 200, 100);
    memo.Show();
    memo.SetPopupMenu(f.menu);
    EXPECT_EQ(memo.PopupMenu(), f.menu);
    // In a scroll area the mouse events arrive at the viewport, so the point is given in the
    // viewport's coordinates and the event is sent there.
    QWidget* viewport = qobject_cast<QAbstractScrollArea*>(memo.Widget())->viewport();
    const QPoint global = viewport->mapToGlobal(QPoint(30, 40));
    QPoint shownAt;
    // Queued first, because sendEvent does not return until the menu it opens has closed.
    TThread::Queue([&] {
        if (QMenu* m = f.OpenMenu()) {
            shownAt = m->pos();
            QTest::keyClick(m, Qt::Key_O);
        }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(30, 40), global);
    QApplication::sendEvent(viewport, &click);
    EXPECT_EQ(f.clicked, std::vector<std::string>({ "&Open" }));
    // The test never sets this; opening the menu for a control does.
    EXPECT_EQ(f.menu->PopupComponent(), &memo);
    EXPECT_EQ(shownAt, global);

    Free(f.menu);
    EXPECT_EQ(memo.PopupMenu(), nullptr);
    EXPECT_EQ(memo.Widget()->contextMenuPolicy(), Qt::DefaultContextMenu);
}
