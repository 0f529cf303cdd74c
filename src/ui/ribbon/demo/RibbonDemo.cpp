// The ribbon in a window of its own: the demo's ribbon form with its pages, caption buttons and
// the drawings of the ribbon's painters on its last page. Not part of the program; started by hand.
// "--tones" starts it in the flat colour-tones look.
#include "ui/ribbon/demo/RibbonDemoForm.h"

#include "platform/forms/Application.h"

#include <cstring>

int main(int argc, char** argv)
{
    plat::TApplication app(argc, argv);
    app.Initialize();
    app.Title = "Ribbon demo";
    TRibbonDemoForm* form = nullptr;
    app.CreateForm(form);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--tones") == 0) {
            TColorTones tones;
            ClearColorTones(tones);
            tones.Background = { 0xF3F3F3, 0xD0D0D0, 0x444444 };
            tones.Foreground = { 0xFFFFFF, 0xC8C8C8, 0x222222 };
            tones.Selected = { 0xD77800, 0xD77800, 0xFFFFFF };
            tones.Hover = { 0xF7E6CC, 0xE8C48A, 0x222222 };
            tones.Disabled = { 0xF3F3F3, 0xD0D0D0, 0xA0A0A0 };
            form->SetColorTones(tones);
        }
    return app.Run();
}
