/*
 * Exercises ctxHookMenu by asking it to measure and draw menu items, then comparing single pixels
 * of the result with colours worked out by hand. The fixture builds a small menu, attaches the
 * control to the form's window and has the menu converted, which gives its items the record
 * numbers that pvMeasureItem and pvDrawItem look for. The draw helper fills a DRAWITEMSTRUCT from
 * an item and paints it into an image, so many tests need no visible window; a few show the real
 * form and grab its menus instead. An item added or rewritten after the conversion has to be
 * converted again before it is drawn directly. The final test uses no control: it checks how a
 * popup menu's background is erased.
 */
#include "drawing/cMemDC.h"
#include "menus/ctxHookMenu.h"
#include "platform/core/Twips.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/OwnerDrawMenuStyle.h"
#include "platform/controls/PopupMenu.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Menus.h"
#include "platform/win/Win.h"
#include "platform/win/WindowHandles.h"
#include "tests/menus/MenuFormFixture.h"
#include "tests/support/Scopes.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

// The looks' colours with classicPalette(): highlight H = (49, 106, 197), window W = (253, 253,
// 253), button shadow (128, 128, 128). A blend at a weighs the first colour a/255 and the second
// (255 - a)/255 per channel, rounded; colour values below are 0xBBGGRR.
//
// Flat selection fill S = blend(H, W, 70): (70 * 49 + 185 * 253) / 255 = 197 exactly,
// (70 * 106 + 46805) / 255 = 212.6 -> 213, (70 * 197 + 46805) / 255 = 237.6 -> 238.
constexpr ColorValue kFlatSelectionFill = 0xEED5C5;
// Flat icon column I = blend((236, 233, 216), W, 214): (214 * 236 + 41 * 253) / 255 = 238.7 -> 239,
// (214 * 233 + 10373) / 255 = 236.2 -> 236, (214 * 216 + 10373) / 255 = 221.9 -> 222.
constexpr ColorValue kFlatIconColumn = 0xDEECEF;
// blend(H, S, 128) = (6272 + 127 * 197) / 255 = 122.7 -> 123, 159.3 -> 159, 217.4 -> 217; that
// again over S at 128: (128 * 123 + 25019) / 255 = 159.9 -> 160, 185.9 -> 186, 227.5 -> 227.
constexpr ColorValue kFlatCheckFillSelected = 0xE3BAA0;
// blend(W, S, 128): (128 * 253 + 127 * 197) / 255 = 225.1 -> 225, 233.1 -> 233, 245.5 -> 246.
constexpr ColorValue kFlatCheckFill = 0xF6E9E1;
// blend(I, W, 128): (128 * 239 + 127 * 253) / 255 = 246.0 -> 246, 244.5 -> 244, 237.4 -> 237.
constexpr ColorValue kFlatDisabledSelectionFill = 0xEDF4F6;
// Blue: blend((198, 211, 239), W, 128): (25344 + 32131) / 255 = 225.4 -> 225, 231.9 -> 232, 246.0 -> 246.
constexpr ColorValue kBlueDisabledSelectionFill = 0xF6E8E1;

constexpr int kLeft = 5; // items are drawn away from the context's origin
constexpr int kTop = 3;
// With kLeft at 5, a default item covers columns 5 to 144. The tests call the first column past it
// R, here 145, and the first row past it B.
constexpr int kWidth = 140;
// Its three channels differ (red 0x12, green 0x34, blue 0x56) and it matches none of the expected
// colours, so a pixel that still has it was not painted.
constexpr ColorValue kBeneath = 0x563412;
constexpr ColorValue kRed = 0x0000FF;

// Resolves a system colour index to the plain 0xBBGGRR value a pixel can be compared with. The
// looks may store a system colour in its unresolved form, which is why some expectations also pass
// their fields through translateColor.
ColorValue sys(int index) { return translateColor(systemColor(index)); }

class MenuTest : public MenuFormFixture {
protected:
    // The hand-computed colours hold under this palette alone. As a member it is in place before
    // SetUp creates the control, and it is destroyed after the members declared below it.
    const PaletteScope m_palette{classicPalette()};
    void SetUp() override
    {
        // The base runs first because form and file, used from here on, come from it.
        MenuFormFixture::SetUp();
        nuevo = file->addAction(QStringLiteral("Nuevo"));
        // The name and index together make the key under which an icon is stored, here
        // "SubMnuArchivo:0". The other items stay unnamed until a test gives them a key.
        name(nuevo, "SubMnuArchivo", 0);
        separator = file->addSeparator();
        checked = file->addAction(QStringLiteral("Campo CC"));
        checked->setCheckable(true);
        checked->setChecked(true);
        disabled = file->addAction(QStringLiteral("Pegar"));
        disabled->setEnabled(false);
        copy = file->addAction(QStringLiteral("Copiar\tCtrl+C"));
        sub = file->addPopupMenu(QStringLiteral("Skin"));
        sub->addAction(QStringLiteral("Skin Azul"));
        last = file->addAction(QStringLiteral("Salir"));
        control = std::make_unique<ctxHookMenu>();
        control->Init(hwndOf(form.get()));
        // Gives the items above their records. An action added to the menu later has item data 0
        // until this is called again.
        control->routing().pvInitMenu(menuHandleOf(file), false);
        // Taken with the control already initialised and compared after it is destroyed, so the
        // two counts agree only if a fresh control adds nothing to them and later drawing leaves
        // nothing behind.
        before = gdi::liveObjectCounts();
    }
    void TearDown() override
    {
        control.reset(); // with the pictures it holds
        // Equality catches an object released too often as well as one that was leaked. A test
        // that creates brushes or fonts of its own must therefore delete them before it ends.
        EXPECT_TRUE(gdi::liveObjectCounts() == before);
        // The control was initialised with the form's window, so it goes before the base takes the
        // form down.
        MenuFormFixture::TearDown();
    }

    // The item painted into a context filled with kBeneath, at (kLeft, kTop).
    QImage draw(QAction* action, UINT itemState, QWidget* menu = nullptr, int width = kWidth,
                gdi::HFONT contextFont = {})
    {
        // The menu decides more than the handle: passing the form's menu bar gets the item drawn
        // as a bar item, and passing a menu that does not hold the action makes pvDrawItem refuse.
        menu = menu ? menu : file;
        // A separator is 2 pixels high, the same height pvMeasureItem reports for it.
        const int height = action->isSeparator() ? 2 : itemHeight();
        // The spare 10 columns and 5 rows show paint that leaves the item. The bar item's shadow,
        // up to three columns wide, also lands there.
        QImage image(kLeft + width + 10, kTop + height + 5, QImage::Format_RGB32);
        image.fill(toQColor(kBeneath));
        const gdi::HDC dc = gdi::createImageDC(&image);
        // Selected before the draw call because the font of the context can show in the item, as
        // the font change test checks.
        if (contextFont)
            gdi::SelectObject(dc, contextFont);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_MENU;
        dis.itemID = itemId(action);
        dis.itemState = itemState;
        dis.hwndItem = menuHandleOf(menu);
        dis.hDC = dc;
        // Right and bottom are exclusive, so the last painted column is kLeft + width - 1.
        dis.rcItem = {kLeft, kTop, kLeft + width, kTop + height};
        dis.itemData = itemData(action);
        // A fatal assertion needs a function returning void, so a refusal is recorded here and the
        // image comes back still filled with kBeneath.
        EXPECT_TRUE(control->pvDrawItem(dis));
        gdi::ReleaseDC(dc);
        return image;
    }
    static void name(QAction* action, const char* name, int index)
    {
        action->setObjectName(QString::fromLatin1(name));
        setControlIndex(action, index);
    }
    // Finds the item through the first menu or menu bar that holds the action, then asks for it by
    // position (the 1 passed below). For a submenu's menuAction() the holder is the parent menu or
    // the bar. An action with no such holder gets the structure back with just fMask set.
    static MENUITEMINFOA infoOf(QAction* action)
    {
        MENUITEMINFOA info;
        info.fMask = MIIM_ID | MIIM_DATA | MIIM_FTYPE;
        for (QObject* holder : action->associatedObjects()) {
            auto* menu = qobject_cast<QWidget*>(holder);
            if (menu && (qobject_cast<QMenu*>(menu) || qobject_cast<QMenuBar*>(menu))) {
                GetMenuItemInfoA(menuHandleOf(menu), static_cast<UINT>(menu->actions().indexOf(action)), 1, &info);
                break;
            }
        }
        return info;
    }
    // This and itemData ask the menu afresh on each call, so they show a record number that a
    // later pvInitMenu has changed.
    static UINT itemId(QAction* action) { return infoOf(action).wID; }
    static uintptr_t itemData(QAction* action) { return infoOf(action).dwItemData; }
    const MenuColors& colors() const { return control->look().colors(); }
    int itemHeight() const { return control->look().itemHeight(); }
    // Converts to the 0xBBGGRR order of the constants: pure red reads as 0x0000FF, not 0xFF0000.
    static ColorValue at(const QImage& image, int x, int y) { return fromQColor(image.pixelColor(x, y)); }

    // A 16 x 16 red picture.
    static std::shared_ptr<PictureObject> redPicture()
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        return PictureObject::fromImage(image);
    }

    QAction* nuevo = nullptr;
    QAction* separator = nullptr;
    QAction* checked = nullptr;
    QAction* disabled = nullptr;
    QAction* copy = nullptr;
    PopupMenu* sub = nullptr;
    QAction* last = nullptr;
    std::unique_ptr<ctxHookMenu> control;
    gdi::LiveObjectCounts before;
};

TEST_F(MenuTest, BlueLookTakesItsFixedColours)
{
    control->MenuLook(1);
    const MenuColors& c = colors();
    ASSERT_FALSE(control->look().plainLook());
    EXPECT_EQ(c.selectionBorder, 0xC66931u);
    EXPECT_EQ(c.selectionFill, 0xC2EEFFu);
    EXPECT_EQ(c.checkFillSelected, 0x3E80FEu);
    EXPECT_EQ(c.border, 0xC66931u);
    EXPECT_EQ(c.iconColumn, 0xEFD3C6u);
    EXPECT_EQ(c.checkFill, 0x6FC0FFu);
    EXPECT_EQ(c.disabledSelectionFill, kBlueDisabledSelectionFill);
    EXPECT_EQ(c.menuBarBackground, 0xF8E4D8u); // menus are flat on this desktop
    EXPECT_EQ(c.gradientFirst, 0xFEECDDu);
    EXPECT_EQ(c.gradientSecond, 0xE7B592u);
}

TEST_F(MenuTest, FlatLookDerivesItsColoursFromTheSystemOnes)
{
    // The blue look goes first so that the flat one has values to replace. Without it, the zero
    // gradients below could simply be those of a fresh control.
    control->MenuLook(1);
    control->MenuLook(0);
    const MenuColors& c = colors();
    // This field is resolved before the comparison, while the blended ones below are already plain
    // colours. 0xC56A31 is the highlight (49, 106, 197).
    EXPECT_EQ(translateColor(c.selectionBorder), 0xC56A31u);
    EXPECT_EQ(c.selectionFill, kFlatSelectionFill);
    EXPECT_EQ(c.checkFillSelected, kFlatCheckFillSelected);
    EXPECT_EQ(c.iconColumn, kFlatIconColumn);
    EXPECT_EQ(c.checkFill, kFlatCheckFill);
    EXPECT_EQ(c.disabledSelectionFill, kFlatDisabledSelectionFill);
    EXPECT_EQ(c.menuBarBackground, 0xD8E9ECu);
    EXPECT_EQ(c.gradientFirst, 0u);
    EXPECT_EQ(c.gradientSecond, 0u);
}

TEST_F(MenuTest, AnUnknownLookKeepsThePreviousColours)
{
    control->MenuLook(1);
    // 5 is neither look, so the blue fill and gradient set by the line before must survive it.
    control->MenuLook(5);
    EXPECT_EQ(colors().selectionFill, 0xC2EEFFu);
    EXPECT_EQ(colors().gradientSecond, 0xE7B592u);
}

TEST_F(MenuTest, PropertyWritesAreReported)
{
    QSignalSpy spy(control.get(), &ctxHookMenu::propertyChanged);
    control->MenuLook(1);
    control->SelectDisabled(false);
    control->BitmapSize(20);
    // Fatal, because the lines below index the spy and need three entries. Each write reports
    // once, with the property's name as first argument.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("MenuLook"));
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("SelectDisabled"));
    EXPECT_EQ(spy[2][0].toString(), QStringLiteral("BitmapSize"));
}

TEST_F(MenuTest, ItemHeightFollowsTheFontAndTheBitmapSize)
{
    FontObject font;
    font.setName(QStringLiteral("Tahoma"));
    font.setSize(8.25);
    // The font given next counts for the rows only once the system font is switched off.
    control->UseSystemFont(false);
    control->Font(font);
    cMemDC surface;
    surface.Init(0, 0);
    surface.Font(font);
    // The font's own height is what the rows are built on; the rest is stated.
    const int th = surface.TextHeight(QStringLiteral("ABCH"));
    ASSERT_LT(th, 24) << "the 24-pixel icons must be the taller part below";
    // A row is the taller of two parts, each with 7 pixels of margin: the text and the icon. For a
    // text height of 13 the text part is 20; 24-pixel icons raise the row to 24 + 7 = 31, and
    // 2-pixel icons ask for 9, so the text decides again.
    EXPECT_EQ(control->look().textRowHeight(), th + 7);
    control->BitmapSize(24);
    EXPECT_EQ(itemHeight(), 31) << "24-pixel icons and 7 pixels of margin";
    control->BitmapSize(2);
    EXPECT_EQ(itemHeight(), th + 7);
}

TEST_F(MenuTest, ItemsAreMeasuredFromTheirWholeText)
{
    cMemDC surface;
    surface.Init(0, 0);
    // The control starts out measuring in the system menu font, so the reference surface has to
    // use it as well.
    surface.Font(*surface.SystemMenuFont());
    const auto widthOf = [&surface](const QString& text) {
        int l = 0, t = 0, r = 0, b = 0;
        // DT_CALCRECT computes the rectangle without drawing, so r - l is the text's width. The
        // single-line flag and the tab in the caption must match what the control measures.
        surface.DrawText(text, l, t, r, b, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
        return r - l;
    };
    const auto measure = [this](QAction* action) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_MENU;
        mis.itemID = itemId(action);
        mis.itemData = itemData(action);
        EXPECT_TRUE(control->pvMeasureItem(mis));
        return mis;
    };
    const int ih = itemHeight();
    const MEASUREITEMSTRUCT item = measure(copy);
    // A popup item is its whole caption, shortcut included, plus two row heights plus 8. A
    // 70-pixel caption in 20-pixel rows gives 70 + 40 + 8 = 118.
    EXPECT_EQ(static_cast<int>(item.itemWidth), widthOf(QStringLiteral("Copiar\tCtrl+C")) + 2 * ih + 8);
    EXPECT_EQ(static_cast<int>(item.itemHeight), ih);
    EXPECT_EQ(measure(separator).itemHeight, 2u);
    // The File menu's own action sits on the bar, where the width is just the caption plus 2, with
    // no room for icon or arrow.
    const MEASUREITEMSTRUCT bar = measure(file->menuAction());
    EXPECT_EQ(static_cast<int>(bar.itemWidth), widthOf(QStringLiteral("&Archivo")) + 2);
    // In the control's own font once it takes it, and in each size it is given.
    control->UseSystemFont(false);
    // The size is changed inside the font object the control hands out, with no further call to
    // the control, so the measuring has to pick the change up by itself. The row height is read
    // again in each pass because it moves with the font.
    for (double size : {20.0, 9.0}) {
        control->Font()->setSize(size);
        surface.Font(*control->Font());
        EXPECT_EQ(static_cast<int>(measure(copy).itemWidth), widthOf(QStringLiteral("Copiar\tCtrl+C")) + 2 * itemHeight() + 8)
            << size;
    }
}

TEST_F(MenuTest, ItemsWithoutTheirRecordAreLeftToTheForm)
{
    MEASUREITEMSTRUCT mis;
    mis.CtlType = 3; // a button
    EXPECT_FALSE(control->pvMeasureItem(mis));
    mis.CtlType = ODT_MENU;
    // Expected to match no record: the right control type alone is not enough for the control to
    // take an item.
    mis.itemData = 999;
    EXPECT_FALSE(control->pvMeasureItem(mis));
    EXPECT_EQ(mis.itemWidth, 50u);

    // The context and rectangle are left unset, so the refusal has to come before any painting.
    // The record itself is valid here; what does not match is the menu.
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = itemId(nuevo);
    dis.itemData = itemData(nuevo);
    dis.hwndItem = menuHandleOf(sub); // not the menu that holds it
    EXPECT_FALSE(control->pvDrawItem(dis));
}

TEST_F(MenuTest, ConvertingAMenuTwiceKeepsItsRecords)
{
    const uintptr_t data = itemData(nuevo);
    // The form's menus can be converted more than once, so a second pass must recognise its own
    // items and leave their data unchanged, while still picking up the item added below.
    control->routing().pvInitMenu(menuHandleOf(file), false);
    EXPECT_EQ(itemData(nuevo), data);
    QAction* added = file->addAction(QStringLiteral("Nueva"));
    EXPECT_EQ(itemData(added), 0u);
    control->routing().pvInitMenu(menuHandleOf(file), false);
    EXPECT_NE(itemData(added), 0u);
}

TEST_F(MenuTest, AnItemRewrittenByTheFormGetsANewRecordWithItsText)
{
    const uintptr_t data = itemData(nuevo);
    nuevo->setText(QStringLiteral("Nuevo mensaje"));
    control->routing().pvInitMenu(menuHandleOf(file), false);
    // A changed number shows that the item was given another record. The measurement below then
    // shows that this record has the new caption, not "Nuevo".
    EXPECT_NE(itemData(nuevo), data);
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_MENU;
    mis.itemID = itemId(nuevo);
    mis.itemData = itemData(nuevo);
    ASSERT_TRUE(control->pvMeasureItem(mis));
    cMemDC surface;
    surface.Init(0, 0);
    surface.Font(*surface.SystemMenuFont());
    int l = 0, t = 0, r = 0, b = 0;
    surface.DrawText(QStringLiteral("Nuevo mensaje"), l, t, r, b, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
    EXPECT_EQ(static_cast<int>(mis.itemWidth), r - l + 2 * itemHeight() + 8);
}

TEST_F(MenuTest, NormalPopupItemInBothLooks)
{
    for (int look : {0, 1}) {
        control->MenuLook(look);
        const MenuColors& c = colors();
        const int ih = itemHeight();
        const QImage image = draw(nuevo, 0);
        const int R = kLeft + kWidth;
        const int B = kTop + ih;
        // The column's leftmost pixel is a flat colour in look 0 and the start of the gradient in
        // look 1.
        const ColorValue column = look == 0 ? c.iconColumn : c.gradientFirst;
        EXPECT_EQ(at(image, kLeft, kTop + 2), translateColor(column)) << look;
        if (look == 1) { // a horizontal gradient: its last column has moved off the first colour
            EXPECT_NE(at(image, kLeft + ih + 2, kTop + 2), 0xFEECDDu);
        }
        // The icon column covers ih + 3 pixels, from kLeft to kLeft + ih + 2, so this is the first
        // column of the text area. The menu's edge line takes the item's final column, R - 1.
        EXPECT_EQ(at(image, kLeft + ih + 3, kTop + 1), sys(kColorWindow)) << look;
        EXPECT_EQ(at(image, R - 2, B - 1), sys(kColorWindow)) << look;
        EXPECT_EQ(at(image, R - 1, kTop), translateColor(c.border)) << look;
        EXPECT_EQ(at(image, R, kTop), kBeneath) << look; // nothing outside the item
        EXPECT_EQ(at(image, kLeft, B), kBeneath) << look;
    }
}

TEST_F(MenuTest, LastItemHasItsBottomRowInTheMenuBackground)
{
    control->MenuLook(1);
    const int B = kTop + itemHeight();
    // Salir is the menu's final action, which is what makes its bottom row differ: the icon column
    // stops one row early while the edge line at the right runs through. Nuevo, drawn below for
    // contrast, keeps the column down to its bottom row.
    const QImage lastImage = draw(last, 0);
    EXPECT_EQ(at(lastImage, kLeft, B - 1), sys(kColorWindow));
    EXPECT_EQ(at(lastImage, kLeft + kWidth - 1, B - 1), 0xC66931u);
    const QImage other = draw(nuevo, 0);
    EXPECT_EQ(at(other, kLeft, B - 1), 0xFEECDDu);
}

TEST_F(MenuTest, HighlightedItemGetsTheSelectionBox)
{
    control->MenuLook(1);
    const QImage image = draw(copy, ODS_SELECTED);
    const int R = kLeft + kWidth;
    const int B = kTop + itemHeight();
    // The box runs from column kLeft + 1 to R - 3 and from row kTop to B - 2, with its fill
    // starting one pixel inside. Column kLeft stays outside it and still shows the icon column's
    // gradient.
    EXPECT_EQ(at(image, kLeft + 1, kTop), 0xC66931u);
    EXPECT_EQ(at(image, R - 3, B - 2), 0xC66931u);
    EXPECT_EQ(at(image, kLeft + 2, kTop + 1), 0xC2EEFFu);
    EXPECT_EQ(at(image, R - 2, kTop + 1), sys(kColorWindow)); // the box ends before the edge line
    EXPECT_EQ(at(image, kLeft, kTop + 1), 0xFEECDDu);
}

TEST_F(MenuTest, DisabledItemIsBoxedOnlyWhenSelectDisabled)
{
    control->MenuLook(1);
    for (bool selectDisabled : {true, false}) {
        control->SelectDisabled(selectDisabled);
        // Both state bits are set, as for a greyed item under the pointer. SelectDisabled alone
        // decides whether the selection bit has a visible effect.
        const QImage image = draw(disabled, ODS_SELECTED | ODS_GRAYED);
        const ColorValue border = selectDisabled ? 0xC66931 : sys(kColorWindow);
        const ColorValue fill = selectDisabled ? translateColor(colors().disabledSelectionFill) : sys(kColorWindow);
        // Both sample points lie past the icon column, which ends at kLeft + ih + 2, so an unboxed
        // item shows the plain window colour there.
        EXPECT_EQ(at(image, kLeft + itemHeight() + 5, kTop), border) << selectDisabled;
        EXPECT_EQ(at(image, kLeft + kWidth - 5, kTop + 2), fill) << selectDisabled;
    }
}

TEST_F(MenuTest, CheckedItemWithoutIconShowsBoxAndMark)
{
    control->MenuLook(1);
    const int ih = itemHeight();
    const int bs = control->BitmapSize();
    const QImage image = draw(checked, 0);
    // Integer division places the box. With ih 24 and bs 16, ox is 7 / 2 = 3 and oy is 3 / 2 = 1,
    // so the box spans offsets 3 to 22 across and 1 to 20 down, bs + 4 pixels each way.
    const int ox = (ih - bs - 1) / 2;
    const int oy = (ih - bs - 5) / 2;
    EXPECT_EQ(at(image, kLeft + ox, kTop + oy), 0xC66931u);
    EXPECT_EQ(at(image, kLeft + ox + bs + 3, kTop + oy + bs + 3), 0xC66931u);
    EXPECT_EQ(at(image, kLeft + ox + 1, kTop + oy + 1), 0x6FC0FFu);
    // The mark is a short falling stroke from column c and a longer rising one from column d,
    // which is c + 2. For ih 24, c is 15, d is 17 and t is 15: the samples are (15, 14) on the
    // falling part and (17, 17), (18, 16), (21, 13) on one rising diagonal.
    const int c = kLeft + ih / 2 - 2;
    const int d = kLeft + ih / 2;
    const int t = kTop + ih / 2;
    EXPECT_EQ(at(image, c, t - 1), sys(kColorMenuText));
    EXPECT_EQ(at(image, c + 2, t + 2), sys(kColorMenuText));
    EXPECT_EQ(at(image, d + 1, t + 1), sys(kColorMenuText));
    EXPECT_EQ(at(image, d + 4, t - 2), sys(kColorMenuText));
    EXPECT_EQ(at(image, c, t + 1), 0x6FC0FFu); // a line leaves out its end point

    // The highlighted item keeps the same check box in the same place; the fill is what changes.
    const QImage selected = draw(checked, ODS_SELECTED);
    EXPECT_EQ(at(selected, kLeft + ox + 1, kTop + oy + 1), 0x3E80FEu);
}

TEST_F(MenuTest, SeparatorIsAOnePixelLine)
{
    control->MenuLook(0);
    const QImage image = draw(separator, 0);
    const int ih = itemHeight();
    // For the 2-pixel item at row 3 this is (3 + 5) / 2 - 1 = 3, the item's top row. The row below
    // it stays background.
    const int m = (kTop + kTop + 2) / 2 - 1;
    const ColorValue border = sys(kColorButtonShadow);
    // The line starts 10 pixels plus a row height in, clear of the icon column, and reaches R - 2,
    // next to the menu's edge line.
    EXPECT_EQ(at(image, kLeft + ih + 10, m), border);
    EXPECT_EQ(at(image, kLeft + kWidth - 2, m), border);
    EXPECT_EQ(at(image, kLeft + ih + 9, m), sys(kColorWindow));
    EXPECT_EQ(at(image, kLeft + ih + 10, m + 1), sys(kColorWindow));
}

TEST_F(MenuTest, SubmenuItemGetsAnArrow)
{
    control->MenuLook(1);
    const int ih = itemHeight();
    const QImage image = draw(sub->menuAction(), 0);
    // The arrow is a triangle with its tip at (v - 4, w) and its upright side n columns to the
    // left, reaching n rows up and down. For ih and a text row of 21, v is 145 - 7 = 138, w is 26
    // / 2 = 13 and n is 24 / 6 = 4: the tip is (134, 13) and the corners are (130, 9) and (130,
    // 17).
    const int v = kLeft + kWidth - ih / 3;
    const int w = (kTop + kTop + ih - 1) / 2;
    const int n = (control->look().textRowHeight() + 3) / 6;
    EXPECT_EQ(at(image, v - 4, w), sys(kColorWindowText));
    EXPECT_EQ(at(image, v - n - 4, w - n), sys(kColorWindowText));
    EXPECT_EQ(at(image, v - n - 4, w + n), sys(kColorWindowText));
    EXPECT_EQ(at(image, v - 3, w), sys(kColorWindow));
}

TEST_F(MenuTest, IconImagesPerState)
{
    control->MenuLook(1);
    control->SetBitmap(nuevo, redPicture(), 0x00FF00);
    control->SetBitmap(checked, redPicture(), 0x00FF00); // no menu key: no icon
    EXPECT_EQ(control->bitmapCount(), 1);
    // Now that the item has a name and index, the same call that was ignored above stores an icon.
    name(checked, "SubMnuVer", 0);
    control->SetBitmap(checked, redPicture(), 0x00FF00);
    name(disabled, "SubMnuBrowser", 2);
    control->SetBitmap(disabled, redPicture(), 0x00FF00);
    const int ih = itemHeight();
    // With ih 24 and 16-pixel bitmaps, o is 7 / 2 - 1 = 2, which puts x at 9 and y at 5.
    const int o = (ih - control->BitmapSize() - 1) / 2 - 1;
    const int x = kLeft + o + 2; // the image's corner; the picture sits one pixel in, or at it when shifted
    const int y = kTop + o;

    // A normal icon is its picture blended over the blue icon column (198, 211, 239) at 70:
    // (70 * 198 + 185 * 255) / 255 = 239.4 -> 239, 70 * 211 / 255 = 57.9 -> 58, 70 * 239 / 255 = 65.6 -> 66.
    EXPECT_EQ(at(draw(nuevo, 0), x + 5, y + 5), 0x423AEFu);
    // Highlighted, the icon is shown unblended and moved one pixel up and left. A 16-pixel picture
    // at x ends at x + 15, so the sample at x + 17 can show its shadow and not the picture.
    const QImage selected = draw(nuevo, ODS_SELECTED);
    EXPECT_EQ(at(selected, x + 4, y + 4), kRed);
    // Its shadow: the selection fill (255, 238, 194) over the button shadow (128, 128, 128) at 70:
    // (17850 + 23680) / 255 = 162.9 -> 163, 158.2 -> 158, 146.1 -> 146.
    EXPECT_EQ(at(selected, x + 17, y + 17), 0x929EA3u);
    // A checked item's icon is drawn at full strength as well, and it takes the place of the check
    // mark.
    const QImage onCheck = draw(checked, 0);
    EXPECT_EQ(at(onCheck, x + 5, y + 5), kRed);
    EXPECT_EQ(at(onCheck, kLeft + ih / 2 - 2, kTop + ih / 2 - 1), kRed); // no drawn mark over it
    // Red is darker than the icon column: the disabled image turns it to the shadow colour.
    EXPECT_EQ(at(draw(disabled, ODS_GRAYED), x + 4, y + 4), sys(kColorButtonShadow));
}

TEST_F(MenuTest, IconsAreSetReplacedAndRemovedByMenuKey)
{
    control->SetBitmap(nuevo, redPicture(), 0);
    // Same key as the line before, so the picture is replaced and the count stays at 1.
    control->SetBitmap(nuevo, redPicture(), 0x00FF00);
    EXPECT_EQ(control->bitmapCount(), 1);
    control->MenuLook(1);
    const int o = (itemHeight() - control->BitmapSize() - 1) / 2 - 1;
    EXPECT_EQ(at(draw(nuevo, ODS_SELECTED), kLeft + o + 6, kTop + o + 4), kRed);
    // The key can be given as text, name and index joined by a colon, and a null picture removes
    // the entry. The pixel that was red then shows the plain selection fill.
    control->SetBitmapByCaption(QStringLiteral("SubMnuArchivo:0"), nullptr, 0);
    EXPECT_EQ(control->bitmapCount(), 0);
    EXPECT_EQ(at(draw(nuevo, ODS_SELECTED), kLeft + o + 6, kTop + o + 4), 0xC2EEFFu);
}

TEST_F(MenuTest, SameCaptionTakesTheIconOfTheFirstControl)
{
    control->MenuLook(1);
    QAction* twin = sub->addAction(QStringLiteral("Nuevo"));
    name(twin, "SubMnuSkin", 1);
    // SetUp converted the File menu before this item existed, so the submenu holding it needs its
    // own conversion.
    control->routing().pvInitMenu(menuHandleOf(sub), false);
    control->SetBitmap(twin, redPicture(), 0x00FF00);
    const int o = (itemHeight() - control->BitmapSize() - 1) / 2 - 1;
    // The icon is looked up through the caption: the first control of the form captioned "Nuevo"
    // supplies the key. That is the File menu's item, which has no icon yet, so the one stored for
    // the twin itself is not shown.
    EXPECT_EQ(at(draw(twin, ODS_SELECTED, sub), kLeft + o + 6, kTop + o + 4), 0xC2EEFFu);
    control->SetBitmap(nuevo, redPicture(), 0x00FF00);
    EXPECT_EQ(at(draw(twin, ODS_SELECTED, sub), kLeft + o + 6, kTop + o + 4), kRed);
}

// The icon search knows the form's controls by caption, from when it last looked: a caption
// written since, or a control gone since, counts at the next item drawn.
TEST_F(MenuTest, IconsFollowCaptionsAndControlsThatChangeAfterDrawing)
{
    control->MenuLook(1);
    control->SetBitmap(nuevo, redPicture(), 0x00FF00);
    QAction* abrir = file->addAction(QStringLiteral("Abrir"));
    name(abrir, "SubMnuArchivo", 7);
    control->routing().pvInitMenu(menuHandleOf(file), false);
    const int o = (itemHeight() - control->BitmapSize() - 1) / 2 - 1;
    // Draws the item anew on each call, so every check below sees the result of a fresh icon
    // search. The sampled point lies inside the picture when it is shifted for a highlighted item.
    const auto icon = [&](QAction* item) { return at(draw(item, ODS_SELECTED), kLeft + o + 6, kTop + o + 4); };
    EXPECT_EQ(icon(nuevo), kRed);
    EXPECT_NE(icon(abrir), kRed);
    // Nuevo's control takes Abrir's caption, and comes first in the form's order.
    nuevo->setText(QStringLiteral("Abrir"));
    EXPECT_EQ(icon(abrir), kRed);
    // Its name and its index make the key of its icon: a control renamed or renumbered since
    // has another key, and no icon, until it takes its own again.
    nuevo->setObjectName(QStringLiteral("SubMnuEdicion"));
    EXPECT_NE(icon(abrir), kRed);
    nuevo->setObjectName(QStringLiteral("SubMnuArchivo"));
    EXPECT_EQ(icon(abrir), kRed);
    setControlIndex(nuevo, 3);
    EXPECT_NE(icon(abrir), kRed);
    setControlIndex(nuevo, 0);
    EXPECT_EQ(icon(abrir), kRed);
    // Without a parent the action no longer belongs to the form's controls, so Abrir's caption
    // leads to Abrir's own key, which has no icon.
    nuevo->setParent(nullptr);
    EXPECT_NE(icon(abrir), kRed);
    // Given back so that the menu owns the action again and deletes it with its other children.
    nuevo->setParent(file);
}

TEST_F(MenuTest, OpenBarItemInTheBlueLook)
{
    control->MenuLook(1);
    const int ih = itemHeight();
    // The menu bar's handle selects the bar drawing, and the narrow width leaves the shadow's
    // columns inside the image.
    const QImage image = draw(file->menuAction(), ODS_SELECTED, form->menuBar(), 60);
    const int R = kLeft + 60;
    const int B = kTop + ih;
    EXPECT_EQ(at(image, kLeft, kTop), 0xC66931u);
    EXPECT_EQ(at(image, R - 1, B - 1), 0xC66931u);
    EXPECT_EQ(at(image, kLeft + 1, kTop + 1), 0xFEECDDu); // vertical gradient, first colour on top
    // The two ends of one row match, so the gradient runs down the item and not across it.
    EXPECT_EQ(at(image, kLeft + 1, kTop + 1), at(image, R - 2, kTop + 1));
    const ColorValue bar = 0xF8E4D8;
    // The soft shadow's three columns: black over the bar (216, 228, 248) at 64, 43 and 21, that
    // is the bar times 191/255, 212/255 and 234/255: (161.8, 170.8, 185.8) -> (162, 171, 186);
    // (179.6, 189.6, 206.2) -> (180, 190, 206); (198.2, 209.2, 227.6) -> (198, 209, 228).
    const ColorValue shadow[] = {0xBAABA2, 0xCEBEB4, 0xE4D1C6};
    // The shadow lies to the right of the item, in columns R to R + 2. It starts three rows below
    // the top, which is why the row above still shows the bar's colour.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(at(image, R + i, kTop + 3), shadow[i]) << i;
        EXPECT_EQ(at(image, R + i, B - 1), shadow[i]) << i;
        EXPECT_EQ(at(image, R + i, kTop + 2), bar) << i;
    }
}

TEST_F(MenuTest, HotAndOpenBarItemsInTheFlatLook)
{
    control->MenuLook(0);
    // The pointer's highlight and an open menu differ in this look: the first takes the highlight
    // border and selection fill, the second the button shadow and the icon column's colour.
    const QImage hot = draw(file->menuAction(), ODS_HOTLIGHT, form->menuBar(), 60);
    EXPECT_EQ(at(hot, kLeft, kTop), 0xC56A31u); // the highlight
    EXPECT_EQ(at(hot, kLeft + 1, kTop + 1), kFlatSelectionFill);
    EXPECT_EQ(at(hot, kLeft + 60, kTop + 4), 0xD8E9ECu); // no shadow
    const QImage open = draw(file->menuAction(), ODS_SELECTED, form->menuBar(), 60);
    EXPECT_EQ(at(open, kLeft, kTop), 0x808080u); // the button shadow
    EXPECT_EQ(at(open, kLeft + 1, kTop + 1), kFlatIconColumn);
    // An item with no state is still painted, in the bar's background, so kBeneath must be gone.
    const QImage plain = draw(file->menuAction(), 0, form->menuBar(), 60);
    EXPECT_EQ(at(plain, kLeft, kTop), 0xD8E9ECu);
}

TEST_F(MenuTest, HighContrastGivesThePlainLookWhateverMenuLookSays)
{
    // Remembers whether the variable existed at all, since qgetenv gives an empty array both for
    // an unset and for an empty one.
    const bool hadTheme = qEnvironmentVariableIsSet("GTK_THEME");
    const QByteArray theme = qgetenv("GTK_THEME");
    qputenv("GTK_THEME", "HighContrast");
    control->MenuLook(1);
    // Restored before any assertion can leave the test. The theme must therefore be read during
    // the MenuLook call, as the checks below run under the old environment.
    if (hadTheme)
        qputenv("GTK_THEME", theme);
    else
        qunsetenv("GTK_THEME");

    const MenuColors& c = colors();
    ASSERT_TRUE(control->look().plainLook());
    // Compared unresolved: in this look the fields hold the system colour values themselves.
    EXPECT_EQ(c.selectionBorder, systemColor(kColorButtonText));
    EXPECT_EQ(c.selectionFill, systemColor(kColorHighlight));
    EXPECT_EQ(c.selectedText, systemColor(kColorHighlightText));
    EXPECT_EQ(c.checkFill, c.selectionFill);
    EXPECT_EQ(c.checkMark, c.selectedText);
    EXPECT_EQ(c.iconColumn, 0xD8E9ECu);
    EXPECT_EQ(c.text, systemColor(kColorMenuText));
    EXPECT_EQ(c.menuBarBackground, 0xD8E9ECu);
    EXPECT_EQ(c.gradientFirst, 0u) << "the gradients are left as they were";

    // The open bar item still takes the blue look's box, with a solid shadow.
    const QImage image = draw(file->menuAction(), ODS_SELECTED, form->menuBar(), 60);
    const int R = kLeft + 60;
    const int B = kTop + itemHeight();
    EXPECT_EQ(at(image, kLeft, kTop), sys(kColorButtonText));
    // The solid shadow is two columns wide, R and R + 1, so R + 2 already shows the bar. It starts
    // three rows down, like the soft one.
    EXPECT_EQ(at(image, R, kTop + 3), sys(kColorButtonShadow));
    EXPECT_EQ(at(image, R + 1, B - 1), sys(kColorButtonShadow));
    EXPECT_EQ(at(image, R + 2, kTop + 3), 0xD8E9ECu);
    EXPECT_EQ(at(image, R, kTop + 2), 0xD8E9ECu);
}

TEST_F(MenuTest, AFontChangeMeasuresAgain)
{
    control->UseSystemFont(false);
    // This local hides the fixture's member of the same name, which TearDown still compares.
    const int before = control->look().textRowHeight();
    // The font object is changed in place and the control is not called, so the row height grows
    // only if the control follows its font's changes.
    control->Font()->setSize(20);
    EXPECT_GT(control->look().textRowHeight(), before);
}

// Every item is drawn on one kept surface: a change of the control's font, or of the font of
// the context drawn on, shows in the next item drawn.
TEST_F(MenuTest, TheNextItemDrawnShowsAFontChange)
{
    control->UseSystemFont(false);
    const QImage regular = draw(nuevo, 0);
    control->Font()->setBold(true);
    const QImage bold = draw(nuevo, 0);
    EXPECT_FALSE(bold == regular);
    control->Font()->setBold(false);
    // Going back must give exactly the first image, so nothing of the bold font may stay on the
    // kept surface.
    EXPECT_TRUE(draw(nuevo, 0) == regular);
    // The context's own font is bold: so is the item's.
    gdi::LOGFONTA heavy = gdi::menuLogFont();
    // 700 is the usual weight for bold. The control's own font is regular again by now, so the
    // boldness can come from the context alone.
    heavy.lfWeight = 700;
    const gdi::HFONT boldContext = gdi::CreateFontIndirectA(heavy);
    EXPECT_TRUE(draw(nuevo, 0, nullptr, kWidth, boldContext) == bold);
    EXPECT_TRUE(draw(nuevo, 0) == regular);
    // Deleted by hand because TearDown counts live objects. By now draw has released the context
    // the font was selected into.
    gdi::DeleteObject(boldContext);
}

TEST_F(MenuTest, ASystemColourChangeRecomputesTheLook)
{
    control->MenuLook(0);
    const QPalette old = QApplication::palette();
    QPalette palette = old;
    palette.setColor(QPalette::Highlight, QColor(10, 20, 200));
    QApplication::setPalette(palette);
    // Delivers the palette change to whoever listens before the colours are read.
    QCoreApplication::processEvents();
    // Copied before the old palette returns, so the check below does not depend on what that
    // second change does.
    const ColorValue fill = colors().selectionFill;
    QApplication::setPalette(old);
    // (10, 20, 200) over W at 70: (700 + 46805) / 255 = 186.3 -> 186, 189.0 -> 189, 238.4 -> 238.
    EXPECT_EQ(fill, 0xEEBDBAu);
}

TEST_F(MenuTest, NothingPaintsOverADrawnItemAfterwards)
{
    // Set up by hand instead of through draw, because the context has to stay usable after the
    // item is painted.
    QImage image(kLeft + kWidth + 10, kTop + 40, QImage::Format_RGB32);
    image.fill(toQColor(kBeneath));
    const gdi::HDC dc = gdi::createImageDC(&image);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = itemId(nuevo);
    dis.hwndItem = menuHandleOf(file);
    dis.hDC = dc;
    dis.rcItem = {kLeft, kTop, kLeft + kWidth, kTop + itemHeight()};
    dis.itemData = itemData(nuevo);
    ASSERT_TRUE(control->pvDrawItem(dis));
    const gdi::HBRUSH green = gdi::CreateSolidBrush(0x00FF00);
    // Fills the whole image through the same context. The item must keep its pixels, so pvDrawItem
    // has to leave its rectangle closed to later painting, while the column right beside it turns
    // green.
    gdi::FillRect(dc, RECT{0, 0, image.width(), image.height()}, green);
    gdi::DeleteObject(green);
    gdi::ReleaseDC(dc);
    EXPECT_EQ(at(image, kLeft + kWidth - 1, kTop), translateColor(colors().border));
    EXPECT_EQ(at(image, kLeft + kWidth, kTop), 0x00FF00u);
}

// The form's real menus go through the control: what they show is what it draws.
TEST_F(MenuTest, TheFormsMenusAreDrawnByTheControl)
{
    control->MenuLook(1);
    // A fatal failure inside showForm leaves that function alone; this wrapper makes it end the
    // test too.
    ASSERT_NO_FATAL_FAILURE(showForm());
    QMenuBar* bar = form->menuBar();
    const QRect item = bar->actionGeometry(file->menuAction());
    EXPECT_EQ(item.height(), itemHeight());
    const QImage shown = bar->grab().toImage();
    EXPECT_EQ(fromQColor(shown.pixelColor(item.left() + 1, item.top() + 1)), 0xF8E4D8u);

    file->popup(form->mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    const QRect first = file->actionGeometry(nuevo);
    EXPECT_EQ(first.height(), itemHeight());
    const QImage menu = file->grab().toImage();
    EXPECT_EQ(fromQColor(menu.pixelColor(first.left(), first.top() + 1)), 0xFEECDDu);
    // QRect::right() is the item's final column, left + width - 1, which is where the edge line is
    // drawn.
    EXPECT_EQ(fromQColor(menu.pixelColor(first.right(), first.top() + 1)), 0xC66931u);
    EXPECT_EQ(file->actionGeometry(separator).height(), 2);
    file->hide();
}

} // namespace

namespace {

TEST_F(MenuTest, TwoItemsWithTheSameCaptionAreEachDrawnWithTheirOwnState)
{
    control->MenuLook(1);
    QAction* plain = file->addAction(QStringLiteral("Doble"));
    QAction* ticked = file->addAction(QStringLiteral("Doble"));
    ticked->setCheckable(true);
    ticked->setChecked(true);
    ASSERT_NO_FATAL_FAILURE(showForm());
    file->popup(form->mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // No conversion is called in this test, so the records must come from opening the menu. Two
    // records are needed because the shared caption cannot tell the items apart.
    EXPECT_NE(itemData(plain), itemData(ticked));
    const QImage image = file->grab().toImage();
    const int ih = itemHeight();
    const int bs = control->BitmapSize();
    const int ox = (ih - bs - 1) / 2;
    const int oy = (ih - bs - 5) / 2;
    const QRect first = file->actionGeometry(plain);
    const QRect second = file->actionGeometry(ticked);
    EXPECT_EQ(fromQColor(image.pixelColor(second.left() + ox + 1, second.top() + oy + 1)), 0x6FC0FFu) << "checked";
    // The same point inside the box area, taken on the unticked item. If both were drawn from one
    // record, this pixel could show the check fill as well.
    EXPECT_NE(fromQColor(image.pixelColor(first.left() + ox + 1, first.top() + oy + 1)), 0x6FC0FFu) << "not checked";
    file->hide();
}

TEST_F(MenuTest, ARightJustifiedItemIsDrawnMirrored)
{
    QAction* justified = file->addAction(QStringLiteral("Derecha"));
    justified->setCheckable(true);
    justified->setChecked(true);
    MENUITEMINFOA type;
    type.fMask = MIIM_FTYPE;
    type.fType = MFT_RIGHTJUSTIFY;
    SetMenuItemInfoA(menuHandleOf(file), static_cast<UINT>(file->actions().indexOf(justified)), 1, &type);
    // Run after the type is written, so that the conversion sees the item as right-justified.
    control->routing().pvInitMenu(menuHandleOf(file), false);
    control->MenuLook(0);
    const MenuColors& c = colors();
    const int ih = itemHeight();
    const int bs = control->BitmapSize();
    const int R = kLeft + kWidth;
    const QImage image = draw(justified, 0);
    // The column keeps its ih + 3 pixels but now covers R - ih - 4 to R - 2, with the edge line
    // still at R - 1.
    EXPECT_EQ(at(image, R - ih - 4, kTop + 1), translateColor(c.iconColumn)) << "the icon column on the right";
    EXPECT_EQ(at(image, R - 2, kTop + 1), translateColor(c.iconColumn));
    EXPECT_EQ(at(image, R - ih - 5, kTop + 1), sys(kColorWindow));
    EXPECT_EQ(at(image, kLeft, kTop + 1), sys(kColorWindow));
    const int ox = (ih - bs - 1) / 2;
    const int oy = (ih - bs - 5) / 2;
    // The box is not flipped inside the column: its corner lies ox pixels from the column's left
    // end, as in an unmirrored item.
    EXPECT_EQ(at(image, R + ox - ih - 4, kTop + oy), translateColor(c.selectionBorder)) << "the check box's corner";
    // The caption ends at the right of its rectangle, before the icon column.
    int first = -1, last = -1;
    for (int x = kLeft; x < R; ++x) {
        // The item's top and bottom rows are left out, so the scan looks at the rows between them.
        for (int y = kTop + 1; y < kTop + ih - 1; ++y) {
            if (x < R - ih - 4 && at(image, x, y) != sys(kColorWindow)) {
                // Columns are visited left to right, so the first hit fixes the left end and the
                // newest one is the right end. If no text is found, first stays -1 and the check
                // below fails.
                first = first < 0 ? x : first;
                last = x;
            }
        }
    }
    EXPECT_GT(first, kLeft + ih + 20) << "right-aligned, not where an unmirrored caption starts";
    // The text must end at least 7 columns short of the icon column, which starts at R - ih - 4.
    EXPECT_LT(last, R - ih - 11);
}

// Takes a window's erase: paints its client area green where it is given a context.
class GreenErase final : public WindowProcedure {
public:
    // Installs this object as the window's procedure and keeps the one it replaces, which
    // SetWindowLongA returns. The object must not be moved or copied while installed, because the
    // window refers to it by address.
    explicit GreenErase(HWND window)
        : hwnd(window)
        , previous(reinterpret_cast<WNDPROC>(SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(this))))
    {
    }
    // Puts the old procedure back, so the window must still exist here, and nested replacements
    // have to end in reverse order.
    ~GreenErase() { SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous)); }

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // For this message wParam is the context to paint on. Other messages, and an erase without
        // a context, go on to the replaced procedure.
        if (message != WM_ERASEBKGND || !wParam)
            return CallWindowProcA(previous, window, message, wParam, lParam);
        const gdi::HDC dc(gdi::HGDIOBJ{static_cast<uint64_t>(wParam)});
        RECT client;
        GetClientRect(window, &client);
        const gdi::HBRUSH green = gdi::CreateSolidBrush(0x00FF00);
        gdi::FillRect(dc, client, green);
        gdi::DeleteObject(green);
        // A nonzero result says the background is done, which keeps the style from painting its
        // panel over it. The context belongs to the sender and is not released here.
        return 1;
    }

    HWND hwnd;
    WNDPROC previous;
};

// A menu's background is erased as a window's is: WM_ERASEBKGND with a context on its client
// area. A window that takes it paints the background; otherwise the style paints its panel.
TEST(MenuBackgroundTest, AMenuWindowThatTakesTheEraseGetsItWithAContextOnItsClientArea)
{
    PopupMenu menu(QStringLiteral("Archivo"));
    menu.addAction(QStringLiteral("Nuevo"));
    // Taller than its item: the client area goes on below it.
    menu.setMinimumHeight(120);
    menu.popup(QPoint(50, 60));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const HWND hwnd = hwndOf(&menu);
    RECT client;
    POINT origin{0, 0};
    ASSERT_TRUE(GetClientRect(hwnd, &client) && ClientToScreen(hwnd, &origin));
    // The client area's corner in the menu's own coordinates, found by way of the screen. It is
    // not assumed to be (0, 0), as the menu may have a frame around it.
    const QPoint clientOrigin = menu.mapFromGlobal(QPoint(origin.x, origin.y));
    const QPoint belowTheItem = clientOrigin + QPoint(client.right / 2, client.bottom - 1);
    // If the item covered this point, the checks below would read the item and not the background.
    ASSERT_FALSE(menu.actionGeometry(menu.actions().front()).contains(belowTheItem));
    // What the application's style paints as a menu's panel.
    QImage styled(menu.size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&styled);
        QStyleOption option;
        option.initFrom(&menu);
        QApplication::style()->drawPrimitive(QStyle::PE_PanelMenu, &option, &painter, &menu);
    }
    const QRgb panel = styled.pixel(belowTheItem);
    // The panel must not be green itself, or the later comparison would prove nothing. The OR sets
    // the alpha byte, so only the colour is compared.
    EXPECT_NE(panel | 0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(menu.grab().toImage().pixel(belowTheItem), panel);
    {
        // Takes the erase for this block alone. When it ends, the old procedure is back and the
        // same point must show the style's panel again.
        const GreenErase erase(hwnd);
        const QImage erased = menu.grab().toImage();
        EXPECT_EQ(erased.pixel(belowTheItem) | 0xFF000000u, 0xFF00FF00u);
        EXPECT_EQ(erased.pixel(clientOrigin) | 0xFF000000u, 0xFF00FF00u) << "the context starts at the client area";
        EXPECT_NE(erased.pixel(clientOrigin - QPoint(1, 1)) | 0xFF000000u, 0xFF00FF00u) << "and keeps to it";
    }
    EXPECT_EQ(menu.grab().toImage().pixel(belowTheItem), panel);
    menu.hide();
}

} // namespace
