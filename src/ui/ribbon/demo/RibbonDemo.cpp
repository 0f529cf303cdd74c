// The ribbon's drawings in one window: every primitive and face the ribbon controls paint with,
// until the ribbon form itself is built. Not part of the program; started by hand.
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
        SetBounds(100, 100, 1040, 260);
        auto* primitives = new TSampleRow(this, RibbonPrimitiveSamples());
        primitives->SetParent(this);
        primitives->SetBounds(0, 0, 1040, 110);
        auto* faces = new TSampleRow(this, RibbonFaceSamples());
        faces->SetParent(this);
        faces->SetBounds(0, 110, 1040, 110);
    }
};

} // namespace

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.Initialize();
    app.Title = "Ribbon demo";
    TRibbonDemoForm* form = nullptr;
    app.CreateForm(form);
    return app.Run();
}
