// The ribbon's gradient faces (the pager with its tabs and page, a toolbar with buttons, a checked
// glow button on it) show, inside their form, the faces they paint alone: at the form's origin and
// at places where the form's painter carries the control's offset, rendered into the RGB32 of a
// window's backing store again and again.
#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/RibbonPage.h"
#include "ui/ribbon/RibbonPager.h"
#include "ui/ribbon/ZuzAdirAdo.h"

#include "FaceInAForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plat;

namespace {

struct Face {
    std::string name;
    std::function<TControl*(TForm&)> make; // the control on the form, sized, at (0, 0)
};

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

const Face kFaces[] = {
    { "Pager", Pager },
    { "ToolBar", ToolBar },
};

struct Case {
    const Face* face;
    QPoint offset;
};

std::vector<Case> Cases()
{
    std::vector<Case> all;
    for (const Face& f : kFaces)
        for (const QPoint& o : facetest::Offsets())
            all.push_back({ &f, o });
    return all;
}

class RibbonFacesInAForm : public ::testing::TestWithParam<Case> { };

TEST_P(RibbonFacesInAForm, ShowTheFaceTheControlPaintsAlone)
{
    const Case& c = GetParam();
    TForm form(nullptr);
    facetest::PrepareForm(form, 480, 200);
    TControl* control = c.face->make(form);
    control->SetBounds(c.offset.x(), c.offset.y(), control->Width(), control->Height());
    const QImage inForm = facetest::InForm(form, *control);
    const QImage alone = facetest::Alone(*control);
    QPoint where;
    EXPECT_LE(facetest::WorstChannel(inForm, alone, where), 2)
        << "at " << where.x() << "," << where.y() << ": " << std::hex << inForm.pixel(where)
        << " in the form, " << alone.pixel(where) << " alone";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RibbonFacesInAForm, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& p) {
        return p.param.face->name + "_At" + std::to_string(p.param.offset.x()) + "_"
            + std::to_string(p.param.offset.y());
    });

} // namespace
