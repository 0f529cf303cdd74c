// Pictures of the main window's status bar in each of the styler's 24 schemes, written into the
// build folder (statusbar/<scheme>.png and one sheet of all of them) for a person to look at.
// Each picture shows the bar as the main window has it with the update notice in panel 2 (blink
// phase visible), then the same bar with panel 2 under the mouse and then pressed.

#include "StatusBarHost.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include <cstdlib>

using namespace plat;
using namespace statusbartest;

namespace {

const char* const kStyleNames[kOfficeStatusBarStyleCount] = { "Office2003Blue", "Office2003Silver",
    "Office2003Olive", "Office2003Classic", "Office2007Luna", "Office2007Obsidian", "WindowsXP", "Whidbey",
    "Custom", "Office2007Silver", "WindowsVista", "Windows7", "Terminal", "Office2010Blue",
    "Office2010Silver", "Office2010Black", "Windows8", "Office2013White", "Office2013LightGray",
    "Office2013Gray", "Windows10", "Office2016White", "Office2016Gray", "Office2016Black" };

QString OutputFolder()
{
    // The build folder: as CTest says, else the test program's own folder.
    const char* binary = std::getenv("TESSALY_BINARY_DIR");
    const QString folder = (binary ? QString(binary) : QCoreApplication::applicationDirPath()) + "/statusbar";
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST(StatusBarAppearances, WritesAPictureOfEachScheme)
{
    MainWindowBar w;
    TDizOfficeStatusPanel& notice = *w.bar->Panels()[2];
    notice.SetText(UpdateNotice("1.0.0 build 2"));
    notice.SetAppearanceStyle(TPanelAppearanceStyle::psDark);
    w.bar->Panels()[1]->SetText("<i>idle</i>");
    for (int i = 0; i < 6; ++i)
        w.Tick(); // blink text visible
    ASSERT_GT(w.bar->TimerCount(), 5);

    const QString folder = OutputFolder();
    const int rowHeight = 3 * 25 + 16;
    QImage sheet(533 + 150, rowHeight * kOfficeStatusBarStyleCount, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    for (int s = 0; s < kOfficeStatusBarStyleCount; ++s) {
        // From Luna to each scheme (psCustom keeps what the previous scheme left).
        w.styler->SetStyle(static_cast<TOfficeStatusBarStyle>(s));
        QImage picture(533, 3 * 25 + 4, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.drawImage(0, 0, w.Grab());
        w.bar->Perform(WM_MOUSEMOVE, 0, MakeLParam(300, 12));
        p.drawImage(0, 27, w.Grab());
        w.bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(300, 12));
        p.drawImage(0, 54, w.Grab());
        w.bar->Perform(WM_LBUTTONUP, 0, MakeLParam(300, 12));
        w.bar->Perform(CM_MOUSELEAVE, 0, 0);
        p.end();
        const QString file = folder + "/" + kStyleNames[s] + ".png";
        EXPECT_TRUE(picture.save(file)) << file.toStdString();
        sheetPainter.drawText(4, s * rowHeight + 14, kStyleNames[s]);
        sheetPainter.drawImage(150, s * rowHeight + 4, picture);
    }
    sheetPainter.end();
    EXPECT_TRUE(sheet.save(folder + "/all-schemes.png"));
    std::printf("status bar pictures in %s\n", folder.toStdString().c_str());
}
