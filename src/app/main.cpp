// Program block: creates the windows, then runs the message loop.
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

using namespace plat;

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.Initialize();
    app.MainFormOnTaskBar = true;
    TForm* Form1 = nullptr;
    app.CreateForm(Form1);
    Form1->SetName("Form1");
    Form1->SetCaption("Tessaly");
    Form1->SetBounds(0, 0, 549, 437);
    return app.Run();
}
