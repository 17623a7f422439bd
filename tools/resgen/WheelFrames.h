#pragma once

#include <QImage>

namespace velmora::resgen {

constexpr int kWheelFrameCount = 12;
constexpr int kWheelSize = 32;

// Frame n (1-12) of the sending wheel: 12 light-grey spokes at 30 degrees on white, 32 x 32 with a
// 256-colour palette of greys; a run of darker spokes whose head stands at spoke n - 1, counted
// clockwise from twelve o'clock, so the run moves one spoke clockwise per frame.
QImage wheelFrame(int n);

// The grey level of spoke s (0-11, clockwise from the top) in frame n.
int wheelSpokeGrey(int n, int spoke);

} // namespace velmora::resgen
