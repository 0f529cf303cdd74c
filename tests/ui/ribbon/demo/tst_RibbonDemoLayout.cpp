// The demo ribbon's layout at a width is the same however the width was reached: narrowed from
// wide, widened from narrow, or a new form made at it. Each page's groups (place, size, compact
// or not, their buttons' sizes) and its scroll state are compared.
#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/pager/PageScrollButton.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "RibbonSettingsGuard.h"

#include "platform/forms/Application.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kPages[] = { "Home", "Insert", "View", "Help" };

bool Showing(const TDizPageScrollButton* B)
{
    return B && B->Visible();
}

// One line per page: its size and scroll state, then each group as name, rectangle, C when
// compact, and its buttons' sizes (L large, M label, G glyph). Without Heights the pages' and
// groups' heights are left out.
std::string Layout(TRibbonDemoForm& F, bool Heights = true)
{
    const auto height = [Heights](int H) { return Heights ? std::to_string(H) : std::string("-"); };
    std::string s;
    for (const char* caption : kPages) {
        TDizPage* page = F.Page(caption);
        s += std::string(caption) + " " + std::to_string(page->Width()) + "x" + height(page->Height())
            + " scroll " + std::to_string(page->ToolBarScroller().Position()) + "/"
            + std::to_string(page->ToolBarScroller().Max()) + (Showing(page->LeftScrollButton()) ? "<" : "")
            + (Showing(page->RightScrollButton()) ? ">" : "") + ":";
        for (int g = 0; g < page->ZuzAdirAdoCount(); ++g) {
            TDizCustomToolBar* group = page->ZuzAdirAdos(g);
            s += " " + group->ToolBarCaption() + "(" + std::to_string(group->Left()) + ","
                + std::to_string(group->Top()) + " " + std::to_string(group->Width()) + "x"
                + height(group->Height()) + (group->Compact() ? " C" : " ");
            for (int i = 0; i < group->ToolBarControlCount(); ++i)
                if (auto* b = dynamic_cast<TDizCustomGlowButton*>(group->ToolBarControls(i)))
                    s += b->ButtonSizeState() == TButtonSizeState::bsLarge  ? 'L'
                        : b->ButtonSizeState() == TButtonSizeState::bsLabel ? 'M'
                                                                            : 'G';
            s += ")";
        }
        s += "\n";
    }
    return s;
}

void Resize(TRibbonDemoForm& F, int Width)
{
    F.SetBounds(F.Left(), F.Top(), Width, F.Height());
    plat::ProcessMessages();
}

std::vector<int> Widths()
{
    std::vector<int> out;
    for (int w = 300; w <= 500; w += 10)
        out.push_back(w);
    return out;
}

} // namespace

TEST(RibbonDemoLayout, AWidthGivesOneLayoutFromAboveFromBelowAndFresh)
{
    const std::vector<int> widths = Widths();
    // Exactly at the width the hide state starts below the form keeps the pager as it was: coming
    // from a narrower form its page has no height there, and the rest must be the same.
    const int hideEdge = TRibbonDemoForm::HideStateWidth;
    std::map<int, std::string> above, below;
    {
        TRibbonDemoForm form(nullptr);
        form.Show();
        Resize(form, 1000);
        for (auto w = widths.rbegin(); w != widths.rend(); ++w) {
            Resize(form, *w);
            above[*w] = Layout(form);
        }
    }
    {
        TRibbonDemoForm form(nullptr);
        form.Show();
        Resize(form, 200);
        for (const int w : widths) {
            Resize(form, w);
            below[w] = Layout(form, w != hideEdge);
            if (w == hideEdge) {
                EXPECT_TRUE(form.Pager()->HideState());
            }
        }
    }
    int differ = 0;
    for (const int w : widths) {
        SCOPED_TRACE(w);
        TRibbonDemoForm form(nullptr);
        Resize(form, w);
        form.Show();
        plat::ProcessMessages();
        const std::string fresh = Layout(form);
        EXPECT_EQ(above[w], fresh) << "narrowed from 1000 px against a new form";
        const std::string freshBelow = w == hideEdge ? Layout(form, false) : fresh;
        EXPECT_EQ(below[w], freshBelow) << "widened from 200 px against a new form";
        differ += above[w] != fresh || below[w] != freshBelow;
    }
    EXPECT_EQ(differ, 0) << "of " << widths.size() << " widths";
}

// The Insert page has groups enough that a narrow window shows them all compact and scrolls them:
// its right scroll button shows, a click on it moves the groups by a screenful and brings the left
// one, a click there moves them back, and a window wide enough shows every group without either.
TEST(RibbonDemoLayout, TheInsertPageScrollsInANarrowWindow)
{
    TRibbonDemoForm form(nullptr);
    form.Show();
    TDizPage* insert = form.Page("Insert");
    form.Pager()->SetActivePage(insert);
    Resize(form, 360);
    ASSERT_TRUE(insert->AllToolBarsCompact());
    ASSERT_TRUE(Showing(insert->RightScrollButton())) << Layout(form);
    EXPECT_FALSE(Showing(insert->LeftScrollButton()));
    TDizCustomToolBar* first = insert->ZuzAdirAdos(0);
    TDizCustomToolBar* last = insert->ZuzAdirAdos(insert->ZuzAdirAdoCount() - 1);
    EXPECT_GT(last->Left() + last->Width(), insert->Width()) << "the last group is cut off";

    QTest::mouseClick(insert->RightScrollButton()->Widget(), Qt::LeftButton);
    EXPECT_GT(insert->LeftZADIndex(), 0);
    EXPECT_LT(first->Left(), 0) << "the first group went out at the left";
    EXPECT_LE(last->Left() + last->Width(), insert->Width()) << "the last group came in";
    ASSERT_TRUE(Showing(insert->LeftScrollButton()));
    EXPECT_FALSE(Showing(insert->RightScrollButton()));

    QTest::mouseClick(insert->LeftScrollButton()->Widget(), Qt::LeftButton);
    EXPECT_EQ(insert->LeftZADIndex(), 0);
    EXPECT_EQ(first->Left(), 3);
    EXPECT_TRUE(Showing(insert->RightScrollButton()));

    Resize(form, 1000);
    EXPECT_FALSE(insert->AllToolBarsCompact());
    EXPECT_FALSE(Showing(insert->LeftScrollButton()) || Showing(insert->RightScrollButton()));
    EXPECT_LE(last->Left() + last->Width(), insert->Width());
}

// With the contextual group shown the title is centred right of the group's header; in a narrow
// window that leaves no room before the minimize, maximize and close glyphs, and the title must
// stop short of them (cut short or left out), in every look. A shot with the title against one
// without it: nothing may differ inside the buttons' rectangle at any width from 310 to 380 px.
TEST(RibbonDemoLayout, TheTitleStopsBeforeTheCaptionButtonsBesideTheContextualGroup)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    TRibbonDemoForm form(nullptr);
    form.Show();
    form.ShowPictureTools(true);
    TZuzAdirAdoPager* pager = form.Pager();
    const std::string title = pager->Caption().Caption();
    ASSERT_FALSE(title.empty());
    const auto shot = [&](const std::string& Caption) {
        pager->Caption().SetCaption(Caption);
        pager->Invalidate();
        plat::ProcessMessages();
        return pager->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (int look = 0; look < TRibbonDemoForm::LookCount(); ++look) {
        form.SetLook(look);
        for (int w = 310; w <= 380; w += 10) {
            SCOPED_TRACE(TRibbonDemoForm::LookName(look) + ", " + std::to_string(w) + " px");
            Resize(form, w);
            ASSERT_FALSE(pager->HideState());
            const TDizGlowButton* min = pager->CaptionMinButton();
            const TDizGlowButton* close = pager->CaptionCloseButton();
            ASSERT_TRUE(min && close && min->Widget()->isVisible());
            const QRect buttons(
                min->Left(), min->Top(), close->Left() + close->Width() - min->Left(), min->Height());
            const QImage with = shot(title), without = shot("");
            int differ = 0;
            for (int y = buttons.top(); y <= buttons.bottom(); ++y)
                for (int x = buttons.left(); x <= buttons.right(); ++x)
                    differ += with.pixel(x, y) != without.pixel(x, y);
            EXPECT_EQ(differ, 0) << "title pixels under the caption buttons";
            pager->Caption().SetCaption(title);
        }
    }
}
