// The format toolbar on the real composer and document: its commands, its pickers below the
// buttons, and the document's dialogs behind the picture and link buttons.
#include "tests/composer/FormatFixture.h"

#include "platform/editing/LinkDialog.h"
#include "platform/editing/PictureDialog.h"
#include "tests/platform/editing/WhenModal.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

using namespace velmora;
using MdlSuperMenu::picker;

namespace {

using FormatToolbarTest = FormatFixture;

// Drives the format toolbar with real mouse clicks and reads the outcome back from the page by
// script. The fixture's tests fill the body, select the element with id t, click a button by its
// index and then query the document. A button that opens a picker holds the click until the picker
// closes, so what the user does in it is handed over before the click, and the dialogs are
// answered in the same way. Commands reach the page asynchronously, which is why results are
// polled or read by a later round trip. The last test works without the fixture, on a window whose
// document does not exist yet.
TEST_F(FormatToolbarTest, EachCommandButtonActsOnTheSelectionWhichStays)
{
    // Every starting body makes its condition false, so a button that does nothing fails. Index 12
    // therefore starts from a right-aligned paragraph, as left alignment would otherwise hold
    // already, and index 18 starts inside the blockquote it has to remove.
    const struct {
        int index;
        const char* body;
        const char* done; // true once the command has acted
    } cases[] = {
        {1, "<p>uno <span id='t'>dos</span></p>", "!!document.querySelector('b')"},
        {2, "<p>uno <span id='t'>dos</span></p>", "!!document.querySelector('i')"},
        {3, "<p>uno <span id='t'>dos</span></p>", "!!document.querySelector('u')"},
        {9, "<p>uno <span id='t'>dos</span></p>", "!!document.querySelector('hr')"},
        {14, "<p id='t'>dos</p>", "getComputedStyle(document.body.firstElementChild).textAlign === 'right'"},
        {13, "<p id='t'>dos</p>", "getComputedStyle(document.body.firstElementChild).textAlign === 'center'"},
        {15, "<p id='t'>dos</p>", "getComputedStyle(document.body.firstElementChild).textAlign === 'justify'"},
        {12, "<p id='t' align='right'>dos</p>", "getComputedStyle(document.body.firstElementChild).textAlign === 'left'"},
        {17, "<p id='t'>dos</p>", "!!document.querySelector('blockquote')"},
        {18, "<blockquote><p id='t'>dos</p></blockquote>", "!document.querySelector('blockquote')"},
        {19, "<p id='t'>dos</p>", "!!document.querySelector('ol > li')"},
        {20, "<p id='t'>dos</p>", "!!document.querySelector('ul > li')"},
    };
    // The body is written afresh for each row, so no formatting carries over from the row before.
    for (const auto& c : cases) {
        setBody(QString::fromLatin1(c.body));
        select(QStringLiteral("#t"));
        clickButton(c.index);
        EXPECT_TRUE(waitFor(QString::fromLatin1(c.done))) << c.index << ": " << body().toStdString();
        // Index 9 inserts an hr element instead of formatting the text, so the selected word is
        // not required to survive it.
        if (c.index != 9) {
            EXPECT_EQ(selectedText().trimmed(), QStringLiteral("dos")) << c.index << ": the selection stays";
        }
        // Typing must be able to go on after the click, so the toolbar may not keep the keyboard
        // focus.
        EXPECT_EQ(eval(QStringLiteral("document.hasFocus()")), QVariant(true)) << c.index;
    }
}

TEST_F(FormatToolbarTest, ColourButtonsOpenThePickerBelowThemselvesAndApplyTheExactColour)
{
    // Palette cells of the colour picker: black first, red in the third row.
    const QPoint black(10, 30);
    const QPoint red(10, 70);
    // Button 5 picks red before black, so the second row has to change rgb(255, 0, 0) back to
    // rgb(0, 0, 0) and cannot pass on the text's earlier colour.
    const struct {
        int index;
        const char* command;
        QPoint pick;
        const char* shown;
    } cases[] = {
        {5, "ForeColor", red, "rgb(255, 0, 0)"},
        {5, "ForeColor", black, "rgb(0, 0, 0)"},
        {6, "BackColor", red, "rgb(255, 0, 0)"},
    };
    setBody(QStringLiteral("<p id='t'>texto</p>"));
    select(QStringLiteral("#t"));
    for (const auto& c : cases) {
        bool pressedWhileOpen = false;
        QPoint pickerAt;
        // The callback runs inside the click's own wait. Its references to the locals hold because
        // the click returns only when the picker has closed.
        clickButton(c.index, [&] {
            pressedWhileOpen = picker().isShown() && toolbar()->buttonValue(c.index);
            // The position is read before the pick, because the pick closes the picker.
            pickerAt = picker().window()->pos();
            clickPicker(c.pick);
        });
        EXPECT_TRUE(pressedWhileOpen) << c.index;
        const QRect button = toolbar()->buttonRect(c.index);
        // QRect::bottom() is the last row inside the rectangle: a button with top 0 and height 22
        // has bottom 21, so the picker belongs at 22.
        EXPECT_EQ(pickerAt, toolbar()->mapToGlobal(QPoint(button.left(), button.bottom() + 1))) << "just below the button";
        EXPECT_FALSE(toolbar()->buttonValue(c.index)) << c.index;
        EXPECT_EQ(value(QString::fromLatin1(c.command)), QVariant(QString::fromLatin1(c.shown))) << c.command;
    }
    // The picks all acted on this one selection, which was made once before the loop, so it must
    // have outlived three pickers.
    EXPECT_EQ(selectedText(), QStringLiteral("texto"));
}

TEST_F(FormatToolbarTest, CancellingTheColourPickerLeavesTheTextAsItWas)
{
    setBody(QStringLiteral("<p id='t'>texto</p>"));
    select(QStringLiteral("#t"));
    const QString before = body();
    // The two colour buttons. Escape goes to whichever widget has the focus while the picker is
    // open, as a real key press would.
    for (const int index : {5, 6}) {
        clickButton(index, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        EXPECT_FALSE(toolbar()->buttonValue(index));
    }
    // Reading the body is a round trip behind any command the pickers could have sent.
    EXPECT_EQ(body(), before);
}

TEST_F(FormatToolbarTest, TableButtonPutsTheChosenTableInPlaceOfTheSelection)
{
    setBody(QStringLiteral("<p>antes <span id='t'>reemplazar</span> despues</p>"));
    select(QStringLiteral("#t"));
    clickButton(10, [] { clickPicker(QPoint(70, 40)); }); // three columns, two rows
    ASSERT_TRUE(waitFor(QStringLiteral("document.querySelectorAll('td').length === 6"))) << body().toStdString();
    // Six cells could also be two columns by three rows, so the cells of each row and the number
    // of rows are checked as well.
    EXPECT_EQ(eval(QStringLiteral("Array.prototype.every.call(document.querySelectorAll('tr'), function (r) {"
                                  " return r.cells.length === 3; }) && document.querySelectorAll('tr').length === 2")),
              QVariant(true));
    // An index of -1 means the selected word is gone: the table replaced it and was not put beside
    // it.
    EXPECT_EQ(eval(QStringLiteral("document.body.textContent.indexOf('reemplazar')")), QVariant(-1));
    EXPECT_FALSE(toolbar()->buttonValue(10));
}

TEST_F(FormatToolbarTest, EmoticonButtonInsertsAPictureWhoseSourceIsTheEmoticonFile)
{
    // Without a loaded emoticon there would be nothing to pick, and key(0) below would have no
    // file to name.
    ASSERT_GT(form->ImageListSmyles().count(), 0);
    setBody(QStringLiteral("<p id='t'>hola</p>"));
    select(QStringLiteral("#t"));
    clickButton(22, [] { clickPicker(QPoint(15, 15)); }); // the first emoticon
    ASSERT_TRUE(waitFor(QStringLiteral("document.images.length === 1")));
    // The key of an emoticon is its file path, and the document refers to it as a file URL.
    EXPECT_EQ(eval(QStringLiteral("document.images[0].getAttribute('src')")),
              QVariant(QUrl::fromLocalFile(form->ImageListSmyles().key(0)).toString()));
    // naturalWidth stays 0 until the picture has loaded, so a source that cannot be read would run
    // into the time-out.
    EXPECT_TRUE(waitFor(QStringLiteral("document.images[0].naturalWidth > 0"))) << "the emoticon shows";
    // The first by name is "beso.png"; readers that show no pictures show its face.
    EXPECT_EQ(eval(QStringLiteral("document.images[0].getAttribute('alt')")), QVariant(QStringLiteral(":-*")));

    // Nothing chosen, nothing inserted.
    clickButton(22, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    // A round trip to the document, behind any insertion the picker could have sent.
    EXPECT_EQ(eval(QStringLiteral("document.images.length")), QVariant(1));
}

TEST_F(FormatToolbarTest, PictureAndLinkButtonsAskInTheDocumentsDialogs)
{
    // The folder is deleted with this object, so it has to live until the document has taken the
    // picture.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("foto.png"));
    QImage photo(30, 20, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(path));

    setBody(QStringLiteral("<p>ver <span id='t'>enlace</span></p>"));
    select(QStringLiteral("#t"));
    // The answer is arranged before the click that opens the dialog. The returned flag tells
    // afterwards whether the dialog really appeared.
    auto linkAsked = whenModal<LinkDialog>([](LinkDialog* d) {
        d->addressField()->setText(QStringLiteral("http://ejemplo.invalid/"));
        d->okButton()->click();
    });
    clickButton(8);
    ASSERT_TRUE(waitFor(QStringLiteral("!!document.querySelector('a')")));
    EXPECT_TRUE(*linkAsked);
    // The selected word stays as the link's text, and the address typed in the dialog becomes its
    // href unchanged.
    EXPECT_EQ(eval(QStringLiteral("document.querySelector('a').textContent + ' ' + document.querySelector('a').getAttribute('href')")),
              QVariant(QStringLiteral("enlace http://ejemplo.invalid/")));

    auto pictureAsked = whenModal<PictureDialog>([&](PictureDialog* d) {
        d->sourceField()->setText(path);
        d->okButton()->click();
    });
    clickButton(7);
    ASSERT_TRUE(waitFor(QStringLiteral("document.images.length === 1")));
    EXPECT_TRUE(*pictureAsked);
    // The dialog was given a plain path, and the source in the document is the matching file URL.
    EXPECT_EQ(eval(QStringLiteral("document.images[0].getAttribute('src')")), QVariant(QUrl::fromLocalFile(path).toString()));
}

TEST(FormatToolbarBeforeLoadTest, AClickBeforeTheDocumentIsReadyDoesNothing)
{
    // The window is only constructed, not started, so HTML() is still null when the buttons are
    // used.
    Form1 form;
    ASSERT_EQ(form.HTML(), nullptr);
    // The signal is emitted directly, as the window is not shown for a mouse to click. The indexes
    // take in a plain command, a colour, the picture dialog, the table and the emoticons.
    for (const int index : {1, 5, 7, 10, 22})
        Q_EMIT form.Toolbar1()->ButtonClick(index);
    EXPECT_FALSE(MdlSuperMenu::picker().isLoaded());
    EXPECT_FALSE(form.Toolbar1()->buttonValue(5));
}

} // namespace
