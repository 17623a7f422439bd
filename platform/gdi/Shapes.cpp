/*
 * Draws shapes, lines, pixels and gradients onto the surface of a device context. A drawing call
 * resolves its handle to a Target, moves logical coordinates to device ones, and hands the pixels
 * to the raster functions or writes them itself. FillRect, FrameRect, SetPixel and GradientFill
 * copy their colours, while Rectangle, LineTo and Arc combine theirs through the context's rop2
 * mode. MoveToEx and LineTo share the context's current position, so a line starts where the last
 * call of either left it.
 */
#include "platform/gdi/Shapes.h"

#include "platform/core/Rounding.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/PenObject.h"
#include "platform/gdi/Raster.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace velmora::gdi {

namespace {

// A context together with its surface. It tests false when the handle gave no context or the
// context has no image, so callers check it before using either.
struct Target {
    DeviceContextObject* dc = nullptr;
    raster::Surface surface;
    explicit operator bool() const { return dc && surface; }
};

Target targetOf(HDC hdc)
{
    Target target;
    target.dc = raster::contextOf(hdc);
    if (target.dc)
        target.surface = raster::surfaceOf(*target.dc);
    return target;
}

// Returns null both for a handle that finds no pen and for a PS_NULL pen, so callers treat the two
// alike: no outline.
const PenObject* penOf(const DeviceContextObject& dc)
{
    const PenObject* pen = ObjectTable::instance().find<PenObject>(dc.pen, ObjectKind::Pen);
    return pen && pen->style != PS_NULL ? pen : nullptr;
}

// Right and bottom are exclusive. The fill goes through the context's rop2 mode, unlike
// patternBlit with 0xF0, so a pixel filled twice may not end up as if filled once.
void fillLogical(const Target& target, int left, int top, int right, int bottom, const raster::Pattern& pattern)
{
    raster::rop2Fill(*target.dc, target.surface, raster::deviceRect(*target.dc, left, top, right, bottom), pattern,
                     target.dc->rop2);
}

// Wide pens and curves are rasterised by QPainter (no antialiasing) on a layer covering
// `area` (logical), then laid on the surface through the pen's raster operation.
template <class Draw>
void strokeOnLayer(const Target& target, const PenObject& pen, const QRect& area, Draw draw)
{
    // Clipping to the surface bounds keeps the layer no larger than what can show, even for huge
    // coordinates.
    const QRect device = area.translated(target.dc->viewportOrigin).intersected(target.surface.bounds());
    if (device.isEmpty())
        return;
    QImage layer(device.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The painter lives in its own block because it must finish with the layer before
        // compositeLayer reads it.
        QPainter painter(&layer);
        // Maps logical coordinates to the layer: adding the viewport origin gives device
        // positions, and subtracting the layer's corner makes them relative to it.
        painter.translate(target.dc->viewportOrigin - device.topLeft());
        // White only marks which pixels are covered; the pen's real colour is applied when the
        // layer is composited.
        QPen qpen(Qt::white);
        // Width 0 is Qt's cosmetic pen, always one pixel wide.
        qpen.setWidth(pen.width > 1 ? pen.width : 0);
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(qpen);
        draw(painter);
    }
    raster::compositeLayer(*target.dc, target.surface, layer, device.topLeft(), raster::LayerMode::Rop2,
                           raster::deviceValue(target.surface, pen.colour), target.dc->rop2);
}

// Pixels of a one-pixel line, the end point left out.
template <class Plot>
void lineSteps(int x0, int y0, int x1, int y1, Plot plot)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        plot(x0, y0);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// Degrees counterclockwise from the positive x axis, as QPainter counts them. Device y grows
// downwards, hence cy - y: a point straight above the centre gives 90.
double angleOf(double cx, double cy, int x, int y)
{
    return qRadiansToDegrees(std::atan2(cy - y, x - cx));
}

// Interpolates 16-bit channels and scales them to 8 bits. From 0 to 0xFF00 in 4 steps the results
// are 0, 64, 128 and 191: the last step stops short of the second colour. The clamp is needed
// because 0xFFFF / 256 rounds to 256.
uint8_t channelAt(WORD first, WORD second, int step, int steps)
{
    const double value = (first + (double(second) - first) * step / steps) / 256.0;
    return static_cast<uint8_t>(std::clamp(roundHalfEven(value), 0, 255));
}

} // namespace

BOOL FillRect(HDC hdc, const RECT& rect, HBRUSH brush)
{
    const Target target = targetOf(hdc);
    if (!target)
        return 0;
    const raster::Pattern pattern = raster::patternOf(brush, *target.dc, target.surface);
    if (pattern.isNull())
        return 0;
    // 0xF0 is the raster code of PATCOPY: the result is the pattern alone, whatever the
    // destination held. The context's rop2 mode plays no part.
    raster::patternBlit(*target.dc, target.surface, raster::deviceRect(*target.dc, rect.left, rect.top, rect.right, rect.bottom),
                        pattern, 0xF0);
    return 1;
}

BOOL FrameRect(HDC hdc, const RECT& rect, HBRUSH brush)
{
    const Target target = targetOf(hdc);
    // An empty or inverted rectangle fails here, since its one-pixel edges would fall outside it.
    if (!target || rect.right <= rect.left || rect.bottom <= rect.top)
        return 0;
    const raster::Pattern pattern = raster::patternOf(brush, *target.dc, target.surface);
    if (pattern.isNull())
        return 0;
    const DeviceContextObject& dc = *target.dc;
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // Copying a pattern is idempotent, so the edges may share their corners.
    for (const QRect& edge : {raster::deviceRect(dc, l, t, r, t + 1), raster::deviceRect(dc, l, b - 1, r, b),
                              raster::deviceRect(dc, l, t, l + 1, b), raster::deviceRect(dc, r - 1, t, r, b)})
        raster::patternBlit(dc, target.surface, edge, pattern, 0xF0);
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    const Target target = targetOf(hdc);
    if (!target)
        return 0;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const DeviceContextObject& dc = *target.dc;
    const raster::Pattern brush = raster::patternOf(dc.brush, dc, target.surface);
    const PenObject* pen = penOf(dc);
    if (!pen) {
        // Without a pen the shape is one pixel smaller at the right and bottom: 0,0,10,10 fills 9
        // by 9 pixels.
        fillLogical(target, left, top, right - 1, bottom - 1, brush);
        return 1;
    }
    if (pen->width > 1) {
        // The interior goes first, so that the inner half of the wide stroke lies over its edge.
        fillLogical(target, left + 1, top + 1, right - 1, bottom - 1, brush);
        // The area grows by the pen width on each side because the stroke is centred on the
        // outline and spills outside it. QPainter's outline reaches one pixel past the width and
        // height it is given, hence the extra - 1 on both.
        strokeOnLayer(target, *pen, QRect(left, top, right - left, bottom - top).adjusted(-pen->width, -pen->width, pen->width, pen->width),
                      [&](QPainter& painter) { painter.drawRect(left, top, right - left - 1, bottom - top - 1); });
        return 1;
    }
    const uint32_t edge = raster::deviceValue(target.surface, pen->colour);
    // Copied solid colours, nearly every box drawn: outline and interior in one pass.
    const bool solidBrush = brush.width == 1 && brush.height == 1 && brush.opaque[0];
    if (dc.rop2 == R2_COPYPEN && (brush.isNull() || solidBrush)) {
        const std::optional<uint32_t> inside = solidBrush ? std::optional<uint32_t>(brush.values[0]) : std::nullopt;
        // A box of zero height still gets one row, just as the top edge is drawn in the general
        // path below.
        raster::outlinedCopy(dc, target.surface, raster::deviceRect(dc, left, top, right, std::max(bottom, top + 1)), edge,
                             inside);
        return 1;
    }
    // In the general path no pixel may be touched twice, or an XOR mode would undo itself at the
    // corners. For 0,0,10,10 the rows 0 and 9 take the full width, and the columns 0 and 9 take
    // only rows 1 to 8.
    fillLogical(target, left + 1, top + 1, right - 1, bottom - 1, brush);
    const raster::Pattern line = raster::Pattern::solid(edge);
    fillLogical(target, left, top, right, top + 1, line);
    // In a box one row high the bottom edge is the top edge, so it is not drawn again.
    if (bottom - 1 > top)
        fillLogical(target, left, bottom - 1, right, bottom, line);
    fillLogical(target, left, top + 1, left + 1, bottom - 1, line);
    if (right - 1 > left)
        fillLogical(target, right - 1, top + 1, right, bottom - 1, line);
    return 1;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    // The position is kept and reported in logical coordinates; a caller that does not want the
    // old one passes null.
    if (previous)
        *previous = POINT{dc->position.x(), dc->position.y()};
    dc->position = QPoint(x, y);
    return 1;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    const QPoint from = dc->position;
    // The position moves even when nothing can be drawn, so a following LineTo still starts from
    // the right point. The old one is saved first as the start of this line.
    dc->position = QPoint(x, y);
    const Target target = targetOf(hdc);
    const PenObject* pen = penOf(*dc);
    if (!target || !pen)
        return 1;
    if (pen->width > 1) {
        const QRect area = QRect(from, QPoint(x, y)).normalized().adjusted(-pen->width, -pen->width, pen->width, pen->width);
        strokeOnLayer(target, *pen, area, [&](QPainter& painter) { painter.drawLine(from, QPoint(x, y)); });
        return 1;
    }
    const uint32_t value = raster::deviceValue(target.surface, pen->colour);
    // The stepping runs in logical coordinates and each pixel is converted on its own. The end
    // point is left out, so joined lines do not draw their shared pixel twice.
    lineSteps(from.x(), from.y(), x, y, [&](int px, int py) {
        raster::rop2Point(*dc, target.surface, raster::toDevice(*dc, px, py), value, dc->rop2);
    });
    return 1;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    const Target target = targetOf(hdc);
    if (!target)
        return 0;
    const PenObject* pen = penOf(*target.dc);
    if (!pen)
        return 1;
    const QRect box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    const double cx = (left + right - 1) / 2.0;
    const double cy = (top + bottom - 1) / 2.0;
    const double start = angleOf(cx, cy, xStart, yStart);
    double span = angleOf(cx, cy, xEnd, yEnd) - start;
    // The arc runs counterclockwise from start to end, so the span must be positive: from 90 to 0
    // degrees, -90 becomes 270. Equal angles give 360, the whole ellipse.
    while (span <= 0)
        span += 360;
    const int margin = pen->width;
    strokeOnLayer(target, *pen, box.adjusted(-margin, -margin, margin, margin), [&](QPainter& painter) {
        // QPainter takes sixteenths of a degree. The box loses one pixel each way because the
        // outline covers one more than the size given: a 10-pixel box is passed as 9.
        painter.drawArc(box.adjusted(0, 0, -1, -1), roundHalfEven(start * 16), roundHalfEven(span * 16));
    });
    return 1;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    const Target target = targetOf(hdc);
    if (!target || colour == CLR_INVALID)
        return CLR_INVALID;
    const QPoint at = raster::toDevice(*target.dc, x, y);
    // This check must come before the write, because the row is then indexed directly by the
    // device position.
    if (!raster::isDrawable(*target.dc, target.surface, at))
        return CLR_INVALID;
    const uint32_t value = raster::deviceValue(target.surface, translateColor(colour));
    // One-bit surfaces are stored with a byte per pixel here, holding 0 or 1.
    if (target.surface.oneBit)
        target.surface.image->scanLine(at.y())[at.x()] = static_cast<uchar>(value);
    else
        reinterpret_cast<QRgb*>(target.surface.image->scanLine(at.y()))[at.x()] = value;
    // Returns the colour the surface really holds, which may differ from the one asked for, as on
    // a one-bit surface.
    return raster::colourOf(target.surface, value);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    const Target target = targetOf(hdc);
    if (!target)
        return CLR_INVALID;
    const QPoint at = raster::toDevice(*target.dc, x, y);
    if (!raster::isDrawable(*target.dc, target.surface, at))
        return CLR_INVALID;
    // constScanLine reads without detaching the image, where scanLine could copy shared pixels.
    const uchar* line = target.surface.image->constScanLine(at.y());
    const uint32_t value = target.surface.oneBit ? line[at.x()] : reinterpret_cast<const QRgb*>(line)[at.x()];
    return raster::colourOf(target.surface, value);
}

BOOL GradientFill(HDC hdc, std::span<const TRIVERTEX> vertices, std::span<const GRADIENT_RECT> rects, UINT mode)
{
    const Target target = targetOf(hdc);
    if (!target || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
        return 0;
    const bool vertical = mode == GRADIENT_FILL_RECT_V;
    for (const GRADIENT_RECT& rect : rects) {
        // A bad index stops the whole call, but rectangles before it have already been drawn.
        if (rect.UpperLeft >= vertices.size() || rect.LowerRight >= vertices.size())
            return 0;
        TRIVERTEX first = vertices[rect.UpperLeft];
        TRIVERTEX second = vertices[rect.LowerRight];
        // The colour runs from the vertex nearer the start of the shaded axis.
        if (vertical ? first.y > second.y : first.x > second.x)
            std::swap(first, second);
        // The corners may be given in any order, and the larger coordinates are exclusive. Equal
        // coordinates leave an empty area, which draws nothing.
        const QRect area = QRect(QPoint(std::min(first.x, second.x), std::min(first.y, second.y)),
                                 QPoint(std::max(first.x, second.x) - 1, std::max(first.y, second.y) - 1));
        const int steps = vertical ? area.height() : area.width();
        const int startAt = vertical ? area.top() : area.left();
        if (!target.surface.oneBit) {
            // On a colour surface each step's value is written straight into the drawable rows.
            std::vector<uint32_t> values(static_cast<size_t>(std::max(steps, 0)));
            for (int i = 0; i < steps; ++i)
                values[static_cast<size_t>(i)] = 0xFF000000u | raster::deviceValue(
                    target.surface, rgbValue(channelAt(first.Red, second.Red, i, steps),
                                             channelAt(first.Green, second.Green, i, steps),
                                             channelAt(first.Blue, second.Blue, i, steps)));
            // The shading is indexed from the start of the unclipped area, so a clip hides part of
            // the gradient without shifting it: with the area at 10 and a part starting at 14, the
            // first value used is number 4.
            const QRect device = area.translated(target.dc->viewportOrigin);
            const int deviceStart = vertical ? device.top() : device.left();
            raster::forEachDrawable(*target.dc, target.surface, device, [&](const QRect& part) {
                for (int y = part.top(); y <= part.bottom(); ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(target.surface.image->scanLine(y));
                    for (int x = part.left(); x <= part.right(); ++x)
                        row[x] = values[static_cast<size_t>((vertical ? y : x) - deviceStart)];
                }
            });
            continue;
        }
        // On a one-bit surface each step becomes a band one pixel thick, its colour reduced to 0
        // or 1 by deviceValue, and patternBlit does the clipping.
        for (int i = 0; i < steps; ++i) {
            const COLORREF colour = rgbValue(channelAt(first.Red, second.Red, i, steps),
                                             channelAt(first.Green, second.Green, i, steps),
                                             channelAt(first.Blue, second.Blue, i, steps));
            const QRect band = vertical ? QRect(area.left(), startAt + i, area.width(), 1)
                                        : QRect(startAt + i, area.top(), 1, area.height());
            raster::patternBlit(*target.dc, target.surface, band.translated(target.dc->viewportOrigin),
                                raster::Pattern::solid(raster::deviceValue(target.surface, colour)), 0xF0);
        }
    }
    return 1;
}

} // namespace velmora::gdi
