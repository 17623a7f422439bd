#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QImage>
#include <QString>
#include <memory>

namespace velmora {

// Hundredths of a millimetre <-> pixels at the screen's horizontal twips per pixel, halves to
// even (the same ratio serves widths and heights).
int himetricToPixels(double himetric);
int pixelsToHimetric(int pixels);

// A picture that owns one drawing handle and frees it when it goes: a bitmap (with an optional
// palette), an icon, or a vector picture (an SVG document, standing where a metafile would).
// Width and height are in hundredths of a millimetre. Pictures are shared; "no picture" is a
// null pointer.
class PictureObject {
public:
    enum Type : int { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhancedMetafile = 4 };

    // Each takes the handle over; a null or unknown handle gives no picture.
    static std::shared_ptr<PictureObject> fromBitmap(gdi::HBITMAP bitmap, gdi::HPALETTE palette = {});
    static std::shared_ptr<PictureObject> fromIcon(gdi::HICON icon);
    static std::shared_ptr<PictureObject> fromVectorPicture(gdi::HENHMETAFILE picture);
    // A bitmap picture of the image (alpha dropped).
    static std::shared_ptr<PictureObject> fromImage(const QImage& image);
    // A picture file: an icon file (.ico) gives an icon, an SVG file a vector picture, any other
    // image file a bitmap; no picture when the file cannot be read.
    static std::shared_ptr<PictureObject> load(const QString& path);

    ~PictureObject();
    PictureObject(const PictureObject&) = delete;
    PictureObject& operator=(const PictureObject&) = delete;

    gdi::HGDIOBJ handle() const { return m_handle; }
    Type type() const { return m_type; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    gdi::HPALETTE palette() const { return m_palette; }

private:
    PictureObject(Type type, gdi::HGDIOBJ handle, int width, int height, gdi::HPALETTE palette);

    Type m_type;
    gdi::HGDIOBJ m_handle;
    int m_width;
    int m_height;
    gdi::HPALETTE m_palette;
};

} // namespace velmora
