#pragma once
// A ribbon toolbar fixed on a form, and a button that counts its re-sizes and repaint requests.

#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/canvas/ImageList.h"
#include "platform/forms/Form.h"

#include <memory>
#include <string>
#include <vector>

namespace toolbartest {

class ProbeButton : public TZuzAdirAdoButton {
public:
    using TDizCustomToolBarButton::Click;
    using TZuzAdirAdoButton::TZuzAdirAdoButton;
    void AdjustSize() override
    {
        ++adjusts;
        TZuzAdirAdoButton::AdjustSize();
    }
    void Invalidate() override
    {
        ++repaints;
        TZuzAdirAdoButton::Invalidate();
    }
    void Reset() { adjusts = repaints = 0; }
    int adjusts = 0;
    int repaints = 0;
};

// The toolbar's protected loading step and layout passes, reachable from tests.
class OpenToolBar : public TZuzAdirAdo {
public:
    using TZuzAdirAdo::ArrangeControls;
    using TZuzAdirAdo::Loaded;
    using TZuzAdirAdo::TZuzAdirAdo;
    using TZuzAdirAdo::UpdateOverflow;
};

struct Bar {
    Bar()
    {
        form.SetBounds(0, 0, 640, 200);
        bar = new OpenToolBar(&form);
        bar->SetName("Bar");
        bar->SetParent(&form);
    }
    ProbeButton* AddButton(int left = 0, int top = 0)
    {
        auto* b = new ProbeButton(&form);
        b->SetBounds(left, top, b->Width(), b->Height());
        b->SetParent(bar);
        return b;
    }

    plat::TForm form { nullptr };
    OpenToolBar* bar;
};

// A button that measures 23 x 22, turned to 22 x 23 on a left or right toolbar.
class SizedButton : public TZuzAdirAdoButton {
public:
    using TZuzAdirAdoButton::TZuzAdirAdoButton;
    void AdjustSize() override
    {
        const bool horizontal = IsHorizontalLayout(Position(), CanRotate());
        SetBounds(Left(), Top(), horizontal ? 23 : 22, horizontal ? 22 : 23);
    }
};

// A toolbar in its first state, docked without a dock panel, holding the controls of Pattern in
// order: 'b' a button (23 x 22), '|' a separator (10 wide).
struct DockedBar {
    explicit DockedBar(const std::string& Pattern)
    {
        bar = new OpenToolBar(&form);
        for (char kind : Pattern) {
            plat::TControl* c = kind == '|' ? static_cast<plat::TControl*>(new TZuzAdirAdoSeparator(&form))
                                            : new SizedButton(&form);
            // Past the others, as a form's controls stand when they are read: a separator that
            // came first along the toolbar would be hidden for having no control before it.
            c->SetBounds(1000 + 30 * static_cast<int>(controls.size()), 2, c->Width(), c->Height());
            c->SetParent(bar);
            controls.push_back(c);
        }
    }
    // The hidden controls in hiding order, as indexes into controls.
    std::vector<int> HiddenIndexes() const
    {
        std::vector<int> out;
        for (int i = 0; i < bar->LUHidedControls().Count(); ++i)
            for (size_t k = 0; k < controls.size(); ++k)
                if (controls[k] == bar->LUHidedControls()[i])
                    out.push_back(static_cast<int>(k));
        return out;
    }

    plat::TForm form { nullptr };
    OpenToolBar* bar;
    std::vector<plat::TControl*> controls;
};

// An image list of Size x Size pictures.
inline std::unique_ptr<plat::TCustomImageList> Images(int Size, plat::TComponent* Owner = nullptr)
{
    auto list = std::make_unique<plat::TCustomImageList>(Owner);
    list->SetSize(Size, Size);
    return list;
}

} // namespace toolbartest
