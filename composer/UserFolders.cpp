#include "composer/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace velmora {

QString userStateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/velmora");
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velmora");
}

QString sentFolder()
{
    return userDataFolder() + QStringLiteral("/Enviados");
}

QString draftsFolder()
{
    return userDataFolder() + QStringLiteral("/Borradores");
}

namespace {

QString privateStateFolder(const QString& name)
{
    const QString folder = userStateFolder() + QLatin1Char('/') + name;
    if (QDir().mkpath(folder)) {
        QFile::setPermissions(userStateFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

} // namespace

QString openedMessagesFolder()
{
    return privateStateFolder(QStringLiteral("abiertos"));
}

QString fetchedPicturesFolder()
{
    return privateStateFolder(QStringLiteral("imagenes"));
}

} // namespace velmora
