// The program's end around the firmware window alone, made as the program makes it: a main window,
// the firmware window, the message loop, SIGTERM closing the main window. The tests start it, end it
// and watch what it shows and leaves.
//
//   firmware_program idle|tool|tool-stop|tool-close [gate]
//   firmware_program upload <serial port>
//
// Prints "READY <pid>"; with a gate, waits until that file exists before the windows are made (so
// that several instances start together); then, once SIGTERM ends it properly, "FOLDER <private
// folder>". "tool" starts the hardware
// path with a USBasp listed and the question answered Yes. "NOTICE" is printed once the program's
// end shows its wait notice; "tool-stop" then presses the notice's stop button, "tool-close" closes
// the notice. "upload" uploads the ATmega1284P image over the serial port in service mode and prints
// "STATUS <last step>" once the upload has ended (the hardware path's question is answered No).
#include "firmware/QxBootLoad.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"
#include "ui/controls/DizGlassButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

using namespace plat;

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The shown wait notice's window, or none.
QWidget* notice()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (const QLabel* label : top->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == FirmwareWindowTexts::WaitNoticeText)
                return top;
    }
    return nullptr;
}

// Answers the notice as a person would: the stop button, or the window's close.
void answerNotice(QWidget* shown, const std::string& mode)
{
    if (mode == "tool-close") {
        shown->close();
        return;
    }
    if (mode != "tool-stop")
        return;
    for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
        if (button->text() == FirmwareWindowTexts::StopToolText)
            button->click();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "idle";
    const std::string gate = argc > 2 && mode != "upload" ? argv[2] : "";
    const std::string port = argc > 2 && mode == "upload" ? argv[2] : "";
    say("READY " + std::to_string(getpid()));
    for (int i = 0; !gate.empty() && !std::filesystem::exists(gate) && i < 3000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto app = std::make_unique<TApplication>(argc, argv);
    app->Title = "Tessaly";
    const int answer = mode == "upload" ? IDNO : IDYES;
    SetMessageBoxHandler([answer](const std::string&, const std::string&, int) { return answer; });
    SetInputQueryHandler([](const std::string&, const std::string&, std::string& value) {
        value = "VelvetOrchid";
        return true;
    });
    TForm* main = nullptr;
    app->CreateForm(main);
    app->CreateForm(frmFirmwareUpload);
    // Said once the message loop runs, when SIGTERM closes the main window.
    QTimer::singleShot(0, [] { say("FOLDER " + frmFirmwareUpload->HardwarePath().avrdude_path); });
    if (mode.rfind("tool", 0) == 0) {
        frmFirmwareUpload->ProgrammerList->Add("BRV-USBASP");
        frmFirmwareUpload->RemoveProgrammer("no such programmer"); // shows the list
        QTimer::singleShot(0, [] { frmFirmwareUpload->ProgramBootloaderHW(); });
    }
    bool started = false;
    if (mode == "upload") {
        QTimer::singleShot(0, [&] {
            TfrmFirmwareUpload* fw = frmFirmwareUpload;
            fw->Image1MouseDown(TMouseButton::mbRight, ssCtrl | ssRight, 5, 5); // the service mode
            fw->cbComPort->SetText(port);
            fw->btnUploadClick();
            started = true;
        });
    }
    QTimer watch;
    bool told = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TfrmFirmwareUpload* fw = frmFirmwareUpload;
        if (started && fw && !fw->QxBootload1->Busy() && fw->btnUpload->Enabled()) {
            started = false;
            say("STATUS " + fw->lbUploadStat1->Caption());
        }
        if (QWidget* shown = told ? nullptr : notice()) {
            told = true;
            say("NOTICE");
            answerNotice(shown, mode);
        }
    });
    watch.start(10);
    const int status = app->Run();
    app.reset(); // the forms go here, as at the end of the program's main, while the watch runs on
    return status;
}
