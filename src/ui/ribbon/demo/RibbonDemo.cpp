// The ribbon's drawings in one window: every primitive and face the ribbon controls paint with,
// until the ribbon form itself is built, below a docked toolbar too short for its buttons, whose
// option drop-down lists the rest and opens the customizer. Not part of the program; started by
// hand.
#include "ui/menus_styles/Customizer.h"
#include "ui/menus_styles/CustomizerForm.h"
#include "ui/ribbon/DockPanel.h"
#include "ui/ribbon/ZuzAdirAdo.h"
#include "ui/ribbon/demo/RibbonSamples.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/Application.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"

#include <algorithm>

using namespace plat;

namespace {

// One row of samples side by side, each on white.
class TSampleRow : public TCustomControl {
public:
    TSampleRow(TComponent* AOwner, std::vector<TRibbonSample> Samples)
        : TCustomControl(AOwner)
        , FSamples(std::move(Samples))
    {
    }

protected:
    void Paint() override
    {
        TCanvas& c = *Canvas();
        c.Brush()->SetColor(0xF0F0F0);
        c.FillRect({ 0, 0, Width(), Height() });
        int x = 8;
        for (const TRibbonSample& s : FSamples) {
            TBitmap picture;
            picture.SetSize(s.Width, s.Height);
            s.Paint(*picture.Canvas());
            c.Draw(x, 8, &picture);
            c.Brush()->SetStyle(TBrushStyle::bsClear);
            c.TextOut(x, s.Height + 12, s.Label);
            c.Brush()->SetStyle(TBrushStyle::bsSolid);
            x += std::max(s.Width, 70) + 10;
        }
    }

private:
    std::vector<TRibbonSample> FSamples;
};

class TRibbonDemoForm : public TForm {
public:
    explicit TRibbonDemoForm(TComponent* AOwner)
        : TForm(AOwner)
    {
        SetCaption("Ribbon drawings");
        SetBounds(100, 100, 1040, 300);
        AddToolBar();
        auto* primitives = new TSampleRow(this, RibbonPrimitiveSamples());
        primitives->SetParent(this);
        primitives->SetBounds(0, 40, 1040, 110);
        auto* faces = new TSampleRow(this, RibbonFaceSamples());
        faces->SetParent(this);
        faces->SetBounds(0, 150, 1040, 110);
    }

private:
    void AddToolBar()
    {
        auto* panel = new TDizDockPanel(this);
        panel->SetDockAlign(TDockAlign::daTop);
        panel->SetParent(this);
        auto* bar = new TZuzAdirAdo(this);
        bar->SetName("Standard");
        bar->SetToolBarCaption("Standard");
        bar->SetAutoOptionMenu(true);
        for (const char* caption :
            { "New", "Open", "Save", "Print", "Cut", "Copy", "Paste", "Undo", "Redo" }) {
            auto* b = new TZuzAdirAdoButton(this);
            b->SetCaption(caption);
            b->SetShowCaption(true);
            b->SetBounds(10000, 2, b->Width(), b->Height());
            b->SetParent(bar);
        }
        auto* customizer = new TZuzAdirAdoCustomizer(this);
        customizer->SetEnablePersistence(false);
        customizer->SetZuzAdirAdo(bar);
        bar->SetParent(panel);
        bar->SetWidth(200);
    }
};

} // namespace

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.Initialize();
    app.Title = "Ribbon demo";
    InstallCustomizerDialogs();
    TRibbonDemoForm* form = nullptr;
    app.CreateForm(form);
    return app.Run();
}
