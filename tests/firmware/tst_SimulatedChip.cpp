// The stored firmware and bootloaders on a simulated chip: the bootloader component, set up as the
// firmware window sets it, uploads each stored image over the simulator's terminal, twice.
#include "BootEvents.h"
#include "SimProcess.h"

#include "firmware/FirmwareStoredData.h"
#include "firmware/IntelHexReader.h"
#include "firmware/QxBootLoad.h"
#include "firmware/bxStorage.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

struct Chip {
    const char* mcu;
    const char* image;
    const char* bootloader;
    const char* ownerHeader;
    size_t bootStart;
    size_t flashSize;
    int pageSize;
};

const Chip m644p { "atmega644p", "TESSALY_m644p.bin", "BLSm644p.hex", "", 0xFC00, 0x10000, 256 };
const Chip m1284p { "atmega1284p", "TESSALY_m1284p.bin", "BLSm1284p.hex", "!,*,&,256,0x1FC00", 0x1FC00,
    0x20000, 256 };
const Chip m328p { "atmega328p", "TESSALY.bin", "BLSm328P.hex", "", 0x7E00, 0x8000, 128 };

class SimulatedChip : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string(AVRSIM_PATH).empty())
            GTEST_SKIP() << "libsimavr was not found when building: no simulated chip";
        LoadFirmwareStoredFiles(storage);
    }

    // Starts the chip with the stored bootloader and sets the component up as the firmware window
    // does for a serial upload.
    void startChip(const Chip& chip)
    {
        const std::string hex = dir.file(chip.bootloader);
        storage.ItemByName(chip.bootloader)->SaveToFile(hex);
        sim = SimProcess::Program({ AVRSIM_PATH, chip.mcu, hex, dir.file("flash.bin") });
        ASSERT_TRUE(sim->Started()) << "the simulated chip did not start";
        pty = sim->Ready().at(1);
        bl.SetUseBRENVIK_WIFI(false);
        bl.SetComPort(pty);
        bl.SetBaudrate("115200");
        bl.SetUseSoftRST(true);
        bl.SetSoftRSTCommand("AT+RST?");
        bl.SetUseCRafterSoftRST(true);
        bl.SetHwRstDTR(false);
        bl.SetHwRstRTS(false);
        bl.SetOwnerHeader(chip.ownerHeader);
    }

    // Waits for the component's next action end; a simulator that dies fails at once.
    void waitEnds(int count, std::chrono::milliseconds deadline = 30s)
    {
        bool died = false;
        const bool ended = testenv::waitUntil(
            [&] {
                died = sim->WaitExit(0) != -1;
                return ev.ends >= count || died;
            },
            deadline);
        ASSERT_FALSE(died) << "the simulated chip died";
        ASSERT_TRUE(ended) << "no end of the bootloader action within " << deadline.count() << " ms";
    }

    std::string upload(const Chip& chip)
    {
        const std::string image = bl.StreamToString(&storage.ItemByName(chip.image)->AsStream());
        bl.SetWsadBIN(image);
        bl.UploadBIN();
        return image;
    }

    // Stops the chip and answers its flash.
    std::string flash()
    {
        sim->Stop();
        return testenv::readFile(dir.file("flash.bin"));
    }

    // The component reports success once the end byte is sent, while the last page may still be on
    // its way; the chip reports when its bootloader has handed over to the image.
    // Waits for the chip to start the uploaded image; behindMs, when given, learns how far the
    // simulation then was behind the wall clock.
    void waitApplication(long* behindMs = nullptr)
    {
        const std::vector<std::string> line = sim->ReadLine(10000);
        ASSERT_EQ(line.size(), 2u) << "the chip did not start the uploaded image";
        ASSERT_EQ(line[0], "APPLICATION") << "the chip did not start the uploaded image";
        if (behindMs)
            *behindMs = std::stol(line[1]);
    }

    void expectFlash(const Chip& chip, const std::string& image)
    {
        const std::string bytes = flash();
        ASSERT_EQ(bytes.size(), chip.flashSize);
        const size_t padded = (image.size() + chip.pageSize - 1) / chip.pageSize * chip.pageSize;
        const std::string want = image + std::string(padded - image.size(), '\xFF');
        const auto diff = std::mismatch(want.begin(), want.end(), bytes.begin());
        EXPECT_TRUE(diff.first == want.end())
            << "the image in flash differs from byte " << (diff.first - want.begin()) << " on";
        EXPECT_EQ(bytes.find_first_not_of('\xFF', padded), chip.bootStart)
            << "flash beyond the image is not blank";
        const TIntelHexReader::Result r
            = TIntelHexReader::Reduce(testenv::readFile(dir.file(chip.bootloader)));
        std::string boot = TIntelHexReader::DigitsToBytes(r.Digits).substr(chip.bootStart);
        boot.resize(chip.flashSize - chip.bootStart, '\xFF');
        EXPECT_TRUE(bytes.substr(chip.bootStart) == boot) << "the bootloader changed";
    }

    void uploadTwice(const Chip& chip)
    {
        ASSERT_NO_FATAL_FAILURE(startChip(chip));
        const std::string image = upload(chip);
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_NO_FATAL_FAILURE(waitEnds(1));
        EXPECT_EQ(ev.endAction, _upload);
        ASSERT_EQ(ev.endStatus, 0) << (ev.statuses.empty() ? "" : ev.statuses.back().first);
        ASSERT_EQ(ev.infos.size(), 1u);
        EXPECT_EQ(ev.infos[0].Microcontroller, chip.mcu);
        EXPECT_EQ(ev.infos[0].PageSize, chip.pageSize);
        EXPECT_EQ(ev.infos[0].F_CPU, "20000000");
        EXPECT_EQ(ev.uploadOK, 1);
        RecordProperty("first_upload_ms",
            static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                    .count()));

        // The bootloader has started the image; only its reset command brings the bootloader back.
        ASSERT_NO_FATAL_FAILURE(waitApplication());
        upload(chip);
        ASSERT_NO_FATAL_FAILURE(waitEnds(2));
        ASSERT_EQ(ev.endStatus, 0) << (ev.statuses.empty() ? "" : ev.statuses.back().first);
        EXPECT_EQ(ev.infos.size(), 2u);
        EXPECT_EQ(ev.uploadOK, 2);
        ASSERT_NO_FATAL_FAILURE(waitApplication());
        expectFlash(chip, image);
    }

    testenv::TempDir dir;
    TbxStorage storage { nullptr };
    TQxBootload bl { nullptr };
    BootEvents ev { bl };
    std::unique_ptr<SimProcess> sim;
    std::string pty;
};

} // namespace

TEST_F(SimulatedChip, ATmega644PTakesItsImageTwice)
{
    ASSERT_NO_FATAL_FAILURE(uploadTwice(m644p));
    EXPECT_EQ(ev.infos.at(0).BLSAddress, "7E00"); // a word address
}

TEST_F(SimulatedChip, ATmega1284PTakesItsImageTwiceInTheWindowDialect)
{
    ASSERT_NO_FATAL_FAILURE(uploadTwice(m1284p));
    EXPECT_EQ(ev.infos.at(0).BLSAddress, "1FC00"); // the reply field; the upload itself used the header
}

TEST_F(SimulatedChip, AFiveKilobyteImageLandsWholeInAboutHalfASecond)
{
    // The stored image (so the chip still runs it afterwards) followed by other bytes, up to 5 KiB.
    ASSERT_NO_FATAL_FAILURE(startChip(m644p));
    std::string image = bl.StreamToString(&storage.ItemByName(m644p.image)->AsStream());
    for (size_t i = image.size(); i < 5120; ++i)
        image.push_back(static_cast<char>(i * 7 + i / 256));
    bl.SetWsadBIN(image);
    bl.UploadBIN();
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.uploadStart > 0; }, 15s)) << "the upload did not start";
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(waitEnds(1));
    const auto ms
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
              .count();
    RecordProperty("pages_ms", static_cast<int>(ms));
    ASSERT_EQ(ev.endStatus, 0) << (ev.statuses.empty() ? "" : ev.statuses.back().first);
    EXPECT_EQ(ev.uploadStart, 5120);
    EXPECT_EQ(ev.progress.size(), 20u);
    long behind = 0;
    ASSERT_NO_FATAL_FAILURE(waitApplication(&behind));
    RecordProperty("simulation_behind_ms", static_cast<int>(behind));
    // Drop before 'w' (up to 1 s) plus 20 pages at 115200 baud; a wide margin. The time a busy
    // machine kept the simulated chip from running is not the upload's: a wait of the uploader's
    // own (a time-out on each page) still counts in full.
    EXPECT_LT(ms - behind, 6000 * testenv::timeFactor())
        << ms << " ms, the simulation " << behind << " ms behind";
    expectFlash(m644p, image);
}

TEST_F(SimulatedChip, ATmega328PCheckOnly)
{
    ASSERT_NO_FATAL_FAILURE(startChip(m328p));
    bl.CheckBLS();
    ASSERT_NO_FATAL_FAILURE(waitEnds(1));
    EXPECT_EQ(ev.endAction, _check_bls);
    EXPECT_EQ(ev.endStatus, 0);
    ASSERT_EQ(ev.infos.size(), 1u);
    EXPECT_EQ(ev.infos[0].PageSize, 128);
    EXPECT_EQ(ev.infos[0].Microcontroller, "atmega328p");
    EXPECT_EQ(ev.infos[0].BLSAddress, "7E00"); // a byte address
    EXPECT_EQ(ev.infoActions[0], _check_bls);
    EXPECT_EQ(ev.uploadOK, 0);
    // Nothing was written.
    const std::string bytes = flash();
    EXPECT_EQ(bytes.find_first_not_of('\xFF'), m328p.bootStart);
}

TEST_F(SimulatedChip, ADyingChipEndsTheUploadWithAnError)
{
    ASSERT_NO_FATAL_FAILURE(startChip(m644p));
    // The chip dies while the component waits for the answer to its information reply, so no page of
    // the image reaches it however slowly this thread runs.
    const auto record = bl.OnInfoBLS;
    bl.OnInfoBLS = [&](plat::TObject* sender, const TBLSINFO& info, TMBaction action, bool& stop) {
        record(sender, info, action, stop);
        kill(sim->Pid(), SIGKILL);
    };
    upload(m644p);
    ASSERT_TRUE(testenv::waitUntil([&] { return !ev.infos.empty(); }, 15s)) << "no information reply";
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.ends > 0; }, 20s))
        << "the upload did not end after the chip died";
    EXPECT_EQ(ev.endStatus, -1);
    ASSERT_FALSE(ev.statuses.empty());
    EXPECT_NE(ev.statuses.back().second, 0);
}

TEST_F(SimulatedChip, TheTerminalClosesWithTheChip)
{
    ASSERT_NO_FATAL_FAILURE(startChip(m644p));
    const int fd = ::open(pty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    sim->Stop();
    // A read now ends (end of file or an error), never waits for bytes that cannot come.
    bool closed = false;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!closed && std::chrono::steady_clock::now() < deadline) {
        pollfd p { fd, POLLIN, 0 };
        ::poll(&p, 1, 100);
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        closed = n == 0 || (n < 0 && errno != EAGAIN);
    }
    ::close(fd);
    EXPECT_TRUE(closed) << "the terminal stayed open after the chip ended";
}

TEST(SimulatedChipHarness, RefusesABadBootloaderFileAtOnce)
{
    if (std::string(AVRSIM_PATH).empty())
        GTEST_SKIP() << "libsimavr was not found when building: no simulated chip";
    testenv::TempDir dir;
    testenv::writeFile(dir.file("bad.hex"), "not a hex file\n");
    auto sim = SimProcess::Program({ AVRSIM_PATH, "atmega644p", dir.file("bad.hex"), dir.file("flash.bin") });
    EXPECT_FALSE(sim->Started());
    EXPECT_EQ(sim->WaitExit(5000), 2);
}
