// The menu icons editor on its real widgets: the composer's menus and a copy of its menu
// control's store, edited by clicks and answered dialogs, written back and read again.
#include "menus/MenuIconsEditor.h"
#include "menus/pagBitmaps.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/PropertyBag.h"
#include "platform/core/Resources.h"
#include "platform/dialogs/DialogResponder.h"
#include "platform/gdi/Objects.h"
#include "tests/support/TestPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// This is the store in the source tree. The tests edit a copy of it and read this one only for
// comparison.
QString composerStore()
{
    return sourceDir() + QStringLiteral("/resources/properties/ctxHookMenu1.props");
}

// No picture gives a null image. The rest are brought to one format, since QImage's comparison
// also looks at the format and equal pixels could otherwise differ.
QImage pixelsOf(const std::shared_ptr<PictureObject>& picture)
{
    return picture ? gdi::imageFromBitmap(gdi::HBITMAP(picture->handle())).convertToFormat(QImage::Format_RGB32)
                   : QImage();
}

// Each test edits its own copy of the composer's store in a temporary folder, through an editor
// that is open and visible, so the clicks reach real widgets.
class MenuIconsEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        store = folder.filePath(QStringLiteral("ctxHookMenu1.props"));
        ASSERT_TRUE(QFile::copy(composerStore(), store));
        openEditor(formMenusResource(QStringLiteral("Form1")));
    }

    // The design is the text that describes the form's menus. A test may call this again with a
    // design of its own; the editor is then replaced, but the store stays the same.
    void openEditor(const QByteArray& design)
    {
        editor = std::make_unique<MenuIconsEditor>(design);
        ASSERT_TRUE(editor->open(store));
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }

    // Fetched from the editor on each call, so these stay right after openEditor has put another
    // editor in place.
    pagBitmaps& page() const { return *editor->page(); }
    QListWidget& list() const { return *page().lstMenus(); }

    // The list line of a menu key.
    int row(const QString& key) const
    {
        // A line reads mark, caption and key, parted by tabs, so the last section is the key:
        // "SubMnuArchivo:0" from "*\tNuevo\tSubMnuArchivo:0". The match is exact, so "MnuArchivo"
        // does not find its submenus.
        for (int i = 0; i < list().count(); ++i) {
            if (list().item(i)->text().section(QLatin1Char('\t'), -1) == key)
                return i;
        }
        ADD_FAILURE() << "no line for " << key.toStdString();
        return -1;
    }
    QString line(const QString& key) const { return list().item(row(key))->text(); }
    void clickLine(const QString& key)
    {
        const int at = row(key);
        QListWidgetItem* item = list().item(at);
        // The rectangle of a line scrolled out of sight lies outside the viewport, and a click at
        // its centre would miss the list.
        list().scrollToItem(item);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().visualItemRect(item).center());
        // The page may have filled the list again, with new lines.
        ASSERT_EQ(list().currentRow(), at);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void choose(QComboBox* box, const QString& text)
    {
        // The text has to match a whole item, caption or colour name included, as in "MnuVer
        // (Ver)".
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }
    // The keys come in the order of the working table, which is the page's own and not yet the
    // control's.
    QStringList keys() const
    {
        QStringList list;
        for (const IconEntry& entry : page().workingTable())
            list.append(entry.key);
        return list;
    }

    // Declared before the editor and so destroyed after it: the folder is not removed while the
    // editor is still alive.
    QTemporaryDir folder;
    QString store;
    std::unique_ptr<MenuIconsEditor> editor;
};

TEST_F(MenuIconsEditorTest, ListsEveryMenuControlAndOffersAllButTheSeparators)
{
    EXPECT_EQ(list().count(), static_cast<int>(editor->control()->GetMenuControls().size()));
    EXPECT_EQ(line(QStringLiteral("MnuArchivo")), QStringLiteral("\t&Archivo\tMnuArchivo"));
    EXPECT_EQ(line(QStringLiteral("SubMnuArchivo:0")), QStringLiteral("*\tNuevo\tSubMnuArchivo:0"));
    EXPECT_EQ(line(QStringLiteral("SubMnuArchivo:1")), QStringLiteral("\t-\tSubMnuArchivo:1"));
    // The number behind a line is its entry in the icon table counted from 1, so 0 can stand for a
    // menu without an icon.
    EXPECT_EQ(list().item(row(QStringLiteral("SubMnuArchivo:0")))->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(list().item(row(QStringLiteral("SubMnuArchivo:1")))->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(page().labNum()->text(), QStringLiteral("19 icon(s)"));

    QStringList offered;
    for (int i = 0; i < page().cobMenus()->count(); ++i)
        offered.append(page().cobMenus()->itemText(i));
    EXPECT_TRUE(offered.contains(QStringLiteral("SubMnuArchivo:0 (Nuevo)")));
    EXPECT_TRUE(offered.contains(QStringLiteral("MnuArchivo (&Archivo)")));
    // An offered item reads "key (caption)", so a separator would show as " (-)".
    for (const QString& item : offered)
        EXPECT_FALSE(item.contains(QStringLiteral(" (-)"))) << item.toStdString();
    int separators = 0;
    for (int i = 0; i < list().count(); ++i)
        separators += list().item(i)->text().contains(QStringLiteral("\t-\t")) ? 1 : 0;
    // Makes sure there are separators to leave out; with none, the comparison below would prove
    // nothing.
    EXPECT_GE(separators, 7);
    EXPECT_EQ(offered.size(), list().count() - separators) << "every item is offered but the separators";

    EXPECT_TRUE(page().chkDisabled()->isChecked());
    EXPECT_FALSE(page().chkSystemFont()->isChecked());
    EXPECT_EQ(page().cobSize()->currentText(), QStringLiteral("16"));
    // The fields for an icon stay hidden until a line that has one is chosen.
    EXPECT_FALSE(page().fraControls()->isVisible()) << "no entry chosen yet";
    EXPECT_FALSE(page().Changed());
}

TEST_F(MenuIconsEditorTest, ACaptionWithATabShowsItAsBackslashT)
{
    // The design holds a backslash and a t. The control's caption gets a real tab from them, and
    // the list turns it back into the two characters, since a real tab would split the line into
    // one section too many.
    openEditor("MnuA \"A\"\n  SubA(0) \"Abrir\\tCtrl+A\"\n  SubA(1) \"-\"\n");
    EXPECT_EQ(editor->control()->GetMenuControls().at(1)->text(), QStringLiteral("Abrir\tCtrl+A"));
    EXPECT_EQ(line(QStringLiteral("SubA:0")), QStringLiteral("\tAbrir\\tCtrl+A\tSubA:0"));
    EXPECT_EQ(line(QStringLiteral("SubA:1")), QStringLiteral("\t-\tSubA:1"));
    // Two of the three controls: the separator is left out.
    EXPECT_EQ(page().cobMenus()->count(), 2);
}

TEST_F(MenuIconsEditorTest, ChoosingAnotherMenuThenAnotherLineMovesTheIcon)
{
    clickLine(QStringLiteral("SubMnuArchivo:0"));
    EXPECT_TRUE(page().fraControls()->isVisible());
    EXPECT_EQ(page().currentEntry(), 1);
    // The box shows the bare key of the entry, while the items it offers carry the caption too.
    EXPECT_EQ(page().cobMenus()->currentText(), QStringLiteral("SubMnuArchivo:0"));
    EXPECT_EQ(page().cobMaskColor()->currentText(), QStringLiteral("#FF00FF"));
    // Kept so that the entry can be shown to hold the very same picture object after it moves.
    const std::shared_ptr<PictureObject> nuevo = page().workingTable().front().picture;
    EXPECT_EQ(page().imagePicture(), nuevo);

    choose(page().cobMenus(), QStringLiteral("MnuVer (Ver)"));
    EXPECT_TRUE(page().Modified());
    EXPECT_TRUE(page().Changed());
    // The new menu is only a pending edit until another line is clicked. That click stores it in
    // the working table, and so Modified goes back to false while Changed stays true.
    clickLine(QStringLiteral("SubMnuVer:0"));

    EXPECT_EQ(page().workingTable().front().key, QStringLiteral("#MnuVer")) << "kept at its place in the table";
    EXPECT_EQ(page().workingTable().front().picture, nuevo);
    EXPECT_EQ(line(QStringLiteral("MnuVer")), QStringLiteral("*\tVer\tMnuVer"));
    EXPECT_EQ(line(QStringLiteral("SubMnuArchivo:0")), QStringLiteral("\tNuevo\tSubMnuArchivo:0"));
    EXPECT_FALSE(page().fraControls()->isVisible()) << "Campo CC has no icon";
    EXPECT_FALSE(page().Modified());
    EXPECT_TRUE(page().Changed()) << "what was changed is still to be applied";
    EXPECT_EQ(editor->control()->GetBitmaps().front().key, QStringLiteral("#SubMnuArchivo:0"))
        << "the control keeps its table until Apply";
}

TEST_F(MenuIconsEditorTest, AddOnlyWhereThereIsNoIconYet)
{
    clickLine(QStringLiteral("SubMnuArchivo:0"));
    click(page().cmdAdd());
    // The line already has an icon, so the table keeps its 19 entries.
    EXPECT_EQ(page().workingTable().size(), 19);
    EXPECT_FALSE(page().Changed()) << "nothing happened";

    clickLine(QStringLiteral("MnuVer"));
    click(page().cmdAdd());
    ASSERT_EQ(page().workingTable().size(), 20);
    const IconEntry& added = page().workingTable().back();
    // A new entry goes to the end of the table with "#" before the menu's key, the mask 0xFF00FF
    // and no picture yet.
    EXPECT_EQ(added.key, QStringLiteral("#MnuVer"));
    EXPECT_EQ(added.maskColor, 0xFF00FFu);
    EXPECT_EQ(added.picture, nullptr);
    EXPECT_EQ(line(QStringLiteral("MnuVer")), QStringLiteral("*\tVer\tMnuVer"));
    EXPECT_EQ(page().labNum()->text(), QStringLiteral("20 icon(s)"));
    // Entries count from 1, so the one just added is number 20 and is chosen at once.
    EXPECT_EQ(page().currentEntry(), 20);
    EXPECT_TRUE(page().fraControls()->isVisible());
    EXPECT_TRUE(page().Changed());
}

TEST_F(MenuIconsEditorTest, RemoveAndClear)
{
    clickLine(QStringLiteral("SubMnuArchivo:0"));
    click(page().cmdRemove());
    EXPECT_FALSE(keys().contains(QStringLiteral("#SubMnuArchivo:0")));
    EXPECT_EQ(line(QStringLiteral("SubMnuArchivo:0")), QStringLiteral("\tNuevo\tSubMnuArchivo:0"));
    EXPECT_EQ(page().labNum()->text(), QStringLiteral("18 icon(s)"));
    EXPECT_FALSE(page().fraControls()->isVisible());
    EXPECT_TRUE(page().Changed());

    click(page().cmdClear());
    EXPECT_TRUE(page().workingTable().isEmpty());
    EXPECT_EQ(page().labNum()->text(), QStringLiteral("0 icon(s)"));
    // Clearing must take the mark off each line as well as empty the table.
    for (int i = 0; i < list().count(); ++i)
        EXPECT_FALSE(list().item(i)->text().startsWith(QLatin1Char('*'))) << i;
}

TEST(MaskColorText, IsHashAndHexadecimalInTheColourValuesOrderAndReadsBack)
{
    const struct {
        ColorValue mask;
        const char* text;
    } shown[] = {{0xFF00FF, "#FF00FF"}, {0xC0C0C0, "#C0C0C0"}, {0x0000FF, "#FF"}, {0x123456, "#123456"}, {0, "#0"}};
    // The digits carry no leading zeros, so 0x0000FF shows as "#FF" and 0 as "#0". Reading back
    // must give the same value, because the text in the box is what the entry is saved from.
    for (const auto& [mask, text] : shown) {
        EXPECT_EQ(pagBitmaps::maskColorText(mask), QString::fromLatin1(text));
        EXPECT_EQ(pagBitmaps::maskColorOf(QString::fromLatin1(text)), mask) << text;
    }
    const struct {
        const char* text;
        ColorValue mask;
    } read[] = {{"#C0C0C0 - Grey", 0xC0C0C0}, {"#FF00FF - Magenta", 0xFF00FF}, {"#ff", 0xFF},
                {"#12G4", 0x12}, {"#", 0}, {"", 0}, {"#x", 0}};
    for (const auto& [text, mask] : read)
        EXPECT_EQ(pagBitmaps::maskColorOf(QString::fromLatin1(text)), mask) << text;
}

TEST_F(MenuIconsEditorTest, TheGreyMaskChosenIsSavedAsItsValue)
{
    clickLine(QStringLiteral("SubMnuArchivo:0"));
    choose(page().cobMaskColor(), QStringLiteral("#C0C0C0 - Grey"));
    // Clicking another line is what stores the chosen mask. The colour's name after the value must
    // not get into it.
    clickLine(QStringLiteral("MnuArchivo"));
    EXPECT_EQ(page().workingTable().front().maskColor, 0xC0C0C0u);
}

TEST_F(MenuIconsEditorTest, OpenTakesTheMaskFromTheBottomLeftPixel)
{
    const struct {
        QRgb bottomLeft;
        // The second colour has three different channels and so shows the order: red 0x56 ends up
        // in the lowest byte and blue 0x12 in the highest, giving 0x123456.
        const char* text;
    } cases[] = {{qRgb(0xFF, 0x00, 0xFF), "#FF00FF"}, {qRgb(0x56, 0x34, 0x12), "#123456"}};
    clickLine(QStringLiteral("SubMnuArchivo:0"));
    for (const auto& [bottomLeft, text] : cases) {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 200));
        // Rows count from the top, so the bottom left pixel of a 16-pixel image is at (0, 15).
        picture.setPixel(0, 15, bottomLeft);
        const QString file = folder.filePath(QStringLiteral("icon.bmp"));
        QFile::remove(file);
        ASSERT_TRUE(picture.save(file, "BMP"));
        QList<DialogRequest> asked;
        // Answers the file dialog in the user's place and keeps the request for checking. It lasts
        // for one round, so each round has its own file and its own list of requests.
        ScopedDialogResponder answers([&](const DialogRequest& request) {
            asked.append(request);
            return DialogAnswer{1, {}, {file}};
        });
        click(page().cmdOpen());
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].kind, DialogKind::OpenFile);
        EXPECT_EQ(asked[0].filters,
                  (QStringList{"Icons And Graphics (*.ico;*.bmp;*.gif;*.jpg)|*.ico;*.bmp;*.gif;*.jpg",
                               "All files (*.*)|*.*"}));
        EXPECT_EQ(page().cobMaskColor()->currentText(), QString::fromLatin1(text));
        EXPECT_EQ(pixelsOf(page().imagePicture()), picture);
        // (64 - 16) / 2 = 24 on both axes.
        EXPECT_EQ(page().imgBmp()->geometry(), QRect(24, 24, 16, 16)) << "centred in the 64-pixel box";
        EXPECT_TRUE(page().Modified());
    }
    // Leaving the line stores the edit. Only the second picture's mask is in the table, because it
    // replaced the first before anything was stored.
    clickLine(QStringLiteral("MnuArchivo"));
    EXPECT_EQ(page().workingTable().front().maskColor, 0x123456u);
    EXPECT_EQ(page().workingTable().front().key, QStringLiteral("#SubMnuArchivo:0"));
}

TEST_F(MenuIconsEditorTest, ACancelledDialogOrAFileThatIsNoPictureChangesNothing)
{
    clickLine(QStringLiteral("SubMnuArchivo:0"));
    const std::shared_ptr<PictureObject> before = page().imagePicture();
    const QString notPicture = folder.filePath(QStringLiteral("note.bmp"));
    QFile text(notPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    // Cancelled, a file whose name fits but whose content is no picture, and a file that does not
    // exist. None may touch the picture, the mask or the two flags.
    const DialogAnswer answers[] = {DialogAnswer{0, {}, {}}, DialogAnswer{1, {}, {notPicture}},
                                    DialogAnswer{1, {}, {folder.filePath(QStringLiteral("missing.bmp"))}}};
    for (const DialogAnswer& answer : answers) {
        ScopedDialogResponder answering([&](const DialogRequest&) { return answer; });
        click(page().cmdOpen());
        EXPECT_EQ(page().imagePicture(), before);
        EXPECT_EQ(page().cobMaskColor()->currentText(), QStringLiteral("#FF00FF"));
        EXPECT_FALSE(page().Modified());
        EXPECT_FALSE(page().Changed());
    }
}

TEST_F(MenuIconsEditorTest, ADroppedImageIsCentredWhenSmallerAndCoversTheBoxWhenLarger)
{
    clickLine(QStringLiteral("SubMnuArchivo:0"));
    QLabel* image = page().imgBmp();
    const auto drag = [image](QPoint by) {
        const QPoint from(4, 4);
        QTest::mousePress(image, Qt::LeftButton, {}, from);
        // Built by hand so that the event reports the left button as held during the move, which
        // is what makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + by), image->mapToGlobal(QPointF(from + by)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(image, &move);
        // Measured from the point of the press, which has moved with the image.
        QTest::mouseRelease(image, Qt::LeftButton, {}, from);
    };
    drag(QPoint(10, -7));
    EXPECT_EQ(image->pos(), QPoint(24, 24)) << "a 16-pixel image comes back to the centre";

    QImage large(80, 100, QImage::Format_RGB32);
    large.fill(Qt::white);
    const QString file = folder.filePath(QStringLiteral("large.bmp"));
    ASSERT_TRUE(large.save(file, "BMP"));
    ScopedDialogResponder answers([&](const DialogRequest&) { return DialogAnswer{1, {}, {file}}; });
    click(page().cmdOpen());
    // (64 - 80) / 2 = -8 and (64 - 100) / 2 = -18, so the image overlaps the box equally on
    // opposite sides.
    EXPECT_EQ(image->geometry(), QRect(-8, -18, 80, 100)) << "centred over the box";
    // Each drop starts where the last one ended. From (-8, -18) the first lands inside the limits
    // at (-12, -10). The second would reach (18, 20) and is held at (0, 0). The third would reach
    // (-40, -60) and is held at (64 - 80, 64 - 100) = (-16, -36), so the box stays covered.
    const struct {
        QPoint by;
        QPoint at;
    } drops[] = {{{-4, 8}, {-12, -10}}, {{30, 30}, {0, 0}}, {{-40, -60}, {-16, -36}}};
    for (const auto& [by, at] : drops) {
        const QPoint from = image->pos();
        drag(by);
        EXPECT_EQ(image->pos(), at) << from.x() << "," << from.y() << " by " << by.x() << "," << by.y();
    }
}

TEST_F(MenuIconsEditorTest, ModifiedAccumulatesUntilAnotherControlIsSelected)
{
    page().Modified(true);
    // Taking back Modified ends only the edit of the current entry; Changed, which also enables
    // Apply, remembers that there was one.
    page().Modified(false);
    EXPECT_FALSE(page().Modified());
    EXPECT_TRUE(page().Changed()) << "the page stays changed";
    EXPECT_TRUE(editor->cmdApply()->isEnabled());
    page().SelectionChanged(editor->control());
    EXPECT_TRUE(page().Changed()) << "the same control again";
    ctxHookMenu other(nullptr);
    // Only a different control starts the page afresh. Selecting the same one again must not lose
    // the pending change.
    page().SelectionChanged(&other);
    EXPECT_FALSE(page().Changed());
    EXPECT_FALSE(editor->cmdApply()->isEnabled());
    // The other control is destroyed at the end of this test, before the editor is, so the page is
    // given the editor's own control back.
    page().SelectionChanged(editor->control());
}

TEST_F(MenuIconsEditorTest, ApplyWritesTheTableAndReopeningGivesItBack)
{
    // Unchanged, the file is written back byte for byte.
    page().Modified(true);
    // Modified(true) only makes Apply available. No value was edited, so any byte that differs
    // comes from the writing itself.
    click(editor->cmdApply());
    QFile written(store);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile committed(composerStore());
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), committed.readAll());
    // Closed before the second Apply below writes to the same file.
    written.close();

    clickLine(QStringLiteral("SubMnuArchivo:0"));
    click(page().cmdRemove());
    clickLine(QStringLiteral("SubMnuArchivo:2"));
    choose(page().cobMaskColor(), QStringLiteral("#C0C0C0 - Grey"));
    choose(page().cobMenus(), QStringLiteral("MnuVer (Ver)"));
    page().chkDisabled()->click();
    // Typed into the box rather than picked, as a user may enter a size of their own.
    page().cobSize()->setEditText(QStringLiteral("20"));
    // Apply saves the entry being edited too.
    click(editor->cmdApply());
    EXPECT_FALSE(page().Changed());
    const IconTable applied = editor->control()->GetBitmaps();
    ASSERT_EQ(applied.size(), 18);
    // The first of the 19 entries was removed, so the one for "SubMnuArchivo:2" moved to the front
    // and was then given to "MnuVer".
    EXPECT_EQ(applied.front().key, QStringLiteral("#MnuVer"));
    EXPECT_EQ(applied.front().maskColor, 0xC0C0C0u);

    // A second editor reads the store from disk, so the comparison cannot be met by what the first
    // still holds in memory.
    MenuIconsEditor reopened(formMenusResource(QStringLiteral("Form1")));
    ASSERT_TRUE(reopened.open(store));
    const IconTable read = reopened.control()->GetBitmaps();
    ASSERT_EQ(read.size(), applied.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].key, applied[i].key) << i;
        EXPECT_EQ(read[i].maskColor, applied[i].maskColor) << i;
        // The pictures are compared by their pixels, since the reopened table holds objects of its
        // own.
        EXPECT_EQ(pixelsOf(read[i].picture), pixelsOf(applied[i].picture)) << i;
    }
    // The box was checked at the start, so the single click turned it off.
    EXPECT_FALSE(reopened.control()->SelectDisabled());
    EXPECT_EQ(reopened.control()->BitmapSize(), 20);
    EXPECT_FALSE(reopened.control()->UseSystemFont());
    EXPECT_EQ(reopened.control()->MenuLook(), 1);
}

TEST_F(MenuIconsEditorTest, AFileThatCannotBeReadOrWrittenChangesNothing)
{
    const IconTable before = editor->control()->GetBitmaps();
    // A failed open must leave the editor as it was, with the earlier path and table still in use.
    EXPECT_FALSE(editor->open(folder.filePath(QStringLiteral("missing.props"))));
    const QString picture = folder.filePath(QStringLiteral("picture.png"));
    QImage(4, 4, QImage::Format_RGB32).save(picture, "PNG");
    EXPECT_FALSE(editor->open(picture)) << "no property store";
    EXPECT_EQ(editor->path(), store);
    EXPECT_EQ(editor->control()->GetBitmaps().size(), before.size());

    // A folder where the file was: it cannot be replaced, and the user is told.
    clickLine(QStringLiteral("SubMnuArchivo:0"));
    click(page().cmdRemove());
    // The test puts a folder of the same name in the file's place, so the write fails while the
    // path stays valid.
    ASSERT_TRUE(QFile::remove(store));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("ctxHookMenu1.props")));
    QList<DialogRequest> told;
    ScopedDialogResponder answers([&](const DialogRequest& request) {
        told.append(request);
        return DialogAnswer{1};
    });
    EXPECT_FALSE(editor->apply());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].kind, DialogKind::MessageBox);
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("could not be written")));
    // The failed write leaves the page changed, so the user can apply again once the cause is
    // gone.
    EXPECT_TRUE(page().Changed()) << "still to be saved";
}

} // namespace
