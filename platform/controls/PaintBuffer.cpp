/*
 * Decides whether a painter's target can be written to directly, and which part of it may change.
 * The offset found by the first step is what the second uses to turn painter coordinates into
 * image coordinates.
 */
#include "platform/controls/PaintBuffer.h"

#include <QPaintEngine>
#include <QPainter>

namespace velmora {

std::optional<PaintBuffer> paintBufferOf(const QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform transform = painter.deviceTransform();
    // One offset cannot express scaling or rotation, so those transforms are refused.
    if (!device || device->devType() != QInternal::Image || transform.type() > QTransform::TxTranslate
        || device->devicePixelRatio() != 1.0)
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    // A shared image would be copied by the first write, away from the painter.
    if (image->format() != QImage::Format_RGB32 || !image->isDetached())
        return std::nullopt;
    return PaintBuffer{image, QPoint(qRound(transform.dx()), qRound(transform.dy()))};
}

QRegion PaintBuffer::bounds(const QPainter& painter, const QRect& area, bool clipped) const
{
    QRegion region(area.translated(offset));
    if (clipped && painter.hasClipping())
        region &= painter.clipRegion().translated(offset);
    // The system clip is already in device coordinates and is not moved by offset, unlike the
    // painter's own clip. An empty one is taken as no limit; intersecting with it would leave
    // nothing to draw on.
    const QRegion painted = painter.paintEngine()->systemClip();
    if (!painted.isEmpty())
        region &= painted;
    return region;
}

} // namespace velmora
