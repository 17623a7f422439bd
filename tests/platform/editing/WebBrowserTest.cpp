// The editing surface on the real engine: resources, design mode, commands, DOM access, events.
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/ResourceSchemeHandler.h"
#include "platform/editing/WebBrowser.h"
#include "tests/platform/editing/PageScript.h"
#include "tests/platform/editing/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

using velmora::HtmlDocument;
using velmora::ResourceSchemeHandler;
using velmora::WebBrowser;

namespace {

// Each test gets a fresh browser that shows the HTML_0 template with design mode on. HtmlDocument
// answers through callbacks, and awaitAnswer turns these into an optional value, so a call that
// gives no answer does not compare equal to the expected result. eval reads the page without going
// through HtmlDocument, which lets a test check by a second path what HtmlDocument wrote.
class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        browser = std::make_unique<WebBrowser>();
        browser->resize(500, 400);
        // navigate waits for the complete state, so the design mode request below meets the loaded
        // template and not a page still on its way.
        navigate(ResourceSchemeHandler::resourceUrl(QStringLiteral("HTML_0")));
        browser->show();
        // Real mouse and key events, and the focus they need, depend on a window that is on the
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
        // The answer is the resulting mode in lower case, whatever the case of the request: "On"
        // comes back as "on".
        ASSERT_EQ(awaitAnswer<QString>([&](auto done) { doc()->setDesignMode(QStringLiteral("On"), done); }),
                  QStringLiteral("on"));
    }

    HtmlDocument* doc() { return browser->Document(); }

    void navigate(const QUrl& url)
    {
        // The wait looks at the current state first, so it relies on Navigate having left
        // ReadyStateComplete by the time it returns. Otherwise the former page would count as the
        // new one. The same holds for Refresh.
        browser->Navigate(url);
        waitUntilComplete();
    }

    // Waits in an event loop that wakes at once: polling would sleep between the engine's steps.
    void waitUntilComplete()
    {
        QEventLoop loop;
        // The loop is the context object, so the connection ends with it and the lambda cannot run
        // with a dangling reference to it.
        QObject::connect(browser.get(), &WebBrowser::readyStateChanged, &loop, [&](int state) {
            if (state == WebBrowser::ReadyStateComplete)
                loop.quit();
        });
        // Bounds the wait at 20 seconds. With the loop as receiver, a shot still pending when the
        // function returns is dropped.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // If the page is already complete, no further signal need come, and entering the loop
        // would sit out the whole timeout.
        if (browser->ReadyState() != WebBrowser::ReadyStateComplete)
            loop.exec();
        // Completion and timeout both quit the loop, and only the state tells them apart. A failed
        // ASSERT leaves just this function: the calling test goes on with the failure recorded.
        ASSERT_EQ(browser->ReadyState(), WebBrowser::ReadyStateComplete);
    }

    // The test's own look into the document, in the program's script world.
    QVariant eval(const QString& script)
    {
        return evalInPage(browser->page(), script);
    }

    // jsonString makes the markup a script literal, so quotes in it cannot end the string early.
    // The body element itself stays, with its attributes; only its content is replaced. The
    // trailing true keeps the script from answering with the whole assigned text.
    void setBody(const QString& markup)
    {
        eval(QStringLiteral("document.body.innerHTML = %1; true").arg(jsonString(markup)));
    }


    // The rectangle is relative to the viewport, so the centre serves directly as a position for
    // mouse events on the input widget. A 40 x 30 box at left 8, top 50 gives (28, 65). A result
    // that is not a pair of numbers gives (0, 0).
    QPoint centreOf(const QString& selector)
    {
        const QVariantList r = eval(QStringLiteral("(function(){var r=document.querySelector(%1).getBoundingClientRect();"
                                                   "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                                        .arg(jsonString(selector)))
                                   .toList();
        return r.size() == 2 ? QPoint(int(r[0].toDouble()), int(r[1].toDouble())) : QPoint();
    }

    // The engine's input widget inside the view: where real mouse and key events go.
    QWidget* input() { return browser->focusProxy(); }

    // The click lands near the top left corner and also raises onclick, which
    // RestoredMarkupKeepsDesignModeAndEvents counts on. Focus reaches the document some time after
    // the click, hence the polling.
    void focusDocument()
    {
        browser->activateWindow();
        QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.hasFocus()")).toBool(); }, 5000));
    }

    // GoogleTest builds a new fixture object for each test, so the browser and its document go
    // away with it and no page state passes to the next test.
    std::unique_ptr<WebBrowser> browser;
};

TEST_F(WebBrowserTest, ServesTheTemplateFromTheExecutableUnderRes)
{
    const QUrl url = ResourceSchemeHandler::resourceUrl(QStringLiteral("HTML_0"));
    EXPECT_EQ(url.toString(), QStringLiteral("res://") + QCoreApplication::applicationFilePath() + QStringLiteral("/HTML_0"));
    const QString markup = awaitAnswer<QString>([&](auto done) { doc()->outerHtml(done); }).value_or(QString());
    EXPECT_TRUE(markup.contains(QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"es\">"))) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral("<style>p.{margin:0PX}</style>")));
    // This also fails when Content-Type is missing, since indexOf then gives -1, which is below
    // every real position.
    EXPECT_LT(markup.indexOf(QStringLiteral("Content-Language")), markup.indexOf(QStringLiteral("Content-Type")));
    EXPECT_EQ(eval(QStringLiteral("document.characterSet")).toString(), QStringLiteral("windows-1252"));
    // Trimmed because line breaks between the body tags are no content.
    EXPECT_EQ(eval(QStringLiteral("document.body.innerHTML.trim()")).toString(), QString());
}

TEST_F(WebBrowserTest, ResSchemeRefusesUnknownNamesAndOtherExecutables)
{
    // Each address is wrong in one part only: the first has the right executable and an unknown
    // name, the second a known name under another program's path.
    const QStringList refused = {
        QStringLiteral("res://") + QCoreApplication::applicationFilePath() + QStringLiteral("/NO_SUCH_PAGE"),
        QStringLiteral("res:///usr/bin/env/HTML_0"),
    };
    for (const QString& address : refused) {
        // The spy must exist before navigate, which runs the event loop in which the signal
        // arrives.
        QSignalSpy finished(browser->page(), &QWebEnginePage::loadFinished);
        navigate(QUrl(address));
        // A refused address has to end as a finished load that failed. navigate itself checks that
        // the ready state still becomes complete, so a refusal may not leave the browser loading
        // for ever.
        EXPECT_FALSE(finished.isEmpty()) << address.toStdString();
        // last() needs a non-empty list; without this guard a missing signal would be an invalid
        // access on top of the failure above.
        if (!finished.isEmpty()) {
            EXPECT_FALSE(finished.last().first().toBool()) << address.toStdString();
        }
    }
}

TEST_F(WebBrowserTest, DesignModeSurvivesAReload)
{
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->designMode(done); }), QStringLiteral("on"));
    // This text marks the old page: its absence at the end proves that the template was really
    // loaded again and that design mode was not simply left over from the same document.
    setBody(QStringLiteral("<p>texto</p>"));
    browser->Refresh();
    waitUntilComplete();
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->designMode(done); }), QStringLiteral("on"));
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->bodyInnerText(done); }), QString());
}

TEST_F(WebBrowserTest, CommandNamesIgnoreCaseAndABatchAnswersInOrder)
{
    setBody(QStringLiteral("<p>hola mundo</p>"));
    // No callback is passed, so nothing waits here. The commands below rely on calls being carried
    // out in the order they were made.
    doc()->execCommand(QStringLiteral("selectall"), false);
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { doc()->execCommand(QStringLiteral("bOLD"), false, {}, done); }), true);

    using Q = HtmlDocument::CommandQuery;
    using K = HtmlDocument::QueryKind;
    // One request carries value and enabled queries mixed, with names in mixed case. The answers
    // hold no names: the answer at index i belongs to query i.
    const auto answers = awaitAnswer<QVariantList>([&](auto done) {
        doc()->queryCommands({Q{K::Value, QStringLiteral("bold")}, Q{K::Value, QStringLiteral("Italic")},
                              Q{K::Enabled, QStringLiteral("COPY")}, Q{K::Value, QStringLiteral("FontSize")}},
                             done);
    });
    ASSERT_TRUE(answers.has_value());
    // Fatal, because the at() calls below need all four entries.
    ASSERT_EQ(answers->size(), 4);
    EXPECT_EQ(answers->at(0), QVariant(true));
    EXPECT_EQ(answers->at(1), QVariant(false));
    EXPECT_EQ(answers->at(2), QVariant(true));
    // 3 is the size of unstyled text on the FontSize command's scale of 1 to 7.
    EXPECT_EQ(answers->at(3), QVariant(3));
    EXPECT_EQ(awaitAnswer<QVariant>([&](auto done) { doc()->queryCommandValue(QStringLiteral("Bold"), done); }), QVariant(true));
    // An unknown command must still call back, with false; a missing answer would not pass as
    // false.
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { doc()->queryCommandEnabled(QStringLiteral("no such command"), done); }), false);
}

TEST_F(WebBrowserTest, PageScriptsDoNotRunButTheProgramsScriptDoes)
{
    // Each way a page script could run writes its own title: "corrio" from the script element,
    // "cargo" from onload, "error" from onerror. The title that is found therefore names the one
    // that ran, and "quieto" means none did.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>quieto</title><script>document.title = 'corrio';</script></head>"
               "<body onload=\"document.title = 'cargo'\"><p>x</p><img src=\"nada.png\" onerror=\"document.title = 'error'\"></body></html>");
    // Closing flushes the markup to disk before the engine opens the file by its address.
    file.close();
    navigate(QUrl::fromLocalFile(path));
    // Loaded and the missing picture given up on: its onload and onerror would have run by now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.readyState === 'complete' && "
                                                                 "document.images[0].complete")).toBool(); }, 5000));
    EXPECT_EQ(browser->page()->title(), QStringLiteral("quieto"));
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->bodyInnerText(done); }), QStringLiteral("x"));
}

TEST_F(WebBrowserTest, ReadsAndWritesTheDocumentParts)
{
    // The sources must come back as written, whether or not the pictures can be loaded.
    setBody(QStringLiteral("<p>uno</p><img src='file:///tmp/a.gif'><img src='http://example.invalid/b.png'>"));
    EXPECT_EQ(awaitAnswer<QStringList>([&](auto done) { doc()->pictureSources(done); }),
              (QStringList{QStringLiteral("file:///tmp/a.gif"), QStringLiteral("http://example.invalid/b.png")}));
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { doc()->setPictureSource(1, QStringLiteral("cid:b1"), done); }), true);
    // Indexes count from 0, so with two pictures 1 is the last and 2 is one past the end: it is
    // answered with false.
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { doc()->setPictureSource(2, QStringLiteral("cid:none"), done); }), false);
    EXPECT_EQ(awaitAnswer<QStringList>([&](auto done) { doc()->pictureSources(done); })->value(1), QStringLiteral("cid:b1"));

    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->bodyBackground(done); }), QString());
    doc()->setBodyBackground(QStringLiteral("/tmp/fondo.png"));
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->bodyBackground(done); }), QStringLiteral("/tmp/fondo.png"));
    doc()->setBodyBackground(QString());
    // Asked through the attribute itself, because bodyBackground gave an empty string above for a
    // body without one and so could not tell a removed attribute from an empty one.
    EXPECT_EQ(eval(QStringLiteral("document.body.hasAttribute('background')")), QVariant(false));

    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->setBgColor(QStringLiteral("#FF8000"), done); }), QStringLiteral("#FF8000"));
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->bgColor(done); }), QStringLiteral("#FF8000"));
    // The computed style shows that the colour takes effect and is not just stored: FF, 80 and 00
    // are 255, 128 and 0.
    EXPECT_EQ(eval(QStringLiteral("getComputedStyle(document.body).backgroundColor")), QVariant(QStringLiteral("rgb(255, 128, 0)")));
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->bodyInnerText(done); }), QStringLiteral("uno"));
}

TEST_F(WebBrowserTest, PasteReplacesTheSelectionWithTheMarkup)
{
    setBody(QStringLiteral("<p>antes</p>"));
    // Everything is selected, so the paste has to remove the paragraph as well as insert the
    // table.
    doc()->execCommand(QStringLiteral("SelectAll"), false);
    const QString table = QStringLiteral("<TABLE cellSpacing=1 cellPadding=1 width='100%' border=1><tr>"
                                         "<td width='50%'>&nbsp;</td><td width='50%'>&nbsp;</td></tr></table>");
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { doc()->pasteHtml(table, done); }), true);
    EXPECT_EQ(eval(QStringLiteral("document.body.textContent.indexOf('antes')")), QVariant(-1));
    // The HTML parser lowers attribute names, so cellSpacing=1 matches the selector's
    // cellspacing="1". Two matches mean that both cells arrived with their widths and under the
    // right table.
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('table[border=\"1\"][cellspacing=\"1\"] td[width=\"50%\"]').length")),
              QVariant(2));
}

TEST_F(WebBrowserTest, RestoredMarkupKeepsDesignModeAndEvents)
{
    setBody(QStringLiteral("<p>original</p><img src='file:///tmp/x.gif'>"));
    // Taken before the two changes below, which restoreMarkup must then undo: one on an element
    // inside the body, one on the body's own attribute.
    const QString saved = awaitAnswer<QString>([&](auto done) { doc()->outerHtml(done); }).value_or(QString());
    doc()->setPictureSource(0, QStringLiteral("cid:x0"));
    doc()->setBodyBackground(QStringLiteral("cid:BackGround"));
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { doc()->restoreMarkup(saved, done); }), true);
    // Exact equality means that the markup survives being written out, read in and written out
    // again.
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->outerHtml(done); }), saved);
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->designMode(done); }), QStringLiteral("on"));

    // The spy watches the same HtmlDocument as before the restore. The click comes from
    // focusDocument, and it arrives only if the event listening outlived the replaced elements.
    QSignalSpy clicks(doc(), &HtmlDocument::onclick);
    focusDocument();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clicks.isEmpty(); }, 5000)) << "events still reach the window";
}

TEST_F(WebBrowserTest, ContextMenuEventsNameTheElementUnderThePointer)
{
    QTemporaryDir dir;
    // A real picture gives the img element a known size, so its centre is a point that can be
    // clicked.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString picturePath = dir.filePath(QStringLiteral("foto.png"));
    ASSERT_TRUE(picture.save(picturePath));
    setBody(QStringLiteral("<p id='t'>texto normal</p><p><img src='%1'></p><p><a href='http://example.invalid/'>enlace</a></p>")
                .arg(QUrl::fromLocalFile(picturePath).toString()));
    // naturalWidth is 0 until the picture is decoded. Waiting for 40 also keeps the layout from
    // shifting after the positions are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.images[0].naturalWidth")).toInt() == 40; }, 10000))
        << "a local picture displays";
    focusDocument();

    const struct {
        const char* selector;
        const char* tag;
    } cases[] = {{"img", "IMG"}, {"a", "A"}, {"#t", "P"}};
    for (const auto& c : cases) {
        // A new spy for each case, so first() is the event of this click and not of an earlier
        // one.
        QSignalSpy menus(doc(), &HtmlDocument::oncontextmenu);
        const QPoint at = centreOf(QString::fromLatin1(c.selector));
        QTest::mouseClick(input(), Qt::RightButton, {}, at);
        ASSERT_TRUE(menus.wait(5000)) << c.selector;
        // The first argument is the element's tag name in capitals, the second the position of the
        // pointer.
        EXPECT_EQ(menus.first().at(0).toString(), QString::fromLatin1(c.tag));
        // Leaves room for rounding: a report one pixel off in both directions has length 2 and
        // passes, 3 fails.
        EXPECT_LE((menus.first().at(1).toPoint() - at).manhattanLength(), 2);
    }
}

TEST_F(WebBrowserTest, TypedKeysReachTheWindowAndChangeTheDocument)
{
    focusDocument();
    // Created after focusDocument, so only the typed keys are counted.
    QSignalSpy keys(doc(), &HtmlDocument::onkeydown);
    QTest::keyClicks(input(), QStringLiteral("hola"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.size() >= 4; }, 5000));
    // Key events carry the code of the key, which for a letter is its capital, although the text
    // typed is "hola" in lower case.
    EXPECT_EQ(keys.first().at(0).toInt(), 'H');
    // The text follows the key events with a delay, so it is polled. It can be compared whole
    // because the template's body starts empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.body.innerText")).toString() == QStringLiteral("hola"); }, 5000));
}

TEST_F(WebBrowserTest, DroppedFilesThatAreNotPicturesAreNeitherOpenedNorInserted)
{
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("dropped.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>otra página</p>");
    page.close();
    // Declared outside the loops because the events only point to it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(page.fileName())});
    const QUrl shown = browser->url();
    // On the view and on the engine's inner widget, where drags from other programs land.
    for (QWidget* target : {static_cast<QWidget*>(browser.get()), input()})
    for (const bool dropTarget : {true, false}) {
        browser->setRegisterAsDropTarget(dropTarget);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        // sendEvent returns after delivery, so the answer can be read at once. No drop is sent,
        // since Qt delivers none to a target that did not accept the drag.
        EXPECT_FALSE(enter.isAccepted());
        QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
        EXPECT_FALSE(move.isAccepted());
        // Ends this drag, so the next round starts from a clean state.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
        EXPECT_EQ(browser->url(), shown);
        EXPECT_EQ(eval(QStringLiteral("document.body.textContent.indexOf('otra')")), QVariant(-1));
    }
    EXPECT_FALSE(browser->RegisterAsDropTarget());
}

} // namespace

TEST_F(WebBrowserTest, PlainTextIsTheEnginesLayoutWithPicturesAsText)
{
    // plainText takes markup of its own, not the shown document. Paragraphs are parted by an empty
    // line, cells by a tab, rows and list items by a line break. A picture gives its trimmed alt
    // text, or [imagen] without one, and hidden text is left out.
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"<p>Hola</p><p>equipo</p>", "Hola\n\nequipo"},
        {"<table border=1><tr><td>Uno</td><td>Dos</td></tr><tr><td>Tres</td><td>Cuatro</td></tr></table>",
         "Uno\tDos\nTres\tCuatro"},
        {"<p><img src='file:///tmp/a.gif' alt=' Logotipo '> y <img src='http://example.invalid/b.png'></p>", "Logotipo y [imagen]"},
        {"<p>visible<span style='display:none'>oculto</span></p>", "visible"},
        {"<ul><li>uno</li><li>dos</li></ul>", "uno\ndos"},
    };
    for (const auto& c : cases) {
        const QString markup = QStringLiteral("<html><head></head><body>%1</body></html>").arg(QString::fromUtf8(c.body));
        EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->plainText(markup, done); }), QString::fromUtf8(c.text)) << c.body;
    }

    // Reading it is no change: the document, its selection and its changed state stay.
    setBody(QStringLiteral("<p>otro</p><img src='file:///tmp/a.gif'>"));
    // A selection is easily lost when content is replaced, so it reveals whether plainText worked
    // on the shown document.
    eval(QStringLiteral("(function(){var r=document.createRange(); r.selectNodeContents(document.querySelector('p'));"
                        "getSelection().removeAllRanges(); getSelection().addRange(r); return true;})()"));
    // Settles the changes made by setBody before the spy starts, so that a late report of them is
    // not blamed on plainText.
    ASSERT_TRUE(awaitAnswer<bool>([&](auto done) { doc()->markUnchanged(done); }).value_or(false));
    const QString before = awaitAnswer<QString>([&](auto done) { doc()->outerHtml(done); }).value_or(QString());
    QSignalSpy changed(doc(), &HtmlDocument::onchange);
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->plainText(before, done); }), QStringLiteral("otro\n\n[imagen]"));
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->outerHtml(done); }), before);
    EXPECT_EQ(eval(QStringLiteral("getSelection().toString()")), QVariant(QStringLiteral("otro")));
    // Delivers signals already queued; without it the spy could look empty too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(changed.isEmpty());
    // A real change is still reported.
    setBody(QStringLiteral("<p>nuevo</p>"));
    // The signal may arrive during setBody, which runs events itself, or later. wait() only
    // notices a signal that comes after its call, so the list is looked at first.
    EXPECT_TRUE(!changed.isEmpty() || changed.wait(5000));
}
