/*
 * Checks how text is measured, laid out, clipped and coloured through the GDI calls. Most tests
 * select a crisp font through the fixture, draw on a small canvas, and compare either the bounds
 * of the ink or the number of pixels of each colour. Expected sizes are computed from the font's
 * own metrics and extents, not written as fixed numbers. The last test uses antialiased fonts
 * instead and compares each pixel with what QPainter draws for the same text.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "platform/gdi/LogicalFont.h"
#include "tests/support/Prerequisites.h"

#include <QPainter>

namespace velmora::gdi {
namespace {

// Text drawn crisp, in a face that every test machine has, at 96 pixels per inch.
class TextTest : public GdiTest {
protected:
    // missingFont gives an empty text when the face is there and otherwise the reason for
    // skipping. The tests need these exact faces, since another one would change widths and
    // heights. After a skip TearDown still runs, with no fonts to delete.
    void SetUp() override
    {
        for (const std::string& missing : {missingFont(QStringLiteral("DejaVu Sans"), "fonts-dejavu-core"),
                                           missingFont(QStringLiteral("Liberation Serif"), "fonts-liberation2")}) {
            if (!missing.empty())
                GTEST_SKIP() << missing;
        }
        setLogicalDpiForTests(96);
    }
    void TearDown() override
    {
        // The canvases are gone by now, and with them the fonts' selection.
        for (HFONT font : m_fonts)
            EXPECT_TRUE(DeleteObject(font));
        setLogicalDpiForTests(0);
        GdiTest::TearDown();
    }

    // Creates a font and selects it into the context. The fixture owns it and deletes it in
    // TearDown, since it stays selected as long as the canvas lives. Without antialiasing a pixel
    // is either fully the text colour or untouched, which is what lets the tests count exact
    // colours.
    void useFont(HDC dc, int height, LONG weight = FW_NORMAL)
    {
        LOGFONTA font;
        setLogFontFaceName(font, QStringLiteral("DejaVu Sans"));
        font.lfHeight = height;
        font.lfWeight = weight;
        font.lfQuality = NONANTIALIASED_QUALITY;
        m_fonts.push_back(CreateFontIndirectA(font));
        SelectObject(dc, m_fonts.back());
    }

    // The width of the text as it stands: an ampersand counts as a character here, unlike in
    // DrawTextA with prefix processing.
    static int width(HDC dc, const QString& text)
    {
        SIZE size;
        GetTextExtentPoint32A(dc, text, size);
        return size.cx;
    }

private:
    std::vector<HFONT> m_fonts;
};

// The smallest rectangle holding every pixel that is not `background`.
QRect ink(const Canvas& canvas, COLORREF background)
{
    const QImage image = canvas.image();
    // Starts out null, and uniting a null rectangle with a pixel gives that pixel. A canvas
    // without ink therefore returns an empty rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (fromQColor(image.pixelColor(x, y)) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST_F(TextTest, ANegativeHeightIsTheCharacterHeightInPixels)
{
    Canvas canvas(10, 10);
    useFont(canvas.dc(), -12, FW_BOLD);
    TEXTMETRICA metrics;
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), metrics));
    // The cell height includes the internal leading above the characters; taking it off leaves the
    // 12 pixels asked for with -12.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 12);
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    EXPECT_EQ(metrics.tmDigitizedAspectY, 96);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    EXPECT_EQ(GetTextFaceA(canvas.dc()), QStringLiteral("DejaVu Sans"));
}

TEST_F(TextTest, ExtentsAddUpCharacterAdvances)
{
    Canvas canvas(10, 10);
    useFont(canvas.dc(), -12);
    SIZE one, two, none;
    GetTextExtentPoint32A(canvas.dc(), QStringLiteral("W"), one);
    GetTextExtentPoint32A(canvas.dc(), QStringLiteral("WW"), two);
    GetTextExtentPoint32A(canvas.dc(), QString(), none);
    EXPECT_GT(one.cx, 0);
    // Advances are whole pixels and simply add up, so a text can be measured piece by piece.
    EXPECT_EQ(two.cx, 2 * one.cx);
    EXPECT_EQ(none.cx, 0);
    TEXTMETRICA metrics;
    GetTextMetricsA(canvas.dc(), metrics);
    // The height of an extent is that of the line and does not depend on which letters are in it.
    EXPECT_EQ(one.cy, metrics.tmHeight);
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing)
{
    Canvas canvas(100, 40, 0xFFFFFF);
    useFont(canvas.dc(), -12);
    TEXTMETRICA metrics;
    GetTextMetricsA(canvas.dc(), metrics);
    struct Case {
        const char* name;
        QString text;
        UINT format;
        // The text whose plain width the result must have: what remains after prefix processing
        // or, with several lines, the widest line.
        QString measured;
        int lines;
    };
    const Case cases[] = {
        {"prefix left out", QStringLiteral("&Abc"), DT_SINGLELINE, QStringLiteral("Abc"), 1},
        {"doubled prefix shows one", QStringLiteral("a&&b"), DT_SINGLELINE, QStringLiteral("a&b"), 1},
        {"no prefix processing", QStringLiteral("&Abc"), DT_SINGLELINE | DT_NOPREFIX, QStringLiteral("&Abc"), 1},
        {"line feeds break lines", QStringLiteral("Abc\r\nA"), 0, QStringLiteral("Abc"), 2},
        {"single line keeps them", QStringLiteral("Ab\nc"), DT_SINGLELINE, QStringLiteral("Ab\nc"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deliberately far too small: measuring must move the right and bottom edges and keep left
        // and top. One line of height h gives a bottom of 3 + h.
        RECT rect{5, 3, 6, 4};
        const int height = DrawTextA(canvas.dc(), c.text, rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * metrics.tmHeight);
        EXPECT_EQ(rect.left, 5);
        EXPECT_EQ(rect.top, 3);
        EXPECT_EQ(rect.right, 5 + width(canvas.dc(), c.measured));
        EXPECT_EQ(rect.bottom, 3 + c.lines * metrics.tmHeight);
    }
    // None of the measuring calls above may have painted a pixel.
    EXPECT_EQ(canvas.count(0xFFFFFF), 100 * 40);
}

TEST_F(TextTest, WordBreakFillsTheWidthWithWholeWords)
{
    Canvas canvas(10, 10);
    useFont(canvas.dc(), -12);
    TEXTMETRICA metrics;
    GetTextMetricsA(canvas.dc(), metrics);
    // Exactly wide enough for two words, so the third goes to a second line. The space at the
    // break does not count, and the measured right edge stays at this width.
    const int fits = width(canvas.dc(), QStringLiteral("aaa bbb"));
    RECT rect{0, 0, fits, 0};
    EXPECT_EQ(DrawTextA(canvas.dc(), QStringLiteral("aaa bbb ccc"), rect, DT_WORDBREAK | DT_CALCRECT), 2 * metrics.tmHeight);
    EXPECT_EQ(rect.right, fits);
    // A word wider than the rectangle gets a line of its own and widens the measure.
    RECT narrow{0, 0, 1, 0};
    // The first line holds "aaa" and the second "bbbb"; the wider of the two decides the right
    // edge, although the rectangle was 1 wide.
    EXPECT_EQ(DrawTextA(canvas.dc(), QStringLiteral("aaa bbbb"), narrow, DT_WORDBREAK | DT_CALCRECT), 2 * metrics.tmHeight);
    EXPECT_EQ(narrow.right, width(canvas.dc(), QStringLiteral("bbbb")));
}

TEST_F(TextTest, AlignmentMovesTheTextByWholePixels)
{
    const QString text = QStringLiteral("Hg");
    QRect left, centre, right, middle;
    int textWidth = 0, lineHeight = 0;
    // A fresh canvas for each format, so that the ink of one does not mix with the next. Vertical
    // centring works on single lines, hence the combined flag.
    for (UINT format : {DT_LEFT, DT_CENTER, DT_RIGHT, DT_SINGLELINE | DT_VCENTER}) {
        Canvas canvas(101, 41, 0xFFFFFF);
        useFont(canvas.dc(), -12);
        textWidth = width(canvas.dc(), text);
        TEXTMETRICA metrics;
        GetTextMetricsA(canvas.dc(), metrics);
        lineHeight = metrics.tmHeight;
        RECT rect{0, 0, 101, 41};
        DrawTextA(canvas.dc(), text, rect, format);
        const QRect bounds = ink(canvas, 0xFFFFFF);
        (format == DT_LEFT ? left : format == DT_CENTER ? centre : format == DT_RIGHT ? right : middle) = bounds;
    }
    ASSERT_FALSE(left.isEmpty());
    // Differences between ink edges are compared, because the gap between the cell and the first
    // letter's ink is the same in each drawing and cancels out. A text 18 wide would move by 83 /
    // 2 = 41.5, rounded to the even 42; one 20 wide by 40.5, rounded to 40.
    EXPECT_EQ(centre.left() - left.left(), roundHalfEven((101 - textWidth) / 2.0));
    EXPECT_EQ(right.left() - left.left(), 101 - textWidth);
    EXPECT_EQ(middle.top() - left.top(), roundHalfEven((41 - lineHeight) / 2.0));
    EXPECT_EQ(centre.top(), left.top());
}

TEST_F(TextTest, APrefixUnderlinesTheNextLetter)
{
    struct Drawn {
        QRect bounds;
        QRect lowestRow; // the ink of the bottom row
    };
    // Draws on a canvas of its own and returns the bounds of the ink together with the extent of
    // its bottom row. The width of "H" goes out through the pointer, since the font is selected in
    // this canvas alone.
    auto draw = [this](const QString& text, UINT format, int* letterWidth) {
        Canvas canvas(60, 30, 0xFFFFFF);
        useFont(canvas.dc(), -14);
        *letterWidth = width(canvas.dc(), QStringLiteral("H"));
        RECT rect{2, 2, 60, 30};
        DrawTextA(canvas.dc(), text, rect, format);
        Drawn drawn{ink(canvas, 0xFFFFFF), {}};
        for (int x = 0; x < 60; ++x)
            if (canvas.at(x, drawn.bounds.bottom()) != 0xFFFFFF)
                drawn.lowestRow |= QRect(x, drawn.bounds.bottom(), 1, 1);
        return drawn;
    };
    int letter = 0;
    const Drawn plain = draw(QStringLiteral("Hx"), DT_SINGLELINE, &letter);
    const Drawn underlined = draw(QStringLiteral("&Hx"), DT_SINGLELINE, &letter);
    // Neither H nor x reaches below the baseline, so any lower ink is the underline.
    EXPECT_GT(underlined.bounds.bottom(), plain.bounds.bottom());
    // The line runs under the whole cell of the letter, and only under it.
    EXPECT_EQ(underlined.lowestRow, QRect(2, underlined.bounds.bottom(), letter, 1));
    // With prefix processing off the ampersand is an ordinary character and no line is drawn below
    // the text.
    EXPECT_EQ(draw(QStringLiteral("&Hx"), DT_SINGLELINE | DT_NOPREFIX, &letter).bounds.bottom(), plain.bounds.bottom());
}

TEST_F(TextTest, TextIsDrawnInTheTextColourOverTheBackgroundModesChoice)
{
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SCOPED_TRACE(mode);
        Canvas canvas(60, 20, 0xFFFFFF);
        useFont(canvas.dc(), -12);
        SetTextColor(canvas.dc(), 0x0000FF);
        SetBkColor(canvas.dc(), 0x00FF00);
        SetBkMode(canvas.dc(), mode);
        RECT rect{0, 0, 60, 20};
        DrawTextA(canvas.dc(), QStringLiteral("Hi"), rect, DT_SINGLELINE);
        TEXTMETRICA metrics;
        GetTextMetricsA(canvas.dc(), metrics);
        // The font is crisp, so red and green pixels can be counted without blended shades in
        // between. In transparent mode the comparison below comes down to green being 0.
        const int red = canvas.count(0x0000FF);
        const int green = canvas.count(0x00FF00);
        EXPECT_GT(red, 0);
        // Opaque: the text's cell, and only that, shows the background colour behind the letters.
        EXPECT_EQ(red + green, mode == OPAQUE ? width(canvas.dc(), QStringLiteral("Hi")) * metrics.tmHeight : red);
        // The three colours account for all 1200 pixels, so no other shade has crept in.
        EXPECT_EQ(red + green + canvas.count(0xFFFFFF), 60 * 20);
    }
}

TEST_F(TextTest, TextStaysInsideItsRectangleUnlessToldNotTo)
{
    for (UINT format : {0u, DT_NOCLIP}) {
        SCOPED_TRACE(format);
        Canvas canvas(60, 20, 0xFFFFFF);
        useFont(canvas.dc(), -14);
        // Five pixels wide, far less than the three letters need. The last column inside is 4.
        RECT rect{0, 0, 5, 20};
        DrawTextA(canvas.dc(), QStringLiteral("WWW"), rect, DT_SINGLELINE | format);
        const QRect bounds = ink(canvas, 0xFFFFFF);
        if (format == DT_NOCLIP)
            EXPECT_GT(bounds.right(), 10);
        else
            EXPECT_LE(bounds.right(), 4);
    }
}

TEST_F(TextTest, TextOnAOneBitSurfaceTakesTheNearerOfBlackAndWhite)
{
    // The colour canvas is the reference: the same text in 0x202020 shows which pixels the letters
    // cover. On the one-bit canvas that dark grey becomes black, so the two counts must agree.
    Canvas colour(40, 20, 0xFFFFFF);
    Canvas mono(CreateBitmap(40, 20, 1, 1));
    const HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
    // The bitmap is painted white first, so that the black pixels counted later are those of the
    // letters.
    FillRect(mono.dc(), RECT{0, 0, 40, 20}, white);
    for (const Canvas* canvas : {&colour, &mono}) {
        useFont(canvas->dc(), -14);
        SetTextColor(canvas->dc(), 0x202020);
        RECT rect{0, 0, 40, 20};
        DrawTextA(canvas->dc(), QStringLiteral("Hi"), rect, DT_SINGLELINE);
    }
    EXPECT_GT(mono.count(0x000000), 0);
    EXPECT_EQ(mono.count(0x000000), colour.count(0x202020));
    EXPECT_EQ(mono.count(0x000000) + mono.count(0xFFFFFF), 40 * 20);
}

TEST_F(TextTest, ExtTextOutFillsAndClipsToItsRectangle)
{
    Canvas canvas(60, 20, 0xFFFFFF);
    useFont(canvas.dc(), -14);
    // Transparent mode concerns the cell behind the letters. The opaque flag in the call still
    // fills the whole rectangle with the background colour.
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetBkColor(canvas.dc(), 0x00FF00);
    const RECT rect{0, 0, 8, 20};
    ASSERT_TRUE(ExtTextOutA(canvas.dc(), 2, 2, ETO_OPAQUE | ETO_CLIPPED, &rect, QStringLiteral("WWW")));
    const QRect bounds = ink(canvas, 0xFFFFFF);
    // The fill reaches the edges of the rectangle and the letters, which start at column 2 and are
    // wider than the rest, do not go beyond it.
    EXPECT_EQ(bounds, QRect(0, 0, 8, 20));
    EXPECT_GT(canvas.count(0x000000), 0);
}

// Antialiased text is blended from kept glyph masks; wherever it lands, clipped or not, it has
// the pixels the painter gives the same text in the same place.
TEST_F(TextTest, BlendedTextHasThePaintersPixels)
{
    struct Case {
        const char* face;
        int height;
        bool italic;
        const char* text;
        COLORREF colour;
        COLORREF background;
        QPoint at;         // logical
        QPoint origin;     // the viewport's
        bool clippedBand;  // a band across the middle is excluded from drawing
    };
    // The cases vary size, slant, accents and colours, light on dark as well as dark on light.
    // Some start at negative coordinates or with a moved viewport, so that glyphs are cut by the
    // edge of the canvas, and two have the clip split by the band.
    const Case cases[] = {
        {"Liberation Serif", -51, false, "Tama\xc3\xb1o 7", 0x000000, 0xF9FCFC, {4, 2}, {0, 0}, false},
        {"Liberation Serif", -9, false, "Tama\xc3\xb1o 1", 0xFFFFFF, 0x6A240A, {4, 2}, {0, 0}, false},
        {"DejaVu Sans", -13, true, "M\xc3\xa1s Colores...", 0xC04080, 0xFFFFFF, {3, 5}, {0, 0}, true},
        {"DejaVu Sans", -90, false, "Wgf", 0x000000, 0xFFFFFF, {1, -4}, {0, 0}, true},
        {"DejaVu Sans", -17, false, "\xc5\xb4 affine \xe1\xba\x9e", 0x102030, 0xE0F0F0, {2, 4}, {9, -3}, false},
        {"Liberation Serif", -24, true, "Justo al borde", 0x0000FF, 0xFFFFFF, {-7, 60}, {0, 0}, false},
    };
    constexpr int kWidth = 230;
    constexpr int kHeight = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // The quality is left at its default, unlike in useFont, so the letters get the partly
        // covered edges this test is about.
        LOGFONTA logFont;
        setLogFontFaceName(logFont, QString::fromLatin1(c.face));
        logFont.lfHeight = c.height;
        logFont.lfItalic = c.italic;
        // In device pixels: 90 / 2 - 3 = 42, so the band takes rows 42 to 48 over the full width.
        const QRect band(0, kHeight / 2 - 3, kWidth, 7);

        Canvas canvas(kWidth, kHeight, c.background);
        const HFONT font = CreateFontIndirectA(logFont);
        const HFONT initial = SelectObject(canvas.dc(), font);
        SetBkMode(canvas.dc(), TRANSPARENT);
        SetTextColor(canvas.dc(), c.colour);
        SetViewportOrgEx(canvas.dc(), c.origin.x(), c.origin.y());
        // The clip call takes logical coordinates, so the viewport origin is subtracted from the
        // device band. QRect's right and bottom are the last pixels inside, while GDI wants the
        // first ones outside, hence the + 1.
        if (c.clippedBand)
            ExcludeClipRect(canvas.dc(), band.left() - c.origin.x(), band.top() - c.origin.y(),
                            band.right() + 1 - c.origin.x(), band.bottom() + 1 - c.origin.y());
        ASSERT_TRUE(ExtTextOutA(canvas.dc(), c.at.x(), c.at.y(), 0, nullptr, text));
        // The font must be out of the context before it is deleted.
        SelectObject(canvas.dc(), initial);
        DeleteObject(font);

        // Built from the same description, so the painter's side uses the font and the ascent that
        // belong to it.
        const LogicalFont same(logFont);
        QImage expected(kWidth, kHeight, QImage::Format_RGB32);
        expected.fill(toQColor(c.background));
        QPainter painter(&expected);
        // Set before the translation, because a clip region is read in the painter's current
        // coordinates and the band is in device pixels.
        if (c.clippedBand)
            painter.setClipRegion(QRegion(expected.rect()).subtracted(band));
        painter.translate(c.origin);
        painter.setFont(same.font());
        painter.setPen(toQColor(c.colour));
        // ExtTextOutA was given the top of the text cell, whereas the painter wants the baseline,
        // which lies one ascent lower.
        painter.drawText(c.at + QPoint(0, same.metrics().ascent()), text);
        painter.end();

        // Brought to the format of the expected image, so that comparing the raw pixel values,
        // unused byte included, compares just colours.
        const QImage drawn = canvas.image().convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += drawn.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        // Some pixels are partly covered, so the blending itself was compared.
        EXPECT_GT(kWidth * kHeight - canvas.count(c.colour) - canvas.count(c.background), 0);
    }
}

} // namespace
} // namespace velmora::gdi
