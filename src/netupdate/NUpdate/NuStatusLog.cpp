/*
 * Maps numeric status ids to texts, fills in their argument and appends lines to a log file. The
 * file's name is one value shared by the whole process, stored as given and turned into a path
 * again at each write, so a new name takes effect with the next line. One mutex guards both the
 * name and the writing. Apart from that, an os-release file is read into a text naming the system.
 */
#include "netupdate/NUpdate/NuStatusLog.h"

#include "platform/classes/Log.h"
#include "platform/classes/SysUtils.h"
#include "platform/fs/FileSystem.h"
#include "platform/win/KnownFolders.h"
#include "platform/win/ProcessInfo.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <mutex>

namespace {

// Built once at the first call and const from then on, so threads can look texts up without a
// lock. Each text has at most one "%s", which NuFormatStatus relies on.
const std::map<int, const char*>& Texts()
{
    static const std::map<int, const char*> texts = {
        { 18, "%s" },
        { 908, "Download size differs from the announced size : %s" },
        { 909, "Download update file : " },
        { 910, "Download update files ?" },
        { 911, "Shutdown application to update executable files ?" },
        { 912, "Equal source and target files : %s" },
        { 913, "File not found : %s" },
        { 914, "Zero length source file : %s" },
        { 915, "Download : %s" },
        { 916, "Http status : %s" },
        { 917, "File not found : %s" },
        { 918, "Checking for Internet connection" },
        { 919, "Prompt to open new Internet connection" },
        { 920, "Opening Internet connection" },
        { 921, "Found open Internet connection" },
        { 922, "Cannot open Internet connection" },
        { 923, "Connect to host : %s" },
        { 924, "Cannot connect to FTP host : %s" },
        { 925, "Update control file not found" },
        { 926, "Update control file found" },
        { 927, "Invalid signature in update control file" },
        { 928, "Date based update found" },
        { 929, "New version found : %s" },
        { 930, "No new version found" },
        { 931, "Checksum based update found" },
        { 932, "File size based update found" },
        { 933, "Version based update found" },
        { 934, "Found message instruction" },
        { 935, "Found HTML dialog instruction" },
        { 936, "Found query instruction" },
        { 937, "Found whatsnew instruction" },
        { 938, "Whatsnew not accepted" },
        { 939, "Found license agreement instruction" },
        { 940, "License agreement not accepted" },
        { 941, "Found URL redirection instruction" },
        { 942, "Found URL show instruction" },
        { 943, "Found file update instruction" },
        { 944, "Version check : %s" },
        { 945, "Download update : %s" },
        { 946, "Cannot download update file : %s" },
        { 947, "Error decompressing CAB file : %s" },
        { 948, "Finished processing update control file" },
        { 949, "Closed Internet connection" },
        { 950, "Failed to spawn updater process : %s" },
        { 951, "Cannot connect to server for post" },
        { 952, "Cannot access resource for post" },
        { 953, "Dialup failed" },
        { 954, "Closed FTP connection" },
        { 955, "Disconnect dialup" },
        { 956, "Authentication cancelled" },
        { 957, "Authentication failed" },
        { 958, "Spawn %s" },
        { 959, "Restart app in directory : %s" },
        { 960, "Threaded update execution done" },
        { 961, "Restart after threaded update" },
        { 962, "Found application component : %s" },
        { 963, "Start NetUpdate process with version : %s" },
        { 964, "NetUpdate process cancelled" },
        { 965, "Extract CAB file : %s" },
        { 966, "OS version : %s" },
        { 967, "IE version : %s" },
        { 968, "Start update : %s ---------------------------" },
        { 969, "Compiler : %s" },
        { 970, "Installed IDEs : %s" },
        { 971, "Processing file : %s" },
        { 972, "Cannot delete file : %s" },
        { 973, "Cannot rename file : %s" },
        { 974, "Change FTP directory to : %s" },
        { 975, "Cannot change FTP directory to : %s" },
        { 976, "System error : %s" },
        { 977, "Downloading : %s" },
        { 978, "Downloading..." },
        { 979, "Check versions" },
        { 980, "Refused: %s" },
    };
    return texts;
}

// Not recursive: code that already holds it must use LogName() directly, as WriteLogLine does,
// because calling NuLogFileName there would lock it a second time. Being local to the function, it
// is ready even for a call made during static initialisation.
std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}

// Gives out the shared string itself, so the caller must hold LogLock for as long as it uses the
// reference.
std::string& LogName()
{
    static std::string name;
    return name;
}

// Compares upper-cased pieces but copies the unmatched characters from the original, so their case
// is kept. Inserted text is not searched again. The searched text must not be empty, since a match
// advances by its length.
std::string ReplaceAllNoCase(const std::string& text, const std::string& what, const std::string& with)
{
    const std::string upperWhat = plat::UpperCase(what);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (plat::UpperCase(text.substr(i, what.size())) == upperWhat) {
            out += with;
            i += what.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace

std::string NuStatusText(int Id)
{
    const auto it = Texts().find(Id);
    return it == Texts().end() ? std::string() : std::string(it->second);
}

// Replaces the first "%s" without scanning Arg, so a "%s" inside Arg stays as text. Id 913 with
// "a.txt" gives "File not found : a.txt"; an id without text gives an empty string.
std::string NuFormatStatus(int Id, const std::string& Arg)
{
    std::string text = NuStatusText(Id);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, Arg);
    return text;
}

std::string NuLogFileName()
{
    std::lock_guard guard(LogLock());
    return LogName();
}

void SetNuLogFileName(const std::string& Name)
{
    std::lock_guard guard(LogLock());
    LogName() = Name;
}

std::string NuLogFilePath(const std::string& Name)
{
    std::string path = Name;
    // A colon also marks the name as a path, so one with a drive letter is not put under the
    // documents folder.
    if (path.find_first_of("\\/:") == std::string::npos)
        path = plat::IncludeTrailingPathDelimiter(plat::UserDocumentsFolder()) + path;
    // Done before the slashes are cleaned up, so a doubled slash where the program's folder meets
    // the rest of the name is removed below.
    path = ReplaceAllNoCase(path, "{APP}", plat::ExtractFilePath(plat::ApplicationExeName()));
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const bool network = path.rfind("//", 0) == 0;
    std::string out = network ? "//" : "";
    // A slash is dropped when another follows, so the last of a run stays. "\\srv\logs\\a.txt"
    // becomes "//srv/logs/a.txt": the leading pair is written first and the loop starts after it.
    for (size_t i = network ? 2 : 0; i < path.size(); ++i)
        if (!(path[i] == '/' && i + 1 < path.size() && path[i + 1] == '/'))
            out += path[i];
    return out;
}

// The lock is held from reading the name to the flush, so lines from several threads do not mix
// and the name cannot change midway. The file is opened anew for each line.
bool WriteLogLine(const std::string& Line)
{
    std::lock_guard guard(LogLock());
    const std::string path = NuLogFilePath(LogName());
    const std::string folder = plat::ExtractFileDir(path);
    if (!folder.empty() && !plat::DirectoryExists(folder) && !plat::ForceDirectories(folder))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        return false;
    out << plat::MaskUrlCredentials(Line) << "\r\n"; // the log keeps no password of an address
    // Pushes the buffered line out now, so that a failed write shows in the stream's state
    // returned below.
    out.flush();
    return static_cast<bool>(out);
}

namespace {

// One os-release value: quoted with " or ' (a backslash keeps the next character), or bare.
std::string OsReleaseValue(const std::string& raw)
{
    if (raw.empty() || (raw[0] != '"' && raw[0] != '\''))
        return raw;
    std::string value;
    for (size_t i = 1; i < raw.size() && raw[i] != raw[0]; ++i) {
        // Only double quotes know the escape; between single quotes a backslash is an ordinary
        // character. The loop ends at the matching quote, and whatever follows it is ignored.
        if (raw[i] == '\\' && raw[0] == '"' && i + 1 < raw.size())
            ++i;
        value += raw[i];
    }
    return value;
}

} // namespace

std::string NuOSVersionText(const std::string& OsReleaseFile)
{
    std::error_code ec;
    std::ifstream in(OsReleaseFile);
    // The regular-file check matters because a folder can be opened as a stream on some systems
    // and would then look like an empty file.
    if (!std::filesystem::is_regular_file(OsReleaseFile, ec) || !in)
        return "Unknown";
    std::map<std::string, std::string> values;
    std::string line;
    // The file is a few hundred bytes; anything much longer is not one.
    for (int lines = 0; lines < 1000 && std::getline(in, line); ++lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Splits at the first equals sign, so the value may contain more of them. When a key
        // occurs twice, the later line wins.
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos)
            continue;
        values[line.substr(0, equals)] = OsReleaseValue(line.substr(equals + 1));
    }
    // Indexing adds an empty entry for a missing key, so a missing key and an empty value are
    // treated alike.
    if (!values["PRETTY_NAME"].empty())
        return values["PRETTY_NAME"];
    const std::string name = values["NAME"].empty() ? "Linux" : values["NAME"];
    return values["VERSION"].empty() ? name : name + " " + values["VERSION"];
}
