/*
 * Fills an image list by decoding each file in turn; a null image marks a file to pass over, and
 * the absolute path becomes the key.
 */
#include "composer/Emoticons.h"

#include "platform/controls/ImageList.h"

#include <QDir>
#include <QImage>

namespace velmora {

void loadEmoticons(ImageList& list, const QString& folder)
{
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        const QImage picture(file.absoluteFilePath());
        if (!picture.isNull())
            list.add(file.absoluteFilePath(), picture);
    }
}

} // namespace velmora
