// The program side of the settings-store restart tests: one run saves, the next one restores.
//   formsr_tool save LEFT TOP WIDTH HEIGHT MAXIMIZED IP   shows Form1, places it, stores IP and
//                                                         closes the program
//   formsr_tool show                                      shows Form1 and prints
//                                                         "STATE LEFT TOP WIDTH HEIGHT IP PORT"
#include "components/device/QxFormSR.h"

#include "platform/forms/Application.h"

#include <cstdio>
#include <string>

using namespace plat;

class Form1 : public TForm {
public:
    explicit Form1(TComponent* AOwner)
        : TForm(AOwner)
    {
        BeginLoading();
        SetName("Form1");
        SetBounds(0, 0, 400, 300);
        QxFormSR1 = new TQxFormSR(this);
        QxFormSR1->SetName("QxFormSR1");
        EndLoading();
    }
    TQxFormSR* QxFormSR1 = nullptr;
};

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string command = argc > 1 ? argv[1] : "";
    TApplication app(argc, argv);
    Form1* form = nullptr;
    app.CreateForm(form);
    form->Show();
    if (command == "save" && argc == 8) {
        form->SetBounds(std::stoi(argv[2]), std::stoi(argv[3]), std::stoi(argv[4]), std::stoi(argv[5]));
        if (std::string(argv[6]) == "1")
            form->SetWindowState(TWindowState::wsMaximized);
        if (!form->QxFormSR1->SaveRegINI("ip_addr", std::string(argv[7]))
            || !form->QxFormSR1->SaveRegINI("port", 8899))
            return 1;
        form->Close(); // the main form: the program ends, the form goes with the application
        return 0;
    }
    if (command == "show") {
        std::printf("%d %d %d %d %d %s %d\n", static_cast<int>(form->WindowState()), form->Left(),
            form->Top(), form->Width(), form->Height(), form->QxFormSR1->ReadRegINI("ip_addr", "").c_str(),
            form->QxFormSR1->ReadRegINI("port", 0));
        return 0;
    }
    return 2;
}
