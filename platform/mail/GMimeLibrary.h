#pragma once

namespace velmora::mail {

// Initialises GMime once for the process; every user of GMime calls it first.
void ensureGMime();

} // namespace velmora::mail
