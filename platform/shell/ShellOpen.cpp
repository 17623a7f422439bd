/*
 * Checks that the file exists, then passes its absolute path as a file URL to the desktop.
 */
#include "platform/shell/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace velmora {

bool openWithDefaultProgram(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace velmora
