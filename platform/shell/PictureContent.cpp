#include "platform/shell/PictureContent.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QUrl>

namespace velmora {

bool holdsPicture(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && holdsPicture(file);
}

bool holdsPicture(QIODevice& device)
{
    static const QByteArrayList shown = {"gif", "jpeg", "png", "bmp", "webp"};
    return shown.contains(QImageReader::imageFormat(&device));
}

bool holdsPicture(const QByteArray& firstBytes)
{
    QBuffer buffer;
    buffer.setData(firstBytes);
    return buffer.open(QIODevice::ReadOnly) && holdsPicture(buffer);
}

QString localFileOf(const QString& location)
{
    const QUrl url(location);
    // A one-letter scheme is a drive letter, not a scheme.
    return url.scheme().size() > 1 && url.isLocalFile() ? url.toLocalFile() : location;
}

} // namespace velmora
