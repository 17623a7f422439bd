#pragma once

#include "platform/gdi/Gdi.h"

#include <QImage>
#include <gtest/gtest.h>

namespace velmora::gdi {

// Every test ends with as many live drawing objects of each kind as it started with.
class GdiTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        const LiveObjectCounts now = liveObjectCounts();
        EXPECT_TRUE(now == m_before) << "before: " << m_before.toString().toStdString()
                                     << "\nafter:  " << now.toString().toStdString();
    }

private:
    LiveObjectCounts m_before = liveObjectCounts();
};

// A memory context holding a bitmap (32-bit colour unless another is handed in), freed at the end.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = 0xFFFFFF)
        : Canvas(CreateCompatibleBitmap({}, width, height))
    {
        const HBRUSH brush = CreateSolidBrush(fill);
        FillRect(m_dc, RECT{0, 0, width, height}, brush);
        DeleteObject(brush);
    }
    explicit Canvas(HBITMAP bitmap) : m_dc(CreateCompatibleDC()), m_bitmap(bitmap), m_initial(SelectObject(m_dc, bitmap)) {}
    ~Canvas()
    {
        SelectObject(m_dc, m_initial);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }
    QImage image() const { return imageFromBitmap(m_bitmap); }
    // How many pixels of the bitmap have the colour.
    int count(COLORREF colour) const
    {
        const QImage pixels = image();
        int n = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                n += fromQColor(pixels.pixelColor(x, y)) == colour ? 1 : 0;
        return n;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HBITMAP m_initial;
};

} // namespace velmora::gdi
