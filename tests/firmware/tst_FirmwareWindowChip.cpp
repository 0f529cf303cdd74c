// Service mode on the simulated chip: the window, switched to the serial port, uploads the stored
// image of the chosen chip through the chip's stored bootloader over the harness's terminal.
#include "FirmwareWindowFixture.h"

#include "firmware/IntelHexReader.h"
#include "firmware/QxBootLoad.h"
#include "firmware/bxStorage.h"
#include "ui/controls/DizProgressBar.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {

// One simulated chip and what its flash must hold afterwards. The image and bootloader are looked
// up by name in the window's storage; bootStart, flashSize and pageSize are in bytes.
struct Chip {
    const char* mcu;
    const char* image;
    const char* bootloader;
    size_t bootStart;
    size_t flashSize;
    size_t pageSize;
};

class WindowOnChip : public FirmwareWindow {
protected:
    void SetUp() override
    {
        // The skip returns before the fixture's own set-up, so no window is prepared when there is
        // no simulator to talk to.
        if (std::string(AVRSIM_PATH).empty())
            GTEST_SKIP() << "libsimavr was not found when building: no simulated chip";
        FirmwareWindow::SetUp();
    }

    // A failed ASSERT returns from this helper only, not from the calling test, so a test that
    // adds steps after the call must check for fatal failures first.
    void uploadInServiceMode(const Chip& chip, plat::TRadioButton* rb)
    {
        const std::string hex = dir.file(chip.bootloader);
        w->bxStorage1->ItemByName(chip.bootloader)->SaveToFile(hex);
        const std::string flashFile = dir.file("flash.bin");
        auto sim = SimProcess::Program({ AVRSIM_PATH, chip.mcu, hex, flashFile });
        ASSERT_TRUE(sim->Started()) << "the simulated chip did not start";
        const std::string pty = sim->Ready().at(1);

        choose(rb);
        ASSERT_NO_FATAL_FAILURE(enterServiceMode());
        w->cbComPort->SetText(pty);
        click(w->btnUpload);
        EXPECT_FALSE(w->btnUpload->Enabled());
        // The simulator's exit also ends the wait, so a crashed chip fails at once with the log
        // instead of using up the 60 seconds.
        ASSERT_TRUE(testenv::waitUntil(
            [&] { return hasLine("Upload OK") || hasLine("Upload ERROR") || sim->WaitExit(0) != -1; }, 60s))
            << joined();
        EXPECT_EQ(logLines(),
            (std::vector<std::string> { "Serial port disconnected", "prepare upload " + pty, "upload ready",
                "uploading...", "Upload OK" }));
        EXPECT_EQ(w->lbUploadStat1->Caption(), "Upload OK");
        EXPECT_EQ(w->pbarUpload->Position(), 100);
        EXPECT_EQ(w->pbarUpload->Level0Color(), 0x84FFC1u);
        EXPECT_TRUE(w->btnUpload->Enabled());
        EXPECT_TRUE(boxes.empty());
        // Still 0: the upload went through the bootloader and never took the hardware programmer's
        // path.
        EXPECT_EQ(w->hw, 0);
        // The bootloader hands over to the image once the last page is written.
        const std::vector<std::string> started = sim->ReadLine(10000);
        EXPECT_EQ(started.empty() ? "" : started[0], "APPLICATION");
        // The flash file is read only after this stop; keep that order.
        sim->Stop();

        const std::string image
            = w->QxBootload1->StreamToString(&w->bxStorage1->ItemByName(chip.image)->AsStream());
        const std::string bytes = testenv::readFile(flashFile);
        ASSERT_EQ(bytes.size(), chip.flashSize);
        // Rounds up to whole pages: 294 bytes with 256-byte pages give 549 / 256 = 2 pages, so 512
        // bytes, the last 218 of them 0xFF.
        const size_t padded = (image.size() + chip.pageSize - 1) / chip.pageSize * chip.pageSize;
        EXPECT_TRUE(bytes.substr(0, padded) == image + std::string(padded - image.size(), '\xFF'))
            << "the flash does not hold the padded image";
        // Everything between the padded image and the bootloader must still be erased. This relies
        // on the bootloader's first byte not being 0xFF.
        EXPECT_EQ(bytes.find_first_not_of('\xFF', padded), chip.bootStart);
        const TIntelHexReader::Result r = TIntelHexReader::Reduce(testenv::readFile(hex));
        std::string boot = TIntelHexReader::DigitsToBytes(r.Digits).substr(chip.bootStart);
        // The hex file may end before the flash does; the rest counts as erased. From 0xFC00 to
        // 0x10000 that makes 1024 bytes to compare.
        boot.resize(chip.flashSize - chip.bootStart, '\xFF');
        EXPECT_TRUE(bytes.substr(chip.bootStart) == boot) << "the bootloader changed";
    }
};

} // namespace

TEST_F(WindowOnChip, ATmega644PTakesTheStoredImageInServiceMode)
{
    uploadInServiceMode(
        { "atmega644p", "TESSALY_m644p.bin", "BLSm644p.hex", 0xFC00, 0x10000, 256 }, w->rbM644P);
}

TEST_F(WindowOnChip, ATmega1284PTakesTheStoredImageInServiceMode)
{
    // The boot section is again 1024 bytes, 0x20000 - 0x1FC00, but lies above 64 KB, beyond what a
    // 16-bit address reaches.
    uploadInServiceMode(
        { "atmega1284p", "TESSALY_m1284p.bin", "BLSm1284p.hex", 0x1FC00, 0x20000, 256 }, w->rbM1284p);
}
