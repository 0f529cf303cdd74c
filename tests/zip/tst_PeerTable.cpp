// Archives of the kinds a Linux tree brings, across the common archivers in both directions:
// names that differ only in case, names that are not UTF-8, dates past 2044, and small and large
// AES entries. Each peer reads ours byte for byte (names as bytes, data, and the date where the
// peer restores one), and we read each peer's. A peer that cannot do a kind (no AES in unzip
// and Python's zipfile, no names outside UTF-8 in zipfile's writer) is skipped for that kind.

#include "ArchiveFixture.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = "peer pass 7";

enum class Kind { CaseTwins, NotUtf8, Date2050, Aes };

struct TableRow {
    const char* name;
    Kind kind;
};

time_t Year2050()
{
    struct tm tm { };
    tm.tm_year = 2050 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

time_t Modified(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
}

void MakeTree(Kind kind, const std::string& root)
{
    fs::create_directories(root);
    switch (kind) {
    case Kind::CaseTwins:
        testenv::writeFile(root + "/README", "upper\n");
        testenv::writeFile(root + "/readme", "lower\n");
        testenv::writeFile(root + "/ReadMe", "mixed\n");
        break;
    case Kind::NotUtf8:
        testenv::writeFile(root + "/caf\xE9.txt", "latin-1 name\n");
        testenv::writeFile(root + "/caf\xC3\xA9.txt", "utf-8 name\n");
        break;
    case Kind::Date2050: {
        testenv::writeFile(root + "/future.txt", "from 2050\n");
        struct timespec times[2] = { { 0, UTIME_OMIT }, { Year2050(), 0 } };
        ::utimensat(AT_FDCWD, (root + "/future.txt").c_str(), times, 0);
        break;
    }
    case Kind::Aes:
        testenv::writeFile(root + "/small.txt", "tiny\n");
        testenv::writeFile(root + "/large.bin", IncompressibleBytes(70000, 48));
        break;
    }
}

// Whether the files below the two roots have the same names (as bytes), data and, for the dated
// tree, modification time.
void ExpectSame(Kind kind, const std::string& tree, const std::string& out, bool datesToo)
{
    std::string report;
    EXPECT_TRUE(SameTree(tree, out, &report)) << report;
    if (kind == Kind::Date2050 && datesToo) {
        EXPECT_EQ(Modified(out + "/future.txt"), Year2050());
    }
}

// How a peer reads an archive ($ARC, password $PW) into $OUT; empty: it cannot do that kind.
struct Reader {
    const char* peer;
    const char* program;
    const char* plain;
    const char* aes;
    bool restoresDates;
};

// Python's zipfile gives names without the UTF-8 flag in code page 437: encoded back, they are
// the stored bytes, and so compared with the tree's.
const char* const kPythonRead = R"(/usr/bin/python3 -c '
import os, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
for i in z.infolist():
    raw = i.filename.encode("utf-8" if i.flag_bits & 0x800 else "cp437")
    path = os.path.join(os.fsencode(sys.argv[2]), raw)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(z.read(i))
    if raw == b"future.txt":
        assert i.date_time[0] == 2050, i.date_time
' "$ARC" "$OUT")";

// ziptool prints each entry's bytes by index; the names come from the archive itself.
const char* const kZiptoolRead = R"(n=$(ziptool "$ARC" get_num_entries 0 | awk "{print \$1}") && i=0 &&
while [ $i -lt $n ]; do
  name=$(/usr/bin/python3 -c 'import sys,zipfile; i=zipfile.ZipFile(sys.argv[1]).infolist()[int(sys.argv[2])]; sys.stdout.buffer.write(i.filename.encode("utf-8" if i.flag_bits & 0x800 else "cp437"))' "$ARC" $i) &&
  ziptool "$ARC" set_password "$PW" cat $i > "$OUT/$name" || exit 1; i=$((i+1)); done)";

const Reader kReaders[] = {
    { "unzip", "unzip", "unzip -q \"$ARC\" -d \"$OUT\"", nullptr, true },
    { "7z", "7z", "7z x -y -o\"$OUT\" \"$ARC\" >/dev/null",
        "7z x -y -p\"$PW\" -o\"$OUT\" \"$ARC\" >/dev/null", true },
    { "bsdtar", "bsdtar", "cd \"$OUT\" && bsdtar -xf \"$ARC\"",
        "cd \"$OUT\" && bsdtar --passphrase \"$PW\" -xf \"$ARC\"", true },
    { "python", "python3", kPythonRead, nullptr, false },
    { "ziptool", "ziptool", kZiptoolRead, kZiptoolRead, false },
};

// How a peer writes the tree in the current folder to $ARC.
struct Writer {
    const char* peer;
    const char* program;
    const char* plain;
    const char* aes;
    bool keepsRawNames; // stores names that are not UTF-8 as their bytes
};

const char* const kPythonWrite = R"(/usr/bin/python3 -c '
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(".")):
        z.write(name)
' "$ARC")";

const char* const kZiptoolWrite = R"(i=0; args=""; for f in *; do
  args="$args add_file '$f' '$f' 0 0"; [ -n "$AES" ] && args="$args set_file_encryption $i AES-256 '$PW'";
  i=$((i+1)); done; eval ziptool -n "'$ARC'" $args)";

const Writer kWriters[] = {
    { "zip", "zip", "zip -q -X \"$ARC\" *", nullptr, true },
    { "7z", "7z", "7z a -tzip \"$ARC\" . >/dev/null",
        "7z a -tzip -mem=AES256 -p\"$PW\" \"$ARC\" . >/dev/null", false },
    { "bsdtar", "bsdtar", "bsdtar --format zip -cf \"$ARC\" *",
        "bsdtar --format zip --options zip:encryption=aes256 --passphrase \"$PW\" -cf \"$ARC\" *", true },
    { "python", "python3", kPythonWrite, nullptr, false },
    { "ziptool", "ziptool", kZiptoolWrite, kZiptoolWrite, true },
};

class PeerTable : public ::testing::TestWithParam<TableRow> {
protected:
    void SetUp() override { MakeTree(GetParam().kind, tree); }
    bool Aes() const { return GetParam().kind == Kind::Aes; }
    int Run(const std::string& command, const std::string& arc, const std::string& out, std::string* log,
        const std::string& cwd = "")
    {
        return Shell((cwd.empty() ? "" : "cd " + Quote(cwd) + " && ") + "ARC=" + Quote(arc) + " OUT="
                + Quote(out) + " PW=" + Quote(kPassword) + (Aes() ? " AES=1" : " AES=") + " && " + command,
            log);
    }
    testenv::TempDir dir;
    const std::string tree = dir.file("tree");
};

TEST_P(PeerTable, EachPeerReadsOursByteForByte)
{
    const std::string arc = dir.file("ours.zip");
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        if (Aes()) {
            zv->SetEncryptionMethod(TZVCryptoAlgorithm::caAES_256);
            zv->SetPassword(kPassword);
        }
        zv->OpenArchive();
        zv->SetBaseDir(tree);
        zv->AddFiles("*", kAllAttributes, "");
    }
    for (const Reader& r : kReaders) {
        SCOPED_TRACE(r.peer);
        const char* command = Aes() ? r.aes : r.plain;
        if (!command || !testenv::haveProgram(r.program))
            continue; // the peer cannot read this kind (unzip and zipfile have no AES)
        const std::string out = dir.file(std::string("by-") + r.peer);
        fs::create_directories(out);
        std::string log;
        ASSERT_EQ(Run(command, arc, out, &log), 0) << log;
        ExpectSame(GetParam().kind, tree, out, r.restoresDates);
    }
}

TEST_P(PeerTable, WeReadEachPeersArchive)
{
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.peer);
        const char* command = Aes() ? w.aes : w.plain;
        if (!command || !testenv::haveProgram(w.program))
            continue; // the peer cannot write this kind (Info-ZIP and zipfile have no AES)
        if (GetParam().kind == Kind::NotUtf8 && !w.keepsRawNames)
            continue; // it turns such names into others (or refuses them)
        const std::string arc = dir.file(std::string("from-") + w.peer + ".zip");
        std::string log;
        ASSERT_EQ(Run(command, arc, "", &log, tree), 0) << log;
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->OpenArchive(0);
        zv->SetPassword(kPassword);
        const std::string out = dir.file(std::string("read-") + w.peer);
        zv->SetBaseDir(out);
        FailureLog failures;
        failures.Attach(*zv);
        zv->ExtractFiles("*", kAllAttributes, "");
        EXPECT_TRUE(failures.natives.empty()) << (failures.messages.empty() ? "" : failures.messages[0]);
        ExpectSame(GetParam().kind, tree, out, true);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PeerTable,
    ::testing::Values(TableRow { "CaseTwins", Kind::CaseTwins }, TableRow { "NotUtf8", Kind::NotUtf8 },
        TableRow { "Date2050", Kind::Date2050 }, TableRow { "AesSmallAndLarge", Kind::Aes }),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
