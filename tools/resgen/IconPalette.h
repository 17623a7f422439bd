#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace velmora::resgen {

// One small palette keeps the toolbar and menu icons consistent.
inline const QColor kInk(0x20, 0x20, 0x20);
inline const QColor kBlue(0x2B, 0x57, 0x97);
inline const QColor kLightBlue(0x9D, 0xC3, 0xE6);
inline const QColor kRed(0xD0, 0x20, 0x20);
inline const QColor kYellow(0xFF, 0xD8, 0x3A);
inline const QColor kGreen(0x3E, 0x9A, 0x3A);
inline const QColor kGrey(0x80, 0x80, 0x80);
inline const QColor kPaper(0xFF, 0xFF, 0xFF);

inline QPen pen(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

inline void strokePath(QPainter& p, const QPainterPath& path, const QColor& color, double width)
{
    p.strokePath(path, pen(color, width));
}

inline void line(QPainter& p, double x1, double y1, double x2, double y2, const QColor& color, double width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// A green arrow on row y from `from` rightwards to its tip: going out (sending, leaving).
inline void drawArrowRight(QPainter& p, double from, double tip, double y)
{
    QPainterPath arrow;
    arrow.moveTo(from, y);
    arrow.lineTo(tip, y);
    arrow.moveTo(tip - 2.5, y - 2.5);
    arrow.lineTo(tip, y);
    arrow.lineTo(tip - 2.5, y + 2.5);
    strokePath(p, arrow, kGreen, 1.6);
}

} // namespace velmora::resgen
