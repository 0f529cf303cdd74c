/*
 * Drives a live demo form with real X input and reads the outcome back as plain values a test can
 * compare. A test builds an OnX and calls Ready first, which gets the window active and the focus
 * into the log panel. The pointer and key methods then make lists of steps for Run and report a
 * stalled step as a test failure. Pointer targets are in screen coordinates, while a Layout is in
 * the form's own, so each side maps its points before use. ResizeTo polls Measure until the layout
 * settles and adds the picture that the blank-button check reads.
 */
#pragma once
// The demo form under Xvfb and openbox, driven at X level through scripts (XScript.h): what the
// user sees read back as key-tip windows, menus, toolbar places and the form's layout and pixels.

#include "../DemoClock.h"
#include "InkProbe.h"
#include "XScript.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/ShortCutHintWindow.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Application.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/ListBox.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace demox {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;
using Places = std::map<std::string, std::string>;

// Gives "[a b]" for a and b, and "[]" for an empty list. The space depends on the text so far, so
// an empty first entry leaves no gap: "" and "a" give "[a]".
inline std::string Joined(const Texts& T)
{
    std::string out;
    for (const std::string& t : T)
        out += (out.empty() ? "" : " ") + t;
    return "[" + out + "]";
}

// A rectangle of the form's window, in its pixels.
struct Layout {
    std::vector<QRect> groups;
    std::vector<QRect> buttons;
    // Runs parallel to buttons: entry i is the control whose rectangle is buttons[i]. The pointers
    // belong to the form and are of use only while it keeps those controls.
    std::vector<TDizGlowButton*> buttonControls;
    std::vector<QRect> tabs;
    std::vector<QRect> bandButtons; // the application button and the caption-band buttons in the tab row
    // Filled by ResizeTo only; a Layout straight from Measure has a null image and width 0.
    QImage screen; // the form as the screen shows it
    int width = 0;
    // Compares just the rectangles that ResizeTo watches for stillness. The picture, the width and
    // the band buttons have no part in it.
    bool operator==(const Layout& o) const
    {
        return groups == o.groups && buttons == o.buttons && tabs == o.tabs;
    }
};

struct OnX {
    explicit OnX(const std::string& Folder = {})
        : form(nullptr, TRibbonDemoOptions { Folder })
    {
        demotest::PinClock(form); // the width sweep's pictures
    }
    // The body runs before the form member is destroyed, so waiting messages are handled while
    // their form still exists.
    ~OnX() { plat::ProcessMessages(); }

    // Shown, made active by the window manager, the focus in the log panel.
    bool Ready()
    {
        form.SetBounds(20, 20, 1000, 620);
        form.Show();
        // Activation comes from the window manager some time after Show, so the focus is set only
        // once the form reports itself active. False means that one of the two waits ran out after
        // 20 seconds.
        if (!testenv::waitUntil([&] { return form.Active(); }, 20s))
            return false;
        form.LogPanel()->SetFocus();
        return testenv::waitUntil([&] { return plat::FocusedControl() == form.LogPanel(); }, 20s);
    }
    // On X a widget's winId is its X window id. Qt gives a widget a native window on this call if
    // it had none, so asking about a child control can create one.
    unsigned long XId(plat::TControl* C) const { return static_cast<unsigned long>(C->Widget()->winId()); }
    testenv::XGeometry XGeometryOf(plat::TControl* C) const { return testenv::XWindowGeometry(XId(C)); }

    // Runs Steps as one script; a stall is a failure of the test.
    bool Script(std::vector<Step> Steps)
    {
        std::string stalled;
        const bool ok = Run(std::move(Steps), &stalled);
        // ADD_FAILURE does not stop the test; the returned false lets the caller do that.
        if (!ok)
            ADD_FAILURE() << "stalled at " << stalled;
        return ok;
    }
    bool XKey(const std::string& K, std::function<bool()> Done)
    {
        std::string stalled;
        // The key and the wait for its effect form one script, and the label names the key, so a
        // stall tells which key had no effect.
        const bool ok = Run({ Key(K), Until(std::move(Done), "after " + K) }, &stalled);
        if (!ok)
            ADD_FAILURE() << "stalled at " << stalled;
        return ok;
    }

    // ---- Key tips

    struct TipSeen {
        std::string text;
        testenv::XGeometry at;
    };
    std::vector<TipSeen> ShownTips() const
    {
        // Qt lists top-level widgets in no set order, hence the sort by text. Widgets that are not
        // key tips drop out at the cast, which gives null for them.
        std::vector<TipSeen> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                if (auto* tip = dynamic_cast<TShortCutHintWindow*>(plat::TControl::FromWidget(w)))
                    out.push_back(
                        { tip->Caption(), testenv::XWindowGeometry(static_cast<unsigned long>(w->winId())) });
        std::sort(out.begin(), out.end(), [](const TipSeen& a, const TipSeen& b) { return a.text < b.text; });
        return out;
    }
    Texts ShownTipTexts() const
    {
        // The same walk as ShownTips without asking for window geometry, for tests that compare
        // texts only.
        Texts out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                if (auto* tip = dynamic_cast<TShortCutHintWindow*>(plat::TControl::FromWidget(w)))
                    out.push_back(tip->Caption());
        std::sort(out.begin(), out.end());
        return out;
    }
    static QRect Box(const testenv::XGeometry& g) { return { g.x, g.y, g.width, g.height }; }
    void ExpectTipsSmallAndApart() const
    {
        const std::vector<TipSeen> tips = ShownTips();
        for (size_t i = 0; i < tips.size(); ++i) {
            const QRect a = Box(tips[i].at);
            // Accepts widths from 1 to 59 and heights from 1 to 29, so a tip with no size fails
            // just as an oversized one does.
            EXPECT_TRUE(a.width() > 0 && a.width() < 60 && a.height() > 0 && a.height() < 30)
                << tips[i].text << " " << testenv::ToString(tips[i].at);
            // Starting at i + 1 takes each pair once and keeps a tip from being compared with
            // itself.
            for (size_t k = i + 1; k < tips.size(); ++k)
                EXPECT_FALSE(a.intersects(Box(tips[k].at)))
                    << tips[i].text << " " << testenv::ToString(tips[i].at) << " over " << tips[k].text << " "
                    << testenv::ToString(tips[k].at);
        }
    }
    void ExpectTabTipsUnderTheirTabs() const
    {
        TZuzAdirAdoPager* pager = form.Pager();
        for (int i = 0; i < pager->DizPageCount(); ++i) {
            TDizPage* page = pager->GetDizPages(i);
            if (!page->TabVisible())
                continue;
            const plat::TRect r = pager->GetVisibleTabRect(i);
            const QPoint left = pager->Widget()->mapToGlobal(QPoint(r.Left, r.Top));
            const QPoint right = pager->Widget()->mapToGlobal(QPoint(r.Right, r.Bottom));
            // ASSERT in a helper returns from the helper only; the calling test goes on with the
            // failure recorded.
            ASSERT_NE(page->ShortCutHintWindow(), nullptr) << page->Caption();
            const QRect tip = Box(XGeometryOf(page->ShortCutHintWindow()));
            // The tip's centre may lie up to 4 pixels outside the tab: for a tab from 100 to 160,
            // centres from 96 to 164 pass.
            EXPECT_TRUE(tip.center().x() >= left.x() - 4 && tip.center().x() <= right.x() + 4)
                << page->Caption() << " tab " << left.x() << "-" << right.x() << ", tip at " << tip.x();
        }
    }

    // ---- Menus

    bool MenuOpen() const { return QApplication::activePopupWidget() != nullptr; }
    // Reads the popup opened last, so an open submenu hides its parent's captions. A popup that is
    // not a QMenu gives an empty list although MenuOpen is true. Texts come as set on the action,
    // with the ampersand of a mnemonic still in them.
    Texts OpenMenuCaptions() const
    {
        Texts out;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* a : menu->actions())
                out.push_back(a->text().toStdString());
        return out;
    }

    // ---- The pointer

    QPoint OnScreen(plat::TControl* C, QPoint P) const { return C->Widget()->mapToGlobal(P); }
    QPoint CentreOf(plat::TControl* C) const { return OnScreen(C, QPoint(C->Width() / 2, C->Height() / 2)); }
    bool Click(QPoint P)
    {
        std::string stalled;
        // The wait for arrival stands between move and click, so that the click does not land
        // where the pointer was before.
        const bool ok = Run({ MoveTo(P), Arrived(P), { {}, "click 1", "click" } }, &stalled);
        if (!ok)
            ADD_FAILURE() << "stalled at " << stalled;
        return ok;
    }
    void ClickTab(const std::string& Caption)
    {
        TZuzAdirAdoPager* pager = form.Pager();
        // The tab's rectangle is in the pager's coordinates, so its middle is mapped to the screen
        // before the click.
        const plat::TRect r = pager->GetVisibleTabRect(pager->IndexOfPage(form.Page(Caption)));
        Click(pager->Widget()->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
    }
    // Searches depth first, In itself before its children, and returns the first showing button
    // with that caption. A hidden match is passed over, so a second button with the same caption
    // can still be found. Null when there is none.
    static TDizGlowButton* FindButton(plat::TControl* In, const std::string& Caption)
    {
        if (auto* b = dynamic_cast<TDizGlowButton*>(In); b && b->Caption() == Caption && b->Showing())
            return b;
        for (int i = 0; i < In->ControlCount(); ++i)
            if (TDizGlowButton* b = FindButton(In->Controls(i), Caption))
                return b;
        return nullptr;
    }
    void ClickButton(const std::string& Caption, plat::TControl* In)
    {
        TDizGlowButton* b = FindButton(In, Caption);
        ASSERT_NE(b, nullptr) << Caption;
        Click(CentreOf(b));
    }
    QPoint LogCentre() const { return CentreOf(form.LogPanel()); }

    // ---- Toolbars

    std::string PlaceOf(const std::string& Name) const
    {
        // Name must be a toolbar the form knows, as the result is used at once. "?" stands for a
        // bar that is not floating and has no dock panel either.
        TZuzAdirAdo* bar = form.ToolBar(Name);
        if (bar->ToolBarState() == TToolBarState::tsFloating)
            return "floating";
        return bar->DizDockPanel() ? bar->DizDockPanel()->Name() : "?";
    }
    Places AllPlaces() const
    {
        Places out;
        for (const char* name : { "MenuBar", "Standard", "Formatting", "Drawing", "Views", "Find", "Tools" })
            out[name] = PlaceOf(name);
        return out;
    }
    plat::TControl* FloatingWindowOf(const std::string& Name) const
    {
        TZuzAdirAdo* bar = form.ToolBar(Name);
        // A floating toolbar's parent is its window. For a docked one the answer is null, which
        // DragStartOf uses to choose between caption and grip.
        return bar->ToolBarState() == TToolBarState::tsFloating ? bar->Parent() : nullptr;
    }
    // Presses on the toolbar's grip and moves the pointer in steps to Target, then lets go.
    void DragFrom(QPoint Grip, QPoint Target, const std::function<bool()>& Arrived_)
    {
        std::vector<Step> steps { MoveTo(Grip), Arrived(Grip), { {}, "mousedown 1", "press" } };
        constexpr int parts = 12;
        for (int i = 1; i <= parts; ++i) {
            // Multiplying before dividing makes the last step land exactly on Target. From x 100
            // to 220 the stops are 110, 120 and so on up to 220.
            const QPoint p = Grip + (Target - Grip) * i / parts;
            steps.push_back(MoveTo(p));
            steps.push_back(Arrived(p));
        }
        // Stands before the release, so a caller can hold the button down until the program shows
        // what it expects. The drag helpers below pass a condition that is true at once.
        steps.push_back(Until(Arrived_, "dropped where it shows"));
        steps.push_back({ {}, "mouseup 1", "release" });
        std::string stalled;
        if (!Run(steps, &stalled))
            ADD_FAILURE() << "stalled at " << stalled;
    }
    // Presses on the grip, then three jumps of the pointer and the release in one xdotool call, as a
    // quick hand does it: the program sees at most a motion or two before the release, none of them
    // inside the target. The jumps bend off the straight line towards Inside (a point away from every
    // dock panel) so that each is 300 px or more.
    void FastDragFrom(QPoint Grip, QPoint Target, QPoint Inside)
    {
        const QPoint d = Target - Grip;
        // A vector at right angles to the drag, scaled to about 300 pixels: for d = (400, 300) the
        // length is 500 and side becomes (-180, 240). The max keeps the division valid when Grip
        // and Target are the same point.
        QPoint side = QPoint(-d.y(), d.x()) * 300 / std::max(1, int(std::hypot(d.x(), d.y())));
        const QPoint middle = Grip + d / 2;
        // Picks the side of the line nearer to Inside. With Grip at (0, 0), the d above and Inside
        // at (400, 0), the middle is (200, 150); the distances are 110 for minus and 770 for plus,
        // so side flips to (180, -240).
        if ((middle - side - Inside).manhattanLength() < (middle + side - Inside).manhattanLength())
            side = -side;
        const QPoint a = Grip + d / 3 + side, b = Grip + d * 2 / 3 + side;
        const auto at = [](QPoint P) { return std::to_string(P.x()) + " " + std::to_string(P.y()); };
        std::string stalled;
        if (!Run({ MoveTo(Grip), Arrived(Grip), { {}, "mousedown 1", "press" },
                     { {},
                         "mousemove " + at(a) + " mousemove " + at(b) + " mousemove " + at(Target)
                             + " mouseup 1",
                         "three jumps and the release" },
                     Arrived(Target) },
                &stalled))
            ADD_FAILURE() << "stalled at " << stalled;
    }
    QPoint GripOf(TZuzAdirAdo* Bar) const
    {
        // The direction is read from the bar's present size: a bar 300 wide and 26 high is gripped
        // at (4, 13), one 26 wide and 300 high at (13, 4). A square one counts as lying.
        const bool upright = Bar->Height() > Bar->Width();
        return OnScreen(Bar, upright ? QPoint(Bar->Width() / 2, 4) : QPoint(4, Bar->Height() / 2));
    }
    // Where a toolbar dropped lands on Panel: inside its first row, past the toolbars there.
    QPoint DropPoint(TDizDockPanel* Panel) const
    {
        const QPoint centre = CentreOf(Panel);
        // Measured from the far end and the bottom edge: on a panel 1000 by 30 the point is (940,
        // 22). Other panels use their centre.
        if (Panel->Horizontal())
            return OnScreen(Panel, QPoint(Panel->Width() - 60, Panel->Height() - 8));
        return centre;
    }
    void DragToolBar(const std::string& Name, TDizDockPanel* Panel)
    {
        DragFrom(GripOf(form.ToolBar(Name)), DropPoint(Panel), [&] { return true; });
    }
    void DragToolBarTo(const std::string& Name, QPoint Target)
    {
        DragFrom(GripOf(form.ToolBar(Name)), Target, [&] { return true; });
    }
    // Where a drag of the toolbar starts: its grip, or the caption of its floating window.
    QPoint DragStartOf(const std::string& Name) const
    {
        // A floating bar is moved by the strip at the top of its window, 6 pixels down and halfway
        // across, not by its own grip.
        if (plat::TControl* window = FloatingWindowOf(Name))
            return OnScreen(window, QPoint(window->Width() / 2, 6));
        return GripOf(form.ToolBar(Name));
    }
    void DragFloatingToolBar(const std::string& Name, TDizDockPanel* Panel)
    {
        plat::TControl* window = FloatingWindowOf(Name);
        // A docked toolbar has no floating window; the failure is recorded here and no drag
        // starts.
        ASSERT_NE(window, nullptr);
        // Its caption: the floating window's top strip.
        DragFrom(OnScreen(window, QPoint(window->Width() / 2, 6)), DropPoint(Panel), [&] { return true; });
    }

    // ---- Sizes and the screen

    QImage Screen() const
    {
        const testenv::XGeometry g = XGeometryOf(const_cast<TRibbonDemoForm*>(&form));
        // Window 0 means the whole screen, so the picture holds whatever lies over the form as
        // well. Cut at the form's origin, it shares its coordinates with the rectangles from
        // Measure.
        return QGuiApplication::primaryScreen()->grabWindow(0, g.x, g.y, g.width, g.height).toImage();
    }
    Layout Measure() const
    {
        Layout l;
        QWidget* top = form.Widget();
        // Maps a control's origin into the form's window, so that rectangles of controls with
        // different parents can be compared.
        const auto rect = [top](plat::TControl* c) {
            return QRect(c->Widget()->mapTo(top, QPoint(0, 0)), QSize(c->Width(), c->Height()));
        };
        TZuzAdirAdoPager* pager = form.Pager();
        // Without a showing active page there are no groups or buttons, but tabs and band buttons
        // are still measured.
        if (TDizPage* page = pager->ActivePage(); page && page->Showing())
            for (int i = 0; i < page->ZuzAdirAdoCount(); ++i) {
                TDizCustomToolBar* bar = page->ZuzAdirAdos(i);
                if (!bar->Showing())
                    continue;
                l.groups.push_back(rect(bar));
                // Looks at the bar's direct children only; a button nested deeper is not listed.
                for (int k = 0; k < bar->ControlCount(); ++k)
                    if (auto* b = dynamic_cast<TDizGlowButton*>(bar->Controls(k));
                        b && b->Showing() && b->Width() > 0) {
                        l.buttons.push_back(rect(b));
                        l.buttonControls.push_back(b);
                    }
            }
        for (int i = 0; i < pager->DizPageCount(); ++i) {
            const plat::TRect r = pager->GetVisibleTabRect(i);
            // Leaves out hidden tabs, empty rectangles and tabs that start left of the pager's
            // edge.
            if (pager->GetDizPages(i)->TabVisible() && r.Right > r.Left && r.Left >= 0)
                l.tabs.push_back(QRect(pager->Widget()->mapTo(top, QPoint(r.Left, r.Top)),
                    QSize(r.Right - r.Left, r.Bottom - r.Top)));
        }
        const plat::TRect band = pager->GetTabsArea();
        // A button belongs to the band when it overlaps it vertically. For a band from 24 to 48, a
        // button with its top at 40 counts and one with its top at 48 does not.
        for (int i = 0; i < pager->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TDizGlowButton*>(pager->Controls(i)); b && b->Showing()
                && b->Width() > 0 && b->Top() < band.Bottom && b->Top() + b->Height() > band.Top)
                l.bandButtons.push_back(rect(b));
        return l;
    }
    // Resizes the window at X level and waits until its layout holds still.
    Layout ResizeTo(int Width)
    {
        // The height is the 620 that Ready sets, so that only the width changes.
        testenv::XdoTool("windowsize " + std::to_string(XId(&form)) + " " + std::to_string(Width) + " 620");
        Layout last;
        int same = 0;
        testenv::waitUntil(
            [&] {
                if (form.Width() != Width)
                    return false;
                const Layout now = Measure();
                // Needs three repeats in a row, and a change starts the count again. The first
                // measurement is compared with an empty Layout, so a filled layout takes at least
                // four polls.
                same = now == last ? same + 1 : 0;
                last = now;
                return same >= 3;
            },
            30s);
        EXPECT_EQ(form.Width(), Width);
        // Taken once, after the polling, so the picture goes with the rectangles measured last.
        last.screen = Screen();
        last.width = Width;
        return last;
    }
    static void ExpectApart(const std::vector<QRect>& R, const char* What)
    {
        // Rectangles that merely touch pass: one at x 0 with width 10 covers 0 to 9 and does not
        // intersect one that starts at 10.
        for (size_t i = 0; i < R.size(); ++i)
            for (size_t k = i + 1; k < R.size(); ++k)
                EXPECT_FALSE(R[i].intersects(R[k]))
                    << What << " " << i << " and " << k << ": (" << R[i].x() << "," << R[i].y() << " "
                    << R[i].width() << "x" << R[i].height() << ") (" << R[k].x() << "," << R[k].y() << " "
                    << R[k].width() << "x" << R[k].height() << ")";
    }
    void ExpectNothingOverlaps(const Layout& L) const
    {
        ExpectApart(L.groups, "groups");
        ExpectApart(L.buttons, "buttons");
        // Tabs and band buttons go into one list so that a tab under a button is caught too. In a
        // failure message the indexes run on: with 5 tabs, index 5 is the first band button.
        std::vector<QRect> row = L.tabs;
        row.insert(row.end(), L.bandButtons.begin(), L.bandButtons.end());
        ExpectApart(row, "tabs and tab-row buttons");
        // QRect::bottom() is the last row inside the rectangle: a group at y 100 with height 50
        // gives 149. The right-hand side is the pager's lower edge in the form's coordinates.
        for (const QRect& g : L.groups)
            EXPECT_LE(g.bottom(),
                form.Pager()->Widget()->mapTo(form.Widget(), QPoint(0, form.Pager()->Height())).y())
                << "a group runs out of the ribbon";
    }
    // Each button shows a picture or a caption, and the screen shows ink inside it.
    void ExpectNoBlankButton(const Layout& L) const
    {
        const QRect ribbon(form.Pager()->Widget()->mapTo(form.Widget(), QPoint(0, 0)),
            QSize(form.Pager()->Width(), form.Pager()->Height()));
        for (size_t i = 0; i < L.buttonControls.size(); ++i) {
            TDizGlowButton* b = L.buttonControls[i];
            // Only buttons wholly inside the ribbon are judged; one cut off at the edge is skipped
            // as well, since its visible part may hold no ink.
            if (!ribbon.contains(L.buttons[i]))
                continue; // scrolled out of the page's view
            // A picture comes either from the image list with a valid index or from the button's
            // own Picture. The list is tested first because an index means nothing without it.
            const bool picture = (b->Images() && b->ImageIndex() >= 0) || !b->Picture()->Empty();
            const bool caption = !b->Caption().empty() && b->ShowCaption();
            EXPECT_TRUE(picture || caption) << b->Caption();
            // Pixels unlike the button's commonest colour (its ground): a picture's or a caption's.
            const QRect r = L.buttons[i].intersected(L.screen.rect());
            // The rectangle was cut to the image above, so a button partly off the grabbed picture
            // is counted by the part that is there.
            const int ink = inkprobe::InkIn(L.screen, r, 120);
            EXPECT_GE(ink, 12) << b->Caption() << " shows nothing at " << r.x() << "," << r.y();
        }
    }

    TRibbonDemoForm form;
};

} // namespace demox
