#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPoint>
#include <cstdint>
#include <vector>

namespace velmora::gdi {

// Glyphs as the painter rasterises them: 0–255 per pixel (Format_Alpha8), cut to their inked
// pixels, with the mask's top left relative to the run's origin.
struct GlyphCoverage {
    QPoint topLeft;
    QImage mask;
};

// The coverage of every inked glyph of `runs`, in drawing order, neighbours whose inked pixels
// do not meet sharing one mask. Laid at a whole-pixel origin, each mask lands on the pixels the
// painter would draw, since the glyphs keep their fractions.
std::vector<GlyphCoverage> coverageOf(const QList<QGlyphRun>& runs);

// Lays the opaque `colour` (0xAARRGGBB) over `count` pixels by their coverage. Each product is
// rounded as the painter's text blending rounds it, so the pixels come out the same as its.
void blendCoverage(uint32_t* pixels, const uint8_t* coverage, int count, uint32_t colour);

} // namespace velmora::gdi
