// Cabinet sets installed from real peers: the control file and the first cabinet come over HTTPS
// with the certificate check, the later cabinets as entries of their own, listed before it. A set is
// as trusted as its least trusted cabinet, and every half of a data block cut between two cabinets
// is checked against its own checksum: a later cabinet fetched over plain HTTP, or a damaged half,
// fails the update naming that cabinet, and nothing is placed. An installed set leaves none of its
// later cabinets in the working folder. A trusted entry's redirect loop is told as a loop.

#include "NuInstallSupport.h"
#include "NuNetWorld.h"

#include "CabinetSet.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace nutest;
namespace fs = std::filesystem;

namespace {

using InstallSetsNet = SharedPeersTest;

// Data that shows a misplaced byte.
std::string Pattern(int seed, size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251 + static_cast<size_t>(seed) * 13) % 256);
    return data;
}

TEST_F(InstallSetsNet, ASetIsAsTrustedAsItsLeastTrustedCabinetAndEveryCutBlockHalfIsChecked)
{
    const testenv::CabFile a { "a.txt", Pattern(1, 3000) }, s { "bin\\s.dat", Pattern(2, 9000), 0x60 },
        b { "b.txt", Pattern(3, 4000) };
    // One folder across three cabinets: cut inside s.dat (6000) and inside b.txt (14000), each inside a
    // block, so each cut splits a block between two cabinets.
    const std::vector<testenv::SetFolder> folders = { { { a, s, b }, { 6000, 14000 } } };
    testenv::SetOptions options;
    options.Checksums = true;
    const std::vector<std::string> names = { "disk1.cab", "disk2.cab", "disk3.cab" };
    const std::vector<std::string> cabinets = testenv::CabinetSetOf(folders, names, options);
    const std::string stream = a.Data + s.Data + b.Data;
    // The first cut block's second half begins disk2.cab's data; its first half ends disk1.cab.
    const size_t secondHalf = cabinets[1].find(stream.substr(6000, 64));
    ASSERT_NE(secondHalf, std::string::npos);
    struct Case {
        const char* name;
        std::vector<bool> overHttps; // per cabinet
        size_t damaged; // the cabinet with a damaged byte; npos: none
        size_t at;
        std::string named; // in the 947 failure; "" when the set is installed
    };
    const size_t none = std::string::npos;
    const std::vector<Case> cases = {
        { "every cabinet over https", { true, true, true }, none, 0, "" },
        { "the second over plain http", { true, false, true }, none, 0,
            "its cabinet disk2.cab did not come from a local folder or HTTPS with the certificate check: "
            "<http>/files/disk2.cab" },
        { "the third over plain http", { true, true, false }, none, 0,
            "its cabinet disk3.cab did not come from a local folder or HTTPS with the certificate check: "
            "<http>/files/disk3.cab" },
        { "the first cut block's second half damaged", { true, true, true }, 1, secondHalf + 9,
            "disk2.cab is damaged: its part of a block cut between two cabinets fails its checksum" },
        { "the first cut block's first half damaged", { true, true, true }, 0, cabinets[0].size() - 3,
            "disk1.cab is damaged: its part of a block cut between two cabinets fails its checksum" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        UpdateWorld world;
        ScriptedScreen screen;
        RecordingUpdate& update = world.update();
        update.UpdateUpdate = nuuSilent;
        update.ExtractCAB = true;
        const std::string app = world.home() + "/app";
        fs::create_directories(app);
        testenv::writeFile(app + "/a.txt", "old a");
        const auto before = tree(app);
        std::vector<std::string> urls;
        for (size_t k = 0; k < cabinets.size(); ++k) {
            std::string bytes = cabinets[k];
            if (k == row.damaged)
                bytes[row.at] = static_cast<char>(bytes[row.at] ^ 0x40);
            testenv::writeFile(sPeers->root.file(names[k]), bytes);
            urls.push_back((row.overHttps[k] ? sPeers->https->base("https") : sPeers->http->base("http"))
                + "/files/" + names[k]);
        }
        // The later cabinets first, kept in the working folder; the first unpacks the set into app.
        testenv::writeFile(sPeers->root.file("update.ini"),
            ControlWithFiles({ { urls[1], world.workDir() }, { urls[2], world.workDir() },
                { urls[0], app, "compressed=1" } }));
        testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
        update.URL = sPeers->https->base("https") + "/files/update.ini";
        update.UpdateType = httpUpdate;
        ASSERT_EQ(update.StartConnection(), 0);
        ASSERT_EQ(update.GetControlFile(), 0);
        ASSERT_EQ(update.GetFileDetails(), 3);
        const int result = update.GetFileUpdates();
        update.StopConnection();
        std::vector<std::string> failures;
        for (const StatusReport& report : update.reports)
            if (report.id == 947)
                failures.push_back(report.text);
        // Neither an installed set's later cabinets nor a refused one's stay in the working folder.
        for (const std::string& name : world.workListing())
            EXPECT_EQ(name.rfind("disk", 0), std::string::npos) << name;
        if (row.named.empty()) {
            ASSERT_EQ(result, 0);
            EXPECT_TRUE(failures.empty()) << failures.front();
            EXPECT_EQ(tree(app),
                (std::map<std::string, std::string>(
                    { { "a.txt", a.Data }, { "bin/s.dat", s.Data }, { "b.txt", b.Data } })));
            continue;
        }
        EXPECT_EQ(result, -1);
        std::string named = row.named;
        if (const size_t at = named.find("<http>"); at != std::string::npos)
            named.replace(at, 6, sPeers->http->base("http"));
        std::string all;
        for (const StatusReport& report : update.reports)
            all += std::to_string(report.id) + " " + report.text + "\n";
        ASSERT_EQ(failures.size(), 1u) << all;
        EXPECT_NE(failures[0].find(named), std::string::npos) << all;
        EXPECT_NE(failures[0].find(named), std::string::npos) << failures[0];
        EXPECT_EQ(tree(app), before);
    }
}

} // namespace

// An entry that must come over HTTPS caught in a redirect loop on its own server is told as the loop
// it is, never as a redirect away from HTTPS nor as a file not found; nothing is placed.
TEST_F(InstallSetsNet, ATrustedEntryInARedirectLoopIsToldAsALoop)
{
    UpdateWorld world;
    ScriptedScreen screen;
    RecordingUpdate& update = world.update();
    update.UpdateUpdate = nuuSilent;
    const std::string app = world.home() + "/app";
    fs::create_directories(app);
    testenv::writeFile(sPeers->root.file("update.ini"),
        ControlWithFiles({ { sPeers->https->base("https") + "/loop/0", app } }));
    testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
    update.URL = sPeers->https->base("https") + "/files/update.ini";
    update.UpdateType = httpUpdate;
    ASSERT_EQ(update.StartConnection(), 0);
    ASSERT_EQ(update.GetControlFile(), 0);
    ASSERT_EQ(update.GetFileDetails(), 1);
    EXPECT_EQ(update.GetFileUpdates(), -1);
    update.StopConnection();
    std::vector<std::string> said;
    for (const StatusReport& report : update.reports)
        if (report.id == 976 || report.id == 980 || report.id == 917)
            said.push_back(std::to_string(report.id) + " " + report.text);
    EXPECT_EQ(said,
        std::vector<std::string>(
            { "976 System error : The server redirected the request too many times (a redirect loop)" }));
    EXPECT_TRUE(fs::is_empty(app));
}
