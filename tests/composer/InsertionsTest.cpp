// Tables and emoticons put into the document, and an emoticon going out with the message.
#include "tests/composer/FormatFixture.h"

#include "composer/Emoticons.h"
#include "composer/Insertions.h"
#include "tests/composer/EndToEndWindow.h"
#include "tests/composer/PickerShown.h"
#include "tests/support/ParsedMail.h"

#include <QFile>
#include <QLineEdit>
#include <QUrl>

using namespace velmora;

namespace {

// Follows inserted content from its markup to the mail that carries it. The first test compares
// the table text alone, with no window. The second puts a table into a live document through the
// fixture and reads its cells and attributes back by script. The last uses its own window and a
// local SMTP server: it picks an emoticon, sends the message and searches the received parts for
// the same bytes. Insertions answer through a callback, so the tests wait for that answer before
// they look at the document.
TEST(TableMarkupTest, IsExactlyTheTableTextWithEqualWidths)
{
    EXPECT_EQ(tableMarkup(2, 1), QStringLiteral("<TABLE cellSpacing=1 cellPadding=1 width='100%' border=1><tr>"
                                                 "<td width='50%'>&nbsp;</td><td width='50%'>&nbsp;</td></tr></table>"));
    // The widths are 100 divided by the columns, to 15 significant digits: 100 / 3 gives
    // 33.3333333333333, while 100 / 6 is rounded up at its last digit to 16.6666666666667.
    const struct {
        int columns;
        const char* width;
    } widths[] = {{1, "100"}, {2, "50"}, {3, "33.3333333333333"}, {4, "25"}, {6, "16.6666666666667"}, {7, "14.2857142857143"}};
    for (const auto& w : widths) {
        const QString markup = tableMarkup(w.columns, 2);
        const QString cell = QStringLiteral("<td width='%1%'>&nbsp;</td>").arg(QLatin1String(w.width));
        // The markup has two rows, so three columns must give 2 * 3 = 6 cells of the expected
        // width.
        EXPECT_EQ(markup.count(cell), 2 * w.columns) << w.columns;
        EXPECT_EQ(markup.count(QStringLiteral("<tr>")), 2);
        // Counts the cells whatever their width. The same total as above proves that none has a
        // different one.
        EXPECT_EQ(markup.count(QStringLiteral("<td")), 2 * w.columns) << "no other width " << w.columns;
    }
}

using InsertionsTest = FormatFixture;

TEST_F(InsertionsTest, AThreeByTwoTableGivesSixCellsAThirdWideInPlaceOfTheSelection)
{
    setBody(QStringLiteral("<p>antes <span id='t'>fuera</span> despues</p>"));
    select(QStringLiteral("#t"));
    // A missing answer counts as false here and as true in the refusals below, so a time-out fails
    // the test in both directions.
    EXPECT_TRUE(awaitAnswer<bool>([&](auto done) { InsertTable(doc(), 3, 2, done); }).value_or(false));
    // The &nbsp; of the markup comes back from the page as the character U+00A0, so each cell
    // reads as its width, a colon and that character.
    EXPECT_EQ(eval(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('td'), function (c) {"
                                  " return c.getAttribute('width') + ':' + c.textContent; }).join(' ')")),
              QVariant(QStringList(6, QStringLiteral("33.3333333333333%:\u00a0")).join(QLatin1Char(' '))));
    EXPECT_EQ(eval(QStringLiteral("(function(){var t=document.querySelector('table'); return [t.getAttribute('width'),"
                                  " t.getAttribute('border'), t.getAttribute('cellspacing'), t.getAttribute('cellpadding')].join(',');})()")),
              QVariant(QStringLiteral("100%,1,1,1")));
    EXPECT_EQ(eval(QStringLiteral("document.body.textContent.indexOf('fuera')")), QVariant(-1));

    // No table without a column or a row.
    EXPECT_FALSE(awaitAnswer<bool>([&](auto done) { InsertTable(doc(), 0, 2, done); }).value_or(true));
    EXPECT_FALSE(awaitAnswer<bool>([&](auto done) { InsertTable(doc(), 2, 0, done); }).value_or(true));
    // The one table is the first insertion's; the two refused calls added nothing.
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('table').length")), QVariant(1));
}

TEST(EmoticonSendTest, AnEmoticonIsEmbeddedAtTheNextSend)
{
    // The server comes first because the account written below needs its port.
    SmtpFixture server;
    EndToEndWindow window;
    Form1& form = window.form();
    window.writeAccount(server.port());
    loadEmoticons(form.ImageListSmyles(), sourceDir() + QStringLiteral("/resources/Smyles/"));
    ASSERT_GT(form.ImageListSmyles().count(), 0);
    const QString emoticon = form.ImageListSmyles().key(0);
    QFile file(emoticon);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's bytes are kept to recognise the picture among the parts of the received mail.
    const QByteArray bytes = file.readAll();

    QTest::keyClicks(form.TxtPara(), QStringLiteral("ana@example.com"));
    QTest::keyClicks(form.TxtAsunto(), QStringLiteral("Saludos"));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.WebBrowser1()->setFocus();
    window.eval(QStringLiteral("document.body.innerHTML = '<p>hola</p>'; true"));
    Toolbar* toolbar = form.Toolbar1();
    ToolbarWindow* buttons = toolbar->toolbarWindow();
    // Set up before the click, which does not return until the picker has closed.
    onceThePickerShows([] {
        // The picker picks the item under the pointer: it goes there first, as a user's does.
        QWindow* picker = MdlSuperMenu::picker().window()->windowHandle();
        QTest::mouseMove(picker, QPoint(15, 15));
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(15, 15));
    });
    // The button's rectangle is in the toolbar's coordinates, while the click goes to the inner
    // window, so the point is converted.
    QTest::mouseClick(buttons, Qt::LeftButton, {}, buttons->mapFrom(toolbar, toolbar->buttonRect(22).center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.eval(QStringLiteral("document.images.length")).toInt() == 1; }, 5000));
    EXPECT_EQ(window.eval(QStringLiteral("document.images[0].getAttribute('src')")),
              QVariant(QUrl::fromLocalFile(emoticon).toString()));

    // An empty string from send means that it reported no error.
    ASSERT_EQ(window.send(server), QString());
    ASSERT_EQ(server.received().size(), 1);
    const ParsedMail mail(server.received().first().data);
    ASSERT_TRUE(mail.isValid());
    const QString html = mail.textOf(QStringLiteral("text/html"));
    int embedded = 0;
    // The part is found by its content and not by its place or name, so the order of the parts
    // does not matter.
    for (const ParsedMail::Part& part : mail.leaves()) {
        if (part.content != bytes)
            continue;
        ++embedded;
        EXPECT_EQ(part.type, QStringLiteral("image/png"));
        // The header holds the id in angle brackets, which the HTML reference leaves out: <abc>
        // has 5 characters, and mid(1, 3) gives abc.
        const QString cid = part.contentIdHeader.mid(1, part.contentIdHeader.size() - 2);
        EXPECT_TRUE(html.contains(QStringLiteral("cid:") + cid)) << html.toStdString();
    }
    EXPECT_EQ(embedded, 1);
    // A file URL would point to the sender's own disk, so none may remain in the sent HTML.
    EXPECT_FALSE(html.contains(QStringLiteral("file:")));
}

} // namespace
