#pragma once

#include <QColor>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora {

// A colour value: red in the low byte, then green, then blue (0x00BBGGRR).
// 0x80000000 + n names system colour n, resolved through the application palette.
using ColorValue = uint32_t;

constexpr ColorValue kSystemColorFlag = 0x80000000u;
constexpr ColorValue kNoColor = 0xFFFFFFFFu; // -1 where a caller means "no colour"

// The system colour indexes that the program uses.
enum SystemColorIndex : int {
    kColorMenu = 4,
    kColorWindow = 5,
    kColorMenuText = 7,
    kColorWindowText = 8,
    kColorHighlight = 13,
    kColorHighlightText = 14,
    kColorButtonFace = 15,
    kColorButtonShadow = 16,
    kColorGrayText = 17,
    kColorButtonText = 18,
    kColor3dHighlight = 20,
    kColor3dDarkShadow = 21,
    kColor3dLight = 22,
};

constexpr ColorValue rgbValue(int red, int green, int blue)
{
    return static_cast<ColorValue>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int redOf(ColorValue c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(ColorValue c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(ColorValue c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr bool isSystemColor(ColorValue c) { return (c & kSystemColorFlag) != 0 && c != kNoColor; }
constexpr ColorValue systemColor(int index) { return kSystemColorFlag + static_cast<ColorValue>(index); }

// Resolves a system colour to red, green and blue; other values come back with the top byte
// cleared. Unknown system indexes resolve to black.
ColorValue translateColor(ColorValue value);

// Gives system colours (index, value) new values, as the desktop would: the application's
// palette changes once, and every window hears of it (WM_SYSCOLORCHANGE). False, and nothing
// changed, when an index is not one this layer knows.
bool setSystemColors(const std::vector<std::pair<int, ColorValue>>& colours);

QColor toQColor(ColorValue value);
ColorValue fromQColor(const QColor& color);

// Mixes two colours: per component (weight * first + (255 - weight) * second) / 255, rounded
// to nearest with halves to even. Weight runs from 0 (all second) to 255 (all first).
ColorValue BlendColor(ColorValue first, ColorValue second, int weight);

} // namespace velmora
