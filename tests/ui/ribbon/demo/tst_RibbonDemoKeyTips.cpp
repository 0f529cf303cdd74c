// The demo ribbon's key tips as its user sees them: on every page and at every width no two of them
// cover each other, and none stays drawn over a drop-down menu it opened.
#include "MenuBarFixture.h"
#include "TestEnv.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/ShortCutHintWindow.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Application.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TShownTip {
    std::string text;
    plat::TRect rect; // on the screen
};

// The key tips the page's groups show: their buttons', their compact buttons' and their option
// indicators', each once (the compact button is one of its group's controls as well).
std::vector<TShownTip> ShownTips(TDizPage& Page)
{
    std::vector<TShownTip> out;
    std::set<const TShortCutHintWindow*> seen;
    const auto add = [&](const TShortCutHintWindow* W) {
        if (W && W->Visible() && seen.insert(W).second)
            out.push_back({ W->Caption(), plat::Bounds(W->Left(), W->Top(), W->Width(), W->Height()) });
    };
    for (int g = 0; g < Page.ZuzAdirAdoCount(); ++g) {
        TDizCustomToolBar* bar = Page.ZuzAdirAdos(g);
        for (int i = 0; i < bar->ToolBarControlCount(); ++i)
            if (auto* b = dynamic_cast<TDizCustomGlowButton*>(bar->ToolBarControls(i)))
                add(b->ShortCutHintWindow());
        if (TDizGlowButton* compact = TToolBarCompactMode::Of(*bar).CompactButton())
            add(compact->ShortCutHintWindow());
        add(ToolBarKeyTips(*bar).OptionKeyTipWindow());
    }
    return out;
}

bool Meet(const plat::TRect& A, const plat::TRect& B)
{
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

std::string Text(const TShownTip& T)
{
    return T.text + " at " + std::to_string(T.rect.Left) + "," + std::to_string(T.rect.Top) + " "
        + std::to_string(T.rect.Width()) + "x" + std::to_string(T.rect.Height());
}

} // namespace

// Every key tip a page shows stands clear of the others and can be typed: none begins another.
TEST(RibbonDemoKeyTips, NoTwoKeyTipsOfAPageOverlapAtAnyWidth)
{
    TRibbonDemoForm form(nullptr);
    form.ShowPictureTools(true); // the Format page too
    form.Show();
    TZuzAdirAdoPager* pager = form.Pager();
    int pages = 0;
    for (int width = 1400; width >= 300; width -= 20) {
        form.SetBounds(form.Left(), form.Top(), width, form.Height());
        plat::ProcessMessages();
        for (int p = 0; p < pager->DizPageCount(); ++p) {
            TDizPage* page = pager->GetDizPages(p);
            if (!page->TabVisible())
                continue;
            SCOPED_TRACE(page->Caption() + " at " + std::to_string(width) + " px");
            pager->SetActivePage(page);
            plat::ProcessMessages();
            page->ShowToolBarShortCutHints();
            plat::ProcessMessages();
            const std::vector<TShownTip> tips = ShownTips(*page);
            EXPECT_GE(tips.size(), 1u);
            for (size_t i = 0; i < tips.size(); ++i)
                for (size_t j = 0; j < tips.size(); ++j) {
                    if (i == j)
                        continue;
                    if (i < j) {
                        EXPECT_FALSE(Meet(tips[i].rect, tips[j].rect))
                            << Text(tips[i]) << " over " << Text(tips[j]);
                    }
                    // Typing the shorter one would run its button before the longer could be typed.
                    EXPECT_NE(tips[j].text.rfind(tips[i].text, 0), 0u)
                        << tips[j].text << " cannot be typed past " << tips[i].text;
                }
            page->HideToolBarShortCutHints();
            ++pages;
        }
    }
    EXPECT_GE(pages, 5);
}

// A key tip that opens a drop-down menu (a drop-down button's, a group's option indicator's): the
// page's key tips leave as the menu opens, not once it has closed.
TEST(RibbonDemoKeyTips, KeyTipsLeaveAsTheDropDownTheyOpenedOpens)
{
    const struct {
        const char* page;
        const char* typed;
    } rows[] = { { "Home", "FE" }, { "View", "L" }, { "View", "TB" }, { "Insert", "T" } };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.page) + " " + r.typed);
        TRibbonDemoForm form(nullptr);
        form.SetBounds(form.Left(), form.Top(), 1200, form.Height());
        form.Show();
        QWidget* window = form.Widget();
        window->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return window->isActiveWindow(); }));
        TDizPage* page = form.Page(r.page);
        form.Pager()->SetActivePage(page);
        form.Pager()->SetFocus();
        form.Pager()->ShowShortCutHint();
        QTest::keyClick(window->windowHandle(), static_cast<Qt::Key>(page->ShortCutHint()[0]));
        ASSERT_FALSE(ShownTips(*page).empty()) << "the page's key tips show";
        bool opened = false;
        size_t shownWhileOpen = 99;
        toolbartest::Later(toolbartest::PopupOpen, [&] {
            opened = toolbartest::PopupOpen();
            shownWhileOpen = ShownTips(*page).size();
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        for (const char* c = r.typed; *c; ++c) {
            QWindow* active = QGuiApplication::focusWindow();
            QTest::keyClick(active ? active : window->windowHandle(), static_cast<Qt::Key>(*c));
        }
        EXPECT_TRUE(testenv::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_TRUE(opened) << "the menu opened";
        EXPECT_EQ(shownWhileOpen, 0u) << "key tips drawn over the open menu";
    }
}

namespace {

// A key tip shown by a glow button of the form, and where the button's caption text stands, both
// on the screen.
struct TTipOverCaption {
    std::string button, tip;
    plat::TRect tipRect, captionRect;
};

void CollectTipsAndCaptions(plat::TControl& Control, std::vector<TTipOverCaption>& Out)
{
    if (auto* b = dynamic_cast<TDizCustomGlowButton*>(&Control)) {
        const TShortCutHintWindow* w = b->ShortCutHintWindow();
        if (w && w->Visible() && b->Showing()) {
            const plat::TRect c = GlowButtonCaptionRect(*b);
            const plat::TPoint o = b->ClientToScreen({ 0, 0 });
            Out.push_back(
                { b->Caption(), w->Caption(), plat::Bounds(w->Left(), w->Top(), w->Width(), w->Height()),
                    { o.X + c.Left, o.Y + c.Top, o.X + c.Right, o.Y + c.Bottom } });
        }
    }
    for (int i = 0; i < Control.ControlCount(); ++i)
        CollectTipsAndCaptions(*Control.Controls(i), Out);
}

std::string Text(const plat::TRect& R)
{
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "-" + std::to_string(R.Right) + ","
        + std::to_string(R.Bottom);
}

} // namespace

// Every key tip the demo shows, after Alt and on each page at several widths, leaves its button's
// caption readable: the tip's box does not meet the caption's text as the button lays it out.
TEST(RibbonDemoKeyTips, NoKeyTipCoversItsButtonsCaption)
{
    TRibbonDemoForm form(nullptr);
    form.ShowPictureTools(true); // the Format page too
    form.Show();
    TZuzAdirAdoPager* pager = form.Pager();
    std::set<std::string> captionsSeen;
    for (const int width : { 1400, 1000, 700 }) {
        form.SetBounds(form.Left(), form.Top(), width, form.Height());
        plat::ProcessMessages();
        const auto check = [&](const std::string& Where) {
            std::vector<TTipOverCaption> shown;
            CollectTipsAndCaptions(form, shown);
            EXPECT_FALSE(shown.empty()) << Where;
            for (const TTipOverCaption& t : shown) {
                const bool hasCaption = t.captionRect.Right > t.captionRect.Left;
                if (hasCaption)
                    captionsSeen.insert(t.tip);
                EXPECT_FALSE(hasCaption && Meet(t.tipRect, t.captionRect))
                    << Where << " at " << width << " px: " << t.tip << " at " << Text(t.tipRect) << " over "
                    << t.button << " at " << Text(t.captionRect);
            }
        };
        pager->ShowShortCutHint();
        plat::ProcessMessages();
        check("after Alt");
        pager->HideShortCutHint();
        for (int p = 0; p < pager->DizPageCount(); ++p) {
            TDizPage* page = pager->GetDizPages(p);
            if (!page->TabVisible())
                continue;
            pager->SetActivePage(page);
            plat::ProcessMessages();
            page->ShowToolBarShortCutHints();
            plat::ProcessMessages();
            check(page->Caption());
            page->HideToolBarShortCutHints();
        }
    }
    // The tips named by users, on buttons showing their captions at one width at least.
    for (const char* tip : { "F", "O", "K", "NU" })
        EXPECT_EQ(captionsSeen.count(tip), 1u) << tip;
}
