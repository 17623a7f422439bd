// What the user pastes or drops into the real editor from outside: markup cleaned of local files
// and frames, pictures as image data kept in files, picture files inserted as pictures.
#include "tests/platform/editing/EditingFixture.h"

#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/PastedHtml.h"
#include "tests/support/TestPaths.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace velmora;

namespace {

// Hands the editor data from outside through the Paste command, Ctrl+V, a middle click and a drop,
// and examines the document that results. Markup must lose its references to local files and its
// frames, while a picture given as data or as a file becomes an image with a file URL. Insertion
// finishes asynchronously, so a contentInserted spy is set up before the action and awaited before
// the body is queried. The bytes here are the sample picture shared by the tests that need real
// PNG content.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// The helpers use gtest assertions that end only the helper itself. A test that cannot go on after
// such a failure has to wrap the call in ASSERT_NO_FATAL_FAILURE, as the callers of clickIntoBody
// do.
class PasteTest : public EditingFixture {
protected:
    // Puts data on the clipboard and pastes it at the end of the body with the edit command.
    void paste(QMimeData* data)
    {
        // The clipboard takes ownership of the data. Callers therefore pass a heap object, do not
        // delete it, and create a new one for each paste.
        QGuiApplication::clipboard()->setMimeData(data);
        eval(QStringLiteral("(function(){var r=document.createRange(); r.selectNodeContents(document.body);"
                            " r.collapse(false); getSelection().removeAllRanges(); getSelection().addRange(r); return true;})()"));
        // Created before the command, because exec runs the event loop while it waits for its
        // answer and the signal may arrive during that time.
        QSignalSpy inserted(browser.get(), &WebBrowser::contentInserted);
        exec(QStringLiteral("Paste"), false);
        // Looks first at what was already recorded: wait() alone would sit out its ten seconds for
        // a second signal that never comes. The refusal test passes through here too, so a paste
        // that inserts nothing must also emit the signal.
        ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    }

    void pasteHtml(const QString& markup)
    {
        auto* data = new QMimeData;
        data->setHtml(markup);
        // Plain text is offered beside the markup, so the editor has a choice of formats and must
        // take the markup.
        data->setText(QStringLiteral("texto"));
        paste(data);
    }

    // Dropped where a drag from another program lands: on the engine's inner widget.
    void drop(QMimeData& data)
    {
        // The events are sent by hand, so the enter event has to come first and be accepted, as it
        // would in a real drag. The data stays the caller's here, unlike in paste(), and may live
        // on the stack.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(input(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QSignalSpy inserted(browser.get(), &WebBrowser::contentInserted);
        QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(input(), &dropped);
        ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    }

    // A fresh body with the focus in it, as after the user clicked there.
    void clickIntoBody()
    {
        setBody(QStringLiteral("<p>antes</p>"));
        browser->activateWindow();
        QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(5, 5));
        // Keys reach the document only once it has the focus, which arrives some time after the
        // click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.hasFocus()")).toBool(); }, 5000));
    }

    QString body() { return eval(QStringLiteral("document.body.innerHTML")).toString(); }
    QStringList sources()
    {
        // Reads the attribute as written. The src property would give the resolved address and
        // hide what the markup really says.
        return eval(QStringLiteral("Array.prototype.map.call(document.images, function (i) { return i.getAttribute('src'); })"))
            .toStringList();
    }

    QTemporaryDir dir;
};

QByteArray bytesOf(const QString& fileUrl)
{
    QFile file(QUrl(fileUrl).toLocalFile());
    // A file that cannot be opened yields a marker instead of empty bytes, so the failed
    // comparison shows the cause.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST_F(PasteTest, PastedMarkupKeepsNoLocalFileAndNoFrame)
{
    // Different ways to name a local file: plain attributes, a style with url(), image-set with a
    // bare string, and a CSS escape, where "\72" stands for "r" and so spells url. Others use the
    // second srcset candidate, paths without a scheme, a drive letter, and a tab inside "file",
    // which URL parsing drops. The base element would make harmless relative addresses resolve to
    // local ones.
    const char* cases[] = {
        R"h(<p>Hola</p><img src="file:///home/u/.ssh/id_rsa" width=1 height=1 style="display:none">)h",
        R"h(<p>Hola</p><iframe src="file:///etc/passwd"></iframe>)h",
        R"h(<p>Hola</p><frameset><frame src="file:///etc/passwd"></frameset>)h",
        R"h(<p>Hola</p><object data="file:///etc/passwd"></object><embed src="file:///etc/passwd">)h",
        R"h(<p style="background-image: url('file:///etc/passwd'); color: red">Hola</p>)h",
        R"h(<p style="background: image-set(&quot;file:///etc/passwd&quot; 1x)">Hola</p>)h",
        R"h(<p style="background: u\72l(file:///etc/passwd)">Hola</p>)h",
        R"h(<p>Hola</p><img srcset="http://ejemplo.com/a.png 1x, file:///etc/passwd 2x">)h",
        R"h(<p>Hola</p><img src="/etc/passwd"><img src="C:\secreto.png"><img src="fi	le:///etc/passwd">)h",
        R"h(<table background="file:///etc/passwd"><tr><td background="/etc/passwd">Hola</td></tr></table>)h",
        R"h(<p><a href="file:///etc/passwd">Hola</a> <a href="../../etc/passwd">x</a></p>)h",
        R"h(<svg><image href="file:///etc/passwd"/></svg><p>Hola</p><base href="file:///etc/">)h",
    };
    for (const char* markup : cases) {
        setBody(QStringLiteral("<p>antes</p>"));
        pasteHtml(QString::fromUtf8(markup));
        const QString html = body();
        EXPECT_FALSE(html.contains(QStringLiteral("file:"), Qt::CaseInsensitive)) << markup << "\n" << html.toStdString();
        // Paths such as "/etc/passwd" carry no scheme, so the search for "file:" would miss them.
        // The file name gives them away, and "secreto" does the same for the drive path.
        EXPECT_FALSE(html.contains(QStringLiteral("passwd"))) << markup << "\n" << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("secreto"))) << markup << "\n" << html.toStdString();
        EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('iframe, frame, frameset, object, embed, svg, base').length")),
                  QVariant(0)) << markup;
        // The text must survive, otherwise a cleaner that threw everything away would pass the
        // checks above.
        EXPECT_TRUE(eval(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("Hola"))) << markup;
    }
}

TEST_F(PasteTest, WebPicturesLinksAndFormattingSurvive)
{
    setBody(QStringLiteral("<p>antes</p>"));
    // The counterpart of the previous test: web and mail addresses in the same attributes and
    // styles have to come through unchanged.
    pasteHtml(QStringLiteral("<p><b>Negrita</b> <a href=\"https://ejemplo.com/x\">enlace</a> <a href=\"mailto:a@b.es\">correo</a>"
                             "<img src=\"http://ejemplo.com/foto.png\" srcset=\"http://ejemplo.com/foto2.png 2x\">"
                             "<span style=\"color: red; background: url(https://ejemplo.com/f.png)\">rojo</span></p>"));
    EXPECT_EQ(eval(QStringLiteral("document.querySelector('b').textContent")), QVariant(QStringLiteral("Negrita")));
    EXPECT_EQ(eval(QStringLiteral("document.querySelector('a').getAttribute('href')")), QVariant(QStringLiteral("https://ejemplo.com/x")));
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('a')[1].getAttribute('href')")), QVariant(QStringLiteral("mailto:a@b.es")));
    EXPECT_EQ(sources(), QStringList{QStringLiteral("http://ejemplo.com/foto.png")});
    EXPECT_EQ(eval(QStringLiteral("document.images[0].getAttribute('srcset')")), QVariant(QStringLiteral("http://ejemplo.com/foto2.png 2x")));
    // Looks for the address alone, so the test does not depend on how the rest of the style is
    // written out.
    EXPECT_TRUE(eval(QStringLiteral("document.querySelector('span').getAttribute('style')")).toString()
                    .contains(QStringLiteral("https://ejemplo.com/f.png")));
}

TEST_F(PasteTest, APictureAsImageDataBecomesAFileOfThePicture)
{
    setBody(QStringLiteral("<p>antes</p>"));
    auto* data = new QMimeData;
    // Image data is the sole format offered, so the editor has no markup or file name to fall back
    // on.
    data->setData(QStringLiteral("image/png"), kPng);
    paste(data);
    const QStringList pictures = sources();
    // Stops the test here if the count is wrong, since the lines below index the first entry.
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures[0].startsWith(QStringLiteral("file:///"))) << pictures[0].toStdString();
    EXPECT_TRUE(pictures[0].endsWith(QStringLiteral(".png")));
    // The file must hold the very bytes of the clipboard: a picture decoded and saved again could
    // look the same and still fail.
    EXPECT_EQ(bytesOf(pictures[0]), kPng);
}

TEST_F(PasteTest, ADroppedPictureFileIsInsertedAsThatFile)
{
    setBody(QStringLiteral("<p>antes</p>"));
    // Named as text, yet a picture: the content decides.
    const QString path = dir.filePath(QStringLiteral("foto.dat"));
    QFile picture(path);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(kPng);
    // Closing writes out the buffered bytes, so the editor finds the whole picture when it
    // inspects the file during the drop.
    picture.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    drop(data);
    // The source is the dropped file itself, not a copy under another name. A local address is
    // right here because the user handed over the file, whereas one inside foreign markup is
    // removed.
    EXPECT_EQ(sources(), QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
}

TEST_F(PasteTest, DroppedMarkupIsCleanedLikePastedMarkup)
{
    setBody(QStringLiteral("<p>antes</p>"));
    QMimeData data;
    // Two kinds of reference in one piece of markup: the frame must go as an element, and the
    // picture must at least lose its source.
    data.setHtml(QStringLiteral("<p>Hola</p><iframe src=\"file:///etc/passwd\"></iframe><img src=\"file:///etc/passwd\">"));
    drop(data);
    EXPECT_FALSE(body().contains(QStringLiteral("file:"), Qt::CaseInsensitive)) << body().toStdString();
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('iframe').length")), QVariant(0));
    EXPECT_TRUE(body().contains(QStringLiteral("Hola")));
}

TEST_F(PasteTest, PicturesCopiedFromTheDocumentPasteBackWithTheirFiles)
{
    // The picture file is never created. The test is about the reference surviving, so it makes no
    // difference that nothing can be shown.
    const QString own = QUrl::fromLocalFile(dir.filePath(QStringLiteral("mia.png"))).toString(QUrl::FullyEncoded);
    setBody(QStringLiteral("<p>uno <img src=\"%1\"> dos</p>").arg(own));
    select(QStringLiteral("p"));
    exec(QStringLiteral("Cut"), false);
    // Confirms that the cut emptied the document, so the picture found at the end can only have
    // come from the paste.
    ASSERT_EQ(sources(), QStringList());
    // What the engine put on the clipboard, pasted back after the picture left the document.
    auto* data = new QMimeData;
    // Copies the markup into a new object before paste() replaces the clipboard's contents. Other
    // formats are left behind, so the editor gets no help from them in keeping this local picture.
    data->setHtml(QGuiApplication::clipboard()->mimeData()->html());
    // Requires the address in the clipboard's markup in the same fully encoded spelling that is
    // compared at the end. Without it, a failure below would say nothing about pasting.
    ASSERT_TRUE(data->html().contains(own)) << data->html().toStdString();
    paste(data);
    EXPECT_EQ(sources(), QStringList{own});
}

TEST_F(PasteTest, PlainTextIsInsertedAsText)
{
    setBody(QStringLiteral("<p>antes</p>"));
    auto* data = new QMimeData;
    // Text that looks like markup: inserted as text it shows its angle brackets, and no image
    // element appears.
    data->setText(QStringLiteral("<img src=\"file:///etc/passwd\"> sin formato"));
    paste(data);
    EXPECT_EQ(sources(), QStringList());
    EXPECT_TRUE(eval(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("sin formato")));
}

TEST_F(PasteTest, MarkupIsTheWholePasteEvenWithTheFilesItCameWith)
{
    // A file list beside the markup is what the markup named, not what the user chose.
    const QString path = dir.filePath(QStringLiteral("foto.png"));
    QFile picture(path);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(kPng);
    picture.close();
    const QString url = QUrl::fromLocalFile(path).toString();
    // Once the picture is the whole markup and once it follows a paragraph, so that neither form
    // makes the editor turn to the file list instead.
    for (const QString& markup : {QStringLiteral("<img src=\"%1\">").arg(url), QStringLiteral("<p>Hola</p><img src=\"%1\">").arg(url)}) {
        setBody(QStringLiteral("<p>antes</p>"));
        auto* data = new QMimeData;
        data->setHtml(markup);
        data->setUrls({QUrl::fromLocalFile(path)});
        paste(data);
        // Asks for images that have a source, so an img left behind without one is allowed.
        EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('img[src]').length")), QVariant(0)) << markup.toStdString();
        EXPECT_FALSE(body().contains(QStringLiteral("foto"))) << body().toStdString();
    }
}

TEST_F(PasteTest, ElementsThatShowOrFetchOutsideContentGo)
{
    // An HTML parser of the older rules turns isindex into a form with a label, an input and rules
    // around it, and the prompt becomes its text. The remaining cases fetch or report to another
    // address: embedded pages, ping, attributionsrc with and without a value, and a script
    // expression in a style.
    const char* cases[] = {
        R"h(<p>Hola</p><isindex prompt="Escriba">)h",
        R"h(<p>Hola</p><isindex>)h",
        R"h(<p>Hola</p><portal src="https://ejemplo.com/"></portal>)h",
        R"h(<p>Hola</p><fencedframe src="https://ejemplo.com/"></fencedframe>)h",
        R"h(<p><a href="https://ejemplo.com/" ping="https://rastreo.example/">Hola</a></p>)h",
        R"h(<p><a href="https://ejemplo.com/" attributionsrc="https://rastreo.example/">Hola</a></p>)h",
        R"h(<p><img src="https://ejemplo.com/a.png" attributionsrc>Hola</p>)h",
        R"h(<p style="width: expression(fetch('https://rastreo.example/')); color: red">Hola</p>)h",
    };
    for (const char* markup : cases) {
        setBody(QStringLiteral("<p>antes</p>"));
        pasteHtml(QString::fromUtf8(markup));
        // Besides the pasted elements themselves, the list names form, label, input and hr, which
        // is what isindex would leave once it has been expanded.
        EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('isindex, input, form, label, hr, portal, fencedframe, "
                                      "[ping], [attributionsrc]').length")),
                  QVariant(0)) << markup << "\n" << body().toStdString();
        // "searchable" belongs to the default text that parsers gave an isindex without a prompt;
        // "Escriba" is the prompt from the first case.
        EXPECT_FALSE(body().contains(QStringLiteral("searchable"))) << body().toStdString();
        EXPECT_FALSE(body().contains(QStringLiteral("Escriba"))) << body().toStdString();
        EXPECT_FALSE(body().contains(QStringLiteral("rastreo"))) << body().toStdString();
        EXPECT_FALSE(body().contains(QStringLiteral("expression"))) << body().toStdString();
        EXPECT_TRUE(eval(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("Hola"))) << markup;
    }
}

TEST_F(PasteTest, APasteTooDeepOrTooLargeIsRefusedAtOnceWithASentence)
{
    // The tags are left open on purpose, so every div sits inside the one before it, with the word
    // at the deepest level.
    const auto nested = [](int depth) {
        return QString(QStringLiteral("<div>")).repeated(depth) + QStringLiteral("hondo");
    };
    // Depth, element count and size are tried separately. The unclosed i and b pairs nest to
    // 20,000 elements. 5,001 paragraphs stay below the limit of 20,000 and 30,001 exceed it. The
    // last case has few elements but 600,000 times 8 characters, about 4.8 million, which is over
    // 4 MB. "hondo" occurs in all of them, so its presence tells whether the paste went in.
    const struct {
        const char* what;
        QString markup;
        bool pasted;
    } cases[] = {
        {"200 deep", nested(200), true},
        {"20,000 deep", nested(20000), false},
        {"20,000 formatting elements", QString(QStringLiteral("<i><b>")).repeated(10000) + QStringLiteral("hondo"), false},
        {"5,000 paragraphs", QStringLiteral("<p>hondo</p>") + QString(QStringLiteral("<p>relleno</p>")).repeated(5000), true},
        {"30,000 paragraphs", QStringLiteral("<p>hondo</p>") + QString(QStringLiteral("<p>relleno</p>")).repeated(30000), false},
        {"larger than 4 MB", QStringLiteral("<p>hondo ") + QString(QStringLiteral("relleno ")).repeated(600000) + QStringLiteral("</p>"), false},
    };
    for (const auto& c : cases) {
        setBody(QStringLiteral("<p>antes</p>"));
        QStringList told;
        // Lives for one case, like the list it fills, so a message from an earlier case cannot
        // count for a later one.
        velmora::ScopedDialogResponder responder([&](const velmora::DialogRequest& request) {
            told << request.text;
            velmora::DialogAnswer ok;
            ok.result = velmora::kIdOk;
            return ok;
        });
        pasteHtml(c.markup);
        EXPECT_EQ(body().contains(QStringLiteral("hondo")), c.pasted) << c.what;
        // An accepted paste must say nothing, and a refused one must show this sentence exactly
        // once.
        EXPECT_EQ(told, c.pasted ? QStringList()
                                 : QStringList{QStringLiteral("No se ha pegado el contenido: es demasiado grande (más de 4 MB "
                                                              "o de 20.000 elementos) o está anidado demasiado hondo para el editor.")})
            << c.what;
    }
}

// What the fuzzer's inputs become, as the engine itself holds them once pasted: no element that
// shows or sends another file, no frame, no handler, no reference that resolves to a local file.
TEST_F(PasteTest, TheFuzzerCorpusPastedLeavesTheEngineNothingLocal)
{
    const QDir corpus(sourceDir() + QStringLiteral("/tests/platform/editing/fuzz/corpus"));
    const QStringList inputs = corpus.entryList(QDir::Files);
    // With an empty folder the loop below would check nothing and the test would pass.
    ASSERT_FALSE(inputs.isEmpty()) << corpus.path().toStdString();
    // Returns a list of findings, so that a failure names the element and attribute. Attributes
    // are searched for "file:" anywhere in their value. The properties are read as well, since
    // they hold the address after the engine has resolved it, which reveals a local target that
    // the attribute text alone does not show.
    const QString check = QStringLiteral(R"JS(
(function () {
    var found = [];
    var forbidden = 'iframe, frame, frameset, object, embed, applet, script, base, link, meta, style, svg, math, '
                  + 'portal, fencedframe, isindex, template, noscript, textarea, select, form, input';
    Array.prototype.forEach.call(document.body.querySelectorAll(forbidden), function (e) { found.push(e.tagName); });
    Array.prototype.forEach.call(document.body.querySelectorAll('*'), function (e) {
        if (e.namespaceURI !== 'http://www.w3.org/1999/xhtml')
            found.push('namespace ' + e.tagName);
        Array.prototype.forEach.call(e.attributes, function (a) {
            var name = a.name.toLowerCase();
            if (name.indexOf('on') === 0 || name === 'ping' || name === 'attributionsrc')
                found.push(e.tagName + ' ' + name);
            if (a.value.toLowerCase().indexOf('file:') >= 0)
                found.push(e.tagName + ' ' + name + '=' + a.value);
        });
        ['src', 'href', 'background', 'poster', 'data', 'action', 'formAction', 'currentSrc'].forEach(function (p) {
            var v = e[p];
            if (typeof v === 'string' && v.toLowerCase().indexOf('file:') === 0)
                found.push(e.tagName + ' ' + p + ' resolves to ' + v);
        });
        var style = e.getAttribute('style') || '';
        if (/expression|file:/i.test(style))
            found.push(e.tagName + ' style ' + style);
    });
    return found;
})()
)JS");
    for (const QString& name : inputs) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();
        // The cleaner's output, as the fuzzer checks it, and the same input pasted through the editor.
        const QString cleaned = QString::fromStdString(velmora::cleanPastedHtml(input.toStdString()));
        // The cleaner's output is pasted too and so goes through a second round of parsing and
        // cleaning. Markup that changes its meaning when parsed again would show up here.
        for (const QString& markup : {cleaned, QString::fromUtf8(input)}) {
            setBody(QStringLiteral("<p>antes</p>"));
            pasteHtml(markup);
            // Compares with an empty list rather than testing a flag, so the findings are printed
            // together with the corpus file's name.
            EXPECT_EQ(eval(check).toStringList(), QStringList()) << name.toStdString() << "\n" << body().toStdString();
        }
    }
}

} // namespace

namespace {

TEST_F(PasteTest, CtrlVInTheBodyIsCleanedToo)
{
    // The key press needs the focus in the page, and the test ends here if the focus never
    // arrives.
    ASSERT_NO_FATAL_FAILURE(clickIntoBody());
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p>Hola</p><iframe src=\"file:///etc/passwd\"></iframe><img src=\"file:///etc/passwd\">"));
    // Fills the clipboard directly, because paste() would run the edit command and this test is
    // about the keyboard route.
    QGuiApplication::clipboard()->setMimeData(data);
    QSignalSpy inserted(browser.get(), &WebBrowser::contentInserted);
    QTest::keyClick(input(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    EXPECT_TRUE(body().contains(QStringLiteral("Hola")));
    EXPECT_FALSE(body().contains(QStringLiteral("file:"), Qt::CaseInsensitive)) << body().toStdString();
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('iframe').length")), QVariant(0));
}

// Run under a real X server, where there is a primary selection besides the clipboard.
TEST_F(PasteTest, AMiddleClickPastesThePrimarySelectionCleaned)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Skipped, not failed, where the clipboard has no such selection, since a middle click then
    // has nothing to paste.
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "this platform has no primary selection";
    ASSERT_NO_FATAL_FAILURE(clickIntoBody());

    // The clipboard and the primary selection get different texts, so the words in the body tell
    // which of the two was pasted.
    auto* copied = new QMimeData;
    copied->setText(QStringLiteral("contraseña copiada"));
    clipboard->setMimeData(copied, QClipboard::Clipboard);
    auto* selected = new QMimeData;
    selected->setHtml(QStringLiteral("<p>seleccionado</p><iframe src=\"file:///etc/passwd\"></iframe>"));
    selected->setText(QStringLiteral("seleccionado"));
    clipboard->setMimeData(selected, QClipboard::Selection);

    QSignalSpy inserted(browser.get(), &WebBrowser::contentInserted);
    // Goes through the mouse instead of a command. The frame in the selected markup shows whether
    // this route passes through the same cleaning.
    QTest::mouseClick(input(), Qt::MiddleButton, {}, QPoint(5, 5));
    ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    const QString text = eval(QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("seleccionado"))) << text.toStdString();
    // The clipboard's text must not appear: a middle click that pasted the ordinary clipboard
    // would insert something the user did not select.
    EXPECT_FALSE(text.contains(QStringLiteral("contraseña"))) << text.toStdString();
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('iframe').length")), QVariant(0));

    // Ctrl+V still pastes the clipboard.
    inserted.clear();
    // The spy was emptied just before. Otherwise the signal of the middle click would satisfy the
    // wait below before this paste had finished.
    QTest::keyClick(input(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    EXPECT_TRUE(eval(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("contraseña copiada")));
}

} // namespace
