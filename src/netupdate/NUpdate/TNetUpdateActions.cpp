// The control file's actions: what is shown, asked, opened and started before the files are
// fetched, and after them. Programs start only for a control file from a local folder or fetched
// over HTTPS with the certificate check on, and are given arguments only while every file of the
// update comes by such a route; web pages open only for http and https addresses.

#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NUpdate/TNuInstall.h"
#include "netupdate/NuDialogs.h"
#include "platform/canvas/ShellOpen.h"
#include "platform/classes/SysUtils.h"
#include "platform/win/Process.h"

namespace {

bool IsWebAddress(const std::string& url)
{
    const std::string upper = plat::UpperCase(url);
    return upper.rfind("HTTP://", 0) == 0 || upper.rfind("HTTPS://", 0) == 0;
}

} // namespace

bool TNetUpdate::ProgramsAllowed() const
{
    return FControlSource == TControlSource::LocalFolder || FControlSource == TControlSource::Https;
}

void TNuInstall::StartActionProgram(
    const std::string& Key, const std::string& Program, const std::string& Params)
{
    if (!U.ProgramsAllowed()) {
        U.DoStatus(kNuRefusedId, Key + " needs a control file from a local folder or HTTPS", 0, 0);
        return;
    }
    // Judged and started as the one file the process starter finds for the name.
    const std::string found = plat::FindProgram(Program);
    const std::string file = found.empty() ? Program : found;
    // A file of this update is held to the rule of a program whichever argument names it.
    if (const std::string named = UntrustedFileNamed(file, Params); !named.empty()) {
        U.DoStatus(kNuRefusedId,
            Key + " names " + named + ", which did not come from a local folder or HTTPS", 0, 0);
        return;
    }
    std::vector<std::string> params = plat::SplitCommandLine(Params);
    if (const std::string why = ActionRefusal(file, params); !why.empty()) {
        U.DoStatus(kNuRefusedId, Key + " " + why, 0, 0);
        return;
    }
    if (!plat::IsExecutableFile(file)) {
        // A document: the desktop opens it with its program.
        if (!plat::ShellExecuteOpen(file))
            U.DoStatus(976, file + " cannot be opened", 1, 0);
        return;
    }
    std::vector<std::string> args { file };
    for (std::string& arg : params)
        args.push_back(std::move(arg));
    std::string error;
    if (!plat::StartDetachedProcess(args, error))
        U.DoStatus(976, error, 1, 0);
}

int TNetUpdate::HandleActions()
{
    auto ini = OpenControlFile();
    const auto dialogs = NUDialogs();
    const std::string msg = WithLineBreaks(ini->ReadString("action", "msg", ""));
    if (!msg.empty()) {
        DoStatus(934, "", 3, 0);
        if (dialogs)
            dialogs->ShowInformation(msg);
    }
    const std::string page = ExpandMacros(ini->ReadString("action", "htmldlg", ""));
    if (!page.empty()) {
        DoStatus(935, "", 7, 0);
        if (!IsWebAddress(page))
            DoStatus(kNuRefusedId, "htmldlg takes http and https addresses only", 0, 0);
        else if (dialogs)
            dialogs->ShowHTMLDialog(page, nullptr);
    }
    const std::string before = LocalPathValue(ini->ReadString("action", "runbefore", ""));
    std::string beforeParams = ini->ReadString("action", "runbeforeparam", "");
    if (OnSetAppParamBefore)
        OnSetAppParamBefore(this, beforeParams);
    if (!before.empty())
        FInstall->StartActionProgram("runbefore", before, beforeParams);
    if (OnCustomProcess)
        OnCustomProcess(
            this, ini->ReadString("custom", "processmsg", ""), ini->ReadString("custom", "processparam", ""));
    const std::string show = ExpandMacros(ini->ReadString("action", "showURL", ""));
    if (!show.empty()) {
        DoStatus(942, "", 3, 0);
        if (!IsWebAddress(show))
            DoStatus(kNuRefusedId, "showURL takes http and https addresses only", 0, 0);
        else if (!plat::ShellExecuteOpen(show))
            DoStatus(976, show + " cannot be opened", 1, 0);
    }
    const std::string query = WithLineBreaks(ini->ReadString("action", "query", ""));
    if (!query.empty()) {
        DoStatus(936, "", 3, 0);
        if (!(dialogs && dialogs->AskYesNo(query))) {
            FAppClose = false;
            return -1;
        }
    }
    return FCancelled ? -1 : 0;
}

int TNetUpdate::UpdateActions()
{
    if (FCancelled)
        return -1;
    if (FPostUpdateInfo->Enabled) {
        bool allowPost = true;
        if (OnBeforePost)
            OnBeforePost(this, allowPost);
        if (allowPost) {
            DoPostUpdateInfo();
            bool allowResult = true;
            if (OnProcessPostResult)
                OnProcessPostResult(this, allowResult);
            if (!allowResult)
                return -1;
        }
    }
    if (FSaveUpdate)
        UpdateDatePut(FNewVersionDate);
    auto ini = OpenControlFile();
    const std::string next = ini->ReadString("action", "updateURL", "");
    if (!next.empty()) {
        DoStatus(941, "", 3, 0);
        // The stored address decides where every later control file, and so every later program,
        // comes from: only a trusted control file may move it.
        if (ProgramsAllowed())
            URLPut(next);
        else
            DoStatus(
                kNuRefusedId, "updateURL needs a control file from a local folder or HTTPS", 0, kNuRefusedId);
    }
    if (FUtility && ApplyPatch)
        ExtractPatcher();
    const std::string after = LocalPathValue(ini->ReadString("action", "runafter", ""));
    std::string afterParams = ini->ReadString("action", "runafterparam", "");
    if (OnSetAppParamAfter)
        OnSetAppParamAfter(this, afterParams);
    if (!after.empty())
        FInstall->StartActionProgram("runafter", after, afterParams);
    DoStatus(948, "", 3, 0);
    return 0;
}
