// Pictures of every tab of the main window and every dialog of the program as a person sees them
// under a light and a dark desktop palette, kept as gallery/shots_<palette>_<window>.png: every
// text of each must be readable (a contrast of at least 4.5:1 between its ink and its background,
// 3:1 for large text).
#include "app/AppPictures.h"
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "netupdate/NUpdateLanguagesU.h"
#include "netupdate/NUpdateWiz.h"
#include "netupdate/NuLogin.h"
#include "netupdate/NuProgressForm.h"
#include "netupdate/NuTextDialogs.h"
#include "netupdate/NuWizForm.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizOfficeStatusBar.h"

#include "ChildRun.h"
#include "GallerySheet.h"
#include "MainWindowRun.h"
#include "NetNamespace.h"
#include "TestEnv.h"
#include "TextContrast.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace plat;
using namespace std::chrono_literals;

namespace {

struct PaletteCase {
    std::string name;
    bool dark;
};

class WindowShots : public ::testing::TestWithParam<PaletteCase> {
protected:
    // The window's picture kept in the gallery, and each of its texts readable.
    void Check(QWidget* window, const std::string& name)
    {
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        const std::string file = "shots_" + GetParam().name + "_" + name;
        EXPECT_TRUE(shot.save(gallery::GalleryDir() + "/" + QString::fromStdString(file) + ".png"));
        int read = 0;
        for (const contrast::Reading& r : contrast::ReadAll(window, shot)) {
            ++read;
            EXPECT_GE(r.ratio, contrast::Needed(r))
                << name << ": " << r.what << " at " << r.area.x() << "," << r.area.y() << " "
                << r.area.width() << "x" << r.area.height() << ", ink " << std::hex << r.ink << " on "
                << r.background;
        }
        EXPECT_GT(read, 0) << name << " shows no text";
    }

    testenv::TempDir config_;
    testenv::ScopedEnv xdg_ { "XDG_CONFIG_HOME", config_.path() };
    // The start-up update check asks a closed loopback port: nothing leaves the machine.
    testenv::ScopedEnv updateUrl_ { "TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini" };
    contrast::ScopedPalette palette_ { GetParam().dark ? contrast::DarkPalette() : QApplication::palette() };
};

TEST_P(WindowShots, EveryTabOfTheMainWindowIsReadable)
{
    // The link listens on the clock's fixed port: another test holding it would put its notice into
    // the picture.
    TESSALY_PREFER_PRIVATE_NETWORK();
    {
        const MainWindowRun run;
        // What a person sees once the clock answered and a firmware upload began.
        Form1->edIP->SetText("10.9.0.2");
        Form1->edPort->SetText("8899");
        Form1->edTEXT->SetText("Hello clock");
        auto* tabs = Form1->PageControl1->Widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); // docks the firmware window
        ASSERT_EQ(frmFirmwareUpload->Parent(), Form1->TabSheet4);
        frmFirmwareUpload->Memo3->AddLine("USB - FT232R connected");
        static_cast<QComboBox*>(frmFirmwareUpload->cbComPort->Widget())->setEditText("/dev/ttyUSB0");
        for (int page = 0; page < Form1->PageControl1->PageCount(); ++page) {
            Form1->PageControl1->SetActivePageIndex(page);
            ASSERT_TRUE(testenv::waitUntil([&] { return Form1->PageControl1->ActivePageIndex() == page; }));
            Check(Form1->Widget(), "main_tab" + std::to_string(page));
        }
        Form1->imgLupaClick();
        ASSERT_TRUE(testenv::waitUntil([] { return frmWiFiList->Visible(); }));
        Check(frmWiFiList->Widget(), "wifi_picker");
    }
}

// The glass buttons draw their own captions and panel 2 its own mark-up: each is read on its own,
// the notice in the look of its blinking that shows it.
TEST_P(WindowShots, GlassButtonCaptionsAndTheUpdateNoticeAreReadable)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const MainWindowRun run;
    auto* tabs = Form1->PageControl1->Widget()->findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); // docks the firmware window
    // As the start-up check shows it once it has found a newer version.
    ASSERT_TRUE(
        testenv::waitUntil([] { return !Form1->StatusBar1->Panels().Items(2)->Text().empty(); }, 20s));
    Form1->ShowUpdateNotice("9.1.0.0");
    struct Shown {
        TTabSheet* page;
        TDizGlassButton* button;
    };
    std::vector<Shown> buttons = { { nullptr, Form1->DizGlassButton1 }, { nullptr, Form1->DizGlassButton2 },
        { nullptr, Form1->DizGlassButton3 }, { nullptr, Form1->DizGlassButton6 },
        { Form1->TabSheet2, Form1->DizGlassButton4 }, { Form1->TabSheet2, Form1->DizGlassButton5 },
        { Form1->TabSheet3, Form1->DizGlassButton7 }, { Form1->TabSheet3, Form1->DizGlassButton10 },
        { Form1->TabSheet1, Form1->DizGlassButton8 }, { Form1->Alarm, Form1->DizGlassButton9 },
        { Form1->TabSheet4, frmFirmwareUpload->btnWiFi },
        { Form1->TabSheet4, frmFirmwareUpload->btnUpload } };
    QWidget* window = Form1->Widget();
    for (const Shown& b : buttons) {
        if (b.page)
            Form1->PageControl1->SetActivePage(b.page);
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        QWidget* w = b.button->Widget();
        // The caption's band: the middle third of the height, inside the frame.
        const QRect area(
            w->mapTo(window, QPoint(4, w->height() / 3)), QSize(w->width() - 8, w->height() / 3));
        const contrast::Reading r = contrast::Read(shot, area);
        EXPECT_GE(r.ratio, 4.5) << b.button->Caption() << ": ink " << std::hex << r.ink << " on "
                                << r.background;
    }
    QWidget* bar = Form1->StatusBar1->Widget();
    const QRect notice(230, 4, 290, bar->height() - 8);
    // One look lasts 600 ms and the other 500 (on time): read until the readable one shows, for
    // several blinks. Two reads 600 ms apart could both fall on one look, more so on a slow build.
    double best = 0;
    testenv::waitUntil(
        [&] {
            best = std::max(best, contrast::Read(bar->grab().toImage(), notice).ratio);
            return best >= 4.5;
        },
        5s);
    EXPECT_GE(best, 4.5) << "Click & get update";
}

// The ink of a glyph against what lies under it, pixel by pixel: with lays the glyphs over the
// background that without shows alone. The ink is the colour of a fully covered pixel (the one that
// stands out most from its own background); every pixel of that ink is read against the one under it.
struct UnderGlyphs {
    QRgb ink = 0;
    int pixels = 0;
    double worst = 0;
};

// A known ink (a picture's own colour) is read as given.
UnderGlyphs ReadUnderGlyphs(
    const QImage& with, const QImage& without, const QRect& area, std::optional<QRgb> knownInk = {})
{
    UnderGlyphs u;
    double best = 0;
    const QRect a = area & with.rect() & without.rect();
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                if (const double q = contrast::Ratio(with.pixel(x, y), without.pixel(x, y)); q > best) {
                    best = q;
                    u.ink = with.pixel(x, y);
                }
    if (knownInk)
        u.ink = *knownInk | 0xFF000000u;
    u.worst = 1e9;
    const auto near = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(u.ink)) + std::abs(qGreen(c) - qGreen(u.ink))
            + std::abs(qBlue(c) - qBlue(u.ink))
            <= 24;
    };
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y) && near(with.pixel(x, y))) {
                ++u.pixels;
                u.worst = std::min(u.worst, contrast::Ratio(u.ink, without.pixel(x, y)));
            }
    return u;
}

// The update notice's text and the search key's ring, read on the pixels under them: the notice's
// gradient darkens towards its lower rows, and the ring stands on whatever the palette puts there.
TEST_P(WindowShots, TheUpdateNoticeAndTheSearchIconReadOnTheirOwnBackground)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const MainWindowRun run;
    QWidget* bar = Form1->StatusBar1->Widget();
    // As the start-up check shows it once it has found a newer version.
    ASSERT_TRUE(
        testenv::waitUntil([] { return !Form1->StatusBar1->Panels().Items(2)->Text().empty(); }, 20s));
    Form1->ShowUpdateNotice("9.1.0.0");
    TDizOfficeStatusPanel* panel = Form1->StatusBar1->Panels().Items(2);
    const std::string text = panel->Text();
    panel->SetText("");
    QApplication::processEvents();
    const QImage without = bar->grab().toImage();
    panel->SetText(text);
    // Both looks of the blinking: the one that shows the text.
    QImage with;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            QApplication::processEvents();
            with = bar->grab().toImage();
            return ReadUnderGlyphs(with, without, with.rect()).pixels > 40;
        },
        10s))
        << ReadUnderGlyphs(with, without, with.rect()).pixels << " ink pixels, ink " << std::hex
        << ReadUnderGlyphs(with, without, with.rect()).ink << ", text " << panel->Text() << ", sizes "
        << std::dec << with.width() << "x" << with.height() << " " << without.width() << "x"
        << without.height() << ", same " << (with == without);
    const UnderGlyphs notice = ReadUnderGlyphs(with, without, with.rect());
    EXPECT_GE(notice.worst, 4.5) << "ink " << std::hex << notice.ink << " on " << std::dec << notice.pixels
                                 << " pixels";

    QWidget* window = Form1->Widget();
    QWidget* icon = Form1->imgLupa->Widget();
    const QRect place(icon->mapTo(window, QPoint(0, 0)), icon->size());
    QApplication::processEvents();
    const QImage withIcon = window->grab().toImage();
    icon->hide();
    QApplication::processEvents();
    const QImage withoutIcon = window->grab().toImage();
    icon->show();
    // The ring: the picture's darkest fully opaque colour.
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(
        reinterpret_cast<const uchar*>(SearchIconPng().data()), static_cast<int>(SearchIconPng().size())));
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    QRgb darkest = 0xFFFFFFFFu;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255
                && contrast::Luminance(picture.pixel(x, y)) < contrast::Luminance(darkest))
                darkest = picture.pixel(x, y);
    const UnderGlyphs ring = ReadUnderGlyphs(withIcon, withoutIcon, place, darkest);
    EXPECT_GT(ring.pixels, 20);
    EXPECT_GE(ring.worst, 4.5) << "ink " << std::hex << ring.ink << " on " << std::dec << ring.pixels
                               << " pixels";
}

TEST_P(WindowShots, EveryUpdateDialogIsReadable)
{
    const TNetUpdateWizardEnglish english(nullptr);
    TWUWIZ wizard(nullptr);
    TNetUpdateWizard::InitLanguage(wizard, english);
    wizard.SetCaption("Tessaly update");
    wizard.Font().SetName("Tahoma");
    wizard.Font().SetHeight(-11);
    wizard.PlaceFileLabel();
    wizard.Show();
    wizard.VersionInfoLabel->SetCaption(wizard.FStrNewFound + " :\n" + wizard.FStrCurVersion + " : 1.0.0.1\n"
        + wizard.FStrNewVersion + " : 1.0.0.2\n\nDate display and alarms.");
    wizard.WhatsNewMemo->SetText("The clock shows the date and alarms.");
    wizard.EULAMemo->SetText("You may use this program with your clock.");
    wizard.CheckListBox1->AddItem("Application");
    wizard.CheckListBox1->SetChecked(0, true);
    wizard.FileLabel->SetCaption("tessaly");
    TTabSheet* pages[] = { wizard.TabSheet1, wizard.TabSheet2, wizard.TabSheet3, wizard.TabSheet4,
        wizard.TabSheet5, wizard.TabSheet6, wizard.TabSheet7 };
    for (int i = 0; i < 7; ++i) {
        wizard.PageControl1->SetActivePage(pages[i]);
        Check(wizard.Widget(), "wizard_page" + std::to_string(i + 1));
    }

    auto news = BuildWhatsNewForm({ "What's new", "Ok", "Cancel", "", "", TNuTextKind::Plain,
        "What's new in 2.4\n\nThe clock now shows the date and alarms." });
    news->Show();
    Check(news->Widget(), "whatsnew");
    auto eula = BuildEULAForm({ "Licence agreement", "Ok", "", "I accept", "I do not accept",
        TNuTextKind::Plain, "You may use this program with your clock.\nThere is no warranty of any kind." });
    eula->Show();
    Check(eula->Widget(), "licence");
    TProgressForm progress(nullptr);
    progress.ShowFileProgress("/tmp/update/Tessaly-2.4.zip", 400, 1000);
    Check(progress.Widget(), "download_progress");
    auto busy = BuildBusyForm("Please wait", "Installing the update...");
    busy->Show();
    Check(busy->Widget(), "busy");
    TKelLoginForm login(nullptr);
    login.Edit1->SetText("clockuser");
    login.Show();
    Check(login.Widget(), "login");
}

INSTANTIATE_TEST_SUITE_P(Palettes, WindowShots,
    ::testing::Values(PaletteCase { "light", false }, PaletteCase { "dark", true }),
    [](const ::testing::TestParamInfo<PaletteCase>& p) { return p.param.name; });

// The program's three windows, the main one shown with the firmware window docked in its tab.
class ProgramWindows {
public:
    ProgramWindows()
        : oldBox_(SetMessageBoxHandler([](const std::string&, const std::string&, int) { return IDOK; }))
    {
        app_ = std::make_unique<TApplication>();
        app_->CreateForm(Form1);
        app_->CreateForm(frmFirmwareUpload);
        app_->CreateForm(frmWiFiList);
        Form1->Show();
        auto* tabs = Form1->PageControl1->Widget()->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); // docks the firmware window
        EXPECT_EQ(frmFirmwareUpload->Parent(), Form1->TabSheet4);
    }
    ~ProgramWindows()
    {
        Form1->Close();
        app_.reset();
        Form1 = nullptr;
        frmFirmwareUpload = nullptr;
        frmWiFiList = nullptr;
        SetMessageBoxHandler(oldBox_);
    }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

private:
    TMessageBoxHandler oldBox_;
    std::unique_ptr<TApplication> app_;
};

// Whether each side of a frame shows a line: in the first device pixels of the side, a row (or
// column) whose pixels along the middle of the side stand apart from the box's inside colour.
std::string MissingSides(const QImage& shot, const QRect& device, int depth)
{
    const QRgb inside
        = contrast::Read(shot, device.adjusted(depth + 2, depth + 2, -depth - 2, -depth - 2)).background;
    const auto differs = [&](QPoint a) {
        const QRgb p = shot.pixel(a);
        return std::abs(qRed(p) - qRed(inside)) + std::abs(qGreen(p) - qGreen(inside))
            + std::abs(qBlue(p) - qBlue(inside))
            > 30;
    };
    const struct {
        const char* name;
        QPoint start, along, in;
        int length;
    } sides[] = {
        { "top", device.topLeft(), { 1, 0 }, { 0, 1 }, device.width() },
        { "bottom", device.bottomLeft(), { 1, 0 }, { 0, -1 }, device.width() },
        { "left", device.topLeft(), { 0, 1 }, { 1, 0 }, device.height() },
        { "right", device.topRight(), { 0, 1 }, { -1, 0 }, device.height() },
    };
    std::string missing;
    for (const auto& s : sides) {
        bool line = false;
        for (int d = 0; d < depth && !line; ++d) {
            int standing = 0, sampled = 0;
            for (int t = s.length / 5; t < s.length * 4 / 5; ++t, ++sampled)
                standing += differs(s.start + s.along * t + s.in * d);
            line = sampled > 0 && standing * 10 >= sampled * 9;
        }
        if (!line)
            missing += std::string(missing.empty() ? "" : ", ") + s.name;
    }
    return missing;
}

class ScaledFirmwareTab : public ::testing::TestWithParam<double> {
protected:
    testenv::TempDir config_;
    testenv::ScopedEnv xdg_ { "XDG_CONFIG_HOME", config_.path() };
    testenv::ScopedEnv updateUrl_ { "TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini" };
};

// At every scale the memo, the combo boxes and the edit boxes of the firmware tab show their
// frames whole.
TEST_P(ScaledFirmwareTab, FramesAreDrawnWhole)
{
    // As above: the clock's port is this test's alone.
    TESSALY_PREFER_PRIVATE_NETWORK();
    const double scale = GetParam();
    const char* variable = "TESSALY_SCALED_TEST";
    if (!testenv::InChildRun(variable)) {
        testenv::RunCurrentTestInChild(variable, { { "QT_SCALE_FACTOR", std::to_string(scale) } });
        return;
    }
    ProgramWindows windows;
    Form1->PageControl1->SetActivePage(Form1->TabSheet4);
    frmFirmwareUpload->Memo3->AddLine("USB - FT232R connected");
    QApplication::processEvents();
    QWidget* window = Form1->Widget();
    const QPixmap pixmap = window->grab();
    ASSERT_NEAR(pixmap.devicePixelRatio(), scale, 0.01);
    const QImage shot = pixmap.toImage();
    char name[32];
    std::snprintf(name, sizeof name, "shots_firmware_tab_x%.2f", scale);
    EXPECT_TRUE(shot.save(gallery::GalleryDir() + "/" + name + ".png"));
    const int depth = static_cast<int>(std::ceil(scale)) + 1;
    int framed = 0;
    for (QWidget* w : frmFirmwareUpload->Widget()->findChildren<QWidget*>()) {
        auto* frame = qobject_cast<QFrame*>(w);
        const bool framedBox = (frame && frame->frameWidth() > 0) || qobject_cast<QComboBox*>(w)
            || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()));
        if (!framedBox || !w->isVisibleTo(window))
            continue;
        ++framed;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        const QRect device(static_cast<int>(std::round(r.left() * scale)),
            static_cast<int>(std::round(r.top() * scale)), static_cast<int>(std::round(r.width() * scale)),
            static_cast<int>(std::round(r.height() * scale)));
        EXPECT_EQ(MissingSides(shot, device.adjusted(-1, -1, 1, 1), depth + 1), "")
            << w->metaObject()->className() << " at " << r.x() << "," << r.y() << " at scale " << scale;
    }
    EXPECT_GE(framed, 3);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledFirmwareTab, ::testing::Values(1.0, 1.25, 1.5, 1.75, 2.0),
    [](const ::testing::TestParamInfo<double>& p) {
        return "x" + std::to_string(static_cast<int>(p.param * 100));
    });

} // namespace
