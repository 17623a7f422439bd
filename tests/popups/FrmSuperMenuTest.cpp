/*
 * Exercises the pop-up picker window on its own, without the entry points that wait for a result.
 * A test shows one of its kinds (table, colours, font names, font sizes or emoticons), feeds it
 * pointer events or key-like calls, and checks the result fields together with the pixels it drew.
 * Hiding and unloading are separate steps: a pick hides the window, but its handle, image and
 * fields are still read afterwards, until unload() destroys the window. Each test ends by
 * unloading and comparing the count of live GDI objects with the one taken at its start.
 */
#include "popups/FrmSuperMenu.h"

#include "platform/controls/ImageList.h"
#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "platform/gdi/Objects.h"
#include "platform/win/Win.h"
#include "popups/PersistentImage.h"
#include "tests/popups/PopupTestSupport.h"
#include "tests/support/Scopes.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// The system colours of classicPalette().
constexpr ColorValue kHighlight = 0xC56A31;
// Window text is a near-black and highlighted text a near-white. Both differ slightly from pure
// black and white, so a label drawn in a fixed colour instead of the palette's wouldn't match the
// expected picture.
constexpr ColorValue kWindowText = 0x030201;
constexpr ColorValue kHighlightText = 0xFEFFFF;
// Highlight #316AC5 over the back colour #FCFCF9 at 120: (120 * 0x31 + 135 * 0xFC) / 255 = 156.5
// -> 0x9C, (120 * 0x6A + 135 * 0xFC) / 255 = 183.3 -> 0xB7, (120 * 0xC5 + 135 * 0xF9) / 255 = 224.5 -> 0xE1.
constexpr ColorValue kHighlightFill = 0xE1B79C;

class PickerTest : public ::testing::Test {
protected:
    // The count is taken once the owner and the picker object exist but before any window of the
    // picker is loaded, so whatever loading and drawing create has to be gone again at the end.
    void SetUp() override
    {
        setLogicalDpiForTests(96);
        m_objects = gdi::liveObjectCounts();
    }
    // Unloading comes before the comparison because a loaded picker may still hold its drawing
    // objects. Several tests have unloaded already, so unload() also has to cope with having
    // nothing loaded.
    void TearDown() override
    {
        picker.unload();
        EXPECT_EQ(gdi::liveObjectCounts(), m_objects) << gdi::liveObjectCounts().toString().toStdString();
        setLogicalDpiForTests(0);
    }

    // x and y are in twips, not pixels; at 96 DPI a pixel is 15 twips. The image list matters for
    // the emoticon kind, and the other kinds are mostly shown with a null pointer.
    void show(int kind, int x = 0, int y = 0, const ImageList* images = nullptr)
    {
        picker.ShowPopMenu(kind, hwndOf(&owner), x, y, images);
    }
    QWidget* window() const { return picker.window(); }
    QSize size() const { return window()->size(); }
    QImage image() const { return picker.image(); }

    // Pointer events from the window system to the picker's window, in its client pixels.
    QWindow* handle() const { return window()->windowHandle(); }
    // Goes through the window handle, as a real pointer would. Tests that need exactly one
    // handling of a move call picker.MouseMove() directly instead.
    void move(int x, int y) { QTest::mouseMove(handle(), QPoint(x, y)); }
    void press(int x, int y) { QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(x, y)); }
    // The handle is looked up again for the release. A press may already have hidden the picker,
    // which is fine as long as it stays loaded; after an unload there would be no window to send
    // to.
    void click(int x, int y)
    {
        press(x, y);
        release(x, y);
    }
    // Places the cursor without going through move(). The picker's timer runs later than the event
    // that armed it, so tests put the cursor where that check is meant to find it.
    void cursorTo(int x, int y) { QCursor::setPos(window()->mapToGlobal(QPoint(x, y))); }

    // Waits until the picker's one-shot timer has run and stopped.
    void awaitTimer() const
    {
        // Returns at once when the timer isn't armed, so a move over the picker has to come first
        // for the wait to mean anything.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !picker.timerArmed(); }, 5000)) << "the timer never ran";
    }

    const PaletteScope m_palette{classicPalette()};
    // The owner is declared before the picker and so outlives it; the palette above is set up
    // before either.
    OwnerWindow owner;
    FrmSuperMenu picker;

private:
    gdi::LiveObjectCounts m_objects;
};

// --- showing ---------------------------------------------------------------------------------

TEST_F(PickerTest, EachKindHasItsWindowSizeAndIsPlacedBelowTheOwnersClientPoint)
{
    struct Case {
        int kind;
        QSize size;
    };
    const Case cases[] = {
        {FrmSuperMenu::kTable, {154, 140}},
        {FrmSuperMenu::kColor, {168, 147}},
        {FrmSuperMenu::kFontName, {235, 272}},
        {FrmSuperMenu::kFontSize, {217, 198}},
    };
    for (const Case& c : cases) {
        // 150 and 300 twips at 15 twips per pixel are the client point (10, 20) that the position
        // is compared with.
        show(c.kind, 150, 300);
        EXPECT_EQ(size(), c.size) << "kind " << c.kind;
        EXPECT_EQ(window()->pos(), owner.mapToGlobal(QPoint(10, 20))) << "kind " << c.kind;
        EXPECT_EQ(image().size(), c.size);
        EXPECT_TRUE(picker.isShown());
        // Each kind starts from a freshly loaded window, so a size left by the previous kind can't
        // satisfy the check.
        picker.unload();
    }
}

TEST_F(PickerTest, ShowingLeavesActivationAndFocusWithTheOwner)
{
    for (int kind = 0; kind <= 4; ++kind) {
        // An empty list is handed to every kind, so the loop needn't know which number stands for
        // the one that draws images.
        ImageList none;
        show(kind, 0, 0, &none);
        // Activation could change while the window is coming up, so the owner is checked only
        // after the picker has been exposed; before that the checks would prove little.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window())) << "kind " << kind;
        EXPECT_EQ(QApplication::activeWindow(), &owner) << "kind " << kind;
        EXPECT_EQ(QApplication::focusWidget(), owner.field()) << "kind " << kind;
        picker.unload();
    }
}

TEST_F(PickerTest, IsABorderlessWindowWithTheFrameAndBackColour)
{
    show(FrmSuperMenu::kFontSize);
    EXPECT_EQ(window()->windowType(), Qt::ToolTip) << "no task-bar entry, never activated";
    EXPECT_TRUE(window()->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QImage shown = image();
    // The frame is one pixel wide: both opposite corners show its colour, and (1, 1) already shows
    // the back colour.
    EXPECT_EQ(colorAt(shown, 0, 0), 0x738F8Fu);
    EXPECT_EQ(colorAt(shown, shown.width() - 1, shown.height() - 1), 0x738F8Fu);
    EXPECT_EQ(colorAt(shown, 1, 1), 0xF9FCFCu);
}

TEST_F(PickerTest, DropShadowIsAddedToTheClassWhileLoadedAndGivenBackAtUnload)
{
    // The style belongs to the window class and not to one window, so it would stay changed for
    // later windows of that class if unload() didn't put the old value back. It has to be read
    // before load() adds the shadow bit.
    const DWORD before = classStyle("FrmSuperMenu");
    picker.load();
    EXPECT_EQ(GetClassLongA(picker.hwnd(), GCL_STYLE), before | CS_DROPSHADOW);
    EXPECT_FALSE(window()->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    // Kept in a local because the picker can't be asked for its handle once it is unloaded, and
    // the old handle is what must no longer name a window.
    const HWND handle = picker.hwnd();
    picker.unload();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(classStyle("FrmSuperMenu"), before);
}

TEST_F(PickerTest, FieldsOutliveTheWindowAndEachKindResetsOnlyItsOwn)
{
    show(FrmSuperMenu::kFontSize);
    // y = 40 lies in the third size item, which starts at 32 and ends before the next one at 50.
    // The result counts from 1, so 0 is left to mean that nothing was picked.
    click(50, 40);
    EXPECT_EQ(picker.ResultSize, 3);
    picker.unload();

    show(FrmSuperMenu::kColor);
    EXPECT_EQ(picker.ResultColor, -1);
    EXPECT_FALSE(picker.MoreColor);
    EXPECT_EQ(picker.ResultSize, 3) << "the colour picker leaves the size alone";
    picker.unload();

    show(FrmSuperMenu::kFontSize);
    EXPECT_EQ(picker.ResultSize, 0);
}

// --- table -----------------------------------------------------------------------------------

TEST_F(PickerTest, TableHighlightsTheCellsUpToThePointerAndLabelsThePick)
{
    // Cells are 30 pixels wide and high, and the cell under the pointer counts as selected. (40,
    // 70) gives 40 / 30 = 1 and 70 / 30 = 2 whole cells before it, hence 2 columns and 3 rows. At
    // (0, 0), on the frame, nothing is selected and the label offers to cancel.
    struct Case {
        int x, y;
        int columns, rows;
        QString label;
    };
    const Case cases[] = {
        {0, 0, 0, 0, QStringLiteral("Cancelar")},
        {40, 70, 2, 3, QStringLiteral("2 por 3 Tabla")},
        {75, 45, 3, 2, QStringLiteral("3 por 2 Tabla")},
        {153, 10, 6, 1, QStringLiteral("6 por 1 Tabla")}, // the sixth column lies outside the window
    };
    show(FrmSuperMenu::kTable);
    for (const Case& c : cases) {
        picker.MouseMove(Qt::NoButton, c.x, c.y);
        EXPECT_EQ(picker.TablaX, c.columns) << c.x << "," << c.y;
        EXPECT_EQ(picker.TablaY, c.rows) << c.x << "," << c.y;
        const QImage shown = image();
        for (int col = 0; col < 5; ++col) {
            for (int row = 0; row < 4; ++row) {
                const bool on = col < c.columns && row < c.rows;
                // Offset 4 falls on the cell's outline and offset 15 in its middle. The loops stop
                // at the five by four cells that fit the window, so for the last case all five
                // columns of the first row are lit while TablaX already says 6.
                EXPECT_EQ(colorAt(shown, 30 * col + 4, 30 * row + 4), on ? kHighlight : 0x738F8Fu);
                EXPECT_EQ(colorAt(shown, 30 * col + 15, 30 * row + 15), on ? kHighlightFill : 0xF9FCFCu)
                    << "cell " << col << "," << row << " for " << c.x << "," << c.y;
            }
        }
        const RECT strip{0, 140 - 18, 154, 140 - 1};
        const QImage expected = renderedLabel(shown.size(), 0xF9FCFC, strip, c.label, QStringLiteral("MS Sans Serif"),
                                              8, kWindowText, gdi::DT_CENTER);
        // The first and last columns are left out because the picker's frame crosses the strip
        // there, and the expected image has no frame.
        EXPECT_TRUE(sameRect(shown, expected, RECT{1, strip.top, 153, strip.bottom})) << c.label.toStdString();
    }
}

TEST_F(PickerTest, TableClickPicksTheHighlightedSize)
{
    show(FrmSuperMenu::kTable);
    move(75, 45);
    click(75, 45);
    EXPECT_FALSE(picker.isShown());
    EXPECT_EQ(picker.TablaX, 3);
    EXPECT_EQ(picker.TablaY, 2);
}

// The size follows the pointer's rounded cell number, not the count of cells it touches. The
// widths here are 30 * columns + 4, so six give 184, and the grown heights are 30 * rows + 50, so
// four give 170 and five give 200. A direction in which the pointer stays within the starting grid
// keeps its 154 or 140.
TEST_F(PickerTest, TableGrowsWhileTheLeftButtonIsHeld)
{
    struct Case {
        int x, y;
        QSize size;
    };
    const Case cases[] = {
        {166, 45, {184, 140}}, // 166 / 30 = 5.53: six columns
        {160, 45, {154, 140}}, // 5.33: still five
        {75, 130, {154, 170}}, // 4.33: four rows, the fifth fits above the label
        {75, 140, {154, 200}}, // 4.67: five
    };
    for (const Case& c : cases) {
        show(FrmSuperMenu::kTable);
        // The button has to go down inside the grid first. Without it the same move would merely
        // select, as in the test of the highlighted cells, where x = 153 leaves the window at its
        // size.
        press(75, 45);
        move(c.x, c.y);
        EXPECT_EQ(size(), c.size) << c.x << "," << c.y;
        EXPECT_EQ(image().size(), c.size);
        EXPECT_FALSE(picker.timerArmed()) << "no cancelling while dragging";
        release(c.x, c.y);
        EXPECT_FALSE(picker.isShown());
        picker.unload();
    }
}

// The selection counts the touched cell: 166 / 30 = 5 whole columns before the pointer makes six.
// The window has grown to 184 pixels by then, so the middle of the sixth column at x = 165 lies
// inside it and can be read.
TEST_F(PickerTest, TableDragBeyondTheEdgeSelectsTheNewColumn)
{
    show(FrmSuperMenu::kTable);
    press(75, 45);
    move(166, 45);
    EXPECT_EQ(picker.TablaX, 6);
    EXPECT_EQ(picker.TablaY, 2);
    EXPECT_EQ(colorAt(image(), 30 * 5 + 15, 15), kHighlightFill) << "the sixth column is drawn inside now";
    release(166, 45);
}

// The label strip starts at y = 140 - 18 = 122, so moving to y = 130 leaves the grid without
// choosing a cell. The selection is dropped later, when the timer finds the cursor there, and a
// press after that closes the picker with 0 by 0.
TEST_F(PickerTest, TableClickInTheLabelStripCancelsOnceTheTimerHasRun)
{
    show(FrmSuperMenu::kTable);
    move(75, 45);
    move(75, 130);
    EXPECT_EQ(picker.TablaX, 3) << "the label strip keeps the last selection";
    cursorTo(75, 130);
    awaitTimer();
    EXPECT_EQ(picker.TablaX, 0);
    EXPECT_EQ(picker.TablaY, 0);
    EXPECT_FALSE(picker.timerArmed()) << "the timer runs once";
    press(75, 130);
    EXPECT_FALSE(picker.isShown());
    release(75, 130);
    EXPECT_EQ(picker.TablaX, 0);
    EXPECT_EQ(picker.TablaY, 0);
}

// The same path without awaitTimer(): the press comes while the reset is still pending, so the
// picker closes with the 3 by 2 it last highlighted. Whether a click on the label cancels depends
// on this timing.
TEST_F(PickerTest, TableClickInTheLabelStripBeforeTheTimerKeepsTheSelection)
{
    show(FrmSuperMenu::kTable);
    move(75, 45);
    move(75, 130);
    press(75, 130);
    EXPECT_FALSE(picker.isShown());
    release(75, 130);
    EXPECT_EQ(picker.TablaX, 3);
    EXPECT_EQ(picker.TablaY, 2);
}

// --- colours ---------------------------------------------------------------------------------

TEST_F(PickerTest, ColoursWithoutPointerShowOnlySwatchesAndPlainLabels)
{
    show(FrmSuperMenu::kColor);
    const QImage shown = image();
    // The indices include the first and last swatch and some from rows between them. 11 and 15
    // have the same grey, so it is the position and not the colour that tells items apart.
    const struct {
        int index;
        ColorValue color;
    } swatches[] = {{0, 0x000000}, {1, rgbValue(0x99, 0x33, 0x00)}, {13, rgbValue(0, 0, 0xFF)},
                    {11, rgbValue(0x80, 0x80, 0x80)}, {15, rgbValue(0x80, 0x80, 0x80)},
                    {30, rgbValue(0x99, 0x33, 0x66)}, {39, 0xFFFFFF}};
    for (const auto& s : swatches) {
        // Eight swatches to a row, 20 pixels apart, starting at (4, 24). Index 30 is column 6 of
        // row 3, so its item begins at (124, 84).
        const int left = 20 * (s.index % 8) + 4;
        const int top = 20 * (s.index / 8) + 24;
        EXPECT_EQ(colorAt(shown, left + 3, top + 3), 0x738F8Fu) << s.index;
        EXPECT_EQ(colorAt(shown, left + 10, top + 10), s.color) << s.index;
        // One pixel inside the item but still outside the swatch, the place where the highlight
        // fill would show if the item were boxed.
        EXPECT_EQ(colorAt(shown, left + 1, top + 1), 0xF9FCFCu) << "plain items have no box: " << s.index;
    }
    EXPECT_FALSE(rectHasColor(shown, RECT{1, 1, 167, 146}, kHighlight));
    EXPECT_FALSE(rectHasColor(shown, RECT{1, 1, 167, 146}, kHighlightFill));
    // The small black swatch inside "Automático".
    EXPECT_EQ(colorAt(shown, 7, 7), 0x738F8Fu);
    EXPECT_EQ(colorAt(shown, 14, 14), 0x000000u);

    // The label is compared with a separately drawn one, which checks its text, size, colour and
    // centring at once.
    QImage expected = renderedLabel(shown.size(), 0xF9FCFC, RECT{4, 124, 165, 144}, QStringLiteral("Más Colores..."),
                                    QString(), 12, kWindowText, gdi::DT_CENTER);
    EXPECT_TRUE(sameRect(shown, expected, RECT{4, 124, 165, 144}));
}

TEST_F(PickerTest, ColourUnderThePointerIsBoxedAndBecomesCurrent)
{
    show(FrmSuperMenu::kColor);
    // Item 9 is column 1 of row 1, so its box starts at (24, 44) and the pointer at (30, 50) lies
    // inside.
    move(20 * 1 + 10, 20 * 1 + 30); // item 9
    EXPECT_EQ(picker.currentIndex(), 9);
    const QImage shown = image();
    EXPECT_EQ(colorAt(shown, 24, 44), kHighlight);
    EXPECT_EQ(colorAt(shown, 25, 45), kHighlightFill);
    EXPECT_EQ(colorAt(shown, 33, 53), rgbValue(0xFF, 0x66, 0x00)) << "the swatch stays";
    EXPECT_TRUE(picker.timerArmed());

    move(50, 130); // "Más Colores..."
    EXPECT_EQ(picker.currentIndex(), 41);
    EXPECT_EQ(colorAt(image(), 25, 45), kHighlightFill) << "still current when it was visited";
    // One pixel further, so that it counts as a new move. Each move repaints the items in index
    // order: in the first pass item 9 was still current when its turn came, and this second pass
    // finds 41 current and clears it.
    move(51, 130);
    const QImage more = image();
    EXPECT_EQ(colorAt(more, 25, 45), 0xF9FCFCu) << "the earlier item lost its box";
    QImage expected = renderedLabel(more.size(), kHighlightFill, RECT{4, 124, 165, 144},
                                    QStringLiteral("Más Colores..."), QString(), 12, kHighlightText, gdi::DT_CENTER);
    // One pixel smaller on each side than the item, which leaves out the outline of its box.
    EXPECT_TRUE(sameRect(more, expected, RECT{5, 125, 164, 143}));
}

TEST_F(PickerTest, ColourReleaseSetsTheResult)
{
    // Black is the value 0, so -1 has to stand for no colour. "Más Colores..." leaves -1 as well,
    // and MoreColor is what tells it from a release that hit nothing. The palette ends at x = 4 +
    // 8 * 20 = 164, so 166 misses it.
    struct Case {
        int x, y;
        int32_t color;
        bool more;
        bool closes;
    };
    const Case cases[] = {
        {50, 10, 0, false, true},                                       // "Automático": black
        {50, 130, -1, true, true},                                      // "Más Colores..."
        {20 * 5 + 10, 20 * 1 + 30, static_cast<int32_t>(rgbValue(0, 0, 0xFF)), false, true}, // item 13
        {2, 2, -1, false, false},                                       // on the frame
        {166, 60, -1, false, false},                                    // right of the palette
    };
    for (const Case& c : cases) {
        show(FrmSuperMenu::kColor);
        click(c.x, c.y);
        EXPECT_EQ(picker.ResultColor, c.color) << c.x << "," << c.y;
        EXPECT_EQ(picker.MoreColor, c.more) << c.x << "," << c.y;
        EXPECT_EQ(picker.isShown(), !c.closes) << c.x << "," << c.y;
        picker.unload();
    }
}

TEST_F(PickerTest, ColourKeysWrapAroundAndEnterNeedsACurrentItem)
{
    show(FrmSuperMenu::kColor);
    // Nothing is current yet, and the colour picker then ignores Enter. The font name picker
    // closes in the same situation.
    picker.Acept();
    EXPECT_TRUE(picker.isShown()) << "Enter with nothing current leaves the colour picker open";

    picker.SelectIndex(-1);
    EXPECT_EQ(picker.currentIndex(), 41) << "Up from nothing: Más Colores...";
    EXPECT_EQ(colorAt(image(), 4, 124), kHighlight);
    picker.SelectIndex(1);
    EXPECT_EQ(picker.currentIndex(), 0) << "Down from 41 wraps to the palette";
    EXPECT_EQ(colorAt(image(), 5, 25), kHighlightFill);
    EXPECT_EQ(colorAt(image(), 5, 125), 0xF9FCFCu);
    // The items form one ring: 0 to 39 are the swatches, 40 is "Automático" and 41 is "Más
    // Colores...". Two steps up from 0 lead to 41 and then 40, whose colour is black, hence the 0
    // below.
    picker.SelectIndex(-1);
    picker.SelectIndex(-1);
    EXPECT_EQ(picker.currentIndex(), 40);
    picker.Acept();
    EXPECT_FALSE(picker.isShown());
    EXPECT_EQ(picker.ResultColor, 0);
}

TEST_F(PickerTest, PointerAfterTheCurrentItemTakesOverInTheSamePass)
{
    show(FrmSuperMenu::kColor);
    picker.SelectIndex(1); // item 0
    // Called directly so that a single repaint happens before the image is read. Another pointer
    // event would repaint again and take the box off item 0.
    picker.MouseMove(Qt::NoButton, 20 * 2 + 10, 30); // item 2, visited after the current one
    EXPECT_EQ(picker.currentIndex(), 2);
    const QImage both = image();
    EXPECT_EQ(colorAt(both, 5, 25), kHighlightFill) << "the current item was drawn first";
    EXPECT_EQ(colorAt(both, 45, 25), kHighlightFill);

    // Going backwards there is no leftover: item 0 becomes current before item 2 has its turn, so
    // item 2 is drawn plain in the same pass.
    picker.MouseMove(Qt::NoButton, 10, 30); // item 0, before the current one
    EXPECT_EQ(picker.currentIndex(), 0);
    EXPECT_EQ(colorAt(image(), 45, 25), 0xF9FCFCu) << "visited after the pointer, no longer current";
}

TEST_F(PickerTest, TimerClearsTheCurrentItemOnceThePointerHasLeft)
{
    show(FrmSuperMenu::kColor);
    move(30, 50);
    EXPECT_EQ(picker.currentIndex(), 9);
    cursorTo(30, 50);
    awaitTimer();
    EXPECT_EQ(picker.currentIndex(), 9) << "still over the picker";

    // The timer runs once per arming and has stopped by now, so another move is needed to arm it.
    // Only then is the cursor taken off the picker, and the next check finds it gone.
    picker.MouseMove(Qt::NoButton, 30, 50);
    QCursor::setPos(owner.mapToGlobal(QPoint(500, 300)));
    awaitTimer();
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_FALSE(rectHasColor(image(), RECT{1, 1, 167, 146}, kHighlightFill));
}

// --- font names and sizes --------------------------------------------------------------------

TEST_F(PickerTest, FontNameReleaseAndKeys)
{
    show(FrmSuperMenu::kFontName);
    // Items are 28 pixels high and 30 apart, the first from y = 2 to 30 and the second from 32, so
    // y = 31 lies between them.
    click(100, 31); // between items 0 and 1
    EXPECT_TRUE(picker.isShown()) << "a release in a gap keeps the picker open";
    EXPECT_EQ(colorAt(image(), 100, 30), 0xF9FCFCu);

    // y = 100 falls in the fourth item, which runs from 92 to 120.
    click(100, 30 * 3 + 10);
    EXPECT_FALSE(picker.isShown());
    EXPECT_EQ(picker.ResultFontName, QStringLiteral("Garamond"));
    picker.unload();

    show(FrmSuperMenu::kFontName);
    // Showing the font names again has cleared the result of the previous opening. The two steps
    // down that follow go from nothing to item 0 and on to item 1, whose box starts at (2, 32).
    EXPECT_TRUE(picker.ResultFontName.isEmpty());
    picker.SelectIndex(1);
    picker.SelectIndex(1);
    EXPECT_EQ(colorAt(image(), 2, 32), kHighlight);
    EXPECT_EQ(colorAt(image(), 3, 33), kHighlightFill);
    picker.Acept();
    EXPECT_EQ(picker.ResultFontName, QStringLiteral("Bookman Old Style"));
}

// Unlike the colour picker, this one takes Enter with nothing current as the end of the choice and
// closes with an empty name.
TEST_F(PickerTest, FontNameEnterWithNothingCloses)
{
    show(FrmSuperMenu::kFontName);
    picker.Acept();
    EXPECT_FALSE(picker.isShown());
    EXPECT_TRUE(picker.ResultFontName.isEmpty());
}

TEST_F(PickerTest, FontNameIsDrawnInItsOwnFaceCentredInTheItem)
{
    show(FrmSuperMenu::kFontName);
    const QImage shown = image();
    // Item 0, "Arial", has its metric twin here: drawn in that face at 16 points.
    PersistentImage measure;
    measure.setFontName(QStringLiteral("Arial"));
    measure.setFontSize(16);
    const int height = measure.textHeight(QStringLiteral("Arial"));
    // The item runs from 2 to 30, so its middle is 2 + 14 = 16 and the text starts half its height
    // above that. The half is kept until the rounding: a height of 25 gives 3.5, which rounds to
    // the even 4.
    const int top = roundHalfEven(2 + 14 - height / 2.0);
    const QImage expected = renderedLabel(shown.size(), 0xF9FCFC, RECT{2, top, 233, top + height},
                                          QStringLiteral("Arial"), QStringLiteral("Arial"), 16, kWindowText,
                                          gdi::DT_CENTER);
    // Stays one pixel inside the item, so its outline doesn't take part in the comparison.
    EXPECT_TRUE(sameRect(shown, expected, RECT{3, 3, 232, 29}));
}

TEST_F(PickerTest, FontSizesAreLabelledAndPickedByNumber)
{
    show(FrmSuperMenu::kFontSize);
    const QImage shown = image();
    for (int i = 0; i < 7; ++i) {
        // The items grow with their font, so their tops follow no fixed step and are listed one by
        // one.
        const int tops[] = {2, 16, 32, 50, 74, 102, 140};
        EXPECT_EQ(colorAt(shown, 2, tops[i]), 0x738F8Fu) << "item " << i;
    }
    // Item 4 runs from 74 to 100, and its label shows 5 because the sizes are numbered from 1.
    const QImage expected = renderedLabel(shown.size(), 0xF9FCFC, RECT{2, 74, 215, 100}, QStringLiteral("Tamaño 5"),
                                          QStringLiteral("Times New Roman"), 18, kWindowText, gdi::DT_CENTER);
    EXPECT_TRUE(sameRect(shown, expected, RECT{3, 75, 214, 99}));

    // Up from nothing goes to the last item, index 6, which gives the size 7.
    picker.SelectIndex(-1);
    EXPECT_EQ(picker.currentIndex(), 6);
    picker.Acept();
    EXPECT_EQ(picker.ResultSize, 7);
    picker.unload();

    show(FrmSuperMenu::kFontSize);
    click(100, 15); // the gap below "Tamaño 1"
    EXPECT_TRUE(picker.isShown());
    // y = 60 lies between the tops 50 and 74, in item 3, hence the size 4.
    click(100, 60);
    EXPECT_EQ(picker.ResultSize, 4);
}

// --- emoticons -------------------------------------------------------------------------------

ImageList& twelveSmileys()
{
    // One list serves all emoticon tests. It is filled on the first call, and the count check
    // keeps later calls from adding the twelve images again.
    static ImageList list(QSize(19, 19));
    if (list.count() == 0) {
        for (int i = 0; i < 12; ++i) {
            // Only the middle square from 4 to 14 is opaque, so both the picture and the colour
            // behind it can be read. Green is 10 * i, which tells which image was drawn: image 7
            // has 70.
            QImage picture(19, 19, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
            for (int y = 4; y < 15; ++y) {
                for (int x = 4; x < 15; ++x)
                    picture.setPixelColor(x, y, QColor(200, 10 * i, 0));
            }
            list.add(QStringLiteral("smiley%1").arg(i), picture);
        }
    }
    return list;
}

TEST_F(PickerTest, EmoticonWindowFitsFiveColumnsOfTheImages)
{
    show(FrmSuperMenu::kSmiley, 0, 0, &twelveSmileys());
    // A cell is the image plus 3 pixels on each side, 25 in all, and the margins are 10. Five
    // columns give 10 + 125 + 10 = 145; twelve images need three rows, so 10 + 75 + 10 = 95.
    EXPECT_EQ(size(), QSize(145, 95));
    picker.unload();

    ImageList empty(QSize(19, 19));
    show(FrmSuperMenu::kSmiley, 0, 0, &empty);
    EXPECT_EQ(size(), QSize(145, 45)) << "one empty row";
    EXPECT_FALSE(rectHasColor(image(), RECT{1, 1, 144, 44}, 0x738F8F));
}

TEST_F(PickerTest, EmoticonsAreDrawnTransparentlyAndBoxedUnderThePointer)
{
    show(FrmSuperMenu::kSmiley, 0, 0, &twelveSmileys());
    QImage shown = image();
    // Image 7 (column 2, row 1): cell (60, 35) to (85, 60), picture at (63, 38).
    EXPECT_EQ(colorAt(shown, 63 + 6, 38 + 6), rgbValue(200, 70, 0));
    EXPECT_EQ(colorAt(shown, 63 + 1, 38 + 1), 0xF9FCFCu) << "transparent parts show the back colour";
    EXPECT_EQ(colorAt(shown, 60, 35), 0xF9FCFCu);

    // Inside the cell of image 7. The box then fills the whole cell, so the highlight has to show
    // through the picture's transparent border while its opaque square stays as it was.
    move(70, 40);
    shown = image();
    EXPECT_EQ(colorAt(shown, 60, 35), kHighlight);
    EXPECT_EQ(colorAt(shown, 63 + 1, 38 + 1), kHighlightFill);
    EXPECT_EQ(colorAt(shown, 63 + 6, 38 + 6), rgbValue(200, 70, 0));
    EXPECT_EQ(picker.currentIndex(), -1) << "emoticons have no current item";
}

TEST_F(PickerTest, EmoticonsIgnoreTheKeysAndPickByRelease)
{
    show(FrmSuperMenu::kSmiley, 0, 0, &twelveSmileys());
    const QImage before = image();
    picker.SelectIndex(1);
    picker.SelectIndex(-1);
    picker.Acept();
    EXPECT_TRUE(picker.isShown());
    EXPECT_EQ(picker.currentIndex(), -1);
    // The whole picture is compared, so the keys may not leave even a box behind.
    EXPECT_EQ(image(), before);

    // The rows end at y = 10 + 3 * 25 = 85 and the columns at x = 135, so this point is in the
    // margin and picks nothing.
    click(140, 90); // below the last row
    EXPECT_TRUE(picker.isShown());
    click(70, 40);
    EXPECT_FALSE(picker.isShown());
    // Image 7 is reported as 8, since the result counts from 1.
    EXPECT_EQ(picker.ResultSmyle, 8);
}

TEST_F(PickerTest, LosingActivationHides)
{
    show(FrmSuperMenu::kFontName);
    // The picker never takes the activation when it is shown, so the event is sent to it directly
    // instead of being brought about by activating another window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window(), &deactivate);
    EXPECT_FALSE(picker.isShown());
}

} // namespace
