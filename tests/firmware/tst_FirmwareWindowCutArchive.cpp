// The window built with a programmer archive cut short: creation unpacks nothing, asks nothing, says
// why in its log and goes on; the rest of the window works as usual.
#include "components/device/QxTools.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(FirmwareWindowCutArchive, NothingIsUnpackedNothingIsAskedAndTheLogSaysWhy)
{
    namespace fs = std::filesystem;
    testenv::TempDir tmp;
    testenv::ScopedEnv tmpdir("TMPDIR", tmp.path());
    std::vector<std::string> boxes;
    const plat::TMessageBoxHandler old
        = plat::SetMessageBoxHandler([&](const std::string& text, const std::string&, int) {
              boxes.push_back(text);
              return plat::IDOK;
          });
    // An instance killed while it unpacked left a partial file: the start removes it.
    const std::string partial = GetTempFolder() + "avrdude-old/avrdude.unpack/bin/.ZVa1B2c3D4";
    fs::create_directories(fs::path(partial).parent_path());
    testenv::writeFile(partial, "half of the tool");
    {
        TfrmFirmwareUpload w(nullptr);
        w.AfterConstruction();
        EXPECT_FALSE(fs::exists(partial));
        ASSERT_FALSE(w.HardwarePath().avrdude_path.empty());
        std::vector<std::string> left;
        for (const fs::directory_entry& e : fs::directory_iterator(w.HardwarePath().avrdude_path))
            left.push_back(e.path().filename().string());
        // Nothing came out of the archive, and the archive itself is not kept.
        EXPECT_EQ(left, std::vector<std::string> {});
        EXPECT_EQ(w.lbver->Caption(), "1.2");
        EXPECT_NE(w.Memo3->Text().find("programmer tool not unpacked: "), std::string::npos)
            << w.Memo3->Text();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    plat::SetMessageBoxHandler(old);
}
