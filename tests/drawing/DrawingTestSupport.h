#pragma once

#include "drawing/cMemDC.h"
#include "platform/core/Twips.h"
#include "platform/gdi/Gdi.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace velmora {

// The 3-D colours that the tests pin.
constexpr ColorValue kHighlight = 0xE0F0FA; // 3-D highlight, 0x80000014
constexpr ColorValue kShadow = 0x786E64;    // button shadow, 0x80000010

// 96 pixels per inch, the 3-D colours pinned, and every test ending with as many live drawing
// objects of each kind as it started with.
class MemDCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogicalDpiForTests(96);
        QPalette palette = m_palette;
        palette.setColor(QPalette::Active, QPalette::Light, toQColor(kHighlight));
        palette.setColor(QPalette::Active, QPalette::Dark, toQColor(kShadow));
        QApplication::setPalette(palette);
        m_before = gdi::liveObjectCounts();
    }
    void TearDown() override
    {
        const gdi::LiveObjectCounts now = gdi::liveObjectCounts();
        EXPECT_TRUE(now == m_before) << "before: " << m_before.toString().toStdString()
                                     << "\nafter:  " << now.toString().toStdString();
        QApplication::setPalette(m_palette);
        setLogicalDpiForTests(0);
    }
    static int live(gdi::ObjectKind kind) { return gdi::liveObjectCounts()[kind]; }

private:
    QPalette m_palette = QApplication::palette();
    gdi::LiveObjectCounts m_before;
};

// A plain memory context with a colour bitmap, standing for a caller's context.
class Context {
public:
    Context(int width, int height, ColorValue fill)
        : m_dc(gdi::CreateCompatibleDC()), m_bitmap(gdi::CreateCompatibleBitmap({}, width, height)),
          m_initial(gdi::SelectObject(m_dc, m_bitmap))
    {
        const gdi::HBRUSH brush = gdi::CreateSolidBrush(fill);
        gdi::FillRect(m_dc, RECT{0, 0, width, height}, brush);
        gdi::DeleteObject(brush);
    }
    ~Context()
    {
        gdi::SelectObject(m_dc, m_initial);
        gdi::DeleteObject(m_bitmap);
        gdi::DeleteDC(m_dc);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    gdi::HDC dc() const { return m_dc; }
    ColorValue at(int x, int y) const { return gdi::GetPixel(m_dc, x, y); }

private:
    gdi::HDC m_dc;
    gdi::HBITMAP m_bitmap;
    gdi::HBITMAP m_initial;
};

// The pixels of a surface as text, one character per pixel, one line per row.
inline std::string picture(gdi::HDC dc, int width, int height, std::initializer_list<std::pair<ColorValue, char>> legend)
{
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char c = '?';
            for (const auto& [colour, symbol] : legend)
                if (gdi::GetPixel(dc, x, y) == colour)
                    c = symbol;
            text += c;
        }
        text += '\n';
    }
    return text;
}

} // namespace velmora
