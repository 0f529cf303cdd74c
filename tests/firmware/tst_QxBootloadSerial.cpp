// The bootloader component over a serial port, against the simulated bootloader on a pseudo-terminal.
#include "BootSimFixture.h"
#include "ShortTimings.h"

#include "firmware/QxBootLoad.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// Fixture for runs over a serial port. A test calls startSim first, then sets the image and
// options on bl, starts an action and waits for its end event; ev holds the events that came,
// while image.bin and sim.log show what the simulator received.
class SerialUpload : public BootSimTest {
protected:
    // Starts the simulator on a pseudo-terminal; the component is set to its port.
    void startSim(std::vector<std::string> args)
    {
        // The common options go in front and the test's own follow. The tests read both files back
        // by these names.
        args.insert(args.begin(), { "--pty", "--out", dir.file("image.bin"), "--log", dir.file("sim.log") });
        sim = std::make_unique<SimProcess>("bootsim.py", args);
        ASSERT_TRUE(sim->Started()) << "bootloader simulator did not start";
        bl.SetComPort(sim->Ready().at(1));
        bl.SetBaudrate("115200");
    }
};

} // namespace

TEST_F(SerialUpload, PaddedUploadInTheDefaultDialect)
{
    startSim({ "--page", "128" });
    // 1000 bytes need 8 pages of 128, so 1024 bytes are sent and the last 24 are 0xFF fill.
    // Progress comes once per page and ends at 100.
    const std::string img = randomImage(1000);
    bl.SetWsadBIN(img);
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endAction, _upload);
    EXPECT_EQ(ev.endStatus, 0);
    EXPECT_EQ(ev.Milestones(), (std::vector<std::string> { "info", "start", "ok", "end" }));
    EXPECT_EQ(ev.uploadStart, 1024);
    ASSERT_EQ(ev.infos.size(), 1u);
    EXPECT_EQ(ev.infoActions[0], _upload);
    EXPECT_EQ(ev.infos[0].PageSize, 128);
    EXPECT_EQ(ev.infos[0].Microcontroller, "atmega644p");
    EXPECT_EQ(ev.infos[0].BLSAddress, "F800");
    EXPECT_EQ(ev.progress.size(), 8u);
    EXPECT_EQ(ev.progress.back(), 100);
    EXPECT_TRUE(ev.statuses.empty());
    // The simulator is a process of its own: its log has to show the end of the session before the
    // image file is compared.
    ASSERT_TRUE(simLogged("end"));
    EXPECT_EQ(SimFile(dir.file("image.bin")), img + std::string(24, '\xFF'));
    EXPECT_EQ(SimLog(dir.file("sim.log")).front(), "reset");
}

TEST_F(SerialUpload, PaddedUploadInTheOwnerHeaderDialect)
{
    // Page size and address in the reply differ: the owner header wins.
    startSim({ "--dialect", "m1284p", "--page", "256", "--mcu", "atmega1284p", "--addr", "7C00" });
    bl.SetOwnerHeader("!,*,&,256,0x1FC00");
    // With the 256 byte pages of the owner header, 3000 bytes become 12 pages or 3072 bytes, 72 of
    // them fill.
    const std::string img = randomImage(3000, 2);
    bl.SetWsadBIN(img);
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endStatus, 0);
    EXPECT_EQ(ev.uploadStart, 3072);
    EXPECT_EQ(ev.infos.at(0).Microcontroller, "atmega1284p");
    ASSERT_TRUE(simLogged("end"));
    EXPECT_EQ(SimFile(dir.file("image.bin")), img + std::string(72, '\xFF'));
    EXPECT_EQ(SimLog(dir.file("sim.log")).at(1), "info !");
}

TEST_F(SerialUpload, HexImageUploadsItsBytes)
{
    startSim({ "--page", "128" });
    // 14 digits in mixed case make 7 bytes; 121 fill bytes complete the single page of 128.
    bl.SetWsadHEX("0102030405FEff");
    bl.UploadHEX();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endStatus, 0);
    ASSERT_TRUE(simLogged("end"));
    EXPECT_EQ(SimFile(dir.file("image.bin")),
        std::string("\x01\x02\x03\x04\x05\xFE\xFF", 7) + std::string(121, '\xFF'));
}

TEST_F(SerialUpload, ResetPulsesOnALineWithoutModemLinesAndNoSoftReset)
{
    // The simulator prompts at once: no reset command is needed, and none must come.
    startSim({ "--prompt-on-start" });
    // A pseudo-terminal has no DTR or RTS line to pulse, and the run must get past that without an
    // error.
    bl.SetHwRstDTR(true);
    bl.SetHwRstRTS(true);
    bl.SetUseSoftRST(false);
    bl.SetWsadBIN(randomImage(100));
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endStatus, 0);
    ASSERT_TRUE(simLogged("end"));
    // The first entry is the info request: a reset command would have been logged before it.
    EXPECT_EQ(SimLog(dir.file("sim.log")).front(), "info i");
}

TEST_F(SerialUpload, ResetCommandAsGivenWithoutTheAddedCarriageReturn)
{
    // This is not the component's default command, so the simulator and the component must both be
    // told of it.
    startSim({ "--reset-cmd", "RST!" });
    bl.SetSoftRSTCommand("RST!");
    bl.SetUseCRafterSoftRST(false);
    bl.CheckBLS();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endStatus, 0);
    EXPECT_EQ(SimLog(dir.file("sim.log")).front(), "reset");
}

TEST_F(SerialUpload, CheckOnlyRunAsksAndWritesNothing)
{
    startSim({});
    bl.CheckBLS();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endAction, _check_bls);
    EXPECT_EQ(ev.endStatus, 0);
    ASSERT_EQ(ev.infoActions.size(), 1u);
    EXPECT_EQ(ev.infoActions[0], _check_bls);
    EXPECT_EQ(ev.Milestones(), (std::vector<std::string> { "info", "end" }));
    // The whole log is compared, so a write start after the info request would fail the test.
    EXPECT_EQ(SimLog(dir.file("sim.log")), (std::vector<std::string> { "reset", "info i" }));
}

TEST_F(SerialUpload, SilentLineIsNoBootloaderAfterAbout36Rounds)
{
    startSim({ "--mode", "silent" });
    // The timings are read, changed in one value and set back, which keeps all the others as they
    // were.
    TBootloadTimings timings = bl.Timings();
    timings.Serial.PromptPollMs = 20;
    bl.SetTimings(timings);
    bl.SetWsadBIN(randomImage(10));
    const auto t0 = Clock::now();
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    const auto took = Clock::now() - t0;
    // 35 polls of 20 ms make 700 ms; the bound of 660 ms leaves room for two polls fewer.
    EXPECT_GE(took, 660ms); // about 35 silent polls of 20 ms
    EXPECT_LT(took, 10s * testenv::timeFactor()); // a hang guard
    ASSERT_EQ(ev.statuses.size(), 1u);
    EXPECT_EQ(ev.statuses[0], std::make_pair(sim->Ready().at(1) + " - no response from BLS", -100));
    // The worker reports the action as a failed check.
    EXPECT_EQ(ev.endAction, _check_bls);
    EXPECT_EQ(ev.endStatus, -1);
}

TEST_F(SerialUpload, EndlessOtherBytesEndInNoResponse)
{
    startSim({ "--mode", "noisy" });
    // Bytes keep arriving in this mode, so the line never counts as silent and the time limit has
    // to end the wait.
    bl.SetTimings(shortTimings()); // gives up after half a second of other bytes
    bl.SetWsadBIN(randomImage(10));
    const auto t0 = Clock::now();
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd(20s));
    EXPECT_GE(Clock::now() - t0, 500ms);
    ASSERT_EQ(ev.statuses.size(), 1u);
    EXPECT_EQ(ev.statuses[0].second, -100);
    EXPECT_EQ(ev.endStatus, -1);
}

TEST_F(SerialUpload, PromptAfterAStreamOfOtherBytesIsFound)
{
    // The noise must neither be taken for a prompt nor use up the wait before the real prompt
    // comes.
    startSim({ "--mode", "late-prompt", "--noise", "300" });
    bl.SetWsadBIN(randomImage(200));
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endStatus, 0);
}

TEST_F(SerialUpload, BadPageSizeReplies)
{
    startSim({ "--mode", "bad-page" });
    bl.SetWsadBIN(randomImage(10));
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    ASSERT_EQ(ev.statuses.size(), 1u);
    // A page size of 0 is a number but cannot divide an image into pages. The message carries the
    // trimmed reply, so the user sees what the bootloader sent.
    EXPECT_EQ(ev.statuses[0],
        std::make_pair(
            std::string("ERROR - Bad PageSize from BLS [BLS&0,F800,atmega644p,20000000,1.0]"), -101));
    // The prompt was found here, so the failure is reported under the upload itself and not as a
    // failed check.
    EXPECT_EQ(ev.endAction, _upload);
    EXPECT_EQ(ev.endStatus, -1);
}

TEST_F(SerialUpload, ReplyWithoutStartCharacterIsABadPageSize)
{
    startSim({ "--mode", "no-start" });
    bl.SetWsadBIN(randomImage(10));
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    ASSERT_EQ(ev.statuses.size(), 1u);
    // Without the start character nothing of the reply is kept, hence the empty brackets.
    EXPECT_EQ(ev.statuses[0], std::make_pair(std::string("ERROR - Bad PageSize from BLS []"), -101));
    EXPECT_EQ(ev.endStatus, -1);
}

TEST_F(SerialUpload, RefusedChipStopsWithBadTarget)
{
    startSim({});
    // Has the info event answered with a stop, which the worker must obey before it sends the
    // first page.
    ev.refuseChip = true;
    bl.SetWsadBIN(randomImage(10));
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    ASSERT_EQ(ev.statuses.size(), 1u);
    EXPECT_EQ(ev.statuses[0], std::make_pair(std::string("\"Stop Bad Target - atmega644p\""), -112));
    EXPECT_EQ(ev.endStatus, -1);
    // No page, and the bootloader's session ended so that the next upload finds its prompt.
    EXPECT_EQ(SimLogEndingIn(dir.file("sim.log"), "end"),
        (std::vector<std::string> { "reset", "info i", "write", "end" }));
}

TEST_F(SerialUpload, SlowVerdictOfABusyGuiThreadStillUploads)
{
    startSim({});
    // The worker waits for the stop flag while this handler runs on the GUI thread. A wait shorter
    // than 1.5 s would end the upload here.
    bl.OnInfoBLS = [](plat::TObject*, const TBLSINFO&, TMBaction, bool& stop) {
        // A modal box or long work on the GUI thread before answering.
        std::this_thread::sleep_for(1500ms);
        stop = false;
    };
    bl.SetWsadBIN(randomImage(300));
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endStatus, 0);
}

TEST_F(SerialUpload, StalledPageRequestsEndInTimeout)
{
    startSim({ "--mode", "stall", "--stall-after", "2" });
    bl.SetTimings(shortTimings());
    // Four pages are offered and the simulator stops asking after two, so its file ends up with 2
    // * 128 = 256 bytes.
    bl.SetWsadBIN(randomImage(128 * 4));
    const auto t0 = Clock::now();
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd(40s));
    const auto took = Clock::now() - t0;
    // The clock starts before the upload, so the time to open the port and find the prompt only
    // adds to the 510 ms.
    EXPECT_GE(took, 510ms); // 51 misses of 10 ms
    ASSERT_FALSE(ev.statuses.empty());
    EXPECT_EQ(ev.statuses.back(), std::make_pair(std::string("Timeout"), -200));
    EXPECT_EQ(ev.uploadOK, 0);
    EXPECT_EQ(ev.endStatus, -1);
    EXPECT_EQ(SimFile(dir.file("image.bin")).size(), 256u);
}

TEST_F(SerialUpload, ImageReachingTheBootloaderIsRefused)
{
    startSim({ "--addr", "7C00" }); // a word address: the boot section starts at byte 0xF800
    // One byte more than the 0xF800 = 63488 bytes below the boot section. Padding makes it 497
    // pages of 128, and the check uses that padded size, 63616.
    bl.SetWsadBIN(randomImage(0xF801));
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    ASSERT_EQ(ev.statuses.size(), 1u);
    EXPECT_EQ(ev.statuses[0],
        std::make_pair(std::string("ERROR - Image of 63616 bytes reaches the bootloader at 0xF800"), -113));
    // No start event came: the size is checked before the upload is announced.
    EXPECT_EQ(ev.uploadStart, -1);
    // No page; the write start only ends the session.
    EXPECT_EQ(SimLogEndingIn(dir.file("sim.log"), "end"),
        (std::vector<std::string> { "reset", "info i", "write", "end" }));
}

TEST_F(SerialUpload, SecondActionWhileBusyIsRefused)
{
    startSim({ "--mode", "silent" });
    // The silent simulator keeps this check busy while the next two calls are made. Both are
    // refused within the call itself, as no messages are pumped before the statuses are counted.
    bl.CheckBLS();
    bl.UploadBIN();
    bl.GetWiFiModulesList();
    ASSERT_EQ(ev.statuses.size(), 2u);
    EXPECT_EQ(ev.statuses[0], std::make_pair(std::string("Thread is Active, try again"), -250));
    EXPECT_EQ(ev.statuses[1], std::make_pair(std::string("Thread is Active, try again"), -250));
    ASSERT_TRUE(waitEnd());
    // The running check was not disturbed.
    EXPECT_EQ(ev.statuses.back().second, -100);
    // A refused action gives a status but no end event; the single end belongs to the check.
    EXPECT_EQ(ev.ends, 1);
}

TEST_F(SerialUpload, PortThatCannotOpenReportsItsError)
{
    // A name inside the test's own folder, where no such device exists.
    bl.SetComPort(dir.file("ttyNONE"));
    const auto t0 = Clock::now();
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    // Three attempts have two pauses between them, 2 * 500 ms.
    EXPECT_GE(Clock::now() - t0, 1000ms); // three attempts, 500 ms apart
    // The failed attempts together give one status, and its code is the system's error number (2,
    // no such file) instead of one of the component's negative codes.
    ASSERT_EQ(ev.statuses.size(), 1u);
    EXPECT_EQ(ev.statuses[0],
        std::make_pair("Port " + dir.file("ttyNONE") + " error # No such file or directory", 2));
    EXPECT_EQ(ev.endStatus, -1);
}

TEST(QxBootload, WiFiGuardsRefuseBeforeAnythingStarts)
{
    TQxBootload bl(nullptr);
    BootEvents ev(bl);
    // WiFi is chosen but no connection test has succeeded, so both calls return with a status and
    // start no worker.
    bl.SetUseBRENVIK_WIFI(true);
    bl.UploadBIN();
    bl.CheckBLS();
    ASSERT_EQ(ev.statuses.size(), 2u);
    EXPECT_EQ(ev.statuses[0], std::make_pair(std::string("WiFi not connected"), -200));
    // An end event would arrive as a message; pumping gives a wrong one the chance to show up.
    testenv::pumpFor(100ms);
    EXPECT_EQ(ev.ends, 0);
}

TEST(QxBootload, DefaultsAndPasswordOfTheConnectionTest)
{
    TQxBootload bl(nullptr);
    EXPECT_TRUE(bl.UseSoftRST());
    EXPECT_TRUE(bl.UseCRafterSoftRST());
    EXPECT_EQ(bl.SoftRSTCommand(), "AT+RST?");
    EXPECT_EQ(bl.Version(), "1.1");
    EXPECT_FALSE(bl.WiFiActive());
    EXPECT_EQ(bl.GetOwnerHeader(), "");
    bl.SetRemoteIP("127.0.0.1");
    // A password of blanks counts as none: once the connection test is started, a default has
    // taken its place.
    bl.SetWifiPassword("   ");
    bl.SetWiFiActive(true);
    EXPECT_EQ(bl.WifiPassword(), "QZ-B47MARLOWPIKES");
    EXPECT_FALSE(bl.WiFiActive()); // not until the test answers
}

TEST(QxBootload, OwnerThatIsNotAFormIsRefused)
{
    plat::TComponent owner(nullptr);
    EXPECT_THROW(TQxBootload bl(&owner), plat::Exception);
    // The constructor threw, so an entry left in the owner's list would point to an object that
    // does not exist.
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(QxBootload, MessagesFromTheWorkerBecomeEvents)
{
    TQxBootload bl(nullptr);
    BootEvents ev(bl);
    const plat::HWND h = bl.Handle();
    // A percentage above 100 is cut to 100 before the event.
    plat::PostMessageText(h, WM_QXBL_PROGRESS, 130, "00 m 01 s 000 ms");
    // The page size "abc" is no number. For the event the component then falls back to 128.
    plat::PostMessageText(h, WM_QXBL_INFO, 1, "xyz&abc,7C00,atmega644p,20000000,1.0");
    // The code travels as an unsigned parameter and has to come out as -100 again.
    plat::PostMessageText(h, WM_QXBL_STATUS, static_cast<plat::WPARAM>(-100), "COM3 - no response from BLS");
    plat::PostMessage(h, WM_QXBL_UPLOAD_START, 0, 1024);
    plat::PostMessage(h, WM_QXBL_UPLOAD_OK, 0, 0);
    plat::PostMessageText(h, WM_QXBL_WIFI_LIST, 0, "");
    // The list message was posted last and messages are handled in order, so its count shows that
    // the earlier ones are done.
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.wifiCount == 0; }));
    EXPECT_EQ(ev.progress, std::vector<int> { 100 });
    ASSERT_EQ(ev.infos.size(), 1u);
    EXPECT_EQ(ev.infos[0].PageSize, 128); // not a number
    EXPECT_EQ(ev.infos[0].BLSAddress, "7C00");
    EXPECT_EQ(ev.statuses.at(0), std::make_pair(std::string("COM3 - no response from BLS"), -100));
    EXPECT_EQ(ev.uploadStart, 1024);
    EXPECT_EQ(ev.uploadOK, 1);
    EXPECT_TRUE(ev.wifiList.empty());
}

TEST(QxBootload, WiFiListLinesFillTheItemsUntilABrokenLine)
{
    TQxBootload bl(nullptr);
    BootEvents ev(bl);
    // The count of 3 sets the length of the list. The second line has two of the six fields, so
    // filling stops there: items 1 and 2 stay empty, although the third line is complete.
    plat::PostMessageText(bl.Handle(), WM_QXBL_WIFI_LIST, 3,
        "10.0.0.2,8899,UDP,Server,115200,Clock A\r\n10.0.0.3,8899\r\n10.0.0.4,8899,UDP,Server,9600,Clock "
        "C\r\n");
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.wifiCount == 3; }));
    ASSERT_EQ(ev.wifiList.size(), 3u);
    EXPECT_EQ(ev.wifiList[0].IP, "10.0.0.2");
    EXPECT_EQ(ev.wifiList[0].Port, "8899");
    EXPECT_EQ(ev.wifiList[0].UDP_TCP, "UDP");
    EXPECT_EQ(ev.wifiList[0].cln_srv, "Server");
    EXPECT_EQ(ev.wifiList[0].Baudrate, "115200");
    EXPECT_EQ(ev.wifiList[0].Name, "Clock A");
    EXPECT_EQ(ev.wifiList[1].IP, "");
    EXPECT_EQ(ev.wifiList[2].IP, "");
}

TEST(QxBootload, AddressChangeWhileConnectedIsRefusedUntilTheOldValueReturns)
{
    TQxBootload bl(nullptr);
    BootEvents ev(bl);
    bl.SetRemoteIP("127.0.0.5");
    bl.SetRemotePort("8899");
    bl.SetUseBRENVIK_WIFI(true);
    // The connection test's success, as its thread reports it.
    plat::PostMessage(bl.Handle(), WM_QXBL_WIFI_CONNECT, 0, 1);
    ASSERT_TRUE(testenv::waitUntil([&] { return bl.WiFiActive(); }));
    EXPECT_EQ(ev.connects, std::vector<bool> { true });
    EXPECT_EQ(ev.statuses.back(), std::make_pair(std::string("WiFi Connected Success"), 0));

    // The setter keeps the old address and raises no error itself; the refusal is remembered and
    // reported by the next action.
    bl.SetRemoteIP("127.0.0.6");
    EXPECT_EQ(bl.RemoteIP(), "127.0.0.5");
    ev.statuses.clear();
    bl.UploadBIN();
    ASSERT_EQ(ev.statuses.size(), 1u);
    EXPECT_EQ(ev.statuses[0],
        std::make_pair(std::string("Can't change IP address or port while WiFi is connected!"), -200));
    // Setting the connected address again lifts the refusal. The port is guarded in the same way,
    // so the check below is refused because of the port alone.
    bl.SetRemoteIP("127.0.0.5");
    bl.SetRemotePort("9999");
    bl.CheckBLS();
    EXPECT_EQ(ev.statuses.back().second, -200);
    bl.SetRemotePort("8899");

    // Disconnecting takes effect within the call, events included, and from then on the address
    // may change.
    bl.SetWiFiActive(false);
    EXPECT_FALSE(bl.WiFiActive());
    EXPECT_EQ(ev.connects.back(), false);
    EXPECT_EQ(ev.statuses.back(), std::make_pair(std::string("WiFi Disconnected"), -215));
    bl.SetRemoteIP("127.0.0.6");
    EXPECT_EQ(bl.RemoteIP(), "127.0.0.6");
}

TEST(QxBootload, CloseOfTheOwnerWaitsForTheWorkerThenHappens)
{
    testenv::TempDir dir;
    SimProcess sim("bootsim.py", { "--pty", "--mode", "silent" });
    ASSERT_TRUE(sim.Started());
    plat::TForm form(nullptr);
    bool earlierHookRan = false;
    // Set before the component exists: the component puts its own close handler on the form and
    // must still call this one.
    form.OnCloseQuery = [&](plat::TObject*, bool&) { earlierHookRan = true; };
    auto* bl = new TQxBootload(&form);
    BootEvents ev(*bl);
    std::vector<std::string> boxes;
    // Takes the place of the real box, which would wait for a click. The lambda refers to local
    // variables, so the old handler is put back before the test ends.
    auto old = plat::SetMessageBoxHandler([&](const std::string& text, const std::string&, int) {
        boxes.push_back(text);
        return plat::IDOK;
    });
    form.Show();
    bl->SetComPort(sim.Ready().at(1));
    bl->CheckBLS();
    // The check is still running, so the close is put off: the form stays visible, but disabled
    // and slightly transparent.
    form.Close();
    EXPECT_TRUE(earlierHookRan);
    EXPECT_EQ(boxes, std::vector<std::string> { "Wait for QxBootloader Thread end" });
    EXPECT_EQ(ev.waitThreadEnd, 1);
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(form.Enabled());
    EXPECT_TRUE(form.AlphaBlend());
    EXPECT_EQ(form.AlphaBlendValue(), 230);
    // When the worker ends the form closes by itself.
    ASSERT_TRUE(testenv::waitUntil([&] { return !form.Visible(); }, 10s));
    // The end event follows the worker's last message, the close request.
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.ends == 1; }));
    plat::SetMessageBoxHandler(old);
}

TEST(QxBootload, DestroyingTheComponentStopsItsWorkerAtOnce)
{
    SimProcess sim("bootsim.py", { "--pty", "--mode", "noisy" });
    ASSERT_TRUE(sim.Started());
    int events = 0;
    auto bl = std::make_unique<TQxBootload>(nullptr);
    bl->OnActionEnd = [&](plat::TObject*, TMBaction, int) { ++events; };
    bl->OnStatus = [&](plat::TObject*, const std::string&, int) { ++events; };
    TBootloadTimings timings = bl->Timings();
    // With a limit of a minute, a destructor that merely waited for the worker to finish would
    // exceed the 10 s bound below.
    timings.Serial.PromptOverallMs = 60000;
    bl->SetTimings(timings);
    bl->SetComPort(sim.Ready().at(1));
    bl->CheckBLS();
    // Gives the worker time to get into its wait for the prompt.
    testenv::pumpFor(300ms);
    // The worker waits for a prompt that never comes (up to a minute); destruction stops it.
    const auto t0 = Clock::now();
    bl.reset();
    EXPECT_LT(Clock::now() - t0, 10s * testenv::timeFactor()); // far short of the minute
    // Messages the worker posted before it stopped must not reach the handlers any more; pumping
    // would deliver them.
    testenv::pumpFor(200ms);
    EXPECT_EQ(events, 0);
}

TEST(QxBootload, HandlerOfTheActionEndMayFreeTheComponent)
{
    SimProcess sim("bootsim.py", { "--pty" });
    ASSERT_TRUE(sim.Started());
    TQxBootload* bl = new TQxBootload(nullptr);
    bool freed = false;
    // The component is gone when this handler returns, so the end event has to be the last thing
    // it does with its own members.
    bl->OnActionEnd = [&](plat::TObject*, TMBaction, int status) {
        EXPECT_EQ(status, 0);
        delete bl;
        freed = true;
    };
    bl->SetComPort(sim.Ready().at(1));
    bl->CheckBLS();
    ASSERT_TRUE(testenv::waitUntil([&] { return freed; }, 10s));
    // Pumps on after the deletion, so that a message still queued for the freed component would
    // show up.
    testenv::pumpFor(100ms);
}
