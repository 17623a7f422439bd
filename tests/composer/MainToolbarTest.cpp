// The main toolbar: attach, account settings and the priority button with its menu.
#include "tests/composer/EndToEndWindow.h"

#include "platform/controls/ListView.h"
#include "settings/FrmConfig.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTimer>

using velmora::DialogAnswer;
using velmora::DialogKind;
using velmora::DialogRequest;
using velmora::ScopedDialogResponder;

namespace {

// Button indexes on the main toolbar, used for clicks as well as for buttonRect and buttonValue,
// so they must follow the toolbar's own numbering.
enum { kAdjuntar = 2, kConfigurar = 5, kPrioridad = 6 };

// The test framework builds a new fixture for each test, so each starts with its own window and no
// priority or attachment carries over.
class MainToolbarTest : public ::testing::Test {
protected:
    velmora::Toolbar& toolbar() { return *window.form().Toolbar2(); }


    EndToEndWindow window;
};

TEST_F(MainToolbarTest, AdjuntarAttachesTheChosenFiles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("acta.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QList<DialogKind> shown;
    // The responder answers in place of a real file dialog and records its kind. Comparing the
    // whole list afterwards also rules out a second dialog, such as an error message.
    ScopedDialogResponder answer([&](const DialogRequest& r) {
        shown << r.kind;
        return DialogAnswer{1, {}, {path}};
    });
    window.clickMainToolbar(kAdjuntar);
    EXPECT_EQ(shown, QList<DialogKind>{DialogKind::OpenFile});
    EXPECT_EQ(window.form().ListView1()->key(0), path);
}

// Owned by the window, as a modal form shown from it is, so that it opens centred over it.
TEST_F(MainToolbarTest, ConfigurarOpensTheAccountDialogModallyOverTheWindow)
{
    ScopedDialogResponder boxes([](const DialogRequest&) { return DialogAnswer{velmora::kIdOk, {}, {}}; });
    QWidget* seen = nullptr;
    QWidget* owner = nullptr;
    QPoint centre;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<velmora::FrmConfig*>(QApplication::activeModalWidget())) {
            seen = dialog;
            owner = dialog->parentWidget();
            centre = dialog->frameGeometry().center();
            dialog->reject();
        }
    });
    window.clickMainToolbar(kConfigurar);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(owner, &window.form());
    EXPECT_LE((centre - window.form().frameGeometry().center()).manhattanLength(), 2);
    EXPECT_FALSE(QFile::exists(window.programFolder() + QStringLiteral("/config.ini"))) << "cancelled: nothing written";
}

TEST_F(MainToolbarTest, PrioridadStaysPressedWithItsMenuJustBelowUntilTheMenuCloses)
{
    QMenu* menu = window.form().MnuPrioridad();
    window.clickMainToolbar(kPrioridad);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(toolbar().buttonValue(kPrioridad));
    const QRect button = toolbar().buttonRect(kPrioridad);
    // top + height is the first row of pixels under the button.
    EXPECT_EQ(menu->pos(), toolbar().mapToGlobal(QPoint(button.left(), button.top() + button.height())));

    menu->hide();
    EXPECT_FALSE(toolbar().buttonValue(kPrioridad));

    // Opened again and closed by a choice, it lets go of the button just the same.
    window.clickMainToolbar(kPrioridad);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(toolbar().buttonValue(kPrioridad));
    // Choosing an item closes the menu by another path than hide(), and must both release the
    // button and store the choice.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(window.form().SubMnuPrioridad(2)).center());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(toolbar().buttonValue(kPrioridad));
    EXPECT_EQ(window.form().priorityIndex(), 2);
}

} // namespace
