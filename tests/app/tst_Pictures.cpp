// The pictures built into the program are their PNG files, byte for byte.

#include "app/AppPictures.h"
#include "netupdate/NuLoginPicture.h"
#include "netupdate/NuWizPicture.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Width and height from the PNG header.
uint32_t BigEndian(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    // Each step shifts the earlier bytes up by eight bits, so 00 00 01 40 gives 0x140 = 320. The
    // cast keeps bytes from 0x80 up from being sign-extended. Input that ends early just ends the
    // loop.
    for (size_t i = at; i < at + 4 && i < bytes.size(); ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

TEST(Pictures, BuiltInPicturesAreTheirFilesAtTheirSizes)
{
    const struct {
        const char* file;
        const std::string& bytes;
        uint32_t width, height;
    } rows[] = {
        { "app/pictures/SearchIcon.png", SearchIconPng(), 28, 28 },
        { "app/pictures/WiFiModuleIcon.png", WiFiModuleIconPng(), 16, 16 },
        { "netupdate/pictures/LoginBanner.png", LoginBannerPng(), 320, 60 },
        { "netupdate/pictures/WizardBillboard.png", WizardBillboardPng(), 116, 201 },
    };
    for (const auto& r : rows) {
        const std::string file = testenv::readFile(std::string(PICTURES_SOURCE_DIR "/") + r.file);
        // Stops the test here, since an empty built-in picture would equal an empty file.
        ASSERT_FALSE(file.empty()) << r.file;
        EXPECT_EQ(r.bytes, file) << r.file;
        EXPECT_EQ(r.bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << r.file;
        // The 8-byte signature, chunk length (4) and chunk type (4) come first, so the width
        // starts at 16 and the height at 20.
        EXPECT_EQ(BigEndian(r.bytes, 16), r.width) << r.file;
        EXPECT_EQ(BigEndian(r.bytes, 20), r.height) << r.file;
    }
}

} // namespace
