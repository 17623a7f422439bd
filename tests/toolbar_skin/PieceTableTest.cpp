#include "platform/controls/ToolbarButton.h"
#include "platform/win/MenuWindows.h"
#include "platform/win/Win.h"
#include "platform/win/WindowHandles.h"
#include "tests/toolbar_skin/SkinnedBar.h"

#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

using namespace velmora;

namespace {

constexpr int kNone = -1;   // no piece: the background band shows
constexpr int kSkip = -2;   // the point lies outside the button

enum class Cursor { Away, Main, Arrow };

// One line of the piece table: a button of this style and state, the cursor, whether a menu
// window is visible, and the piece expected on the button's left part and on its last 13 columns
// (the arrow part of a drop-down).
struct PieceCase {
    const char* name;
    uint8_t style;
    uint8_t state;
    Cursor cursor;
    bool menuVisible;
    int left;
    int right;
};

const PieceCase kPieceCases[] = {
    // Plain buttons: a piece away from the cursor only in states 5-7; the wrap bit counts.
    {"plain 0 away", BTNS_BUTTON, 0, Cursor::Away, false, kNone, kNone},
    {"plain 4 away", BTNS_BUTTON, 4, Cursor::Away, false, kNone, kNone},
    {"plain 5 away", BTNS_BUTTON, 5, Cursor::Away, false, 2, 2},
    {"plain 6 away", BTNS_BUTTON, 6, Cursor::Away, false, 2, 2},
    {"plain 7 away", BTNS_BUTTON, 7, Cursor::Away, false, 2, 2},
    {"plain 36 away", BTNS_BUTTON, 36, Cursor::Away, false, kNone, kNone},
    {"plain 38 away", BTNS_BUTTON, 38, Cursor::Away, false, kNone, kNone},
    {"plain 0 hot", BTNS_BUTTON, 0, Cursor::Main, false, kNone, kNone},
    {"plain 4 hot", BTNS_BUTTON, 4, Cursor::Main, false, 0, 0},
    {"plain 5 hot", BTNS_BUTTON, 5, Cursor::Main, false, 3, 3},
    {"plain 6 hot", BTNS_BUTTON, 6, Cursor::Main, false, 1, 1},
    {"plain 7 hot", BTNS_BUTTON, 7, Cursor::Main, false, 1, 1},
    {"plain 36 hot", BTNS_BUTTON, 36, Cursor::Main, false, 0, 0},
    {"plain 38 hot", BTNS_BUTTON, 38, Cursor::Main, false, 1, 1},
    // A check button is a plain button to the painter; a check-group button differs in state 7.
    {"check 7 hot", BTNS_CHECK, 7, Cursor::Main, false, 1, 1},
    {"group 7 hot", BTNS_CHECKGROUP, 7, Cursor::Main, false, 3, 3},
    {"group 7 away", BTNS_CHECKGROUP, 7, Cursor::Away, false, 2, 2},
    {"group 6 hot", BTNS_CHECKGROUP, 6, Cursor::Main, false, 1, 1},
    {"group 5 hot", BTNS_CHECKGROUP, 5, Cursor::Main, false, 3, 3},
    {"group 4 hot", BTNS_CHECKGROUP, 4, Cursor::Main, false, 0, 0},
    // Separators get the pieces of plain buttons behind their cell.
    {"separator 4 hot", BTNS_SEP, 4, Cursor::Main, false, 0, kSkip},
    {"separator 36 hot", BTNS_SEP, 36, Cursor::Main, false, 0, kSkip},
    {"separator 4 away", BTNS_SEP, 4, Cursor::Away, false, kNone, kSkip},
    {"separator 5 away", BTNS_SEP, 5, Cursor::Away, false, 2, kSkip},
    {"separator 6 away", BTNS_SEP, 6, Cursor::Away, false, 2, kSkip},
    {"separator 7 away", BTNS_SEP, 7, Cursor::Away, false, 2, kSkip},
    {"separator 5 hot", BTNS_SEP, 5, Cursor::Main, false, 3, kSkip},
    {"separator 6 hot", BTNS_SEP, 6, Cursor::Main, false, 1, kSkip},
    // Drop-downs: main part and arrow part under the cursor, piece 2 over both away from it.
    {"drop-down 4 on main", BTNS_DROPDOWN, 4, Cursor::Main, false, 4, 8},
    {"drop-down 4 on arrow", BTNS_DROPDOWN, 4, Cursor::Arrow, false, 4, 8},
    {"drop-down 4 on arrow, menu", BTNS_DROPDOWN, 4, Cursor::Arrow, true, 4, 9},
    {"drop-down 4 on main, menu", BTNS_DROPDOWN, 4, Cursor::Main, true, 4, 8},
    {"drop-down 6 on main", BTNS_DROPDOWN, 6, Cursor::Main, false, 5, 9},
    {"drop-down 6 on arrow", BTNS_DROPDOWN, 6, Cursor::Arrow, false, 5, 9},
    {"drop-down 6 on arrow, menu", BTNS_DROPDOWN, 6, Cursor::Arrow, true, 5, 9},
    {"drop-down 5 hot", BTNS_DROPDOWN, 5, Cursor::Main, false, kNone, kNone},
    {"drop-down 7 hot", BTNS_DROPDOWN, 7, Cursor::Main, false, kNone, kNone},
    {"drop-down 36 hot", BTNS_DROPDOWN, 36, Cursor::Main, false, kNone, kNone},
    {"drop-down 0 hot", BTNS_DROPDOWN, 0, Cursor::Main, false, kNone, kNone},
    {"drop-down 4 away", BTNS_DROPDOWN, 4, Cursor::Away, false, kNone, kNone},
    {"drop-down 4 away, menu", BTNS_DROPDOWN, 4, Cursor::Away, true, kNone, kNone},
    {"drop-down 5 away", BTNS_DROPDOWN, 5, Cursor::Away, false, 2, 2},
    {"drop-down 6 away", BTNS_DROPDOWN, 6, Cursor::Away, false, 2, 2},
    {"drop-down 7 away", BTNS_DROPDOWN, 7, Cursor::Away, false, 2, 2},
};

// What a skin shows at the first fill row (row 2) and on the frame row (row 1) of each piece
// that the painter draws.
struct SkinLook {
    const char* name;
    QImage (*image)();
    std::map<int, QRgb> fill;
    std::map<int, QRgb> frame;
    QRgb separatorLine;     // column 190, its first column being 187
};

SkinLook blueLook()
{
    const QRgb navy = 0xFF000080;
    return {"blue", &blueSkin,
            {{0, 0xFFFFFBD6}, {1, 0xFFFE8947}, {2, 0xFFFFDA93}, {3, 0xFFFE8947},
             {4, 0xFFFFFBD6}, {5, 0xFFFE8947}, {8, 0xFFFFFBD6}, {9, 0xFFFE8947}},
            {{0, navy}, {1, navy}, {2, navy}, {3, navy}, {4, navy}, {5, navy}, {8, navy}, {9, navy}},
            0xFF6A8CCB};
}

SkinLook greyLook()
{
    const QRgb light = 0xFF316AC5;
    const QRgb dark = 0xFF4B4B6F;
    return {"grey", &greySkin,
            {{0, 0xFFC1D2EE}, {1, 0xFF98B5E2}, {2, 0xFFE1E6E8}, {3, 0xFF98B5E2},
             {4, 0xFFC1D2EE}, {5, 0xFF98B5E2}, {8, 0xFFC1D2EE}, {9, 0xFF98B5E2}},
            {{0, light}, {1, dark}, {2, light}, {3, dark}, {4, light}, {5, dark}, {8, light}, {9, dark}},
            0xFFC5C2B8};
}

// Every piece its own colour, so that pieces that look alike in the real skins (1 and 3) are
// told apart.
SkinLook numberedLook()
{
    SkinLook look{"numbered", &numberedSkin, {}, {}, 0xFF6A8CCB};
    for (int piece = 0; piece < 12; ++piece) {
        look.fill[piece] = pieceColor(piece);
        look.frame[piece] = pieceColor(piece);
    }
    return look;
}

class PieceTable : public ::testing::TestWithParam<SkinLook (*)()> {
protected:
    static void SetUpTestSuite()
    {
        menu = new QWidget(nullptr, Qt::Popup);
        createWindowHandle(menu, "#32768", WS_POPUP, 0);
        menu->setGeometry(600, 600, 40, 40);
    }
    static void TearDownTestSuite()
    {
        delete menu;
        menu = nullptr;
    }
    static QWidget* menu;
};
QWidget* PieceTable::menu = nullptr;

TEST_P(PieceTable, EachStateStyleAndCursorGetsItsPiece)
{
    const SkinLook look = GetParam()();
    const QImage skin = look.image();
    // Rows 1 and 2 of the buttons lie in the band's top rows, copied unstretched.
    const QRgb band[] = {skin.pixel(195, 3), skin.pixel(195, 4)};

    for (const PieceCase& c : kPieceCases) {
        SCOPED_TRACE(std::string(look.name) + ": " + c.name);
        SkinnedBar bar;
        bar.add(c.style);
        bar.setState(1, c.state);
        ASSERT_TRUE(bar.attach(skin));
        const QRect r = bar.rect(1);
        const int width = c.style == BTNS_SEP ? 8 : c.style == BTNS_DROPDOWN ? 23 + 13 : 23;
        ASSERT_EQ(r, QRect(0, 2, width, 23));
        if (c.cursor != Cursor::Away)
            bar.hover(1, c.cursor == Cursor::Main ? 2 : r.width() - 3);
        menu->setVisible(c.menuVisible);
        const QImage image = bar.shot();
        menu->hide();

        // Both points are in unstretched corners: column 2 of the piece on the left, column 12
        // on the right (of the whole button or of its arrow part).
        const struct {
            int piece;
            int x;
        } points[] = {{c.left, r.left() + 2}, {c.right, r.right() - 2}};
        for (const auto& point : points) {
            if (point.piece == kSkip)
                continue;
            const bool none = point.piece == kNone;
            EXPECT_EQ(image.pixel(point.x, r.top() + 1), none ? band[0] : look.frame.at(point.piece))
                << "frame row at x " << point.x << ", piece " << point.piece;
            EXPECT_EQ(image.pixel(point.x, r.top() + 2), none ? band[1] : look.fill.at(point.piece))
                << "fill row at x " << point.x << ", piece " << point.piece;
        }
        // Row 0 of every piece is transparent.
        EXPECT_EQ(image.pixel(r.left() + 2, r.top()), skin.pixel(195, 2));
        if (c.style == BTNS_SEP) {
            EXPECT_EQ(image.pixel(r.left() + 3, r.top() + 2), look.separatorLine) << "the cell over the piece";
        }
    }
}

TEST_P(PieceTable, ADisabledDropDownShowsTheDisabledArrowAndAnEnabledOneNone)
{
    const SkinLook look = GetParam()();
    // The glyph's grey rows: the arrow part of the button at 0..35 is 23..35, so the 7 x 7 cell
    // lands at (round(35.5 - 10), round(11.5 + 2 - 3)) = (26, 10); its grey lies in cell rows 2-4.
    const QPoint grey[] = {{27, 12}, {28, 12}, {29, 12}, {30, 12}, {31, 12}, {28, 13}, {29, 13}, {30, 13}, {29, 14}};
    const QPoint around[] = {{26, 12}, {32, 12}, {27, 13}, {31, 13}, {28, 14}, {30, 14}, {29, 11}, {29, 15}};
    const QRgb kArrowGrey = 0xFFC9C9C2;
    const struct {
        const char* name;
        uint8_t state;
        bool hot;
        bool shown;
    } cases[] = {
        {"disabled, away: drawn once", 0, false, true},
        {"disabled, under the cursor: drawn twice in one place", 0, true, true},
        {"enabled, away", 4, false, false},
        {"enabled, under the cursor", 4, true, false},
        {"pressed, under the cursor", 6, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(look.name) + ": " + c.name);
        SkinnedBar bar;
        bar.add(BTNS_DROPDOWN);
        bar.setState(1, c.state);
        ASSERT_TRUE(bar.attach(look.image()));
        if (c.hot)
            bar.hover(1, 30);
        const QImage image = bar.shot();
        for (const QPoint& p : grey) {
            if (c.shown)
                EXPECT_EQ(image.pixel(p), kArrowGrey) << p.x() << ", " << p.y();
            else
                EXPECT_NE(image.pixel(p), kArrowGrey) << p.x() << ", " << p.y();
        }
        for (const QPoint& p : around)
            EXPECT_NE(image.pixel(p), kArrowGrey) << p.x() << ", " << p.y();
    }
}

TEST_P(PieceTable, ASeparatorWiderThanTheCellReadsOnIntoTheBackgroundColumn)
{
    const SkinLook look = GetParam()();
    const QImage skin = look.image();
    SkinnedBar bar;
    bar.bar().addSeparator(12);
    ASSERT_TRUE(bar.attach(skin));
    const QRect r = bar.rect(1);
    ASSERT_EQ(r, QRect(0, 2, 12, 23));
    const QImage image = bar.shot();
    // Columns 0-7 are the cell (187-194), columns 8-11 the background column's first four
    // (195-198); the cell's top and bottom seven rows are copied as they are, so those columns
    // show the band's own top and bottom rows in the middle of the toolbar. The last of them is
    // the band's dark bottom line.
    const QRgb bottomLine = look.separatorLine == 0xFFC5C2B8 ? 0xFFA3A37C : 0xFF3B619C;
    for (int x = 8; x < 12; ++x) {
        for (int row : {0, 3, 6, 16, 19, 22})
            EXPECT_EQ(image.pixel(x, r.top() + row), skin.pixel(187 + x, row)) << x << ", row " << row;
        EXPECT_EQ(image.pixel(x, r.top() + 22), bottomLine) << x;
    }
    EXPECT_EQ(image.pixel(3, r.top() + 3), look.separatorLine);
    EXPECT_EQ(image.pixel(3, r.top() + 19), look.separatorLine);
    EXPECT_NE(image.pixel(12, r.top() + 22), bottomLine) << "the stretched band beside it has no line there";
}

TEST_P(PieceTable, ARealPopupMenuCountsAsTheVisibleMenuWindow)
{
    const SkinLook look = GetParam()();
    MenuWindows::install();
    QMenu popup;
    popup.addAction(QStringLiteral("Normal"));
    SkinnedBar bar;
    bar.add(BTNS_DROPDOWN);
    ASSERT_TRUE(bar.attach(look.image()));
    const QRect r = bar.rect(1);
    bar.hover(1, r.width() - 3);
    const int arrowPoint = r.right() - 2;

    // Popped up far from the bar, as a pop-up menu is: it is the menu window on screen.
    popup.popup(QPoint(600, 600));
    ASSERT_TRUE(popup.isVisible());
    ASSERT_EQ(FindWindowA("#32768", nullptr), hwndOf(&popup));
    ASSERT_TRUE(IsWindowVisible(hwndOf(&popup)));
    QImage image = bar.shot();
    EXPECT_EQ(image.pixel(arrowPoint, r.top() + 1), look.frame.at(9));
    EXPECT_EQ(image.pixel(arrowPoint, r.top() + 2), look.fill.at(9));

    // Closed, the arrow part under the cursor falls back to piece 8.
    popup.hide();
    ASSERT_FALSE(IsWindowVisible(hwndOf(&popup)));
    image = bar.shot();
    EXPECT_EQ(image.pixel(arrowPoint, r.top() + 1), look.frame.at(8));
    EXPECT_EQ(image.pixel(arrowPoint, r.top() + 2), look.fill.at(8));
}

INSTANTIATE_TEST_SUITE_P(Skins, PieceTable, ::testing::Values(&blueLook, &greyLook, &numberedLook),
                         [](const auto& info) { return std::string(info.param().name); });

} // namespace
