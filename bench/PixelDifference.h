#pragma once

// How far a floor's picture is from the figure's: the pixels whose colour differs.
#include <QImage>

namespace velmora::bench {

// Pixels that differ in colour between two pictures (all of them when the sizes differ).
inline int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < first.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            count += (p[x] & 0xFFFFFFu) != (q[x] & 0xFFFFFFu);
    }
    return count;
}

} // namespace velmora::bench
