/*
 * Builds control files, runs an update from fetch to install and replaces the dialogs, shell and
 * current folder that the engine meets on the way. The screen and folder objects change
 * process-wide state in their constructors and undo it in their destructors, so they must outlive
 * the update they serve. What the engine asks or opens lands in one event list.
 */
#include "NuInstallSupport.h"

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace nutest {

bool ScriptedDialogs::AskYesNo(const std::string& text)
{
    events.push_back("query:" + text);
    // The question is recorded first, so it shows up even when the script has run out and the
    // default answers.
    if (answers.empty())
        return defaultAnswer;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

ScriptedScreen::ScriptedScreen()
    : FDialogs(std::make_shared<ScriptedDialogs>())
{
    SetNUDialogs(FDialogs);
    // The handler keeps a plain pointer; it stays valid because the destructor puts the old
    // handler back before FDialogs is released.
    auto* dialogs = FDialogs.get();
    FOldShell = plat::SetShellOpenHandler([dialogs](const std::string& target) {
        dialogs->events.push_back("open:" + target);
        return true;
    });
}

ScriptedScreen::~ScriptedScreen()
{
    plat::SetShellOpenHandler(FOldShell);
    SetNUDialogs(nullptr);
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& folder)
    : FOld(std::filesystem::current_path().string())
{
    std::filesystem::current_path(folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder()
{
    // The error code keeps a vanished folder from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::current_path(FOld, ec);
}

std::string ControlWithFiles(const std::vector<FileEntry>& files, const std::string& more)
{
    std::string text
        = "[update]\nunconditional=1\n" + more + "\n[files]\ncount=" + std::to_string(files.size()) + "\n";
    for (size_t i = 0; i < files.size(); ++i) {
        // Sections count from 1, so two entries give [file1] and [file2] under count=2.
        text += "[file" + std::to_string(i + 1) + "]\nurl=" + files[i].url + "\n";
        if (!files[i].targetDir.empty())
            text += "targetdir=" + files[i].targetDir + "\n";
        text += files[i].extra;
        if (!files[i].extra.empty() && files[i].extra.back() != '\n')
            text += "\n";
    }
    return text;
}

std::string sizeOf(const std::string& path)
{
    return "newsize=" + std::to_string(std::filesystem::file_size(path)) + "\n";
}

// A fetch result of 5 comes back as 105, and plain 100 means that no entries were read.
int InstallAll(TNetUpdate& update)
{
    if (const int got = update.GetControlFile(); got != 0)
        return 100 + got;
    if (update.GetFileDetails() <= 0)
        return 100;
    return update.GetFileUpdates();
}

void writeScript(const std::string& path, const std::string& body)
{
    testenv::writeFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

std::map<std::string, std::string> tree(const std::string& root)
{
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(root))
        return files;
    // is_regular_file follows links, so links to files need the second test to be left out.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && !entry.is_symlink())
            files[std::filesystem::relative(entry.path(), root).string()]
                = testenv::readFile(entry.path().string());
    return files;
}

} // namespace nutest
