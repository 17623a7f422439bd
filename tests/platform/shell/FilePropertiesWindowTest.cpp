// The file information sheet.
#include "platform/shell/FilePropertiesWindow.h"

#include "tests/support/Scopes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using velmora::FilePropertiesWindow;
using velmora::showFileProperties;

namespace {

// Searches the top-level widgets because showFileProperties gives back only success or failure,
// not the sheet. Hidden sheets are passed over, so one that is closed but still waiting for its
// deletion is not found. Gives null when no sheet is visible.
FilePropertiesWindow* openSheet()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<FilePropertiesWindow*>(w); sheet && sheet->isVisible())
            return sheet;
    }
    return nullptr;
}

class FilePropertiesWindowTest : public ::testing::Test {
protected:
    // Deleting a sheet takes it out of the top-level widgets, so the loop ends. A sheet left
    // behind by a failed test would otherwise be found by the next one.
    void TearDown() override
    {
        while (FilePropertiesWindow* sheet = openSheet())
            delete sheet;
    }

    // Members are built before the test body runs, so the sheet's texts and number formats are
    // already made under this locale.
    const LocaleScope m_spanish{QLocale(QLocale::Spanish, QLocale::Spain)};
    QTemporaryDir folder;
};

TEST_F(FilePropertiesWindowTest, ShowsWhatTheFileIs)
{
    const QString path = folder.filePath(QStringLiteral("presupuesto.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2000000, 'a'));
    const QDateTime modified(QDate(2021, 3, 4), QTime(5, 6, 7));
    // setFileTime needs an open file, hence its place before close(), and it follows the write,
    // which would move the time again.
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    // Set explicitly so that the umask of the user running the tests does not decide the text.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                | QFile::WriteUser | QFile::ReadGroup));

    ASSERT_TRUE(showFileProperties(path));
    FilePropertiesWindow* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Propiedades de presupuesto.txt"));
    EXPECT_EQ(sheet->value("nombre"), QStringLiteral("presupuesto.txt"));
    EXPECT_EQ(sheet->value("ubicacion"), QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    // Only the MIME name is fixed; the description in front of it is left open.
    EXPECT_TRUE(sheet->value("tipo").endsWith(QStringLiteral("(text/plain)"))) << sheet->value("tipo").toStdString();
    // 2000000 / 1024 is 1953.125, and the started kilobyte counts in full, giving 1954.
    EXPECT_EQ(sheet->value("tamano"), QStringLiteral("1.954 KB (2.000.000 bytes)"));
    EXPECT_EQ(sheet->value("modificado"), QStringLiteral("04/03/2021 05:06:07"));
    EXPECT_EQ(sheet->value("permisos"), QStringLiteral("Propietario: lectura y escritura; grupo: lectura; otros: ninguno"));
}

TEST_F(FilePropertiesWindowTest, ClosingTheSheetDisposesOfIt)
{
    const QString path = folder.filePath(QStringLiteral("vacío.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(showFileProperties(path));
    QPointer<FilePropertiesWindow> sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->value("tamano"), QStringLiteral("1 KB (0 bytes)"));
    sheet->close();
    // No event loop runs here to carry out the deferred deletion, so it is delivered by hand; the
    // QPointer then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(FilePropertiesWindowTest, AMissingFileShowsNothing)
{
    EXPECT_FALSE(showFileProperties(folder.filePath(QStringLiteral("no-existe.txt"))));
    EXPECT_EQ(openSheet(), nullptr);
}

TEST(FilePermissionsTextTest, NamesEveryRightOfEachClass)
{
    EXPECT_EQ(FilePropertiesWindow::permissionsText(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadGroup | QFile::ExeGroup | QFile::ExeOther),
              QStringLiteral("Propietario: lectura, escritura y ejecución; grupo: lectura y ejecución; otros: ejecución"));
    EXPECT_EQ(FilePropertiesWindow::permissionsText({}),
              QStringLiteral("Propietario: ninguno; grupo: ninguno; otros: ninguno"));
}

} // namespace
