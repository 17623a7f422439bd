#include "platform/gdi/DesignFonts.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace velmora::gdi {

namespace {

const QString kFolder = QStringLiteral("/usr/share/wine/fonts");

struct DesignFace {
    const char* family;
    const char* file;
};

// Regular and bold Tahoma; MS Sans Serif has one weight, drawn bold by the font engine.
constexpr DesignFace kFaces[] = {
    {"Tahoma", "tahoma.ttf"},
    {"Tahoma", "tahomabd.ttf"},
    {"MS Sans Serif", "ms_sans_serif.ttf"},
};

} // namespace

void registerDesignFonts()
{
    // Known before this call: a face of the same name installed on the system wins.
    const QStringList known = QFontDatabase::families();
    for (const DesignFace& face : kFaces) {
        const QString family = QString::fromLatin1(face.family);
        const QString path = kFolder + '/' + QString::fromLatin1(face.file);
        if (known.contains(family, Qt::CaseInsensitive) || !QFileInfo::exists(path))
            continue;
        QFontDatabase::addApplicationFont(path);
    }
}

} // namespace velmora::gdi
