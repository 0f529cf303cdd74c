// The ribbon's gradient faces (the pager with its tabs and page, a toolbar with buttons, a checked
// glow button on it) show, inside their form, the faces they paint alone: at the form's origin and
// at places where the form's painter carries the control's offset, rendered into the RGB32 of a
// window's backing store again and again.
#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "FaceInAForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plat;

namespace {

TControl* Pager(TForm& form)
{
    auto* pager = new TZuzAdirAdoPager(&form);
    pager->SetParent(&form);
    pager->SetAlign(TAlign::alNone);
    pager->SetBounds(0, 0, 420, 149);
    pager->Loaded();
    pager->Caption().SetCaption("Report - Tessaly");
    for (const char* caption : { "Home", "Insert", "Design" })
        pager->AddDizPage(caption);
    pager->SetActivePageIndex(0);
    auto* bar = new TZuzAdirAdo(&form);
    bar->SetParent(pager->GetDizPages(0));
    for (int b = 0; b < 3; ++b) {
        auto* button = new TZuzAdirAdoButton(&form);
        button->SetCaption("Btn");
        button->SetParent(bar);
    }
    pager->SetHotPageIndex(2);
    return pager;
}

TControl* ToolBar(TForm& form)
{
    auto* bar = new TZuzAdirAdo(&form);
    bar->SetParent(&form);
    bar->SetAlign(TAlign::alNone);
    for (int b = 0; b < 3; ++b) {
        auto* button = new TZuzAdirAdoButton(&form);
        button->SetCaption("Btn");
        button->SetParent(bar);
    }
    auto* checked = new TDizGlowButton(&form);
    checked->SetCaption("Down");
    checked->Style = TDizButtonStyle::bsCheck;
    checked->SetParent(bar);
    checked->SetDown(true);
    bar->SetBounds(0, 0, bar->Width(), bar->Height());
    return bar;
}

const facetest::Face kFaces[] = {
    { "Pager", Pager },
    { "ToolBar", ToolBar },
};

class RibbonFacesInAForm : public ::testing::TestWithParam<facetest::Case> { };

TEST_P(RibbonFacesInAForm, ShowTheFaceTheControlPaintsAlone)
{
    facetest::ExpectTheFaceItPaintsAlone(GetParam(), 480, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RibbonFacesInAForm, ::testing::ValuesIn(facetest::Cases(kFaces)), facetest::CaseName);

} // namespace
