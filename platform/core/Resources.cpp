/*
 * Loads pictures, templates and form data by building a Qt resource path from a name or number. No
 * result is kept, so each call loads again. Only the property store's folder can change, through
 * one static string that its setter writes and propertyStoreResource() reads.
 */
#include "platform/core/Resources.h"

#include <QFile>

namespace velmora {

QImage iconResource(int number)
{
    return QImage(QStringLiteral(":/icons/%1.png").arg(number));
}

QImage bitmapResource(const QString& name)
{
    return QImage(QStringLiteral(":/bitmaps/%1.bmp").arg(name));
}

QByteArray htmlResource(const QString& name)
{
    QFile file(QStringLiteral(":/html/%1").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage statusStripPicture()
{
    return QImage(QStringLiteral(":/pictures/status_strip.png"));
}

QVector<QImage> wheelFrames()
{
    QVector<QImage> frames;
    // Numbers are padded to two digits, wheel_01.png to wheel_12.png. A frame that fails to load
    // stays in the list as a null image, so positions never shift.
    for (int n = 1; n <= 12; ++n)
        frames.append(QImage(QStringLiteral(":/pictures/wheel_%1.png").arg(n, 2, 10, QLatin1Char('0'))));
    return frames;
}

QImage applicationIcon()
{
    return QImage(QStringLiteral(":/icons/velmora.png"));
}

QByteArray formMenusResource(const QString& form)
{
    QFile file(QStringLiteral(":/forms/%1.menus").arg(form));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

QString& propertyStoreFolder()
{
    static QString folder = QStringLiteral(":/properties");
    return folder;
}

} // namespace

void setPropertyStoreFolder(const QString& folder)
{
    propertyStoreFolder() = folder.isEmpty() ? QStringLiteral(":/properties") : folder;
}

QByteArray propertyStoreResource(const QString& control)
{
    QFile file(QStringLiteral("%1/%2.props").arg(propertyStoreFolder(), control));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace velmora
