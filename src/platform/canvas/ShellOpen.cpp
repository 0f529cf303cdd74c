/*
 * Opens a target through the desktop, unless a handler is installed, which then takes the call and
 * decides the result.
 */
#include "platform/canvas/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace plat {

namespace {

TShellOpenHandler& Handler()
{
    static TShellOpenHandler handler;
    return handler;
}

} // namespace

bool ShellExecuteOpen(const std::string& target)
{
    if (Handler())
        return Handler()(target);
    const QUrl url = QUrl::fromUserInput(QString::fromStdString(target));
    return url.isValid() && QDesktopServices::openUrl(url);
}

TShellOpenHandler SetShellOpenHandler(TShellOpenHandler handler)
{
    // The former handler is handed back so that a caller can restore it later.
    return std::exchange(Handler(), std::move(handler));
}

} // namespace plat
