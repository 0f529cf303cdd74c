// The program's end around the firmware window alone, made as the program makes it: a main window,
// the firmware window, the message loop, SIGTERM closing the main window. The tests start it, end it
// and watch what it shows and leaves.
//
//   firmware_program idle|tool|tool-stop|tool-close [gate]
//
// Prints "READY <pid>"; with a gate, waits until that file exists before the windows are made (so
// that several instances start together); then, once SIGTERM ends it properly, "FOLDER <private
// folder>". "tool" starts the hardware
// path with a USBasp listed and the question answered Yes. "NOTICE" is printed once the program's
// end shows its wait notice; "tool-stop" then presses the notice's stop button, "tool-close" closes
// the notice.
#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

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
            if (label->isVisible() && label->text() == TfrmFirmwareUpload::WaitNoticeText)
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
    const std::string gate = argc > 2 ? argv[2] : "";
    say("READY " + std::to_string(getpid()));
    for (int i = 0; !gate.empty() && !std::filesystem::exists(gate) && i < 3000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto app = std::make_unique<TApplication>(argc, argv);
    app->Title = "Tessaly";
    SetMessageBoxHandler([](const std::string&, const std::string&, int) { return IDYES; });
    TForm* main = nullptr;
    app->CreateForm(main);
    app->CreateForm(frmFirmwareUpload);
    // Said once the message loop runs, when SIGTERM closes the main window.
    QTimer::singleShot(0, [] { say("FOLDER " + frmFirmwareUpload->avrdude_path); });
    if (mode.rfind("tool", 0) == 0) {
        frmFirmwareUpload->ProgrammerList->Add("BRV-USBASP");
        frmFirmwareUpload->RemoveProgrammer("no such programmer"); // shows the list
        QTimer::singleShot(0, [] { frmFirmwareUpload->ProgramBootloaderHW(); });
    }
    QTimer watch;
    bool told = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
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
