/*
 * Works out the state folder's path from the environment on each call. The private variant also
 * makes the folder and sets its permissions, so a folder that already existed with wider ones is
 * narrowed before its path is handed out.
 */
#include "platform/core/StateFolder.h"

#include <QDir>
#include <QFile>

namespace velmora {

QString stateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is passed over like an unset or empty one; otherwise the folder would
    // depend on the current directory.
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/velmora");
}

QString privateStateFolder()
{
    const QString folder = stateFolder();
    // mkpath also succeeds when the folder is already there, so the permissions are set again on
    // every call. If either step fails the caller gets no path, rather than one that others might
    // read.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return folder;
}

} // namespace velmora
