#pragma once

#include <QImage>
#include <QRgb>
#include <array>

namespace velmora::resgen {

constexpr int kStripRows = 23;

// Top to bottom, the gradient behind the blue skin and the one behind the grey skin. The skin
// bitmaps' background columns use the same rows.
extern const std::array<QRgb, kStripRows> kBlueGradient;
extern const std::array<QRgb, kStripRows> kGreyGradient;

// 2 x 23: the blue gradient in column 0, the grey one in column 1.
QImage statusStripPicture();

} // namespace velmora::resgen
