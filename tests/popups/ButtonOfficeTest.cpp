/*
 * Checks a button control that draws itself into an image: how it stores and reads its properties,
 * how it looks in each style and state, and which events the mouse raises. The fixture fixes DPI
 * and palette, shows the button in a host window and moves the pointer off it, because the look
 * depends on where the pointer is. Tests then steer the pointer and compare drawnState(), pixels
 * of the image or the recorded events. Drawn state 0 is idle, 1 is hot and 2 is pressed. Property
 * tests pass through a PropertyBag, in part by way of its text form.
 */
#include "popups/ButtonOffice.h"

#include "drawing/cMemDC.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/PropertyBag.h"
#include "platform/gdi/Objects.h"
#include "platform/core/Twips.h"
#include "tests/popups/PopupTestSupport.h"
#include "tests/support/Scopes.h"

#include <QCursor>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// A ColorValue has red in its low byte and blue in its high one, so this is #000080.
constexpr ColorValue kNavy = 0x800000;
// The button's face when no BackColor was saved: #ECE9D8.
constexpr ColorValue kFace = 0xD8E9EC;

class ButtonOfficeTest : public ::testing::Test {
protected:
    ButtonOfficeTest()
    {
        // The DPI is set before the button is made, so that the pixel positions expected below do
        // not depend on the screen.
        setLogicalDpiForTests(96);
        host.setGeometry(60, 60, 300, 100);
        button = new ButtonOffice(&host);
        button->setGeometry(10, 10, 57, 25);
        host.show();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        away();
        connect();
    }
    ~ButtonOfficeTest() override { setLogicalDpiForTests(0); }

    void connect()
    {
        QObject::connect(button, &ButtonOffice::Click, [this] { events.append(QStringLiteral("Click")); });
        // The entry records the first argument, which is 1 for the left button and 2 for the
        // right.
        QObject::connect(button, &ButtonOffice::MouseUp, [this](int16_t& b, int16_t&, float&, float&) {
            events.append(QStringLiteral("MouseUp %1").arg(b));
        });
    }
    ColorValue at(int x, int y) const { return colorAt(button->image(), x, y); }
    QPoint inside() const { return button->mapTo(&host, QPoint(30, 12)); }
    QPoint outside() const { return QPoint(250, 80); }
    void moveTo(QPoint p)
    {
        // The real pointer and the event name the same spot, so code that asks QCursor and code
        // that goes by the event agree.
        QCursor::setPos(host.mapToGlobal(p));
        QTest::mouseMove(host.windowHandle(), p);
    }
    // Moves the pointer off the button and waits until the button has seen it go.
    void away()
    {
        moveTo(outside());
        // Waits with the event loop running, for up to 5 seconds, since the button need not go
        // idle within the move itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->drawnState() == 0; }, 5000)) << "still drawn hot";
    }
    // The first column, from `from` on, that holds a pixel of the caption's black ink.
    int firstInkColumn(int from) const
    {
        const QImage& image = button->image();
        for (int x = from; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // The face comes to a grey of 231 and the yellow test picture to 215, so neither
                // counts as ink. The navy outline of a hot button in style 1 would, at 20, so
                // search an idle button.
                if (qGray(image.pixel(x, y)) < 80)
                    return x;
            }
        }
        return -1;
    }

    // Declared first, so the palette is in force before the host is built and until after it is
    // destroyed.
    const PaletteScope m_palette{classicPalette()};
    QWidget host;
    // Owned by the host, which deletes it as its child.
    ButtonOffice* button = nullptr;
    QStringList events;
};

TEST_F(ButtonOfficeTest, StoresOnlyWhatDiffersFromTheDefaultsInItsOwnOrder)
{
    EXPECT_EQ(button->Caption(), QStringLiteral("Boton1"));
    PropertyBag fresh;
    button->WriteProperties(fresh);
    // "Boton1" is where a new button starts, not the stored default (empty): it is kept.
    EXPECT_EQ(fresh.Contents(), QByteArray("Caption = str \"Boton1\"\n"));

    ButtonOffice read;
    // Reading an empty bag does not leave the starting values alone: the caption goes from
    // "Boton1" to the stored default.
    read.ReadProperties(PropertyBag());
    EXPECT_EQ(read.BackColor(), kFace) << "a button without a saved BackColor";
    EXPECT_EQ(read.LookStyle(), 0);
    EXPECT_TRUE(read.Enabled());
    EXPECT_EQ(read.Caption(), QString());
    EXPECT_EQ(read.Picture(), nullptr);
    PropertyBag none;
    read.WriteProperties(none);
    EXPECT_EQ(none.Contents(), QByteArray()) << "every value its default";

    // Written in an order that is not the stored one; stored as Style, Enabled, Caption,
    // Picture, BackColor.
    QImage picture(16, 16, QImage::Format_RGB32);
    // Each pixel gets its own colour, so swapped rows, columns or channels would show in the
    // comparison at the end.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, qRgb(x * 16, y * 16, 0x5A));
    }
    button->setBackColor(0xF8E4D8);
    button->setPicture(PictureObject::fromImage(picture));
    button->setCaption(QStringLiteral("Para:"));
    button->setEnabledProperty(false);
    button->setLookStyle(1);
    PropertyBag bag;
    button->WriteProperties(bag);
    EXPECT_EQ(bag.names(), (QStringList{"Style", "Enabled", "Caption", "Picture", "BackColor"}));
    const QByteArray text = bag.Contents();
    EXPECT_TRUE(text.startsWith("Style = int 1\nEnabled = int 0\nCaption = str \"Para:\"\nPicture = picture\n")) << text.data();
    // 16311512 is 0xF8E4D8 in decimal: 248 * 65536 + 228 * 256 + 216.
    EXPECT_TRUE(text.endsWith("\nBackColor = int 16311512\n")) << text.data();

    // Back through the text form, as from the file.
    PropertyBag stored;
    stored.setContents(text);
    read.ReadProperties(stored);
    EXPECT_EQ(read.LookStyle(), 1);
    EXPECT_FALSE(read.Enabled());
    EXPECT_EQ(read.Caption(), QStringLiteral("Para:"));
    EXPECT_EQ(read.BackColor(), 0xF8E4D8u);
    ASSERT_NE(read.Picture(), nullptr);
    EXPECT_EQ(read.Picture()->type(), PictureObject::Bitmap);
    // width() is in hundredths of a millimetre. At 96 DPI, 16 pixels are about 423 of them, and
    // these must convert back to 16.
    EXPECT_EQ(himetricToPixels(read.Picture()->width()), 16);
    const QImage back = gdi::imageFromBitmap(gdi::HBITMAP(read.Picture()->handle())).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back, picture) << "the picture's pixels come back";
}

TEST_F(ButtonOfficeTest, AnIconPictureComesBackAnIconWithItsTransparency)
{
    cMemDC surface;
    surface.Init(16, 16);
    surface.Cls(0xFF00FF);
    // The right and bottom edges are exclusive: the red square covers 4 to 11, so (12, 12) already
    // belongs to the mask colour and must come out transparent.
    surface.FillRect(4, 4, 12, 12, 0x0000FF);
    button->setPicture(surface.ExtractIcon(0xFF00FF));
    PropertyBag written;
    button->WriteProperties(written);
    PropertyBag stored;
    stored.setContents(written.Contents());
    ButtonOffice read;
    read.ReadProperties(stored);
    ASSERT_NE(read.Picture(), nullptr);
    EXPECT_EQ(read.Picture()->type(), PictureObject::Icon);
    // Drawn over green: red inside, green where the mask colour was.
    cMemDC over;
    over.Init(16, 16);
    over.Cls(0x00FF00);
    over.PaintPicture(read.Picture().get());
    EXPECT_EQ(over.GetPixel(8, 8), 0x0000FFu);
    EXPECT_EQ(over.GetPixel(1, 1), 0x00FF00u);
    EXPECT_EQ(over.GetPixel(12, 12), 0x00FF00u);
}

TEST_F(ButtonOfficeTest, UnreadableStoredValuesGiveTheDefaults)
{
    PropertyBag stored;
    // The entries fail in different ways, such as a value of the wrong type, a number that is
    // none, or unreadable picture data. Each property has to fall back by itself, without an error
    // stopping the others.
    stored.setContents("Style = str \"1\"\nEnabled = int x\nCaption = int 5\nPicture = picture\n    !!!!\n"
                       "BackColor = num\n");
    ButtonOffice read;
    read.ReadProperties(stored);
    EXPECT_EQ(read.LookStyle(), 0);
    EXPECT_TRUE(read.Enabled());
    EXPECT_EQ(read.Caption(), QString());
    EXPECT_EQ(read.Picture(), nullptr);
    EXPECT_EQ(read.BackColor(), kFace);
}

TEST_F(ButtonOfficeTest, EveryWriterReportsItsPropertyChanged)
{
    QStringList changed;
    QObject::connect(button, &ButtonOffice::propertyChanged, [&changed](const QString& name) { changed.append(name); });
    button->setLookStyle(1);
    button->setEnabledProperty(false);
    button->setCaption(QStringLiteral("CC:"));
    // The button has no picture at this point, so the report comes even when the value stays the
    // same.
    button->setPicture(nullptr);
    button->setBackColor(0x123456);
    EXPECT_EQ(changed, (QStringList{"Style", "Enabled", "Caption", "Picture", "BackColor"}));

    changed.clear();
    PropertyBag stored;
    stored.setContents("Caption = str \"CCO:\"\n");
    button->ReadProperties(stored);
    EXPECT_EQ(changed, QStringList()) << "reading the stored values changes nothing to save";
}

TEST_F(ButtonOfficeTest, EachStyleAndStateHasItsLook)
{
    // 25 rows: the gradient steps by round((first - second) / 24) per component.
    const struct {
        int style;
        int state;
        ColorValue outline;
        ColorValue row1;   // just inside the outline
        // Row 1 is one step from the top colour and row 23 is 23 steps. In the first case green
        // falls by round(40 / 24) = 2 a row, so row 23 has 0xFB - 46 = 0xCD, written as 0xCB + 2.
        // Style 0 is filled evenly, so both rows match.
        ColorValue row23;  // the last row inside it
    } cases[] = {
        // Whole steps overshoot: the hidden bottom row would be green 0xCB, not 0xD3.
        {1, 1, kNavy, rgbValue(0xFF, 0xFB - 2, 0xD6 - 3), rgbValue(0xFF, 0xCB + 2, 0xD6 - 69)},
        {1, 2, kNavy, rgbValue(0xFE, 0x8C + 3, 0x4A + 3), rgbValue(0xFE, 0x8C + 69, 0x4A + 69)},
        {0, 1, 0xC56A31, 0xEED2C1, 0xEED2C1},
        {0, 2, 0x6F4B4B, 0xE2B598, 0xE2B598},
    };
    // Without a caption no ink can cover the pixels read at x 20.
    button->setCaption(QString());
    for (const auto& c : cases) {
        button->setLookStyle(c.style);
        moveTo(inside());
        if (c.state == 2)
            QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, inside());
        EXPECT_EQ(button->drawnState(), c.state) << c.style << "/" << c.state;
        // (0, 0) and (56, 24) are opposite corners of the 57 x 25 button, so the outline is
        // checked on all four sides.
        EXPECT_EQ(at(0, 0), c.outline) << c.style << "/" << c.state;
        EXPECT_EQ(at(56, 24), c.outline) << c.style << "/" << c.state;
        EXPECT_EQ(at(20, 1), c.row1) << c.style << "/" << c.state;
        EXPECT_EQ(at(20, 23), c.row23) << c.style << "/" << c.state;
        if (c.state == 2)
            QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, inside());
        // Back to idle before the next case, so that its style is again entered from state 0.
        away();
        EXPECT_EQ(button->drawnState(), 0) << "idle once the pointer has gone";
        EXPECT_EQ(at(0, 0), kFace);
        EXPECT_EQ(at(20, 12), kFace);
    }
}

TEST_F(ButtonOfficeTest, ReleaseOverTheButtonClicksAndDraggingOffDoesNot)
{
    moveTo(inside());
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, inside());
    EXPECT_EQ(button->drawnState(), 2);
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, inside());
    EXPECT_EQ(button->drawnState(), 1);
    EXPECT_EQ(events, (QStringList{"MouseUp 1", "Click"}));

    events.clear();
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, inside());
    QCursor::setPos(host.mapToGlobal(outside()));
    QTest::mouseMove(host.windowHandle(), outside());
    EXPECT_EQ(button->drawnState(), 1) << "pops out while dragged off";
    // Qt keeps sending mouse events to the widget that was pressed until the release, so MouseUp
    // is raised even out here, but no Click follows.
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, outside());
    EXPECT_EQ(button->drawnState(), 0);
    EXPECT_EQ(events, QStringList{"MouseUp 1"});
}

TEST_F(ButtonOfficeTest, RightReleaseRaisesMouseUpOnly)
{
    moveTo(inside());
    QTest::mousePress(host.windowHandle(), Qt::RightButton, {}, inside());
    QTest::mouseRelease(host.windowHandle(), Qt::RightButton, {}, inside());
    // The pointer has not left the button, so it is hot again and not idle.
    EXPECT_EQ(button->drawnState(), 1);
    EXPECT_EQ(events, QStringList{"MouseUp 2"});
}

TEST_F(ButtonOfficeTest, ClicksEvenWhenNotEnabled)
{
    // This property must not disable the QWidget itself, because Qt withholds mouse events from a
    // disabled widget and no Click could follow.
    button->setEnabledProperty(false);
    moveTo(inside());
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, inside());
    EXPECT_TRUE(events.contains(QStringLiteral("Click")));
}

TEST_F(ButtonOfficeTest, PictureStandsLeftOfTheCaptionAndRisesWhenHot)
{
    button->setLookStyle(1);
    // The position without a picture is measured and not assumed, as the first letter's ink may
    // start a pixel after x 10.
    const int plain = firstInkColumn(0);
    EXPECT_GE(plain, 10) << "the caption starts at x 10";
    EXPECT_LE(plain, 11);

    QImage yellow(16, 16, QImage::Format_RGB32);
    yellow.fill(QColor(255, 255, 0));
    button->setPicture(PictureObject::fromImage(yellow));
    // The search starts just past the picture, whose 16 columns run from x 6 to x 21.
    EXPECT_EQ(firstInkColumn(22), plain + 16) << "a 16-pixel picture moves it to x 26";
    // d = 12, so the picture's top is 12 - 8 = 4.
    EXPECT_EQ(at(6, 4), 0x00FFFFu);
    EXPECT_EQ(at(5, 4), kFace);

    moveTo(inside());
    // The picture's corner moves from (6, 4) to (4, 2), so it now ends at (19, 17). That uncovers
    // (21, 19), its last pixel when idle, where the shadow is read next.
    EXPECT_EQ(at(4, 2), 0x00FFFFu) << "raised by 2 pixels";
    // Highlight #316AC5 over button shadow #808080 at 10: (10 * 0x31 + 245 * 0x80) / 255 = 124.9
    // -> 0x7D, (10 * 0x6A + 245 * 0x80) / 255 = 127.1 -> 0x7F, (10 * 0xC5 + 245 * 0x80) / 255 = 130.7 -> 0x83.
    EXPECT_EQ(at(21, 19), 0x837F7Du) << "its shadow where it was";
}

} // namespace
