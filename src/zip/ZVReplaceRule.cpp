/*
 * Turns the overwrite mode into one yes or no; equal times replace under neither omIfNewer nor
 * omIfOlder, and a mode outside the enumeration answers false.
 */
#include "zip/ZVReplaceRule.h"

bool IncomingReplaces(TZVOverwriteMode Mode, uint32_t Incoming, std::optional<uint32_t> Existing,
    const std::function<bool()>& Confirm)
{
    switch (Mode) {
    case TZVOverwriteMode::omPrompt:
        return Confirm();
    case TZVOverwriteMode::omAlways:
        return true;
    case TZVOverwriteMode::omNever:
        return false;
    case TZVOverwriteMode::omIfNewer:
        return !Existing || Incoming > *Existing;
    case TZVOverwriteMode::omIfOlder:
        return Existing && Incoming < *Existing;
    }
    return false;
}
