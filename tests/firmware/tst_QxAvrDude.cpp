// The programmer tool runner against the fake tool (first on PATH) and against Debian's avrdude
// with a programmer that cannot be present.
#include "FakeAvrDude.h"

#include "components/device/QxTools.h"
#include "firmware/AvrDudeOutput.h"
#include "firmware/QxAvrDude.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/win/ChildProcess.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

using Args = std::vector<std::string>;

// Command lines as the hardware path gives them, without the board's reset requests.
const Args kFuse { "-p", "atmega644p", "-c", "USBASP", "-B", "93", "-V", "-U", "lfuse:w:0xF7:m" };
// The blank in the path shows whether an argument reaches the tool as one piece.
const Args kFlash { "-p", "atmega644p", "-c", "USBASP", "-V", "-U", "flash:w:/tmp/x y/BLS.hex:i" };
const Args kLock { "-p", "atmega644p", "-c", "USBASP", "-V", "-U", "lock:w:0x3C:m" };
// The board's programmer arguments, then the step's own.
const Args kBoard { "-p", "atmega644p", "-c", "BRV-FT232R", "-P", "ft0" };

Args board(const Args& step)
{
    Args all = kBoard;
    all.insert(all.end(), step.begin(), step.end());
    return all;
}

// Hooks the runner's events and keeps what they deliver. The handlers capture this, so a Recorder
// must stay where it was built while its runner can still raise events. Each value is stored
// before the optional hook is called, so a hook sees a record that already includes it.
struct Recorder {
    explicit Recorder(TQxAvrDude& dude)
    {
        dude.OnConsole = [this](plat::TObject*, const std::string& text) {
            consoles.push_back(text);
            if (onConsole)
                onConsole(text);
        };
        dude.OnProgress = [this](plat::TObject*, int p) {
            progress.push_back(p);
            if (onProgress)
                onProgress(p);
        };
        dude.OnNeedFT232RESET = [this](plat::TObject*) {
            ++resets;
            if (onReset)
                onReset();
        };
        dude.OnActionEnd = [this](plat::TObject*, TADaction act, int status) {
            ends.emplace_back(act, status);
            // The end also goes into events, where a test can add marks of its own, so the order
            // of different kinds of event can be compared in one list.
            events.push_back("end " + std::to_string(status));
        };
        dude.OnWaitThreadEnd = [this](plat::TObject*) { ++waitThreadEnd; };
    }
    // Joins the pieces, for checks that must not depend on where the output was cut.
    std::string console() const
    {
        std::string all;
        for (const std::string& c : consoles)
            all += c;
        return all;
    }
    std::vector<std::string> consoles;
    std::vector<int> progress;
    int resets = 0;
    int waitThreadEnd = 0;
    std::vector<std::pair<TADaction, int>> ends;
    std::vector<std::string> events;
    std::function<void(const std::string&)> onConsole;
    std::function<void(int)> onProgress;
    std::function<void()> onReset;
};

class AvrDudeRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        dude = std::make_unique<TQxAvrDude>(nullptr);
        rec = std::make_unique<Recorder>(*dude);
        // Points the runner at the fake by its own path; tests that need another tool replace this
        // before start().
        dude->AvrDudePathName = fake.program();
    }
    // The defaults give a full fuse, flash and lock sequence. Passing {} for flash and lock leaves
    // only the fuse step to run.
    void start(const Args& fuse, const Args& flash = kFlash, const Args& lock = kLock)
    {
        dude->AvrFuseBits = fuse;
        dude->AvrDudeParams = flash;
        dude->AvrLockBits = lock;
        dude->AVRDUDE_START("", {});
    }
    // Waits for the end event; answers its status.
    int finish()
    {
        EXPECT_TRUE(testenv::waitUntil([&] { return !rec->ends.empty(); }, 30s)) << rec->console();
        // Exactly one end is expected, so a test that starts a second sequence must clear ends
        // first.
        EXPECT_EQ(rec->ends.size(), 1u);
        EXPECT_FALSE(dude->Running());
        // On a timeout this answers 1, which is neither the 0 of success nor the -1 of failure, so
        // the caller's own check fails as well.
        return rec->ends.empty() ? 1 : rec->ends.back().second;
    }

    FakeAvrDude fake;
    std::unique_ptr<TQxAvrDude> dude;
    std::unique_ptr<Recorder> rec;
};

// Stretches a time limit by the environment's factor, for limits that a slow machine could
// otherwise overrun; the result is cut to whole milliseconds.
std::chrono::milliseconds scaled(std::chrono::milliseconds bound)
{
    return std::chrono::milliseconds(
        static_cast<long>(static_cast<double>(bound.count()) * testenv::timeFactor()));
}

} // namespace

TEST(AvrDudeOutput, ProgressCountsTheBarOnceWritingHasBegun)
{
    // A full bar is 50 marks, so each '#' is worth 2 percent: 4 marks give 8, and 21 more make 25
    // marks, or 50.
    TAvrDudeOutput out;
    EXPECT_FALSE(out.Take("Reading | ######## | 100%").Progress); // before "Writing |": not counted
    EXPECT_EQ(out.Take("Writing | ####").Progress, 8);
    EXPECT_EQ(out.Take(std::string(21, '#')).Progress, 50);
    // No new mark means no progress value, even though the text itself says 100%. The count stays
    // at 25, so the 25 marks that follow complete the bar.
    EXPECT_FALSE(out.Take(" | 100% 0.01 s\n").Progress);
    EXPECT_EQ(out.Take(std::string(25, '#')).Progress, 100);
    EXPECT_EQ(out.Take("##").Progress, 100); // never past a full bar
    EXPECT_EQ(out.Take("\nWriting | #").Progress, 2); // a new bar starts again
}

struct PieceCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<int> progress;
    bool failure;
};

// Without this GoogleTest would print the parameter as raw bytes.
void PrintTo(const PieceCase& c, std::ostream* os)
{
    *os << c.name;
}

class AvrDudeOutputPieces : public ::testing::TestWithParam<PieceCase> { };

TEST_P(AvrDudeOutputPieces, FindsWordsCutBetweenPieces)
{
    TAvrDudeOutput out;
    std::vector<int> progress;
    bool failure = false;
    // One object takes all the pieces, since a word cut between two of them is found only with
    // what it remembers from the earlier piece.
    for (const std::string& piece : GetParam().pieces) {
        const TAvrDudeOutput::TResult r = out.Take(piece);
        if (r.Progress)
            progress.push_back(*r.Progress);
        // A failure is reported by the call that completes the word, so the results of all the
        // pieces are combined.
        failure = failure || r.Failure;
    }
    EXPECT_EQ(progress, GetParam().progress);
    EXPECT_EQ(failure, GetParam().failure);
}

TEST(AvrDudeOutput, TheFirstFailureLineIsKeptWholeAcrossPieces)
{
    TAvrDudeOutput out;
    out.Take("avrdude: ser_open(): ok\r\n  avrdude err");
    // The failure line begins in the previous piece and ends here. It is expected without its
    // outer blanks, and the later line with rc=-1 must not replace it.
    out.Take("or: program enable: target does not answer (0x01)  \nrc=-1 second\n");
    EXPECT_EQ(out.FirstFailureLine(), "avrdude error: program enable: target does not answer (0x01)");
    out.NewRun();
    EXPECT_EQ(out.FirstFailureLine(), "");
    out.Take("initialization failed"); // a last line without its end counts too
    EXPECT_EQ(out.FirstFailureLine(), "initialization failed");
}

// The last row joins to "errxor:", which holds no failure word: fragments count only when they are
// adjacent. GoogleTest allows no blanks in the generated test names, hence the joined words.
INSTANTIATE_TEST_SUITE_P(AvrDudeOutput, AvrDudeOutputPieces,
    ::testing::Values(PieceCase { "Clean",
                          { "avrdude: 1 byte of lock written\n", "avrdude done.  Thank you.\n" }, {}, false },
        PieceCase { "WritingCut", { "\nWrit", "ing | ####" }, { 8 }, false },
        PieceCase { "WritingCutAtTheBar", { "Writing ", "| ##" }, { 4 }, false },
        PieceCase { "ErrorWord", { "avrdude error: program enable: target doesn't answer\n" }, {}, true },
        PieceCase { "ErrorCut", { "avrdude err", "or: cannot find USB device\n" }, {}, true },
        PieceCase { "FailedCut", { "initialization fai", "led, rc=-1\n" }, {}, true },
        PieceCase { "RcCut", { "rc=", "-1" }, {}, true },
        PieceCase { "WordsApartAreNoWord", { "err", "x", "or:" }, {}, false }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AvrDudeRunner, ProgressGoesEightThenFifty)
{
    // The gate keeps the two writes apart. Without it both could arrive in one read, and the 8
    // would never be reported by itself.
    fake.play(1, "printf 'Writing | ####' >&2; wait_for go; printf '#####################' >&2\n");
    rec->onProgress = [&](int p) {
        if (p == 8)
            fake.open("go");
    };
    start(kFuse, {}, {});
    EXPECT_EQ(finish(), 0);
    // 4 marks are 8 percent; with the 21 that follow there are 25, which is 50 percent.
    EXPECT_EQ(rec->progress, (std::vector<int> { 8, 50 }));
    EXPECT_EQ(rec->console(), "Writing | #########################");
    EXPECT_EQ(rec->consoles.size(), 2u);
}

struct SplitRunCase {
    const char* name;
    std::string first;
    std::string second;
    std::vector<int> progress;
    int status;
    int calls;
};

void PrintTo(const SplitRunCase& c, std::ostream* os)
{
    *os << c.name;
}

class AvrDudeRunnerPieces : public AvrDudeRunner, public ::testing::WithParamInterface<SplitRunCase> { };

TEST_P(AvrDudeRunnerPieces, PiecesCutInsideAWordAreReadAsOne)
{
    const SplitRunCase& c = GetParam();
    // The pieces are put between single quotes in the shell script, so they must not contain one;
    // the '%s' keeps printf from reading them as a format.
    fake.play(1, "printf '%s' '" + c.first + "' >&2; wait_for go; printf '%s' '" + c.second + "' >&2\n");
    fake.play(2, ":\n"); // flash and lock, when they run, write nothing
    fake.play(3, ":\n");
    // Opening the gate on console output means that the first piece has been delivered before the
    // second is written.
    rec->onConsole = [&](const std::string&) { fake.open("go"); };
    start(kFuse);
    EXPECT_EQ(finish(), c.status);
    EXPECT_EQ(rec->progress, c.progress);
    // Console text is passed on as it arrives, cut words included; only the search for words joins
    // the pieces.
    EXPECT_EQ(rec->consoles, (std::vector<std::string> { c.first, c.second }));
    EXPECT_EQ(fake.count(), c.calls); // a failure skips flash and lock
}

INSTANTIATE_TEST_SUITE_P(AvrDudeRunner, AvrDudeRunnerPieces,
    ::testing::Values(SplitRunCase { "InsideWriting", "Writ", "ing | ####", { 8 }, 0, 3 },
        SplitRunCase {
            "InsideError", "avrdude err", "or: program enable: target does not answer", {}, -1, 1 },
        SplitRunCase { "InsideFailed", "initialization fai", "led", {}, -1, 1 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AvrDudeRunner, AFailureWordEndsTheToolAndSkipsTheLaterSteps)
{
    // The tool goes on after its error; the runner ends it and reaps it.
    fake.play(
        1, "echo 'avrdude error: program enable: target does not answer (0x01)' >&2; exec sleep 1000\n");
    start(kFuse);
    EXPECT_EQ(finish(), -1);
    EXPECT_EQ(fake.count(), 1);
    // The script's exec lets sleep take over the shell's process id, so this one id covers the
    // whole tool.
    EXPECT_TRUE(FakeAvrDude::gone(fake.pid(1)));
}

struct ExitCase {
    const char* name;
    const char* play;
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class AvrDudeRunnerExits : public AvrDudeRunner, public ::testing::WithParamInterface<ExitCase> { };

TEST_P(AvrDudeRunnerExits, AToolThatDoesNotEndWellFailsWithoutFailureWords)
{
    fake.play(1, GetParam().play);
    start(kFuse);
    EXPECT_EQ(finish(), -1);
    EXPECT_EQ(fake.count(), 1);
    // The output has no "error:", so the failure must come from how the process ended and not from
    // its words.
    EXPECT_EQ(rec->console().find("error:"), std::string::npos);
}

// In the shell $$ is the script's own process id, so the second row ends the tool by a signal
// instead of an exit code.
INSTANTIATE_TEST_SUITE_P(AvrDudeRunner, AvrDudeRunnerExits,
    ::testing::Values(ExitCase { "NonZeroExit", "echo 'avrdude: nothing to see' >&2; exit 1\n" },
        ExitCase { "Crash", "echo 'avrdude: going down' >&2; kill -SEGV $$\n" }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AvrDudeRunner, AGoodSequenceRunsFuseFlashLockInOrderWithTheirArguments)
{
    start(kFuse);
    EXPECT_EQ(finish(), 0);
    ASSERT_EQ(fake.count(), 3);
    EXPECT_EQ(fake.args(1), kFuse);
    // Spelled out rather than compared with kFlash, so the path with its blank is plainly a single
    // argument.
    EXPECT_EQ(fake.args(2),
        (std::vector<std::string> {
            "-p", "atmega644p", "-c", "USBASP", "-V", "-U", "flash:w:/tmp/x y/BLS.hex:i" }));
    EXPECT_EQ(fake.args(3), kLock);
    EXPECT_EQ(rec->ends, (std::vector<std::pair<TADaction, int>> { { TADaction::adUpload, 0 } }));
    // These command lines name USBASP, not the board's BRV-FT232R programmer, so no reset is asked
    // for.
    EXPECT_EQ(rec->resets, 0);
    EXPECT_NE(rec->console().find("avrdude done.  Thank you."), std::string::npos);
}

TEST_F(AvrDudeRunner, RunsOfTheBoardAreFramedByFourResetRequests)
{
    start(board({ "-B", "2400", "-V", "-U", "lfuse:w:0xF7:m" }), board({ "-V", "-U", "flash:w:x.hex:i" }),
        board({ "-V", "-U", "lock:w:0x3C:m" }));
    EXPECT_EQ(finish(), 0);
    // One request more than there are runs.
    EXPECT_EQ(rec->resets, 4);
    EXPECT_EQ(fake.count(), 3);
}

TEST_F(AvrDudeRunner, AFailedBoardRunStillAsksForEveryReset)
{
    fake.play(1, "exit 1\n");
    start(board({ "-U", "lfuse:w:0xF7:m" }), board({ "-U", "flash:w:x.hex:i" }),
        board({ "-U", "lock:w:0x3C:m" }));
    EXPECT_EQ(finish(), -1);
    EXPECT_EQ(rec->resets, 4);
    // Flash and lock were skipped, yet the requests belonging to them still came; the number of
    // resets does not depend on how far the sequence got.
    EXPECT_EQ(fake.count(), 1);
}

// The owner's reset pulse keeps the message loop running for 40 ms. The worker posts the last reset
// request and, at once, its result and its end: the end event must still come after the pulse, with
// this sequence's status.
TEST_F(AvrDudeRunner, TheEndEventFollowsTheLastResetPulseAndCarriesThePostedStatus)
{
    rec->onReset = [&] {
        rec->events.push_back("pulse begins");
        DelayWithMessages(40);
        rec->events.push_back("pulse ends");
    };
    // A failed sequence first, so that a stale status would show.
    fake.play(1, "exit 1\n");
    start(board({ "-U", "lfuse:w:0xF7:m" }), {}, {});
    EXPECT_EQ(finish(), -1);
    // finish() expects a single end, and the order check below must see the second sequence alone.
    rec->ends.clear();
    rec->events.clear();

    start(board({ "-U", "lfuse:w:0xF7:m" }), board({ "-U", "flash:w:x.hex:i" }),
        board({ "-U", "lock:w:0x3C:m" }));
    EXPECT_EQ(finish(), 0);
    std::vector<std::string> expected;
    // Each request must complete its pulse before the next begins, and the end comes after the
    // fourth; an end delivered from inside the last pulse would stand before its "pulse ends".
    for (int i = 0; i < 4; ++i) {
        expected.push_back("pulse begins");
        expected.push_back("pulse ends");
    }
    expected.push_back("end 0");
    EXPECT_EQ(rec->events, expected);
}

struct NothingCase {
    const char* name;
    const char* path;
    Args fuse;
    Args flash;
    Args lock;
};

void PrintTo(const NothingCase& c, std::ostream* os)
{
    *os << c.name;
}

class AvrDudeRunnerIdle : public AvrDudeRunner, public ::testing::WithParamInterface<NothingCase> { };

// A start with nothing to do is silent: it raises no end event, so a caller cannot wait for one.
TEST_P(AvrDudeRunnerIdle, StartDoesNothingWithoutToolOrCommand)
{
    dude->AvrDudePathName = GetParam().path;
    start(GetParam().fuse, GetParam().flash, GetParam().lock);
    EXPECT_FALSE(dude->Running());
    // Watches for a while, because an event posted by a worker could arrive after start() has
    // returned.
    EXPECT_TRUE(testenv::staysQuiet([&] { return rec->ends.empty() && rec->consoles.empty(); }));
    EXPECT_EQ(fake.count(), 0);
}

// A path of blanks counts as no tool, and arguments that are all blank or empty count as no
// command. The second row needs all three steps to be empty; a single empty fuse step beside real
// ones is a failure instead.
INSTANTIATE_TEST_SUITE_P(AvrDudeRunner, AvrDudeRunnerIdle,
    ::testing::Values(NothingCase { "NoTool", "  ", kFuse, kFlash, kLock },
        NothingCase { "NoCommand", "avrdude", { " " }, {}, { "\t", "" } }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AvrDudeRunner, AnEmptyFuseCommandFailsWithoutStartingTheTool)
{
    // Flash and lock keep their defaults here, so there is work to do and the sequence begins,
    // then fails at its first step.
    start({ "  " });
    EXPECT_EQ(finish(), -1);
    EXPECT_EQ(fake.count(), 0);
}

TEST_F(AvrDudeRunner, AToolThatCannotStartFails)
{
    dude->AvrDudePathName = fake.file("no-such-avrdude");
    start(kFuse);
    EXPECT_EQ(finish(), -1);
    EXPECT_NE(rec->console().find("cannot start " + fake.file("no-such-avrdude")), std::string::npos);
}

TEST_F(AvrDudeRunner, ASecondStartWhileOneRunsIsRefused)
{
    fake.play(1, "wait_for go\n");
    start(kFuse, {}, {});
    // The second start has to meet a tool that is really running, so the first must have reached
    // the fake.
    ASSERT_TRUE(testenv::waitUntil([&] { return fake.count() == 1; }, 10s));
    EXPECT_TRUE(dude->Running());
    // This overwrites the command fields while the first sequence runs; the checks below show that
    // it neither adds a run nor an end.
    start(kLock, {}, {});
    fake.open("go");
    EXPECT_EQ(finish(), 0);
    // A start that was queued instead of refused would bring its end only after the first.
    EXPECT_TRUE(testenv::staysQuiet([&] { return rec->ends.size() == 1; }));
    EXPECT_EQ(fake.count(), 1);
    EXPECT_EQ(fake.args(1), kFuse);
}

TEST_F(AvrDudeRunner, AtExitAHangingToolIsKilledAfterTheDeadlineAndReaped)
{
    fake.play(1, "exec sleep 1000\n");
    dude->ExitDeadline = 300ms;
    start(kFuse);
    // Destroying the runner earlier could find no tool to wait for.
    ASSERT_TRUE(testenv::waitUntil([&] { return fake.pid(1) > 0; }, 10s));
    const pid_t pid = fake.pid(1);
    const auto t0 = std::chrono::steady_clock::now();
    // The destructor blocks here: it gives the tool the deadline, then kills it. The elapsed time
    // below shows that the kill did not come early.
    dude.reset();
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 300ms);
    EXPECT_TRUE(FakeAvrDude::gone(pid));
    EXPECT_TRUE(rec->ends.empty()); // the component has gone: no event
    EXPECT_EQ(fake.count(), 1); // and no later step started
}

TEST_F(AvrDudeRunner, AtExitAToolThatEndsInTimeIsWaitedFor)
{
    fake.play(1, "wait_for go; echo finished > \"$dir/finished\"\n");
    start(kFuse);
    ASSERT_TRUE(testenv::waitUntil([&] { return fake.pid(1) > 0; }, 10s));
    // The gate must be opened from another thread, since this one is blocked in the destructor
    // until the tool ends.
    std::thread opener([&] {
        std::this_thread::sleep_for(100ms);
        fake.open("go");
    });
    dude.reset();
    opener.join();
    // The tool writes this file only after the gate opens, so its presence proves that it ran to
    // its own end and was not killed.
    EXPECT_EQ(testenv::readFile(fake.file("finished")), "finished\n");
    EXPECT_TRUE(FakeAvrDude::gone(fake.pid(1)));
}

TEST_F(AvrDudeRunner, CloseOfTheOwnerWaitsForTheRunThenHappens)
{
    plat::TForm form(nullptr);
    bool earlierHookRan = false;
    // Set before the runner is created, because the runner adds its own handling of the close
    // query to the form and must still call the handler it found.
    form.OnCloseQuery = [&](plat::TObject*, bool&) { earlierHookRan = true; };
    // The form owns the runner and deletes it, so the test must not.
    auto* owned = new TQxAvrDude(&form);
    Recorder ev(*owned);
    owned->AvrDudePathName = fake.program();
    std::vector<std::string> boxes;
    // Records the text and answers at once in place of a real message box; the former handler is
    // put back at the end.
    auto old = plat::SetMessageBoxHandler([&](const std::string& text, const std::string&, int) {
        boxes.push_back(text);
        return plat::IDOK;
    });
    form.Show();
    fake.play(1, "wait_for go\n");
    owned->AvrFuseBits = kFuse;
    owned->AVRDUDE_START("", {});
    form.Close();
    EXPECT_TRUE(earlierHookRan);
    EXPECT_EQ(boxes, std::vector<std::string> { "Wait for QxAvrDude Thread end" });
    EXPECT_EQ(ev.waitThreadEnd, 1);
    // The close was refused for now: the form stays on screen, but disabled and slightly
    // transparent, so the user can do nothing with it while the tool works.
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(form.Enabled());
    EXPECT_TRUE(form.AlphaBlend());
    EXPECT_EQ(form.AlphaBlendValue(), 230);
    fake.open("go");
    // Close() is not called again, so the form has to finish the pending close by itself once the
    // run is over.
    ASSERT_TRUE(testenv::waitUntil([&] { return !form.Visible(); }, 20s));
    // The end event may come after the form has hidden, so it gets a wait of its own.
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.ends.size() == 1; }, 10s));
    EXPECT_EQ(ev.ends.back().second, 0);
    plat::SetMessageBoxHandler(old);
}

// Debian's avrdude, asked for a programmer that cannot be present: a developer's board is never
// written, and the tool's own error text comes back as console output with a failure.
TEST(AvrDudeRunnerRealTool, AMissingUsbaspFailsWithTheToolsOwnWords)
{
    const std::string tool = plat::FindOnPath("avrdude");
    if (tool.empty())
        GTEST_SKIP() << "avrdude is not installed";
    TQxAvrDude dude(nullptr);
    Recorder rec(dude);
    dude.AvrDudePathName = tool;
    // The serial number in -P matches no device, so even a USBasp that is plugged in is not used.
    // The flash arguments stay unset.
    dude.AvrFuseBits = { "-p", "atmega644p", "-c", "usbasp", "-P", "usb:TESSALY-NO-SUCH-SERIAL", "-B", "93",
        "-V", "-U", "lfuse:w:0xF7:m" };
    dude.AvrLockBits = { "-p", "atmega644p", "-c", "usbasp", "-P", "usb:TESSALY-NO-SUCH-SERIAL", "-V", "-U",
        "lock:w:0x3C:m" };
    dude.AVRDUDE_START("", {});
    ASSERT_TRUE(testenv::waitUntil([&] { return !rec.ends.empty(); }, 60s));
    EXPECT_EQ(rec.ends.back().second, -1);
    EXPECT_NE(rec.console().find("avrdude error: "), std::string::npos) << rec.console();
    EXPECT_NE(rec.console().find("usbasp"), std::string::npos) << rec.console();
}

// Each way a run fails gives one line that says why; a good run gives none.
TEST_F(AvrDudeRunner, AFailedSequenceNamesItsCause)
{
    const std::string missing = fake.file("no-such-avrdude");
    const std::string notExecutable = fake.file("not-executable");
    testenv::writeFile(notExecutable, "#!/bin/sh\n");
    // Without any execute bit, starting the file is refused even for root, so the expected
    // "Permission denied" does not depend on who runs the test.
    chmod(notExecutable.c_str(), 0644);
    // An empty cause also means that the run must succeed. A name without a slash is searched on
    // PATH, and the message says so. In the "first error line" row the tool also exits with 1, yet
    // its own words win over the exit code; the leading blank goes and the later error is ignored.
    const struct {
        const char* name;
        std::string path; // empty: the fake tool
        const char* play;
        std::string cause;
    } cases[] = {
        { "good", "", nullptr, "" },
        { "missing", missing, nullptr, "programmer tool not found: " + missing },
        { "not on PATH", "tessaly-no-such-avrdude", nullptr,
            "programmer tool not found: tessaly-no-such-avrdude (looked for on PATH)" },
        { "not executable", notExecutable, nullptr,
            "programmer tool cannot be started: " + notExecutable + ": Permission denied" },
        { "first error line", "",
            "echo 'avrdude: ser_open(): ok' >&2; echo ' avrdude error: program enable: target does not "
            "answer (0x01)' >&2; echo 'avrdude error: later' >&2; exit 1\n",
            "programmer tool said: avrdude error: program enable: target does not answer (0x01)" },
        { "exit code", "", "echo 'avrdude: done' >&2; exit 3\n", "programmer tool ended with exit code 3" },
        { "signal", "", "kill -SEGV $$\n", "programmer tool ended by signal 11" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec->ends.clear();
        // A new fake for each case, so that its first run is the one the script is written for.
        FakeAvrDude tool;
        if (c.play)
            tool.play(1, c.play);
        dude->AvrDudePathName = c.path.empty() ? tool.program() : c.path;
        start(kFuse, {}, {});
        EXPECT_EQ(finish(), c.cause.empty() ? 0 : -1);
        EXPECT_EQ(dude->FailureText(), c.cause);
    }
}

// Cancel asks the tool to end, gives it the grace, then kills it; no later step starts and no
// process is left.
TEST_F(AvrDudeRunner, CancelEndsTheToolFirstAskingThenKilling)
{
    // Both tools note the TERM signal in a file; the first then exits, while the second returns to
    // its loop and has to be killed. The sleeps are short because a shell runs a trap only when
    // its current command has ended.
    const struct {
        const char* name;
        const char* play;
    } cases[] = {
        { "ends when asked", "trap 'echo > \"$dir/asked\"; exit 0' TERM; while :; do sleep 0.05; done\n" },
        { "ignores the request", "trap 'echo > \"$dir/asked\"' TERM; while :; do sleep 0.05; done\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec->ends.clear();
        FakeAvrDude tool;
        tool.play(1, c.play);
        dude->AvrDudePathName = tool.program();
        dude->StopGrace = scaled(300ms);
        start(kFuse);
        ASSERT_TRUE(testenv::waitUntil([&] { return tool.pid(1) > 0; }, 10s));
        dude->Cancel();
        EXPECT_EQ(finish(), -1);
        EXPECT_TRUE(FakeAvrDude::gone(tool.pid(1)));
        // The kill signal cannot be trapped, so this file can come only from the earlier request.
        EXPECT_TRUE(std::filesystem::exists(tool.file("asked"))) << "asked to end before the kill";
        EXPECT_EQ(tool.count(), 1);
        EXPECT_EQ(dude->FailureText(), "programmer tool stopped by the user");
    }
    dude->Cancel(); // nothing runs: nothing happens
    // Still the one end of the last case: a Cancel without a run raises nothing.
    EXPECT_TRUE(testenv::staysQuiet([&] { return rec->ends.size() == 1; }));
}

// A tool silent past the limit is taken as hung and ended; one that keeps writing is not, however
// long it runs.
TEST_F(AvrDudeRunner, AToolSilentPastTheLimitIsEndedWithALine)
{
    dude->SilenceLimit = scaled(400ms);
    dude->StopGrace = scaled(300ms);
    // The one line holds no failure word, so only the silence after it can end the run.
    fake.play(1, "echo 'avrdude: reading' >&2; exec sleep 1000\n");
    start(kFuse);
    EXPECT_EQ(finish(), -1);
    EXPECT_TRUE(FakeAvrDude::gone(fake.pid(1)));
    EXPECT_EQ(fake.count(), 1);
    // The number of seconds is left out of the check because the limit is scaled to the machine.
    EXPECT_EQ(dude->FailureText().rfind("programmer tool gave no output for ", 0), 0u) << dude->FailureText();
    EXPECT_NE(dude->FailureText().find(" s and was ended"), std::string::npos) << dude->FailureText();

    rec->ends.clear();
    FakeAvrDude steady;
    // Writes every 50 ms for four limits' time, then ends well.
    const int beats = static_cast<int>(4 * dude->SilenceLimit.count() / 50);
    // With a limit of 400 ms this makes 4 * 400 / 50 = 32 beats, at least 1.6 s in all, while each
    // pause of about 50 ms stays far below the limit. A limit on the total time would end this
    // tool.
    steady.play(1,
        "i=0; while [ $i -lt " + std::to_string(beats)
            + " ]; do printf '.' >&2; sleep 0.05; i=$((i + 1)); done\n");
    dude->AvrDudePathName = steady.program();
    start(kFuse, {}, {});
    EXPECT_EQ(finish(), 0) << dude->FailureText();
}
