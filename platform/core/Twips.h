#pragma once

namespace velmora {

// Twips (1/1440 inch) <-> pixels at the screen's twips per pixel (1440 / logical DPI, 15 at 96).
double twipsPerPixel();
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

// Tests pin the resolution; 0 goes back to the screen's.
void setLogicalDpiForTests(double dpi);

} // namespace velmora
