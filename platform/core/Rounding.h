#pragma once

namespace velmora {

// Nearest integer, a value exactly halfway going to the even neighbour (6.5 -> 6, 7.5 -> 8).
// Every computed position, size and colour component becomes whole through this.
int roundHalfEven(double value);

} // namespace velmora
