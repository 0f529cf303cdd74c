#pragma once
// A ribbon pager on a form, loaded, with pages whose tab captions measure as the number they
// carry ("T42" is 42 pixels of tab content whatever the font), so that tab layouts are exact.

#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "platform/forms/Form.h"

#include <string>
#include <vector>

namespace pagertest {

// Content width of a caption "T<n>" or "G<n>": n; anything else 10 pixels per character.
inline int FakeContentWidth(const std::string& Caption)
{
    if (Caption.size() > 1 && (Caption[0] == 'T' || Caption[0] == 'G'))
        return std::stoi(Caption.substr(1));
    return static_cast<int>(Caption.size()) * 10;
}

// The text width that makes a tab's measured content exactly FakeContentWidth: the measure adds
// a font-dependent pad that is taken off again here. Group captions measure as their number.
inline int FakeTextWidth(const std::string& Caption, const plat::TFont& Font)
{
    if (!Caption.empty() && Caption[0] == 'G')
        return FakeContentWidth(Caption);
    const int pad = Font.Size() < 7 ? 2 : Font.Size() - 5;
    return FakeContentWidth(Caption) - pad;
}

struct Ribbon {
    // Width is the pager's; with StartMargin 0 and no help button in the tab row the tab strip is
    // Width - 8 wide (border 4 each side).
    explicit Ribbon(int Width = 600)
    {
        form.SetBounds(0, 0, Width, 300);
        pager = new TZuzAdirAdoPager(&form);
        pager->SetName("Pager");
        pager->TabTextWidth = &FakeTextWidth;
        pager->SetParent(&form);
        pager->SetAlign(plat::TAlign::alNone);
        pager->SetBounds(0, 0, Width, 149);
        pager->TabSettings().SetStartMargin(0);
        FormSideOf(*pager).SetShowHelpButton(false);
        pager->Loaded();
    }
    TDizPage* Add(const std::string& Caption)
    {
        auto* page = new TDizPage(&form);
        page->SetCaption(Caption);
        pager->AddDizPage(page);
        return page;
    }
    void AddAll(const std::vector<std::string>& Captions)
    {
        for (const auto& c : Captions)
            Add(c);
    }
    TDizPage* Page(int i) const { return pager->GetDizPages(i); }
    int StripWidth() const
    {
        const plat::TRect r = pager->GetTabsRect();
        return r.Right - r.Left;
    }
    std::vector<int> ClientWidths() const
    {
        std::vector<int> w;
        for (int i = 0; i < pager->DizPageCount(); ++i)
            w.push_back(Page(i)->TabClientWidth());
        return w;
    }
    // The pager's width for a tab strip of Strip pixels.
    void SetStrip(int Strip) { pager->SetBounds(0, 0, Strip + 8, pager->Height()); }

    plat::TForm form { nullptr };
    TZuzAdirAdoPager* pager;
};

} // namespace pagertest
