/*
 * Draws 3-D edges and push buttons into small bitmaps and compares them with pictures written as
 * letters. The fixture swaps in a palette whose roles all differ in colour, and picture() turns
 * each pixel back into the letter of its role, row by row from the top. A line of the wrong colour
 * or in the wrong place thus shows as a wrong letter.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <QApplication>
#include <QPalette>

namespace velmora::gdi {
namespace {

// The 3-D colours pinned to values that tell them apart.
class EdgesTest : public GdiTest {
protected:
    void SetUp() override
    {
        QPalette palette = m_saved;
        palette.setColor(QPalette::Active, QPalette::Light, QColor(0xFF, 0, 0));      // 3-D highlight
        palette.setColor(QPalette::Active, QPalette::Midlight, QColor(0xC0, 0, 0));   // 3-D light
        palette.setColor(QPalette::Active, QPalette::Dark, QColor(0, 0x80, 0));       // button shadow
        palette.setColor(QPalette::Active, QPalette::Shadow, QColor(0, 0x40, 0));     // 3-D dark shadow
        palette.setColor(QPalette::Active, QPalette::Button, QColor(0, 0, 0xFF));     // button face
        QApplication::setPalette(palette);
    }
    void TearDown() override
    {
        QApplication::setPalette(m_saved);
        // This override replaces the base check of live objects, so it has to be called by name.
        GdiTest::TearDown();
    }

    static std::string picture(const Canvas& canvas, int size)
    {
        std::string text;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // A COLORREF keeps red in the low byte: QColor(0xC0, 0, 0) reads back as 0x0000C0,
                // and the blue face as 0xFF0000.
                switch (canvas.at(x, y)) {
                case 0x0000FF: text += 'H'; break; // highlight
                case 0x0000C0: text += 'L'; break; // light
                case 0x008000: text += 'S'; break; // shadow
                case 0x004000: text += 'D'; break; // dark shadow
                case 0xFF0000: text += 'F'; break; // face
                case 0xFFFFFF: text += '.'; break;
                default: text += '?';
                }
            }
            text += '\n';
        }
        return text;
    }

private:
    // Read while the fixture is constructed, before SetUp() replaces the palette.
    QPalette m_saved = QApplication::palette();
};

TEST_F(EdgesTest, TheRightAndBottomLinesOwnTheCorners)
{
    Canvas canvas(4, 4);
    RECT rect{0, 0, 4, 4};
    ASSERT_TRUE(DrawEdge(canvas.dc(), rect, BDR_SUNKENOUTER, BF_RECT));
    EXPECT_EQ(picture(canvas, 4), "SSSH\nS..H\nS..H\nHHHH\n");
}

TEST_F(EdgesTest, ARaisedEdgeHasTwoBordersAndCanFillAndAdjust)
{
    Canvas canvas(5, 5);
    RECT rect{0, 0, 5, 5};
    DrawEdge(canvas.dc(), rect, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // Each of the two borders takes one pixel from every side, so 0 to 5 shrinks to 2 to 3 and a
    // single face pixel is left to fill.
    EXPECT_EQ(picture(canvas, 5), "LLLLD\nLHHSD\nLHFSD\nLSSSD\nDDDDD\n");
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 3);
}

TEST_F(EdgesTest, PushButtonsAreRaisedAndSinkWhenPushed)
{
    Canvas up(5, 5);
    RECT rect{0, 0, 5, 5};
    ASSERT_TRUE(DrawFrameControl(up.dc(), rect, DFC_BUTTON, DFCS_BUTTONPUSH));
    // The highlight lies outside the light line here, the reverse of EDGE_RAISED.
    EXPECT_EQ(picture(up, 5), "HHHHD\nHLLSD\nHLFSD\nHSSSD\nDDDDD\n");
    Canvas down(5, 5);
    DrawFrameControl(down.dc(), rect, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    EXPECT_EQ(picture(down, 5), "SSSSH\nSDDLH\nSDFLH\nSLLLH\nHHHHH\n");
    EXPECT_FALSE(DrawFrameControl(down.dc(), rect, 1, 0));
}

} // namespace
} // namespace velmora::gdi
