// Uploads that fail after the bootloader's prompt, over a pseudo-terminal and over UDP through the
// simulated bridge module: the bootloader's session is ended so that the next upload goes through,
// or, where nothing answers any more, the window says that the clock must be switched off and on.
// The programmer is never offered for a clock whose bootloader answered.
#include "FirmwareWindowFixture.h"
#include "ShortTimings.h"
#include "TimeFactor.h"

#include "firmware/QxBootLoad.h"
#include "firmware/bxStorage.h"
#include "platform/forms/StdCtrls.h"
#include "ui/controls/DizGlassButton.h"

#include <random>

using namespace plat;
using namespace std::chrono_literals;

namespace {

const char* const kProgrammerQuestion
    = "Would you like upload BLS with hardware programmer, and set Fusebits ?";

std::string randomLoopback()
{
    static std::mt19937 rng(std::random_device {}());
    return "127." + std::to_string(100 + rng() % 100) + "." + std::to_string(rng() % 250) + "."
        + std::to_string(1 + rng() % 250);
}

class FailedUpload : public FirmwareWindow {
protected:
    // A window with the device waits cut short, on the simulated ATmega644P; answers false when the
    // simulator did not start.
    bool start(bool udp, std::vector<std::string> args)
    {
        args.insert(args.end(), { "--log", dir.file("sim.log"), "--out", dir.file("image.bin") });
        std::string ip;
        for (int attempt = 0; attempt < 5 && !(sim && sim->Started()); ++attempt) {
            std::vector<std::string> all = args;
            if (udp) {
                ip = randomLoopback();
                all.insert(all.begin(), { "--udp", ip + ":0" });
            } else {
                all.insert(all.begin(), "--pty");
            }
            sim = std::make_unique<SimProcess>("bootsim.py", all);
        }
        if (!sim->Started())
            return false;
        const std::string line = sim->Ready().at(1);
        const std::string port = udp ? sim->Ready().at(2) : std::string();
        SetDeviceAddressSource([ip, port] { return std::make_pair(ip, port); });
        fresh();
        TBootloadTimings t = shortTimings();
        // Short enough for the silent cases, long enough for a simulator on a busy machine.
        const int answerMs = static_cast<int>(1000 * testenv::timeFactor());
        for (TBootTimings* l : { &t.Serial, &t.WiFi }) {
            l->InfoFirstByteMs = answerMs;
            l->EndAnswerMs = answerMs;
        }
        w->QxBootload1->SetTimings(t);
        w->QxBootload1->SetLocalIP("127.0.0.1");
        choose(w->rbM644P);
        if (!udp) {
            enterServiceMode();
            w->cbComPort->SetText(line);
        }
        return true;
    }
    // Presses UPLOAD (connecting first over WiFi) and waits for the upload's end; answers the last step.
    std::string upload()
    {
        if (w->WiFiMode() && !w->WiFiActive()) {
            click(w->btnUpload);
            if (!testenv::waitUntil([&] { return w->btnWiFi->Caption() == "WIFI Active"; }, 10s))
                return "no link";
        }
        click(w->btnUpload);
        testenv::waitUntil([&] { return w->btnUpload->Enabled() && !w->QxBootload1->Busy(); }, 30s);
        return w->lbUploadStat1->Caption();
    }
    int simCount(const std::string& event) const
    {
        int n = 0;
        for (const std::string& l : SimLog(dir.file("sim.log")))
            n += l == event;
        return n;
    }
    std::string simLog() const
    {
        std::string all = "\nsimulator: ";
        for (const std::string& l : SimLog(dir.file("sim.log")))
            all += l + " | ";
        return all;
    }
    bool programmerOffered() const
    {
        return std::any_of(
            boxes.begin(), boxes.end(), [](const auto& b) { return b.first == kProgrammerQuestion; });
    }
    std::unique_ptr<SimProcess> sim;
};

} // namespace

TEST_F(FailedUpload, TheNextUploadWorksOrTheWindowAsksForAPowerCycle)
{
    struct Case {
        const char* kind;
        std::vector<std::string> mode;
        bool sessionEnds; // else the power-cycle text shows
        std::string errLine; // the failure's log line
        std::string step = "Upload ERROR"; // the failed upload's last step
    };
    const std::vector<Case> cases = {
        { "time-out", { "--mode", "stall", "--stall-after", "1" }, true, "err#-200 Timeout",
            FirmwareWindowTexts::FailedNeedsNewUploadText },
        { "lost information reply", { "--mode", "lose-reply" }, true,
            "err#-101 ERROR - Bad PageSize from BLS []" },
        { "reply without its start", { "--mode", "no-start" }, true,
            "err#-101 ERROR - Bad PageSize from BLS []" },
        { "page size 0", { "--mode", "bad-page" }, true,
            "err#-101 ERROR - Bad PageSize from BLS [BLS&0,F800,atmega644p,20000000,1.0]" },
        { "page size too large", { "--mode", "huge-page" }, true,
            "err#-101 ERROR - Bad PageSize from BLS [BLS&70000,F800,atmega644p,20000000,1.0]" },
        { "bad target", { "--mode", "wrong-chip" }, true, "err#-112 \"Stop Bad Target - atmega328p\"" },
        { "no answer after the prompt", { "--mode", "mute" }, false,
            "err#-101 ERROR - Bad PageSize from BLS []" },
    };
    for (const bool udp : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(udp ? "UDP, " : "serial, ") + c.kind);
            std::vector<std::string> args { "--sessions", "2", "--faulty", "1" };
            args.insert(args.end(), c.mode.begin(), c.mode.end());
            sim.reset();
            std::filesystem::remove(dir.file("sim.log"));
            ASSERT_TRUE(start(udp, args)) << "simulator did not start";

            const std::string first = upload();
            EXPECT_TRUE(hasLine(c.errLine)) << joined();
            if (c.sessionEnds) {
                EXPECT_EQ(first, c.step) << joined();
                ASSERT_TRUE(testenv::waitUntil([&] { return simCount("end") == 1; }, 5s))
                    << "the failed upload left the bootloader in its session";
                EXPECT_EQ(upload(), "Upload OK") << joined();
                // The simulator logs the end byte in its own time.
                EXPECT_TRUE(testenv::waitUntil([&] { return simCount("end") == 2; }, 5s))
                    << "the good upload did not end the bootloader's session";
            } else {
                EXPECT_EQ(first, kSessionNotEndedStatus) << joined();
                EXPECT_TRUE(hasLine("Upload ERROR")) << joined();
                // The clock is still in that session: no prompt now, and still no programmer.
                EXPECT_EQ(upload(), kSessionNotEndedStatus) << joined();
                EXPECT_TRUE(hasLine("BLS error")) << joined();
                if (udp) {
                    // Nothing was uploading: the link's end says nothing of a stop.
                    click(w->btnWiFi);
                    EXPECT_FALSE(w->WiFiActive());
                    EXPECT_FALSE(hasLineStarting("Upload stopped")) << joined();
                }
            }
            EXPECT_EQ(w->hw, 0);
            EXPECT_FALSE(programmerOffered());
            EXPECT_TRUE(w->btnUpload->Enabled());
        }
    }
}

// A serial peer that hangs up while the upload waits for its page request: the line is closed, not
// late, and nothing can end the session any more.
TEST_F(FailedUpload, AHungUpSerialPeerReadsAsConnectionClosed)
{
    ASSERT_TRUE(start(false, { "--mode", "hangup", "--noise", "1", "--hangup-delay", "0.2" }));
    const std::string first = upload();
    const std::string port = w->cbComPort->Text();
    EXPECT_TRUE(hasLine("err#5 Port " + port + " error # connection closed")) << joined();
    EXPECT_FALSE(hasLine("err#-200 Timeout")) << joined();
    EXPECT_EQ(first, kSessionNotEndedStatus) << joined();
    EXPECT_EQ(w->hw, 0);
    EXPECT_FALSE(programmerOffered());
}

// Datagrams (or serial bytes) lost on their way: "Upload OK" only once the bootloader asked for
// more after the last page and left its session; otherwise the window says what the clock needs,
// and the next upload completes.
TEST_F(FailedUpload, ALostPageRequestOrEndByteIsNeverUploadOk)
{
    // The stored ATmega644P image: 294 bytes, three pages of 128; request 4 follows the last page.
    struct Case {
        const char* kind;
        std::vector<std::string> lose;
        std::string first; // the first upload's last step
        std::string errLine; // its failure's log line, if any
    };
    const std::vector<Case> cases = {
        { "a page before the last", { "page:2" }, FirmwareWindowTexts::FailedNeedsNewUploadText,
            "err#-200 Timeout" },
        { "the last page", { "page:3" }, FirmwareWindowTexts::FailedNeedsNewUploadText, "err#-200 Timeout" },
        { "the request after the last page", { "request:4" }, FirmwareWindowTexts::FailedNeedsNewUploadText,
            "err#-200 Timeout" },
        { "the end byte", { "end:1" }, "Upload OK", "" },
        { "every end byte of the upload", { "end:1", "end:2", "end:3" }, kSessionNotEndedStatus, "" },
    };
    for (const bool udp : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(udp ? "UDP, " : "serial, ") + c.kind);
            std::vector<std::string> args { "--sessions", "2" };
            for (const std::string& what : c.lose)
                args.insert(args.end(), { "--lose", what });
            sim.reset();
            std::filesystem::remove(dir.file("sim.log"));
            ASSERT_TRUE(start(udp, args)) << "simulator did not start";
            // The simulator answers at once: each wait only has to outlast a busy machine's delays.
            TBootloadTimings t = w->QxBootload1->Timings();
            for (TBootTimings* l : { &t.Serial, &t.WiFi }) {
                l->MaxMisses = 20; // 200 ms of requests at 10 ms each
                l->FlushMs = 50;
                l->InfoPauseMs = 0;
                l->PromptOverallMs = static_cast<uint32_t>(250 * testenv::timeFactor());
            }
            t.WiFiResetPauseMs = 10;
            w->QxBootload1->SetTimings(t);
            const std::string image
                = w->QxBootload1->StreamToString(&w->bxStorage1->ItemByName("TESSALY_m644p.bin")->AsStream());
            const std::string whole = image + std::string(384 - image.size(), '\xFF');

            EXPECT_EQ(upload(), c.first) << joined() << simLog();
            if (!c.errLine.empty()) {
                EXPECT_TRUE(hasLine(c.errLine)) << joined();
            }
            EXPECT_EQ(hasLine("Upload OK"), c.first == "Upload OK") << joined();
            if (c.first == "Upload OK") {
                EXPECT_EQ(SimFile(dir.file("image.bin")), whole);
                // The bootloader left its session: the upload's end byte came through.
                EXPECT_TRUE(testenv::waitUntil([&] { return simCount("end") == 1; }, 5s)) << simLog();
            }
            EXPECT_EQ(upload(), "Upload OK") << joined();
            EXPECT_EQ(SimFile(dir.file("image.bin")), whole);
            EXPECT_EQ(w->hw, 0);
            EXPECT_FALSE(programmerOffered());
        }
    }
}
