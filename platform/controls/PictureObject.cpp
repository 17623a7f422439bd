/*
 * Wraps a bitmap, icon or vector picture in a shared object that knows its size in hundredths of a
 * millimetre and owns the handle. Files and images are first turned into a handle, which is then
 * measured and passed to the constructor; from there the destructor releases it according to its
 * type.
 */
#include "platform/controls/PictureObject.h"

#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/VectorPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace velmora {

namespace {
// 2540 hundredths of a millimetre make an inch of 1440 twips.
constexpr double kTwipsPerHimetric = 1440.0 / 2540.0;
} // namespace

int himetricToPixels(double himetric)
{
    // With 15 twips to the pixel, 2540 becomes 1440 twips and so 96 pixels.
    return roundHalfEven(himetric * kTwipsPerHimetric / twipsPerPixel());
}

int pixelsToHimetric(int pixels)
{
    // Rounding loses little: at 15 twips to the pixel, 10 pixels give 265, which converts back to
    // 10.
    return roundHalfEven(pixels * twipsPerPixel() / kTwipsPerHimetric);
}

PictureObject::PictureObject(Type type, gdi::HGDIOBJ handle, int width, int height, gdi::HPALETTE palette)
    : m_type(type), m_handle(handle), m_width(width), m_height(height), m_palette(palette)
{
}

PictureObject::~PictureObject()
{
    // Each kind of handle has its own release call, so m_type must match what m_handle really is.
    switch (m_type) {
    case Bitmap: gdi::DeleteObject(m_handle); break;
    case Icon: gdi::DestroyIcon(gdi::HICON(m_handle)); break;
    case Metafile:
    case EnhancedMetafile: gdi::DeleteEnhMetaFile(gdi::HENHMETAFILE(m_handle)); break;
    case None: break;
    }
    if (m_palette)
        gdi::DeleteObject(m_palette);
}

std::shared_ptr<PictureObject> PictureObject::fromBitmap(gdi::HBITMAP bitmap, gdi::HPALETTE palette)
{
    // On failure the bitmap and palette are not taken over and not deleted here.
    gdi::BITMAP info;
    if (!gdi::GetObjectA(bitmap, info))
        return nullptr;
    return std::shared_ptr<PictureObject>(new PictureObject(Bitmap, bitmap, pixelsToHimetric(info.bmWidth),
                                                            pixelsToHimetric(info.bmHeight), palette));
}

std::shared_ptr<PictureObject> PictureObject::fromIcon(gdi::HICON icon)
{
    gdi::ICONINFO info;
    if (!gdi::GetIconInfo(icon, info))
        return nullptr;
    gdi::BITMAP colour;
    gdi::GetObjectA(info.hbmColor, colour);
    // GetIconInfo() hands out new bitmaps that the caller must delete. The colour bitmap is needed
    // for the size, so it is read first.
    gdi::DeleteObject(info.hbmColor);
    gdi::DeleteObject(info.hbmMask);
    return std::shared_ptr<PictureObject>(
        new PictureObject(Icon, icon, pixelsToHimetric(colour.bmWidth), pixelsToHimetric(colour.bmHeight), {}));
}

std::shared_ptr<PictureObject> PictureObject::fromVectorPicture(gdi::HENHMETAFILE picture)
{
    const QSizeF size = gdi::vectorPictureSize(picture);
    // Takes over the picture even on failure, since load() keeps no handle to delete. The
    // conversion below is independent of twipsPerPixel(): a width of 48 always gives 1270.
    if (size.isEmpty()) {
        gdi::DeleteEnhMetaFile(picture);
        return nullptr;
    }
    // The natural size is in CSS pixels, 96 to the inch.
    return std::shared_ptr<PictureObject>(new PictureObject(EnhancedMetafile, picture, roundHalfEven(size.width() * 2540 / 96),
                                                            roundHalfEven(size.height() * 2540 / 96), {}));
}

std::shared_ptr<PictureObject> PictureObject::fromImage(const QImage& image)
{
    return fromBitmap(gdi::createBitmapFromImage(image));
}

std::shared_ptr<PictureObject> PictureObject::load(const QString& path)
{
    // Only svg is chosen by file name, in upper or lower case; other files go by the format the
    // image reader reports.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        return fromVectorPicture(gdi::createVectorPicture(file.readAll()));
    }
    QImageReader reader(path);
    // The format is known before reading; the reader forgets it afterwards.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    if (format == "ico")
        return fromIcon(gdi::createIconFromImage(image));
    return fromImage(image);
}

} // namespace velmora
