// The document's own dialogs: picture, link and find, on the real engine.
#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/FindDialog.h"
#include "platform/editing/LinkDialog.h"
#include "platform/editing/PictureDialog.h"
#include "tests/platform/editing/EditingFixture.h"
#include "tests/platform/editing/QtPrinters.h"
#include "tests/platform/editing/WhenModal.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace velmora;

namespace {

// Drives the picture, link and find dialogs as a user would, then asks the page what became of the
// document. A test sets the body and the selection, registers with whenModal what to do in the
// dialog, and only then runs the command or presses the key, because the handler has to be waiting
// when the dialog appears. The handlers capture the test's locals by reference and fill them while
// the dialog is up; the expectations read them afterwards. The file-type test is the exception: it
// builds its dialog directly and answers the file request itself.
class DocumentDialogsTest : public EditingFixture {
protected:
    QString picture(const QString& name, QColor colour)
    {
        // The width of 40 is what the first test later waits for as naturalWidth, so the two
        // numbers have to change together.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        // No format is passed, so Qt takes it from the suffix of the name: "foto.png" is written
        // as PNG. A name without a known suffix would fail here.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QString attribute(const QString& selector, const QString& name)
    {
        // A missing element and a missing attribute both come back as an empty string, as does an
        // attribute that is present but empty. A test that must tell these apart asks hasAttribute
        // itself. Both values go into one arg call, so a "%2" inside the selector is not taken for
        // a placeholder.
        return eval(QStringLiteral("(function(){var e=document.querySelector(%1); return e ? e.getAttribute(%2) : null;})()")
                        .arg(jsonString(selector), jsonString(name)))
            .toString();
    }

    int count(const QString& selector)
    {
        return eval(QStringLiteral("document.querySelectorAll(%1).length").arg(jsonString(selector))).toInt();
    }

    // Holds the pictures until the test object is destroyed, so their file URLs stay loadable for
    // the whole test.
    QTemporaryDir folder;
};

TEST_F(DocumentDialogsTest, PictureDialogPutsALocalFileInPlaceOfTheSelectionAsAFileUrl)
{
    const QString path = picture(QStringLiteral("foto.png"), Qt::red);
    setBody(QStringLiteral("<p>uno <b>antes</b> dos</p>"));
    select(QStringLiteral("b"));
    QString title;
    // The field is expected to be empty, so the variable starts as "?": if the handler never ran,
    // the comparison would fail instead of passing by accident.
    QString startedFrom = QStringLiteral("?");
    auto opened = whenModal<PictureDialog>([&](PictureDialog* d) {
        title = d->windowTitle();
        startedFrom = d->sourceField()->text();
        EXPECT_FALSE(d->okButton()->isEnabled()) << "no picture, nothing to accept";
        d->sourceField()->setText(path);
        d->alternativeField()->setText(QStringLiteral("una foto"));
        d->okButton()->click();
    });
    EXPECT_TRUE(exec(QStringLiteral("InsertImage"), true));
    EXPECT_TRUE(*opened);
    EXPECT_EQ(title, QStringLiteral("Imagen"));
    EXPECT_EQ(startedFrom, QString());
    // The field was given a plain path, yet the document must hold a file URL: the conversion
    // happens between accepting the dialog and inserting the picture.
    EXPECT_EQ(attribute(QStringLiteral("img"), QStringLiteral("src")), QUrl::fromLocalFile(path).toString());
    EXPECT_EQ(attribute(QStringLiteral("img"), QStringLiteral("alt")), QStringLiteral("una foto"));
    // The selected word must be gone, which shows that the picture replaced the selection and was
    // not put beside it.
    EXPECT_EQ(eval(QStringLiteral("document.body.textContent.indexOf('antes')")), QVariant(-1));
    // Pictures load after the command has answered, and naturalWidth is 0 until then, so this
    // polls for up to five seconds. Reaching 40 proves that the engine could really read the local
    // file, not just that the attribute is right.
    EXPECT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.images[0].naturalWidth")).toInt() == 40; }, 5000))
        << "the picture shows";
}

TEST_F(DocumentDialogsTest, PictureDialogOnTheSelectedPictureChangesThatPicture)
{
    const QString before = QUrl::fromLocalFile(picture(QStringLiteral("a.png"), Qt::red)).toString();
    const QString after = QStringLiteral("http://ejemplo.invalid/b.gif");
    setBody(QStringLiteral("<p>x<img src='%1' alt='viejo'>y</p>").arg(before));
    // The fixture's select() takes an element's contents, and an img has none. selectNode puts the
    // range around the picture itself, which is what makes the dialog edit it instead of inserting
    // a new one.
    eval(QStringLiteral("var r=document.createRange(); r.selectNode(document.images[0]); getSelection().removeAllRanges();"
                        "getSelection().addRange(r); true"));
    QStringList shown;
    whenModal<PictureDialog>([&](PictureDialog* d) {
        shown = QStringList{d->sourceField()->text(), d->alternativeField()->text()};
        d->sourceField()->setText(after);
        d->alternativeField()->clear();
        d->okButton()->click();
    });
    EXPECT_TRUE(exec(QStringLiteral("InsertImage"), true));
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(shown, (QStringList{before, QStringLiteral("viejo")}));
    EXPECT_EQ(count(QStringLiteral("img")), 1);
    EXPECT_EQ(attribute(QStringLiteral("img"), QStringLiteral("src")), after) << "an address stays as typed";
    // Clearing the text must remove the attribute, not leave alt="". The attribute() helper reads
    // both as an empty string, hence the direct question.
    EXPECT_EQ(eval(QStringLiteral("document.images[0].hasAttribute('alt')")), QVariant(false));
}

TEST_F(DocumentDialogsTest, CancellingEitherDialogChangesNothing)
{
    setBody(QStringLiteral("<p>texto</p>"));
    select(QStringLiteral("p"));
    // Read back from the engine, whose serialisation is the form the later comparison will meet,
    // rather than reusing the literal handed to setBody.
    const QString markup = eval(QStringLiteral("document.body.innerHTML")).toString();
    whenModal<PictureDialog>([](PictureDialog* d) { d->cancelButton()->click(); });
    EXPECT_FALSE(exec(QStringLiteral("InsertImage"), true));
    whenModal<LinkDialog>([](LinkDialog* d) {
        // An address is typed before cancelling, so the test also covers input that has to be
        // thrown away, not just a dialog left untouched.
        d->addressField()->setText(QStringLiteral("http://ejemplo.invalid/"));
        d->cancelButton()->click();
    });
    EXPECT_FALSE(exec(QStringLiteral("CreateLink"), true));
    EXPECT_EQ(eval(QStringLiteral("document.body.innerHTML")).toString(), markup);
}

TEST_F(DocumentDialogsTest, ExaminarOffersThePictureTypesInOrderAndTakesTheChosenFile)
{
    QList<DialogRequest> seen;
    // Answers the file request in place of a real file dialog for as long as this object lives, so
    // it must be in scope before the click on the browse button.
    ScopedDialogResponder answers([&](const DialogRequest& r) {
        seen.append(r);
        DialogAnswer chosen;
        chosen.result = 1;
        // The test does not create this file. OK is still enabled at the end, so a source in the
        // field is enough for the dialog to accept.
        chosen.files = QStringList{QStringLiteral("/tmp/elegida.gif")};
        return chosen;
    });
    PictureDialog dialog(nullptr, QString(), QString());
    dialog.browseButton()->click();
    // An assertion that stops the test, since first() on an empty list is not allowed.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().kind, DialogKind::OpenFile);
    EXPECT_EQ(seen.first().owner, &dialog);
    EXPECT_FALSE(seen.first().multiSelect);
    // An entry is a label and its patterns separated by "|", with several patterns joined by ";".
    // The first entry unites the patterns of the four that follow, so a type added to one of them
    // belongs in the first as well.
    EXPECT_EQ(seen.first().filters,
              (QStringList{QStringLiteral("Todos los archivos de imágenes|*.gif;*.jpg;*.jpe;*.bmp;*.png"),
                           QStringLiteral("Imágenes GIF (*.gif)|*.gif"), QStringLiteral("Imágenes JPG (*.jpg, *.jpe)|*.jpg;*.jpe"),
                           QStringLiteral("Imágenes de mapas de bits (*.bmp)|*.bmp"), QStringLiteral("Imágenes PNG (*.png)|*.png")}));
    EXPECT_EQ(dialog.sourceField()->text(), QStringLiteral("/tmp/elegida.gif"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST_F(DocumentDialogsTest, LinkDialogWrapsTheSelectionOrRepointsTheLinkAroundIt)
{
    setBody(QStringLiteral("<p id='t'>ver el enlace ahora</p>"));
    // In "ver el enlace ahora" the offsets 7 to 13 cover exactly "enlace": "ver el " takes 0 to 6.
    select(QStringLiteral("#t"), 7, 13);
    QString offered;
    whenModal<LinkDialog>([&](LinkDialog* d) {
        offered = d->addressField()->text();
        d->addressField()->setText(QStringLiteral("http://ejemplo.invalid/uno"));
        d->okButton()->click();
    });
    EXPECT_TRUE(exec(QStringLiteral("CreateLink"), true));
    EXPECT_EQ(offered, QStringLiteral("http://"));
    EXPECT_EQ(eval(QStringLiteral("document.querySelector('a').textContent")), QVariant(QStringLiteral("enlace")));
    EXPECT_EQ(attribute(QStringLiteral("a"), QStringLiteral("href")), QStringLiteral("http://ejemplo.invalid/uno"));

    // The caret inside the link: the dialog starts from its address and changes it.
    eval(QStringLiteral("var r=document.createRange(); r.setStart(document.querySelector('a').firstChild, 2); r.collapse(true);"
                        "getSelection().removeAllRanges(); getSelection().addRange(r); true"));
    whenModal<LinkDialog>([&](LinkDialog* d) {
        offered = d->addressField()->text();
        d->addressField()->setText(QStringLiteral("mailto:ana@ejemplo.invalid"));
        d->okButton()->click();
    });
    EXPECT_TRUE(exec(QStringLiteral("CreateLink"), true));
    EXPECT_EQ(offered, QStringLiteral("http://ejemplo.invalid/uno"));
    // Still one link: the existing element got the new address, and no second one was nested in it
    // or split from it.
    EXPECT_EQ(count(QStringLiteral("a")), 1);
    EXPECT_EQ(attribute(QStringLiteral("a"), QStringLiteral("href")), QStringLiteral("mailto:ana@ejemplo.invalid"));
}

// A new link starts from "http://" selected: an address pasted or typed replaces it, and one
// typed after it keeps no second scheme.
TEST_F(DocumentDialogsTest, ALinkTypedOrPastedOverTheOfferedPrefixKeepsItsOwnScheme)
{
    const struct {
        const char* name;
        bool caretAtEnd; // the user clicked after "http://" instead of typing over it
        bool paste;
        QString typed;
        QString href;
    } cases[] = {
        {"pasted over", false, true, QStringLiteral("https://ejemplo.invalid/dos"), QStringLiteral("https://ejemplo.invalid/dos")},
        {"typed over", false, false, QStringLiteral("ftp://ejemplo.invalid/f"), QStringLiteral("ftp://ejemplo.invalid/f")},
        {"pasted after it", true, true, QStringLiteral("https://ejemplo.invalid/tres"), QStringLiteral("https://ejemplo.invalid/tres")},
        {"a colon lost", true, false, QStringLiteral("https//ejemplo.invalid/"), QStringLiteral("https://ejemplo.invalid/")},
        {"mail typed after it", true, false, QStringLiteral("mailto:ana@ejemplo.invalid"), QStringLiteral("mailto:ana@ejemplo.invalid")},
        {"a host alone", false, false, QStringLiteral("www.ejemplo.invalid"), QStringLiteral("http://www.ejemplo.invalid")},
        {"an e-mail address alone", false, false, QStringLiteral("ana@ejemplo.invalid"), QStringLiteral("mailto:ana@ejemplo.invalid")},
        {"the prefix completed", true, false, QStringLiteral("ejemplo.invalid/a"), QStringLiteral("http://ejemplo.invalid/a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new body for each case removes the link of the previous one, so the query for "a"
        // below finds this case's link.
        setBody(QStringLiteral("<p id='t'>ver el enlace ahora</p>"));
        select(QStringLiteral("#t"), 7, 13);
        QString offered, selected;
        // Starts as true so that a handler that never ran fails the expectation that OK was
        // disabled.
        bool okBefore = true;
        whenModal<LinkDialog>([&](LinkDialog* d) {
            QLineEdit* field = d->addressField();
            // The initial state has to be read before any key is sent, because typing changes the
            // text, the selection and the button.
            offered = field->text();
            selected = field->selectedText();
            okBefore = d->okButton()->isEnabled();
            // Moving to the end without extending drops the selection, so what follows is added to
            // the prefix instead of replacing it.
            if (c.caretAtEnd)
                field->end(false);
            if (c.paste) {
                QGuiApplication::clipboard()->setText(c.typed);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(field, c.typed);
            }
            d->okButton()->click();
        });
        EXPECT_TRUE(exec(QStringLiteral("CreateLink"), true));
        EXPECT_EQ(offered, QStringLiteral("http://"));
        EXPECT_EQ(selected, QStringLiteral("http://"));
        EXPECT_FALSE(okBefore) << "the prefix alone links nowhere";
        EXPECT_EQ(attribute(QStringLiteral("a"), QStringLiteral("href")), c.href);
    }
}

TEST_F(DocumentDialogsTest, CtrlFOpensTheFindDialogWhichWalksThroughTheMatches)
{
    setBody(QStringLiteral("<p id='t'>uno Dos tres dos dosis</p>"));
    // Ctrl+F is sent as a real key, so the window must be active and the page focused first. Focus
    // arrives asynchronously, hence the wait.
    browser->activateWindow();
    QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.hasFocus()")).toBool(); }, 5000));
    // The click has moved the caret. Putting it back at 0 gives the first search a known start.
    select(QStringLiteral("#t"), 0, 0);

    QStringList told;
    ScopedDialogResponder answers([&](const DialogRequest& r) {
        told.append(r.text);
        DialogAnswer ok;
        ok.result = kIdOk;
        return ok;
    });
    // Each step: the options, then where the selection ends up (empty: not found).
    struct Step {
        const char* text;
        bool matchCase;
        bool wholeWord;
        bool up;
        int start;
    };
    // In "uno Dos tres dos dosis" the matches start at 4, 13 and 17. The third step, from 13,
    // finds no whole word, as "dosis" is longer. The same search repeated then finds 13, so a miss
    // makes the next search begin again at the top. Searching up from there gives 4, and "DOS"
    // with case matches nothing.
    const Step steps[] = {
        {"dos", false, false, false, 4}, {"dos", false, false, false, 13}, {"dos", true, true, false, -1},
        {"dos", true, true, false, 13},  {"dos", false, false, true, 4},   {"DOS", true, false, false, -1},
    };
    QStringList results;
    bool sawTitle = false;
    auto opened = whenModal<FindDialog>([&](FindDialog* d) {
        sawTitle = d->windowTitle() == QStringLiteral("Buscar") && d->downButton()->isChecked()
                   && !d->findNextButton()->isEnabled();
        for (const Step& s : steps) {
            d->textField()->setText(QString::fromLatin1(s.text));
            d->matchCaseBox()->setChecked(s.matchCase);
            d->wholeWordBox()->setChecked(s.wholeWord);
            (s.up ? d->upButton() : d->downButton())->setChecked(true);
            // The spy has to be connected before the click, or the result could go by unseen.
            QSignalSpy searched(d, &FindDialog::searched);
            d->findNextButton()->click();
            // Leaving the loop early keeps results shorter than expected, so the comparison fails,
            // and the dialog is still closed below instead of blocking the test.
            if (!searched.wait(5000))
                break;
            const QVariantList at = eval(QStringLiteral("[getSelection().toString(), getSelection().getRangeAt(0).startOffset]")).toList();
            results.append(searched.first().first().toBool() ? QStringLiteral("%1@%2").arg(at.value(0).toString()).arg(at.value(1).toInt())
                                                             : QStringLiteral("-"));
        }
        d->cancelButton()->click();
    });
    QTest::keyClick(input(), Qt::Key_F, Qt::ControlModifier);
    // Waits for the handler to have run and for the dialog to be gone, since results and sawTitle
    // are complete only then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *opened && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_TRUE(sawTitle);
    QStringList expected;
    for (const Step& s : steps)
        expected.append(s.start < 0 ? QStringLiteral("-") : QStringLiteral("%1@%2").arg(QString::fromLatin1(s.text), QString::number(s.start)));
    // Found text is as the document writes it.
    expected[0] = QStringLiteral("Dos@4");
    // Steps one and five search for "dos" but land on "Dos", while the list above was built from
    // the search text.
    expected[4] = QStringLiteral("Dos@4");
    EXPECT_EQ(results, expected);
    // One message for each of the two misses, the third and the sixth step; the successful
    // searches say nothing.
    EXPECT_EQ(told, QStringList(2, QStringLiteral("Se ha terminado de buscar en el documento.")));
}

} // namespace
