// What the user pastes or drops into the real editor from outside: markup cleaned of local files
// and frames, pictures as image data kept in files, picture files inserted as pictures.
#include "tests/platform/editing/EditingFixture.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace velmora;

namespace {

// Kept as encoded bytes, so that a stored file can be compared byte by byte and not merely as a
// picture.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// Both ways in, paste and drop, return after contentInserted, so a test can read the document
// straight afterwards.
class PasteTest : public EditingFixture {
protected:
    // Puts data on the clipboard and pastes it at the end of the body with the edit command.
    void paste(QMimeData* data)
    {
        // The clipboard takes ownership of the data, which is why callers create it with new and
        // do not delete it. drop, in contrast, borrows an object that stays with its caller.
        QGuiApplication::clipboard()->setMimeData(data);
        eval(QStringLiteral("(function(){var r=document.createRange(); r.selectNodeContents(document.body);"
                            " r.collapse(false); getSelection().removeAllRanges(); getSelection().addRange(r); return true;})()"));
        QSignalSpy inserted(browser.get(), &WebBrowser::contentInserted);
        exec(QStringLiteral("Paste"), false);
        // The signal may come while exec is still waiting or later. wait() counts only new
        // signals, so the spy is checked first; otherwise an early signal would cost the full ten
        // seconds and fail. A failure here leaves this helper, not the test that called it.
        ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    }

    // Offers plain text beside the markup, as other programs do. The text lacks the words the
    // tests look for, so finding them shows that the markup was the one used.
    void pasteHtml(const QString& markup)
    {
        auto* data = new QMimeData;
        data->setHtml(markup);
        data->setText(QStringLiteral("texto"));
        paste(data);
    }

    // Dropped where a drag from another program lands: on the engine's inner widget.
    void drop(QMimeData& data)
    {
        // A drag has to be accepted on entering before a drop makes sense, so the enter event goes
        // first and its acceptance is checked. sendEvent delivers both events directly, without
        // the mouse or the system's drag loop.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(input(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QSignalSpy inserted(browser.get(), &WebBrowser::contentInserted);
        QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(input(), &dropped);
        ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    }

    QString body() { return eval(QStringLiteral("document.body.innerHTML")).toString(); }
    QStringList sources()
    {
        // Reads the src attributes as written, in document order; the src property would give
        // resolved addresses instead. The map function is borrowed from Array because
        // document.images is a collection without one.
        return eval(QStringLiteral("Array.prototype.map.call(document.images, function (i) { return i.getAttribute('src'); })"))
            .toStringList();
    }

    QTemporaryDir dir;
};

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty file in a
// comparison.
QByteArray bytesOf(const QString& fileUrl)
{
    QFile file(QUrl(fileUrl).toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST_F(PasteTest, PastedMarkupKeepsNoLocalFileAndNoFrame)
{
    // The raw strings carry the delimiter h because some markup contains a closing bracket
    // followed by a quote, which would end a plain raw string. Some entries hide the reference:
    // \72 is the CSS escape for r, so u\72l reads as url, and URL parsing drops the tab inside "fi
    // le". Others have no scheme at all, only a path.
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
        // A fresh body for each case, so that nothing left by an earlier paste can decide a later
        // one.
        setBody(QStringLiteral("<p>antes</p>"));
        pasteHtml(QString::fromUtf8(markup));
        const QString html = body();
        EXPECT_FALSE(html.contains(QStringLiteral("file:"), Qt::CaseInsensitive)) << markup << "\n" << html.toStdString();
        // Paths without a scheme, such as /etc/passwd or ../../etc/passwd, would pass the check
        // for "file:", so the file names are looked for too.
        EXPECT_FALSE(html.contains(QStringLiteral("passwd"))) << markup << "\n" << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("secreto"))) << markup << "\n" << html.toStdString();
        EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('iframe, frame, frameset, object, embed, svg, base').length")),
                  QVariant(0)) << markup;
        // The visible text has to survive: dropping the whole paste would satisfy the checks
        // above.
        EXPECT_TRUE(eval(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("Hola"))) << markup;
    }
}

// The other side of the cleaning: web addresses in src, srcset and style, links and mail links
// have to come through unchanged.
TEST_F(PasteTest, WebPicturesLinksAndFormattingSurvive)
{
    setBody(QStringLiteral("<p>antes</p>"));
    pasteHtml(QStringLiteral("<p><b>Negrita</b> <a href=\"https://ejemplo.com/x\">enlace</a> <a href=\"mailto:a@b.es\">correo</a>"
                             "<img src=\"http://ejemplo.com/foto.png\" srcset=\"http://ejemplo.com/foto2.png 2x\">"
                             "<span style=\"color: red; background: url(https://ejemplo.com/f.png)\">rojo</span></p>"));
    EXPECT_EQ(eval(QStringLiteral("document.querySelector('b').textContent")), QVariant(QStringLiteral("Negrita")));
    EXPECT_EQ(eval(QStringLiteral("document.querySelector('a').getAttribute('href')")), QVariant(QStringLiteral("https://ejemplo.com/x")));
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('a')[1].getAttribute('href')")), QVariant(QStringLiteral("mailto:a@b.es")));
    EXPECT_EQ(sources(), QStringList{QStringLiteral("http://ejemplo.com/foto.png")});
    EXPECT_EQ(eval(QStringLiteral("document.images[0].getAttribute('srcset')")), QVariant(QStringLiteral("http://ejemplo.com/foto2.png 2x")));
    EXPECT_TRUE(eval(QStringLiteral("document.querySelector('span').getAttribute('style')")).toString()
                    .contains(QStringLiteral("https://ejemplo.com/f.png")));
}

TEST_F(PasteTest, APictureAsImageDataBecomesAFileOfThePicture)
{
    setBody(QStringLiteral("<p>antes</p>"));
    auto* data = new QMimeData;
    // The data carries a picture and neither markup nor text, so the src has to come from a file
    // written for it.
    data->setData(QStringLiteral("image/png"), kPng);
    paste(data);
    const QStringList pictures = sources();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures[0].startsWith(QStringLiteral("file:///"))) << pictures[0].toStdString();
    EXPECT_TRUE(pictures[0].endsWith(QStringLiteral(".png")));
    // Equal bytes mean that the picture was stored as it came, without being decoded and encoded
    // again.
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
    // Closing writes out what is still buffered; the content has to be on disk before the drop,
    // because it decides what the file is.
    picture.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    drop(data);
    // Compared in fully encoded form, the way the document writes the address.
    EXPECT_EQ(sources(), QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
}

TEST_F(PasteTest, DroppedMarkupIsCleanedLikePastedMarkup)
{
    setBody(QStringLiteral("<p>antes</p>"));
    QMimeData data;
    data.setHtml(QStringLiteral("<p>Hola</p><iframe src=\"file:///etc/passwd\"></iframe><img src=\"file:///etc/passwd\">"));
    drop(data);
    EXPECT_FALSE(body().contains(QStringLiteral("file:"), Qt::CaseInsensitive)) << body().toStdString();
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('iframe').length")), QVariant(0));
    EXPECT_TRUE(body().contains(QStringLiteral("Hola")));
}

TEST_F(PasteTest, PicturesCopiedFromTheDocumentPasteBackWithTheirFiles)
{
    // The picture is never created on disk; the test follows its address alone.
    const QString own = QUrl::fromLocalFile(dir.filePath(QStringLiteral("mia.png"))).toString(QUrl::FullyEncoded);
    setBody(QStringLiteral("<p>uno <img src=\"%1\"> dos</p>").arg(own));
    select(QStringLiteral("p"));
    exec(QStringLiteral("Cut"), false);
    // The picture must be gone before pasting, so its presence in the document cannot be what lets
    // the local address through.
    ASSERT_EQ(sources(), QStringList());
    // What the engine put on the clipboard, pasted back after the picture left the document.
    auto* data = new QMimeData;
    // The markup is copied into a new object because setting the clipboard replaces what it holds.
    // Only the markup goes along, without the other formats.
    data->setHtml(QGuiApplication::clipboard()->mimeData()->html());
    // If the cut markup lacked the address, the paste below would prove nothing about keeping it.
    ASSERT_TRUE(data->html().contains(own)) << data->html().toStdString();
    paste(data);
    EXPECT_EQ(sources(), QStringList{own});
}

TEST_F(PasteTest, PlainTextIsInsertedAsText)
{
    setBody(QStringLiteral("<p>antes</p>"));
    auto* data = new QMimeData;
    // Text that looks like markup: it has to show up as characters, so no picture may appear.
    data->setText(QStringLiteral("<img src=\"file:///etc/passwd\"> sin formato"));
    paste(data);
    EXPECT_EQ(sources(), QStringList());
    EXPECT_TRUE(eval(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("sin formato")));
}

} // namespace

namespace {

// Takes the key's way instead of the edit command, so it sets the clipboard itself and does not
// use paste().
TEST_F(PasteTest, CtrlVInTheBodyIsCleanedToo)
{
    setBody(QStringLiteral("<p>antes</p>"));
    browser->activateWindow();
    QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(5, 5));
    // The key press needs a focused page, and the focus given by the click reaches it with a
    // delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.hasFocus()")).toBool(); }, 5000));
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p>Hola</p><iframe src=\"file:///etc/passwd\"></iframe><img src=\"file:///etc/passwd\">"));
    QGuiApplication::clipboard()->setMimeData(data);
    QSignalSpy inserted(browser.get(), &WebBrowser::contentInserted);
    QTest::keyClick(input(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    EXPECT_TRUE(body().contains(QStringLiteral("Hola")));
    EXPECT_FALSE(body().contains(QStringLiteral("file:"), Qt::CaseInsensitive)) << body().toStdString();
    EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('iframe').length")), QVariant(0));
}

} // namespace
