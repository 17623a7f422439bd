#include "composer/Form1.h"
#include "tests/composer/ShownMenu.h"
#include "tests/composer/StartedForm1.h"
#include "drawing/cMemDC.h"
#include "menus/ctxHookMenu.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/PropertyBag.h"
#include "platform/gdi/Gdi.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Twips.h"
#include "tests/support/Scopes.h"
#include "tests/support/TestPaths.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

class MenuControlTest : public StartedForm1 {
protected:
    // Highlight (49, 106, 197), window (253, 253, 253): the flat look's colours follow from them.
    const PaletteScope m_palette{classicPalette()};

    // The colour the bar shows inside its first item, away from the text.
    ColorValue barItemColour() const
    {
        QMenuBar* bar = form->menuBar();
        const QRect item = bar->actionGeometry(form->MnuArchivo()->menuAction());
        return fromQColor(bar->grab().toImage().pixelColor(item.left() + 1, item.top() + 1));
    }

};

TEST_F(MenuControlTest, TheMenuControlTakesTheDesignValues)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->UseSystemFont());
    EXPECT_EQ(control->Font()->name(), QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(control->Font()->size(), 8.25);
}

TEST_F(MenuControlTest, TheWindowsMenusAreDrawnByTheControl)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    EXPECT_EQ(form->menuBar()->actionGeometry(form->MnuArchivo()->menuAction()).height(), control->look().itemHeight());

    QMenu* file = form->MnuArchivo();
    file->popup(form->mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    const QRect first = file->actionGeometry(form->SubMnuArchivo(0));
    EXPECT_EQ(first.height(), control->look().itemHeight());
    EXPECT_EQ(file->actionGeometry(form->SubMnuArchivo(1)).height(), 2); // a separator
    const QImage shown = file->grab().toImage();
    EXPECT_EQ(fromQColor(shown.pixelColor(first.left(), first.top() + 1)), 0xFEECDDu);  // the icon column
    EXPECT_EQ(fromQColor(shown.pixelColor(first.right(), first.top() + 1)), 0xC66931u); // the edge line
    file->hide();
}

TEST_F(MenuControlTest, TheSkinChoosesTheMenuLook)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    EXPECT_EQ(control->MenuLook(), 1);
    EXPECT_EQ(barItemColour(), 0xF8E4D8u);
    form->SubMnuSkin(1)->trigger();
    EXPECT_EQ(control->MenuLook(), 0);
    // The highlight over the window at 70: (70 * 49 + 185 * 253) / 255 = 197 exactly,
    // (70 * 106 + 46805) / 255 = 212.6 -> 213, (70 * 197 + 46805) / 255 = 237.6 -> 238.
    EXPECT_EQ(control->look().colors().selectionFill, 0xEED5C5u);
    EXPECT_EQ(barItemColour(), 0xD8E9ECu);
    form->SubMnuSkin(0)->trigger();
    EXPECT_EQ(control->MenuLook(), 1);
    EXPECT_EQ(control->look().colors().selectionFill, 0xC2EEFFu);
}

} // namespace

namespace {

using velmora::Form1;

// The key of every menu control of the window, in the window's order.
TEST_F(MenuControlTest, EveryMenuControlHasItsMenuKey)
{
    QStringList keys;
    for (const QAction* control : form->ctxHookMenu1()->GetMenuControls())
        keys.append(ctxHookMenu::pvGetMenuKey(control));
    QStringList expected{QStringLiteral("MnuArchivo")};
    const auto array = [&expected](const char* name, int count) {
        for (int i = 0; i < count; ++i)
            expected.append(QStringLiteral("%1:%2").arg(QString::fromLatin1(name)).arg(i));
    };
    // The items added after the design's stand where a user looks for them.
    for (int i : {0, 10, 11, 7, 1, 2, 3, 4, 12, 13, 5, 6})
        expected.append(QStringLiteral("SubMnuArchivo:%1").arg(i));
    expected.append(QStringLiteral("MnuVer"));
    array("SubMnuVer", 2);
    expected.append(QStringLiteral("PopUpAdjunto"));
    array("SubMnuAdjuntar", 5);
    expected.append(QStringLiteral("PopUpEdicion"));
    array("SubMnuBrowser", 13);
    expected << QStringLiteral("MnuFormato") << QStringLiteral("SubMnuFormato");
    array("SubMnuFondo", 2);
    expected << QStringLiteral("MnuOpciones") << QStringLiteral("SubMnuOpciones:0");
    array("SubMnuSkin", 2);
    // After the read receipt: the spelling option, a separator and the questions before a send.
    for (int i = 1; i <= 6; ++i)
        expected << QStringLiteral("SubMnuOpciones:%1").arg(i);
    expected << QStringLiteral("MnuPrioridad");
    array("SubMnuPrioridad", 3);
    EXPECT_EQ(keys, expected);
}

TEST_F(MenuControlTest, TheStoredInstanceIsReadAtStart)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    EXPECT_EQ(control->bitmapCount(), 19);
    EXPECT_EQ(control->MenuLook(), 1);
    QStringList keys;
    for (const IconEntry& entry : control->GetBitmaps())
        keys.append(entry.key);
    EXPECT_TRUE(keys.contains(QStringLiteral("#SubMnuFondo:1")));
    EXPECT_TRUE(keys.contains(QStringLiteral("#SubMnuArchivo:0")));
    // Written again, the control gives the committed store.
    PropertyBag written;
    control->WriteProperties(written);
    QFile committed(sourceDir() + QStringLiteral("/resources/properties/ctxHookMenu1.props"));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.Contents(), committed.readAll());
}

// The committed store is edited with the menu icons editor: whatever it holds, every icon must be
// readable, menu-sized and belong to one of the composer's menu controls.
TEST_F(MenuControlTest, TheCommittedStoreHoldsMenuIconsOfTheComposer)
{
    PropertyBag bag;
    ASSERT_TRUE(bag.load(sourceDir() + QStringLiteral("/resources/properties/ctxHookMenu1.props")));
    ctxHookMenu read;
    read.ReadProperties(bag);
    EXPECT_EQ(read.bitmapCount(), bag.ReadProperty(QStringLiteral("BmpCount")).toInt()) << "an icon was unreadable or a key repeated";
    QStringList menuKeys;
    for (const QAction* control : form->ctxHookMenu1()->GetMenuControls())
        menuKeys.append(QLatin1Char('#') + ctxHookMenu::pvGetMenuKey(control));
    for (const IconEntry& entry : read.GetBitmaps()) {
        SCOPED_TRACE(entry.key.toStdString());
        EXPECT_TRUE(menuKeys.contains(entry.key));
        EXPECT_EQ(himetricToPixels(entry.picture->width()), 16);
        EXPECT_EQ(himetricToPixels(entry.picture->height()), 16);
    }
}

class ComposerMenuDrawingTest : public MenuControlTest {
protected:
    QImage shown(QMenu* menu) { return shownMenu(form.get(), menu); }
    static ColorValue at(const QImage& image, int x, int y) { return fromQColor(image.pixelColor(x, y)); }

    // The last column that the text inks, drawn from x = 0 with the menus' font, at the left
    // or, given a width, at the right of it.
    int inkRight(const QString& text, int rightAlignedIn = 0) const
    {
        cMemDC reference;
        reference.Init(400, 40);
        reference.Cls(0xFFFFFF);
        reference.Font(*form->ctxHookMenu1()->Font());
        reference.ForeColor(0);
        reference.BackStyle(gdi::TRANSPARENT);
        int left = 0, top = 0, right = rightAlignedIn > 0 ? rightAlignedIn : 400, bottom = 40;
        reference.DrawText(text, left, top, right, bottom,
                           gdi::DT_SINGLELINE | gdi::DT_VCENTER | (rightAlignedIn > 0 ? gdi::DT_RIGHT : 0));
        int last = -1;
        for (int x = 0; x < 400; ++x) {
            for (int y = 0; y < 40; ++y) {
                if (reference.GetPixel(x, y) != 0xFFFFFF)
                    last = x;
            }
        }
        return last;
    }

    QList<QMenu*> popups() const
    {
        return {form->MnuArchivo(), form->MnuVer(), form->PopUpAdjunto(), form->PopUpEdicion(), form->MnuFormato(),
                form->SubMnuFormato(), form->MnuOpciones(), form->SubMnuOpciones(0)->menu(), form->MnuPrioridad()};
    }
};

TEST_F(ComposerMenuDrawingTest, EveryCaptionIsDrawnWholeInBothSkins)
{
    for (int skin : {0, 1}) {
        form->SubMnuSkin(skin)->trigger();
        const ColorValue background = translateColor(form->ctxHookMenu1()->look().colors().menuBackground);
        const int ih = form->ctxHookMenu1()->look().itemHeight();
        for (QMenu* menu : popups()) {
            const QImage image = shown(menu);
            for (QAction* item : menu->actions()) {
                if (item->isSeparator())
                    continue;
                const QRect place = menu->actionGeometry(item);
                const int textLeft = place.left() + ih + 10;
                const int textRight = place.right() + 1 - ih;
                const qsizetype tab = item->text().indexOf(QLatin1Char('\t'));
                const auto lastInk = [&](int from, int to) {
                    int last = -1;
                    for (int x = from; x < to; ++x) {
                        for (int y = place.top() + 1; y < place.bottom(); ++y) {
                            if (at(image, x, y) != background)
                                last = x;
                        }
                    }
                    return last;
                };
                const QString caption = item->text().left(tab);
                const int captionEnd = textLeft + inkRight(caption);
                // A shortcut stands at the right, apart from the caption.
                EXPECT_EQ(lastInk(textLeft, tab < 0 ? textRight : captionEnd + 8), captionEnd)
                    << skin << " " << item->text().toStdString();
                if (tab >= 0) {
                    EXPECT_EQ(lastInk(captionEnd + 8, textRight), textLeft + inkRight(item->text().mid(tab + 1), textRight - textLeft))
                        << skin << " " << item->text().toStdString();
                }
            }
        }
    }
}

TEST_F(ComposerMenuDrawingTest, NuevoShowsItsIconInTheIconColumn)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    const IconEntry& nuevo = control->GetBitmaps().front();
    ASSERT_EQ(nuevo.key, QStringLiteral("#SubMnuArchivo:0"));
    const QImage icon = gdi::imageFromBitmap(gdi::HBITMAP(nuevo.picture->handle()));
    const QImage image = shown(form->MnuArchivo());
    const QRect place = form->MnuArchivo()->actionGeometry(form->SubMnuArchivo(0));
    const int ih = control->look().itemHeight();
    const int o = (ih - control->BitmapSize() - 1) / 2 - 1;
    // The icon's image starts at (L + o + 2, T + o); the picture sits one pixel in. A normal icon
    // is its picture blended over the blue icon column (198, 211, 239) at 70. Three neighbours of
    // the committed picture, so that a shift by one pixel either way shows:
    //   grey (128, 128, 128): (70 * 198 + 185 * 128) / 255 = 147.2 -> 147, 150.8 -> 151, 158.5 -> 158;
    //   grey (138, 138, 138) to its left: (13860 + 25530) / 255 = 154.5 -> 154, 158.0 -> 158, 165.7 -> 166;
    //   white below it: (13860 + 47175) / 255 = 239.4 -> 239, 242.9 -> 243, 250.6 -> 251;
    // and the bottom right corner's colour (185, 164, 80), so that the whole picture is there:
    //   (13860 + 185 * 185) / 255 = 188.6 -> 189, (14770 + 30340) / 255 = 176.9 -> 177, (16730 + 14800) / 255 = 123.6 -> 124.
    const struct {
        int x, y;
        ColorValue picture, shown;
    } pixels[] = {{4, 1, 0x808080, 0x9E9793}, {3, 1, 0x8A8A8A, 0xA69E9A}, {4, 2, 0xFFFFFF, 0xFBF3EF},
                  {12, 14, 0x50A4B9, 0x7CB1BD}};
    for (const auto& p : pixels) {
        EXPECT_EQ(fromQColor(icon.pixelColor(p.x, p.y)), p.picture) << p.x << "," << p.y << " of the picture";
        EXPECT_EQ(at(image, place.left() + o + 3 + p.x, place.top() + o + 1 + p.y), p.shown) << p.x << "," << p.y;
    }
}

TEST_F(ComposerMenuDrawingTest, TheOpenBarItemCastsItsShadowOnTheBar)
{
    QMenuBar* bar = form->menuBar();
    const QRect item = bar->actionGeometry(form->MnuArchivo()->menuAction());
    QTest::mouseClick(bar, Qt::LeftButton, {}, item.center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->MnuArchivo()));
    const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Black over the blue skin's flat bar (216, 228, 248) at 64, 43 and 21, that is the bar times
    // 191/255, 212/255 and 234/255: (162, 171, 186), (180, 190, 206), (198, 209, 228).
    const ColorValue shadow[] = {0xBAABA2, 0xCEBEB4, 0xE4D1C6};
    for (int i = 0; i < 3; ++i) {
        for (int y = item.top() + 3; y <= item.bottom(); ++y)
            EXPECT_EQ(at(image, item.right() + 1 + i, y), shadow[i]) << i << "," << y;
    }
    form->MnuArchivo()->hide();
}

// The menus draw straight into the window's image when they can (an RGB32 image, as the
// screen's paint buffer is) and through a copy otherwise (the pixmap that grab() paints): both
// show the same pixels, and neither draws outside the region being painted.
TEST_F(ComposerMenuDrawingTest, TheWindowsImageAndACopyShowTheSameMenus)
{
    QMenuBar* bar = form->menuBar();
    QMenu* menu = form->MnuArchivo();
    const QRect item = bar->actionGeometry(menu->menuAction());
    QTest::mouseClick(bar, Qt::LeftButton, {}, item.center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    menu->setActiveAction(form->SubMnuArchivo(2));
    for (QWidget* widget : {static_cast<QWidget*>(bar), static_cast<QWidget*>(menu)}) {
        SCOPED_TRACE(widget->metaObject()->className());
        const QImage copied = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage direct(widget->size(), QImage::Format_RGB32);
        direct.fill(Qt::green);
        widget->render(&direct);
        EXPECT_TRUE(direct == copied);
        // Through the open item and its shadow on the bar, through the selected item's box.
        const int cut = widget == bar ? item.right() + 2 : widget->width() / 2;
        const QRect left(0, 0, cut, widget->height());
        const QRect right(cut, 0, widget->width() - cut, widget->height());
        QImage part(widget->size(), QImage::Format_RGB32);
        part.fill(Qt::green);
        widget->render(&part, QPoint(), QRegion(left));
        EXPECT_TRUE(part.copy(left) == copied.copy(left));
        QImage untouched(right.size(), QImage::Format_RGB32);
        untouched.fill(Qt::green);
        EXPECT_TRUE(part.copy(right) == untouched);
    }
    menu->hide();
}

TEST_F(ComposerMenuDrawingTest, ADisabledItemUnderThePointerGetsTheDisabledSelection)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    ASSERT_TRUE(control->SelectDisabled());
    QMenu* menu = form->PopUpAdjunto();
    QAction* disabled = form->SubMnuAdjuntar(2);
    disabled->setEnabled(false);
    menu->popup(form->mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    menu->setActiveAction(disabled);
    EXPECT_EQ(menu->activeAction(), disabled);
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect place = menu->actionGeometry(disabled);
    EXPECT_EQ(at(image, place.left() + 1, place.top()), 0xC66931u);
    // The blue icon column (198, 211, 239) over the window at 128: (25344 + 127 * 253) / 255 = 225.4
    // -> 225, 231.9 -> 232, 246.0 -> 246.
    EXPECT_EQ(at(image, place.right() - 4, place.top() + 2), 0xF6E8E1u);
    menu->hide();
}

} // namespace
