/*
 * Talks to the toolbar in Win32 terms: messages go through SendMessageA to the handle of the inner
 * toolbar window, and answers come back as return values, filled structures or text buffers.
 * Toolbar's own methods count buttons from 1, whereas the messages and ToolbarWindow count from 0
 * or go by command number. Many answers are checked against what ToolbarWindow reports for the
 * same button. The last test draws from an image list through the ImageList calls instead.
 */
#include "platform/controls/ImageList.h"
#include "platform/controls/ImageListCalls.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarMessages.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Shapes.h"
#include "platform/win/Win.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Sets up four entries: a checked button with a caption at index 0, a separator at 1, a drop-down
// with a long caption at 2, and a button without caption at 3. The image list is declared before
// the bar, so it outlives the bar that refers to it.
class ToolbarMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.setImageList(&images);
        bar.addButton(QStringLiteral("k1"), QStringLiteral("Enviar"), QString());
        bar.addSeparator();
        bar.addButton(QStringLiteral("k2"), QStringLiteral("Un texto de más de treinta y un bytes"), QString(),
                      BTNS_DROPDOWN);
        bar.addButton(QStringLiteral("k3"), QString(), QString());
        bar.setButtonValue(1, true);
        bar.resize(400, 30);
    }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(hwndOf(bar.toolbarWindow()), message, wParam, lParam);
    }

    ImageList images{QSize(16, 16)};
    Toolbar bar;
};

TEST_F(ToolbarMessages, ToolbarWindowsAreFoundByTheirClass)
{
    EXPECT_EQ(FindWindowExA(hwndOf(&bar), 0, "ToolbarWindow32", nullptr), hwndOf(bar.toolbarWindow()));
    EXPECT_EQ(send(TB_BUTTONCOUNT), 4);
}

TEST_F(ToolbarMessages, ButtonInfoByIndexOrByCommand)
{
    const ToolbarButton third = bar.toolbarWindow()->buttonInfo(2);
    TBBUTTONINFOA info;
    // The mask picks the fields to fill in and, through TBIF_BYINDEX, makes wParam an index;
    // without that bit wParam is a command number.
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STATE | TBIF_STYLE | TBIF_SIZE;
    EXPECT_EQ(send(TB_GETBUTTONINFOA, 2, reinterpret_cast<LPARAM>(&info)), 2);
    EXPECT_EQ(info.idCommand, third.command);
    EXPECT_EQ(info.fsState, TBSTATE_ENABLED);
    EXPECT_EQ(info.fsStyle, BTNS_DROPDOWN);
    EXPECT_EQ(info.cx, third.rect.width());

    TBBUTTONINFOA byCommand;
    byCommand.dwMask = TBIF_STATE | TBIF_STYLE;
    const WPARAM firstCommand = static_cast<WPARAM>(bar.toolbarWindow()->buttonInfo(0).command);
    EXPECT_EQ(send(TB_GETBUTTONINFOA, firstCommand, reinterpret_cast<LPARAM>(&byCommand)), 0);
    EXPECT_EQ(byCommand.fsState, TBSTATE_ENABLED | TBSTATE_CHECKED);

    info.dwMask = TBIF_BYINDEX | TBIF_STATE;
    EXPECT_EQ(send(TB_GETBUTTONINFOA, 4, reinterpret_cast<LPARAM>(&info)), -1) << "no fifth button";
    EXPECT_EQ(send(TB_GETBUTTONINFOA, 104, reinterpret_cast<LPARAM>(&info)), -1);
}

TEST_F(ToolbarMessages, ItemRectsAndStyle)
{
    RECT r;
    ASSERT_EQ(send(TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)), 1);
    const QRect separator = bar.toolbarWindow()->itemRect(1);
    EXPECT_EQ(r.left, separator.left());
    // QRect::right() is the last column inside, left + width - 1, so passing it on unchanged would
    // give a value one too small.
    EXPECT_EQ(r.right, separator.left() + ToolbarWindow::kSeparatorWidth) << "right edge exclusive";
    EXPECT_EQ(send(TB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&r)), 0);

    send(TB_SETSTYLE, 0, TBSTYLE_FLAT | TBSTYLE_LIST);
    EXPECT_EQ(bar.toolbarWindow()->toolbarStyle(), TBSTYLE_FLAT | TBSTYLE_LIST);
    EXPECT_EQ(send(TB_GETSTYLE), LRESULT(TBSTYLE_FLAT | TBSTYLE_LIST));
}

TEST_F(ToolbarMessages, ButtonTextTellsItsLengthAndLeavesAnEmptyCaptionsBufferAlone)
{
    const auto command = [&](int index) { return static_cast<WPARAM>(bar.toolbarWindow()->buttonInfo(index).command); };
    // The caption has 37 characters but 38 bytes in UTF-8, as the accented letter takes two. The
    // length reported is in bytes without the terminator, and a call with no buffer gives just
    // that, so a caller can size its buffer first.
    const QByteArray long_ = QStringLiteral("Un texto de más de treinta y un bytes").toUtf8();
    EXPECT_EQ(send(TB_GETBUTTONTEXTA, command(2)), long_.size());
    // Filled with spaces, so the text compares equal only if a terminating zero is written after
    // it.
    QByteArray buffer(long_.size() + 1, ' ');
    EXPECT_EQ(send(TB_GETBUTTONTEXTA, command(2), reinterpret_cast<LPARAM>(buffer.data())), long_.size());
    EXPECT_EQ(QByteArray(buffer.constData()), long_);

    // For an empty caption not even a terminator is written, so a caller has to clear its buffer
    // beforehand.
    QByteArray untouched(32, ' ');
    EXPECT_EQ(send(TB_GETBUTTONTEXTA, command(3), reinterpret_cast<LPARAM>(untouched.data())), 0);
    EXPECT_EQ(untouched, QByteArray(32, ' '));
    EXPECT_EQ(send(TB_GETBUTTONTEXTA, 9999), -1);
}

TEST_F(ToolbarMessages, ImageListsAndFont)
{
    const auto list = static_cast<HIMAGELIST>(send(TB_GETIMAGELIST));
    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    EXPECT_EQ(send(TB_GETHOTIMAGELIST), 0);
    EXPECT_EQ(send(TB_GETDISABLEDIMAGELIST), 0);
    EXPECT_FALSE(ImageList_GetIconSize(0, &cx, &cy));

    // The same handle while the font stays; another one once it changes.
    const LRESULT font = send(WM_GETFONT);
    EXPECT_NE(font, 0);
    EXPECT_EQ(send(WM_GETFONT), font);
    QFont bigger = bar.toolbarWindow()->font();
    bigger.setPointSizeF(bigger.pointSizeF() + 4);
    bar.toolbarWindow()->setFont(bigger);
    EXPECT_NE(send(WM_GETFONT), font);
}

TEST_F(ToolbarMessages, ImageListDrawLeavesTransparentPixelsAlone)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(3, 4, qRgb(255, 0, 0));
    images.add(QStringLiteral("dot"), picture);
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(qRgb(0, 0, 255));
    const gdi::HDC dc = gdi::createImageDC(&target);
    // The red pixel at (3, 4) lands at (2 + 3, 2 + 4) = (5, 6), and its transparent neighbour
    // leaves the blue at (6, 6). Index 1 fails because the list holds one picture.
    EXPECT_TRUE(ImageList_Draw(imageListHandle(&images), 0, dc, 2, 2, ILD_TRANSPARENT));
    EXPECT_FALSE(ImageList_Draw(imageListHandle(&images), 1, dc, 2, 2, ILD_TRANSPARENT));
    EXPECT_EQ(gdi::GetPixel(dc, 5, 6), rgbValue(255, 0, 0));
    EXPECT_EQ(gdi::GetPixel(dc, 6, 6), rgbValue(0, 0, 255));
    gdi::ReleaseDC(dc);
}

} // namespace
