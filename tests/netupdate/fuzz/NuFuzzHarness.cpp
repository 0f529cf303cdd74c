/*
 * Feeds arbitrary bytes to TNetUpdate along two separate paths and stops when a result breaks a
 * rule. The first writes the input as update.ini into a folder made once per process, then fetches
 * it, checks the version and processes the file entries, with paths redirected into that folder.
 * The second splits the input into a URL, a user and a password and compares the string routines'
 * results with what can be derived from the input. Only the first path swallows plat::Exception.
 */
#include "NuFuzzHarness.h"

#include "FuzzInputs.h"

#include "netupdate/NUpdate.h"
#include "platform/fs/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The harness's own folders, made once per process.
struct Folders {
    std::string base, source, work;
    Folders()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/nu-fuzz-XXXXXX";
        base = mkdtemp(tmpl.data()) ? tmpl : std::string("/tmp");
        source = base + "/source";
        work = base + "/work";
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(work);
        // The files that confined paths can hit: an entry whose path ends in /abc finds three
        // bytes.
        std::ofstream(source + "/abc") << "abc";
        std::ofstream(source + "/whatsnew.txt") << "new\r\nthings\r\n";
    }
    ~Folders()
    {
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
    // Any path the control file names, kept inside the harness's source folder.
    std::string Confine(const std::string& path) const
    {
        // Only the last part of the path survives: /etc/passwd becomes passwd in the source
        // folder. An empty path stays empty, so that case still reaches the engine as such.
        return path.empty() ? path : source + "/" + plat::ExtractFileName(path);
    }
};

const Folders& TheFolders()
{
    static const Folders folders;
    return folders;
}

// Reads only files of the harness: the decisions are fuzzed, the machine's files are not read.
class HarnessUpdate : public TNetUpdate {
public:
    using TNetUpdate::TNetUpdate;
    bool IsNewerVersion(
        std::string& NewVersion, std::string& LocalFile, int NewSize, int NewCheckSum) override
    {
        // LocalFile is passed by reference, so the caller goes on with the confined path too.
        LocalFile = TheFolders().Confine(LocalFile);
        return TNetUpdate::IsNewerVersion(NewVersion, LocalFile, NewSize, NewCheckSum);
    }
};

// Each of the low seven bits of switches sets one option or handler; 0x80 is ignored. For example,
// 0x05 turns on SignatureCheck and sets VersionCheck to vcAlways. The handlers decide from their
// arguments alone, so an input replays the same way.
void Configure(HarnessUpdate& u, uint8_t switches)
{
    const Folders& f = TheFolders();
    u.UpdateType = fileUpdate;
    u.UseWinTempDir = false;
    u.TempDirectory = f.work;
    u.URL = f.source + "/update.ini";
    u.SetLogFileName(f.base + "/fuzz.log");
    u.SignatureCheck = switches & 0x01;
    u.UseCRC32 = switches & 0x02;
    u.VersionCheck = (switches & 0x04) ? vcAlways : vcUpdateOnly;
    u.HideURLInLogFile = switches & 0x08;
    if (switches & 0x10)
        u.OnCustomValidate = [](plat::TObject*, const std::string& msg, const std::string&, bool& allow) {
            allow = msg.size() % 2 == 0;
        };
    if (switches & 0x20)
        u.OnGetFileList = [](plat::TObject*, plat::TStringList& list) {
            // Blanks entries 0, 2, 4 and so on without removing them: of three entries only the
            // middle one keeps its text, and the count stays 3.
            for (int i = 0; i < list.Count(); i += 2)
                list.SetString(i, "");
        };
    if (switches & 0x40)
        u.OnFileVersionCheck = [](plat::TObject*, const std::string& fresh, const std::string&, bool& isNew) {
            // "1.2" counts as new, "0.9" and an empty version do not.
            isNew = !fresh.empty() && fresh[0] != '0';
        };
    u.OnBeforeFileDownload
        = [](plat::TObject*, int, const std::string&, std::string& url) { url = TheFolders().Confine(url); };
    u.OnDownloadedWhatsNew = [](plat::TObject*, plat::TStringList& text, int& res) { res = text.Count(); };
    u.OnStatus = [](plat::TObject*, const std::string& text, int, int) { (void)text.size(); };
}

} // namespace

void FuzzControlFile(const uint8_t* data, size_t size)
{
    // The switch byte must be there; an input of one byte is an empty control file.
    if (size == 0)
        return;
    const Folders& f = TheFolders();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        // The inner block closes the stream before the fetch reads the file, and trunc drops what
        // a longer earlier input left.
        std::ofstream out(f.source + "/update.ini", std::ios::binary | std::ios::trunc);
        out << text;
    }
    // A plat::Exception is an accepted answer to bad input and skips the checks that remain; other
    // exceptions leave the harness.
    try {
        HarnessUpdate u(nullptr);
        Configure(u, data[0]);
        u.NewVersionAvailable(false);
        const int fetched = u.GetControlFile();
        // Other results skip the entries, but the macro, date and version routines below still
        // run.
        if (fetched == 0 || fetched == 5) {
            u.DoVersionCheck();
            const int files = u.GetFileDetails();
            testenv::fuzzRequire(
                files >= 0 && files <= TNetUpdate::kMaxFileEntries, "more files than the cap");
            testenv::fuzzRequire(files == u.FFileList.Count(), "a file count that is not the list's");
            if (files > 0)
                u.ProcessFileDetails();
            (void)u.FFileList.TotalSize();
        }
        u.StopConnection();
        (void)u.ExpandMacros(text.substr(0, 256));
        (void)u.ParseDateTime(text.substr(0, 32), text.substr(std::min<size_t>(text.size(), 32), 32));
        // A version read back from its own text is the same version.
        const plat::TFileVersion version = StrToVersion(text.substr(0, 64));
        // The parsed values are compared, not the texts, so the written form may differ from the
        // input.
        testenv::fuzzRequire(
            StrToVersion(VersionToStr(version)) == version, "a version that does not read back");
    } catch (const plat::Exception&) {
    }
}

namespace {

// Collects six bits per character and emits a byte once eight are there: "TWE=" gives "M" after
// the second character, "a" after the third, and stops at "=". Old bits shifted out of group no
// longer matter.
std::string Base64Decode(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const size_t value = alphabet.find(c);
        // A character outside the alphabet, a line break included, is a failure of the encoder.
        if (value == std::string::npos)
            std::abort();
        group = (group << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return out;
}

void Require(bool condition)
{
    // Unlike assert, this still stops the run when NDEBUG is defined.
    if (!condition)
        std::abort();
}

} // namespace

void FuzzUrlRoutines(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\n');
    const size_t second = first == std::string::npos ? std::string::npos : input.find('\n', first + 1);
    const std::string url = input.substr(0, first);
    const std::string user = first == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
    const std::string password = second == std::string::npos ? "" : input.substr(second + 1);

    TNetUpdate update(nullptr);
    const std::string name = update.URLtoFile(url);
    Require(name.find_first_of("/\\?") == std::string::npos);
    // The name must be the unchanged tail of the URL; an empty name passes.
    Require(url.size() >= name.size() && url.compare(url.size() - name.size(), name.size(), name) == 0);

    const std::string domain = update.URLToDomain(url);
    Require(domain.find_first_of("/\\") == std::string::npos);
    Require(url.find(domain) != std::string::npos);

    const std::string proxied = update.MakeProxyUrl(url, user, password);
    const bool rewrites = url.size() >= 7 && plat::UpperCase(url.substr(0, 7)) == "HTTP://" && !user.empty();
    Require(proxied == (rewrites ? "http://" + user + ":" + password + "@" + url.substr(7) : url));

    const std::string basic = Base64Encode(input);
    // Four characters for each started group of three bytes, with no line breaks: 4 bytes give 8
    // characters.
    Require(basic.size() == (input.size() + 2) / 3 * 4);
    Require(Base64Decode(basic) == input);
}
