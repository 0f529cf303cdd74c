// The UI library's demo program: every part of the library on one ribbon form (see
// RibbonDemoForm.h). Not part of the program; started by hand. Its layout is kept in
// $XDG_CONFIG_HOME/tessaly/ribbon-demo (~/.config when unset); "--fresh" starts from the default
// layout and saves nothing, "--tones" starts in the first colour-tones look without saving it as
// the user's look.
#include "ui/ribbon/demo/RibbonDemoForm.h"

#include "platform/forms/Application.h"
#include "platform/win/FileUtils.h"

#include <cstring>

namespace {

TRibbonDemoOptions& MainOptions()
{
    static TRibbonDemoOptions options;
    return options;
}

// The demo form as the application's main form, with the options of the command line.
class TMainForm : public TRibbonDemoForm {
public:
    explicit TMainForm(plat::TComponent* AOwner)
        : TRibbonDemoForm(AOwner, MainOptions())
    {
    }
};

} // namespace

int main(int argc, char** argv)
{
    plat::TApplication app(argc, argv);
    app.Initialize();
    app.Title = "Ribbon demo";
    bool fresh = false, tones = false;
    for (int i = 1; i < argc; ++i) {
        fresh = fresh || std::strcmp(argv[i], "--fresh") == 0;
        tones = tones || std::strcmp(argv[i], "--tones") == 0;
    }
    if (!fresh)
        MainOptions().SettingsFolder = plat::UserConfigFolder() + "/tessaly/ribbon-demo";
    if (tones)
        MainOptions().StartLook = TRibbonDemoForm::LookCount() - 2;
    TMainForm* form = nullptr;
    app.CreateForm(form);
    return app.Run();
}
