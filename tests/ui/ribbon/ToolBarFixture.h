#pragma once
// A ribbon toolbar fixed on a form, and a button that counts its re-sizes and repaint requests.

#include "ui/ribbon/ZuzAdirAdo.h"

#include "platform/canvas/ImageList.h"
#include "platform/forms/Form.h"

#include <memory>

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

// The toolbar's protected loading step and seams, reachable from tests.
class OpenToolBar : public TZuzAdirAdo {
public:
    using TZuzAdirAdo::Loaded;
    using TZuzAdirAdo::TZuzAdirAdo;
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

// An image list of Size x Size pictures.
inline std::unique_ptr<plat::TCustomImageList> Images(int Size, plat::TComponent* Owner = nullptr)
{
    auto list = std::make_unique<plat::TCustomImageList>(Owner);
    list->SetSize(Size, Size);
    return list;
}

} // namespace toolbartest
