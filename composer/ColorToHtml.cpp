/*
 * Masks each byte out of the colour value and shifts it down by division: 0xF8E4D8 becomes
 * #D8E4F8.
 */
#include "composer/ColorToHtml.h"

namespace velmora {

QString ColorToHTML(ColorValue v)
{
    const auto hex = [](ColorValue part) { return QStringLiteral("%1").arg(part, 2, 16, QLatin1Char('0')).toUpper(); };
    return QLatin1Char('#') + hex(v & 0xFF) + hex((v & 0xFF00) / 256) + hex((v & 0xFF0000) / 65536);
}

} // namespace velmora
