// Shrink and grow steps of a ribbon group's glow buttons: which run of buttons changes, what a
// step frees or needs, probes that change nothing, and the large buttons' height.

#include "PagerFixture.h"

#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using pagertest::Ribbon;
using S = TButtonSizeState;

namespace {

// Widths a button takes per size state, indexed by TButtonSizeState.
struct Widths {
    int glyph, label, large;
    int For(S State) const { return State == S::bsGlyph ? glyph : State == S::bsLabel ? label : large; }
};

// A toolbar on the active page of a pager whose glow buttons take fake widths per size state
// through their size handler, as the toolbar's real measuring would.
struct Group {
    Group()
    {
        r.Add("T40");
        r.pager->SetActivePageIndex(0);
        bar = new TZuzAdirAdo(&r.form);
        r.Page(0)->AddZuzAdirAdo(bar);
        bar->SetBounds(3, 3, 400, 90);
    }
    // With a picture, unless Pictureless: the glyph state shows the picture alone.
    TDizGlowButton* Add(S State, Widths W, bool Pictureless = false)
    {
        auto* b = new TDizGlowButton(&r.form);
        b->SetCaption("B" + std::to_string(buttons.size() + 1));
        if (!Pictureless)
            b->Picture()->LoadFromResourceName("ZADHELP_BTN");
        b->SetParent(bar); // on a page: the toolbar installs its large height, replaced here
        b->OnSetButtonSize = [W](plat::TObject* Sender, int& Width, int& Height) {
            const S state = static_cast<TDizCustomGlowButton*>(Sender)->ButtonSizeState();
            Width = W.For(state);
            Height = state == S::bsLarge ? 66 : 22;
        };
        b->SetButtonSizeState(State);
        b->SetAutoSize(true); // measures now that it has a parent
        buttons.push_back(b);
        return b;
    }
    std::string States() const
    {
        std::string s;
        for (auto* b : buttons)
            s += b->ButtonSizeState() == S::bsLarge ? 'L' : b->ButtonSizeState() == S::bsLabel ? 'M' : 'G';
        return s;
    }
    Ribbon r;
    TZuzAdirAdo* bar;
    std::vector<TDizGlowButton*> buttons;
};

} // namespace

TEST(ToolBarSizeSteps, ShrinkStepsTakeTheLastThreeLargeThenOneColumnAtATime)
{
    Group g;
    // L1..L4: large 55, 60, 65, 70; label 42, 44, 46, 48; glyph 22 each.
    for (int k = 1; k <= 4; ++k)
        g.Add(S::bsLarge, { 22, 40 + 2 * k, 50 + 5 * k });
    const struct {
        const char* name;
        int gained;
        S state;
        const char* states;
    } steps[] = {
        // L4, L3, L2 side by side become one column: 70 + 65 + 60 - max(48, 46, 44).
        { "large run of three", 195 - 48, S::bsLabel, "LMMM" },
        // L1 has no large neighbour left; the column of three labels loses its captions at once.
        { "label column", 48 - 22, S::bsGlyph, "LGGG" },
        { "nothing left", 0, S::bsGlyph, "LGGG" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        S reached = S::bsGlyph;
        EXPECT_EQ(g.bar->SizeSteps().ShrinkButtons(true, reached), step.gained);
        if (step.gained > 0) {
            EXPECT_EQ(reached, step.state);
        }
        EXPECT_EQ(g.States(), step.states);
    }
    EXPECT_EQ(g.buttons[1]->Left(), g.buttons[3]->Left());
    EXPECT_EQ(g.buttons[1]->Left(), g.buttons[0]->Left() + g.buttons[0]->Width());
}

TEST(ToolBarSizeSteps, LabelColumnsShrinkAndGrowOneColumnAtATimeFromTheEnd)
{
    Group g;
    // Four label buttons: a column of three and a second column of one.
    const Widths w[] = { { 22, 50, 60 }, { 22, 70, 60 }, { 24, 40, 60 }, { 23, 45, 60 } };
    for (const Widths& x : w)
        g.Add(S::bsLabel, x);
    ASSERT_EQ(g.buttons[0]->Left(), g.buttons[2]->Left());
    ASSERT_NE(g.buttons[3]->Left(), g.buttons[2]->Left());
    S reached = S::bsLarge;
    // The pair B4, B3 starts the run, but B3 stands in another column: only B4 changes.
    EXPECT_EQ(g.bar->SizeSteps().ShrinkButtons(true, reached), 45 - 23);
    EXPECT_EQ(g.States(), "MMMG");
    EXPECT_EQ(g.bar->SizeSteps().ShrinkButtons(true, reached), 70 - 24);
    EXPECT_EQ(g.States(), "GGGG");
    EXPECT_EQ(reached, S::bsGlyph);

    // Growing also starts from the end: glyph to label one column at a time, then label to large
    // in runs of three.
    EXPECT_EQ(g.bar->SizeSteps().GrowButtons(true, reached), 45 - 23);
    EXPECT_EQ(reached, S::bsLabel);
    EXPECT_EQ(g.States(), "GGGM");
    EXPECT_EQ(g.bar->SizeSteps().GrowButtons(true, reached), 70 - 24);
    EXPECT_EQ(g.States(), "MMMM");
    // B4, B3, B2 grow large: 3 x 60 - max(45, 40, 70).
    EXPECT_EQ(g.bar->SizeSteps().GrowButtons(true, reached), 180 - 70);
    EXPECT_EQ(reached, S::bsLarge);
    EXPECT_EQ(g.States(), "MLLL");
    // B1 has no growable neighbour left.
    EXPECT_EQ(g.bar->SizeSteps().GrowButtons(true, reached), 0);
    EXPECT_EQ(g.States(), "MLLL");
}

TEST(ToolBarSizeSteps, AButtonWithoutAPictureKeepsItsCaption)
{
    Group g;
    // A column of three label buttons, the last without a picture, and a second column of one
    // without a picture.
    g.Add(S::bsLabel, { 22, 50, 60 });
    g.Add(S::bsLabel, { 22, 70, 60 });
    g.Add(S::bsLabel, { 24, 40, 60 }, true);
    g.Add(S::bsLabel, { 23, 45, 60 }, true);
    S reached = S::bsLarge;
    S probed = S::bsLarge;
    EXPECT_GT(g.bar->SizeSteps().ProbeShrinkButtons(probed), 0);
    EXPECT_EQ(g.States(), "MMMM");
    EXPECT_GT(g.bar->SizeSteps().ShrinkButtons(true, reached), 0);
    EXPECT_EQ(g.States(), "GGMM") << "B2 and B1 only";
    EXPECT_EQ(g.bar->SizeSteps().ShrinkButtons(true, reached), 0) << "no empty square";
    EXPECT_EQ(g.States(), "GGMM");
    EXPECT_TRUE(TToolBarSizeSteps::ShowsPicture(*g.buttons[0]));
    EXPECT_FALSE(TToolBarSizeSteps::ShowsPicture(*g.buttons[2]));
}

TEST(ToolBarSizeSteps, LimitsOfTheButtonsStopTheRuns)
{
    Group g;
    g.Add(S::bsLarge, { 22, 40, 60 });
    g.Add(S::bsLarge, { 22, 40, 60 })->SetMinButtonSizeState(S::bsLarge);
    g.Add(S::bsLarge, { 22, 40, 60 });
    g.Add(S::bsLarge, { 22, 40, 60 });
    S reached = S::bsGlyph;
    // B4, B3 pair up; B2 may not shrink and ends the run.
    EXPECT_EQ(g.bar->SizeSteps().ShrinkButtons(true, reached), 120 - 40);
    EXPECT_EQ(g.States(), "LLMM");
    g.bar->SizeSteps().ShrinkAllButtons();
    EXPECT_EQ(g.States(), "LLGG");
    g.bar->SizeSteps().GrowAllButtons();
    EXPECT_EQ(g.States(), "LLLL");
    EXPECT_FALSE(TToolBarSizeSteps::CanShrinkButton(g.buttons[1], S::bsLarge));
    EXPECT_TRUE(TToolBarSizeSteps::CanShrinkButton(g.buttons[0], S::bsLarge));
    EXPECT_FALSE(TToolBarSizeSteps::CanGrowButton(g.buttons[0], S::bsLarge));
    EXPECT_FALSE(TToolBarSizeSteps::CanShrinkButton(g.bar, S::bsLarge));
}

TEST(ToolBarSizeSteps, ProbesAnswerWhatTheStepDoesAndChangeNothing)
{
    // Real measuring: captions of different lengths, no fake widths.
    Group g;
    for (const char* caption : { "Paste", "Cut", "Format Painter", "Copy", "Undo" }) {
        auto* b = new TDizGlowButton(&g.r.form);
        b->SetCaption(caption);
        b->SetParent(g.bar);
        b->SetAutoSize(true);
        g.buttons.push_back(b);
    }
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> widths;
        for (auto* b : g.buttons)
            widths.push_back(b->Width());
        const std::string before = g.States();
        const bool shrink = round < 3;
        S probed = S::bsLarge, applied = S::bsGlyph;
        const int probe = shrink ? g.bar->SizeSteps().ProbeShrinkButtons(probed)
                                 : g.bar->SizeSteps().ProbeGrowButtons(probed);
        EXPECT_EQ(g.States(), before);
        for (size_t i = 0; i < widths.size(); ++i)
            EXPECT_EQ(g.buttons[i]->Width(), widths[i]);
        const int step = shrink ? g.bar->SizeSteps().ShrinkButtons(true, applied)
                                : g.bar->SizeSteps().GrowButtons(true, applied);
        EXPECT_EQ(probe, step);
        if (step > 0) {
            EXPECT_EQ(probed, applied);
        }
    }
}

TEST(ToolBarSizeSteps, NoStepWithoutAutoSizeAutoPositionOrARibbonParent)
{
    const struct {
        const char* name;
        void (*setup)(Group&);
    } cases[] = {
        { "AutoSize off", [](Group& g) { g.bar->SetAutoSize(false); } },
        { "AutoPositionControls off", [](Group& g) { g.bar->SetAutoPositionControls(false); } },
        { "off the page", [](Group& g) { g.bar->SetParent(&g.r.form); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Group g;
        for (int k = 0; k < 3; ++k)
            g.Add(S::bsLarge, { 22, 40, 60 });
        c.setup(g);
        S reached = S::bsLabel;
        EXPECT_EQ(g.bar->SizeSteps().ProbeShrinkButtons(reached), 0);
        EXPECT_EQ(g.bar->SizeSteps().ShrinkButtons(true, reached), 0);
        EXPECT_EQ(g.bar->SizeSteps().GrowButtons(true, reached), 0);
        EXPECT_EQ(g.States(), "LLL");
    }
}

TEST(ToolBarSizeSteps, LargeButtonsOnAPageTakeTheToolbarsHeightBelowTheCaption)
{
    Ribbon r;
    r.Add("T40");
    r.pager->SetActivePageIndex(0);
    auto* bar = new TZuzAdirAdo(&r.form);
    auto* large = new TDizGlowButton(&r.form);
    large->SetCaption("Paste");
    large->SetParent(bar);
    auto* small = new TDizGlowButton(&r.form);
    small->SetCaption("Cut");
    small->SetButtonSizeState(S::bsLabel);
    small->SetParent(bar);
    r.Page(0)->AddZuzAdirAdo(bar);
    bar->SetCaptionHeight(16);
    bar->SetBounds(3, 3, 300, 90);
    int w = 10, h = 10;
    large->OnSetButtonSize(large, w, h);
    EXPECT_EQ(h, bar->Height() - 16 - 5);
    EXPECT_EQ(w, 10);
    h = 10;
    small->OnSetButtonSize(small, w, h);
    EXPECT_EQ(h, 10);
    // A button joining the group later takes the height as well.
    auto* later = new TDizGlowButton(&r.form);
    later->SetParent(bar);
    ASSERT_TRUE(later->OnSetButtonSize);
    later->OnSetButtonSize(later, w, h);
    EXPECT_EQ(h, bar->Height() - 16 - 5);
    h = 10;
    delete bar;
    h = 10;
    large->OnSetButtonSize(large, w, h); // the toolbar is gone: nothing changes, nothing breaks
    EXPECT_EQ(h, 10);
}
