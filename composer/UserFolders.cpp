/*
 * Builds the paths of the per-user folders under a state base and a data base. The state and mail
 * folder functions only compose a path, while those for opened messages and fetched pictures also
 * create the folder, and callers must check them for an empty result.
 */
#include "composer/UserFolders.h"

#include "platform/profile/PrivateFileReplacement.h"

#include <QDir>
#include <QStandardPaths>

namespace velmora {

QString userStateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset, empty or relative value falls back to the home folder.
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
    // The parent is made private before the folder inside it; a true result from makePrivateFolder
    // means failure.
    const QString folder = userStateFolder() + QLatin1Char('/') + name;
    // Checked, not set by path: a mode set through a planted link would open another folder.
    if (makePrivateFolder(userStateFolder()) || makePrivateFolder(folder))
        return QString();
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
