/*
 * Makes test archives by running outside archivers through the shell, or with the vault itself,
 * and reads or checks archives with other programs. The makers work from the one file list in
 * EditSourceFiles, so their archives can be compared entry by entry. MakePeerArchive writes those
 * files to disk and builds a command; ReadWithPython runs a script and parses its tagged lines
 * into a PeerView; CheckWithPeers collects the complaints of three tools in a report that stays
 * empty on success.
 */
#include "EditPeers.h"

#include "ZipTestSupport.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/Stream.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace ziptest {

// Each name selects a branch in MakePeerArchive. "ours" is made inside this process, so its
// program is just the standard "true" command.
const ArchiveMaker kArchiveMakers[6] = {
    { "infozip", "zip" },
    { "7z", "7z" },
    { "python", "python3" },
    { "pystream", "python3" },
    { "bsdtar", "bsdtar" },
    { "ours", "true" },
};

const std::vector<std::pair<std::string, std::string>>& EditSourceFiles()
{
    static const std::vector<std::pair<std::string, std::string>> files = [] {
        std::string text, mixed;
        for (int i = 0; i < 800; ++i)
            text += "line " + std::to_string(i) + " of a text that compresses\n";
        uint32_t x = 7;
        // Two bytes in three are letters from a to g, the other is the top byte of a generator
        // with a fixed start, so the data is partly compressible and the same on each run. The
        // unsigned product wraps by definition.
        for (int i = 0; i < 5000; ++i) {
            x = x * 1103515245u + 12345u;
            mixed += static_cast<char>(i % 3 ? 'a' + i % 7 : static_cast<char>(x >> 24));
        }
        mixed += "PK\x07\x08 a stray descriptor signature inside the data";
        return std::vector<std::pair<std::string, std::string>> {
            { "a.txt", "alpha\n" },
            { "dir/b.txt", text },
            { "dir/sub/c.bin", mixed },
            { "run.sh", "#!/bin/sh\necho hi\n" },
            { "z.txt", "last\n" },
        };
    }();
    return files;
}

namespace {

const char* const kPython = "/usr/bin/python3";

// Two digits give one byte, "616c" becoming "al"; an odd last digit is dropped.
std::string Unhex(const std::string& h)
{
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}

std::string FileList()
{
    std::string names;
    for (const auto& [name, data] : EditSourceFiles())
        names += " " + Quote(name);
    return names;
}

// Sets each mode with chmod, so the umask has no influence on what the archivers store.
void WriteSources(const std::string& src)
{
    for (const auto& [name, data] : EditSourceFiles()) {
        fs::create_directories(fs::path(src + "/" + name).parent_path());
        testenv::writeFile(src + "/" + name, data);
        ::chmod((src + "/" + name).c_str(), name == "run.sh" ? 0755 : 0644);
    }
}

bool MakeOurs(const std::string& arc)
{
    std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
    zv->SetFileName(arc);
    zv->OpenArchive(plat::fmCreate);
    zv->BeginUpdate();
    for (const auto& [name, data] : EditSourceFiles()) {
        // The mode goes in the upper half of the attributes, with 0100000 marking a regular file:
        // run.sh gets 0100755 there.
        const uint32_t mode = 0100000u | (name == "run.sh" ? 0755u : 0644u);
        zv->AddFromString(name, data, static_cast<int>(plat::faArchive | mode << 16), 1600000000);
    }
    zv->EndUpdate();
    zv->CloseArchive();
    return true;
}

} // namespace

bool MakePeerArchive(const std::string& maker, const std::string& arc, const std::string& work)
{
    if (maker == "ours")
        return MakeOurs(arc);
    const std::string src = work + "/src-" + maker;
    fs::remove_all(src);
    WriteSources(src);
    // The archivers run inside the source folder, so they store relative names like "dir/b.txt".
    std::string cmd = "cd " + Quote(src) + " && ";
    if (maker == "infozip") {
        cmd += "zip -q -P " + std::string(kEditPassword) + " " + Quote(arc) + FileList();
    } else if (maker == "7z") {
        cmd += "7z a -tzip -bd " + Quote(arc) + FileList() + " >/dev/null";
    } else if (maker == "bsdtar") {
        cmd += "bsdtar --format zip -cf " + Quote(arc) + FileList();
    } else if (maker == "python" || maker == "pystream") {
        // A stream that cannot seek makes Python write each entry with a data descriptor.
        const std::string out = maker == "python" ? "sys.argv[1]" : "sys.stdout.buffer";
        // The script sits in single quotes for the shell and so must not contain one. With
        // pystream it also receives the archive name but leaves it unused; the pipe to cat writes
        // the file.
        cmd += std::string(kPython) + " -c '\nimport sys, zipfile\nz = zipfile.ZipFile(" + out
            + ", \"w\", zipfile.ZIP_DEFLATED)\nfor n in sys.argv[2:]:\n    z.write(n)\nz.close()\n' "
            + Quote(arc) + FileList();
        if (maker == "pystream")
            cmd += " | cat > " + Quote(arc);
    } else {
        return false;
    }
    std::string log;
    return Shell(cmd, &log) == 0 && fs::exists(arc);
}

PeerView ReadWithPython(const std::string& arc)
{
    // Names, data and comments are printed as hex, so blanks and line breaks in them cannot split
    // a field; "-" stands for an entry's empty data or comment, which >> would skip. Name and
    // extra lengths are taken from the local header, since they can differ from the directory's.
    const std::string script = std::string(kPython) + R"( -c '
import sys, zipfile, struct
z = zipfile.ZipFile(sys.argv[1])
z.setpassword(b"pw")
f = open(sys.argv[1], "rb")
print("C", z.comment.hex())
bad = z.testzip()
if bad is not None:
    print("X", bad.encode().hex())
for i in z.infolist():
    f.seek(i.header_offset)
    h = f.read(30)
    n, m = struct.unpack("<HH", h[26:30])
    f.seek(i.header_offset + 30 + n + m)
    raw = f.read(i.compress_size)
    print("E", i.filename.encode().hex(), z.read(i).hex() or "-", raw.hex() or "-", i.external_attr >> 16,
          i.flag_bits, i.comment.hex() or "-")
' )" + Quote(arc);
    PeerView view;
    std::string out;
    if (Shell(script, &out) != 0) {
        view.error = out;
        return view;
    }
    std::istringstream lines(out);
    std::string tag;
    while (lines >> tag) {
        if (tag == "C") {
            std::string h;
            // The rest of the line is taken, because an empty comment would make >> read the next
            // line's tag.
            std::getline(lines, h);
            view.comment = Unhex(h.empty() ? h : h.substr(1));
        } else if (tag == "X") {
            std::string h;
            lines >> h;
            view.error = "testzip: " + Unhex(h);
        } else if (tag == "E") {
            std::string name, data, raw, comment;
            PeerEntry e;
            lines >> name >> data >> raw >> e.mode >> e.flags >> comment;
            e.data = data == "-" ? "" : Unhex(data);
            e.raw = raw == "-" ? "" : Unhex(raw);
            e.comment = comment == "-" ? "" : Unhex(comment);
            // A repeated name stays in order each time, while the map keeps only the last entry of
            // that name.
            view.order.push_back(Unhex(name));
            view.entries[Unhex(name)] = e;
        } else {
            view.error = "unexpected output: " + out;
            break;
        }
    }
    return view;
}

std::string CheckWithPeers(
    const std::string& arc, const std::string& work, const std::map<std::string, std::string>& expected)
{
    std::string report, log;
    const std::string pw = kEditPassword;
    // Info-ZIP calls an archive without entries empty (code 1) and tests nothing.
    const int unzip = Shell("unzip -tq -P " + pw + " " + Quote(arc), &log);
    if (unzip != 0 && !(expected.empty() && unzip == 1))
        report += "unzip -t: " + log + "\n";
    if (Shell("7z t -p" + pw + " " + Quote(arc), &log) != 0)
        report += "7z t: " + log + "\n";
    const std::string out = work + "/streamed";
    // Files of an earlier check would otherwise be counted as streamed.
    fs::remove_all(out);
    fs::create_directories(out);
    if (Shell("cd " + Quote(out) + " && bsdtar --passphrase " + pw + " -xf - < " + Quote(arc), &log) != 0)
        report += "bsdtar -xf - <: " + log + "\n";
    std::map<std::string, std::string> streamed;
    for (auto it = fs::recursive_directory_iterator(out); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file())
            streamed[fs::relative(it->path(), out).string()] = testenv::readFile(it->path().string());
    // A missing file shows only by its absence from this list, since the loop walks what was
    // streamed. An unexpected one is marked as differing.
    if (streamed != expected) {
        report += "bsdtar streamed:";
        for (const auto& [name, data] : streamed)
            report += " " + name + (expected.count(name) && expected.at(name) == data ? "" : "(differs)");
        report += "\n";
    }
    return report;
}

} // namespace ziptest
