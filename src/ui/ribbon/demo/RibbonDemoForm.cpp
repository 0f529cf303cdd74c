#include "ui/ribbon/demo/RibbonDemoForm.h"

#include "ui/ribbon/CustomToolBar.h"
#include "ui/ribbon/PagerFormSide.h"
#include "ui/ribbon/RibbonPage.h"
#include "ui/ribbon/RibbonPager.h"
#include "ui/ribbon/demo/RibbonSamples.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/CustomControl.h"

#include <algorithm>

namespace {

// One row of samples side by side.
class TSampleRow : public plat::TCustomControl {
public:
    TSampleRow(plat::TComponent* AOwner, std::vector<TRibbonSample> Samples)
        : plat::TCustomControl(AOwner)
        , FSamples(std::move(Samples))
    {
    }

protected:
    void Paint() override
    {
        plat::TCanvas& c = *Canvas();
        c.Brush()->SetColor(0xF0F0F0);
        c.FillRect({ 0, 0, Width(), Height() });
        int x = 8;
        for (const TRibbonSample& s : FSamples) {
            plat::TBitmap picture;
            picture.SetSize(s.Width, s.Height);
            s.Paint(*picture.Canvas());
            c.Draw(x, 8, &picture);
            c.Brush()->SetStyle(plat::TBrushStyle::bsClear);
            c.TextOut(x, s.Height + 12, s.Label);
            c.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
            x += std::max(s.Width, 70) + 10;
        }
    }

private:
    std::vector<TRibbonSample> FSamples;
};

} // namespace

TRibbonDemoForm::TRibbonDemoForm(plat::TComponent* AOwner)
    : TZuzAdirAdoForm(AOwner)
{
    SetCaption("Ribbon demo");
    SetBounds(100, 100, 900, 500);
    BeginLoading();
    FPager = new TZuzAdirAdoPager(this);
    FPager->SetName("Ribbon");
    FPager->SetParent(this);
    FPager->SetAlign(plat::TAlign::alTop);
    FPager->SetHeight(149);
    FPager->Caption().SetCaption("Ribbon demo");
    FPager->FormSide().SetShowExpandCollapsButton(true);
    AddPage("Home", { { "Clipboard", 3 }, { "Font", 3 }, { "Paragraph", 2 }, { "Editing", 2 } });
    AddPage("Insert", { { "Pages", 2 }, { "Tables", 1 }, { "Pictures", 3 } });
    AddPage("View", { { "Views", 3 }, { "Zoom", 2 }, { "Window", 3 } });
    AddDrawingsPage();
    EndLoading();
    FPager->SetActivePageIndex(0);
}

void TRibbonDemoForm::AddPage(
    const std::string& Caption, const std::vector<std::pair<std::string, int>>& Groups)
{
    auto* page = new TDizPage(this);
    page->SetCaption(Caption);
    FPager->AddDizPage(page);
    for (const auto& [name, buttons] : Groups) {
        auto* bar = new TZuzAdirAdo(this);
        bar->SetName(Caption + name);
        bar->SetToolBarCaption(name);
        page->AddZuzAdirAdo(bar);
        for (int k = 0; k < buttons; ++k) {
            auto* b = new TDizGlowButton(this);
            b->SetCaption(name + " " + std::to_string(k + 1));
            b->SetParent(bar);
            b->SetAutoSize(true);
        }
    }
}

void TRibbonDemoForm::AddDrawingsPage()
{
    auto* page = new TDizPage(this);
    page->SetCaption("Drawings");
    FPager->AddDizPage(page);
    // The samples stand below the ribbon, on the form, shown with this page only.
    auto* primitives = new TSampleRow(this, RibbonPrimitiveSamples());
    primitives->SetParent(this);
    primitives->SetAlign(plat::TAlign::alTop);
    primitives->SetHeight(110);
    auto* faces = new TSampleRow(this, RibbonFaceSamples());
    faces->SetParent(this);
    faces->SetAlign(plat::TAlign::alTop);
    faces->SetHeight(110);
    FPager->OnChange = [this, page, primitives, faces](plat::TObject*) {
        const bool shown = FPager->ActivePage() == page;
        primitives->SetVisible(shown);
        faces->SetVisible(shown);
    };
    primitives->SetVisible(false);
    faces->SetVisible(false);
}
