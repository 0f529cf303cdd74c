/*
 * Splits the recovery's notes into log lines, then logs and returns the one sentence on the last
 * update.
 */
#include "netupdate/NUpdate/NuStartNotice.h"

#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "platform/classes/Log.h"

#include <sstream>

std::string NuStartNotice(const TNuSwapRecovery& Recovery, const std::string& LogPrefix)
{
    const auto log = [&](const std::string& line) {
        plat::LogWarning(LogPrefix + line);
        WriteLogLine(line);
    };
    std::istringstream lines(Recovery.Notes);
    // The notes of several steps are joined with newlines, so empty lines can occur and are
    // skipped.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            log(line);
    const std::string told = NuUpdateOutcome(Recovery, TNetUpdate::TakeRollBackNote());
    if (!told.empty())
        log(told);
    return told;
}
