#pragma once

#include <QByteArray>
#include <QImage>

namespace velmora::resgen {

// A 24-bit uncompressed BMP file of the image (bottom-up rows padded to four bytes, 96 DPI).
// Written by hand so that the bytes do not depend on an image library's choices.
QByteArray bmp24File(const QImage& image);

} // namespace velmora::resgen
