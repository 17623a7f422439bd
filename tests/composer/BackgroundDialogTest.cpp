// The page background: "Imagen" with FrmBackGround, "Color" with the colour dialog.
#include "tests/composer/FormatFixture.h"

#include "composer/FrmBackGround.h"
#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/ImageFileFilters.h"
#include "tests/platform/editing/WhenModal.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace velmora;

namespace {

// Checks the dialog from inside, while it is open. imagen() arms the action before it triggers the
// menu command, because the dialog is modal, and each action ends by closing it through a button,
// a key or reject().
class BackgroundDialogTest : public FormatFixture {
protected:
    // The document answers through a callback, which awaitAnswer waits for. "?" stands for no
    // answer at all, so a missing answer cannot pass for an empty background.
    QString background() { return awaitAnswer<QString>([&](auto done) { doc()->bodyBackground(done); }).value_or(QStringLiteral("?")); }

    // "Imagen" from the menu, with `act` done on the dialog as it opens.
    void imagen(std::function<void(FrmBackGround*)> act)
    {
        auto opened = whenModal<FrmBackGround>(std::move(act));
        form->SubMnuFondo(0)->trigger();
        // Without this check, a dialog that never opened would go unnoticed, since none of the
        // expectations inside the action would have run.
        EXPECT_TRUE(*opened);
    }
};

TEST_F(BackgroundDialogTest, HasItsCaptionControlsAndPlacesCentredOnTheWindow)
{
    // Filled in by the action and compared after the dialog has closed.
    QRect geometry;
    QPoint centre;
    imagen([&](FrmBackGround* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Imagen de fondo"));
        EXPECT_TRUE(d->isModal());
        // At 15 twips to the pixel, 7155 / 15 = 477 and 1485 / 15 = 99.
        EXPECT_EQ(d->size(), QSize(477, 99)); // 7155 x 1485 twips
        geometry = d->frameGeometry();
        centre = form->frameGeometry().center();
        const struct {
            QWidget* control;
            QRect place;
            const char* caption;
        } controls[] = {
            {d->Text1(), QRect(16, 24, 361, 25), ""},
            {d->BtnExaminar(), QRect(384, 24, 89, 25), "Examinar"},
            {d->Command3(), QRect(240, 64, 113, 25), "&Aceptar"},
            {d->Command2(), QRect(360, 64, 113, 25), "&Cancelar"},
        };
        for (const auto& c : controls) {
            EXPECT_EQ(c.control->geometry(), c.place) << c.caption;
            // The text field is not a button, so the cast gives null and its empty caption is not
            // compared.
            if (auto* button = qobject_cast<QPushButton*>(c.control)) {
                EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
            }
        }
        EXPECT_TRUE(d->Command3()->isDefault());
        EXPECT_TRUE(d->Text1()->text().isEmpty());
        d->reject();
    });
    // QRect::center() rounds to whole pixels, so each direction may be off by one;
    // manhattanLength() adds the two differences.
    EXPECT_LE((geometry.center() - centre).manhattanLength(), 2);
}

TEST_F(BackgroundDialogTest, AceptarWritesTheTextUnchangedAndAnEmptyTextRemovesThePicture)
{
    imagen([](FrmBackGround* d) {
        // The leading spaces and the one inside the name show that the path is neither trimmed nor
        // encoded on its way to the page.
        QTest::keyClicks(d->Text1(), QStringLiteral("  /tmp/fondo azul.gif"));
        QTest::keyClick(d->Text1(), Qt::Key_Return); // Enter is "&Aceptar"
    });
    EXPECT_EQ(background(), QStringLiteral("  /tmp/fondo azul.gif"));

    imagen([](FrmBackGround* d) {
        EXPECT_TRUE(d->Text1()->text().isEmpty()) << "it does not show the current picture";
        d->Command3()->click();
    });
    EXPECT_EQ(background(), QString());
    // An empty answer from bodyBackground() could also come from an empty attribute; this makes
    // sure that the attribute itself is gone.
    EXPECT_EQ(eval(QStringLiteral("document.body.hasAttribute('background')")), QVariant(false));
}

TEST_F(BackgroundDialogTest, CancelarAndEscChangeNothing)
{
    // With a picture already set, "unchanged" differs both from the text typed below and from an
    // empty background.
    doc()->setBodyBackground(QStringLiteral("/tmp/antes.gif"));
    imagen([](FrmBackGround* d) {
        d->Text1()->setText(QStringLiteral("/tmp/otro.gif"));
        d->Command2()->click();
    });
    imagen([](FrmBackGround* d) {
        d->Text1()->setText(QStringLiteral("/tmp/otro.gif"));
        QTest::keyClick(d->Text1(), Qt::Key_Escape);
    });
    EXPECT_EQ(background(), QStringLiteral("/tmp/antes.gif"));
}

TEST_F(BackgroundDialogTest, ExaminarOffersThePictureTypesInOrderAndTakesTheFile)
{
    QList<DialogRequest> seen;
    QStringList answers = {QStringLiteral("/tmp/elegido.png"), QString()};
    ScopedDialogResponder responder([&](const DialogRequest& r) {
        seen.append(r);
        DialogAnswer answer;
        // Each dialog uses up one answer, and the empty string stands for cancelling: result 0 and
        // no files. There must be as many answers as dialogs, because takeFirst() needs a list
        // that is not empty.
        const QString file = answers.takeFirst();
        answer.result = file.isEmpty() ? 0 : 1;
        if (!file.isEmpty())
            answer.files = QStringList{file};
        return answer;
    });
    QStringList shown;
    imagen([&](FrmBackGround* d) {
        d->BtnExaminar()->click();
        shown.append(d->Text1()->text());
        d->BtnExaminar()->click(); // cancelled: the text stays
        shown.append(d->Text1()->text());
        // Compared here while the dialog still exists. value(0) gives a default request when none
        // was recorded, where an index would be out of range.
        EXPECT_EQ(seen.value(0).owner, d);
        d->reject();
    });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].kind, DialogKind::OpenFile);
    EXPECT_FALSE(seen[0].multiSelect);
    // The same picture types as the picture dialog, whose test spells them out.
    QStringList pictureTypes;
    for (const velmora::FileFilter& filter : velmora::imageFileFilters())
        pictureTypes << filter.description + QLatin1Char('|') + filter.patterns;
    EXPECT_EQ(seen[0].filters, pictureTypes);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("/tmp/elegido.png"), QStringLiteral("/tmp/elegido.png")}));
}

TEST_F(BackgroundDialogTest, ColorSetsThePageColourAndABackgroundPictureDrawsAboveIt)
{
    QList<DialogRequest> seen;
    ScopedDialogResponder responder([&](const DialogRequest& r) {
        seen.append(r);
        DialogAnswer answer;
        // The request has already been added, so the size is 1 for the first dialog, which is
        // accepted, and 2 for the second, which is cancelled.
        answer.result = seen.size() == 1 ? 1 : 0;
        // Red is in the lowest byte: FF red, 80 green and 00 blue, which the page reports as
        // "#FF8000". The cancelled answer carries a colour too.
        answer.color = 0x0080FF;
        return answer;
    });
    form->SubMnuFondo(1)->trigger();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].kind, DialogKind::Color);
    EXPECT_EQ(seen[0].owner, form.get());
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->bgColor(done); }), QStringLiteral("#FF8000"));
    form->SubMnuFondo(1)->trigger(); // cancelled
    EXPECT_EQ(awaitAnswer<QString>([&](auto done) { doc()->bgColor(done); }), QStringLiteral("#FF8000"));

    // A picture transparent but for its left half: the colour shows through the right half.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("medio.png"));
    QImage tile(20, 20, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            tile.setPixelColor(x, y, QColor(0x10, 0x40, 0xC0));
    ASSERT_TRUE(tile.save(path));
    imagen([&](FrmBackGround* d) {
        d->Text1()->setText(path);
        d->Command3()->click();
    });
    // Empties the body so that no content covers the points sampled below.
    setBody(QString());
    // Takes a new picture of the view at each call, so polling sees the page as it is painted.
    const auto colourAt = [&](int x, int y) {
        const QImage shot = form->WebBrowser1()->grab().toImage();
        return shot.pixelColor(x, y);
    };
    // Tiles of 20 pixels from the page's corner: the picture's half, then the clear half.
    const int x = 40;
    // 40 is a multiple of 20, so a tile starts there: 45 is in its painted half (0 to 9) and 55 in
    // its clear half (10 to 19). The page loads and paints in its own time, so the picture is
    // waited for; once it is there, the colour can be read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return colourAt(x + 5, 45) == QColor(0x10, 0x40, 0xC0); }, 5000))
        << "the picture";
    EXPECT_EQ(colourAt(x + 15, 45), QColor(0xFF, 0x80, 0x00)) << "the colour beneath it";
    form->WebBrowser1()->grab().save(buildDir() + QStringLiteral("/velmora-background.png"));
}

} // namespace
