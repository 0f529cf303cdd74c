#include "netupdate/NUpdate/NuStartNotice.h"

#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "platform/classes/Log.h"

#include <sstream>

std::string NuStartNotice(const std::string& RecoveryNotes, const std::string& LogPrefix)
{
    std::string told;
    if (!RecoveryNotes.empty()) {
        std::istringstream lines(RecoveryNotes);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) {
                plat::LogWarning(LogPrefix + line);
                WriteLogLine(line);
            }
        told = "An update was cut short; this start finished it:\n" + RecoveryNotes;
    }
    if (const std::string note = TNetUpdate::TakeRollBackNote(); !note.empty())
        told += (told.empty() ? "" : "\n")
            + std::string("The update was not installed; this is the previous version. ") + note;
    return told;
}
