/*
 * Reads the embedded pictures, templates and control properties by building a resource path from a
 * name or number. Property stores have a second source: propertyStoreResource looks in one shared
 * folder setting, and only while that setting names the embedded stores does it try the user's own
 * file first. A changed folder therefore affects the reads that come after it, not the bytes
 * already handed out.
 */
#include "platform/core/Resources.h"

#include <QFile>
#include <QStandardPaths>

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
    // The number is padded to two digits: 1 reads wheel_01.png and 12 reads wheel_12.png. A
    // missing frame still takes its place as a null image, so the list has 12 entries whatever
    // happens.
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

const QString kEmbeddedStores = QStringLiteral(":/properties");

// The one setting shared by the setter and the reader. It is built on the first call from
// kEmbeddedStores, so it must not be asked for while globals of other files are still being
// initialised.
QString& propertyStoreFolder()
{
    static QString folder = kEmbeddedStores;
    return folder;
}

} // namespace

void setPropertyStoreFolder(const QString& folder)
{
    propertyStoreFolder() = folder.isEmpty() ? kEmbeddedStores : folder;
}

QByteArray propertyStoreResource(const QString& control)
{
    // A folder that was set explicitly is read alone, so the user's own copy cannot change what it
    // gives. The test compares paths: setting ":/properties" by name counts as the embedded stores
    // too.
    if (propertyStoreFolder() == kEmbeddedStores) {
        // An edit the user made shows without building the program again.
        QFile own(userPropertyStorePath(control));
        // Being able to open the file decides, not what it holds: an empty copy gives an empty
        // array and does not fall back to the embedded store.
        if (own.open(QIODevice::ReadOnly))
            return own.readAll();
    }
    // Both values go in with one arg() call, so a percent sign in the folder's path is not taken
    // for a place marker.
    QFile file(QStringLiteral("%1/%2.props").arg(propertyStoreFolder(), control));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString userPropertyStorePath(const QString& control)
{
    return QStringLiteral("%1/velmora/%2.props")
        .arg(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), control);
}

QByteArray embeddedPropertyStore(const QString& control)
{
    QFile file(QStringLiteral("%1/%2.props").arg(kEmbeddedStores, control));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace velmora
