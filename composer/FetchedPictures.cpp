#include "composer/FetchedPictures.h"

#include "composer/UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace velmora {

namespace {

constexpr int kLongestName = 60;

// The picture's own name where its address has one, so that the part it becomes is named as
// the reader would expect.
QString fileNameFor(const QUrl& url)
{
    const QString name = url.fileName().left(kLongestName);
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ? QStringLiteral("imagen") : name;
}

// What a send that never ended (the program was killed, the machine went down) left behind;
// no send lasts a day, so another window's folder is never taken.
void removeLeftovers(const QString& folder)
{
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& left : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (left.lastModified() < dayAgo)
            QDir(left.filePath()).removeRecursively();
    }
}

} // namespace

FetchedPictures::FetchedPictures(const QList<PictureDownload::Result>& results)
{
    const QString folder = fetchedPicturesFolder();
    if (!folder.isEmpty()) {
        removeLeftovers(folder);
        // A folder of its own: two windows may be sending at once.
        m_folder = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/XXXXXX"));
    }
    for (int i = 0; i < results.size(); ++i) {
        const PictureDownload::Result& result = results[i];
        QString failure = result.failure;
        if (failure.isEmpty()) {
            failure = keep(i, result);
            if (failure.isEmpty())
                continue;
        }
        m_failures.append(QStringLiteral("• %1: %2").arg(result.url.toDisplayString(), failure));
    }
}

FetchedPictures::~FetchedPictures() = default;

QString FetchedPictures::keep(int index, const PictureDownload::Result& result)
{
    const QString couldNotKeep = QStringLiteral("no se pudo guardar para incluirla");
    if (!m_folder || !m_folder->isValid())
        return couldNotKeep;
    // One folder each, so that two pictures of the same name keep it.
    const QString folder = m_folder->filePath(QString::number(index));
    if (!QDir().mkdir(folder))
        return couldNotKeep;
    QFile file(folder + QLatin1Char('/') + fileNameFor(result.url));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || file.write(result.bytes) != result.bytes.size() || !file.flush())
        return couldNotKeep;
    m_files.insert(result.url, file.fileName());
    return QString();
}

QString FetchedPictures::failures() const
{
    if (m_failures.isEmpty())
        return QString();
    const QString heading = m_failures.size() == 1
        ? QStringLiteral("Esta imagen no se pudo traer y el mensaje la lleva como enlace:")
        : QStringLiteral("Estas imágenes no se pudieron traer y el mensaje las lleva como enlaces:");
    return heading + QStringLiteral("\n\n") + m_failures.join(QLatin1Char('\n'));
}

} // namespace velmora
