/*
 * Reads pixels back from painted images and draws reference text for tests to compare them with.
 * Colour checks go through colorAt, while sameRect compares the raw pixels of two images.
 * Rectangles are half open: right and bottom lie just outside, so an empty one has no colour and
 * always counts as the same.
 */
#include "tests/popups/PopupTestSupport.h"

#include "popups/PersistentImage.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace velmora::testing {

ColorValue colorAt(const QImage& image, int x, int y)
{
    return fromQColor(image.pixelColor(x, y));
}

bool rectHasColor(const QImage& image, const RECT& rect, ColorValue color)
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (colorAt(image, x, y) == color)
                return true;
        }
    }
    return false;
}

QImage renderedLabel(QSize size, ColorValue back, const RECT& rect, const QString& text, const QString& face,
                     double points, ColorValue color, UINT format)
{
    PersistentImage canvas;
    canvas.resize(size.width(), size.height());
    canvas.surface().Rectangle(0, 0, size.width(), size.height(), back, {}, back);
    canvas.setFontName(face);
    canvas.setFontSize(points);
    RECT place = rect;
    canvas.surface().ForeColor(color);
    canvas.surface().DrawText(text, place.left, place.top, place.right, place.bottom, format);
    // The canvas ends with this function, so the caller gets a copy that owns its pixels.
    return canvas.image().copy();
}

bool sameRect(const QImage& a, const QImage& b, const RECT& rect)
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

OwnerWindow::OwnerWindow()
    : m_field(new QLineEdit(this))
{
    setGeometry(100, 80, 600, 400);
    m_field->setGeometry(10, 10, 200, 24);
    show();
    activateWindow();
    m_field->setFocus();
    // Keyboard focus takes effect only in the active window. A timeout just warns, and the
    // constructor still completes.
    if (!QTest::qWaitForWindowActive(this))
        qWarning("the owner window did not become active");
}

} // namespace velmora::testing
