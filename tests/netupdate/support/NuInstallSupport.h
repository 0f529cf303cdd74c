#pragma once
// Installing updates in a private world: control files with [file<N>] entries the tests write,
// scripted dialogs and shell, and a current folder of the test's own.

#include "NuTestSupport.h"

#include "platform/canvas/ShellOpen.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nutest {

// Records what the engine shows, asks and opens, in order; questions are answered from a script.
class ScriptedDialogs : public INUDialogs {
public:
    void ProcessMessages() override { }
    void ShowInformation(const std::string& text) override { events.push_back("msg:" + text); }
    bool AskYesNo(const std::string& text) override;
    void ShowHTMLDialog(const std::string& url, plat::TControl*) override
    {
        events.push_back("htmldlg:" + url);
    }
    void ShowBusy(const std::string& caption, const std::string& message) override
    {
        events.push_back("busy:" + caption + "|" + message);
    }
    void HideBusy() override { events.push_back("busy end"); }

    std::vector<std::string> events;
    std::deque<bool> answers;
    bool defaultAnswer = true;
};

// Installs scripted dialogs and a recording shell for the lifetime of the object; the shell's
// openings land in the same event list ("open:" + target).
class ScriptedScreen {
public:
    ScriptedScreen();
    ~ScriptedScreen();
    ScriptedScreen(const ScriptedScreen&) = delete;
    ScriptedScreen& operator=(const ScriptedScreen&) = delete;
    ScriptedDialogs& dialogs() { return *FDialogs; }
    std::vector<std::string>& events() { return FDialogs->events; }

private:
    std::shared_ptr<ScriptedDialogs> FDialogs;
    plat::TShellOpenHandler FOldShell;
};

// Runs in another current folder for the lifetime of the object.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::string FOld;
};

struct FileEntry {
    FileEntry(std::string u, std::string t, std::string e = std::string())
        : url(std::move(u))
        , targetDir(std::move(t))
        , extra(std::move(e))
    {
    }
    std::string url;
    std::string targetDir;
    // More "key=value" lines of the section.
    std::string extra;
};

// A control file announcing an unconditional update with these entries; more goes before [files].
std::string ControlWithFiles(const std::vector<FileEntry>& files, const std::string& more = "");

// An entry's "newsize" line for the file at path, as it is now.
std::string sizeOf(const std::string& path);

// Fetches the control file, reads its entries and installs them; the result of GetFileUpdates
// (or 100 + the failing step's result).
int InstallAll(TNetUpdate& update);

// A shell script at path, made executable.
void writeScript(const std::string& path, const std::string& body);

// Every regular file below a folder with its content, by relative path.
std::map<std::string, std::string> tree(const std::string& root);

} // namespace nutest
