/*
 * Reads both ribbon flags before asking whether anything was refused, so one bad value yields just
 * the error and not a half-filled record.
 */
#include "ui/ribbon/pager/RibbonStateRecord.h"

TRibbonStateParse ParseRibbonState(const TSavedEntries& Entries, const std::string& Section)
{
    TSavedValues values(Entries, Section);
    TRibbonStateRecord state;
    if (const std::optional<int> v = values.Integer("Minimized", 0, 1))
        state.Minimized = *v != 0;
    if (const std::optional<int> v = values.Integer("ShowQATBelow", 0, 1))
        state.ShowQATBelow = *v != 0;
    if (values.Refused())
        return { std::nullopt, values.Error() };
    return { state, {} };
}
