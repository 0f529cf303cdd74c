/*
 * Holds back a form's close while a worker runs, checking the worker before and after a modal box.
 * The flags in the query are references, so the changes made here reach the caller's own
 * variables.
 */
#include "firmware/WaitOnCloseQuery.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

std::string FirmwareBoxCaption()
{
    return plat::Application && !plat::Application->Title.empty() ? plat::Application->Title : "tessaly";
}

void AskToWaitOnClose(const TWaitOnCloseQuery& query, const std::string& BoxText, bool& CanClose)
{
    if (!CanClose || query.ThreadEnded())
        return;
    query.WaitOnClose = true;
    if (query.OnWaitThreadEnd)
        query.OnWaitThreadEnd();
    query.MasterForm.SetEnabled(false);
    query.MasterForm.SetAlphaBlend(true);
    query.MasterForm.SetAlphaBlendValue(230);
    {
        // Covers just the box: the flag is back before the second check.
        const plat::TScopedRestore<bool> inQuery(query.InCloseQuery, true);
        plat::MessageBox(BoxText, FirmwareBoxCaption(), plat::MB_OK);
    }
    // The worker may have ended while the box was open; its close request found this query running.
    if (query.ThreadEnded()) {
        // CanClose is still true here, so the close goes ahead.
        query.WaitOnClose = false;
        query.MasterForm.SetEnabled(true);
        return;
    }
    CanClose = false;
}
