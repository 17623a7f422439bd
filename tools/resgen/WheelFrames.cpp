#include "tools/resgen/WheelFrames.h"

#include "platform/core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::resgen {

namespace {

constexpr int kLightGrey = 0xD0;
// Head of the run first, then the spokes trailing it anticlockwise.
constexpr int kRunGreys[] = {0x40, 0x70, 0xA0};
constexpr double kInnerRadius = 6.0;
constexpr double kOuterRadius = 14.0;
constexpr double kHalfWidth = 1.3;
constexpr int kSamples = 4;   // per axis, for smooth edges

// How far (pixels) a point lies from the spoke segment at the given angle.
double distanceToSpoke(double x, double y, double angle)
{
    const double dx = std::sin(angle);
    const double dy = -std::cos(angle);
    const double along = std::clamp(x * dx + y * dy, kInnerRadius, kOuterRadius);
    const double px = x - along * dx;
    const double py = y - along * dy;
    return std::hypot(px, py);
}

} // namespace

int wheelSpokeGrey(int n, int spoke)
{
    const int head = (n - 1) % kWheelFrameCount;
    const int behind = (head - spoke + kWheelFrameCount) % kWheelFrameCount;
    return behind < int(std::size(kRunGreys)) ? kRunGreys[behind] : kLightGrey;
}

QImage wheelFrame(int n)
{
    QImage image(kWheelSize, kWheelSize, QImage::Format_Indexed8);
    // Greys with a faint cool cast; a pure-grey palette would be stored as a grey-scale picture.
    QList<QRgb> palette;
    for (int level = 0; level < 256; ++level)
        palette.append(qRgb(level, level, level + (255 - level) / 8));
    image.setColorTable(palette);

    const double centre = kWheelSize / 2.0;
    for (int py = 0; py < kWheelSize; ++py) {
        for (int px = 0; px < kWheelSize; ++px) {
            double level = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = px + (sx + 0.5) / kSamples - centre;
                    const double y = py + (sy + 0.5) / kSamples - centre;
                    int grey = 255;
                    for (int spoke = 0; spoke < kWheelFrameCount; ++spoke) {
                        const double angle = spoke * std::numbers::pi / 6.0;
                        if (distanceToSpoke(x, y, angle) <= kHalfWidth)
                            grey = std::min(grey, wheelSpokeGrey(n, spoke));
                    }
                    level += grey;
                }
            }
            image.setPixel(px, py, uint(roundHalfEven(level / (kSamples * kSamples))));
        }
    }
    return image;
}

} // namespace velmora::resgen
