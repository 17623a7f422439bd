/*
 * Checks the toolbar skinner by painting a toolbar into an image and comparing single pixels with
 * the skin bitmap they must come from. The fixture shows a toolbar, and the tests add buttons,
 * attach the skinner, set states or move the cursor, and then grab a fresh image. The order
 * matters: the look depends on where the cursor is, so a shot only tells something about the last
 * move before it. Two tests put a window procedure of their own in the toolbar's place, one to
 * make the attachment fail halfway and one to number the buttons differently.
 */
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarMessages.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/controls/WindowPainting.h"
#include "platform/core/Color.h"
#include "platform/core/Resources.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/gdi/Objects.h"
#include "platform/win/Win.h"
#include "tests/toolbar_skin/MessageBoxCatcher.h"
#include "toolbar_skin/cSubclassToolBar.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

// The alpha byte is part of the value, because pixel() on an RGB32 image returns 0xFF there.
constexpr QRgb kNavy = 0xFF000080;

std::shared_ptr<PictureObject> skin(const char* name)
{
    return PictureObject::fromImage(bitmapResource(QString::fromLatin1(name)));
}

// A picture of one opaque colour, so that a test can find its edges on a button to the pixel.
QImage solid(QRgb colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class SubclassToolBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        skin0 = bitmapResource(QStringLiteral("BITMAP_0"));
        // The tests read this bitmap by fixed coordinates: pieces 15 columns wide from the left,
        // the separator at column 190 and the background at column 195. With another size they
        // would compare the wrong pixels, so the test stops here.
        ASSERT_EQ(skin0.size(), QSize(220, 23));
        // 16 x 16 pictures make the buttons 23 x 23 pixels.
        bar.setImageList(&normal);
        bar.setGeometry(40, 40, 320, 30);
        bar.show();
        // The toolbar starts at (40, 40), so the cursor is outside it until a test calls hover.
        QCursor::setPos(0, 0);
    }

    // The toolbar window as it paints now.
    QImage shot() { return bar.toolbarWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    HWND host() { return hwndOf(&bar); }
    HWND inner() { return hwndOf(bar.toolbarWindow()); }
    QRect rect(int index) const { return bar.toolbarWindow()->itemRect(index - 1); }
    // dx chooses the part of the button that is hit, which matters for a drop-down button with its
    // arrow at the right end.
    void hover(int index, int dx = 2)
    {
        const QRect r = rect(index);
        QCursor::setPos(bar.toolbarWindow()->mapToGlobal(QPoint(r.left() + dx, r.top() + 2)));
    }
    // The expected colour, with the alpha byte forced to 0xFF so that it compares equal to a pixel
    // of shot().
    QRgb skinPixel(int x, int y) const { return skin0.pixel(x, y) | 0xFF000000; }
    // Connects first and sets the skin second; a failed connection leaves this helper before the
    // skin is set.
    void attach(bool right = false)
    {
        ASSERT_TRUE(skinner.SubClassToolBar(host(), right));
        skinner.SetSkinPicture(skin("BITMAP_0"));
    }

    QImage skin0;
    ImageList normal{QSize(16, 16)};
    Toolbar bar;
    // Declared last and therefore destroyed first, while the toolbar it is attached to and that
    // toolbar's image list still exist.
    cSubclassToolBar skinner;
};

TEST_F(SubclassToolBar, ReadsItsColoursFromTheSkin)
{
    // No window is attached at this point: the colours must be readable from the picture alone.
    skinner.SetSkinPicture(skin("BITMAP_0"));
    EXPECT_EQ(skinner.normalTextColor(), 0u);
    EXPECT_EQ(skinner.pressedTextColor(), 0u);
    EXPECT_EQ(skinner.disabledTextColor(), rgbValue(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(skinner.keyColor(), 0u);
    EXPECT_EQ(skinner.toolbarWindow(), 0u) << "a skin alone attaches nothing";
}

TEST_F(SubclassToolBar, AttachingMakesTheToolbarFlatAndDetachingGivesTheStyleBack)
{
    ToolbarWindow* window = bar.toolbarWindow();
    // Starting with the tooltip style alone makes each style bit that the attachment adds visible
    // in the comparisons below.
    window->setToolbarStyle(TBSTYLE_TOOLTIPS);
    ASSERT_TRUE(skinner.SubClassToolBar(host(), true));
    EXPECT_EQ(skinner.toolbarWindow(), inner());
    EXPECT_TRUE(skinner.textAtRight());
    EXPECT_FALSE(skinner.secondKind());
    EXPECT_EQ(SendMessageA(inner(), TB_GETSTYLE, 0, 0), LRESULT(TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | TBSTYLE_LIST));

    // A second attachment saves the style it finds, and that one comes back.
    ASSERT_TRUE(skinner.SubClassToolBar(host(), false));
    EXPECT_TRUE(skinner.textAtRight()) << "the list style stays, so the captions stay right";
    // True asks for the saved style. The second attachment found the flat and list styles already
    // set and saved them, so they stay and the bare tooltip style of the beginning does not
    // return.
    skinner.UnSubClassToolBar(true);
    EXPECT_EQ(window->toolbarStyle(), TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | TBSTYLE_LIST);
    EXPECT_EQ(skinner.toolbarWindow(), 0u);

    // With the list style cleared again, passing false adds the flat style only.
    window->setToolbarStyle(TBSTYLE_TOOLTIPS);
    ASSERT_TRUE(skinner.SubClassToolBar(host(), false));
    EXPECT_FALSE(skinner.textAtRight());
    EXPECT_EQ(window->toolbarStyle(), TBSTYLE_TOOLTIPS | TBSTYLE_FLAT);
    skinner.UnSubClassToolBar(false);
    EXPECT_EQ(window->toolbarStyle(), TBSTYLE_TOOLTIPS | TBSTYLE_FLAT) << "not restored without Restore";
}

TEST_F(SubclassToolBar, FindsNoToolbarInAPlainWindow)
{
    // The attachment is given the outer window and looks for the toolbar inside it; this widget
    // has no child window, so there is nothing to find.
    QWidget plain;
    EXPECT_FALSE(skinner.SubClassToolBar(hwndOf(&plain), false));
    EXPECT_EQ(skinner.toolbarWindow(), 0u);
}

TEST_F(SubclassToolBar, SwallowsTheEraseAndPaintsTheBackgroundBandFromTheSkin)
{
    bar.addButton(QStringLiteral("k1"), QString(), QString());
    EXPECT_EQ(SendMessageA(inner(), WM_ERASEBKGND, 0, 0), 1) << "the toolbar's own answer";
    attach();
    // The 0 shows that the message no longer reaches the toolbar's own procedure, which answered 1
    // above.
    EXPECT_EQ(SendMessageA(inner(), WM_ERASEBKGND, 0, 0), 0);

    const QImage image = shot();
    const int bottom = image.height() - 1;
    // The columns lie right of the only button, and 319 is the last one of the 320, so the band
    // has to reach the far edge.
    for (int x : {100, 250, 319}) {
        EXPECT_EQ(image.pixel(x, 0), 0xFFE3EFFF) << x;
        EXPECT_EQ(image.pixel(x, 4), skinPixel(195, 4)) << x;
        EXPECT_EQ(image.pixel(x, bottom), 0xFF3B619C) << x;
        // Rows near the lower edge are matched from the bottom up: the last of the bitmap's 23
        // rows is 22, and four rows above it is row 18.
        EXPECT_EQ(image.pixel(x, bottom - 4), skinPixel(195, 18)) << x;
    }

    // The grey skin is another bitmap and nothing else.
    skinner.SetSkinPicture(skin("BITMAP_1"));
    EXPECT_EQ(shot().pixel(200, 0), 0xFFFAF9F5);
    EXPECT_EQ(shot().pixel(200, bottom), 0xFFA3A37C);

    // The band follows the toolbar's size.
    bar.resize(400, 40);
    // The size is now 400 x 40, so the last column is 399 and the last row 39; a band kept from
    // the old size would miss both.
    const QImage wider = shot();
    EXPECT_EQ(wider.pixel(399, 0), 0xFFFAF9F5);
    EXPECT_EQ(wider.pixel(399, 39), 0xFFA3A37C);
}

// Painted straight into the window's image (an RGB32 image, as the screen's paint buffer is) or
// through a copy (the pixmap that grab() paints), the skinned toolbar looks the same, and only
// the part being painted changes.
TEST_F(SubclassToolBar, TheWindowsImageAndACopyShowTheSameToolbar)
{
    normal.add(QStringLiteral("k1"), solid(qRgb(200, 40, 40)));
    bar.addButton(QStringLiteral("k1"), QString(), QString());
    bar.setButtonImage(1, QStringLiteral("k1"));
    attach();
    QWidget* window = bar.toolbarWindow();
    const QImage copied = shot();
    QImage direct(window->size(), QImage::Format_RGB32);
    // Green marks pixels that nobody has painted. One left over would make the comparison with the
    // copy fail.
    direct.fill(Qt::green);
    window->render(&direct);
    EXPECT_TRUE(direct == copied);
    const QRect left(0, 0, 12, window->height());
    const QRect right(12, 0, window->width() - 12, window->height());
    QImage part(window->size(), QImage::Format_RGB32);
    part.fill(Qt::green);
    // The region ends at column 12, in the middle of the 23 pixel wide button, so a piece or
    // picture drawn without regard to the region would spill into the green half.
    window->render(&part, QPoint(), QRegion(left));
    EXPECT_TRUE(part.copy(left) == copied.copy(left));
    QImage untouched(right.size(), QImage::Format_RGB32);
    untouched.fill(Qt::green);
    EXPECT_TRUE(part.copy(right) == untouched);
}

TEST_F(SubclassToolBar, PicksThePieceByStateAndCursor)
{
    for (int i = 0; i < 3; ++i)
        bar.addButton(QStringLiteral("k%1").arg(i), QString(), QString());
    bar.setButtonValue(2, true);   // checked: state 5
    bar.setButtonEnabled(3, false); // state 0
    attach();

    // Away from the cursor only the checked button has a piece: piece 2, framed in navy.
    QImage image = shot();
    const QRect checked = rect(2);
    EXPECT_EQ(image.pixel(checked.left() + 1, checked.top() + 1), kNavy);
    // Piece 2 begins at column 2 * 15 = 30 of the skin, and the point (2, 2) is the first one
    // inside its frame.
    EXPECT_EQ(image.pixel(checked.left() + 2, checked.top() + 2), skinPixel(30 + 2, 2));
    // The toolbar's own sunken frame would lie on the piece's transparent corner.
    EXPECT_EQ(image.pixel(checked.left(), checked.top()), skinPixel(195, checked.top()))
        << "the toolbar's own painting found nothing left to paint";
    const QRect plain = rect(1);
    EXPECT_EQ(image.pixel(plain.left() + 1, plain.top() + 1), skinPixel(195, plain.top() + 1));

    // Under the cursor: piece 0 for an enabled button, piece 3 for a checked one, none when disabled.
    const struct {
        int button;
        // The number of the piece in the skin, or -1 when the background must show instead.
        int piece;
    } cases[] = {{1, 0}, {2, 3}, {3, -1}};
    for (const auto& c : cases) {
        hover(c.button);
        // The cursor decides the piece, so the image taken before the move is of no use for this
        // case.
        image = shot();
        const QRect r = rect(c.button);
        const QRgb corner = image.pixel(r.left() + 2, r.top() + 2);
        if (c.piece < 0) {
            EXPECT_EQ(corner, skinPixel(195, r.top() + 2)) << "button " << c.button;
        } else {
            EXPECT_EQ(corner, skinPixel(15 * c.piece + 2, 2)) << "button " << c.button;
            EXPECT_EQ(image.pixel(r.left() + 1, r.top() + 1), kNavy) << "button " << c.button;
            // Column 0 and row 0 of a piece are key colour: the background shows there.
            EXPECT_EQ(image.pixel(r.left(), r.top() + 3), skinPixel(195, r.top() + 3)) << "button " << c.button;
            EXPECT_EQ(image.pixel(r.left() + 3, r.top()), skinPixel(195, r.top())) << "button " << c.button;
        }
    }
}

TEST_F(SubclassToolBar, PressedButtonUnderTheCursorTakesPieceOne)
{
    bar.addButton(QStringLiteral("k1"), QString(), QString());
    attach();
    // The state byte goes straight into the inner window, where button 1 has index 0. This gives a
    // pressed button without a real mouse press.
    bar.toolbarWindow()->setButtonState(0, TBSTATE_ENABLED | TBSTATE_PRESSED);
    hover(1);
    const QRect r = rect(1);
    // Piece 1 begins at skin column 15, so its point (2, 2) is at column 17.
    EXPECT_EQ(shot().pixel(r.left() + 2, r.top() + 2), skinPixel(15 + 2, 2));
}

TEST_F(SubclassToolBar, DropDownArrowPartTurnsToPieceNineWhileAMenuIsOpen)
{
    bar.addButton(QStringLiteral("k1"), QString(), QString(), BTNS_DROPDOWN);
    attach();
    const QRect r = rect(1);
    // The arrow part is the last 13 columns of the button. The cursor offset of width - 3 used
    // next lies 10 columns into it.
    const int arrowLeft = r.left() + r.width() - 13;
    hover(1, r.width() - 3);
    QImage image = shot();
    EXPECT_EQ(image.pixel(r.left() + 2, r.top() + 2), skinPixel(60 + 2, 2)) << "piece 4 on the main part";
    EXPECT_EQ(image.pixel(arrowLeft + 2, r.top() + 2), skinPixel(120 + 2, 2)) << "piece 8 on the arrow part";

    QWidget menu(nullptr, Qt::Popup);
    // Windows gives menus the window class #32768. The popup gets a handle of that class before it
    // is shown, so it can pass for an open menu without a real menu loop, which would block the
    // test.
    createWindowHandle(&menu, "#32768", WS_POPUP, 0);
    menu.setGeometry(400, 400, 50, 50);
    menu.show();
    image = shot();
    EXPECT_EQ(image.pixel(arrowLeft + 2, r.top() + 2), skinPixel(135 + 2, 2)) << "piece 9 with a menu open";
    // The menu is still open here, but the arrow goes back to piece 8: piece 9 needs the open menu
    // and the cursor on the arrow together.
    hover(1, 2);
    EXPECT_EQ(shot().pixel(arrowLeft + 2, r.top() + 2), skinPixel(120 + 2, 2)) << "cursor on the main part";
}

TEST_F(SubclassToolBar, SeparatorsAndHiddenButtons)
{
    bar.addButton(QStringLiteral("k1"), QString(), QString());
    bar.addSeparator();
    bar.addButton(QStringLiteral("k2"), QString(), QString());
    attach();
    // A separator counts as a button, so it is number 2 and the button after it is number 3.
    const QRect sep = rect(2);
    const int middle = sep.top() + sep.height() / 2;
    // Halving 23 as an integer gives 11, so the middle of a separator 23 pixels high falls on row
    // 11, the middle row of the skin as well.
    EXPECT_EQ(shot().pixel(sep.left() + 3, middle), skinPixel(190, 11)) << "the separator line";
    EXPECT_EQ(shot().pixel(sep.left() + 3, sep.top() + 3), skinPixel(190, 3));

    // The hidden button leaves the background in its place, under the cursor too.
    const QRect before = rect(3);
    bar.setButtonVisible(3, false);
    QCursor::setPos(bar.toolbarWindow()->mapToGlobal(before.topLeft() + QPoint(2, 2)));
    EXPECT_EQ(shot().pixel(before.left() + 2, before.top() + 2), skinPixel(195, before.top() + 2));
}

TEST_F(SubclassToolBar, PlacesImagesWithThePressedOffsetAndTheHotList)
{
    ImageList hotList(QSize(16, 16));
    // The same key stands for red in one list and green in the other, so a single pixel tells
    // which list supplied the picture.
    normal.add(QStringLiteral("a"), solid(0xFFFF0000));
    hotList.add(QStringLiteral("a"), solid(0xFF00FF00));
    bar.toolbarWindow()->setHotImageList(&hotList);
    bar.addButton(QStringLiteral("k1"), QString(), QString());
    bar.setButtonImage(1, QStringLiteral("a"));
    attach();

    // 23 wide: the image stands at round(23 / 2 + 0 - 8) = round(3.5) = 4, and 2 below the top.
    const QRect r = rect(1);
    ASSERT_EQ(r.width(), 23);
    QImage image = shot();
    EXPECT_EQ(image.pixel(4, r.top() + 2), 0xFFFF0000u);
    EXPECT_NE(image.pixel(3, r.top() + 2), 0xFFFF0000u);

    // Checked and away from the cursor: one pixel right and down twice over, from the hot list.
    bar.setButtonValue(1, true);
    image = shot();
    // The left edge has moved from column 4 to column 6, since column 6 is green and column 5 is
    // not.
    EXPECT_EQ(image.pixel(6, r.top() + 3), 0xFF00FF00u);
    EXPECT_NE(image.pixel(5, r.top() + 3), 0xFF00FF00u);

    // Disabled with no disabled list: the shape drawn in the button-shadow colour.
    bar.setButtonValue(1, false);
    bar.setButtonEnabled(1, false);
    // Only the shape of the picture is left and its red is gone. Masking both sides to 24 bits
    // keeps the alpha byte out of the comparison.
    EXPECT_EQ(shot().pixel(4, r.top() + 2) & 0xFFFFFF, toQColor(translateColor(systemColor(kColorButtonShadow))).rgb() & 0xFFFFFF);
}

TEST_F(SubclassToolBar, ListToolbarCaptionStandsRightOfTheImage)
{
    normal.add(QStringLiteral("a"), solid(0xFFFF0000));
    bar.addButton(QStringLiteral("k1"), QStringLiteral("Enviar"), QString());
    bar.setButtonImage(1, QStringLiteral("a"));
    attach(true);
    const QRect r = rect(1);
    // The 8 is half the picture's height. A button 23 high at top 0 gives 11.5 - 8 - 1 = 2.5,
    // which qRound turns into 3.
    const int imageTop = qRound((r.height()) / 2.0 + r.top() - 8 - 1);
    const QImage image = shot();
    EXPECT_EQ(image.pixel(r.left() + 4, imageTop + 1), 0xFFFF0000u);
    EXPECT_NE(image.pixel(r.left() + 3, imageTop + 1), 0xFFFF0000u);
    // The caption is black, right of the image and ends 4 pixels before the button's edge.
    int darkest = 255;
    int rightmostInk = -1;
    // The picture covers columns 4 to 19 of the button, and the scan has to begin after it: qGray
    // of pure red is 87, which would pass for ink under the limit of 100.
    for (int x = r.left() + 20; x < r.right() + 1; ++x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int g = qGray(image.pixel(x, y));
            darkest = std::min(darkest, g);
            // The limit leaves out the pale edge pixels of smoothed letters, so the rightmost
            // column is that of a real stroke. It stays -1 if no caption is drawn, and the last
            // check then fails.
            if (g < 100)
                rightmostInk = x;
        }
    }
    EXPECT_LT(darkest, 60);
    EXPECT_LE(rightmostInk, r.right() - 4);
    // Together with the line above, this lets the last stroke end 4 to 9 columns before r.right(),
    // which leaves room for the blank space at the right of the last letter.
    EXPECT_GT(rightmostInk, r.right() - 10);
}

TEST_F(SubclassToolBar, DetachedToolbarPaintsItselfAndNothingLeaks)
{
    bar.addButton(QStringLiteral("k1"), QString(), QString());
    SendMessageA(inner(), WM_GETFONT, 0, 0); // the window keeps the font it hands out
    const gdi::LiveObjectCounts unskinned = gdi::liveObjectCounts();
    {
        cSubclassToolBar local;
        ASSERT_TRUE(local.SubClassToolBar(host(), false));
        local.SetSkinPicture(skin("BITMAP_0"));
        shot();
        // The count is taken after the first paint, because objects made then may be kept for
        // later ones. From here on, painting, hovering and resizing must release as many objects
        // as they create.
        const gdi::LiveObjectCounts painted = gdi::liveObjectCounts();
        hover(1);
        shot();
        bar.resize(330, 30);
        shot();
        EXPECT_EQ(gdi::liveObjectCounts(), painted) << painted.toString().toStdString() << " / "
                                                    << gdi::liveObjectCounts().toString().toStdString();
    }
    EXPECT_EQ(gdi::liveObjectCounts(), unskinned) << "the skin, its context and the band go with the skinner: "
                                                  << gdi::liveObjectCounts().toString().toStdString();
    EXPECT_NE(shot().pixel(200, 0), 0xFFE3EFFFu) << "and the toolbar paints itself again";

    // The block above detached by destroying its skinner. The rest checks an explicit detach, with
    // the fixture's skinner living on.
    attach();

    skinner.UnSubClassToolBar(false);
    EXPECT_NE(shot().pixel(200, 0), 0xFFE3EFFFu) << "the toolbar's own painting is back";
    EXPECT_EQ(SendMessageA(inner(), WM_ERASEBKGND, 0, 0), 1);
}

// An inner toolbar window that its control builds again when its style changes: the window that
// was asked for its style is gone by the time its messages would be intercepted.
struct RebuiltOnStyleChange {
    // Holds the window that the procedure builds, in a static because the procedure has no object
    // to keep it in. The host is its parent and destroys it.
    static ToolbarWindow*& replacement()
    {
        static ToolbarWindow* window = nullptr;
        return window;
    }
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == TB_GETSTYLE)
            return TBSTYLE_TOOLTIPS;
        if (message == TB_SETSTYLE) {
            // The parent has to be looked up before DestroyWindow, since hwnd names no window
            // afterwards.
            QWidget* host = widgetOf(hwnd)->parentWidget();
            DestroyWindow(hwnd);
            replacement() = new ToolbarWindow(host);
            // The new window takes over the style that was asked for, so the test can read from it
            // what the skinner sent.
            replacement()->setToolbarStyle(static_cast<uint32_t>(lParam));
            replacement()->addButton(ToolbarButton{});
            replacement()->setGeometry(host->rect());
            replacement()->show();
            // The sender still holds the old handle, which is dead by now. Its next step,
            // intercepting that window's messages, has to fail.
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};
// Lives at namespace scope, so the address given to the window stays valid for the whole run.
FunctionProcedure rebuiltOnStyleChangeProcedure{&RebuiltOnStyleChange::procedure};

TEST_F(SubclassToolBar, AFailedInterceptionIsShownAndTheToolbarKeepsItsOwnLook)
{
    QWidget host;
    host.setGeometry(40, 120, 200, 30);
    auto* first = new QWidget(&host);
    createWindowHandle(first, "ToolbarWindow32", WS_CHILD, 0, &rebuiltOnStyleChangeProcedure);
    host.show();

    // In place before the attachment, because the failure is reported in a message box during that
    // call.
    MessageBoxCatcher catcher;
    EXPECT_FALSE(skinner.SubClassToolBar(hwndOf(&host), false));
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].title, "Error in cSubclassToolBar.ssc_Subclass");
    EXPECT_EQ(catcher.boxes()[0].text, "Invalid window handle.");
    EXPECT_EQ(catcher.boxes()[0].style, kMbOk | kMbIconWarning);
    EXPECT_EQ(skinner.toolbarWindow(), 0u);

    // The toolbar there now has the flat style asked for and paints itself, skin or not.
    ToolbarWindow* toolbar = RebuiltOnStyleChange::replacement();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->toolbarStyle(), TBSTYLE_TOOLTIPS | TBSTYLE_FLAT);
    skinner.SetSkinPicture(skin("BITMAP_0"));
    EXPECT_EQ(SendMessageA(hwndOf(toolbar), WM_ERASEBKGND, 0, 0), 1) << "the toolbar's own answer";
    const QImage image = toolbar->grab().toImage();
    // This image is not converted to RGB32 as in shot(), so the alpha byte is set here before
    // comparing.
    EXPECT_NE(image.pixel(150, 0) | 0xFF000000, 0xFFE3EFFFu) << "no skin band";
    EXPECT_EQ(catcher.boxes().size(), 1u) << "nothing more to report";
}

// A toolbar window of the later kind: it is asked for its buttons by index + 100 and answers the
// rest as the model toolbar window does.
struct SecondKind {
    // The toolbar window that holds the buttons and answers for the other one. The test sets it
    // before the first message can arrive.
    static ToolbarWindow*& model()
    {
        static ToolbarWindow* window = nullptr;
        return window;
    }
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const HWND inner = hwndOf(model());
        switch (message) {
        case TB_GETBUTTONINFOA:
            // A plain index is refused with -1, so a skinner that forgot the offset would learn
            // nothing about any button. Index 100 becomes button 0 of the model.
            return wParam < 100 ? -1 : SendMessageA(inner, message, wParam - 100, lParam);
        // These go on unchanged: the count, the rectangles and the captions use the plain index,
        // and only the button information is asked for with the offset of 100.
        case TB_BUTTONCOUNT:
        case TB_GETITEMRECT:
        case TB_GETBUTTONTEXTA:
        case TB_GETIMAGELIST:
        case TB_GETHOTIMAGELIST:
        case TB_GETDISABLEDIMAGELIST:
        case TB_GETSTYLE:
        case TB_SETSTYLE:
        case WM_GETFONT:
            return SendMessageA(inner, message, wParam, lParam);
        case WM_PAINT:
            if (takeValidatedPaint(hwnd))
                return 0;
            break;
        default:
            break;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};
FunctionProcedure secondKindProcedure{&SecondKind::procedure};

TEST_F(SubclassToolBar, SecondKindIsAskedByIndexPlusHundredAndGetsShorterPieces)
{
    // Only supplies answers and is never shown. It is declared before the host, so it outlives the
    // window that forwards messages to it.
    ToolbarWindow model;
    model.setImageList(&normal);
    model.addButton(ToolbarButton{});
    model.setButtonState(0, TBSTATE_ENABLED | TBSTATE_CHECKED);
    SecondKind::model() = &model;
    QWidget host;
    auto* second = new QWidget(&host);
    createWindowHandle(second, cSubclassToolBar::kSecondToolbarClass, WS_CHILD, 0, &secondKindProcedure);
    host.setGeometry(40, 120, 200, 30);
    second->setGeometry(0, 0, 200, 30);
    host.show();

    ASSERT_TRUE(skinner.SubClassToolBar(hwndOf(&host), false));
    EXPECT_TRUE(skinner.secondKind());
    skinner.SetSkinPicture(skin("BITMAP_0"));
    const QImage image = second->grab().toImage();
    // The rectangle comes from the model, but it holds for the painted window too, which passes
    // TB_GETITEMRECT on to it.
    const QRect r = model.itemRect(0);
    ASSERT_EQ(r.height(), 23);
    // The checked button's piece 2 is 21 rows high: its bottom frame lies two rows up.
    EXPECT_EQ(image.pixel(r.left() + 3, r.top() + 20), kNavy);
    EXPECT_EQ(image.pixel(r.left() + 3, r.top() + 1), kNavy);
    EXPECT_NE(image.pixel(r.left() + 3, r.top() + 22), kNavy);
    // The skinner belongs to the fixture and outlives the windows of this test, so it lets go of
    // them before they are destroyed.
    skinner.UnSubClassToolBar(false);
}

} // namespace
