// The program's dialogs as the window manager gets them: a title and a close button, no minimize or
// maximize button, and room for the whole title (a frame cuts a title longer than its window).

#include "netupdate/NUpdateLanguagesU.h"
#include "netupdate/NUpdateWiz.h"
#include "netupdate/NuWizForm.h"
#include "platform/forms/Dialogs.h"

#include "MainWindowRun.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plat;

namespace {

struct Seen {
    bool shown = false;
    Qt::WindowFlags flags;
    int width = 0;
    int titleWidth = 0; // the title in the dialog's font, bold as frames draw it
};

Seen Frame(QWidget* w)
{
    Seen s;
    s.shown = true;
    s.flags = w->windowFlags();
    s.width = w->width();
    QFont bold = w->font();
    bold.setBold(true);
    s.titleWidth = QFontMetrics(bold).horizontalAdvance(w->windowTitle());
    return s;
}

// Runs open(), which shows a modal dialog, notes the dialog's frame once it is up and closes it.
Seen WhileOpen(const std::function<void()>& open)
{
    Seen seen;
    QTimer poll;
    int polls = 0;
    const int limit = static_cast<int>(2000 * testenv::timeFactor()); // ten milliseconds each
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box && box->isVisible()) {
            poll.stop();
            seen = Frame(box);
            box->close();
        } else if (++polls > limit) {
            poll.stop();
        }
    });
    poll.start(10);
    open();
    return seen;
}

void ExpectDialogFrame(const Seen& s, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(s.shown) << "never shown";
    EXPECT_FALSE(s.flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(s.flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(s.flags & Qt::WindowCloseButtonHint);
    // The title, the frame's icon and its close button at least.
    EXPECT_GE(s.width, s.titleWidth + 40) << "the title is cut";
}

} // namespace

TEST(DialogFrames, BoxesAndQuestionsShowTheirWholeTitleAndNoMinimizeOrMaximize)
{
    testenv::TempDir config;
    testenv::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    const std::string title = "Tessaly   [ +21.5 \u00BAC ]  ver: 1.0.0 build 1 - a long title";
    std::string value;
    ExpectDialogFrame(WhileOpen([&] { MessageBox("Saved.", title, MB_ICONINFORMATION); }), "message box");
    ExpectDialogFrame(
        WhileOpen([&] { MessageDlg("Go on?", TMsgDlgType::mtConfirmation, { TMsgDlgBtn::mbYes }); }),
        "confirmation");
    ExpectDialogFrame(
        WhileOpen([&] { InputQuery("Service only: " + title, "Password", value, true); }), "password box");
    ExpectDialogFrame(
        WhileOpen([&] { PasswordInputDialog("Password for \"" + title + "\"", "Enter password: ", value); }),
        "archive password box");
}

TEST(DialogFrames, TheWizardAndThePickerCarryNoMinimizeOrMaximize)
{
    testenv::TempDir config;
    testenv::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    testenv::ScopedEnv updateUrl("TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini");
    const TNetUpdateWizardEnglish english(nullptr);
    TWUWIZ wizard(nullptr);
    TNetUpdateWizard::InitLanguage(wizard, english);
    wizard.SetCaption("Tessaly update");
    wizard.Show();
    ExpectDialogFrame(Frame(wizard.Widget()), "wizard");
    const MainWindowRun run;
    frmWiFiList->Show();
    ExpectDialogFrame(Frame(frmWiFiList->Widget()), "picker");
}
