#include "platform/gdi/DesignFonts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

namespace velmora::gdi {

namespace {

const QString kFolder = QStringLiteral("/usr/share/wine/fonts");

struct DesignFace {
    const char* family;
    const char* file;
};

// Regular and bold Tahoma; MS Sans Serif has one weight.
constexpr DesignFace kFaces[] = {
    {"Tahoma", "tahoma.ttf"},
    {"Tahoma", "tahomabd.ttf"},
    {"MS Sans Serif", "ms_sans_serif.ttf"},
};

// How the screens of the time drew the design faces: Tahoma without smoothing up to 16 pixels
// (as its own table of sizes asks; from its bitmaps where the face has them, else from its
// hinted outlines), MS Sans Serif, a face of bitmaps, never smoothed; both with their widths
// in whole pixels, as the hinted glyphs give them, so that letters keep their spacing.
constexpr char kRendering[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family"><string>Tahoma</string></test>
    <test name="pixelsize" compare="less_eq"><double>16.5</double></test>
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
  </match>
  <match target="font">
    <test name="family"><string>MS Sans Serif</string></test>
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
  </match>
</fontconfig>
)";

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
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kRendering), FcTrue);
    // A new form's font, and so its labels' and its toolbars' captions.
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

} // namespace velmora::gdi
