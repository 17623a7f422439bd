// Attaching files: the open-file dialog, the list's items and icons, its context menu and drops.
#include "tests/composer/EndToEndWindow.h"

#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/shell/FilePropertiesWindow.h"
#include "tests/support/Scopes.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

using velmora::Attachments;
using velmora::DialogAnswer;
using velmora::DialogKind;
using velmora::DialogRequest;
using velmora::ListView;
using velmora::ScopedDialogResponder;

namespace {

// Each test gets a fresh window and a fresh temporary folder for the files it attaches. The folder
// is declared last, so it is destroyed first and its files are deleted while the window still
// exists.
class AttachmentsTest : public ::testing::Test {
protected:
    ListView& list() { return *window.form().ListView1(); }
    velmora::ImageList& icons() { return window.form().ImageList1(); }

    // Parent folders are made first, so a path such as "enero/informe.txt" works; opening the file
    // would fail without them. The QFile closes when the function returns, so the contents are on
    // disk at full size before a caller attaches the file.
    QString write(const QString& relativePath, const QByteArray& contents)
    {
        const QString path = files.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }

    // Encodes a real 8 by 8 PNG, so code that decodes the file finds an image and not just a name
    // that ends like one.
    QString writePng(const QString& name)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Chooses files in the open-file dialog of AddAttachments; returns what the dialog was asked.
    QList<DialogRequest> choose(const QStringList& paths)
    {
        QList<DialogRequest> requests;
        // While this object is in scope it answers in place of a user, so AddAttachments runs to
        // its end. Each request is recorded before it is answered, which lets the caller check how
        // many dialogs came up and what they asked for.
        ScopedDialogResponder answer([&](const DialogRequest& r) {
            requests << r;
            return DialogAnswer{1, {}, paths};
        });
        window.attachments().AddAttachments();
        return requests;
    }

    // The keys are the full paths in list order, so one comparison checks which files are attached
    // and also their order.
    QStringList keys()
    {
        QStringList k;
        for (int i = 0; i < list().count(); ++i)
            k << list().key(i);
        return k;
    }

    // The image list is searched by the file's path, the same string that serves as the item's key
    // in the list.
    QImage iconOf(const QString& path) { return icons().image(icons().indexOf(path)); }

    // The click goes to the viewport, the child widget that gets an item view's mouse events, so
    // positions are in the coordinates that visualItemRect() returns. When the menu does not show,
    // the ASSERT leaves this helper only; the calling test carries on.
    void rightClick(const QPoint& pos)
    {
        QTest::mouseClick(list().viewport(), Qt::RightButton, {}, pos);
        ASSERT_TRUE(window.form().PopUpAdjunto()->isVisible());
    }

    // Five pixels in from the bottom right corner. This is clear of the items as long as they do
    // not fill the view; the tests that use it attach one file or none.
    QPoint emptySpace() { return QPoint(list().viewport()->width() - 5, list().viewport()->height() - 5); }

    // Runs before the window is destroyed. A test that just looks at the menu leaves it open, and
    // an open popup keeps grabbing mouse and keyboard input.
    void TearDown() override { window.form().PopUpAdjunto()->hide(); }

    EndToEndWindow window;
    QTemporaryDir files;
};

// Follows one choice of files through the dialog request, the list and the image list, then
// attaches one of them again to show that neither list grows for a path it already knows.
TEST_F(AttachmentsTest, FilesChosenTogetherAreListedInTheDialogsOrderWithTheirOwnIcons)
{
    // Three different kinds of file, because the comparisons below expect three different icons.
    const QString archive = write(QStringLiteral("datos.zip"), QByteArray("PK\x03\x04", 4) + QByteArray(40, '\0'));
    const QString text = write(QStringLiteral("nota.txt"), "hola");
    const QString picture = writePng(QStringLiteral("foto.png"));

    const QList<DialogRequest> asked = choose({archive, text, picture});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(asked[0].owner, &window.form());
    EXPECT_TRUE(asked[0].multiSelect);
    EXPECT_EQ(asked[0].filters, QStringList{QStringLiteral("Todos los archivos|*.*")});

    EXPECT_EQ(keys(), (QStringList{archive, text, picture}));
    // "hola" is 4 bytes, and a kilobyte that has been started counts as a whole one, so the label
    // says 1 KB.
    EXPECT_EQ(list().itemText(1), QStringLiteral("nota.txt (1 KB)"));
    EXPECT_EQ(list().smallIcons(), &icons());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list().smallIconKey(i), list().key(i));
        EXPECT_FALSE(list().item(i)->icon().isNull());
    }
    // QImage compares pixels, so these checks show that the icons look different, not merely that
    // they have different positions in the image list.
    EXPECT_NE(iconOf(archive), iconOf(text));
    EXPECT_NE(iconOf(archive), iconOf(picture));
    EXPECT_NE(iconOf(text), iconOf(picture));
    EXPECT_TRUE(icons().contains(QStringLiteral("k1"))) << "the toolbar pictures share the list";

    // Counted after the first round, so the toolbar pictures in the same image list do not affect
    // the comparison.
    const int cached = icons().count();
    choose({text});
    EXPECT_EQ(list().count(), 3) << "a file is listed once";
    EXPECT_EQ(icons().count(), cached);
}

TEST_F(AttachmentsTest, CancellingTheDialogAddsNothing)
{
    choose({});
    EXPECT_EQ(list().count(), 0);
}

// The text is UTF-8 and holds the whole label, the file name included.
struct SizeCase {
    qint64 bytes;
    const char* text;
};

// Takes its helpers from the fixture and its value from the parameter interface. Each SizeCase
// runs as a test of its own, with a new window and folder.
class AttachmentSizeTest : public AttachmentsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(AttachmentSizeTest, SizesAreStartedKilobytesWithTheUsersSeparator)
{
    // The separator in the label follows the default locale. Setting Spanish for this scope,
    // before the item is added, makes 1954 read "1.954" on any machine.
    const LocaleScope spanish(QLocale(QLocale::Spanish, QLocale::Spain));
    const QString path = write(QStringLiteral("archivo.bin"), QByteArray(GetParam().bytes, 'x'));
    // Adds the item directly, with no dialog involved. The expected number is the whole kilobytes
    // plus one: 0 and 1023 bytes give 0 + 1 = 1, while 1024 bytes give 1 + 1 = 2, although they
    // fill exactly one kilobyte.
    window.attachments().AddAttachmentItem(path, list());
    EXPECT_EQ(list().itemText(0), QString::fromUtf8(GetParam().text));
}

// 2,000,000 bytes are 1,953.1 kilobytes, so 1,954 started ones.
INSTANTIATE_TEST_SUITE_P(Sizes, AttachmentSizeTest,
                         ::testing::Values(SizeCase{0, "archivo.bin (1 KB)"}, SizeCase{1023, "archivo.bin (1 KB)"},
                                           SizeCase{1024, "archivo.bin (2 KB)"},
                                           SizeCase{2000000, "archivo.bin (1.954 KB)"}));

// Needs no window, hence the plain TEST under another suite name, as GoogleTest does not let TEST
// and TEST_F share one. A text without the separator comes back whole, one that ends in it gives
// an empty string, and a separator of several characters is skipped in full: "a::b::c" gives "c".
TEST(AttachmentTextTest, TheNameIsTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(Attachments::TextAfterLast(QStringLiteral("/home/ana/carta.doc"), QStringLiteral("/")), QStringLiteral("carta.doc"));
    EXPECT_EQ(Attachments::TextAfterLast(QStringLiteral("carta.doc"), QStringLiteral("/")), QStringLiteral("carta.doc"));
    EXPECT_EQ(Attachments::TextAfterLast(QStringLiteral("a::b::c"), QStringLiteral("::")), QStringLiteral("c"));
    EXPECT_EQ(Attachments::TextAfterLast(QStringLiteral("/tmp/"), QStringLiteral("/")), QString());
}

// A duplicate is recognised by its full path, not by its label. Both files are called
// "informe.txt" and hold three bytes, so their labels are identical and yet both stay in the list.
TEST_F(AttachmentsTest, FilesOfOneNameInTwoFoldersAreBothListed)
{
    const QString first = write(QStringLiteral("enero/informe.txt"), "uno");
    const QString second = write(QStringLiteral("febrero/informe.txt"), "dos");
    choose({first});
    choose({second});
    EXPECT_EQ(keys(), (QStringList{first, second}));
    EXPECT_EQ(list().itemText(0), list().itemText(1));
}

// The usable file comes last in the answer, after a deleted file and a folder, so finding it in
// the list shows that a skipped path does not end the loop over the others.
TEST_F(AttachmentsTest, WhatCannotBeMeasuredIsSkippedWithoutAWord)
{
    // Created and then removed, so the path is well formed and its folder exists; the file itself
    // is all that is lacking.
    const QString gone = write(QStringLiteral("borrado.txt"), "x");
    QFile::remove(gone);
    QDir().mkpath(files.filePath(QStringLiteral("carpeta")));
    const QString kept = write(QStringLiteral("queda.txt"), "x");
    QList<DialogRequest> shown;
    ScopedDialogResponder answer([&](const DialogRequest& r) {
        shown << r;
        return DialogAnswer{1, {}, {gone, files.filePath(QStringLiteral("carpeta")), kept}};
    });
    window.attachments().AddAttachments();
    // A message box would reach the same responder and raise the count to 2.
    EXPECT_EQ(shown.size(), 1) << "only the open-file dialog";
    EXPECT_EQ(keys(), QStringList{kept});
}

// Item 0 opens a file, 1 attaches, 2 removes and 4 shows the properties. All but attaching need a
// file under the pointer, so 1 is the one left enabled here.
TEST_F(AttachmentsTest, RightClickOnEmptySpaceEnablesOnlyAdjuntar)
{
    choose({write(QStringLiteral("uno.txt"), "1")});
    rightClick(emptySpace());
    const auto item = [&](int i) { return window.form().SubMnuAdjuntar(i); };
    EXPECT_FALSE(item(0)->isEnabled());
    EXPECT_TRUE(item(1)->isEnabled());
    EXPECT_FALSE(item(2)->isEnabled());
    EXPECT_FALSE(item(4)->isEnabled());
}

// Removing takes the item out of the list but leaves its picture in the image list, at the same
// index. Attaching the same path again then finds that picture instead of adding another.
TEST_F(AttachmentsTest, RemovingAFileKeepsItsIconForTheNextTime)
{
    const QString path = write(QStringLiteral("uno.txt"), "1");
    choose({path});
    const int cached = icons().count();
    const int index = icons().indexOf(path);

    rightClick(list().visualItemRect(list().item(0)).center());
    for (int i : {0, 1, 2, 4})
        EXPECT_TRUE(window.form().SubMnuAdjuntar(i)->isEnabled()) << i;
    window.form().SubMnuAdjuntar(2)->trigger();
    EXPECT_EQ(list().count(), 0);
    EXPECT_EQ(icons().count(), cached);

    choose({path});
    ASSERT_EQ(list().count(), 1);
    EXPECT_EQ(icons().count(), cached);
    EXPECT_EQ(icons().indexOf(path), index);
    // An unchanged index does not prove that the new item shows that picture, so the pixels are
    // compared too. Both sides are brought to one format first, because QImage treats images of
    // different formats as unequal.
    EXPECT_EQ(list().item(0)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
              iconOf(path).convertToFormat(QImage::Format_ARGB32));
}

// Takes the desktop's place for "file:" addresses while it lives.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Qt looks the slot up by its name at run time, so open() has to remain a slot under this name
    // and the class needs Q_OBJECT, with the .moc file included at the end.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler is registered for the whole process. If it stayed, file addresses opened by
    // later tests would be sent to an object that is gone.
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

// The second file is clicked first and the first one after it, so a command that ignored the click
// and took a fixed item would act on the wrong file.
TEST_F(AttachmentsTest, AbrirAndPropiedadesActOnTheFileUnderTheClick)
{
    const QString first = write(QStringLiteral("uno.txt"), "1");
    const QString second = write(QStringLiteral("dos.txt"), "22");
    choose({first, second});

    OpenedFiles desktop;
    rightClick(list().visualItemRect(list().item(1)).center());
    // The right click itself has to move the selection; nothing else in the test selects an item.
    EXPECT_EQ(list().selectedIndex(), 1);
    window.form().SubMnuAdjuntar(0)->trigger();
    EXPECT_EQ(desktop.paths, QStringList{second});

    rightClick(list().visualItemRect(list().item(0)).center());
    window.form().SubMnuAdjuntar(4)->trigger();
    // Found by searching the window's children, so the sheet must have the form, or something
    // inside it, as its parent. It is still open when trigger() returns, which means the command
    // does not wait for it to close.
    auto* sheet = window.form().findChild<velmora::FilePropertiesWindow*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->value("nombre"), QStringLiteral("uno.txt"));
    sheet->close();
}

TEST_F(AttachmentsTest, AbrirOnAFileThatWentAfterItWasListedTellsTheUser)
{
    const QString kept = write(QStringLiteral("queda.txt"), "1");
    const QString gone = write(QStringLiteral("borrado.txt"), "2");
    choose({kept, gone});
    // Deleted after it was listed, so the item is there to be clicked while its file is not.
    ASSERT_TRUE(QFile::remove(gone));

    OpenedFiles desktop;
    QList<DialogRequest> shown;
    ScopedDialogResponder answer([&](const DialogRequest& r) {
        shown << r;
        DialogAnswer ok;
        ok.result = velmora::kIdOk;
        return ok;
    });
    rightClick(list().visualItemRect(list().item(1)).center());
    window.form().SubMnuAdjuntar(0)->trigger();
    // The handler records whatever address it gets, so an empty list means that nothing was handed
    // to the desktop for the missing file.
    EXPECT_TRUE(desktop.paths.isEmpty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::MessageBox);
    EXPECT_EQ(shown[0].owner, &window.form());
    EXPECT_EQ(shown[0].style, velmora::kMbOk | velmora::kMbIconCritical);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("«borrado.txt»"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("ya no existe"))) << shown[0].text.toStdString();
    EXPECT_EQ(keys(), (QStringList{kept, gone})) << "the list keeps what the user attached";

    // The same responder keeps collecting, so the list is emptied to make the last check cover the
    // second click alone.
    shown.clear();
    rightClick(list().visualItemRect(list().item(0)).center());
    window.form().SubMnuAdjuntar(0)->trigger();
    EXPECT_EQ(desktop.paths, QStringList{kept});
    EXPECT_TRUE(shown.isEmpty()) << "a file that is there opens without a word";
}

TEST_F(AttachmentsTest, AbrirOnAFileThatNoProgramOpensTellsTheUser)
{
    // Without a desktop, Qt has no program for any file.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        GTEST_SKIP() << "runs only on the offscreen platform, where no desktop program could open the file";
    // The file exists, so the message has to come from the failed attempt to open it. No
    // OpenedFiles object is created here, because it would accept the address and the opening
    // would succeed.
    const QString path = write(QStringLiteral("informe.xyz"), "?");
    choose({path});
    QList<DialogRequest> shown;
    ScopedDialogResponder answer([&](const DialogRequest& r) {
        shown << r;
        DialogAnswer ok;
        ok.result = velmora::kIdOk;
        return ok;
    });
    rightClick(list().visualItemRect(list().item(0)).center());
    window.form().SubMnuAdjuntar(0)->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].style, velmora::kMbOk | velmora::kMbIconCritical);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("«informe.xyz»"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("ningún programa"))) << shown[0].text.toStdString();
}

TEST_F(AttachmentsTest, AdjuntarFromTheMenuOpensTheDialog)
{
    const QString path = write(QStringLiteral("uno.txt"), "1");
    rightClick(emptySpace());
    // Has to be in place before trigger(), since the dialog is asked for and answered inside that
    // call.
    ScopedDialogResponder answer([&](const DialogRequest&) { return DialogAnswer{1, {}, {path}}; });
    window.form().SubMnuAdjuntar(1)->trigger();
    EXPECT_EQ(keys(), QStringList{path});
}

// Drops files on the list as a file manager would.
void drop(QWidget* target, const QList<QUrl>& urls)
{
    // Lives on the stack and is shared by both events. That works because sendEvent() delivers at
    // once and returns after the event has been handled, while the data still exists.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(10, 10);
    // A drag must be accepted on entering before a drop can follow, so this event comes first and
    // has to be accepted.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    ASSERT_TRUE(dropped.isAccepted());
    // Handles whatever the drop left in the event queue, so callers can check the list and the
    // messages right away.
    QCoreApplication::processEvents();
}

TEST_F(AttachmentsTest, DroppedFilesAreAttachedAndAWebAddressIsReported)
{
    const QString first = write(QStringLiteral("uno.txt"), "1");
    const QString second = writePng(QStringLiteral("dos.png"));
    QList<DialogRequest> shown;
    ScopedDialogResponder answer([&](const DialogRequest& r) {
        shown << r;
        DialogAnswer ok;
        ok.result = velmora::kIdOk;
        return ok;
    });
    // The web address stands between the two files: the second file in the list shows that a
    // refused address does not stop the rest.
    drop(list().viewport(), {QUrl::fromLocalFile(first), QUrl(QStringLiteral("https://example.com/x.pdf")),
                             QUrl::fromLocalFile(second)});
    EXPECT_EQ(keys(), (QStringList{first, second}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::MessageBox);
    EXPECT_EQ(shown[0].title, QStringLiteral("Error al añadir archivo como adjunto"));
    EXPECT_EQ(shown[0].style, velmora::kMbOk | velmora::kMbIconCritical);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("https://example.com/x.pdf")));
}

} // namespace

#include "AttachmentsTest.moc"
