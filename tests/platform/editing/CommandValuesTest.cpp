// What the document answers and accepts beyond the engine's own rules: faces and sizes of a
// mixed selection, face names without quotes, colours as values, pictures from local paths.
#include "tests/platform/editing/EditingFixture.h"
#include "tests/platform/editing/QtPrinters.h"

#include <QImage>
#include <QTemporaryDir>

using namespace velmora;

namespace {

using CommandValuesTest = EditingFixture;

// An invalid QVariant is the answer for a mixed selection. Plain text gives Times New Roman and 3,
// the values of the unstyled page. Each case selects another range in the same paragraph and asks
// for both values at once.
TEST_F(CommandValuesTest, AMixedSelectionHasNoFaceOrSizeButAUniformOneHas)
{
    // The scripts count on this order of font elements: index 0 is dos (Arial), 1 is cinco (size
    // 5), 2 is seis (Arial). The blanks between them are text nodes of the paragraph, in its own
    // face and size, and nextSibling steps onto them.
    setBody(QStringLiteral("<p id='p'>uno <font face='Arial'>dos</font> <span style=\"font-family: 'Courier New', monospace\">tres</span>"
                           " <font size='5'>cinco</font> <font face='Arial'>seis</font></p>"));
    const struct {
        const char* what;
        const char* script; // selects
        QVariant face;
        QVariant size;
    } cases[] = {
        {"all", "r.selectNodeContents(p)", QVariant(), QVariant()},
        {"plain", "r.setStart(p.firstChild, 0); r.setEnd(p.firstChild, 3)", QStringLiteral("Times New Roman"), 3},
        {"one face", "r.selectNodeContents(p.querySelector('font'))", QStringLiteral("Arial"), 3},
        {"quoted list", "r.selectNodeContents(p.querySelector('span'))", QStringLiteral("Courier New"), 3},
        {"a blank after it", "var f = p.querySelector('font'); r.setStart(f.firstChild, 0); r.setEnd(f.nextSibling, 1)",
         QStringLiteral("Arial"), 3},
        {"two faces", "r.setStart(p.firstChild, 0); r.setEnd(p.querySelector('font').firstChild, 2)", QVariant(), 3},
        // Only Arial text is selected, so the engine's answer for the start (a blank) stands.
        {"one face after others", "var f = p.querySelectorAll('font'); r.setStart(f[1].nextSibling, 0); r.setEnd(f[2].firstChild, 4)",
         QStringLiteral("Times New Roman"), 3},
        {"from a size into plain text", "var f = p.querySelectorAll('font')[1]; r.setStart(f.firstChild, 2); r.setEnd(f.nextSibling.nextSibling.firstChild, 1)",
         QVariant(), QVariant()},
        {"two sizes", "r.setStart(p.querySelector('span').firstChild, 1); r.setEnd(p.querySelectorAll('font')[1].firstChild, 2)",
         QVariant(), QVariant()},
        {"caret", "r.setStart(p.querySelectorAll('font')[1].firstChild, 2); r.collapse(true)", QStringLiteral("Times New Roman"), 5},
    };
    using Q = HtmlDocument::CommandQuery;
    using K = HtmlDocument::QueryKind;
    for (const auto& c : cases) {
        // The case's script only moves r; the wrapper then makes it the sole selection. Example:
        // from cinco into the first letter of seis, Times New Roman at 5 meets Arial at 3, so both
        // answers are mixed.
        eval(QStringLiteral("(function(){var p=document.getElementById('p'); var r=document.createRange(); %1;"
                            "getSelection().removeAllRanges(); getSelection().addRange(r); return true;})()")
                 .arg(QLatin1String(c.script)));
        // The list answers in the order of the queries, face first. The command names are cased
        // differently, and both spellings must be understood.
        const auto answers = awaitAnswer<QVariantList>(
            [&](auto done) { doc()->queryCommands({Q{K::Value, QStringLiteral("FontName")}, Q{K::Value, QStringLiteral("fontsize")}}, done); });
        ASSERT_TRUE(answers.has_value()) << c.what;
        EXPECT_EQ(answers->value(0), c.face) << c.what;
        EXPECT_EQ(answers->value(1), c.size) << c.what;
    }
}

// Faces and sizes that elements take from their tags, their style or the document's style
// sheets count as much as the ones written on them; plain tags take their parent's.
TEST_F(CommandValuesTest, FacesAndSizesFromTagsAndStyleSheetsMixTooPlainTagsInherit)
{
    // Again an invalid QVariant means mixed. The h3 changes only the size, code both face and
    // size; a sheet's rule has to count even inside @media.
    const struct {
        const char* what;
        const char* sheet;
        const char* markup;
        QVariant face;
        QVariant size;
    } cases[] = {
        {"plain tags", "", "uno <b>dos</b> <i>tres</i> <a href='x'>cuatro</a> <span>cinco</span>",
         QStringLiteral("Times New Roman"), 3},
        {"a heading", "", "uno <h3>dos</h3>", QStringLiteral("Times New Roman"), QVariant()},
        {"code", "", "uno <code>dos</code>", QVariant(), QVariant()},
        {"a face in a sheet", "b { font-family: 'Courier New' }", "uno <b>dos</b>", QVariant(), 3},
        {"a size in a sheet", "@media screen { i { font-size: 20px } }", "uno <i>dos</i>",
         QStringLiteral("Times New Roman"), QVariant()},
        {"a face alone", "", "uno <font face='Arial'>dos <b>tres</b></font>", QVariant(), 3},
        {"a face, then a size", "", "uno <font face='Arial'>dos</font> <font face='Arial' size='5'>tres</font>",
         QVariant(), QVariant()},
        {"a style attribute", "", "uno <b style='font-size: 20px'>dos</b>", QStringLiteral("Times New Roman"), QVariant()},
    };
    using Q = HtmlDocument::CommandQuery;
    using K = HtmlDocument::QueryKind;
    for (const auto& c : cases) {
        // The style element is made in the first round and found by its id later, so each round
        // replaces the previous rules instead of adding to them. The markup lands in a fresh #p,
        // which is selected whole.
        eval(QStringLiteral("(function(){var s = document.getElementById('sheet') || document.createElement('style');"
                            "s.id = 'sheet'; s.textContent = %1; document.head.appendChild(s);"
                            "document.body.innerHTML = \"<div id='p'>\" + %2 + '</div>';"
                            "var r = document.createRange(); r.selectNodeContents(document.getElementById('p'));"
                            "getSelection().removeAllRanges(); getSelection().addRange(r); return true;})()")
                 .arg(jsonString(QString::fromLatin1(c.sheet)), jsonString(QString::fromLatin1(c.markup))));
        const auto answers = awaitAnswer<QVariantList>(
            [&](auto done) { doc()->queryCommands({Q{K::Value, QStringLiteral("FontName")}, Q{K::Value, QStringLiteral("fontsize")}}, done); });
        ASSERT_TRUE(answers.has_value()) << c.what;
        EXPECT_EQ(answers->value(0), c.face) << c.what;
        EXPECT_EQ(answers->value(1), c.size) << c.what;
    }
}

TEST_F(CommandValuesTest, ColourValuesHaveRedInTheLowByteNoColourIsRefusedAndBlackIsApplied)
{
    setBody(QStringLiteral("<p id='p'>texto</p>"));
    select(QStringLiteral("#p"));
    const QString before = eval(QStringLiteral("document.body.innerHTML")).toString();
    EXPECT_FALSE(exec(QStringLiteral("ForeColor"), true, -1));
    // The cast keeps this as 4294967295, a different number from the -1 above although its low 32
    // bits are the same, so both forms of no colour are covered.
    EXPECT_FALSE(exec(QStringLiteral("BackColor"), true, static_cast<qlonglong>(0xFFFFFFFFu)));
    EXPECT_EQ(eval(QStringLiteral("document.body.innerHTML")).toString(), before);

    // Worked example: in 0x0080FF the low byte FF gives red 255, the middle 80 green 128 and the
    // high 00 blue 0. 0xFF8000 is the mirror case, rgb(0, 128, 255).
    const struct {
        const char* command;
        qlonglong colour; // 0x00BBGGRR
        const char* shown;
    } cases[] = {
        {"ForeColor", 0x0000FF, "rgb(255, 0, 0)"},
        {"ForeColor", 0x0080FF, "rgb(255, 128, 0)"},
        {"ForeColor", 0, "rgb(0, 0, 0)"},
        {"BackColor", 0xFF8000, "rgb(0, 128, 255)"},
    };
    // All rounds act on the same selected paragraph. Black comes right after orange, so a 0 taken
    // for no colour would leave the orange and be noticed.
    for (const auto& c : cases) {
        EXPECT_TRUE(exec(QString::fromLatin1(c.command), true, c.colour)) << c.command << " " << c.colour;
        EXPECT_EQ(value(QString::fromLatin1(c.command)), QVariant(QString::fromLatin1(c.shown))) << c.command << " " << c.colour;
    }
}

TEST_F(CommandValuesTest, APictureFromALocalPathBecomesAFileUrlAndACommandFindsACaretWhereThereWasNone)
{
    // Has to outlive the checks below: it removes the picture's file when destroyed, and the page
    // loads it from there.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cara.png"));
    QImage picture(19, 19, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(path));
    // No selection, as in a document never clicked into (on a busy machine the view may have
    // taken the focus, and with it a caret, by now).
    ASSERT_EQ(eval(QStringLiteral("getSelection().removeAllRanges(); getSelection().rangeCount")), QVariant(0));
    EXPECT_TRUE(exec(QStringLiteral("InsertImage"), false, path));
    EXPECT_EQ(eval(QStringLiteral("document.images.length")), QVariant(1));
    // Reads the attribute as written, not the src property, which the browser resolves: the path
    // itself must have been rewritten into a file URL.
    EXPECT_EQ(eval(QStringLiteral("document.images[0].getAttribute('src')")), QVariant(QUrl::fromLocalFile(path).toString()));
    // Loading goes on after the command returns. naturalWidth is 0 until the picture is available,
    // then 19 as saved above.
    EXPECT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.images[0].naturalWidth")).toInt() == 19; }, 5000));
}

TEST_F(CommandValuesTest, ABackgroundGivenAsAPlainPathIsShown)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fondo.png"));
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(QColor(0x20, 0xC0, 0x40));
    ASSERT_TRUE(tile.save(path));
    doc()->setBodyBackground(path);
    // Unlike with InsertImage, the path reads back unchanged, with no file URL in its place.
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->bodyBackground(done); }), path) << "written as given";
    // One pixel is enough: the tile has a single colour, so it does not matter where its 8 by 8
    // copies begin, and PNG keeps the colour exact.
    const auto shown = [&] {
        const QImage view = browser->grab().toImage();
        return view.pixelColor(view.width() / 2, view.height() / 2) == QColor(0x20, 0xC0, 0x40);
    };
    // Polled, since the image may be loaded and painted only after setBodyBackground has returned.
    EXPECT_TRUE(QTest::qWaitFor(shown, 5000));
}

} // namespace
