/*
 * Shows a toolbar, skins it on request and grabs what it paints, and supplies skins with known
 * pixel colours. Buttons and pictures are added first, attach connects the skinner and then hands
 * it the skin, hover or away moves the cursor, and shot renders the state of that moment. Button
 * numbers start at 1 here and become the inner window's indexes, which start at 0.
 */
#include "tests/toolbar_skin/SkinnedBar.h"

#include "platform/controls/PictureObject.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/core/Resources.h"
#include "platform/win/WindowHandles.h"

#include <QCursor>
#include <QFont>

using namespace velmora;

SkinnedBar::SkinnedBar()
{
    m_bar.setImageList(&m_normal);
    // A face whose strokes stand on whole pixels: a caption then shows its text colour exactly.
    m_bar.toolbarWindow()->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Tall enough for a picture with a caption below it.
    m_bar.setGeometry(40, 40, 320, 50);
    m_bar.show();
    away();
}

int SkinnedBar::add(uint8_t style, const QString& caption)
{
    return m_bar.addButton(QStringLiteral("k%1").arg(m_bar.buttonCount() + 1), caption, QString(), style);
}

void SkinnedBar::setState(int button, uint8_t state)
{
    m_bar.toolbarWindow()->setButtonState(button - 1, state);
}

bool SkinnedBar::attach(const QImage& skin, bool textAtRight)
{
    if (!m_skinner.SubClassToolBar(hwndOf(&m_bar), textAtRight))
        return false;
    m_skinner.SetSkinPicture(PictureObject::fromImage(skin));
    return true;
}

QRect SkinnedBar::rect(int button) const
{
    return m_bar.toolbarWindow()->itemRect(button - 1);
}

void SkinnedBar::hover(int button, int dx, int dy)
{
    const QRect r = rect(button);
    QCursor::setPos(m_bar.toolbarWindow()->mapToGlobal(QPoint(r.left() + dx, r.top() + dy)));
}

void SkinnedBar::away()
{
    QCursor::setPos(0, 0);
}

QImage SkinnedBar::shot()
{
    return m_bar.toolbarWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage blueSkin()
{
    return bitmapResource(QStringLiteral("BITMAP_0")).convertToFormat(QImage::Format_RGB32);
}

QImage greySkin()
{
    return bitmapResource(QStringLiteral("BITMAP_1")).convertToFormat(QImage::Format_RGB32);
}

QRgb pieceColor(int piece)
{
    return qRgb(0x80, 0x10 + 0x10 * piece, 0x40);
}

QImage numberedSkin()
{
    QImage skin = blueSkin();
    // The key colour is read from the skin itself, so the recolouring below leaves every key
    // pixel, and with it the outline of each piece, as it was.
    const QRgb key = skin.pixel(219, 1);
    for (int piece = 0; piece < 12; ++piece) {
        // Pieces are 15 columns wide and stand side by side: piece 2 covers columns 30 to 44, and
        // piece 11 ends at 179, well short of the text colour pixels in column 215.
        for (int x = 15 * piece; x < 15 * piece + 15; ++x) {
            for (int y = 0; y < skin.height(); ++y) {
                if (skin.pixel(x, y) != key)
                    skin.setPixel(x, y, pieceColor(piece));
            }
        }
    }
    skin.setPixel(215, 0, kNumberedNormalText);
    skin.setPixel(215, 6, kNumberedPressedText);
    skin.setPixel(215, 10, kNumberedDisabledText);
    return skin;
}
