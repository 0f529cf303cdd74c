#include "platform/forms/Application.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/CursorShape.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

namespace plat {

TApplication* Application = nullptr;

namespace {
int gNoArgc = 1;
char gNoName[] = "tessaly";
char* gNoArgv[] = {gNoName, nullptr};
} // namespace

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr)
{
    if (!QApplication::instance())
        FOwnedApp = std::make_unique<QApplication>(argc, argv);
    Application = this;
}

TApplication::TApplication() : TApplication(gNoArgc, gNoArgv) {}

TApplication::~TApplication()
{
    // Forms go while the GUI library is still up; each sees its BeforeDestruction (OnDestroy).
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::RegisterForm(TForm* form)
{
    form->AfterConstruction();
    if (!FMainForm)
        FMainForm = form;
}

int TApplication::Run()
{
    if (FMainForm)
        FMainForm->Show();
    if (FTerminated)
        return 0;
    return QApplication::exec();
}

void TApplication::Terminate()
{
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages()
{
    plat::ProcessMessages();
}

void TApplication::HandleException(const std::exception& e)
{
    if (OnException)
        OnException(e);
    else
        ShowException(e.what());
}

void TApplication::ShowException(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    MessageBox(message, Title.empty() ? "tessaly" : Title, MB_OK | MB_ICONERROR);
}

std::string TApplication::ExeName() const
{
    return QCoreApplication::applicationFilePath().toStdString();
}

void ProcessMessages()
{
    if (!QCoreApplication::instance())
        return;
    CheckSynchronize();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    CheckSynchronize();
}

void HandleHookException(const std::function<void()>& block)
{
    try {
        block();
    } catch (const std::exception& e) {
        if (Application)
            Application->HandleException(e);
        else
            std::fprintf(stderr, "%s\n", e.what());
    }
}

int TScreen::Width() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

void TScreen::SetCursor(TCursor value)
{
    if (value == FCursor)
        return;
    if (FCursor != crDefault)
        QApplication::restoreOverrideCursor();
    FCursor = value;
    if (value != crDefault) {
        QApplication::setOverrideCursor(QCursor(CursorShape(value)));
    }
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

} // namespace plat
