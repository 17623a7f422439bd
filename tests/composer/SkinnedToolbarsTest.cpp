// The composer's own two toolbars as their skinners paint them, in both skins: hot, pressed and
// checked buttons, separators under the pointer, the pictures' pressed offset.
#include "composer/Form1.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/core/Rounding.h"
#include "platform/win/Win.h"
#include "tests/composer/StartedForm1.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// What each skin shows on the frame row (1) and the first fill row (2) of a piece.
struct PieceColours {
    QRgb frame;
    QRgb fill;
};

struct SkinCase {
    const char* name;
    int index;
    PieceColours piece[4];
    QRgb separatorLine;
};

const SkinCase kSkins[] = {
    {"Skin Azul", 0,
     {{0xFF000080, 0xFFFFFBD6}, {0xFF000080, 0xFFFE8947}, {0xFF000080, 0xFFFFDA93}, {0xFF000080, 0xFFFE8947}},
     0xFF6A8CCB},
    {"Skin Gris", 1,
     {{0xFF316AC5, 0xFFC1D2EE}, {0xFF4B4B6F, 0xFF98B5E2}, {0xFF316AC5, 0xFFE1E6E8}, {0xFF4B4B6F, 0xFF98B5E2}},
     0xFFC5C2B8},
};

class SkinnedToolbars : public StartedForm1 {
protected:
    void TearDown() override
    {
        QCursor::setPos(0, 0);
        StartedForm1::TearDown();
    }

    static QImage shot(Toolbar* bar)
    {
        return bar->toolbarWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QRect rect(Toolbar* bar, int button) { return bar->toolbarWindow()->itemRect(button - 1); }
    static void hover(Toolbar* bar, int button)
    {
        const QRect r = rect(bar, button);
        QCursor::setPos(bar->toolbarWindow()->mapToGlobal(r.topLeft() + QPoint(2, 2)));
    }
    static void away() { QCursor::setPos(0, 0); }

    // The piece's colours at columns 2 of the button's frame and fill rows; a piece's top-left
    // corner is copied unstretched.
    static void expectPiece(const QImage& image, const QRect& r, const PieceColours& colours)
    {
        EXPECT_EQ(image.pixel(r.left() + 2, r.top() + 1), colours.frame);
        EXPECT_EQ(image.pixel(r.left() + 2, r.top() + 2), colours.fill);
    }
    // Pixels of the button's picture that differ from the opaque pixels of the list's image,
    // placed at `at`.
    static int pictureMismatches(const QImage& image, const ImageList& list, int picture, QPoint at)
    {
        const QImage icon = list.image(picture).convertToFormat(QImage::Format_ARGB32);
        int mismatches = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb p = icon.pixel(x, y);
                if (qAlpha(p) == 255 && image.pixel(at.x() + x, at.y() + y) != p)
                    ++mismatches;
            }
        }
        return mismatches;
    }
};

TEST_F(SkinnedToolbars, FormatToolbarButtonsAndSeparatorsTakeTheirPieces)
{
    Toolbar* bar = form->Toolbar1();
    for (const SkinCase& skin : kSkins) {
        SCOPED_TRACE(skin.name);
        form->SubMnuSkin(skin.index)->trigger();

        // "Cursiva" under the pointer: piece 0.
        hover(bar, 2);
        expectPiece(shot(bar), rect(bar, 2), skin.piece[0]);

        // The separator after "Subrayado" under the pointer: piece 0 behind its line.
        hover(bar, 4);
        QImage image = shot(bar);
        const QRect separator = rect(bar, 4);
        ASSERT_EQ(separator.width(), 8);
        expectPiece(image, separator, skin.piece[0]);
        EXPECT_EQ(image.pixel(separator.left() + 3, separator.top() + 2), skin.separatorLine);

        // "Negrita" shown pressed, as the document's bold state sets it: piece 2 away from the
        // pointer, piece 3 under it; its picture two columns right and one row down.
        bar->setButtonValue(1, true);
        away();
        image = shot(bar);
        const QRect bold = rect(bar, 1);
        expectPiece(image, bold, skin.piece[2]);
        EXPECT_EQ(pictureMismatches(image, *bar->imageList(), 0, bold.topLeft() + QPoint(6, 3)), 0);
        hover(bar, 1);
        expectPiece(shot(bar), bold, skin.piece[3]);
        bar->setButtonValue(1, false);
        away();
        EXPECT_EQ(pictureMismatches(shot(bar), *bar->imageList(), 0, bold.topLeft() + QPoint(4, 2)), 0);
    }
}

TEST_F(SkinnedToolbars, AButtonHeldDownUnderThePointerTakesPieceOne)
{
    for (const SkinCase& skin : kSkins) {
        SCOPED_TRACE(skin.name);
        form->SubMnuSkin(skin.index)->trigger();
        for (Toolbar* bar : {form->Toolbar1(), form->Toolbar2()}) {
            // "Cursiva" on the format toolbar, "Adjuntar" on the main one; pressing does not
            // click, so nothing opens.
            const QRect r = rect(bar, 2);
            hover(bar, 2);
            QTest::mousePress(bar->toolbarWindow(), Qt::LeftButton, {}, r.topLeft() + QPoint(2, 2));
            ASSERT_EQ(bar->button(2).state, 6);
            expectPiece(shot(bar), r, skin.piece[1]);
            away();
            expectPiece(shot(bar), r, skin.piece[2]);
            // Released away from the button: no click, and the button is plain again.
            QTest::mouseRelease(bar->toolbarWindow(), Qt::LeftButton, {}, QPoint(r.right() + 200, 1));
            ASSERT_EQ(bar->button(2).state, 4);
        }
    }
}

TEST_F(SkinnedToolbars, MainToolbarButtonsTakeTheirPiecesWithCaptionsAtTheRight)
{
    Toolbar* bar = form->Toolbar2();
    for (const SkinCase& skin : kSkins) {
        SCOPED_TRACE(skin.name);
        form->SubMnuSkin(skin.index)->trigger();
        hover(bar, 1);
        QImage image = shot(bar);
        const QRect send = rect(bar, 1);
        expectPiece(image, send, skin.piece[0]);
        // The picture at L + 4, and halfway down less half its height and one row.
        const int pictureTop = roundHalfEven(send.height() / 2.0 + send.top() - 8 - 1);
        EXPECT_EQ(pictureMismatches(image, *bar->imageList(), 0, QPoint(send.left() + 4, pictureTop)), 0);

        // "Prioridad" shown pressed while its menu would be open: piece 2, picture one column
        // right and one row down.
        bar->setButtonValue(6, true);
        away();
        image = shot(bar);
        const QRect priority = rect(bar, 6);
        expectPiece(image, priority, skin.piece[2]);
        EXPECT_EQ(pictureMismatches(image, *bar->imageList(), 4, QPoint(priority.left() + 5, pictureTop + 1)), 0);
        bar->setButtonValue(6, false);
    }
}

TEST_F(SkinnedToolbars, PrioridadLooksPressedWhileItsMenuIsOpenAndReleasedOnceItCloses)
{
    Toolbar* bar = form->Toolbar2();
    QMenu* menu = form->MnuPrioridad();
    for (const SkinCase& skin : kSkins) {
        SCOPED_TRACE(skin.name);
        form->SubMnuSkin(skin.index)->trigger();
        const QRect priority = rect(bar, 6);
        const int pictureTop = roundHalfEven(priority.height() / 2.0 + priority.top() - 8 - 1);
        // Where no button stands the band shows on the same rows.
        const auto band = [](const QImage& image, int row) { return image.pixel(image.width() - 3, row); };

        // A real click: the menu opens without holding the click up, and stays open.
        hover(bar, 6);
        QTest::mouseClick(bar->toolbarWindow(), Qt::LeftButton, {}, priority.topLeft() + QPoint(2, 2));
        ASSERT_TRUE(menu->isVisible());
        const HWND menuWindow = FindWindowA("#32768", nullptr);
        ASSERT_NE(menuWindow, HWND(0));
        EXPECT_TRUE(IsWindowVisible(menuWindow));
        // Shown pressed, the button is checked (state 5): under the pointer piece 3, the
        // picture one column right and one row down; the visible menu window changes nothing
        // for a button that is no drop-down.
        EXPECT_EQ(bar->button(6).style, BTNS_BUTTON);
        EXPECT_EQ(bar->button(6).state, 5);
        QImage image = shot(bar);
        expectPiece(image, priority, skin.piece[3]);
        EXPECT_EQ(pictureMismatches(image, *bar->imageList(), 4, QPoint(priority.left() + 5, pictureTop + 1)), 0);
        // The pointer moved down into the menu: piece 2, still pressed.
        away();
        image = shot(bar);
        expectPiece(image, priority, skin.piece[2]);
        EXPECT_EQ(pictureMismatches(image, *bar->imageList(), 4, QPoint(priority.left() + 5, pictureTop + 1)), 0);

        // Closed without a choice: released, no piece away from the pointer, the picture back
        // in place; piece 0 under the pointer.
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_FALSE(menu->isVisible());
        EXPECT_EQ(bar->button(6).state, 4);
        image = shot(bar);
        EXPECT_EQ(image.pixel(priority.left() + 2, priority.top() + 1), band(image, priority.top() + 1));
        EXPECT_EQ(image.pixel(priority.left() + 2, priority.top() + 2), band(image, priority.top() + 2));
        EXPECT_EQ(pictureMismatches(image, *bar->imageList(), 4, QPoint(priority.left() + 4, pictureTop)), 0);
        hover(bar, 6);
        expectPiece(shot(bar), priority, skin.piece[0]);
        away();
    }
}

} // namespace
