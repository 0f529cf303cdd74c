#pragma once
// A ribbon form holding a loaded pager with three pages, and presses at a point of a form.

#include "ui/ribbon/form/ZuzAdirAdoForm.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include <QTest>
#include <QWidget>

namespace formtest {

// Loads a pager with three pages onto Form at (100, 100, Width, Height).
inline TZuzAdirAdoPager* LoadRibbon(TZuzAdirAdoForm& Form, int Width, int Height)
{
    Form.SetBounds(100, 100, Width, Height);
    Form.BeginLoading();
    auto* pager = new TZuzAdirAdoPager(&Form);
    pager->SetName("Pager");
    pager->SetParent(&Form);
    pager->SetAlign(plat::TAlign::alTop);
    pager->SetHeight(149);
    for (const char* caption : { "Home", "View", "Help" }) {
        auto* page = new TDizPage(&Form);
        page->SetCaption(caption);
        pager->AddDizPage(page);
    }
    Form.EndLoading();
    pager->SetActivePageIndex(0);
    return pager;
}

struct RibbonForm {
    explicit RibbonForm(int Width = 400, int Height = 300,
        TZuzAdirAdoForm::TCreation How = TZuzAdirAdoForm::TCreation::Create)
        : form(nullptr, How)
        , pager(LoadRibbon(form, Width, Height))
    {
    }
    TDizPage* Page(int i) const { return pager->GetDizPages(i); }

    TZuzAdirAdoForm form;
    TZuzAdirAdoPager* pager;
};

// A press and release at (X, Y) of the form's window, delivered through the window to the widget
// under the point.
inline void PressAt(plat::TForm& Form, int X, int Y)
{
    QTest::mousePress(Form.Widget(), Qt::LeftButton, {}, QPoint(X, Y));
    QTest::mouseRelease(Form.Widget(), Qt::LeftButton, {}, QPoint(X, Y));
}

} // namespace formtest
