/*
 * Checks how a menu control's settings and icon table travel through a property bag and its file.
 * The tests fill a control, write it to a bag, sometimes save, reload or damage the text, and read
 * the result into another control. Values equal to their defaults are left out of the bag, icon
 * entries are numbered from 1, and unreadable values leave the reading control's own in place.
 * Reading ends by attaching the control to the form, which is why the fixture names the menu
 * items.
 */
#include "menus/ctxHookMenu.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/PropertyBag.h"
#include "platform/core/Twips.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Objects.h"
#include "platform/win/Menus.h"
#include "tests/menus/MenuFormFixture.h"

#include <QAction>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

using Picture = std::shared_ptr<PictureObject>;

QImage pixelsOf(gdi::HBITMAP bitmap) { return gdi::imageFromBitmap(bitmap).convertToFormat(QImage::Format_RGB32); }

// Draws a diagonal of the given colour on magenta, so pictures made with different colours can be
// told apart by their pixels.
Picture bitmapPicture(QRgb colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0x00, 0xFF));
    for (int i = 2; i < 14; ++i)
        image.setPixel(i, i, colour);
    return PictureObject::fromImage(image);
}

// Transparent except for one opaque diagonal, so that the icon's colour bitmap and its mask both
// hold something to compare.
Picture iconPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int i = 0; i < 16; ++i)
        image.setPixel(i, 15 - i, qRgba(0, 120, 200, 255));
    return PictureObject::fromIcon(gdi::createIconFromImage(image));
}

// Gives the form's menu a name and its three items a shared name with indexes 0 to 2, which is the
// form the icon keys take: "MnuArchivo" and "SubMnuArchivo:0" to "SubMnuArchivo:2".
class MenuPersistenceTest : public MenuFormFixture {
protected:
    void SetUp() override
    {
        MenuFormFixture::SetUp();
        file->menuAction()->setObjectName(QStringLiteral("MnuArchivo"));
        for (int i = 0; i < 3; ++i) {
            QAction* item = file->addAction(QStringLiteral("Item %1").arg(i));
            item->setObjectName(QStringLiteral("SubMnuArchivo"));
            setControlIndex(item, i);
        }
    }
    // A control of the form, read from the bag.
    std::unique_ptr<ctxHookMenu> readBack(const PropertyBag& bag)
    {
        // The caller owns the control and must let it go before the fixture's form is destroyed,
        // which a local variable in the test ensures.
        auto control = std::make_unique<ctxHookMenu>(form.get());
        control->ReadProperties(bag);
        return control;
    }
};

// The icon count is written even when it is 0, unlike the other properties, which are skipped at
// their defaults.
TEST_F(MenuPersistenceTest, ADefaultControlWritesOnlyItsIconCount)
{
    ctxHookMenu control;
    PropertyBag bag;
    control.WriteProperties(bag);
    EXPECT_EQ(bag.names(), QStringList{QStringLiteral("BmpCount")});
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("BmpCount")).toInt(), 0);
}

TEST_F(MenuPersistenceTest, PropertiesAndIconsComeBackThroughTheStoreFile)
{
    ctxHookMenu control;
    control.SelectDisabled(false);
    control.BitmapSize(20);
    control.MenuLook(1);
    control.UseSystemFont(false);
    FontObject font;
    font.setName(QStringLiteral("Arial"));
    font.setSize(10);
    font.setBold(true);
    control.Font(font);
    const Picture first = bitmapPicture(qRgb(200, 0, 0));
    const Picture icon = iconPicture();
    // The keys are given without "#"; the table stores them with it, as the checks after reading
    // show.
    control.SetBitmapByCaption(QStringLiteral("SubMnuArchivo:0"), first, 0xFF00FF);
    control.SetBitmapByCaption(QStringLiteral("SubMnuArchivo:2"), icon, 0);
    control.SetBitmapByCaption(QStringLiteral("MnuArchivo"), bitmapPicture(qRgb(0, 90, 0)), 0x00FF00);

    PropertyBag written;
    control.WriteProperties(written);
    // The order of names is part of the check. "Mask:2" is missing because the second icon has a
    // mask of 0, and reading has to supply that value again.
    EXPECT_EQ(written.names(),
              (QStringList{QStringLiteral("SelectDisabled"), QStringLiteral("BitmapSize"), QStringLiteral("BmpCount"),
                           QStringLiteral("MenuLook"), QStringLiteral("Bmp:1"), QStringLiteral("Mask:1"),
                           QStringLiteral("Key:1"), QStringLiteral("Bmp:2"), QStringLiteral("Key:2"),
                           QStringLiteral("Bmp:3"), QStringLiteral("Mask:3"), QStringLiteral("Key:3"),
                           QStringLiteral("UseSystemFont"), QStringLiteral("Font")}))
        << "a mask of 0 is a default";
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ctxHookMenu1.props"));
    ASSERT_TRUE(written.save(path));
    PropertyBag stored;
    ASSERT_TRUE(stored.load(path));

    const std::unique_ptr<ctxHookMenu> read = readBack(stored);
    EXPECT_FALSE(read->SelectDisabled());
    EXPECT_EQ(read->BitmapSize(), 20);
    EXPECT_EQ(read->MenuLook(), 1);
    EXPECT_EQ(read->look().colors().selectionFill, 0xC2EEFFu) << "the look follows";
    EXPECT_FALSE(read->UseSystemFont());
    EXPECT_EQ(read->Font()->name(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(read->Font()->size(), 10);
    EXPECT_TRUE(read->Font()->bold());

    const IconTable icons = read->GetBitmaps();
    ASSERT_EQ(icons.size(), 3);
    EXPECT_EQ(icons[0].key, QStringLiteral("#SubMnuArchivo:0"));
    EXPECT_EQ(icons[0].maskColor, 0xFF00FFu);
    EXPECT_EQ(icons[0].picture->type(), PictureObject::Bitmap);
    EXPECT_EQ(pixelsOf(gdi::HBITMAP(icons[0].picture->handle())), pixelsOf(gdi::HBITMAP(first->handle())));
    EXPECT_EQ(icons[1].key, QStringLiteral("#SubMnuArchivo:2"));
    ASSERT_EQ(icons[1].picture->type(), PictureObject::Icon) << "an icon comes back as an icon";
    // GetIconInfo hands out new bitmaps for the colour and the mask, which the caller has to
    // delete; the loop below does so for both icons.
    gdi::ICONINFO before, after;
    ASSERT_TRUE(gdi::GetIconInfo(gdi::HICON(icon->handle()), before));
    ASSERT_TRUE(gdi::GetIconInfo(gdi::HICON(icons[1].picture->handle()), after));
    EXPECT_EQ(pixelsOf(after.hbmColor), pixelsOf(before.hbmColor));
    EXPECT_EQ(pixelsOf(after.hbmMask), pixelsOf(before.hbmMask));
    for (gdi::HBITMAP bitmap : {before.hbmColor, before.hbmMask, after.hbmColor, after.hbmMask})
        gdi::DeleteObject(bitmap);
    EXPECT_EQ(icons[2].key, QStringLiteral("#MnuArchivo"));
    EXPECT_EQ(icons[2].maskColor, 0x00FF00u);

    // Reading ends by attaching the control to its form.
    MENUITEMINFOA bar;
    // Asks for the item type alone. The 1 in the call selects the item by position, so 0 is the
    // first entry of the menu bar.
    bar.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoA(menuHandleOf(form->menuBar()), 0, 1, &bar));
    EXPECT_TRUE(bar.fType & MFT_OWNERDRAW);
}

// Damages the text of a valid bag with four icons in several ways. Reading must carry on past each
// fault: a bad setting keeps the old value, a missing key gets a default, and an unusable icon is
// skipped.
TEST_F(MenuPersistenceTest, ABrokenOrMissingValueKeepsWhatTheControlHad)
{
    ctxHookMenu source;
    for (int i = 0; i < 4; ++i)
        source.SetBitmapByCaption(QStringLiteral("SubMnuArchivo:%1").arg(i), bitmapPicture(qRgb(0, 0, 40 * i)), 0);
    PropertyBag written;
    source.WriteProperties(written);
    QByteArray text = written.Contents();
    // One value has the wrong type and the other is not a whole number, so the 24 and 5 set before
    // reading must remain.
    text.replace("BmpCount = int 4\n", "BmpCount = int 4\nBitmapSize = str \"grande\"\nMenuLook = int 1x\n");
    text.replace("Key:2 = str \"#SubMnuArchivo:1\"\n", "");                          // no key: "#2"
    text.replace("Key:4 = str \"#SubMnuArchivo:3\"", "Key:4 = str \"#SubMnuArchivo:0\""); // taken: skipped
    // The marker line is 16 characters long with its line break, so the junk lands at the start of
    // the picture data.
    const qsizetype third = text.indexOf("Bmp:3 = picture\n") + 16;
    text.insert(third, "    !!!!\n");                                                     // not a picture
    PropertyBag broken;
    broken.setContents(text);

    auto control = std::make_unique<ctxHookMenu>(form.get());
    control->BitmapSize(24);
    control->MenuLook(5);
    control->ReadProperties(broken);
    EXPECT_EQ(control->BitmapSize(), 24);
    EXPECT_EQ(control->MenuLook(), 5);
    const IconTable icons = control->GetBitmaps();
    // Of four icons, the third falls out for its picture and the fourth for its repeated key. The
    // second stays, named "#2" after its position.
    ASSERT_EQ(icons.size(), 2);
    EXPECT_EQ(icons[0].key, QStringLiteral("#SubMnuArchivo:0"));
    EXPECT_EQ(icons[1].key, QStringLiteral("#2"));
}

TEST_F(MenuPersistenceTest, RemovingAnIconByItsKeyDropsTheStoredCount)
{
    ctxHookMenu control;
    control.SetBitmapByCaption(QStringLiteral("SubMnuArchivo:0"), bitmapPicture(qRgb(1, 2, 3)), 0);
    control.SetBitmapByCaption(QStringLiteral("SubMnuArchivo:1"), bitmapPicture(qRgb(1, 2, 3)), 0);
    // A null picture removes the entry with that key. The remaining icon moves up, so it is
    // written as number 1.
    control.SetBitmapByCaption(QStringLiteral("SubMnuArchivo:0"), nullptr, 0);
    PropertyBag bag;
    control.WriteProperties(bag);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("BmpCount")).toInt(), 1);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Key:1")).toString(), QStringLiteral("#SubMnuArchivo:1"));
}

TEST_F(MenuPersistenceTest, SetBitmapsReplacesTheTableAndGetBitmapsIsACopy)
{
    ctxHookMenu control;
    control.SetBitmapByCaption(QStringLiteral("MnuArchivo"), bitmapPicture(qRgb(1, 2, 3)), 0);
    IconTable copy = control.GetBitmaps();
    // Clearing the returned table must not reach the control, which still counts one icon.
    copy.clear();
    EXPECT_EQ(control.bitmapCount(), 1);
    // The new table replaces the old one as a whole, so the earlier entry is gone and the count is
    // 2, not 3. Keys are passed here with their "#" already in place.
    control.SetBitmaps({{bitmapPicture(qRgb(4, 5, 6)), 0, QStringLiteral("#A")}, {bitmapPicture(qRgb(4, 5, 6)), 0, QStringLiteral("#B")}});
    ASSERT_EQ(control.bitmapCount(), 2);
    EXPECT_EQ(control.GetBitmaps()[1].key, QStringLiteral("#B"));
}

} // namespace
