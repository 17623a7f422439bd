#pragma once

#include "drawing/cMemDC.h"
#include "platform/gdi/GdiTypes.h"

#include <QImage>
#include <QString>
#include <map>
#include <utility>

namespace velmora {

// The off-screen image that an owner-drawn window draws into and repaints itself from, with the
// drawing state such a window keeps between calls: the current font face and size. Boxes, lines
// and text are drawn through the drawing surface over the image's context.
class PersistentImage {
public:
    PersistentImage();
    ~PersistentImage();
    PersistentImage(const PersistentImage&) = delete;
    PersistentImage& operator=(const PersistentImage&) = delete;

    // Takes the window's client size; the pixels are undefined until the next full drawing.
    void resize(int width, int height);
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const QImage& image() const { return m_image; }
    gdi::HDC hdc() const { return m_dc; }
    // The image's drawing surface, in the current font.
    cMemDC& surface() { return m_surface; }

    // A face that is not installed is refused (false) and the previous face stays.
    bool setFontName(const QString& face);
    void setFontSize(double points);
    QString fontName() const { return m_face; }

    // The height DrawText gives the text in the current font (DT_CALCRECT).
    int textHeight(const QString& text);

    // Whether the font system has the face itself or a metric twin of it, rather than only
    // its general fallback.
    static bool faceInstalled(const QString& face);

private:
    void selectFont();

    QImage m_image;
    gdi::HDC m_dc;
    cMemDC m_surface;
    QString m_face;
    double m_points = 8;
    // Fonts made so far, by face and pixel height; the same few are asked for on every redraw.
    std::map<std::pair<QString, int>, gdi::HFONT> m_fonts;
};

} // namespace velmora
