// "&Edición" as the document's context menu and in the menu bar, on the real document.
#include "tests/composer/FormatFixture.h"

#include "composer/EditMenu.h"
#include "platform/editing/FindDialog.h"
#include "platform/editing/LinkDialog.h"
#include "platform/editing/PictureDialog.h"
#include "tests/platform/editing/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

using namespace velmora;

namespace {

// The tests open one menu, by a right click on an element of the page or from the menu bar, look
// at which items are enabled, and set some of them off to see the effect in the page, the
// clipboard or a dialog. The item states come from the page after the menu has been asked for, so
// both ways of opening wait for statesRead before a test looks at them. A test hides the menu
// before it opens it again, which makes the states be read afresh. Where an item opens a modal
// dialog, the code that answers it is registered before the item is set off.
constexpr int kPropiedades = 12;
constexpr int kBuscar = 10;

class EditMenuTest : public FormatFixture {
protected:
    // A test may end, or fail, with the menu still up. It is hidden while the form still exists,
    // before the base class does its own clearing up.
    void TearDown() override
    {
        form->PopUpEdicion()->hide();
        FormatFixture::TearDown();
    }

    // Looked up by type among the form's children; null if there is none.
    EditMenu* menu() { return form->findChild<EditMenu*>(); }

    // A right click on the element; returns once the menu is up with the document's answers.
    void rightClick(const QString& selector)
    {
        // The spy has to exist before the click, and wait() succeeds only on a signal that arrives
        // while it waits, so this counts on the states coming through the event loop after the
        // click has returned.
        QSignalSpy read(menu(), &EditMenu::statesRead);
        QTest::mouseClick(input(), Qt::RightButton, {}, centreOf(selector));
        // A failing ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(read.wait(5000)) << selector.toStdString();
    }

    // Opens the menu from the menu bar and waits for the document's answers.
    void openFromMenuBar()
    {
        QSignalSpy read(menu(), &EditMenu::statesRead);
        // Drops the menu down without a mouse click, so no element of the page is pointed at.
        form->menuBar()->setActiveAction(form->PopUpEdicion()->menuAction());
        ASSERT_TRUE(read.wait(5000));
        ASSERT_TRUE(form->PopUpEdicion()->isVisible());
    }

    bool enabled(int index) { return form->SubMnuBrowser(index)->isEnabled(); }

    // Borrows the first emoticon, whose key is the full path of its file, as a picture that is on
    // disk. The list must not be empty.
    QString picturePath() { return form->ImageListSmyles().key(0); }
};

TEST_F(EditMenuTest, ARightClickShowsEdicionAndNeverTheDocumentsMenu)
{
    setBody(QStringLiteral("<p id='t'>texto</p>"));
    const QPoint at = centreOf(QStringLiteral("#t"));
    rightClick(QStringLiteral("#t"));
    EXPECT_TRUE(form->PopUpEdicion()->isVisible());
    // The click was given in the input widget's coordinates and the menu's position is global,
    // hence the mapping.
    EXPECT_EQ(form->PopUpEdicion()->pos(), input()->mapToGlobal(at));
    int menus = 0;
    // The web view's own context menu would be a second visible top-level QMenu and make the count
    // 2.
    for (QWidget* w : QApplication::topLevelWidgets())
        menus += qobject_cast<QMenu*>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(menus, 1) << "only ours";
}

TEST_F(EditMenuTest, PropiedadesOnAPictureOrALinkButNotOnText)
{
    setBody(QStringLiteral("<p id='t'>texto</p><p><img src='%1'></p><p><a href='http://ejemplo.invalid/'>enlace</a></p>")
                .arg(QUrl::fromLocalFile(picturePath()).toString()));
    // Until the picture is loaded its size is not known, and the centres of the picture and of the
    // link below it could still move.
    ASSERT_TRUE(waitFor(QStringLiteral("document.images[0].naturalWidth > 0")));
    // The plain text comes last, so the item also has to go back to disabled after two elements
    // that enabled it.
    for (const auto& [selector, expected] : {std::pair{"img", true}, std::pair{"a", true}, std::pair{"#t", false}}) {
        rightClick(QString::fromLatin1(selector));
        EXPECT_EQ(enabled(kPropiedades), expected) << selector;
        form->PopUpEdicion()->hide();
    }
}

TEST_F(EditMenuTest, FromTheMenuBarAfterARightClickOnAPicturePropiedadesStillOpensItsDialog)
{
    openFromMenuBar();
    EXPECT_FALSE(enabled(kPropiedades)) << "no context menu yet";
    form->PopUpEdicion()->hide();

    setBody(QStringLiteral("<p>x<img src='%1' alt='cara'>y</p>").arg(QUrl::fromLocalFile(picturePath()).toString()));
    ASSERT_TRUE(waitFor(QStringLiteral("document.images[0].naturalWidth > 0")));
    rightClick(QStringLiteral("img"));
    form->PopUpEdicion()->hide();
    // Opened from the bar this time, yet the item stays enabled: the picture of the last right
    // click is remembered.
    openFromMenuBar();
    EXPECT_TRUE(enabled(kPropiedades));

    QString offered;
    // Registered before the trigger because the dialog is modal and has to be filled in and
    // accepted while it is open.
    auto asked = whenModal<PictureDialog>([&](PictureDialog* d) {
        offered = d->sourceField()->text() + QLatin1Char('|') + d->alternativeField()->text();
        d->alternativeField()->setText(QStringLiteral("sonrisa"));
        d->okButton()->click();
    });
    form->SubMnuBrowser(kPropiedades)->trigger();
    ASSERT_TRUE(waitFor(QStringLiteral("document.images[0].getAttribute('alt') === 'sonrisa'")));
    EXPECT_TRUE(*asked);
    EXPECT_EQ(offered, QUrl::fromLocalFile(picturePath()).toString() + QStringLiteral("|cara"));
    // Still one picture: the dialog changed the one clicked and did not insert another.
    EXPECT_EQ(eval(QStringLiteral("document.images.length")), QVariant(1)) << "the same picture, changed";
}

TEST_F(EditMenuTest, PropiedadesOnALinkOpensTheLinkDialogOnIt)
{
    setBody(QStringLiteral("<p>ver <a href='http://ejemplo.invalid/viejo'>enlace</a></p>"));
    rightClick(QStringLiteral("a"));
    ASSERT_TRUE(enabled(kPropiedades));
    QString offered;
    whenModal<LinkDialog>([&](LinkDialog* d) {
        offered = d->addressField()->text();
        d->addressField()->setText(QStringLiteral("http://ejemplo.invalid/nuevo"));
        d->okButton()->click();
    });
    // A real click on the open menu rather than trigger(), so the menu closes by itself and the
    // link must still be known when the item acts. The item's place is taken while the menu is
    // visible.
    QTest::mouseClick(form->PopUpEdicion(), Qt::LeftButton, {},
                      form->PopUpEdicion()->actionGeometry(form->SubMnuBrowser(kPropiedades)).center());
    ASSERT_TRUE(waitFor(QStringLiteral("document.querySelector('a').getAttribute('href') === 'http://ejemplo.invalid/nuevo'")));
    EXPECT_EQ(offered, QStringLiteral("http://ejemplo.invalid/viejo"));
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('a').length")), QVariant(1));
}

TEST_F(EditMenuTest, BuscarIsDisabledInAnEmptyMessageAndOpensTheFindDialogOtherwise)
{
    openFromMenuBar();
    EXPECT_FALSE(enabled(kBuscar));
    form->PopUpEdicion()->hide();

    setBody(QStringLiteral("<p>hay texto</p>"));
    openFromMenuBar();
    EXPECT_TRUE(enabled(kBuscar));
    form->PopUpEdicion()->hide();
    bool found = false;
    auto opened = whenModal<FindDialog>([&](FindDialog* d) {
        d->textField()->setText(QStringLiteral("texto"));
        QSignalSpy searched(d, &FindDialog::searched);
        d->findNextButton()->click();
        // The search answers later through the signal, whose first argument tells whether the text
        // was found.
        found = searched.wait(5000) && searched.first().first().toBool();
        // Closed whatever the search gave, or the modal dialog would stay up and the wait below
        // would run out.
        d->cancelButton()->click();
    });
    form->SubMnuBrowser(kBuscar)->trigger();
    // The handler having run is not enough, as the dialog may still be closing; both conditions
    // must hold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *opened && !QApplication::activeModalWidget(); }, 10000));
    EXPECT_TRUE(found);
    EXPECT_EQ(selectedText(), QStringLiteral("texto"));
}

TEST_F(EditMenuTest, CommandItemsAreEnabledByTheDocumentAndActOnIt)
{
    setBody(QStringLiteral("<p id='t'>uno dos</p>"));
    // Puts a bare caret after the "u" of "uno": there is a place to edit but no selection, which
    // keeps cut and copy disabled while selecting everything is possible.
    eval(QStringLiteral("var r=document.createRange(); r.setStart(document.getElementById('t').firstChild, 1); r.collapse(true);"
                        "getSelection().removeAllRanges(); getSelection().addRange(r); true"));
    openFromMenuBar();
    EXPECT_FALSE(enabled(0)) << "nothing selected to cut";
    EXPECT_FALSE(enabled(1)) << "nothing selected to copy";
    EXPECT_TRUE(enabled(5));
    EXPECT_FALSE(enabled(7)) << "nothing to undo";
    form->PopUpEdicion()->hide();

    form->SubMnuBrowser(5)->trigger(); // Seleccionar Todo
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedText() == QStringLiteral("uno dos"); }, 5000));
    openFromMenuBar();
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(enabled(1));
    form->PopUpEdicion()->hide();

    form->SubMnuBrowser(3)->trigger(); // Eliminar
    ASSERT_TRUE(waitFor(QStringLiteral("document.body.innerText.trim() === ''")));
    openFromMenuBar();
    EXPECT_TRUE(enabled(7));
    form->PopUpEdicion()->hide();
    form->SubMnuBrowser(7)->trigger(); // Deshacer
    EXPECT_TRUE(waitFor(QStringLiteral("document.body.innerText.trim() === 'uno dos'")));
}

TEST_F(EditMenuTest, CortarCopiarPegarDeshacerAndRehacerActOnTheDocumentAndTheClipboard)
{
    setBody(QStringLiteral("<p id='t'>uno <b id='b'>dos</b></p>"));
    // Opens the menu anew for each command, so the enabled state checked is the one after the
    // previous command.
    const auto item = [&](int index) {
        openFromMenuBar();
        EXPECT_TRUE(enabled(index)) << "item " << index;
        form->PopUpEdicion()->hide();
        form->SubMnuBrowser(index)->trigger();
    };
    // The paragraph's text, the editor's no-break blanks read as blanks.
    const auto bodyText = [&] {
        return eval(QStringLiteral("document.getElementById('t').innerText")).toString().replace(QChar(0xA0), QLatin1Char(' '));
    };
    // Emptied first, so that "dos" can only come from the copy below.
    QApplication::clipboard()->clear();

    select(QStringLiteral("#b"));
    item(1); // Copiar
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::clipboard()->text() == QStringLiteral("dos"); }, 5000))
        << QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(bodyText(), QStringLiteral("uno dos"));

    // The engine writes the clipboard apart from changing the document: wait for its write, or
    // it could land on top of the text put there next.
    QSignalSpy clipboardWrites(QApplication::clipboard(), &QClipboard::dataChanged);
    // Copying left the selection on the bold word, so it is cut without selecting again.
    item(0); // Cortar
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyText().trimmed() == QStringLiteral("uno"); }, 5000)) << bodyText().toStdString();
    // The clipboard already held "dos" from the copy, so its text alone would not show that the
    // cut wrote it; the signal does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clipboardWrites.isEmpty(); }, 5000)) << "the cut never reached the clipboard";
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("dos"));

    QApplication::clipboard()->setText(QStringLiteral("tres"));
    item(2); // Pegar, where the cut text was
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyText() == QStringLiteral("uno tres"); }, 5000)) << bodyText().toStdString();

    item(7); // Deshacer takes the paste back
    // Back to "uno" and not "uno dos": one undo takes back the paste alone and leaves the cut in
    // place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyText().trimmed() == QStringLiteral("uno"); }, 5000)) << bodyText().toStdString();
    item(8); // Rehacer puts it in again
    EXPECT_TRUE(QTest::qWaitFor([&] { return bodyText() == QStringLiteral("uno tres"); }, 5000)) << bodyText().toStdString();
}

} // namespace
