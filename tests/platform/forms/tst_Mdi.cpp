// MDI: children in sub-windows of the frame's client area, activation by call, the window list and
// its notices, a child's state and buttons, and the active child's menu merged into the frame's.

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Mdi.h"
#include "platform/forms/Menus.h"

#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace plat;

namespace {

using Texts = std::vector<std::string>;

// The item belongs to `owner` and sits under `parent`, two separate links: the owner decides when
// it is freed, the parent where it shows. The group index places a top-level item when menus
// merge: File stays at 0, the children's Doc menus take 1 and Window takes 9, so the bar reads
// File, DocAlpha, Window.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const std::string& caption, int group = 0)
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->GroupIndex = group;
    parent->Add(item);
    return item;
}

// A frame with a 30-pixel top panel, a menu (File, Window) and three children Alpha, Beta and
// Gamma, the first two with a menu of their own (group 1).
struct MdiFixture {
    // Order matters here: the frame becomes an MDI form before any child is given its style,
    // because a child style without a frame throws. Showing the children one after another leaves
    // Gamma active and the list at Gamma, Beta, Alpha, the state every test using the fixture
    // starts from.
    MdiFixture()
        : frame(nullptr)
    {
        frame.SetBounds(0, 0, 600, 400);
        frame.SetFormStyle(TFormStyle::fsMDIForm);
        auto* panel = new TPanel(&frame);
        panel->SetParent(&frame);
        panel->SetHeight(30);
        panel->SetAlign(TAlign::alTop);
        menu = new TMainMenu(&frame);
        AddItem(&frame, menu->Items(), "File");
        window = AddItem(&frame, menu->Items(), "Window", 9);
        frame.SetMenu(menu);
        frame.SetWindowMenu(window);
        frame.OnWindowListChange = [this](TObject*) { ++notices; };
        frame.Show();
        // The desktop is not sure to activate a window that a test shows, so the frame is made the
        // active window by hand.
        QApplication::setActiveWindow(frame.Widget());
        for (const char* caption : { "Alpha", "Beta", "Gamma" }) {
            auto* child = new TForm(&frame);
            child->SetCaption(caption);
            child->SetBounds(0, 0, 200, 120);
            // The std::string makes this a comparison of text, not of pointers. Gamma goes without
            // a menu so that one child leaves the frame's bar as it is.
            if (caption != std::string("Gamma")) {
                auto* own = new TMainMenu(child);
                // Owned by the child, so the menu and its items go when the child is freed.
                AddItem(child, own->Items(), std::string("Doc") + caption, 1);
                child->SetMenu(own);
            }
            child->SetFormStyle(TFormStyle::fsMDIChild);
            child->Show();
            children.push_back(child);
        }
    }
    // Dereferenced without a check, so the frame must already have its MDI style when this is
    // called.
    QMdiArea& Area() const { return *frame.Widget()->findChild<QMdiArea*>(); }
    // Reads the bar as it is at the moment of the call. Without a menu bar the result is empty, so
    // a comparison fails instead of crashing.
    Texts Bar() const
    {
        Texts texts;
        if (auto* bar = qobject_cast<QMenuBar*>(menu->MenuBarWidget()))
            for (QAction* a : bar->actions())
                texts.push_back(a->text().toStdString());
        return texts;
    }
    // Show() on a child that is already visible serves as the activation call. The wait lets
    // events run until the frame reports the child as active, so callers must check the result.
    bool Activate(TForm* child)
    {
        child->Show();
        return testenv::waitUntil([&] { return frame.ActiveMDIChild() == child; });
    }
    // Declared first and therefore destroyed last, after `notices`, which its handler counts in.
    // That works because a frame being freed gives no notices.
    TForm frame;
    TMainMenu* menu;
    TMenuItem* window;
    // Plain pointers to forms the frame owns. After a test frees a child its entry dangles and
    // must not be used again.
    std::vector<TForm*> children;
    int notices = 0;
};

TEST(Mdi, ThreeChildrenInTheClientAreaActivatedByCall)
{
    MdiFixture f;
    ASSERT_EQ(f.frame.MDIChildCount(), 3);
    EXPECT_EQ(f.Area().geometry(), QRect(0, 30, 600, 370)); // what the panel leaves
    for (TForm* child : f.children) {
        EXPECT_EQ(child->Widget()->window(), f.frame.Widget()); // no window of its own
        EXPECT_TRUE(child->Widget()->isVisible());
    }
    f.frame.SetBounds(0, 0, 500, 300);
    // Waits, as the new layout may need events to run. The panel keeps its 30 pixels, so 300
    // leaves 270.
    EXPECT_TRUE(testenv::waitUntil([&] { return f.Area().geometry() == QRect(0, 30, 500, 270); }));

    // Showing a child activates it; the list counts the most recently active first.
    struct Step {
        int child;
        // Indexes into `children`, most recently active first. The steps build on each other: from
        // 2, 1, 0 activating 1 gives 1, 2, 0, then 0 gives 0, 1, 2, and 2 gives 2, 0, 1.
        std::vector<int> order;
        int notices; // notices this step gives
    };
    const Step steps[] = {
        { 1, { 1, 2, 0 }, 1 },
        { 0, { 0, 1, 2 }, 1 },
        { 0, { 0, 1, 2 }, 0 }, // already active: nothing changes
        { 2, { 2, 0, 1 }, 1 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.child);
        const int before = f.notices;
        ASSERT_TRUE(f.Activate(f.children[s.child]));
        // Events run a little longer so that a late or second notice is counted too.
        testenv::pumpFor(std::chrono::milliseconds(20));
        EXPECT_EQ(f.notices - before, s.notices);
        for (size_t i = 0; i < s.order.size(); ++i)
            EXPECT_EQ(f.frame.MDIChildren(static_cast<int>(i)), f.children[s.order[i]]) << i;
    }

    // A freed child leaves the list with one notice.
    const int before = f.notices;
    // No events are pumped before the checks, so the count and the notice must be right when Free
    // returns.
    Free(f.children[1]);
    EXPECT_EQ(f.frame.MDIChildCount(), 2);
    EXPECT_EQ(f.notices - before, 1);
}

TEST(Mdi, ActivatingAChildFiresItsOnActivateAndTheOthersOnDeactivate)
{
    MdiFixture f;
    std::vector<std::string> log;
    // The handlers are set after the fixture has shown its children, so those first activations
    // are not in the log.
    for (TForm* child : f.children) {
        child->OnActivate = [&log, child](TObject*) { log.push_back("+" + child->Caption()); };
        child->OnDeactivate = [&log, child](TObject*) { log.push_back("-" + child->Caption()); };
    }
    ASSERT_TRUE(f.Activate(f.children[0]));
    testenv::pumpFor(std::chrono::milliseconds(20));
    // The order is part of the check: the child losing activation hears of it before the one
    // gaining it. Gamma comes first because it was shown last.
    EXPECT_EQ(log, (Texts { "-Gamma", "+Alpha" }));
    EXPECT_TRUE(f.children[0]->Active());
    EXPECT_FALSE(f.children[2]->Active());
    log.clear();
    ASSERT_TRUE(f.Activate(f.children[1]));
    testenv::pumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(log, (Texts { "-Alpha", "+Beta" }));
    log.clear();
    ASSERT_TRUE(f.Activate(f.children[1]));
    testenv::pumpFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(log.empty()) << "already active";
}

TEST(Mdi, ClosingAChildMinimizesItUnlessItCannotBeMinimized)
{
    MdiFixture f;
    TForm* alpha = f.children[0];
    alpha->Close();
    EXPECT_EQ(alpha->WindowState(), TWindowState::wsMinimized);
    EXPECT_EQ(f.frame.MDIChildCount(), 3) << "still a child of the frame";
    // A handler still decides: caFree frees it.
    TForm* beta = f.children[1];
    // Taken before Close(), since `beta` itself must not be touched once it may be freed.
    const TAliveToken betaAlive = beta->AliveToken();
    beta->OnClose = [](TObject*, TCloseAction& Action) {
        // The handler is given the default already chosen, here caMinimize, and what it leaves in
        // Action is carried out.
        EXPECT_EQ(Action, TCloseAction::caMinimize);
        Action = TCloseAction::caFree;
    };
    beta->Close();
    EXPECT_FALSE(betaAlive);
    EXPECT_EQ(f.frame.MDIChildCount(), 2);
    // Without a minimize button nothing happens.
    TForm* gamma = f.children[2];
    TBorderIcons icons;
    icons.biMinimize = false;
    gamma->SetBorderIcons(icons);
    gamma->Close();
    EXPECT_NE(gamma->WindowState(), TWindowState::wsMinimized);
    EXPECT_TRUE(gamma->Visible());
}

TEST(Mdi, TheActiveChildsMenuMergesIntoTheFramesAndTheWindowMenuListsTheChildren)
{
    MdiFixture f;
    f.frame.OnWindowListChange = nullptr; // the frame lists the children itself
    struct Step {
        int child;
        Texts bar;
        Texts windowMenu;
    };
    // The bar follows the active child, but the window list keeps the order of creation: Alpha
    // stays number 1 even when Gamma is active.
    const Step steps[] = {
        { 0, { "File", "DocAlpha", "Window" }, { "-", "1 Alpha", "2 Beta", "3 Gamma" } },
        { 1, { "File", "DocBeta", "Window" }, { "-", "1 Alpha", "2 Beta", "3 Gamma" } },
        { 2, { "File", "Window" }, { "-", "1 Alpha", "2 Beta", "3 Gamma" } },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.child);
        ASSERT_TRUE(f.Activate(f.children[s.child]));
        EXPECT_EQ(f.Bar(), s.bar);
        Texts listed;
        for (int i = 0; i < f.window->Count(); ++i) {
            TMenuItem* item = f.window->Items(i);
            listed.push_back(item->Caption);
            // Entry 0 is the separator, so entry i stands for child i - 1: with Beta active (child
            // 1) only entry 2 is checked.
            if (i > 0) {
                EXPECT_EQ(item->Checked(), i - 1 == s.child) << item->Caption;
            }
        }
        EXPECT_EQ(listed, s.windowMenu);
    }
    // Children show no bar of their own.
    EXPECT_EQ(f.children[0]->Menu()->MenuBarWidget(), nullptr);
    // A click on an entry activates its child.
    f.window->Items(1)->Click();
    // Gamma was active after the last step, so the click has a real change to make.
    EXPECT_TRUE(testenv::waitUntil([&] { return f.frame.ActiveMDIChild() == f.children[0]; }));
    EXPECT_EQ(f.Bar(), (Texts { "File", "DocAlpha", "Window" }));
}

TEST(Mdi, AChildsWindowStateAndBorderIconsAreItsSubWindows)
{
    MdiFixture f;
    TForm* child = f.children[1];
    // The form's widget lives inside a QMdiSubWindow, which carries the frame, buttons and
    // geometry that the checks below look at.
    auto* sub = qobject_cast<QMdiSubWindow*>(child->Widget()->parentWidget());
    ASSERT_NE(sub, nullptr);
    child->SetWindowState(TWindowState::wsMaximized);
    EXPECT_EQ(child->WindowState(), TWindowState::wsMaximized);
    // A sub-window's geometry is relative to the viewport, so filling it means being equal to the
    // viewport's own rect.
    EXPECT_TRUE(testenv::waitUntil([&] { return sub->geometry() == f.Area().viewport()->rect(); }));
    EXPECT_FALSE(child->Widget()->isWindow());
    child->SetWindowState(TWindowState::wsNormal);
    EXPECT_EQ(child->WindowState(), TWindowState::wsNormal);

    struct Case {
        TBorderIcons icons;
        Qt::WindowFlags present, absent;
    };
    // The rows show the order of the three icon fields: close, minimize, maximize. All rows run on
    // the same child, so the third must also bring back the minimize button that the second took
    // away.
    const Case cases[] = {
        { { true, true, true },
            Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint, {} },
        { { true, false, false }, Qt::WindowCloseButtonHint,
            Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint },
        { { false, true, false }, Qt::WindowMinimizeButtonHint,
            Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint },
    };
    for (const Case& c : cases) {
        child->SetBorderIcons(c.icons);
        const Qt::WindowFlags flags = sub->windowFlags();
        EXPECT_EQ(flags & c.present, c.present);
        EXPECT_EQ(flags & c.absent, Qt::WindowFlags {});
        EXPECT_EQ(child->Widget()->parentWidget(), sub); // still inside its sub-window
    }
}

TEST(Mdi, AChildNeedsAFrameAndFramesGoWithTheirChildren)
{
    TForm lone(nullptr);
    EXPECT_THROW(lone.SetFormStyle(TFormStyle::fsMDIChild), EInvalidOperation);
    // The refused style must leave the form as it was, still a window of its own.
    EXPECT_EQ(lone.FormStyle(), TFormStyle::fsNormal);
    EXPECT_TRUE(lone.Widget()->isWindow());

    // Freed with a child shown and one freed before: nothing is touched twice (ASan).
    auto* frame = new TForm(nullptr);
    frame->SetFormStyle(TFormStyle::fsMDIForm);
    frame->Show();
    auto* first = new TForm(frame);
    auto* second = new TForm(frame);
    for (TForm* child : { first, second }) {
        child->SetFormStyle(TFormStyle::fsMDIChild);
        child->Show();
    }
    // The frame owns `first` too, so freeing it must also take it off the frame's books, or
    // Free(frame) below would free it again.
    Free(first);
    EXPECT_EQ(frame->MDIChildCount(), 1);
    // Back to an ordinary form: its own window again.
    second->SetFormStyle(TFormStyle::fsNormal);
    // The form still exists and the frame still owns it; it just no longer counts as an MDI child.
    EXPECT_EQ(frame->MDIChildCount(), 0);
    EXPECT_TRUE(second->Widget()->isWindow());
    second->SetFormStyle(TFormStyle::fsMDIChild);
    EXPECT_EQ(frame->MDIChildCount(), 1);
    int notices = 0;
    // Set only now, so that earlier changes are not counted, and while `second` is a child again,
    // so that freeing the frame does remove one.
    frame->OnWindowListChange = [&notices](TObject*) { ++notices; };
    Free(frame);
    EXPECT_EQ(notices, 0); // a frame being freed tells no one
}

} // namespace
