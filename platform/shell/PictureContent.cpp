#include "platform/shell/PictureContent.h"

#include <QFile>
#include <QImageReader>
#include <QUrl>

namespace velmora {

bool holdsPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArrayList shown = {"gif", "jpeg", "png", "bmp", "webp"};
    return shown.contains(QImageReader::imageFormat(&file));
}

QString localFileOf(const QString& location)
{
    const QUrl url(location);
    // A one-letter scheme is a drive letter, not a scheme.
    return url.scheme().size() > 1 && url.isLocalFile() ? url.toLocalFile() : location;
}

} // namespace velmora
