// How a toolbar on a ribbon page lays out its controls: columns of three small glow buttons with
// large ones after them, the multi-row layout of a toolbar that does not size itself, and an
// empty toolbar that hides; measured buttons keep clear of the caption band.

#include "PagerFixture.h"
#include "PixelProbe.h"

#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

using pagertest::Ribbon;
using S = TButtonSizeState;

namespace {

struct OnPage {
    OnPage()
    {
        r.Add("T40");
        r.pager->SetActivePageIndex(0);
        bar = new TZuzAdirAdo(&r.form);
        r.Page(0)->AddZuzAdirAdo(bar);
    }
    // A glow button of a fixed size whatever it shows.
    TDizGlowButton* Glow(S State, int W, int H)
    {
        auto* b = new TDizGlowButton(&r.form);
        b->SetCaption("B");
        b->SetParent(bar);
        b->OnSetButtonSize = [W, H](plat::TObject*, int& Width, int& Height) {
            Width = W;
            Height = H;
        };
        b->SetButtonSizeState(State);
        b->SetAutoSize(true);
        return b;
    }
    Ribbon r;
    TZuzAdirAdo* bar;
};

} // namespace

TEST(GroupLayouts, SmallButtonsStackInColumnsOfThreeAndALargeOneFollowsTheColumn)
{
    OnPage p;
    TDizGlowButton* s1 = p.Glow(S::bsLabel, 40, 22);
    TDizGlowButton* s2 = p.Glow(S::bsLabel, 55, 22);
    TDizGlowButton* s3 = p.Glow(S::bsLabel, 30, 22);
    TDizGlowButton* s4 = p.Glow(S::bsLabel, 35, 22);
    TDizGlowButton* large = p.Glow(S::bsLarge, 50, 66);
    const std::vector<TDizGlowButton*> column { s1, s2, s3 };
    for (size_t i = 0; i < column.size(); ++i) {
        EXPECT_EQ(column[i]->Left(), s1->Left()) << i;
        if (i > 0) {
            EXPECT_EQ(column[i]->Top(), column[i - 1]->Top() + 22) << i;
        }
    }
    // The second column starts at the first one's widest button.
    EXPECT_EQ(s4->Left(), s1->Left() + 55);
    EXPECT_EQ(s4->Top(), s1->Top());
    EXPECT_EQ(large->Left(), s4->Left() + 35);
    EXPECT_EQ(large->Top(), s1->Top());
}

TEST(GroupLayouts, MultiRowWrapsATooWideControlBesideTheTallerOnes)
{
    OnPage p;
    p.bar->SetAutoSize(false);
    p.bar->SetAutoPositionMultiRow(true);
    p.bar->SetBounds(3, 3, 200, 90);
    TDizGlowButton* tall = p.Glow(S::bsLarge, 60, 66);
    TDizGlowButton* a = p.Glow(S::bsLabel, 70, 22);
    TDizGlowButton* wide = p.Glow(S::bsLabel, 90, 22);
    EXPECT_EQ(a->Left(), tall->Left() + 60);
    EXPECT_EQ(a->Top(), tall->Top());
    // 2 + 60 + 70 leaves 66 of 200 - 2: the wide one goes on a new line right of the tall one.
    EXPECT_EQ(wide->Left(), tall->Left() + 60);
    EXPECT_EQ(wide->Top(), a->Top() + 22);
}

TEST(GroupLayouts, AnEmptyToolBarThatHidesOnEmptyHasNoLength)
{
    OnPage p;
    p.bar->HideOnEmpty = true;
    TDizGlowButton* only = p.Glow(S::bsLarge, 50, 66);
    EXPECT_GT(p.bar->MaxLength(), 0);
    only->SetVisible(false);
    p.bar->Update();
    EXPECT_EQ(p.bar->MaxLength(), 0);
    EXPECT_EQ(p.bar->Width(), 0);
}

// Buttons measured as they are (no fixed size): a large one and three small ones stay above the
// group's caption band at the pager's usual height and after the page's height changes, whether
// they joined a group on the page or the group joined the page with them.
TEST(GroupLayouts, ALargeButtonAndThreeSmallOnesStayAboveTheCaptionBand)
{
    for (const bool groupFirst : { true, false }) {
        SCOPED_TRACE(
            groupFirst ? "buttons added to a group on the page" : "a filled group added to the page");
        pagertest::Ribbon r;
        r.Add("T40");
        r.pager->SetActivePageIndex(0);
        auto* bar = new TZuzAdirAdo(&r.form);
        bar->SetToolBarCaption("Group");
        if (groupFirst)
            r.Page(0)->AddZuzAdirAdo(bar);
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::darkBlue);
        std::vector<TDizGlowButton*> buttons;
        for (const S state : { S::bsLarge, S::bsLabel, S::bsLabel, S::bsLabel }) {
            auto* b = new TDizGlowButton(&r.form);
            b->SetCaption(state == S::bsLarge ? "Large" : "Small");
            b->Picture()->LoadFromBytes(testpaint::ImageBytes(picture, "PNG")); // 16 pixels when small
            if (state == S::bsLarge)
                b->SetLayout(TButtonLayout::blGlyphTop);
            else
                b->SetButtonSizeState(state);
            b->SetParent(bar);
            b->SetAutoSize(true);
            buttons.push_back(b);
        }
        if (!groupFirst)
            r.Page(0)->AddZuzAdirAdo(bar);
        for (const int pagerHeight : { 149, 170, 149 }) {
            SCOPED_TRACE(pagerHeight);
            r.pager->SetBounds(0, 0, r.pager->Width(), pagerHeight);
            ASSERT_EQ(bar->Height(), r.Page(0)->Height() - 6);
            const int band = bar->GetCaptionRect().Top;
            ASSERT_GT(band, 0);
            for (size_t i = 0; i < buttons.size(); ++i)
                EXPECT_LE(buttons[i]->Top() + buttons[i]->Height(), band) << i;
            // The large one reaches as far down as the column of three.
            EXPECT_EQ(buttons[0]->Top() + buttons[0]->Height(), bar->Height() - bar->CaptionHeight() - 5 + 2);
            EXPECT_EQ(buttons[3]->Top(), buttons[2]->Top() + buttons[2]->Height());
        }
    }
}
