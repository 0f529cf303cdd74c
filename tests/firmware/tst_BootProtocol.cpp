// The bootloader exchange against an in-process device, so every branch runs without waits.
#include "firmware/BootProtocol.h"
#include "firmware/BootloadLink.h"
#include "firmware/FirmwareStoredData.h"
#include "firmware/bxStorage.h"

#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <thread>

namespace {

// A bootloader just after its reset: it answers the information request and asks for pages.
class FakeDevice : public TBootTransport {
public:
    std::string noise; // bytes before the prompt
    // Concerns only the prompt that start() queues; Reset() does not look at it.
    bool prompt = true;
    // CanRead() then makes up an 'x' whenever the queue is empty, so a read never times out.
    bool noisyForever = false;
    char infoChar = 'i';
    // The protocol reads up to the '*'; the line end after it stays queued as bytes to be skipped
    // later.
    std::string reply = "\r\nxyz&128,F800,atmega644p,20000000,1.0*\r\n";
    // Must equal the page size the protocol works out from the reply or the owner header, or each
    // page is reported as a test failure.
    size_t pageSize = 128;
    // Counts accepted pages: with 2, the first page is answered with '@' and the second is not. -1
    // turns the stall off.
    int stallAfter = -1; // pages after which no '@' comes
    // Counted from 0: with 1, the second page fails.
    int failSendAtPage = -1; // the page send that fails
    bool answersWrite = true; // a 'w' is answered with '@'
    bool hangUpAtStall = false; // the line goes away where the page requests stop
    int lostRequestAfterPage = -1; // the request that follows this page is lost on its way
    int lostEnds = 0; // end bytes lost on their way
    bool inSession = false; // left in a page state by an upload cut off before

    std::string sent; // every byte the protocol sent, in order
    std::string pages;
    int pageCount = 0;
    bool ended = false;
    // Reads that timed out once the stall had begun, which shows how long the protocol kept
    // asking.
    int readsAfterStall = 0;
    int resets = 0;

    // Queues what the line holds before the exchange: the noise first, then the prompt. Call it
    // after the fields are set and before Run().
    void start()
    {
        writing = inSession;
        for (char c : noise)
            out.push_back(static_cast<uint8_t>(c));
        if (prompt && !inSession)
            out.push_back('?');
    }
    // The clock's reset: its firmware hands over to the bootloader, which prompts; a bootloader still
    // in its session takes the reset as page data.
    bool Reset()
    {
        // Counted even when the bootloader ignores the reset, so a test sees every attempt.
        ++resets;
        if (!writing)
            out.push_back('?');
        return true;
    }

    void SendByte(uint8_t b) override { SendString(std::string(1, static_cast<char>(b))); }
    void SendString(const std::string& data) override
    {
        // Answers are queued at once, inside the send, so the next read finds them and no test has
        // to wait. A string of more than one byte that begins with 0x01 is a page; anything else
        // is taken byte by byte as commands. Each send clears the error of the call before.
        error = 0;
        if (data.size() > 1 && data[0] == 0x01) {
            // The count does not advance on a failure, so a repeated send of the same page would
            // fail again.
            if (pageCount == failSendAtPage) {
                error = 32;
                return;
            }
            sent += data;
            pages += data.substr(1);
            ++pageCount;
            // The leading 0x01 is a marker and not part of the page.
            if (data.size() - 1 != pageSize)
                ADD_FAILURE() << "page of " << data.size() - 1 << " bytes";
            // The count already includes this page. A stall silences this and every later page, a
            // lost request only the one it names.
            if ((stallAfter < 0 || pageCount < stallAfter) && pageCount != lostRequestAfterPage)
                out.push_back('@');
            return;
        }
        sent += data;
        for (char c : data) {
            // The byte after 'u' is used up whatever it is; one that is not infoChar gets no
            // reply.
            if (expectInfo) {
                expectInfo = false;
                if (c == infoChar)
                    for (char r : reply)
                        out.push_back(static_cast<uint8_t>(r));
            } else if (c == 'u') {
                expectInfo = true;
            } else if (c == 'w') {
                // From here a zero byte ends the session, and Reset() brings no prompt until one
                // has.
                writing = true;
                if (answersWrite)
                    out.push_back('@');
            } else if (c == 0 && writing) {
                // A lost end byte leaves the session open, so the reset that follows stays silent
                // and the protocol can notice the loss.
                if (lostEnds > 0) {
                    --lostEnds;
                } else {
                    ended = true;
                    writing = false;
                }
            }
        }
    }
    bool CanRead(int) override
    {
        error = 0;
        // Only an empty queue is topped up, so queued answers are still delivered in order.
        if (noisyForever && out.empty())
            out.push_back('x');
        return !out.empty();
    }
    int RecvByte(int timeout) override
    {
        // Checked before the queue: a closed line delivers nothing, not even bytes that were
        // already waiting.
        if (PeerClosed()) {
            error = 5;
            return -1;
        }
        if (!CanRead(timeout)) {
            // The number this fake uses for a time-out; LastErrorDesc() turns it into "Timeout".
            error = 9997;
            if (stallAfter >= 0 && pageCount >= stallAfter)
                ++readsAfterStall;
            return -1;
        }
        const int b = out.front();
        out.pop_front();
        return b;
    }
    std::string RecvPacket(int) override
    {
        // Takes everything queued at once; an empty queue gives an empty string and no error.
        error = 0;
        std::string s(out.begin(), out.end());
        out.clear();
        return s;
    }
    std::string RecvTerminated(int, char terminator) override
    {
        // The terminator is removed but not returned, and what follows it stays queued. If it
        // never comes, the bytes read are lost and the result is empty with a time-out, as for a
        // reply without its stop character.
        std::string s;
        while (!out.empty()) {
            const char c = static_cast<char>(out.front());
            out.pop_front();
            if (c == terminator) {
                error = 0;
                return s;
            }
            s.push_back(c);
        }
        error = 9997;
        return {};
    }
    // The line closes only when the stall is reached, so the exchange before it runs normally.
    bool PeerClosed() const override { return hangUpAtStall && stallAfter >= 0 && pageCount >= stallAfter; }
    int LastError() const override { return error; }
    std::string LastErrorDesc() const override { return error == 32 ? "Broken pipe" : "Timeout"; }

private:
    std::deque<uint8_t> out;
    bool expectInfo = false;
    bool writing = false;
    int error = 0;
};

// Turns the protocol's reports into one ordered list of texts that a test can compare whole.
// Progress is kept apart in percents, so the last entry of events is the final outcome and not a
// page report.
class Recorder : public TBootReporter {
public:
    std::vector<std::string> events;
    std::vector<int> percents;
    // Runs at every report, as the GUI thread may at any moment.
    std::function<void()> onReport;
    void Status(const std::string& text, int code) override
    {
        events.push_back("status " + std::to_string(code) + " " + text);
    }
    // The prefix tells a check-only run from an upload, which otherwise report the same reply.
    void InfoReply(const std::string& reply, bool checkOnly) override
    {
        events.push_back(std::string(checkOnly ? "check " : "info ") + reply);
        if (onReport)
            onReport();
    }
    void UploadStart(int size) override { events.push_back("start " + std::to_string(size)); }
    void Progress(const std::string& elapsed, int percent) override
    {
        percents.push_back(percent);
        // The elapsed text has a fixed width: each number is padded with zeros.
        EXPECT_EQ(elapsed.size(), std::string("00 m 00 s 000 ms").size()) << elapsed;
        if (onReport)
            onReport();
    }
    void UploadOK() override { events.push_back("ok"); }
    void ActionChange(TMBaction action) override { events.push_back("action " + std::to_string(action)); }
};

// A repeatable image that starts 7, 38, 69. As 31 is odd, 256 bytes in a row hold every byte value
// once, including those the exchange uses as commands, so page data taken for a command would
// show.
std::string image(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return s;
}

// Holds one device, recorder and link, with the timings a test may shorten. The fixture is built
// anew for each test, but the tests that loop over cases share its timings, marks and link between
// their rows.
class BootProtocolTest : public ::testing::Test {
protected:
    // Starts the fixture's device and runs one job against it. The verdict is 0 to accept the
    // chip, 1 to refuse it and -1 while undecided; it is stored before Run(), which takes it by
    // reference.
    int run(TBootJob job, int verdictGiven = 0)
    {
        device.start();
        verdict = verdictGiven;
        if (job.LineName.empty())
            job.LineName = "COM3";
        TBootProtocol protocol(device, recorder, link, timings);
        const int status = protocol.Run(job, verdict);
        // Copied out because the protocol object ends with this call.
        info = protocol.Info();
        return status;
    }
    // Builds a job whose reset acts on the given device, or on the fixture's when none is given. A
    // test with its own device that reaches the reset must pass it, or the prompt would be queued
    // on the wrong one.
    TBootJob upload(const std::string& img, FakeDevice* d = nullptr)
    {
        TBootJob job;
        job.Image = img;
        FakeDevice* line = d ? d : &device;
        job.Reset = [line] { return line->Reset(); };
        // Every change of the line's mark is kept in order, so a test can see whether it was
        // cleared at the end.
        job.Mark = [this](bool on) { marks.push_back(on); };
        return job;
    }
    FakeDevice device;
    Recorder recorder;
    TBootloadLink link;
    TBootTimings timings = TBootTimings::Serial();
    // Atomic because a test may store the verdict from another thread while Run() waits for it.
    std::atomic<int> verdict { -1 };
    TBLSINFO info;
    std::vector<bool> marks;
};

} // namespace

TEST_F(BootProtocolTest, PaddedUploadSendsWholePagesAndTheEndByte)
{
    timings.InfoPauseMs = 0;
    device.reply = "xyz&256,F800,atmega644p,20000000,1.0*";
    device.pageSize = 256;
    const std::string img = image(1000);
    EXPECT_EQ(run(upload(img)), 0);
    // Four pages of 256 make 1024 bytes, so 1000 bytes of image are followed by 24 of 0xFF.
    EXPECT_EQ(device.pages, img + std::string(24, '\xFF'));
    EXPECT_EQ(device.pageCount, 4);
    EXPECT_TRUE(device.ended);
    // The start report gives the padded size, not the 1000 bytes of the image.
    EXPECT_EQ(recorder.events,
        (std::vector<std::string> { "info xyz&256,F800,atmega644p,20000000,1.0", "start 1024", "ok" }));
    EXPECT_EQ(recorder.percents, (std::vector<int> { 25, 50, 75, 100 }));
    // The exchange on the line: information request, write start, pages, end.
    EXPECT_EQ(device.sent.substr(0, 3), "uiw");
    EXPECT_EQ(device.sent.back(), '\0');
    EXPECT_EQ(info.PageSize, 256);
    EXPECT_EQ(info.Microcontroller, "atmega644p");
}

TEST_F(BootProtocolTest, PaddingTable)
{
    struct Case {
        size_t size;
        int page;
        size_t padded;
    } cases[] = { { 1000, 256, 1024 }, { 512, 256, 512 }, { 0, 128, 0 }, { 1, 128, 128 }, { 129, 128, 256 } };
    for (const Case& c : cases) {
        const std::string p = TBootProtocol::Pad(image(c.size), c.page);
        EXPECT_EQ(p.size(), c.padded) << c.size;
        EXPECT_EQ(p.substr(0, c.size), image(c.size));
        // For an exact fit such as 512 the search starts at the end of the string and finds
        // nothing, which is the wanted answer too.
        EXPECT_EQ(p.find_first_not_of('\xFF', c.size), std::string::npos);
    }
}

TEST_F(BootProtocolTest, EmptyImageSendsWriteStartAndAtOnceTheEnd)
{
    EXPECT_EQ(run(upload("")), 0);
    EXPECT_EQ(device.pageCount, 0);
    EXPECT_TRUE(device.ended);
    // The length is given because the text holds a zero byte, which would not be counted from a
    // plain literal.
    EXPECT_EQ(device.sent, std::string("uiw\0", 4));
    EXPECT_EQ(recorder.events.back(), "ok");
}

TEST_F(BootProtocolTest, OwnerDialectTakesItsCharactersPageSizeAndAddress)
{
    device.infoChar = '!';
    device.reply = "BLS*999,7C00,atmega1284p,20000000,1.1&";
    device.pageSize = 256;
    TBootJob job = upload(image(300));
    // The header gives the information character, the start and stop characters, the page size and
    // the address. Its last two win over the 999 and 7C00 of the reply, so 300 bytes go out as two
    // pages of 256.
    job.Dialect = ParseOwnerHeader("!,*,&,256,0x1FC00");
    EXPECT_EQ(run(job), 0);
    EXPECT_EQ(device.sent.substr(0, 2), "u!");
    EXPECT_EQ(info.PageSize, 256);
    EXPECT_EQ(info.BLSAddress, "0x1FC00");
    EXPECT_EQ(device.pages.size(), 512u);
}

TEST_F(BootProtocolTest, BadPageSizeReplies)
{
    struct Case {
        const char* name;
        std::string reply;
        const char* header;
        std::string status;
    } cases[] = {
        { "no start character", "xyz128,F800,atmega644p*", "",
            "status -101 ERROR - Bad PageSize from BLS []" },
        { "page size 0", "xyz&0,F800,atmega644p*", "",
            "status -101 ERROR - Bad PageSize from BLS [xyz&0,F800,atmega644p]" },
        { "not a number", "xyz&abc,F800*", "", "status -101 ERROR - Bad PageSize from BLS []" },
        { "larger than any page", "xyz&100000,F800*", "",
            "status -101 ERROR - Bad PageSize from BLS [xyz&100000,F800]" },
        { "no reply at all", "", "", "status -101 ERROR - Bad PageSize from BLS []" },
        { "reply without stop character", "xyz&128,F800", "",
            "status -101 ERROR - Bad PageSize from BLS []" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice fresh;
        fresh.reply = c.reply;
        Recorder rec;
        fresh.start();
        TBootJob job = upload(image(10));
        job.Dialect = ParseOwnerHeader(c.header);
        TBootProtocol protocol(fresh, rec, link, timings);
        std::atomic<int> v { 0 };
        EXPECT_EQ(protocol.Run(job, v), -1);
        // The whole list is compared: neither an information report nor a warning about the
        // session may come with the failure.
        EXPECT_EQ(rec.events, std::vector<std::string> { c.status });
        // The bootloader that answered 'u' waits for 'w': its session is ended without a page.
        EXPECT_EQ(fresh.sent.substr(fresh.sent.size() - 2), std::string("w\0", 2));
        EXPECT_TRUE(fresh.ended);
        EXPECT_EQ(fresh.pageCount, 0);
    }
}

TEST_F(BootProtocolTest, ReplyWithoutStartCharacterStillUploadsWithAnOwnerHeader)
{
    // Only the stop character is needed here, to end the read. The header supplies the page size
    // 64, so 100 bytes make two pages.
    device.reply = "garbage without fields*";
    device.pageSize = 64;
    TBootJob job = upload(image(100));
    job.Dialect = ParseOwnerHeader("i,&,*,64,0x7000");
    EXPECT_EQ(run(job), 0);
    EXPECT_EQ(device.pageCount, 2);
}

TEST_F(BootProtocolTest, SilentLineIsNoBootloader)
{
    device.prompt = false;
    EXPECT_EQ(run(upload(image(10))), -1);
    EXPECT_EQ(recorder.events,
        (std::vector<std::string> { "status -100 COM3 - no response from BLS", "action 1" }));
    // Nothing is written to an unmarked line that never prompted, not even an end byte.
    EXPECT_EQ(device.sent, "");
}

TEST_F(BootProtocolTest, PromptAfterOtherBytesIsFound)
{
    // Zero bytes are among the noise, so the search for '?' must not treat them as an end.
    device.noise = std::string(500, '#') + std::string(3, '\0');
    EXPECT_EQ(run(upload(image(10))), 0);
}

TEST_F(BootProtocolTest, EndlessOtherBytesGiveUpAtTheOverallLimit)
{
    // Each read succeeds here, so time-outs cannot add up and only the clock ends the search.
    timings.PromptOverallMs = 300;
    device.prompt = false;
    device.noisyForever = true;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(run(upload(image(10))), -1);
    const auto ms
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
              .count();
    // A little under 300, to allow for rounding in the clocks.
    EXPECT_GE(ms, 290);
    EXPECT_LT(ms, 10000 * testenv::timeFactor()); // a hang guard: the limit stops it
    EXPECT_EQ(recorder.events.front(), "status -100 COM3 - no response from BLS");
}

TEST_F(BootProtocolTest, CheckOnlyRunStopsAfterTheReply)
{
    TBootJob job = upload(image(10));
    job.CheckOnly = true;
    // The verdict stays undecided, which shows that a check does not wait for one.
    EXPECT_EQ(run(job, -1), 0);
    EXPECT_EQ(recorder.events, std::vector<std::string> { "check xyz&128,F800,atmega644p,20000000,1.0" });
    // Without a 'w' no session is opened, so there is none to end.
    EXPECT_EQ(device.sent, "ui");
}

TEST_F(BootProtocolTest, RefusedChipStopsBeforeWriting)
{
    EXPECT_EQ(run(upload(image(10)), 1), -1);
    EXPECT_EQ(recorder.events.back(), "status -112 \"Stop Bad Target - atmega644p\"");
    // The page state is entered only to be left: 'w' and then the end byte, with no page between.
    EXPECT_EQ(device.sent, std::string("uiw\0", 4));
    EXPECT_TRUE(device.ended);
    // Run() puts the verdict back to undecided, so that the refusal cannot be taken for the answer
    // to a later run.
    EXPECT_EQ(verdict.load(), -1);
}

TEST_F(BootProtocolTest, MissingVerdictStopsAfterItsLimit)
{
    // Shortens the wait for a verdict that never comes; the outcome is the same as for a refusal.
    timings.VerdictMs = 60;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(run(upload(image(10)), -1), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(55));
    EXPECT_EQ(recorder.events.back(), "status -112 \"Stop Bad Target - atmega644p\"");
}

TEST_F(BootProtocolTest, LateVerdictWithinTheLimitLetsTheUploadGoOn)
{
    // The fixture's verdict is still -1 when Run() begins, so the upload has to wait about 150 ms
    // for this thread to store 0.
    std::thread owner([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        verdict = 0;
    });
    device.start();
    TBootProtocol protocol(device, recorder, link, timings);
    const int status = protocol.Run(upload(image(10)), verdict);
    owner.join();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(device.ended);
}

TEST_F(BootProtocolTest, ImageReachingTheBootloaderIsRefusedBeforeAnyPage)
{
    TbxStorage storage(nullptr);
    LoadFirmwareStoredFiles(storage);
    // Gives the bytes of a stored firmware file by way of a stream copy, to be used as an image
    // below.
    const auto stored = [&](const char* name) {
        plat::TMemoryStream copy;
        copy.CopyFrom(storage.ItemByName(name)->AsStream(), 0);
        return copy.DataString();
    };
    const std::string m644p = stored("TESSALY_m644p.bin");
    const std::string m1284p = stored("TESSALY_m1284p.bin");
    const std::string m328p = stored("TESSALY.bin");
    // The address field in bytes or in words; the boot section's start is the same either way.
    struct Case {
        // 7C00 counted in words is 7C00 x 2 = F800 in bytes, so both replies allow an image of
        // F800 bytes and refuse one of F801. In the same way 3F00 and 7E00 set one limit for the
        // atmega328p, and FE00 and 1FC00 one for the atmega1284p.
        const char* reply;
        // An address given here replaces the one in the reply: with 1FC00, an image far beyond the
        // reply's F800 is accepted.
        const char* header;
        std::string img;
        int status;
    } cases[] = {
        { "&128,F800,atmega644p*", "", m644p, 0 },
        { "&128,7C00,atmega644p*", "", m644p, 0 },
        { "&128,0xFC00,atmega644p*", "", m644p, 0 },
        { "&128,7E00,atmega644p*", "", m644p, 0 },
        { "&256,1FC00,atmega1284p*", "", m1284p, 0 },
        { "&256,FE00,atmega1284p*", "", m1284p, 0 },
        { "&128,7E00,atmega328p*", "", m328p, 0 },
        { "&128,3F00,atmega328p*", "", m328p, 0 },
        // Up to the boot section is fine; one byte more is refused, in bytes and in words.
        { "&128,F800,atmega644p*", "", image(0xF800), 0 },
        { "&128,F800,atmega644p*", "", image(0xF801), -1 },
        { "&128,7C00,atmega644p*", "", image(0xF800), 0 },
        { "&128,7C00,atmega644p*", "", image(0xF801), -1 },
        { "&128,7E00,atmega328p*", "", image(0x7E01), -1 },
        { "&128,3F00,atmega328p*", "", image(0x7E01), -1 },
        { "&256,FE00,atmega1284p*", "", image(0x1FC01), -1 },
        { "&999,F800,atmega1284p*", "i,&,*,256,0x1FC00", image(0x1FC00), 0 },
        { "&999,F800,atmega1284p*", "i,&,*,256,0x1FC00", image(0x1FC01), -1 },
        // A value that is neither, or a chip this program does not know: nothing is refused.
        { "&128,100,atmega644p*", "", image(0xF801), 0 },
        { "&128,F800,atmega2560*", "", image(0xF801), 0 },
        { "&128,7C00,attiny85*", "", image(0xF801), 0 },
        { "&128,,atmega644p*", "", image(300), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " " + std::to_string(c.img.size()));
        FakeDevice fresh;
        fresh.reply = c.reply;
        // The headers in the table all state 256; without one the size follows from the start of
        // the reply.
        fresh.pageSize = c.header[0] || std::string(c.reply).rfind("&256", 0) == 0 ? 256 : 128;
        Recorder rec;
        fresh.start();
        TBootJob job = upload(c.img, &fresh);
        job.Dialect = ParseOwnerHeader(c.header);
        TBootProtocol protocol(fresh, rec, link, timings);
        std::atomic<int> v { 0 };
        EXPECT_EQ(protocol.Run(job, v), c.status);
        if (c.status != 0) {
            // Finding the text at position 0 means the event starts with it; the sizes that follow
            // are left open.
            EXPECT_EQ(rec.events.back().rfind("status -113 ERROR - Image of ", 0), 0u) << rec.events.back();
            EXPECT_TRUE(fresh.ended);
            EXPECT_EQ(fresh.pageCount, 0);
        } else {
            EXPECT_TRUE(fresh.ended);
            // Only the image's length is compared, as the last page may carry padding.
            EXPECT_EQ(fresh.pages.substr(0, c.img.size()), c.img);
        }
    }
}

TEST_F(BootProtocolTest, MissedPageRequestsEndInTimeoutAndTheEndByte)
{
    // The bootloader takes two of the five pages and then asks for no more.
    device.stallAfter = 2;
    EXPECT_EQ(run(upload(image(128 * 5))), -1);
    EXPECT_EQ(recorder.events.back(), "status -200 Timeout");
    EXPECT_EQ(device.pageCount, 2);
    // Pins the number of empty reads the protocol allows under the serial timings before it gives
    // up.
    EXPECT_EQ(device.readsAfterStall, 51);
    // A lost request leaves the bootloader waiting for a page: the end byte ends its session.
    EXPECT_TRUE(device.ended);
}

// Where nothing answers the session's end, or the line is gone, the clock may still be in its
// bootloader: the owner is told to switch it off and on.
TEST_F(BootProtocolTest, ASessionThatCannotBeEndedAsksForAPowerCycle)
{
    struct Case {
        const char* name;
        std::function<void(FakeDevice&)> set;
        std::string failure;
    } cases[] = {
        { "no reply and no answer to the write start",
            [](FakeDevice& d) {
                // The device takes the 'w' but never answers it, so the protocol cannot tell that
                // the session was ended.
                d.reply.clear();
                d.answersWrite = false;
            },
            "status -101 ERROR - Bad PageSize from BLS []" },
        { "a hung-up line at the page requests",
            [](FakeDevice& d) {
                d.stallAfter = 1;
                d.hangUpAtStall = true;
            },
            "status 5 Port COM3 error # connection closed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice fresh;
        c.set(fresh);
        Recorder rec;
        fresh.start();
        TBootJob job = upload(image(128 * 3), &fresh);
        job.SendErrorPrefix = "Port COM3 error # ";
        // These waits run in full when no answer comes, so they are cut short to keep the test
        // quick.
        timings.InfoFirstByteMs = 10;
        timings.EndAnswerMs = 50;
        TBootProtocol protocol(fresh, rec, link, timings);
        std::atomic<int> v { 0 };
        EXPECT_EQ(protocol.Run(job, v), -1);
        ASSERT_GE(rec.events.size(), 2u);
        // The cause is reported first, then the advice about the session, so the owner sees both.
        EXPECT_EQ(rec.events[rec.events.size() - 2], c.failure);
        EXPECT_EQ(rec.events.back(), "status -114 " + kSessionNotEndedStatus);
        EXPECT_LT(fresh.readsAfterStall, 2) << "a closed line is not waited on";
    }
}

TEST_F(BootProtocolTest, FailedPageSendReportsTheLineError)
{
    // The first page goes through and the second fails; the device's error number becomes the
    // status and its text follows the prefix.
    device.failSendAtPage = 1;
    TBootJob job = upload(image(128 * 3));
    job.SendErrorPrefix = "Port COM3 error # ";
    EXPECT_EQ(run(job), -1);
    EXPECT_EQ(recorder.events.back(), "status 32 Port COM3 error # Broken pipe");
    // A line that takes the end byte after all ends the session.
    EXPECT_TRUE(device.ended);
}

TEST_F(BootProtocolTest, CancelEndsTheWaitsQuietly)
{
    timings.PromptOverallMs = 60000; // a wait the cancel did not end would last a minute
    device.prompt = false;
    device.noisyForever = true;
    // The cancel comes from another thread while the protocol is busy reading endless noise.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        link.Cancel();
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(run(upload(image(10))), -1);
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10) * testenv::timeFactor());
    // The one who cancelled knows of it, so neither an error nor an action is reported.
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(BootProtocolTest, AStopOnceTheBootloaderAnsweredEndsItsSessionAndSaysNothing)
{
    const struct {
        const char* name;
        int verdictGiven; // -1: the stop comes while the verdict is awaited
        int pages; // else it comes with this page's progress report
    } stops[] = {
        { "awaiting the verdict", -1, 0 },
        { "after the first page", 0, 1 },
        { "after three pages", 0, 3 },
    };
    for (const auto& row : stops) {
        SCOPED_TRACE(row.name);
        FakeDevice fresh;
        fresh.start();
        Recorder rec;
        // Each row has its own link, so the cancel of one cannot reach the next.
        TBootloadLink stop;
        // Runs inside the protocol's own report, so the cancel is in place before the next step.
        // With no verdict it fires at the information reply, before there is any progress; else
        // when the number of progress reports equals the row's pages.
        rec.onReport = [&] {
            if (row.verdictGiven == -1 ? rec.percents.empty()
                                       : rec.percents.size() == static_cast<size_t>(row.pages))
                stop.Cancel();
        };
        std::atomic<int> given { row.verdictGiven };
        TBootProtocol protocol(fresh, rec, stop, timings);
        TBootJob job = upload(image(128 * 5), &fresh);
        EXPECT_EQ(protocol.Run(job, given), -1);
        // No page may follow the one whose report brought the cancel.
        EXPECT_EQ(fresh.pageCount, row.pages);
        EXPECT_TRUE(fresh.ended) << "the bootloader is left in its session";
        EXPECT_EQ(fresh.sent.back(), '\0');
        // The stop is silent: no event may start with "status".
        for (const std::string& e : rec.events)
            EXPECT_EQ(e.rfind("status", 0), std::string::npos) << e;
    }
}

// Success needs the request that follows the last page (the bootloader wrote it) and a prompt after
// the end byte and the reset (the bootloader left its session); a lost end byte or request is found.
TEST_F(BootProtocolTest, UploadOkOnlyWithTheLastPageAndTheEndConfirmed)
{
    struct Case {
        const char* name;
        std::function<void(FakeDevice&)> lose;
        int status;
        std::string lastEvent;
        // One reset follows each end byte. When the first end byte is lost, the first reset stays
        // silent, the end byte is sent again and the second reset brings the prompt; when all are
        // lost, the protocol stops after three.
        int resets;
        std::vector<bool> marks;
    } cases[] = {
        { "nothing lost", [](FakeDevice&) {}, 0, "ok", 1, { true, false } },
        { "the request after the last page", [](FakeDevice& d) { d.lostRequestAfterPage = 3; }, -1,
            "status -200 Timeout", 1, { true, false } },
        { "a request before the last page", [](FakeDevice& d) { d.lostRequestAfterPage = 1; }, -1,
            "status -200 Timeout", 1, { true, false } },
        { "the end byte, once", [](FakeDevice& d) { d.lostEnds = 1; }, 0, "ok", 2, { true, false } },
        { "every end byte", [](FakeDevice& d) { d.lostEnds = 100; }, -1,
            "status -114 " + kSessionNotEndedStatus, 3, { true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice fresh;
        c.lose(fresh);
        Recorder rec;
        fresh.start();
        // Fewer misses and a short prompt limit keep the rows that end in silence quick.
        timings.MaxMisses = 3;
        timings.PromptOverallMs = 50;
        // The list belongs to the fixture and would still hold the row before.
        marks.clear();
        TBootProtocol protocol(fresh, rec, link, timings);
        std::atomic<int> v { 0 };
        EXPECT_EQ(protocol.Run(upload(image(128 * 3), &fresh), v), c.status);
        EXPECT_EQ(rec.events.back(), c.lastEvent);
        EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "ok"), c.status == 0 ? 1 : 0);
        EXPECT_EQ(fresh.resets, c.resets);
        // The mark stays only while the session's end is not known.
        EXPECT_EQ(marks, c.marks);
        if (c.status == 0) {
            // Percentages are cut, not rounded: two pages of three give 66.
            EXPECT_EQ(rec.percents, (std::vector<int> { 33, 66, 100 }));
            EXPECT_EQ(fresh.pages, image(128 * 3));
        }
    }
}

// A bootloader left in its page state by an upload cut off before stays silent at the reset: with
// the line's mark set, the end byte closes that session and the reset is tried again.
TEST_F(BootProtocolTest, AMarkedLineRecoversABootloaderLeftInItsSession)
{
    struct Case {
        const char* name;
        bool marked;
        bool dead; // nothing answers at all
        int status;
        std::vector<std::string> firstEvents;
    } cases[] = {
        { "marked", true, false, 0, { "info xyz&128,F800,atmega644p,20000000,1.0" } },
        { "not marked", false, false, -1, { "status -100 COM3 - no response from BLS", "action 1" } },
        { "marked, nothing answers", true, true, -1,
            { "status -100 COM3 - no response from BLS", "status -114 " + kSessionNotEndedStatus,
                "action 1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice fresh;
        // start() then queues no prompt, and the reset is ignored until an end byte has closed the
        // old session.
        fresh.inSession = !c.dead;
        fresh.prompt = !c.dead;
        if (c.dead)
            fresh.answersWrite = false;
        Recorder rec;
        fresh.start();
        timings.PromptOverallMs = 50;
        TBootJob job = upload(image(128 * 2), &fresh);
        // Allows the protocol to send an end byte to a silent line and try the reset once more.
        job.Recover = c.marked;
        job.LineName = "COM3";
        // The fake's own Reset() would queue a prompt, so a dead line needs one that reports
        // success and does nothing.
        if (c.dead)
            job.Reset = [] { return true; };
        TBootProtocol protocol(fresh, rec, link, timings);
        std::atomic<int> v { 0 };
        EXPECT_EQ(protocol.Run(job, v), c.status);
        // Stops the test here if there are too few events, as the range below would run past the
        // end.
        ASSERT_GE(rec.events.size(), c.firstEvents.size());
        // Only the opening events are compared; a successful upload goes on to report more.
        EXPECT_EQ(std::vector<std::string>(rec.events.begin(), rec.events.begin() + c.firstEvents.size()),
            c.firstEvents);
        if (c.status == 0) {
            EXPECT_EQ(fresh.pages, image(128 * 2));
        }
    }
}
