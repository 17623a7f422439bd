#include "tools/resgen/SkinBitmap.h"

#include "platform/core/Rounding.h"
#include "tools/resgen/StatusStrip.h"

namespace velmora::resgen {

namespace {

constexpr int kWidth = 220;
constexpr int kHeight = 23;
constexpr QRgb kKey = 0x000000;

struct PieceLook {
    QRgb frame;
    QRgb fillTop;
    QRgb fillBottom;
};

// Looks of pieces 0-3; the drop-down pieces 4-11 repeat the look of piece 0 (even) or 1 (odd).
PieceLook pieceLook(Skin skin, int piece)
{
    const int base = piece < 4 ? piece : piece % 2;
    if (skin == Skin::Blue) {
        constexpr QRgb navy = 0x000080;
        switch (base) {
        case 0: return {navy, 0xFFFBD6, 0xFFD394};
        case 2: return {navy, 0xFFDA93, 0xFFAE57};
        default: return {navy, 0xFE8947, 0xFFD28E};
        }
    }
    switch (base) {
    case 0: return {0x316AC5, 0xC1D2EE, 0xC1D2EE};
    case 1: return {0x4B4B6F, 0x98B5E2, 0x98B5E2};
    case 2: return {0x316AC5, 0xE1E6E8, 0xE1E6E8};
    default: return {0x4B4B6F, 0x98B5E2, 0x98B5E2};
    }
}

QRgb mix(QRgb top, QRgb bottom, double t)
{
    auto channel = [t](int a, int b) { return roundHalfEven(a + (b - a) * t); };
    return qRgb(channel(qRed(top), qRed(bottom)), channel(qGreen(top), qGreen(bottom)),
                channel(qBlue(top), qBlue(bottom)));
}

void put(QImage& image, int x, int y, QRgb rgb)
{
    image.setPixel(x, y, 0xFF000000 | rgb);
}

// Row 0 is always a transparent margin. Pieces 0-3 are framed on both sides inside a transparent
// column each side; the main part of a drop-down (4-7) leaves only column 0 transparent and the
// arrow part (8-11) fills from column 0, so that the two parts of a drop-down button meet.
void drawPiece(QImage& image, Skin skin, int piece)
{
    const int left = 15 * piece;
    const int frameLeft = piece < 8 ? 1 : -1;    // -1: no left frame
    const int frameRight = piece < 4 ? 13 : 14;
    const int fillLeft = piece < 8 ? 2 : 0;
    const int firstColumn = piece < 8 ? 1 : 0;
    const PieceLook look = pieceLook(skin, piece);

    for (int y = 1; y < kHeight; ++y) {
        for (int x = firstColumn; x <= frameRight; ++x) {
            const bool frame = y == 1 || y == kHeight - 1 || x == frameLeft || x == frameRight;
            QRgb rgb;
            if (frame)
                rgb = look.frame;
            else if (x >= fillLeft)
                rgb = mix(look.fillTop, look.fillBottom, (y - 2) / double(kHeight - 4));
            else
                continue;
            put(image, left + x, y, rgb);
        }
    }
}

// Only the disabled arrow is visible: a light-grey triangle pointing down.
void drawArrowCell(QImage& image)
{
    constexpr int left = 180;
    constexpr QRgb grey = 0xC9C9C2;
    for (int x = 1; x <= 5; ++x)
        put(image, left + x, 9, grey);
    for (int x = 2; x <= 4; ++x)
        put(image, left + x, 10, grey);
    put(image, left + 3, 11, grey);
}

void drawSeparatorCell(QImage& image, Skin skin)
{
    for (int y = 2; y <= kHeight - 3; ++y) {
        if (skin == Skin::Blue) {
            put(image, 190, y, 0x6A8CCB);
            put(image, 191, y, 0xF1F9FF);
        } else {
            put(image, 190, y, 0xC5C2B8);
        }
    }
}

void drawBackgroundColumn(QImage& image, Skin skin)
{
    const auto& gradient = skin == Skin::Blue ? kBlueGradient : kGreyGradient;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 195; x <= 209; ++x)
            put(image, x, y, gradient[y]);
}

void drawSamples(QImage& image)
{
    put(image, 215, 0, 0x000000);   // normal text
    put(image, 215, 6, 0x000000);   // pressed text
    put(image, 215, 10, 0xC0C0C0);  // disabled text
    put(image, 219, 1, kKey);       // key colour
}

} // namespace

QImage skinBitmap(Skin skin)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0xFF000000 | kKey);
    for (int piece = 0; piece < 12; ++piece)
        drawPiece(image, skin, piece);
    drawArrowCell(image);
    drawSeparatorCell(image, skin);
    drawBackgroundColumn(image, skin);
    drawSamples(image);
    return image;
}

} // namespace velmora::resgen
