// A second copy of the program gets the link's port once the first lets it go; the WiFi picker
// answers the keyboard; and what the main window's status panels and boxes say reaches a screen
// reader.
#include "app/AppTexts.h"
#include "app/LinkPortRetry.h"
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "components/device/QxUDPS.h"
#include "firmware/QxBootloadGlobalsU.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/Timer.h"
#include "platform/net/UDPBlockSocket.h"
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizOfficeStatusBar.h"

#include "AccessibleTree.h"
#include "MainWindowRun.h"
#include "NetNamespace.h"
#include "TestEnv.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

using namespace plat;
using namespace std::chrono_literals;

namespace {

// The PC 10.9.0.1 without a gateway, so that the link listens on all addresses; the clock 10.9.0.2.
#define CLOCK_NETWORK()                                                                                      \
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1",                                 \
        "ip addr add 10.9.0.1/24 dev v0", "ip addr add 10.9.0.2/24 dev v1", "ip link set v0 up",             \
        "ip link set v1 up")

class Environment : public ::testing::Test {
protected:
    testenv::TempDir config_;
    testenv::ScopedEnv xdg_ { "XDG_CONFIG_HOME", config_.path() };
    // The start-up update check asks a closed loopback port: nothing leaves the machine.
    testenv::ScopedEnv updateUrl_ { "TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini" };
};

class LinkPortRetry : public Environment { };

// A clock on 10.9.0.2:8898 (its own port, so that it holds nothing the PC's link wants), writing each
// datagram it gets as a line of hexadecimal text.
class QuietClock {
public:
    QuietClock()
    {
        log_ = dir_.file("clock.log");
        const std::string pidFile = dir_.file("pid");
        const std::string script
            = std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/tests/app/sim/fake_clock.py";
        testenv::runCommand("sh -c 'echo $$ > " + pidFile + "; exec /usr/bin/python3 " + script
            + " 10.9.0.2 8898 " + log_ + "' >/dev/null 2>&1 &");
        EXPECT_TRUE(testenv::waitUntil([&] { return testenv::readFile(log_).rfind("ready", 0) == 0; }, 10s));
        pid_ = std::atoi(testenv::readFile(pidFile).c_str());
    }
    ~QuietClock()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    // Lines after "ready": one per datagram.
    int received() const
    {
        std::istringstream lines(testenv::readFile(log_));
        std::string line;
        int count = -1;
        while (std::getline(lines, line))
            ++count;
        return count;
    }

private:
    testenv::TempDir dir_;
    std::string log_;
    int pid_ = 0;
};

} // namespace

// The port is held by another program when the window starts; once it is free, the link takes it on
// the next try: at a tick of the retry timer, or at once when the user asks for the clock's data or
// edits the address. The timers' clock stands still unless the row moves it, so a row that binds
// without moving it was bound by the user's act.
TEST_F(LinkPortRetry, APortLetGoIsTakenAtTheNextTryOrWhenTheUserActs)
{
    CLOCK_NETWORK();
    QuietClock clock;
    const struct {
        const char* act;
        std::function<void()> tryAgain;
        bool sendsQuery;
    } rows[] = {
        { "retry timer", [] {}, false },
        { "GET DATA",
            [] { QTest::mouseClick(Form1->DizGlassButton1->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); },
            true },
        { "address edit", [] { Form1->edIP->SetText("10.9.0.20"); }, false },
        { "port edit", [] { Form1->edPort->SetText("8897"); }, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.act);
        TManualTickSource ticks;
        auto holder = std::make_unique<TUDPBlockSocket>();
        holder->Bind("0.0.0.0", "8899");
        ASSERT_EQ(holder->LastError(), 0);
        MainWindowRun run;
        // Each bind reports twice, the second time once its thread has ended.
        int reports = 0;
        const TOnUDPStatus shown = Form1->QxUDPS1->OnUDPStatus;
        Form1->QxUDPS1->OnUDPStatus = [&](TObject* s, bool active, int error, const std::string& text) {
            ++reports;
            shown(s, active, error, text);
        };
        Form1->edIP->SetText("10.9.0.2");
        Form1->edPort->SetText("8898");
        TDizOfficeStatusPanel* panel = Form1->StatusBar1->Panels().Items(0);
        ASSERT_TRUE(testenv::waitUntil([&] { return reports == 2; }));
        EXPECT_EQ(panel->Text(), app_texts::LinkPortInUse);
        EXPECT_EQ(Form1->pnlSrv->Color(), 0x0000FFu) << "a red lamp";
        TTimer* retry = Form1->LinkRetry->Timer();
        EXPECT_EQ(ticks.IntervalOf(*retry), TLinkPortRetry::kIntervalMs)
            << "tries go on while the notice stands";

        // A try while the port is still held fails, and the notice stands.
        ticks.Advance(TLinkPortRetry::kIntervalMs);
        ASSERT_TRUE(testenv::waitUntil([&] { return reports == 4; })) << "the tick tried again";
        EXPECT_EQ(panel->Text(), app_texts::LinkPortInUse);
        EXPECT_FALSE(Form1->QxUDPS1->UDPActive());
        EXPECT_TRUE(Form1->LinkRetry->Waiting());
        EXPECT_EQ(ticks.IntervalOf(*retry), TLinkPortRetry::kIntervalMs);
        const int before = clock.received();

        holder.reset();
        if (std::string(row.act) == "retry timer")
            ticks.Advance(TLinkPortRetry::kIntervalMs);
        else
            row.tryAgain();
        ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); }));
        EXPECT_EQ(panel->Text(), app_texts::LinkDisconnected);
        EXPECT_EQ(Form1->pnlSrv->Color(), clNavy) << "the lamp no longer says the link failed";
        EXPECT_FALSE(Form1->LinkRetry->Waiting());
        EXPECT_EQ(ticks.IntervalOf(*retry), 0u) << "no tries once the port is the link's";
        if (row.sendsQuery) {
            EXPECT_TRUE(testenv::waitUntil([&] { return clock.received() > before; }))
                << "the query asked for before the bind goes out after it";
        }
    }
}

class WiFiPicker : public Environment { };

namespace {

TWIFIitem module(const char* ip, const char* port, const char* name)
{
    TWIFIitem item;
    item.IP = ip;
    item.Port = port;
    item.Name = name;
    item.Baudrate = "115200";
    return item;
}

} // namespace

// The picker filled with three modules, the second selected and the list focused, as after a search
// and an arrow key: Return, Enter and Space take the row as a double-click does, Escape closes the
// picker; with no row selected, or a modifier held, the keys take nothing.
TEST_F(WiFiPicker, ReturnAndSpaceTakeTheSelectedRowAndEscapeCloses)
{
    CLOCK_NETWORK();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool selected;
        bool takes;
        bool closes;
    } rows[] = {
        { Qt::Key_Return, Qt::NoModifier, true, true, false },
        { Qt::Key_Enter, Qt::KeypadModifier, true, true, false },
        { Qt::Key_Space, Qt::NoModifier, true, true, false },
        { Qt::Key_Return, Qt::NoModifier, false, false, false },
        { Qt::Key_Return, Qt::ControlModifier, true, false, false },
        { Qt::Key_Escape, Qt::NoModifier, true, false, true },
        { Qt::Key_Escape, Qt::NoModifier, false, false, true },
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i);
        // A pick is stored: each row starts with no address of its own.
        testenv::TempDir config;
        testenv::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
        MainWindowRun run;
        frmWiFiList->Show();
        Form1->QxBootload1GetWiFiList(
            { module("10.9.0.7", "8899", "kitchen"), module("10.9.0.8", "8897", "hall"),
                module("10.9.0.9", "8899", "attic") },
            3);
        TListView* list = frmWiFiList->ListView1;
        list->SetSelectedIndex(row.selected ? 1 : -1);
        frmWiFiList->Widget()->activateWindow();
        list->SetFocus();
        ASSERT_TRUE(testenv::waitUntil([&] { return list->Focused(); }));
        ASSERT_EQ(list->SelectedIndex(), row.selected ? 1 : -1);

        QTest::keyClick(frmWiFiList->Widget()->windowHandle(), row.key, row.modifiers);
        EXPECT_EQ(Form1->edIP->Text(), row.takes ? "10.9.0.8" : "");
        EXPECT_EQ(Form1->edPort->Text(), row.takes ? "8897" : "");
        EXPECT_EQ(Form1->lbIpName->Caption(), row.takes ? "hall" : "IP address");
        EXPECT_EQ(frmWiFiList->Visible(), !row.closes) << "a pick leaves the picker open";
    }
}

// The keys work from the search's end on: the list has the focus and its first row is selected, so
// an arrow key moves on from there and Return takes the row, with no click or Tab first.
TEST_F(WiFiPicker, AfterASearchTheKeysReachTheListFromItsFirstRow)
{
    CLOCK_NETWORK();
    testenv::TempDir config;
    testenv::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    MainWindowRun run;
    TListView* list = frmWiFiList->ListView1;
    // As during a search: the picker is up, and active, before its list shows.
    list->SetVisible(false);
    frmWiFiList->Show();
    frmWiFiList->Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([] { return frmWiFiList->Widget()->isActiveWindow(); }));
    Form1->QxBootload1GetWiFiList(
        { module("10.9.0.7", "8899", "kitchen"), module("10.9.0.8", "8897", "hall") }, 2);
    ASSERT_TRUE(testenv::waitUntil([&] { return list->Focused(); }));
    EXPECT_EQ(list->SelectedIndex(), 0);
    QTest::keyClick(frmWiFiList->Widget()->windowHandle(), Qt::Key_Down);
    QTest::keyClick(frmWiFiList->Widget()->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(Form1->edIP->Text(), "10.9.0.8");
    EXPECT_EQ(Form1->edPort->Text(), "8897");
}

class MainWindowReading : public Environment { };

// The status bar reads as a status bar whose panels are texts with the panels' words: the link's
// state, a failed save and the port notice reach a screen reader as they show, mark-up left out.
TEST_F(MainWindowReading, TheStatusPanelsWordsReachAScreenReader)
{
    CLOCK_NETWORK();
    MainWindowRun run;
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(Form1->StatusBar1->Widget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    const auto panels = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < bar->childCount(); ++i)
            if (QAccessibleInterface* p = bar->child(i); p && p->role() == QAccessible::StaticText)
                names.push_back(p->text(QAccessible::Name).toStdString());
        return names;
    };
    const struct {
        int panel;
        std::string text;
        std::string spoken;
    } rows[] = {
        { 0, app_texts::LinkPortInUse, app_texts::LinkPortInUse },
        { 1, app_texts::SettingsNotSaved, app_texts::SettingsNotSaved },
        { 2, TForm1::UpdateNotice("2.0 <b>"), "Click & get update: ver.2.0 <b>" },
        { 0, app_texts::LinkConnected, app_texts::LinkConnected },
    };
    for (const auto& row : rows) {
        Form1->StatusBar1->Panels().Items(row.panel)->SetText(row.text);
        const std::vector<std::string> names = panels();
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(names[static_cast<size_t>(row.panel)], row.spoken);
    }
    // Each panel stands where it is drawn, inside the bar.
    const QRect whole = bar->rect();
    for (int i = 0; i < 3; ++i) {
        const QRect r = bar->child(i)->rect();
        EXPECT_TRUE(whole.contains(r)) << i;
        EXPECT_EQ(r.width(), Form1->StatusBar1->Panels().Items(i)->Rect().Width()) << i;
    }
    // The walk of the whole window meets the panels too.
    std::function<int(QAccessibleInterface*, int)> count = [&](QAccessibleInterface* n, int depth) {
        int found
            = n->role() == QAccessible::StaticText && n->text(QAccessible::Name) == "Settings not saved";
        for (int i = 0; depth < 64 && i < n->childCount(); ++i)
            if (QAccessibleInterface* c = n->child(i))
                found += count(c, depth + 1);
        return found;
    };
    EXPECT_EQ(count(QAccessible::queryAccessibleInterface(Form1->Widget()), 0), 1);
}

// The alarm tab's boxes are read by their labels' words, their chosen items as their values.
TEST_F(MainWindowReading, TheComboBoxesAreNamedByTheirLabels)
{
    CLOCK_NETWORK();
    MainWindowRun run;
    EXPECT_TRUE(accessible::UnnamedButtonsAndFields(Form1->Widget()).empty());
    const struct {
        TComboBox* box;
        const char* name;
        int item;
        const char* value;
    } rows[] = {
        { Form1->cbSnoozeCnt, "Snooze count", 2, "3x" },
        { Form1->cbSnoozeTime, "Snooze time", 9, "15 min" },
    };
    for (const auto& row : rows) {
        row.box->SetItemIndex(row.item);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row.box->Widget());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::ComboBox);
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), row.name);
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), row.value);
    }
}
