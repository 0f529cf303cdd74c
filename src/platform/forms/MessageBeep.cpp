/*
 * Plays the system beep, or hands the sound's kind to one process-wide handler when one is set.
 */
#include "platform/forms/MessageBeep.h"

#include <QApplication>

namespace plat {

namespace {
TMessageBeepHandler& Handler()
{
    static TMessageBeepHandler handler;
    return handler;
}
} // namespace

void MessageBeep(UINT Type)
{
    // Called through a copy, so a handler may replace itself while it runs.
    if (const TMessageBeepHandler handler = Handler())
        handler(Type);
    else if (qApp)
        QApplication::beep(); // one sound for every kind
}

TMessageBeepHandler SetMessageBeepHandler(TMessageBeepHandler Handler_)
{
    TMessageBeepHandler old = std::move(Handler());
    Handler() = std::move(Handler_);
    return old;
}

} // namespace plat
