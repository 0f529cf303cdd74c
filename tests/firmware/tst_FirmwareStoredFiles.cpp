// The seven stored files packed into the program: their round trip, an independent reader, the
// version markers, the bootloaders' boot sections, the programmer configuration and the rebuild.
#include "firmware/FirmwareStoredData.h"
#include "firmware/IntelHexReader.h"
#include "firmware/bxStorage.h"

#include "platform/fs/FileSystem.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks the firmware files in the source folder against the packed data the program carries and
// against what outside tools make of them. The files under this folder are the reference, and
// FirmwareStoredNames sets the order in which packed items and the Python listing are matched with
// them. The tests share only this path and two small helpers, so they can run in any order. Those
// that need python3, unzip or the AVR build tools skip themselves where these are missing.
const std::string storedDir = FIRMWARE_STORED_DIR;

std::string contentOf(TbxStoredItem& item)
{
    plat::TMemoryStream out;
    item.SaveToStream(out);
    return out.DataString();
}

int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(FirmwareStoredFiles, PackedItemsRoundTrip)
{
    TbxStorage storage(nullptr);
    LoadFirmwareStoredFiles(storage);
    // Must hold before the loop, which takes items by position from 0 to 6.
    ASSERT_EQ(storage.StoredItems().Count(), 7);
    int index = 0;
    // The index advances in step with the names, so the order of the packed items is tested as
    // well as their content.
    for (const char* name : FirmwareStoredNames) {
        SCOPED_TRACE(name);
        TbxStoredItem* item = storage.ItemByIndex(index++);
        const std::string file = testenv::readFile(storedDir + "/" + name);
        // An empty reference would let an empty item pass the comparisons below.
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(item->Name(), name);
        EXPECT_EQ(item->FileName(), name);
        EXPECT_EQ(item->FileSize(), static_cast<int>(file.size()));
        EXPECT_EQ(item->Compression(), TCompressionLevel::clDefault);
        EXPECT_EQ(contentOf(*item), file);
    }
    // The names the hardware path asks for, in their own spelling.
    EXPECT_EQ(storage.ItemByName("BLSm644P.hex"), storage.ItemByIndex(2));
    // The bootloader test reads this file as BLSm1284p.hex, with a small p, so the lookup has to
    // ignore case.
    EXPECT_EQ(storage.ItemByName("BLSm1284P.hex"), storage.ItemByIndex(4));
}

TEST(FirmwareStoredFiles, PythonZlibReadsTheItemFormat)
{
    if (!testenv::haveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    testenv::TempDir dir;
    const std::span<const uint8_t> data = FirmwareStoredData();
    testenv::writeFile(dir.file("packed.bin"), std::string(data.begin(), data.end()));
    const std::string cmd = "python3 " + std::string(FIRMWARE_SIM_DIR) + "/read_stored.py "
        + dir.file("packed.bin") + " " + dir.path() + " > " + dir.file("list.txt");
    ASSERT_EQ(testenv::runCommand(cmd), 0);
    std::istringstream list(testenv::readFile(dir.file("list.txt")));
    for (const char* name : FirmwareStoredNames) {
        SCOPED_TRACE(name);
        const std::string file = testenv::readFile(storedDir + "/" + name);
        std::string line;
        ASSERT_TRUE(std::getline(list, line));
        // A TESSALY.bin of 300 bytes, for example, has to be listed as "TESSALY.bin TESSALY.bin
        // 300 2".
        EXPECT_EQ(line, std::string(name) + " " + name + " " + std::to_string(file.size()) + " 2");
        EXPECT_EQ(testenv::readFile(dir.file(name)), file);
    }
}

TEST(FirmwareStoredFiles, ImagesCarryTheirVersionOnce)
{
    const struct {
        const char* image;
        const char* version;
        size_t bootStart;
    } images[] = {
        { "TESSALY_m644p.bin", "11", 0xFC00 },
        { "TESSALY_m1284p.bin", "12", 0x1FC00 },
        { "TESSALY.bin", "10", 0x7E00 },
    };
    for (const auto& c : images) {
        SCOPED_TRACE(c.image);
        const std::string image = testenv::readFile(storedDir + "/" + c.image);
        // A second marker would leave it open which version counts, as the next check reads behind
        // the first hit.
        EXPECT_EQ(countOf(image, "0x55AA55"), 1);
        // The marker is 8 characters long, so "0x55AA5512" yields "12".
        EXPECT_EQ(image.substr(image.find("0x55AA55") + 8, 2), c.version);
        // The application has to end below the boot section, or it would overlap the bootloader.
        EXPECT_LT(image.size(), c.bootStart);
        EXPECT_NE(image.find("AT+RST?\r"), std::string::npos);
    }
}

TEST(FirmwareStoredFiles, BootloadersHoldDataOnlyInTheirBootSections)
{
    // Start plus size is the end of the chip's flash: 0xFC00 + 1024 = 0x10000, 0x1FC00 + 1024 =
    // 0x20000 and 0x7E00 + 512 = 0x8000.
    const struct {
        const char* hex;
        size_t bootStart;
        size_t bootSize;
    } loaders[] = {
        { "BLSm644p.hex", 0xFC00, 1024 },
        { "BLSm1284p.hex", 0x1FC00, 1024 },
        { "BLSm328P.hex", 0x7E00, 512 },
    };
    for (const auto& c : loaders) {
        SCOPED_TRACE(c.hex);
        const TIntelHexReader::Result r = TIntelHexReader::Reduce(testenv::readFile(storedDir + "/" + c.hex));
        ASSERT_TRUE(r.Ok()) << r.Error;
        const std::string image = TIntelHexReader::DigitsToBytes(r.Digits);
        // The image counts from address 0, so the gap below the boot section is part of its size.
        ASSERT_GT(image.size(), c.bootStart);
        EXPECT_LE(image.size(), c.bootStart + c.bootSize);
        // The first byte other than 0xFF must sit exactly at the boot start: an earlier one would
        // be data in the application area, a later one a loader that misses its entry.
        EXPECT_EQ(image.find_first_not_of('\xFF'), c.bootStart);
    }
}

TEST(FirmwareStoredFiles, ArchiveHoldsTheProgrammerDefinition)
{
    if (!testenv::haveProgram("unzip"))
        GTEST_SKIP() << "unzip is not installed";
    testenv::TempDir dir;
    ASSERT_EQ(testenv::runCommand("unzip -q " + storedDir + "/avrdude.zip -d " + dir.path()), 0);
    const std::vector<plat::TSearchRec> files = plat::ListFolder(dir.path(), "*", 0x3F);
    // Stops here on any other count, since files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].Name, "programmer.conf");
    const std::string conf = testenv::readFile(dir.file("programmer.conf"));
    EXPECT_NE(conf.find("programmer parent \"ft232r\""), std::string::npos);
    EXPECT_NE(conf.find("id    = \"BRV-FT232R\";"), std::string::npos);
    // Skipping this late keeps the text checks above in force on machines without avrdude.
    if (!testenv::haveProgram("avrdude"))
        GTEST_SKIP() << "avrdude is not installed: the definition was not read by it";
    // avrdude lists the programmer once it has read the addition.
    const std::string cmd
        = "avrdude -C +" + dir.file("programmer.conf") + " -c '?' > " + dir.file("list.txt") + " 2>&1";
    // The plus sign makes avrdude read the file on top of its system configuration. The exit
    // status is not looked at: the listing, caught from both output streams, decides.
    testenv::runCommand(cmd);
    EXPECT_NE(testenv::readFile(dir.file("list.txt")).find("BRV-FT232R"), std::string::npos)
        << testenv::readFile(dir.file("list.txt"));
}

TEST(FirmwareStoredFiles, RebuildReproducesTheCommittedFiles)
{
    if (!testenv::haveProgram("avr-gcc") || !testenv::haveProgram("zip"))
        GTEST_SKIP() << "gcc-avr, avr-libc and zip are needed to rebuild the stored files";
    testenv::TempDir dir;
    ASSERT_EQ(
        testenv::runCommand(std::string(FIRMWARE_SRC_DIR) + "/build.sh " + dir.path() + " > /dev/null"), 0);
    for (const char* name : FirmwareStoredNames) {
        SCOPED_TRACE(name);
        const std::string committed = testenv::readFile(storedDir + "/" + name);
        EXPECT_FALSE(committed.empty());
        // Compared as a plain bool so that a mismatch does not print binary content. Equality is
        // byte for byte, so anything in the build output that varied with time or folder would
        // fail here.
        EXPECT_TRUE(testenv::readFile(dir.file(name)) == committed) << "rebuilt file differs";
    }
}
