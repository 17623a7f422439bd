#include "platform/gdi/DesignFonts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QList>
#include <QtEndian>

#include <fontconfig/fontconfig.h>

namespace velmora::gdi {

namespace {

const QString kFolder = QStringLiteral("/usr/share/wine/fonts");

struct DesignFace {
    const char* family;
    const char* file;
    bool strikes; // a face of bitmaps only, offered one size at a time
};

// Regular and bold Tahoma; MS Sans Serif has one weight.
constexpr DesignFace kFaces[] = {
    {"Tahoma", "tahoma.ttf", false},
    {"Tahoma", "tahomabd.ttf", false},
    {"MS Sans Serif", "ms_sans_serif.ttf", true},
};

quint16 read16(const QByteArray& data, qsizetype at) { return qFromBigEndian<quint16>(data.constData() + at); }
quint32 read32(const QByteArray& data, qsizetype at) { return qFromBigEndian<quint32>(data.constData() + at); }

// The start of a table of a TrueType font, 0 when it has none.
qsizetype tableOffset(const QByteArray& data, const char* tag)
{
    if (data.size() < 12)
        return 0;
    const int count = read16(data, 4);
    for (int i = 0; i < count && 12 + 16 * (i + 1) <= data.size(); ++i) {
        const qsizetype record = 12 + 16 * i;
        if (data.mid(record, 4) == QByteArray(tag, 4))
            return read32(data, record + 8);
    }
    return 0;
}

// A face of bitmaps, as each of its sizes: the font with that size's strike first and every
// strike's size given as its ascent. The font list keeps only the first size of a file, and the
// sizes of these faces are their cell heights where Windows, which asks for a character height
// (the cell less the leading), finds the strike whose ascent it is: MS Sans Serif 8 points is the
// strike 13 pixels high, 11 of them above the baseline.
QList<QByteArray> strikesOf(const QByteArray& font)
{
    constexpr qsizetype kSizeRecord = 48;
    constexpr qsizetype kAscent = 16; // the horizontal line metrics' ascender
    constexpr qsizetype kPpem = 44;   // ppemX, ppemY
    const qsizetype table = tableOffset(font, "EBLC");
    if (table == 0 || table + 8 > font.size())
        return {font};
    const qsizetype count = read32(font, table + 4);
    const qsizetype first = table + 8;
    if (first + count * kSizeRecord > font.size())
        return {font};
    QByteArray sized = font;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype record = first + i * kSizeRecord;
        sized[record + kPpem] = sized[record + kAscent];
        sized[record + kPpem + 1] = sized[record + kAscent];
    }
    QList<QByteArray> strikes;
    for (qsizetype i = 0; i < count; ++i) {
        QByteArray strike = sized;
        const qsizetype chosen = first + i * kSizeRecord;
        strike.replace(first, kSizeRecord, sized.mid(chosen, kSizeRecord));
        strike.replace(chosen, kSizeRecord, sized.mid(first, kSizeRecord));
        strikes.append(strike);
    }
    return strikes;
}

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
        if (!face.strikes) {
            QFontDatabase::addApplicationFont(path);
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& strike : strikesOf(file.readAll()))
            QFontDatabase::addApplicationFontFromData(strike);
    }
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kRendering), FcTrue);
    // A new form's font, and so its labels' and its toolbars' captions.
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

} // namespace velmora::gdi
