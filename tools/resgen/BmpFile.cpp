/*
 * Turns an image into BMP bytes in one pass: file header, info header, then the pixel rows. A
 * small helper writes the header numbers low byte first, whatever the byte order of the host.
 */
#include "tools/resgen/BmpFile.h"


namespace velmora::resgen {

namespace {

void appendLe(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray bmp24File(const QImage& image)
{
    constexpr uint32_t headerSize = 14 + 40;
    constexpr uint32_t pixelsPerMetre = 3780;   // 96 DPI
    const int width = image.width();
    const int height = image.height();
    // Rounds a row up to a multiple of four bytes: a width of 17 gives 51, then 54 & ~3 = 52, one
    // byte of padding.
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t imageSize = uint32_t(stride) * uint32_t(height);

    QByteArray out;
    out.reserve(int(headerSize + imageSize));
    out.append("BM", 2);
    appendLe(out, headerSize + imageSize, 4);
    appendLe(out, 0, 4);                 // reserved
    appendLe(out, headerSize, 4);        // offset of the pixels
    appendLe(out, 40, 4);                // info header size
    appendLe(out, uint32_t(width), 4);
    appendLe(out, uint32_t(height), 4);  // positive: bottom-up
    appendLe(out, 1, 2);                 // planes
    appendLe(out, 24, 2);                // bits per pixel
    appendLe(out, 0, 4);                 // no compression
    appendLe(out, imageSize, 4);
    appendLe(out, pixelsPerMetre, 4);
    appendLe(out, pixelsPerMetre, 4);
    appendLe(out, 0, 4);                 // colours used
    appendLe(out, 0, 4);                 // important colours
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // pixel() returns ARGB for each image format; the alpha is dropped, not blended.
            const QRgb rgb = image.pixel(x, y);
            out.append(char(qBlue(rgb)));
            out.append(char(qGreen(rgb)));
            out.append(char(qRed(rgb)));
        }
        // Zero to three bytes, already counted in imageSize.
        out.append(QByteArray(stride - width * 3, '\0'));
    }
    return out;
}

} // namespace velmora::resgen
