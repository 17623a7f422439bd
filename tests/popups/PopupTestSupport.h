#pragma once

#include "platform/core/Color.h"
#include "platform/win/WinTypes.h"

#include <QImage>
#include <QString>
#include <QWidget>

namespace velmora::testing {

// The colour value of one pixel of an RGB32 image.
ColorValue colorAt(const QImage& image, int x, int y);
// True when any pixel of the rectangle has the colour.
bool rectHasColor(const QImage& image, const RECT& rect, ColorValue color);
// The same text drawn by the drawing layer on a plain background in the given font, so that a
// label can be compared pixel for pixel with what a control drew.
QImage renderedLabel(QSize size, ColorValue back, const RECT& rect, const QString& text, const QString& face,
                     double points, ColorValue color, UINT format);
bool sameRect(const QImage& a, const QImage& b, const RECT& rect);

// A shown top-level window with a focused line edit, as the composer is while a picker opens.
class OwnerWindow : public QWidget {
public:
    OwnerWindow();
    QWidget* field() const { return m_field; }

private:
    QWidget* m_field;
};

} // namespace velmora::testing
