/*
 * Rounds by comparing the distance from the floor with one half.
 */
#include "platform/core/Rounding.h"

#include <cmath>

namespace velmora {

int roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return static_cast<int>(lower) + 1;
    if (fraction < 0.5)
        return static_cast<int>(lower);
    const int even = static_cast<int>(lower);
    // Negative halves work too: -2.5 has floor -3, which is odd, giving -2.
    return (even % 2 == 0) ? even : even + 1;
}

} // namespace velmora
