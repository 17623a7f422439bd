// The "&Archivo" menu: a new message, the page set-up and leaving.
#include "tests/composer/EndToEndWindow.h"

#include "platform/controls/ListView.h"
#include "platform/dialogs/DialogResponder.h"
#include "popups/CoolComboBox.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>

using velmora::DialogAnswer;
using velmora::DialogRequest;
using velmora::ScopedDialogResponder;

namespace {

// Runs commands of the "&Archivo" menu by triggering their actions on a fully started window, then
// looks at the state they leave behind. The commands are addressed by index: 0 for a new message,
// 2 for the page set-up and 6 for leaving. Dialogs are answered by a scoped responder that also
// records what was asked, so it has to be in place before the action is triggered.
class FileMenuTest : public ::testing::Test {
protected:
    velmora::Form1& form() { return window.form(); }

    // Googletest builds a new fixture for each test, so each one gets its own window and program
    // folder and inherits no text, attachment or option from another.
    EndToEndWindow window;
};

// Gives the fields and options values that differ from those at start-up, so that a reset by
// "Nuevo" would show. The second font box is left alone and must still read 3.
TEST_F(FileMenuTest, NuevoEmptiesTheBodyAndKeepsEverythingElse)
{
    QTemporaryDir folder;
    const QString attached = folder.filePath(QStringLiteral("acta.txt"));
    QFile file(attached);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough, since the test compares the path kept as the row's key and not the
    // contents.
    file.close();

    form().TxtPara()->setText(QStringLiteral("ana@example.com"));
    form().TxtCC()->setText(QStringLiteral("luis@example.com"));
    form().TxtAsunto()->setText(QStringLiteral("Acta"));
    // Adds the row directly, without the file chooser, so no dialog needs an answer here.
    window.attachments().AddAttachmentItem(attached, *form().ListView1());
    form().SubMnuPrioridad(2)->trigger();
    form().SubMnuOpciones(1)->trigger();
    form().CoolComboBox1()->setText(QStringLiteral("Arial"));
    // The background and colour are attributes of the body element itself. Clearing the inner HTML
    // alone would leave them in place, which is why both are checked again after "Nuevo".
    window.eval(QStringLiteral("document.body.innerHTML = '<p>Texto perdido</p>';"
                               "document.body.setAttribute('background', '/tmp/fondo.gif');"
                               "document.body.bgColor = '#ff0000'; true"));
    // Proves that the body was filled; otherwise the later check for an empty body could pass
    // without "Nuevo" having done anything.
    ASSERT_EQ(window.bodyText().trimmed(), QStringLiteral("Texto perdido"));

    {
        // The changed body is not lost without a word.
        QStringList asked;
        // Answers Yes and notes the text, so the check below also proves that the question came
        // exactly once.
        ScopedDialogResponder yes([&](const DialogRequest& r) {
            asked.append(r.text);
            DialogAnswer answer;
            answer.result = velmora::kIdYes;
            return answer;
        });
        form().SubMnuArchivo(0)->trigger();
        EXPECT_EQ(asked, QStringList{QStringLiteral("¿Descartar el mensaje?")});
    }
    // The new document loads asynchronously; the body is read once the browser reports it
    // complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().WebBrowser1()->ReadyState() == int(velmora::WebBrowser::ReadyStateComplete); }, 20000));
    EXPECT_EQ(window.bodyText().trimmed(), QString());
    // A missing attribute gives null in script, and the fallback turns it into an empty string
    // that can be compared.
    EXPECT_EQ(window.eval(QStringLiteral("document.body.getAttribute('background') || ''")).toString(), QString());
    EXPECT_EQ(window.eval(QStringLiteral("document.body.bgColor")).toString(), QString());

    EXPECT_EQ(form().TxtPara()->text(), QStringLiteral("ana@example.com"));
    EXPECT_EQ(form().TxtCC()->text(), QStringLiteral("luis@example.com"));
    EXPECT_EQ(form().TxtAsunto()->text(), QStringLiteral("Acta"));
    ASSERT_EQ(form().ListView1()->count(), 1);
    EXPECT_EQ(form().ListView1()->key(0), attached);
    EXPECT_EQ(form().priorityIndex(), 2);
    EXPECT_TRUE(form().SubMnuPrioridad(2)->isChecked());
    EXPECT_TRUE(form().SubMnuOpciones(1)->isChecked());
    EXPECT_EQ(form().CoolComboBox1()->Text(), QStringLiteral("Arial"));
    EXPECT_EQ(form().CoolComboBox2()->Text(), QStringLiteral("3"));

    // Editable again, with the document's events reaching the window.
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { form().HTML()->designMode(done); }), QStringLiteral("on"));
    // Created after the new document is in place, so it counts just the keys typed into that one.
    // Four letters must give at least four signals.
    QSignalSpy keys(&form(), &velmora::Form1::documentKeyDown);
    form().WebBrowser1()->setFocus();
    window.eval(QStringLiteral("document.body.focus(); true"));
    QTest::keyClicks(form().WebBrowser1()->focusProxy(), QStringLiteral("Hola"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.bodyText().trimmed() == QStringLiteral("Hola"); }, 10000));
    EXPECT_GE(keys.size(), 4);
}

// The responder returns result 0 with nothing chosen. The test is about the request itself: one
// dialog, of the page set-up kind, owned by the composer window.
TEST_F(FileMenuTest, ConfigurarImpresoraShowsThePageSetUp)
{
    QList<DialogRequest> shown;
    ScopedDialogResponder answer([&](const DialogRequest& r) {
        shown << r;
        return DialogAnswer{0, {}, {}};
    });
    form().SubMnuArchivo(2)->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, velmora::DialogKind::PageSetup);
    EXPECT_EQ(shown[0].owner, &form());
}

// The body has not been touched here, and no responder is installed for a question about
// discarding it.
TEST_F(FileMenuTest, SalirClosesTheWindow)
{
    ASSERT_TRUE(form().isVisible());
    form().SubMnuArchivo(6)->trigger();
    EXPECT_FALSE(form().isVisible());
}

} // namespace
