/*
 * Holds the two 23-row gradients and paints them side by side as a picture, one pixel column per
 * skin.
 */
#include "tools/resgen/StatusStrip.h"

namespace velmora::resgen {

// The extern declaration in the header gives this const array external linkage, so the skin
// bitmaps can read it too.
const std::array<QRgb, kStripRows> kBlueGradient = {
    0xE3EFFF, 0xE1EEFF, 0xDFECFE, 0xDDECFE, 0xDAEAFE, 0xD8E9FE,
    0xD6E7FD, 0xD4E6FD, 0xD2E5FD, 0xCFE4FD, 0xCDE2FC, 0xCCE1FC,
    0xC8DEFA, 0xC2DBF9, 0xBED6F7, 0xB8D3F6, 0xB3CEF4, 0xAECBF2,
    0xA9C8F0, 0xA5C3EE, 0x9BBDEC, 0x8DB1E6, 0x3B619C,
};

const std::array<QRgb, kStripRows> kGreyGradient = {
    0xFAF9F5, 0xF8F7F3, 0xF7F5F1, 0xF6F4EF, 0xF4F1EC, 0xF3F0EA,
    0xF1EEE8, 0xF0ECE6, 0xEEEAE4, 0xEDE8E1, 0xECE7E0, 0xEBE7E0,
    0xE8E3DA, 0xE3DFD4, 0xDFDBCF, 0xDBD8C9, 0xD6D4C4, 0xD2D0BE,
    0xCECCB9, 0xC9C8B3, 0xC5C5AE, 0xC0C0A8, 0xA3A37C,
};

QImage statusStripPicture()
{
    QImage image(2, kStripRows, QImage::Format_RGB32);
    for (int y = 0; y < kStripRows; ++y) {
        // The table entries carry no alpha, so the top byte is set to make them opaque.
        image.setPixel(0, y, 0xFF000000 | kBlueGradient[y]);
        image.setPixel(1, y, 0xFF000000 | kGreyGradient[y]);
    }
    return image;
}

} // namespace velmora::resgen
