/*
 * Keeps the process-wide dialogs behind a mutex and asks OK/Cancel questions through them.
 */
#include "zip/ZVDialogs.h"

#include <mutex>

namespace {
std::mutex gDialogsLock;
std::shared_ptr<IZVDialogs> gDialogs;
} // namespace

std::shared_ptr<IZVDialogs> ZVDialogs()
{
    std::lock_guard<std::mutex> g(gDialogsLock);
    return gDialogs;
}

void SetZVDialogs(std::shared_ptr<IZVDialogs> dialogs)
{
    std::lock_guard<std::mutex> g(gDialogsLock);
    gDialogs = std::move(dialogs);
}

bool ConfirmOk(const std::string& Msg)
{
    // This reference keeps the dialogs alive while the box is open, even if SetZVDialogs replaces
    // them meanwhile; the lock is already released.
    auto dialogs = ZVDialogs();
    return dialogs
        && dialogs->MessageDlg(Msg, { TZVModalResult::mrOk, TZVModalResult::mrCancel })
        == TZVModalResult::mrOk;
}
