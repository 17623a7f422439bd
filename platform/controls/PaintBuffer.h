#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <optional>

class QPainter;

namespace velmora {

// The image that a painter draws on, when a drawing context can draw on it in place: an RGB32
// image shared with no other, at a device pixel ratio of 1, reached by a plain translation.
// Drawing there instead of on a copy painted back saves the copy both ways.
struct PaintBuffer {
    QImage* image = nullptr;
    QPoint offset; // where the painter's (0, 0) lies in the image

    // `area`, in the painter's coordinates, as the part of the image that the painter lets be
    // changed: within what is being painted (its system clip) and, when `clipped`, its clip.
    QRegion bounds(const QPainter& painter, const QRect& area, bool clipped) const;
};

std::optional<PaintBuffer> paintBufferOf(const QPainter& painter);

} // namespace velmora
