/*
 * Turns what the drawing modules produce into a list of relative paths and file contents, all in
 * memory, and separately puts such a list on disk. Nothing touches the disk until writeFiles gets
 * the list, so a caller can also use the bytes by themselves. The menu control store comes from
 * its own function and is written only when a caller passes it on.
 */
#include "tools/resgen/ResourceSet.h"

#include "tools/resgen/BlankTemplate.h"
#include "tools/resgen/BmpFile.h"
#include "tools/resgen/Emoticons.h"
#include "tools/resgen/MenuControlStore.h"
#include "tools/resgen/SkinBitmap.h"
#include "tools/resgen/StatusStrip.h"
#include "tools/resgen/ToolbarIcons.h"
#include "tools/resgen/WheelFrames.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace velmora::resgen {

namespace {

// The buffer writes straight into the byte array, which therefore has to be declared first and
// outlive it.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QList<GeneratedFile> generateResources()
{
    QList<GeneratedFile> files;
    files.append({QStringLiteral("html/HTML_0"), blankTemplate(), false});
    files.append({QStringLiteral("bitmaps/BITMAP_0.bmp"), bmp24File(skinBitmap(Skin::Blue)), false});
    files.append({QStringLiteral("bitmaps/BITMAP_1.bmp"), bmp24File(skinBitmap(Skin::Grey)), false});
    files.append({QStringLiteral("pictures/status_strip.png"), pngBytes(statusStripPicture()), true});
    // Frames count from 1 and are padded to two digits, so frame 3 becomes wheel_03.png.
    for (int n = 1; n <= kWheelFrameCount; ++n)
        files.append({QStringLiteral("pictures/wheel_%1.png").arg(n, 2, 10, QLatin1Char('0')),
                      pngBytes(wheelFrame(n)), true});
    for (int number = kFirstToolbarIcon; number <= kLastToolbarIcon; ++number)
        files.append({QStringLiteral("icons/%1.png").arg(number), pngBytes(toolbarIcon(number)), true});
    files.append({QStringLiteral("icons/velmora.png"), pngBytes(applicationIconPicture()), true});
    for (const Emoticon& emoticon : emoticons())
        files.append({QStringLiteral("Smyles/") + emoticon.fileName, pngBytes(emoticon.picture), true});
    return files;
}

GeneratedFile firstMenuStore()
{
    return {QStringLiteral("properties/ctxHookMenu1.props"), menuControlStore(), false};
}

bool writeFiles(const QString& resourcesFolder, const QList<GeneratedFile>& files, QString* error)
{
    const QDir root(resourcesFolder);
    for (const GeneratedFile& file : files) {
        const QString path = root.filePath(file.path);
        QDir().mkpath(QFileInfo(path).path());
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failure leaves the old file whole. Files written earlier in the loop stay written.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() || !out.commit()) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
            return false;
        }
    }
    return true;
}

} // namespace velmora::resgen
