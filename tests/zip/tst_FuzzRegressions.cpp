// Replays every input that once crashed a fuzz target (tests/zip/fuzz_regressions, each named
// after its fault) through both harnesses, and the harnesses over a few built archives.

#include "FuzzHarness.h"
#include "FuzzVolumes.h"
#include "RawRecords.h"
#include "ZipBuilder.h"
#include "platform/fs/FileStream.h"
#include "zip/ZVException.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace {

std::vector<std::string> RegressionInputs()
{
    std::vector<std::string> out;
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    const std::string folder = std::string(source ? source : ".") + "/tests/zip/fuzz_regressions";
    if (std::filesystem::is_directory(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file() && e.path().filename() != "README.md")
                out.push_back(e.path().string());
    return out;
}

void RunBoth(const std::string& bytes)
{
    FuzzDirectory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    FuzzEntries(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(FuzzRegressions, CrashingInputsNowEndCleanly)
{
    for (const auto& path : RegressionInputs()) {
        SCOPED_TRACE(path);
        RunBoth(testenv::readFile(path));
    }
}

TEST(FuzzRegressions, HarnessesReadBuiltArchives)
{
    using namespace ziptest;
    Entry secret { "s.txt", "secret data" };
    secret.password = "secret";
    Entry z64 { "z.txt", std::string(3000, 'z') };
    z64.zip64 = true;
    for (const Archive& a : { Archive { { Entry { "a.txt", "abc" }, Entry { "d/", "", 0, 0x10 } } },
             Archive { { secret } }, Archive { { z64 }, "comment", "stub", false, true } }) {
        const std::string bytes = Build(a);
        RunBoth(bytes);
        for (size_t cut = 1; cut < bytes.size(); cut += 7)
            RunBoth(bytes.substr(0, cut));
    }
}

// Archives written field by field whose rebuild loses entries, and one whose last name ends in
// the Zip64 locator's signature; each whole, cut short and with a byte changed here and there.
std::vector<std::string> LossesAndStrayLocators()
{
    using namespace ziptest;
    return { raw::SixNamedFourFound(), raw::TwoNamedThreeFound(), raw::FiveCountedTwoThere(),
        raw::StrayLocator(LE32(0xCAFE) + LE64(0x1234) + LE32(0)),
        raw::StrayLocator(LE32(0) + LE64(0x10) + LE32(1), 0xFFFF) };
}

template <typename Run> void WholeCutAndChanged(const std::string& bytes, Run run)
{
    run(bytes);
    for (size_t cut = 1; cut < bytes.size(); cut += 5)
        run(bytes.substr(0, cut));
    for (size_t at = 0; at < bytes.size(); at += 3) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x5A);
        run(changed);
    }
}

TEST(FuzzRegressions, HarnessesReadLossesAndStrayLocators)
{
    for (const std::string& bytes : LossesAndStrayLocators()) {
        WholeCutAndChanged(bytes, RunBoth);
        WholeCutAndChanged(bytes, [](const std::string& input) {
            FuzzRepair(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        });
    }
}

// Two stored entries whose directory gives one of them a Zip64 local header offset near or past
// the largest signed 64-bit value: every harness, every edit, ends cleanly on them.
TEST(FuzzRegressions, HarnessesReadLocalHeadersPlacedAtTheFarEndOfOffsets)
{
    using namespace ziptest;
    const std::string a = raw::Local("a.txt", "alpha"), b = raw::Local("b.txt", "bravo");
    for (const uint64_t offset : { uint64_t { 0x7FFFFFFFFFFFFFF0 }, uint64_t { 0x7FFFFFFFFFFFFFFF },
             uint64_t { 0x8000000000000015 }, ~uint64_t { 0 } })
        for (const int far : { 0, 1 }) {
            SCOPED_TRACE(testing::Message() << std::hex << offset << " entry " << far);
            const std::string zip64 = LE16(1) + LE16(8) + LE64(offset);
            const std::string dir = (far == 0 ? raw::Central("a.txt", "alpha", 0xFFFFFFFF, "", zip64)
                                              : raw::Central("a.txt", "alpha", 0))
                + (far == 1 ? raw::Central("b.txt", "bravo", 0xFFFFFFFF, "", zip64)
                            : raw::Central("b.txt", "bravo", static_cast<uint32_t>(a.size())));
            const std::string bytes = a + b + dir
                + raw::End(2, static_cast<uint32_t>(dir.size()), static_cast<uint32_t>(a.size() + b.size()));
            RunBoth(bytes);
            FuzzRepair(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            for (int edits = 0; edits < 128; ++edits)
                for (const char place : { '\0', '\1' }) {
                    const std::string input = std::string(1, static_cast<char>(edits)) + place + bytes;
                    FuzzEdit(reinterpret_cast<const uint8_t*>(input.data()), input.size());
                }
        }
}

TEST(FuzzRegressions, RoundTripHarnessOverRandomInputs)
{
    // The harness aborts on any difference; here it sees inputs of every shape once.
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        std::string input(static_cast<size_t>(rng() % 600), '\0');
        for (char& c : input)
            c = static_cast<char>(rng());
        FuzzRoundTrip(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}

TEST(FuzzRegressions, EditHarnessOverBuiltArchivesAndTheirCuts)
{
    // Every edit combination on each archive, whole and cut short; the harness aborts when a
    // failed commit does not put the stream back.
    using namespace ziptest;
    Entry secret { "s.txt", "secret data" };
    secret.password = "secret";
    secret.dataDescriptor = true;
    Entry z64 { "z.txt", std::string(3000, 'z') };
    z64.zip64 = true;
    for (const Archive& a : { Archive { { Entry { "a.txt", "abc" }, Entry { "d/", "", 0, 0x10 }, secret } },
             Archive { { z64, Entry { "b.txt", "b" } }, "comment", "stub", false, true } }) {
        const std::string bytes = Build(a);
        for (int edits = 0; edits < 128; edits += 5)
            for (size_t cut = bytes.size(); cut > 0; cut = cut > 40 ? cut - 40 : 0) {
                const std::string input
                    = std::string(1, static_cast<char>(edits)) + "\x01" + bytes.substr(0, cut);
                FuzzEdit(reinterpret_cast<const uint8_t*>(input.data()), input.size());
            }
    }
    for (const auto& path : RegressionInputs()) {
        SCOPED_TRACE(path);
        const std::string input = testenv::readFile(path);
        FuzzEdit(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}

TEST(FuzzRegressions, RepairHarnessOverBuiltArchivesAndTheirDamage)
{
    // Each archive whole, cut short and with a byte changed here and there; the harness aborts
    // when the input changed or a kept entry that was not reported fails its test.
    using namespace ziptest;
    Entry secret { "s.txt", "secret data" };
    secret.password = "secret";
    secret.dataDescriptor = true;
    Entry z64 { "z.txt", std::string(3000, 'z') };
    z64.zip64 = true;
    auto run = [](const std::string& input) {
        FuzzRepair(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    };
    for (const Archive& a : { Archive { { Entry { "a.txt", "abc" }, Entry { "d/", "", 0, 0x10 }, secret } },
             Archive { { z64, Entry { "b.txt", "b", 0 } }, "comment", "stub", false, true } }) {
        const std::string bytes = Build(a);
        for (size_t cut = bytes.size(); cut > 0; cut = cut > 37 ? cut - 37 : 0)
            run(bytes.substr(0, cut));
        for (size_t at = 0; at < bytes.size(); at += 13) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ 0x5A);
            run(changed);
        }
    }
    for (const auto& path : RegressionInputs()) {
        SCOPED_TRACE(path);
        run(testenv::readFile(path));
    }
}

// The inputs kept for one fuzz target, in fuzz_regressions/<target>.
std::vector<std::string> TargetInputs(const std::string& target)
{
    std::vector<std::string> out;
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    const std::string folder = std::string(source ? source : ".") + "/tests/zip/fuzz_regressions/" + target;
    if (std::filesystem::is_directory(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder))
            out.push_back(e.path().string());
    return out;
}

TEST(FuzzRegressions, EditInputsEndCleanly)
{
    const std::vector<std::string> inputs = TargetInputs("fuzz_zip_edit");
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path);
        const std::string input = testenv::readFile(path);
        FuzzEdit(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}

// Behind a 32-byte preamble, an entry whose Zip64 local header offset lies past the largest
// signed value: a commit in place (on a caller's stream) takes that offset as damage, before any
// arithmetic on it.
TEST(FuzzRegressions, InPlaceCommitTakesAnOffsetPastTheSignedRangeAsDamage)
{
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    const std::string input = testenv::readFile(std::string(source ? source : ".")
        + "/tests/zip/fuzz_regressions/fuzz_zip_edit/zip64-offset-past-2p63-behind-a-preamble");
    plat::TMemoryStream m;
    m.WriteBuffer(
        input.data() + 2, static_cast<int64_t>(input.size() - 2)); // the harness's switches left out
    m.SetPosition(0);
    std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
    std::vector<std::pair<std::string, int>> failures;
    zv->OnProcessFileFailure = [&](plat::TObject*, const std::string& name, TZVProcessOperation, int native,
                                   int, const std::string&, TZVAction& action) {
        failures.emplace_back(name, native);
        action = TZVAction::fxaIgnore;
    };
    zv->OpenArchive(&m, false);
    zv->BeginUpdate();
    zv->ChangeFilesAttr("*.*", 0x21);
    zv->EndUpdate();
    // The other entry's header is not where the directory says either.
    EXPECT_EQ(failures,
        (std::vector<std::pair<std::string, int>> {
            { "a.txt", zneArchiveDamaged }, { "b.txt", zneArchiveDamaged } }));
}

TEST(FuzzRegressions, VolumeSetsSplitForTheFuzzerReadWhole)
{
    // The seeds of the volume fuzzer are sound split archives: this engine tests them clean.
    using namespace ziptest;
    const std::string archive = Build(Archive { { Entry { "a.txt", std::string(700, 'a'), 0 },
        Entry { "b.txt", std::string(400, 'b') }, Entry { "d/", "", 0, 0x10 } } });
    for (size_t size : { 90u, 120u, 300u }) {
        SCOPED_TRACE(size);
        const std::vector<std::string> volumes = SplitIntoVolumes(archive, size);
        ASSERT_GE(volumes.size(), 3u);
        testenv::TempDir dir;
        for (size_t k = 0; k < volumes.size(); ++k)
            testenv::writeFile(
                dir.file(
                    k + 1 == volumes.size() ? "v.zip" : (k < 9 ? "v.z0" : "v.z") + std::to_string(k + 1)),
                volumes[k]);
        std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("v.zip"));
        zv->OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
        EXPECT_EQ(zv->SpanningMode(), TZVSpanningMode::smSplitting);
        zv->TestFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(zv->FailedEntryCount(), 0);
        zv->CloseArchive();
        // And the harness over the set and its cuts ends cleanly.
        const std::string input = EncodeVolumeSet(volumes);
        for (size_t cut = 1; cut <= input.size(); cut += 13)
            FuzzVolumes(reinterpret_cast<const uint8_t*>(input.data()), cut);
    }
}

TEST(FuzzRegressions, VolumeInputsThatOnceHungOrCrashedEndCleanly)
{
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    const std::string folder = std::string(source ? source : ".") + "/tests/zip/fuzz_regressions/volumes";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(e.path().string());
        const std::string bytes = testenv::readFile(e.path().string());
        FuzzVolumes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

} // namespace
