#pragma once
// The demo's ribbon form: a pager with a Home, an Insert and a View page of ribbon groups, and a
// Drawings page showing every primitive and face the ribbon controls paint with, over an empty
// client area. The ribbon_demo program shows it; the gallery, the window-manager test and the
// resize benchmark build the same form.

#include "ui/ribbon/ZuzAdirAdoForm.h"

#include <string>
#include <utility>
#include <vector>

class TZuzAdirAdoPager;

class TRibbonDemoForm : public TZuzAdirAdoForm {
public:
    explicit TRibbonDemoForm(plat::TComponent* AOwner);
    TZuzAdirAdoPager* Pager() const { return FPager; }

private:
    void AddPage(const std::string& Caption, const std::vector<std::pair<std::string, int>>& Groups);
    void AddDrawingsPage();

    TZuzAdirAdoPager* FPager = nullptr;
};
