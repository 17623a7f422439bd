/*
 * Fills an image list with the pictures of a folder, keyed by full path, and turns such a path
 * into the text that represents the picture.
 */
#include "composer/Emoticons.h"

#include "platform/controls/ImageList.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <utility>

namespace velmora {

void loadEmoticons(ImageList& list, const QString& folder)
{
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        const QImage picture(file.absoluteFilePath());
        // A file that cannot be decoded gives a null image, so no check of extensions is needed.
        if (!picture.isNull())
            list.add(file.absoluteFilePath(), picture);
    }
}

QString emoticonText(const QString& path)
{
    static const std::pair<const char*, const char*> faces[] = {
        {"beso", ":-*"},     {"carcajada", "XD"}, {"confuso", ":-S"}, {"enamorado", "<3"}, {"enfado", ">:-("},
        {"gafas", "8-)"},    {"guino", ";-)"},    {"lengua", ":-P"},  {"llanto", ":'("},   {"risa", ":-D"},
        {"serio", ":-|"},    {"sonrisa", ":-)"},  {"sorpresa", ":-O"}, {"triste", ":-("},
    };
    // Only the last suffix is dropped, and the whole stem must match: "Sonrisa.PNG" gives ":-)",
    // while "sonrisa.2.png" gives "(sonrisa.2)".
    const QString name = QFileInfo(path).completeBaseName();
    for (const auto& [stem, face] : faces) {
        if (name.compare(QLatin1String(stem), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(face);
    }
    return u'(' + name + u')';
}

} // namespace velmora
