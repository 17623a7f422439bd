/*
 * Sends error text to syslog as UTF-8, opening the log once, on the first call.
 */
#include "toolbar_skin/EventLog.h"

#include <QString>
#include <syslog.h>

namespace velmora {

void writeErrorEvent(const QString& text)
{
    static const bool opened = [] {
        openlog("velmora", LOG_PID, LOG_USER);
        return true;
    }();
    Q_UNUSED(opened);
    syslog(LOG_ERR, "%s", text.toUtf8().constData());
}

} // namespace velmora
