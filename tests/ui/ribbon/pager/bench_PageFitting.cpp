// Re-fitting a ribbon page of 8 toolbars with 5 glow buttons each (shrinking and growing the
// buttons' size states) per step of a width sweep from 1400 down to 300 and back, against a
// QHBoxLayout placing 40 QToolButtons of the same captions through the same widths, in the same
// run. Registered interleaved, three times each; compare the best of each. The fitting engine's
// decisions alone, over groups that are only numbers, run through the same sweep beside them.
#include "ui/ribbon/pager/PageFittingEngine.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/Form.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The counts multiply to the 40 buttons that the layout benchmark also creates. The step has to
// divide 1400 - 300 evenly, or the way down and the way back would visit different widths.
constexpr int kBars = 8;
constexpr int kButtons = 5;
constexpr int kStep = 25;

const char* const kCaptions[kButtons] = { "Paste", "Cut", "Copy", "Format", "Painter" };

// 1100 / 25 + 1 gives 45 widths each way, 90 in all. 300 appears twice in a row at the turn, and
// 1400 ends one sweep and begins the next, so those steps leave the width unchanged.
std::vector<int> Sweep()
{
    std::vector<int> widths;
    for (int w = 1400; w >= 300; w -= kStep)
        widths.push_back(w);
    for (int w = 300; w <= 1400; w += kStep)
        widths.push_back(w);
    return widths;
}

void BM_PageFitSweep(benchmark::State& state)
{
    plat::TForm form(nullptr);
    auto* pager = new TZuzAdirAdoPager(&form);
    pager->SetParent(&form);
    // Without alignment the pager keeps the widths the loop gives it instead of following the
    // form.
    pager->SetAlign(plat::TAlign::alNone);
    pager->SetBounds(0, 0, 1400, 149);
    pager->Loaded();
    pager->AddDizPage("Home");
    TDizPage* page = pager->GetDizPages(0);
    pager->SetActivePageIndex(0);
    for (int t = 0; t < kBars; ++t) {
        auto* bar = new TZuzAdirAdo(&form);
        page->AddZuzAdirAdo(bar);
        bar->MarkPropertiesLoaded();
        for (const char* caption : kCaptions) {
            auto* b = new TDizGlowButton(&form);
            b->SetCaption(caption);
            b->SetParent(bar);
            b->SetAutoSize(true);
        }
    }
    // The first arrangement happens before the timed loop, so building the page is not measured.
    page->ArrangeToolBars();
    const std::vector<int> widths = Sweep();
    long long rights = 0;
    for (auto _ : state)
        for (int w : widths) {
            // Setting the pager's bounds is the only trigger in the loop; the re-fit has to follow
            // from it before the last bar is read.
            pager->SetBounds(0, 0, w, 149);
            // The last bar's right edge depends on the bars before it. Summing it uses the result
            // of every step, and DoNotOptimize keeps the sum alive.
            const TDizCustomToolBar* last = page->ZuzAdirAdos(kBars - 1);
            rights += last->Left() + last->Width();
        }
    benchmark::DoNotOptimize(rights);
    // One item is one width, so the reported rate is in steps and can be compared across the three
    // benchmarks.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

// Groups as ladders of widths, each step's width what the real page's groups free per step, the
// steps applied as the page applies them; no widgets.
class LadderGroups : public pagefit::TGroups {
public:
    LadderGroups()
    {
        for (int t = 0; t < kBars; ++t)
            groups.push_back({ t, 0, widths[0] });
        pagefit::Arrange(groups, 0, false);
    }
    // The direction of the run follows from comparing the new width with the previous one; an
    // equal width runs nothing, as at the repeated 300.
    void Resize(int W)
    {
        const int old = width;
        width = W;
        if (W != old)
            pagefit::Run(W < old ? pagefit::TRun::Shrink : pagefit::TRun::Expand, *this, 16 * kBars + 16);
    }
    int Right() const { return groups.back().Left + groups.back().Width; }

    // Apply changes widths but not positions, so the groups are arranged again here before the
    // engine gets its copy.
    void Collect(pagefit::TPage& P) override
    {
        pagefit::Arrange(groups, 0, false);
        P.Width = width;
        P.Groups = groups;
    }
    // Tells what the next step would yield without taking it. From step 0, shrinking offers 236 -
    // 178 = 58 and the Label state; growing back from step 1 offers the same 58 and Large. At
    // either end of the ladder the empty probe is returned.
    pagefit::TProbe Probe(int Group, bool Shrink) override
    {
        const size_t k = step[static_cast<size_t>(Group)];
        if (Shrink)
            return k + 1 < std::size(widths) ? pagefit::TProbe { widths[k] - widths[k + 1], states[k + 1] }
                                             : pagefit::TProbe {};
        return k > 0 ? pagefit::TProbe { widths[k - 1] - widths[k], states[k - 1] } : pagefit::TProbe {};
    }
    // A compact group is 45 wide and reopens at the narrowest step, so it needs 100 - 45 = 55
    // more. The 45 must match the width set in Apply.
    int ExpandNeed(int) override { return widths[std::size(widths) - 1] - 45; }
    // Returns the width gained or freed for Shrink and Grow, 1 for Compact and Expand, and 0 for
    // no action. The step index moves without a bounds check, so Shrink and Grow may be applied
    // only where Probe offered a step.
    int Apply(const pagefit::TPage&, const pagefit::TStep& S) override
    {
        pagefit::TGroup& g = groups[static_cast<size_t>(S.Group)];
        size_t& k = step[static_cast<size_t>(S.Group)];
        const int before = g.Width;
        switch (S.Action) {
        case pagefit::TAction::Shrink:
            g.Width = widths[++k];
            return before - g.Width;
        case pagefit::TAction::Grow:
            g.Width = widths[--k];
            return g.Width - before;
        case pagefit::TAction::Compact:
            g.Compact = true;
            g.Width = 45;
            return 1;
        case pagefit::TAction::Expand:
            g.Compact = false;
            // Reopening starts at the narrowest step, whatever step the group had before, in line
            // with ExpandNeed; later Grow steps widen it from there.
            k = std::size(widths) - 1;
            g.Width = widths[k];
            return 1;
        case pagefit::TAction::None:
            break;
        }
        return 0;
    }

private:
    // Both tables are indexed by the same step and must stay equally long, with widths falling.
    // Fully shrunk, eight groups take 800, and all compact 8 * 45 = 360, so the sweep down to 300
    // reaches the end of what can be freed.
    static constexpr int widths[] = { 236, 178, 152, 126, 100 };
    static constexpr pagefit::TButtons states[] = { pagefit::TButtons::Large, pagefit::TButtons::Label,
        pagefit::TButtons::Label, pagefit::TButtons::Glyph, pagefit::TButtons::Glyph };
    std::vector<pagefit::TGroup> groups;
    size_t step[kBars] = {};
    int width = 1400;
};

void BM_PageFitEngineSweep(benchmark::State& state)
{
    // One object serves all iterations, so each sweep after the first starts from the state the
    // previous one left.
    LadderGroups groups;
    const std::vector<int> widths = Sweep();
    long long rights = 0;
    for (auto _ : state)
        for (int w : widths) {
            groups.Resize(w);
            rights += groups.Right();
        }
    benchmark::DoNotOptimize(rights);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

void BM_QHBoxLayoutSweep(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    std::vector<QToolButton*> buttons;
    for (int t = 0; t < kBars; ++t)
        for (const char* caption : kCaptions) {
            auto* b = new QToolButton(&window);
            b->setText(caption);
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            layout->addWidget(b);
            buttons.push_back(b);
        }
    window.resize(1400, 149);
    window.show();
    const std::vector<int> widths = Sweep();
    long long rights = 0;
    for (auto _ : state)
        for (int w : widths) {
            // Calling the layout directly places the buttons within the call, with no wait for a
            // resize event, so the geometry read next belongs to this width.
            layout->setGeometry(QRect(0, 0, w, 149));
            rights += buttons.back()->geometry().right();
        }
    benchmark::DoNotOptimize(rights);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(widths.size()));
}

} // namespace

// Each round holds all three benchmarks, so slow drift of the machine touches them alike. A new
// benchmark belongs in every round.
BENCHMARK(BM_PageFitSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFitEngineSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QHBoxLayoutSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFitSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFitEngineSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QHBoxLayoutSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFitSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFitEngineSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QHBoxLayoutSweep)->Unit(benchmark::kMicrosecond);
