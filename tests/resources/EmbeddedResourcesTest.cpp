// What the executable carries, read back through the resource accessors and checked against the
// numbers of the design.
#include "platform/core/Resources.h"

#include <QFile>
#include <QSet>
#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

QRgb rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

const QRgb kBlueRows[23] = {
    0xE3EFFF, 0xE1EEFF, 0xDFECFE, 0xDDECFE, 0xDAEAFE, 0xD8E9FE,
    0xD6E7FD, 0xD4E6FD, 0xD2E5FD, 0xCFE4FD, 0xCDE2FC, 0xCCE1FC,
    0xC8DEFA, 0xC2DBF9, 0xBED6F7, 0xB8D3F6, 0xB3CEF4, 0xAECBF2,
    0xA9C8F0, 0xA5C3EE, 0x9BBDEC, 0x8DB1E6, 0x3B619C,
};
const QRgb kGreyRows[23] = {
    0xFAF9F5, 0xF8F7F3, 0xF7F5F1, 0xF6F4EF, 0xF4F1EC, 0xF3F0EA,
    0xF1EEE8, 0xF0ECE6, 0xEEEAE4, 0xEDE8E1, 0xECE7E0, 0xEBE7E0,
    0xE8E3DA, 0xE3DFD4, 0xDFDBCF, 0xDBD8C9, 0xD6D4C4, 0xD2D0BE,
    0xCECCB9, 0xC9C8B3, 0xC5C5AE, 0xC0C0A8, 0xA3A37C,
};

} // namespace

TEST(EmbeddedResources, BlankTemplateBytes)
{
    const QByteArray html = htmlResource(QStringLiteral("HTML_0"));
    ASSERT_EQ(html.size(), 224);
    EXPECT_EQ(html.back(), '\0');
    EXPECT_TRUE(html.startsWith("<html>\r\n\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"es\">\r\n\r\n"));
    EXPECT_TRUE(html.contains("\r\n<style>p.{margin:0PX}</style>\r\n\r\n</head>\r\n\r\n<body>\r\n\r\n</body>\r\n\r\n</html>\r\n"));
    EXPECT_EQ(html.count('\n'), html.count("\r\n"));   // no bare line feeds
    EXPECT_TRUE(htmlResource(QStringLiteral("HTML_9")).isEmpty());
}

TEST(EmbeddedResources, StatusStripRows)
{
    const QImage strip = statusStripPicture();
    ASSERT_EQ(strip.size(), QSize(2, 23));
    for (int y = 0; y < 23; ++y) {
        EXPECT_EQ(rgbAt(strip, 0, y), kBlueRows[y]) << "row " << y;
        EXPECT_EQ(rgbAt(strip, 1, y), kGreyRows[y]) << "row " << y;
    }
}

TEST(EmbeddedResources, SkinFilesAre24BitsPerPixel)
{
    for (const char* name : {":/bitmaps/BITMAP_0.bmp", ":/bitmaps/BITMAP_1.bmp"}) {
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        ASSERT_GE(bytes.size(), 54);
        EXPECT_TRUE(bytes.startsWith("BM"));
        EXPECT_EQ(uchar(bytes[28]), 24) << name;
        EXPECT_EQ(bytes.size(), 54 + 220 * 3 * 23) << name;
    }
}

struct SkinPixel {
    int x, y;
    QRgb blue;   // in BITMAP_0
    QRgb grey;   // in BITMAP_1
};

TEST(EmbeddedResources, SkinRegionsAndSamples)
{
    const QImage blue = bitmapResource(QStringLiteral("BITMAP_0"));
    const QImage grey = bitmapResource(QStringLiteral("BITMAP_1"));
    ASSERT_EQ(blue.size(), QSize(220, 23));
    ASSERT_EQ(grey.size(), QSize(220, 23));

    const SkinPixel table[] = {
        // colour samples: normal, pressed, disabled text, key colour
        {215, 0, 0x000000, 0x000000}, {215, 6, 0x000000, 0x000000},
        {215, 10, 0xC0C0C0, 0xC0C0C0}, {219, 1, 0x000000, 0x000000},
        // piece 0: transparent top row and side columns, frame, gradient top and bottom
        {7, 0, 0x000000, 0x000000}, {0, 10, 0x000000, 0x000000}, {14, 10, 0x000000, 0x000000},
        {7, 1, 0x000080, 0x316AC5}, {1, 10, 0x000080, 0x316AC5}, {13, 10, 0x000080, 0x316AC5},
        {7, 22, 0x000080, 0x316AC5},
        {7, 2, 0xFFFBD6, 0xC1D2EE}, {7, 21, 0xFFD394, 0xC1D2EE},
        // pieces 1, 2, 3
        {15 + 7, 2, 0xFE8947, 0x98B5E2}, {15 + 7, 21, 0xFFD28E, 0x98B5E2}, {15 + 1, 10, 0x000080, 0x4B4B6F},
        {30 + 7, 2, 0xFFDA93, 0xE1E6E8}, {30 + 7, 21, 0xFFAE57, 0xE1E6E8}, {30 + 13, 10, 0x000080, 0x316AC5},
        {45 + 7, 2, 0xFE8947, 0x98B5E2}, {45 + 7, 21, 0xFFD28E, 0x98B5E2}, {45 + 14, 10, 0x000000, 0x000000},
        // piece 4 (drop-down main part): key at column 0, framed at 1 and 14
        {60, 10, 0x000000, 0x000000}, {61, 10, 0x000080, 0x316AC5}, {74, 10, 0x000080, 0x316AC5},
        {73, 10, 0xFFEABA, 0xC1D2EE},
        // piece 8 (drop-down arrow part): filled from column 0, framed at 14
        {120, 10, 0xFFEABA, 0xC1D2EE}, {120, 1, 0x000080, 0x316AC5}, {134, 10, 0x000080, 0x316AC5},
        {120, 0, 0x000000, 0x000000},
        // arrow cell: enabled form empty, disabled form a light-grey triangle at rows 9-11
        {183, 3, 0x000000, 0x000000}, {181, 9, 0xC9C9C2, 0xC9C9C2}, {185, 9, 0xC9C9C2, 0xC9C9C2},
        {183, 11, 0xC9C9C2, 0xC9C9C2}, {181, 11, 0x000000, 0x000000}, {183, 8, 0x000000, 0x000000},
        // separator cell
        {190, 11, 0x6A8CCB, 0xC5C2B8}, {191, 11, 0xF1F9FF, 0x000000}, {188, 11, 0x000000, 0x000000},
        // background column edges and the unused columns between it and the samples
        {195, 0, 0xE3EFFF, 0xFAF9F5}, {209, 22, 0x3B619C, 0xA3A37C}, {212, 5, 0x000000, 0x000000},
    };
    for (const SkinPixel& p : table) {
        EXPECT_EQ(rgbAt(blue, p.x, p.y), p.blue) << "BITMAP_0 at " << p.x << "," << p.y;
        EXPECT_EQ(rgbAt(grey, p.x, p.y), p.grey) << "BITMAP_1 at " << p.x << "," << p.y;
    }
    for (int y = 0; y < 23; ++y) {
        EXPECT_EQ(rgbAt(blue, 202, y), kBlueRows[y]) << "row " << y;
        EXPECT_EQ(rgbAt(grey, 202, y), kGreyRows[y]) << "row " << y;
    }
}

TEST(EmbeddedResources, WheelFramesTurnClockwise)
{
    const QVector<QImage> frames = wheelFrames();
    ASSERT_EQ(frames.size(), 12);
    // The grey at the middle of spoke s, clockwise from twelve o'clock.
    auto spokeGrey = [](const QImage& frame, int spoke) {
        const double angle = spoke * std::numbers::pi / 6;
        return qGray(frame.pixel(int(16 + 10 * std::sin(angle)), int(16 - 10 * std::cos(angle))));
    };
    for (int n = 1; n <= 12; ++n) {
        const QImage& frame = frames[n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(frame.size(), QSize(32, 32));
        if (frame.size() != QSize(32, 32))
            continue; // the pixels below would be read outside it
        EXPECT_EQ(frame.format(), QImage::Format_Indexed8);
        EXPECT_LE(frame.colorCount(), 256);
        EXPECT_EQ(rgbAt(frame, 0, 0), 0xFFFFFFu);
        EXPECT_EQ(rgbAt(frame, 16, 16), 0xFFFFFFu);   // open hub
        int darkest = 0;
        for (int spoke = 0; spoke < 12; ++spoke) {
            EXPECT_LT(spokeGrey(frame, spoke), 0xE0) << "spoke " << spoke;   // every spoke is drawn
            if (spokeGrey(frame, spoke) < spokeGrey(frame, darkest))
                darkest = spoke;
        }
        EXPECT_EQ(darkest, n - 1);
        // the run trails anticlockwise and the spoke ahead of it is light
        EXPECT_LT(spokeGrey(frame, (n + 10) % 12), spokeGrey(frame, (n + 1) % 12));
    }
}

TEST(EmbeddedResources, ToolbarIconsAndApplicationIcon)
{
    QSet<QByteArray> distinct;
    for (int number = 101; number <= 123; ++number) {
        const QImage icon = iconResource(number);
        SCOPED_TRACE(number);
        EXPECT_EQ(icon.size(), QSize(16, 16));
        EXPECT_TRUE(icon.hasAlphaChannel());
        if (icon.size() != QSize(16, 16))
            continue; // the pixels below would be read outside it
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(icon.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 10);
        EXPECT_LT(opaque, 256);   // a transparent background shows through
        distinct.insert(QByteArray(reinterpret_cast<const char*>(icon.constBits()), int(icon.sizeInBytes())));
    }
    EXPECT_EQ(distinct.size(), 23);
    EXPECT_TRUE(iconResource(100).isNull());
    EXPECT_EQ(applicationIcon().size(), QSize(64, 64));
}
