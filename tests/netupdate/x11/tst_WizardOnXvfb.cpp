// The update wizard under Xvfb with openbox, clicked with xdotool: while a control file at the
// component's 4 MiB cap is read, the wizard's window answers a real click, the reading going on
// beside the window's thread.

#include "netupdate/NUpdateWiz.h"
#include "netupdate/NuFormDialogs.h"
#include "netupdate/NuWizForm.h"

#include "NuTestSupport.h"
#include "TestEnv.h"
#include "XvfbSession.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace nutest;
using namespace std::chrono_literals;

namespace {

// Each mouse release that reaches the window, with whether the control file had been read by then
// (its status 926 reported).
class ClickWitness : public QObject {
public:
    ClickWitness(QWidget* window, const RecordingUpdate& update)
        : FWindow(window)
        , FUpdate(update)
    {
        qApp->installEventFilter(this);
    }
    ~ClickWitness() override { qApp->removeEventFilter(this); }
    std::vector<bool> releasesAfterReading;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonRelease && widget && widget->window() == FWindow) {
            const std::vector<int> ids = FUpdate.Ids();
            releasesAfterReading.push_back(std::find(ids.begin(), ids.end(), 926) != ids.end());
        }
        return false;
    }

private:
    QWidget* FWindow;
    const RecordingUpdate& FUpdate;
};

// Many sections up to just under the cap, the version decision at the end.
std::string LargeControlFile()
{
    const std::string tail = "[update]\nunconditional=1\n";
    std::string text;
    for (int n = 0; text.size() + tail.size() + 64 < (size_t(4) << 20); ++n)
        text += "[pad" + std::to_string(n) + "]\nkey=value " + std::to_string(n) + "\n";
    return text + tail;
}

} // namespace

TEST(WizardOnXvfb, TheWindowAnswersAClickWhileAControlFileAtTheCapIsRead)
{
    if (!testenv::RunUnderXvfb())
        return;
    SetNUDialogs(std::make_shared<TNuFormDialogs>());
    {
        UpdateWorld world;
        RecordingUpdate& update = world.update();
        world.writeControl(LargeControlFile());
        TWUWIZ form(nullptr);
        TNetUpdateWizard::InitLanguage(form, TNetUpdateWizardLanguage(nullptr));
        form.SetNetUpdate(&update);
        form.Show();
        QWidget* window = form.Widget()->window();
        ASSERT_TRUE(testenv::waitUntil(
            [&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 20s));
        ClickWitness witness(window, update);
        // The click is sent once the file has arrived and before its reading starts; the window
        // takes it whenever it next serves its messages.
        const QPoint centre = window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2));
        update.OnFileDownloaded = [&](plat::TObject*, const std::string&) {
            testenv::XdoTool(
                "mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()) + " click 1");
        };
        form.StartButtonClick(form.StartButton);
        EXPECT_EQ(form.VersionInfoLabel->Caption(), "New version available.");
        ASSERT_TRUE(testenv::waitUntil([&] { return !witness.releasesAfterReading.empty(); }, 20s));
        EXPECT_FALSE(witness.releasesAfterReading.front()) << "the click waited until the file was read";
        update.OnFileDownloaded = nullptr;
        form.UpdateDone();
    }
    SetNUDialogs(nullptr);
}
