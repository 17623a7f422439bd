// The composer's controls come from its stored design: the address buttons from their property
// store files, the menu icons from the menu control's, also when they were edited in a copy.
#include "composer/Form1.h"
#include "menus/MenuIconsEditor.h"
#include "menus/ctxHookMenu.h"
#include "menus/pagBitmaps.h"
#include "platform/controls/PropertyBag.h"
#include "platform/core/Resources.h"
#include "popups/ButtonOffice.h"
#include "tests/composer/ShownMenu.h"
#include "tests/composer/StartedForm1.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace velmora;

namespace {

// The committed store. The tests only read it: edits go to a copy, and written properties are
// compared with its files.
QString storeFolder()
{
    return sourceDir() + QStringLiteral("/resources/properties");
}

// A file that cannot be opened gives an empty array, so a missing store file shows up as a failed
// comparison instead of stopping the test.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes Nuevo's icon away in the store file with the editor, as a user does.
void removeNuevosIcon(const QString& store)
{
    MenuIconsEditor editor(formMenusResource(QStringLiteral("Form1")));
    ASSERT_TRUE(editor.open(store));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QListWidget* list = editor.page()->lstMenus();
    QListWidgetItem* nuevo = list->item(1);
    ASSERT_EQ(nuevo->text(), QStringLiteral("*\tNuevo\tSubMnuArchivo:0"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(nuevo).center());
    QTest::mouseClick(editor.page()->cmdRemove(), Qt::LeftButton);
    QTest::mouseClick(editor.cmdOK(), Qt::LeftButton);
    ASSERT_FALSE(editor.isVisible()) << "written and closed";
}

// The composer started on a copy of its stored properties, edited before the start.
class EditedStoreForm1 : public StartedForm1 {
protected:
    // The order matters: the files are copied, then edited, then named as the store, and only then
    // does the base class create and load the form. A form started earlier would not be started on
    // the edited copy.
    void SetUp() override
    {
        ASSERT_TRUE(copy.isValid());
        for (const QString& name : QDir(storeFolder()).entryList({QStringLiteral("*.props")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(storeFolder()).filePath(name), copy.filePath(name)));
        edit();
        setPropertyStoreFolder(copy.path());
        StartedForm1::SetUp();
    }
    // The form is destroyed while the copy is still the store folder. The directory itself goes
    // later, when the member copy is destroyed with the fixture.
    void TearDown() override
    {
        StartedForm1::TearDown();
        setPropertyStoreFolder(QString());
    }
    // Runs with the copy filled and no form created yet. Whatever it changes must be on disk when
    // it returns, because the form starts right after it.
    virtual void edit() = 0;

    QTemporaryDir copy;
};

using StoredDesignTest = StartedForm1;

TEST_F(StoredDesignTest, TheAddressButtonsAreTheirStoredProperties)
{
    const char* captions[] = {"Para:", "CC:", "CCO:"};
    for (int i = 0; i < 3; ++i) {
        ButtonOffice* button = form->ButtonOffice1(i);
        EXPECT_EQ(button->Caption(), QString::fromUtf8(captions[i]));
        EXPECT_FALSE(button->Enabled());
        // The same number stands in the store text in decimal: 0xF8E4D8 is 16311512.
        EXPECT_EQ(button->BackColor(), 0xF8E4D8u);
        // Written again, each gives its committed file.
        PropertyBag written;
        button->WriteProperties(written);
        // Compared byte for byte, so the order of the properties, the spacing and the line ends
        // count as well as the values.
        EXPECT_EQ(written.Contents(), fileBytes(storeFolder() + QStringLiteral("/ButtonOffice1(%1).props").arg(i))) << i;
    }
}

class ChangedCaptionForm1 : public EditedStoreForm1 {
protected:
    // Serves both as the file written into the copy and as the contents of the expected button's
    // bag, so the two differ in nothing but the caption passed. The caption goes between the
    // quotes as it is, without escaping.
    static QByteArray stored(const char* caption)
    {
        return QByteArray("Style = int 1\nEnabled = int 0\nCaption = str \"") + caption + "\"\nBackColor = int 16311512\n";
    }
    void edit() override
    {
        QFile file(copy.filePath(QStringLiteral("ButtonOffice1(0).props")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes are flushed and the file closed when file goes out of scope, before the form
        // is started.
        file.write(stored("Destino:"));
    }
};

TEST_F(ChangedCaptionForm1, TheButtonShowsTheCaptionOfTheCopy)
{
    ButtonOffice* button = form->ButtonOffice1(0);
    EXPECT_EQ(button->Caption(), QStringLiteral("Destino:"));
    // A neighbour whose file was left alone keeps its caption.
    EXPECT_EQ(form->ButtonOffice1(1)->Caption(), QStringLiteral("CC:"));
    // Drawn as a button of the same size and stored properties draws itself.
    const auto drawn = [button](const char* caption) {
        ButtonOffice expected;
        // The size is set before the image is taken, since images of different sizes would never
        // be equal.
        expected.resize(button->size());
        PropertyBag bag;
        bag.setContents(stored(caption));
        expected.ReadProperties(bag);
        return expected.image();
    };
    EXPECT_EQ(button->image(), drawn("Destino:"));
    // Shows that the caption does change the picture, so the equality above means something.
    EXPECT_NE(button->image(), drawn("Para:"));
}

// The editor takes Nuevo's icon away in the copy; the composer started on it shows none there.
class NuevoWithoutIconForm1 : public EditedStoreForm1 {
protected:
    void edit() override
    {
        ASSERT_NO_FATAL_FAILURE(removeNuevosIcon(copy.filePath(QStringLiteral("ctxHookMenu1.props"))));
    }
};

TEST_F(NuevoWithoutIconForm1, ShowsNoIconOnNuevoAndStillTheOthers)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    EXPECT_EQ(control->bitmapCount(), 18);
    EXPECT_EQ(control->pvFindItemBitmap(QStringLiteral("Nuevo")), nullptr);
    // An icon that is still found rules out that Nuevo's is missing merely because no icons were
    // loaded.
    ASSERT_NE(control->pvFindItemBitmap(QStringLiteral("Imprimir")), nullptr);

    const QImage image = shownMenu(form.get(), form->MnuArchivo());
    const int ih = control->look().itemHeight();
    // Integer division rounds down. With an item height of 22 and a bitmap size of 16, (22 - 16 -
    // 1) / 2 - 1 is 1, so the box below starts 4 pixels from the item's left and 2 from its top.
    const int o = (ih - control->BitmapSize() - 1) / 2 - 1;
    // Where an icon goes: unmarked, each column of the box is its row's background column.
    const auto iconPixels = [&](int item) {
        const QRect place = form->MnuArchivo()->actionGeometry(form->SubMnuArchivo(item));
        int differing = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QPoint at(place.left() + o + 3 + x, place.top() + o + 1 + y);
                if (image.pixel(at) != image.pixel(at.x(), place.top()))
                    ++differing;
            }
        }
        return differing;
    };
    // Index 0 is the item the editor listed as SubMnuArchivo:0. The others need more than 40 of
    // the box's 256 pixels to differ, which leaves room for an icon's own background.
    EXPECT_EQ(iconPixels(0), 0) << "Nuevo";
    EXPECT_GT(iconPixels(4), 40) << "Imprimir";
    EXPECT_GT(iconPixels(6), 40) << "Salir";
}

// The editor as installed: started without a file, it makes the user's own copy of the store
// from the one built in, with no source tree needed; the composer started after an edit of that
// copy shows the edit.
class UserCopyForm1 : public StartedForm1 {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString own = userPropertyStorePath(QStringLiteral("ctxHookMenu1"));
        QProcess installed;
        installed.start(buildDir() + QStringLiteral("/velmora-menu-icons"), {});
        ASSERT_TRUE(installed.waitForStarted(10000));
        const bool made = QTest::qWaitFor([&] { return fileBytes(own) == embeddedPropertyStore(QStringLiteral("ctxHookMenu1")); }, 20000);
        installed.kill();
        installed.waitForFinished(10000);
        ASSERT_TRUE(made) << own.toStdString();

        ASSERT_NO_FATAL_FAILURE(removeNuevosIcon(own));
        StartedForm1::SetUp();
    }
    void TearDown() override
    {
        StartedForm1::TearDown();
        qputenv("XDG_CONFIG_HOME", previous);
    }

    QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir config;
};

TEST_F(UserCopyForm1, TheComposerReadsTheUsersEditedCopyAtStart)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    EXPECT_EQ(control->bitmapCount(), 18);
    EXPECT_EQ(control->pvFindItemBitmap(QStringLiteral("Nuevo")), nullptr);
    EXPECT_NE(control->pvFindItemBitmap(QStringLiteral("Imprimir")), nullptr);
}

} // namespace
