// The composer window on the real engine: start-up, its design, layout, rows, status strip, events.
#include "composer/Form1.h"
#include "composer/StatusStrip.h"
#include "tests/composer/StartedForm1.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Toolbar.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Resources.h"
#include "platform/core/Twips.h"
#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"
#include "popups/ButtonOffice.h"
#include "popups/CoolComboBox.h"
#include "tests/platform/editing/PageScript.h"
#include "tests/platform/editing/QtPrinters.h"
#include "tests/support/TestPaths.h"
#include "tests/composer/DialogsAnsweredOk.h"

#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Checks the started composer window against fixed expectations: captions, keys, pixel positions,
// menu order and colours, then its reactions to resizing, typing, clicks and closing. The window
// comes from the StartedForm1 fixture as form. Questions to the page are answered asynchronously,
// so the helpers here wait for the answer and the tests poll until an effect shows. Layout checks
// measure against the central widget, and a resize must go through resizeAndAwaitLayout before
// positions are read.
class Form1Test : public StartedForm1 {
protected:


    // No answer from the page becomes an empty string, which fails a comparison with "on" instead
    // of stopping the test on an empty optional.
    QString designMode()
    {
        return awaitAnswer<QString>([&](auto done) { form->HTML()->designMode(done); }).value_or(QString());
    }

    QVariant eval(const QString& script)
    {
        return evalInPage(form->WebBrowser1()->page(), script);
    }

    // Looked up at each call rather than kept. Synthetic keys and clicks must go to this widget,
    // because it takes the input for the browser control.
    QWidget* input() { return form->WebBrowser1()->focusProxy(); }

    // Activates the window, clicks near the top left of the page and waits until the page itself
    // reports the focus, since keys sent earlier could be lost. A failed wait is recorded but
    // returns from this helper alone; the calling test goes on.
    void focusBody()
    {
        form->activateWindow();
        QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.hasFocus()")).toBool(); }, 5000));
    }

    // The rows are laid out in this area, which is smaller than the window by what the menu bar
    // takes.
    QWidget* inner() { return form->centralWidget(); }

    // Resizes the window and waits until its inner area has had the resize that lays it out.
    void resizeAndAwaitLayout(int width, int height)
    {
        // Notes that a resize came by and returns false, so the event still goes on to the code
        // that lays out the rows. The flag stays set once it is true, whatever events follow.
        struct ResizeSeen : QObject {
            bool seen = false;
            bool eventFilter(QObject*, QEvent* event) override
            {
                seen = seen || event->type() == QEvent::Resize;
                return false;
            }
        } resized;
        // Installed before the resize, because the event may be delivered during the call itself.
        // The new size must really change the inner area: without a change no event comes and the
        // wait fails after 5 seconds.
        inner()->installEventFilter(&resized);
        form->resize(width, height);
        EXPECT_TRUE(QTest::qWaitFor([&] { return resized.seen; }, 5000)) << "the inner area was not resized";
        // The filter object lives on the stack and ends with this function, so it is taken off
        // first.
        inner()->removeEventFilter(&resized);
    }
};

TEST_F(Form1Test, StartsOnTheBlankTemplateInDesignMode)
{
    ASSERT_NE(form->HTML(), nullptr);
    // The window and the browser must hand out the same document object, or edits through one
    // would miss the page shown by the other.
    EXPECT_EQ(form->HTML(), form->WebBrowser1()->Document());
    EXPECT_EQ(designMode(), QStringLiteral("on"));
    const QString markup = awaitAnswer<QString>([&](auto done) { form->HTML()->outerHtml(done); }).value_or(QString());
    EXPECT_TRUE(markup.contains(QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"es\">")));
    // The engine gives style text back as it was written, so this matches the template letter for
    // letter.
    EXPECT_TRUE(markup.contains(QStringLiteral("p.{margin:0PX}")));
    EXPECT_FALSE(form->WebBrowser1()->RegisterAsDropTarget());

    EXPECT_EQ(form->CoolComboBox1()->Text(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(form->CoolComboBox2()->Text(), QStringLiteral("3"));
    // Index 1 is "Normal" in the order Baja, Normal, Alta.
    EXPECT_EQ(form->priorityIndex(), 1);
    EXPECT_NE(form->settings(), nullptr);
    EXPECT_TRUE(form->SubMnuVer(0)->isChecked());
    EXPECT_FALSE(form->SubMnuVer(1)->isChecked());
    // The rows must agree with the check marks above: CC is on and shown, CCO is off and hidden.
    EXPECT_TRUE(form->PicConteiner(1)->isVisible());
    EXPECT_FALSE(form->PicConteiner(2)->isVisible());
    EXPECT_TRUE(form->SubMnuSkin(0)->isChecked());
    EXPECT_TRUE(form->SubMnuPrioridad(1)->isChecked());
    EXPECT_FALSE(form->SubMnuOpciones(1)->isChecked());
}

TEST_F(Form1Test, FormatToolbarHasItsButtonsKeysTooltipsAndPictures)
{
    // One entry per toolbar position, with nullptr for a separator. Separators stand at 4, 11, 16,
    // 21 and 23, which leaves 18 real buttons.
    const char* tips[] = {"Negrita", "Cursiva", "Subrayado", nullptr, "Color de Fuente", "Color de Fondo",
                          "Insertar Imágen", "Insertar Hipervínculo", "Insertar Línea", "Insertar Tabla", nullptr,
                          "Alinear a la Izquierda", "Centrar", "Insertar a la Derecha", "Justificar", nullptr,
                          "Aumentar Sangría", "Disminuir Sangría", "Numeración", "Viñetas", nullptr,
                          "Iconos Gestuales", nullptr};
    Toolbar* toolbar = form->Toolbar1();
    ASSERT_EQ(toolbar->buttonCount(), 23);
    int key = 0;
    // Toolbar positions count from 1 and the array from 0, hence index - 1.
    for (int index = 1; index <= 23; ++index) {
        const ToolbarButton b = toolbar->button(index);
        if (!tips[index - 1]) {
            EXPECT_EQ(b.style, BTNS_SEP) << index;
            EXPECT_TRUE(b.key.isEmpty()) << index;
            continue;
        }
        // Counts buttons but not separators, so key numbers fall behind positions: "Color de
        // Fuente" is at position 5 and has the key k4.
        ++key;
        EXPECT_EQ(b.style, BTNS_BUTTON) << index;
        EXPECT_EQ(b.key, QStringLiteral("k%1").arg(key)) << index;
        EXPECT_EQ(b.toolTip, QString::fromUtf8(tips[index - 1])) << index;
        EXPECT_EQ(b.image, form->ImageList1().indexOf(b.key)) << index;
        // Needed beside the equality above, which would also hold if both sides were the same
        // negative index.
        EXPECT_GE(b.image, 0) << index;
    }
    EXPECT_EQ(key, 18);
    EXPECT_EQ(form->ImageList1().imageSize(), QSize(16, 16));
    EXPECT_EQ(form->CoolComboBox1()->toolTip(), QStringLiteral("Fuente"));
    EXPECT_EQ(form->CoolComboBox2()->toolTip(), QStringLiteral("Tamaño de Fuente"));
    EXPECT_EQ(form->CoolComboBox1()->parentWidget(), toolbar);
    // Coordinates are relative to the toolbar, the parent of both boxes. The first ends at 456 +
    // 145 = 601 and the second starts at 608, leaving a gap of 7 pixels.
    EXPECT_EQ(form->CoolComboBox1()->geometry(), QRect(456, 4, 145, 17));
    EXPECT_EQ(form->CoolComboBox2()->geometry(), QRect(608, 4, 41, 17));
    EXPECT_LE(toolbar->buttonRect(23).right(), form->CoolComboBox1()->x()) << "the boxes follow the last separator";
}

// The trailing spaces are part of the captions and are compared too. Position 4 is the separator,
// with neither text nor key, so the image list holds 5 pictures for 6 positions.
TEST_F(Form1Test, MainToolbarHasPaddedCaptionsKeysAndPictures)
{
    const struct {
        const char* caption;
        const char* key;
    } expected[] = {{"Enviar       ", "k119"}, {"Adjuntar     ", "k120"}, {"Imprimir    ", "k121"},
                    {"", ""}, {"Configurar", "k122"}, {"Prioridad ", "k123"}};
    Toolbar* toolbar = form->Toolbar2();
    ASSERT_EQ(toolbar->buttonCount(), 6);
    for (int index = 1; index <= 6; ++index) {
        const ToolbarButton b = toolbar->button(index);
        EXPECT_EQ(b.caption, QString::fromUtf8(expected[index - 1].caption)) << index;
        EXPECT_EQ(b.key, QString::fromUtf8(expected[index - 1].key)) << index;
        EXPECT_EQ(b.style, index == 4 ? BTNS_SEP : BTNS_BUTTON) << index;
        if (index != 4) {
            EXPECT_EQ(b.image, form->ImageList2().indexOf(b.key)) << index;
            EXPECT_GE(b.image, 0) << index;
        }
    }
    EXPECT_EQ(form->ImageList2().count(), 5);
}

TEST_F(Form1Test, MenusHoldTheirItemsInOrder)
{
    // Takes the accessor as a pointer to member function, so one helper serves all the menus. It
    // joins the first n items in index order, with "-" for a separator, and one string comparison
    // then covers captions, order and separators.
    const auto captions = [](QAction* (Form1::*item)(int) const, const Form1& f, int n) {
        QStringList list;
        for (int i = 0; i < n; ++i)
            list.append((f.*item)(i)->isSeparator() ? QStringLiteral("-") : (f.*item)(i)->text());
        return list.join(QLatin1Char('|'));
    };
    // The list follows the item index, not the place in the menu: "Enviar" has index 7 and so
    // comes last here, while the next check finds it at place 3. The text after the tab is the
    // shortcut shown beside the caption.
    EXPECT_EQ(captions(&Form1::SubMnuArchivo, *form, 8),
              QStringLiteral("Nuevo\tCtrl+N|-|Configurar Impresora|Vista previa|Imprimir\tCtrl+P|-|Salir\tCtrl+Q|Enviar\tCtrl+Intro"));
    // "Enviar" stands under "Nuevo", "Abrir…" and "Guardar borrador".
    EXPECT_EQ(form->MnuArchivo()->actions().indexOf(form->SubMnuArchivo(7)), 3);
    EXPECT_EQ(captions(&Form1::SubMnuVer, *form, 2), QStringLiteral("Campo CC|Campo CCO"));
    EXPECT_EQ(captions(&Form1::SubMnuAdjuntar, *form, 5), QStringLiteral("Abrir|Adjuntar|Eliminar|-|Propiedades"));
    EXPECT_EQ(captions(&Form1::SubMnuBrowser, *form, 13),
              QStringLiteral("Cortar|Copiar|Pegar|Eliminar|-|Seleccionar Todo|-|Deshacer|Rehacer|-|Buscar|-|Propiedades"));
    EXPECT_EQ(captions(&Form1::SubMnuFondo, *form, 2), QStringLiteral("Imagen|Color"));
    EXPECT_EQ(captions(&Form1::SubMnuOpciones, *form, 2), QStringLiteral("Skin|Solicitar confirmación de lectura"));
    EXPECT_EQ(captions(&Form1::SubMnuSkin, *form, 2), QStringLiteral("Skin Azul|Skin Gris"));
    EXPECT_EQ(captions(&Form1::SubMnuPrioridad, *form, 3), QStringLiteral("Baja|Normal|Alta"));
    // Item 0 of the options opens a submenu, so its caption has to agree with that menu's title.
    EXPECT_EQ(form->SubMnuOpciones(0)->menu()->title(), QStringLiteral("Skin"));
    EXPECT_EQ(form->SubMnuFormato()->title(), QStringLiteral("Fondo"));
    // One past the last valid index gives null rather than an item.
    EXPECT_EQ(form->SubMnuArchivo(8), nullptr);

    // The pop-up menus are hidden in the bar.
    QStringList bar;
    // A hidden top-level menu is written in parentheses, so the comparison covers order and
    // visibility together.
    for (QAction* top : form->menuBar()->actions())
        bar.append(top->isVisible() ? top->text() : QLatin1Char('(') + top->text() + QLatin1Char(')'));
    EXPECT_EQ(bar.join(QLatin1Char('|')),
              QStringLiteral("&Archivo|Ver|(PopUpAdjunto)|&Edición|&Formato|&Opciones|(MnuPrioridad)"));
    EXPECT_EQ(form->PopUpAdjunto()->title(), QStringLiteral("PopUpAdjunto"));
    EXPECT_EQ(form->MnuPrioridad()->title(), QStringLiteral("MnuPrioridad"));
}

// Positions are relative to each row, so the same numbers hold for all of them. Rows 0 to 3 carry
// Para, CC, CCO and the subject, and row 4 the attachments. Field widths are left out because they
// follow the window's width.
TEST_F(Form1Test, HeaderRowsHoldTheirControlsWhereTheDesignPutsThem)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->ButtonOffice1(i)->geometry(), QRect(8, 8, 57, 25)) << i;
        EXPECT_EQ(form->ButtonOffice1(i)->parentWidget(), form->PicConteiner(i)) << i;
    }
    EXPECT_EQ(form->ButtonOffice1(0)->Caption(), QStringLiteral("Para:"));
    EXPECT_EQ(form->ButtonOffice1(1)->Caption(), QStringLiteral("CC:"));
    EXPECT_EQ(form->ButtonOffice1(2)->Caption(), QStringLiteral("CCO:"));
    QLineEdit* fields[] = {form->TxtPara(), form->TxtCC(), form->TxtCCO(), form->TxtAsunto()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fields[i]->parentWidget(), form->PicConteiner(i)) << i;
        EXPECT_EQ(fields[i]->geometry().topLeft(), QPoint(72, 8)) << i;
        EXPECT_EQ(fields[i]->height(), 25) << i;
        EXPECT_TRUE(fields[i]->text().isEmpty());
    }
    EXPECT_EQ(form->Label2()->text(), QStringLiteral("Asunto:"));
    EXPECT_EQ(form->Label2()->pos(), QPoint(16, 16));
    EXPECT_EQ(form->Label4()->text(), QStringLiteral("Adjuntos:"));
    EXPECT_EQ(form->Label4()->pos(), QPoint(16, 8));
    EXPECT_EQ(form->ListView1()->parentWidget(), form->PicConteiner(4));
    EXPECT_EQ(form->ListView1()->geometry().topLeft(), QPoint(72, 8));
    EXPECT_EQ(form->ListView1()->height(), 65);
    EXPECT_EQ(form->ListView1()->count(), 0);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0xD8, 0xE4, 0xF8));
}

// At 15 twips to the pixel, 30 twips are 2 pixels. The browser surface reaches that far under its
// neighbours on all four sides.
TEST_F(Form1Test, ResizingStacksTheHeaderAndOverlapsTheSurfaceBy30Twips)
{
    resizeAndAwaitLayout(900, 700);
    const int w = inner()->width();
    const int h = inner()->height();
    const struct {
        QWidget* widget;
        int top;
        int height;
    } rows[] = {{form->Toolbar2(), 0, 44}, {form->PicConteiner(0), 44, 33}, {form->PicConteiner(1), 77, 33},
                {form->PicConteiner(3), 110, 33}, {form->PicConteiner(4), 143, 81}, {form->Toolbar1(), 224, 28}};
    for (const auto& r : rows)
        EXPECT_EQ(r.widget->geometry(), QRect(0, r.top, w, r.height)) << r.top;
    EXPECT_EQ(form->Picture1()->geometry(), QRect(0, h - 22, w, 22));
    // Between the toolbar's end at 252 and the 22-pixel strip lie h - 274 pixels. Moving the top
    // to 250 and adding 4 to the height gives 2 pixels of overlap at both ends: with h = 660 the
    // height is 386 + 4 = 390. The width grows by 4 in the same way.
    EXPECT_EQ(form->WebBrowser1()->geometry(), QRect(-2, 250, w + 4, h - 252 - 22 + 4));
    // The field starts at 72 and stops 8 pixels short of the row's right edge, so it is 80
    // narrower than the row.
    EXPECT_EQ(form->TxtPara()->width(), w - 80);
    EXPECT_EQ(form->TxtAsunto()->width(), w - 80);
    EXPECT_EQ(form->ListView1()->width(), w - 80);
    EXPECT_EQ(form->TxtPara()->x(), 72);
}

// Toggling a row places the surface exactly between the toolbar and the strip, without the 2-pixel
// overlap that a resize gives. The positions are taken before the change, so the checks are mostly
// differences of one row, 33 pixels.
TEST_F(Form1Test, HidingTheCcRowMovesTheRowsUpAndTheSurfaceFlush)
{
    const int w = inner()->width();
    const int h = inner()->height();
    const int subjectTop = form->PicConteiner(3)->y();
    const int attachmentsTop = form->PicConteiner(4)->y();
    const int toolbarTop = form->Toolbar1()->y();
    const QRect surface = form->WebBrowser1()->geometry();

    form->SubMnuVer(0)->trigger();
    EXPECT_FALSE(form->SubMnuVer(0)->isChecked());
    EXPECT_FALSE(form->PicConteiner(1)->isVisible());
    EXPECT_EQ(form->PicConteiner(3)->y(), subjectTop - 33);
    EXPECT_EQ(form->PicConteiner(4)->y(), attachmentsTop - 33);
    EXPECT_EQ(form->Toolbar1()->y(), toolbarTop - 33);
    // QRect::bottom() is the last row inside the rectangle, so the next free row is one further.
    // With the toolbar moved from 224 to 191, it ends at 191 + 28 = 219, and the surface fills the
    // rest down to the strip.
    const QRect flush(0, form->Toolbar1()->geometry().bottom() + 1, w, h - (toolbarTop - 33 + 28) - 22);
    EXPECT_EQ(form->WebBrowser1()->geometry(), flush);
    // What shows of the surface, its overlapped edges aside, grows by the row's 495 twips.
    EXPECT_EQ(flush.height() - (surface.height() - 4), 33);

    form->SubMnuVer(1)->trigger();
    EXPECT_TRUE(form->PicConteiner(2)->isVisible());
    // CCO takes the place that the hidden CC row left at 77, so the toolbar is back where it
    // started.
    EXPECT_EQ(form->PicConteiner(2)->y(), 77);
    EXPECT_EQ(form->Toolbar1()->y(), toolbarTop);

    // The width must differ from the current one, or no resize would arrive to bring the overlap
    // back.
    resizeAndAwaitLayout(form->width() + 30, form->height());
    EXPECT_EQ(form->WebBrowser1()->x(), -2) << "the overlap comes back at the next resize";
}

// The inner area is resized by hand while the window is minimised, and nothing inside may follow.
// Laying out for such a passing size would squeeze the fields and the surface.
TEST_F(Form1Test, MinimisingChangesNoLayout)
{
    const QRect surface = form->WebBrowser1()->geometry();
    form->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMinimized(); }, 2000));
    inner()->resize(300, 200);
    EXPECT_EQ(form->WebBrowser1()->geometry(), surface);
    // The surface is 4 wider than the inner area, so taking off 4 and then the field's 80 gives
    // the width from before minimising.
    EXPECT_EQ(form->TxtPara()->width(), surface.width() - 4 - 80);
    form->showNormal();
    // Waits for a width other than the forced 300, the sign that the restored window has sized its
    // inner area again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isMinimized() && inner()->width() != 300; }, 5000));
    EXPECT_EQ(form->WebBrowser1()->width(), inner()->width() + 4) << "restoring lays out again";
}

TEST_F(Form1Test, TheWindowGoesNoSmallerThanKeepsTheBodyAndTheToolbarsWhole)
{
    form->SubMnuVer(1)->trigger(); // every header row shown
    // 40 by 40 is far below what the contents need, so the window stops at its minimum, which the
    // next check compares with the inner area's own.
    resizeAndAwaitLayout(40, 40);
    EXPECT_EQ(inner()->size(), inner()->minimumSize());
    // The search goes through nested children as well, so a field inside a row counts too. A
    // negative size would mean that a width such as w - 80 was worked out in too little space.
    for (QWidget* child : inner()->findChildren<QWidget*>()) {
        EXPECT_GE(child->width(), 0) << child->metaObject()->className();
        EXPECT_GE(child->height(), 0) << child->metaObject()->className();
    }
    // The body keeps 100 pixels under the rows; the font boxes stay on the format toolbar.
    EXPECT_EQ(form->WebBrowser1()->geometry().bottom() + 1 - 2, form->Picture1()->y());
    // The 4 pixels are the overlap at top and bottom, which do not count as visible body.
    EXPECT_GE(form->WebBrowser1()->height() - 4, 100);
    const QRect sizeBox = form->CoolComboBox2()->geometry();
    // right() is the last column inside the box, so it is compared with the toolbar's last column,
    // width - 1.
    EXPECT_LE(sizeBox.right(), form->Toolbar1()->width() - 1);
    EXPECT_LE(form->Toolbar2()->buttonRect(6).right(), form->Toolbar2()->width() - 1);
}

TEST_F(Form1Test, TypedKeysChangeTheBodyAndReachTheWindow)
{
    // Both spies are in place before the first click, so nothing that the page reports is missed.
    QSignalSpy keys(form.get(), &Form1::documentKeyDown);
    QSignalSpy clicks(form.get(), &Form1::documentClick);
    focusBody();
    // A click into the document that already has the focus.
    QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clicks.isEmpty(); }, 5000));
    QTest::keyClicks(input(), QStringLiteral("Hola"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return awaitAnswer<QString>([&](auto done) { form->HTML()->bodyInnerText(done); }) == QStringLiteral("Hola");
    }, 5000));
    ASSERT_GE(keys.size(), 4);
    // The second signal belongs to the "o" of "Hola" and carries 'O': the number names the key,
    // not the character typed.
    EXPECT_EQ(keys.at(1).first().toInt(), 'O');
}

// Right-clicks the middle of a picture and of a link, and expects the tag name of the element in
// the signal and in contextElement(), along with the global position of the click.
TEST_F(Form1Test, AContextMenuOnAPictureOrALinkNamesIt)
{
    const QString picture = QUrl::fromLocalFile(sourceDir() + QStringLiteral("/resources/Smyles/risa.png")).toString();
    eval(QStringLiteral("document.body.innerHTML = \"<p><img src='%1'></p><p><a href='http://example.invalid/'>enlace</a></p>\"; true")
             .arg(picture));
    // Until the picture has loaded, its box does not have its final size, and the centre worked
    // out below would be wrong.
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.images[0].naturalWidth")).toInt() > 0; }, 5000));
    focusBody();
    EXPECT_TRUE(form->contextElement().isEmpty());
    for (const auto& [selector, tag] : {std::pair{"img", "IMG"}, std::pair{"a", "A"}}) {
        // Made anew for each element, so first() is the signal of this click and not of the one
        // before.
        QSignalSpy menus(form.get(), &Form1::documentContextMenu);
        // Gives the centre of the element's box within the page: left 8 and width 40 give 28. The
        // numbers serve directly as widget pixels, which holds while the page is shown unscaled
        // and starts at the widget's corner.
        const QVariantList r = eval(QStringLiteral("(function(){var r=document.querySelector('%1').getBoundingClientRect();"
                                                   "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                                        .arg(QLatin1String(selector)))
                                   .toList();
        ASSERT_EQ(r.size(), 2);
        const QPoint at(int(r[0].toDouble()), int(r[1].toDouble()));
        QTest::mouseClick(input(), Qt::RightButton, {}, at);
        ASSERT_TRUE(menus.wait(5000)) << selector;
        EXPECT_EQ(menus.first().first().toString(), QString::fromLatin1(tag));
        EXPECT_EQ(form->contextElement(), QString::fromLatin1(tag));
        // The signal's second argument is in screen coordinates, so the point is mapped from the
        // browser widget before comparing.
        EXPECT_EQ(menus.first().at(1).toPoint(), form->WebBrowser1()->mapToGlobal(at));
    }
}

// The picture holds one column of colours per skin, 0 for blue and 1 for grey. The test reads the
// strip back from the screen image and compares it with the column that belongs to the skin.
TEST_F(Form1Test, TheStatusStripShowsTheColumnOfTheCheckedSkin)
{
    // The rows of the embedded picture, whose own test checks them against the design's numbers.
    const auto rowsOf = [](int x) {
        const QImage picture = statusStripPicture();
        QStringList rows;
        // The mask drops the alpha byte, and padding keeps six digits: 0xFFE3EFFF becomes
        // "E3EFFF".
        for (int y = 0; y < picture.height(); ++y)
            rows.append(QStringLiteral("%1").arg(picture.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
        return rows;
    };
    const QStringList blue = rowsOf(0);
    const QStringList grey = rowsOf(1);
    ASSERT_EQ(blue.size(), 23);
    EXPECT_EQ(blue.first(), QStringLiteral("E3EFFF"));
    EXPECT_EQ(grey.last(), QStringLiteral("A3A37C"));
    // Grabs the strip as drawn and reads its middle column from top to bottom, in the same
    // hexadecimal form as rowsOf so that the lists can be compared. The colour at the left edge
    // must match on each row.
    const auto column = [&] {
        const QImage strip = form->Picture1()->grab().toImage();
        QStringList rows;
        for (int y = 0; y < strip.height(); ++y) {
            const QColor c = strip.pixelColor(strip.width() / 2, y);
            EXPECT_EQ(c, strip.pixelColor(0, y)) << "one colour across the row " << y;
            rows.append(QStringLiteral("%1%2%3").arg(c.red(), 2, 16, QLatin1Char('0')).arg(c.green(), 2, 16, QLatin1Char('0'))
                            .arg(c.blue(), 2, 16, QLatin1Char('0')).toUpper());
        }
        return rows;
    };
    // The picture's rows stretched over the strip: in order, from the first row to the last.
    const auto isStretchOf = [](const QStringList& shown, const QStringList& source) {
        int at = 0;
        for (const QString& row : shown) {
            const int found = static_cast<int>(source.indexOf(row, at));
            if (found < 0)
                return false;
            at = found;
        }
        // The empty check comes first because first() and last() need an element. Fixing both ends
        // rules out a strip that shows just part of the column.
        return !shown.isEmpty() && shown.first() == source.first() && shown.last() == source.last();
    };
    ASSERT_EQ(form->Picture1()->height(), 22);
    EXPECT_TRUE(isStretchOf(column(), blue)) << column().join(QLatin1Char(' ')).toStdString();
    // The test sets the check marks itself because it calls applySkin directly instead of
    // triggering the menu item.
    form->SubMnuSkin(0)->setChecked(false);
    form->SubMnuSkin(1)->setChecked(true);
    form->applySkin(1);
    EXPECT_TRUE(isStretchOf(column(), grey)) << column().join(QLatin1Char(' ')).toStdString();
}

TEST_F(Form1Test, TheRowLabelsSayNotImplemented)
{
    // Answers the boxes and records them, so the clicks do not wait for a user. It has to exist
    // before the first click.
    DialogsAnsweredOk dialogs;
    form->PicConteiner(2)->show(); // the CCO row is hidden at start
    for (int i = 0; i < 3; ++i) {
        // The button clicks when released with the pointer over it.
        QCursor::setPos(form->ButtonOffice1(i)->mapToGlobal(QPoint(5, 5)));
        QTest::mouseClick(form->ButtonOffice1(i), Qt::LeftButton, {}, QPoint(5, 5));
    }
    // One box for each of the three labels; the loop after it relies on requests having been
    // recorded.
    ASSERT_EQ(dialogs.requests.size(), 3);
    for (const DialogRequest& r : dialogs.requests) {
        EXPECT_EQ(r.kind, DialogKind::MessageBox);
        EXPECT_EQ(r.text, QStringLiteral("No implementado"));
        EXPECT_EQ(r.style, kMbOk);
    }
    EXPECT_TRUE(form->TxtPara()->text().isEmpty());
}

TEST_F(Form1Test, EmoticonsComeFromTheSmylesFolderNextToTheProgram)
{
    const QString folder = programFolder() + QStringLiteral("/Smyles/");
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // With an empty folder the counts would agree at 0 and the loop would check nothing.
    ASSERT_FALSE(files.isEmpty());
    // Pictures must be loaded in name order, since the loop pairs index i of the list with the
    // i-th file name. The keys are cleaned paths, so the expected path is cleaned as well.
    ASSERT_EQ(form->ImageListSmyles().count(), files.size());
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(form->ImageListSmyles().key(i), QDir::cleanPath(folder + files.at(i)));
}

// Writes the picture to the build folder, where it can be looked at after the run. The test itself
// checks just that it was saved and has the window's size.
TEST_F(Form1Test, SavesAScreenshotOfTheStartedWindow)
{
    focusBody();
    QTest::keyClicks(input(), QStringLiteral("Velmora"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("document.body.innerText")).toString() == QStringLiteral("Velmora"); }, 5000));
    // Two frames drawn since the text arrived: the surface shows it.
    eval(QStringLiteral("window.drawn = false; requestAnimationFrame(function () {"
                        " requestAnimationFrame(function () { window.drawn = true; }); }); true"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(QStringLiteral("window.drawn")).toBool(); }, 5000));
    const QString path = buildDir() + QStringLiteral("/velmora-started.png");
    const QImage shot = form->grab().toImage();
    ASSERT_TRUE(shot.save(path));
    // A grab is counted in device pixels and the form's size in logical ones, so the two agree at
    // a device pixel ratio of 1.
    EXPECT_EQ(shot.size(), form->size());
}

TEST_F(Form1Test, ClosesCleanly)
{
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    // QPointer turns null when its object is deleted. It is taken while the window still exists,
    // and so shows that destroying the window destroys the browser surface with it.
    QPointer<WebBrowser> surface = form->WebBrowser1();
    form.reset();
    EXPECT_TRUE(surface.isNull());
}

} // namespace
